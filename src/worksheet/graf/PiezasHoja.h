#pragma once

#include "Criterios.h"
#include "DefinicionHoja.h"
#include "DisenoRejilla.h"
#include "Lienzo.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// What a chart reads: the computed grid, the last computation and the header band.
struct DatosGrafica
{
    const ArregloCeldas* celdas = nullptr;
    const ResultadoEstudio* resultado = nullptr;
    EncabezadoDatos encabezado; // titulo is set by the chart
};

// A chart of a method: its name in the chart list, other names kemcalc knows it by, and the
// drawing (false when there is nothing to draw).
struct GraficaEstudio
{
    QString nombre;
    QStringList alias;
    std::function<bool(LienzoGraf&, const DatosGrafica&)> dibuja;
};

// The pure computation of a method: from the laid-out grid and the header to everything shown and
// saved. 'criterios' is null when the criteria file cannot be read; 'base' is the basis of the
// criteria ("TOL" or "VT") the saved percentages follow.
using CalculoEstudio = std::function<ResultadoEstudio(ArregloCeldas& celdas, const EntradaHoja& entrada,
                                                      const Criterios* criterios, const QString& base)>;

// What a worksheet is made of besides the frame: its header and tabs, its grid, its computation and
// its charts.
struct PiezasHoja
{
    DefinicionHoja definicion;
    std::unique_ptr<DisenoRejilla> diseno;
    CalculoEstudio calcula;
    QVector<GraficaEstudio> graficas;
    int graficaPorOmision = 0;
    // Another grid design of the same shape, to compute a stored record apart from the window's.
    std::function<std::unique_ptr<DisenoRejilla>()> otroDiseno;
};

} // namespace kem
