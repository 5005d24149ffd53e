#pragma once

#include "Lienzo.h"

#include <functional>
#include <QWidget>

namespace kem {

// The chart surface of a worksheet (G1): keeps the 640 x 480 canvas at 4:3 inside the widget
// and redraws it whenever the widget is painted.
class CuadroGrafica : public QWidget
{
    Q_OBJECT
public:
    using Dibujo = std::function<void(LienzoGraf&)>;

    explicit CuadroGrafica(QWidget* padre = nullptr);

    // What to draw, with the colours and the font it is drawn with; an empty function clears.
    void PonDibujo(Dibujo dibujo, const JuegoColores& colores, const FuenteGrafica& fuente);
    void Limpia();

    // The current picture at a size (for tests and screenshots).
    QImage Imagen(const QSize& tamano = QSize(640, 480)) const;

    QSize sizeHint() const override { return {640, 480}; }
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Dibujo dibujo_;
    JuegoColores colores_{};
    FuenteGrafica fuente_;
};

} // namespace kem
