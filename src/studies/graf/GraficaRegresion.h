#pragma once

#include "Lienzo.h"
#include "PiezasHoja.h"
#include "Regresion.h"

#include <functional>
#include <QString>

namespace kem {

// What the regression chart draws.
struct DatosRegresion
{
    EntradaRegresion entrada;
    EncabezadoDatos encabezado; // the title is set by the chart
};

// The plot area of the regression chart and its result panel.
inline constexpr double kXaRegre = 84, kXbRegre = 610, kYaRegre = 96, kYbRegre = 348;
inline constexpr double kXaPanelRegre = 66, kYaPanelRegre = 398, kXbPanelRegre = 629, kYbPanelRegre = 475;

// The vertical range of the chart: that of the points widened to the fitted line at both ends and
// to the band at every standard.
struct RangoRegresion
{
    double yMin = 0, yMax = 0;
};
RangoRegresion RangoVerticalRegresion(const ResultadoRegresion& r);

// Draws the regression: background, header band with the title, the plot area with a vertical grid
// line per standard, the points, the fitted line, the dotted band and zero line, both scales with
// their titles, and the result panel. The dotted lines join the standards from left to right and
// stay inside the plot frame. When the fit cannot be computed the plot area stays empty and the
// panel shows the counts and says the fit cannot be computed. False and nothing drawn when there is
// no standard with readings.
bool DibujaRegresion(LienzoGraf& l, const DatosRegresion& d);

// The regression chart of a worksheet: the standards, readings and decimals from 'entrada'.
// Also named "Regresion" or "Regression" (kemcalc --grafica).
GraficaEstudio GraficaRegresion(std::function<EntradaRegresion(const DatosGrafica&)> entrada,
                                QString nombre = QStringLiteral("RegreProc"));

} // namespace kem
