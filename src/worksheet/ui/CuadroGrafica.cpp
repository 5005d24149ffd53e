#include "CuadroGrafica.h"

#include <QImage>
#include <QPainter>

namespace kem {

namespace {

// The window colour around the canvas, the canvas at 4:3 in the middle (white when cleared).
void Pinta(QPainter& p, const QSize& tamano, const QColor& ventana, const CuadroGrafica::Dibujo& dibujo,
           const JuegoColores& colores, const FuenteGrafica& fuente)
{
    const QRectF todo(QPointF(0, 0), QSizeF(tamano));
    const QRectF area = AreaGrafica(todo);
    p.fillRect(todo, ventana);
    p.fillRect(area, Qt::white);
    if (!dibujo)
        return;
    LienzoGraf l(p, area, colores, fuente);
    dibujo(l);
}

} // namespace

CuadroGrafica::CuadroGrafica(QWidget* padre) : QWidget(padre)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CuadroGrafica::PonDibujo(Dibujo dibujo, const JuegoColores& colores, const FuenteGrafica& fuente)
{
    dibujo_ = std::move(dibujo);
    colores_ = colores;
    fuente_ = fuente;
    update();
}

void CuadroGrafica::Limpia()
{
    dibujo_ = {};
    update();
}

QImage CuadroGrafica::Imagen(const QSize& tamano) const
{
    QImage imagen(tamano, QImage::Format_RGB32);
    QPainter p(&imagen);
    Pinta(p, tamano, palette().color(QPalette::Window), dibujo_, colores_, fuente_);
    p.end();
    return imagen;
}

void CuadroGrafica::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Pinta(p, size(), palette().color(QPalette::Window), dibujo_, colores_, fuente_);
}

} // namespace kem
