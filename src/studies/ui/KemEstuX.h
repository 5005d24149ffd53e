#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QRadioButton;
class QPushButton;

namespace kem {

struct EstadoGlobal;

// The choice of method for a new R&R study; "Aceptar" opens the worksheet of the chosen method.
class KemEstuX : public QDialog
{
    Q_OBJECT
public:
    KemEstuX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QRadioButton *OpCorto, *OpLargo, *OpAnova, *OpAtrCorto, *OpAtrRisk, *OpAtrAnali;
    QPushButton* Command1;

    QString Seleccion() const; // "Corto", "Largo", ...
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    EstadoGlobal& estado_;
    QSqlDatabase db_;
    bool saliendo_ = false;
};

// Opens the worksheet of a study method code ("L", ...) modally; false when that worksheet does not
// exist in this version.
bool AbreHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& metodo, QWidget* padre);

} // namespace kem
