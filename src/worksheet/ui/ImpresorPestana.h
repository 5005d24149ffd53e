#pragma once

#include "DefinicionHoja.h"

#include <memory>
#include <QPainter>
#include <QRectF>
#include <QString>

class QWidget;

namespace kem {

// Twips of the page's scale to device units: the page's logical rectangle is mapped onto the paint
// rectangle, as the printer's scale does (the two axes may stretch differently; fonts never do).
struct EscalaPagina
{
    QRectF logico; // twips
    QRectF pagina; // device units
    double kx() const { return pagina.width() / logico.width(); }
    double ky() const { return pagina.height() / logico.height(); }
    QPointF Punto(double x, double y) const
    {
        return {pagina.left() + (x - logico.left()) * kx(), pagina.top() + (y - logico.top()) * ky()};
    }
    QRectF Rect(double x, double y, double w, double h) const
    {
        return {Punto(x, y), QSizeF(w * kx(), h * ky())};
    }
};

// Draws the controls of one tab with painter primitives. The tab's content is W x H twips of the
// worksheet's page values, with its origin at (x0, y0) of the page's scale.
class ImpresorPestana
{
public:
    ImpresorPestana(QPainter& p, const EscalaPagina& e, const PaginaHoja& pg, double factorTexto,
                    double factorFila, double factorColumna);
    ~ImpresorPestana();
    void Imprime(QWidget* pagina, double x0, double y0);

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

// The company name and the report title at the top of the page.
void ImprimeTitulo(QPainter& p, const EscalaPagina& e, double puntos, const QString& empresa,
                   const QString& titulo);
// The frame drawn around a printed tab: (W - 30) x (H - 30) from its origin.
void MarcoPestana(QPainter& p, const EscalaPagina& e, const PaginaHoja& pg, double x0, double y0);

} // namespace kem
