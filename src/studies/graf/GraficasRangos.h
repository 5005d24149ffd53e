#pragma once

#include "ArregloCeldas.h"
#include "Lienzo.h"

#include <QString>

namespace kem {

// What the chart of the range worksheet reads: the computed grid (averages and ranges rows) and the
// counts and decimals of the last computation.
struct DatosGraficaRangos
{
    const ArregloCeldas* celdas = nullptr;
    int operadores = 0, partes = 0;
    int decimales = 4;          // clamped 1..6
    EncabezadoDatos encabezado; // titulo is set by the chart
};

// The chart's procedure name, the one name kemcalc knows it by (any case).
inline const QString kGraficaRangos = QStringLiteral("GVarProc");

// GVarProc of the range worksheet: average and range chart of the parts (subgroups of N readings),
// one panel each, with the text block at the right. Returns false and draws nothing when there are
// no points. The title goes into 'titulo' when given.
bool GVarProcRangos(LienzoGraf& l, const DatosGraficaRangos& d, QString* titulo = nullptr);

} // namespace kem
