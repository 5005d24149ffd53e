#pragma once

#include "ArregloCeldas.h"
#include "Lienzo.h"

#include <QString>

namespace kem {

// What the chart of the ANOVA worksheet reads: the computed grid and the counts and decimals of
// the last computation.
struct DatosGraficaAnova
{
    const ArregloCeldas* celdas = nullptr;
    int operadores = 0, partes = 0, intentos = 0;
    int decimales = 4;          // clamped 1..6
    EncabezadoDatos encabezado; // titulo is set by the chart
};

namespace anova {

// The operator-part averages chart (GVarProc): the cell sums of the grid over T, one series per
// operator across the parts, each with its own marker. Returns false and draws nothing when there
// are no data points. The title goes into 'titulo' when given.
bool GVarProc(LienzoGraf& l, const DatosGraficaAnova& d, QString* titulo = nullptr);

// Whether a chart name given to kemcalc names this chart ("GVarProc", any case).
bool EsGVarProc(const QString& nombre);

} // namespace anova

} // namespace kem
