#pragma once

#include "Criterios.h"
#include "DefinicionHoja.h"
#include "DisenoRejilla.h"
#include "Lienzo.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <memory>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// What a chart reads: the computed grid, the last computation, the header band and the texts of the
// worksheet's fields by index (its own controls among them).
struct DatosGrafica
{
    const ArregloCeldas* celdas = nullptr;
    const ResultadoEstudio* resultado = nullptr;
    EncabezadoDatos encabezado; // titulo is set by the chart
    const QMap<int, QString>* campos = nullptr;
    QString Campo(int indice) const { return campos ? campos->value(indice) : QString(); }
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

// A further grid of a worksheet, on a tab of its own: its name (the object name of its table and its
// key among the computation's grids) and its design. Its cells are typed, stored and loaded as the
// readings grid's are; the computation reads them, it does not take readings from the capture.
struct RejillaParte
{
    QString nombre;
    int pestana = -1;
    std::function<std::unique_ptr<DisenoRejilla>()> diseno;
};

// A further chart surface, on a tab of its own; its controls are the definition's fields on that tab.
struct SuperficieGrafica
{
    QString nombre; // object name of its surface
    int pestana = -1;
    QVector<GraficaEstudio> graficas;
    int graficaPorOmision = 0;
};

// What a worksheet is made of besides the frame: its definition (header, fields, tabs), its readings
// grid on the readings tab, its computation, its charts on the charts tab, and any further grids and
// chart surfaces on tabs of their own.
struct PiezasHoja
{
    DefinicionHoja definicion;
    std::unique_ptr<DisenoRejilla> diseno;
    CalculoEstudio calcula;
    QVector<GraficaEstudio> graficas;
    int graficaPorOmision = 0;
    // Another grid design of the same shape, to compute a stored record apart from the window's.
    std::function<std::unique_ptr<DisenoRejilla>()> otroDiseno;
    QVector<RejillaParte> rejillas;
    QVector<SuperficieGrafica> superficies;
};

} // namespace kem
