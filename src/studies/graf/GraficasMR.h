#pragma once

#include "ArregloCeldas.h"
#include "Lienzo.h"

#include <optional>
#include <QStringList>

namespace kem {

// The six charts of the average-and-range worksheet, in the order of its chart list.
enum class GraficaMR : int
{
    Apilada = 0, // "X-R Stacked"      StackProc
    PorOperador, // "X-R UnStacked"    GVarProc
    Corrida,     // "Run Chart by Part" RunChartProc
    Dispersion,  // "Scatter Plot"     ScatterProc
    Bigotes,     // "Whiskers Chart"   WhiskerProc
    Error,       // "Error Chart"      ErrorProc
};

// The texts of the chart list (fixed, not translated).
QStringList NombresGraficasMR();
// The chart for a name of the list or a procedure name (StackProc, GVarProc, ...), any case.
std::optional<GraficaMR> GraficaMRDeNombre(const QString& nombre);

// What a chart reads: the computed grid and the counts and decimals of the last computation.
struct DatosGraficaMR
{
    const ArregloCeldas* celdas = nullptr;
    int operadores = 0, partes = 0, intentos = 0;
    int decimales = 4;          // clamped 1..6
    EncabezadoDatos encabezado; // titulo is set by the chart
};

// Draws one chart on the canvas (background, header band, panels, text block). Returns false
// and draws nothing when there are no data points. The title goes into 'titulo' when given.
bool DibujaGraficaMR(LienzoGraf& l, GraficaMR cual, const DatosGraficaMR& d, QString* titulo = nullptr);

} // namespace kem
