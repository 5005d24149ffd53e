#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kem {

struct EstadoGlobal;

// What the two import windows share: the folder box, the progress bar, the summary, the exit button
// that cancels while an import runs, and the guard that keeps the window open meanwhile.
class VentanaImportacion : public QDialog
{
    Q_OBJECT
public:
    VentanaImportacion(EstadoGlobal& estado, const QString& nombre, QWidget* padre);

    QLineEdit* TxtRuta;
    QPushButton* BExaminar;
    QProgressBar* Barra;
    QPlainTextEdit* TxtResumen;
    QPushButton* BSalir;

    bool Importando() const { return importando_; }
    // The file of a folder whose name matches without regard to case; the name as given when none.
    static QString BuscaArchivo(const QString& carpeta, const QString& nombre);

    void reject() override;

protected:
    // Writing needs the write password.
    bool PuedeEscribir() const;
    // Runs an import: buttons off, hourglass, exit button turned to cancel.
    void Empieza();
    void Termina();
    // Progress: processes pending events; false once the user asked to cancel.
    bool Avanza(int hechas, int total);
    void closeEvent(QCloseEvent* e) override;

    EstadoGlobal& estado_;
    // Turned off while an import runs, back on after it.
    QList<QWidget*> controles_;

private:
    void BExaminar_Click();
    void BSalir_Click();
    QList<QPointer<QWidget>> activos_;
    bool importando_ = false;
    bool cancelar_ = false;
};

} // namespace kem
