#pragma once

#include "Colores.h"

#include <functional>
#include <QDialog>

class QPushButton;

namespace kem {

// The colour editor of the chart colour sets ("Configuración de Color"): one button per colour
// index 0..17, a preview, and "Aceptar" that writes the current set to the colour file.
class KemColor : public QDialog
{
    Q_OBJECT
public:
    // 'ruta' is the colour file; 'juego' the set being edited (1 or more).
    KemColor(const QString& ruta, int juego, QWidget* padre = nullptr);

    QPushButton* Command1[18];
    QPushButton* Command3;

    const JuegoColores& colores() const { return colores_; }

    // For tests: replaces the colour dialog (returns an invalid colour to cancel).
    using EligeColor = std::function<QColor(const QColor& inicial)>;
    void PonElector(EligeColor f) { elige_ = std::move(f); }

    void Command1_Click(int indice);
    void Command3_Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Escape and every other way of rejecting are refused: the only way out is "Aceptar".
    void reject() override;
    QColor color(int indice) const;
    void PintaBotones();

    QString ruta_;
    int juego_;
    JuegoColores colores_;
    EligeColor elige_;
    bool aceptado_ = false;
};

} // namespace kem
