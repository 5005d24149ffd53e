#pragma once

#include "Lienzo.h"
#include "Linealidad.h"
#include "PiezasHoja.h"

#include <functional>
#include <QString>

namespace kem {

// What the linearity chart draws.
struct DatosLinealidad
{
    EntradaLinealidad entrada;
    EncabezadoDatos encabezado; // the title is set by the chart
};

// The plot area of the linearity chart and its result panel.
inline constexpr double kXaLinea = 84, kXbLinea = 610, kYaLinea = 96, kYbLinea = 348;
inline constexpr double kXaPanelLinea = 66, kYaPanelLinea = 392, kXbPanelLinea = 629, kYbPanelLinea = 478;

// The vertical range of the chart: that of the bias points widened to the fitted line at both
// ends, to the band at every reference value and to the zero line.
struct RangoLinealidad
{
    double yMin = 0, yMax = 0;
};
RangoLinealidad RangoVerticalLinealidad(const AjusteLinealidad& a);

// Draws the linearity study: background, header band with the title, the plot area with a vertical
// grid line per part, every bias point, each part's mean bias (a square), the fitted line, the
// dotted band and the dotted zero line, both scales with their titles, and the result panel (the
// line, R² and s; the linearity and its per cent; the two tests against t(g m - 2, .975); the
// average bias and the verdict). When the fit cannot be computed the plot area stays empty and the
// panel says so. False and nothing drawn when there is no part with readings.
bool DibujaLinealidad(LienzoGraf& l, const DatosLinealidad& d);

// The linearity chart of a worksheet: the references, readings, decimals and process variation
// from 'entrada'. Also named "Linealidad" or "Linearity" (kemcalc --grafica).
GraficaEstudio GraficaLinealidad(std::function<EntradaLinealidad(const DatosGrafica&)> entrada,
                                 QString nombre = QStringLiteral("LineProc"));

} // namespace kem
