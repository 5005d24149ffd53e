#pragma once

#include "Lienzo.h"
#include "PiezasHoja.h"
#include "Textos.h"

#include <functional>
#include <optional>
#include <QString>
#include <QVector>

namespace kem {

// Interval counts the histogram's interval box accepts.
inline constexpr int kIntervalosMin = 3, kIntervalosMax = 21;

// The bins of a histogram: 2h + 1 bins of width w, bin k centred on minimo + k * w, so the first
// and last are centred on the extreme readings.
struct ClasesHistograma
{
    int mitad = 1;                 // h
    double minimo = 0, maximo = 0; // smallest and largest reading
    double ancho = 0;              // w; 0 when all readings are equal
    QVector<int> cuentas;          // readings per bin, 2h + 1 of them

    int Intervalos() const { return int(cuentas.size()); }
    double Centro(int k) const { return minimo + k * ancho; }
    int CuentaMaxima() const; // the largest count, at least 1
};

// Bins 'intervalos' readings (kIntervalosMin..kIntervalosMax; an even count gives the next odd
// one) into 2h + 1 bins, h = intervalos / 2. Readings that are not finite are left out; all
// readings equal fall in the middle bin. Nothing for a count out of range or fewer than two readings.
std::optional<ClasesHistograma> ClasificaHistograma(const QVector<double>& lecturas, int intervalos);

// The interval count typed in an interval box: a number from kIntervalosMin to kIntervalosMax
// (any fraction dropped), else nothing.
std::optional<int> IntervalosHistograma(const QString& texto);

// The whole-number values of a scale from vmin to vmax in at most about nmax steps, from the
// rounded top down to the rounded bottom; one step when the range is below nmax. Empty when
// vmin = vmax (the scale then shows just its two ends).
QVector<int> PasosEscalaEntera(double vmin, double vmax, int nmax);

// Whole-number scale labels in colour 8: 'V' right-aligned at x = a from y2 (vmin) up to y1
// (vmax); 'H' centred from a (vmin) to b (vmax) at y1.
void EscalaEntera(LienzoGraf& l, QChar eje, double vmin, double vmax, double a, double y1, double b,
                  double y2, int nmax);

// A bar from (x1, y1) to (x2, y2) shaded by horizontal lines 0.4 units apart, from 'fuerza' per
// cent of the way to white at the top to the full colour at the bottom (fuerza 0: plain colour);
// outlined black when 'marco'. Equal heights draw one line.
void Rectangulo(LienzoGraf& l, double x1, double y1, double x2, double y2, const QColor& color, bool marco,
                int fuerza = 50);

// The colour of the shading line at a fraction t (0 top, 1 bottom) of a bar.
QColor ColorDegradado(const QColor& color, double t, int fuerza);

// What a histogram draws.
struct DatosHistograma
{
    QVector<double> lecturas;
    int intervalos = 11;        // kIntervalosMin..kIntervalosMax
    int decimales = 4;          // clamped 1..6
    EncabezadoDatos encabezado; // the title included
    double rotulosY = 12;       // first row of bin labels this far under the plot, the second 14 lower
};

// The plot area of the histogram and the bar of bin k of n (x rounded; top and bottom from the count).
struct BarraHistograma
{
    double x1, y1, x2, y2;
};
inline constexpr double kXaHisto = 70, kXbHisto = 610, kYaHisto = 98, kYbHisto = 410;
// The bars drawn: one per bin with readings, in bin order.
QVector<BarraHistograma> BarrasHistograma(const ClasesHistograma& c);

// Draws the histogram: background, header band, frame with a tick per bin edge, shaded bars, the
// count scale at the left and the bin centres under the bars in two staggered rows. False and
// nothing drawn when the readings cannot be binned (see ClasificaHistograma).
bool DibujaHistograma(LienzoGraf& l, const DatosHistograma& d);

// The histogram chart of a worksheet: the readings from 'lecturas', the interval count from the
// worksheet field 'campoIntervalos', the decimals of the last computation (4 without one).
// Draws nothing when the interval box does not hold a count from 3 to 21. Also named "Histograma"
// or "Histogram" (kemcalc --grafica).
// The title is the language entry (seccion, entrada), read when drawing.
struct TituloHistograma
{
    int seccion = 25, entrada = 41;
};
GraficaEstudio GraficaHistograma(std::function<QVector<double>(const DatosGrafica&)> lecturas,
                                 int campoIntervalos, TituloHistograma titulo = {},
                                 QString nombre = QStringLiteral("HistoProc"), double rotulosY = 12);

} // namespace kem
