#pragma once

#include "Lienzo.h"
#include "PiezasHoja.h"

#include <functional>
#include <optional>
#include <QString>
#include <QVector>

namespace kem {

// What the run chart draws: the readings in order (a reading that is not a number is NaN and leaves
// a gap), the reference value, the half-width of the band around it, the average and the decimals.
struct DatosCorrida
{
    QVector<double> lecturas;
    std::optional<double> referencia, banda, media;
    int decimales = 4;
    EncabezadoDatos encabezado; // the title is set by the chart
};

// The plot area of the run chart and the line of its legend.
inline constexpr double kXaCorrida = 84, kXbCorrida = 610, kYaCorrida = 96, kYbCorrida = 380;
inline constexpr double kYLeyendaCorrida = 442;

// The vertical range of the chart: the readings, the reference line with its band and the average,
// widened by a twentieth on each side (by 1 around a single level).
struct RangoCorrida
{
    double yMin = 0, yMax = 0;
};
RangoCorrida RangoVerticalCorrida(const DatosCorrida& d);

// Draws the run chart: background, header band with the title, the plot area, the readings joined
// in order with a marker each, the solid reference line, its dotted band (reference +- banda), the
// dashed average, both scales with the reading number under the plot, and a legend under it. A line
// whose value is unknown is left out. False and nothing drawn when no reading is a number.
bool DibujaCorrida(LienzoGraf& l, const DatosCorrida& d);

// The run chart of a worksheet, its data from 'datos'. Also named "Corrida" or "Run Chart" (kemcalc
// --grafica).
GraficaEstudio GraficaCorrida(std::function<DatosCorrida(const DatosGrafica&)> datos,
                              QString nombre = QStringLiteral("CorridaProc"));

} // namespace kem
