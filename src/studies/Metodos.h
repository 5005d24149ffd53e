#pragma once

#include "PiezasHoja.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// One study method: a row of the method table, keyed by its table and its stored code. The study
// lists, the method selectors, kemcalc and its help read it; nothing else names a method.
struct MetodoEstudio
{
    QString tabla;   // the table its studies are stored in (as its definition says)
    QString codigo;  // stored method code ("C", "L", "A", "AC", ...); the table's only method may have none
    QString ventana; // worksheet form name
    QString lista;   // the study list that opens it ("KemEstu1")
    // The selector that offers it when a study is added ("KemEstuX"); empty: the list opens it directly.
    QString selector;
    QString opcion; // option of the selector ("OpLargo")
    int grupo = 0;  // group of the selector: 0 variables, 1 attributes
    QString textoOpcion;
    // A record of its table without a method code is of this method.
    bool porOmision = false;
    // A stored result of 0 is no result: the list leaves it uncoloured.
    bool ceroSinColor = false;
    // How kemcalc's help names it ("range method").
    QString ayuda;
    // Empty for a method this version does not compute.
    std::function<DefinicionHoja()> definicion;
    std::function<std::unique_ptr<DisenoRejilla>()> diseno;
    CalculoEstudio calcula;
    QVector<GraficaEstudio> graficas;
    int graficaPorOmision = 0;              // drawn while no chart is chosen
    QVector<RejillaParte> rejillas;         // further grids, on tabs of their own
    QVector<SuperficieGrafica> superficies; // further chart surfaces, on tabs of their own

    bool Disponible() const { return bool(calcula); }
    // The pieces a worksheet of the method is built from.
    PiezasHoja Piezas() const;
    // The chart of a name or alias (trimmed, any case); -1 when none. The charts of the further
    // surfaces follow those of the charts tab.
    int Grafica(const QString& nombre) const;
    // Every chart: those of the charts tab, then those of each further surface.
    QVector<GraficaEstudio> TodasLasGraficas() const;
};

// Every method, in the order of the selectors.
const QVector<MetodoEstudio>& Metodos();
// Adds a row to the method table of this run (a test's own method); a row of the same table and
// code already there is kept.
void AgregaMetodo(MetodoEstudio metodo);
// The method of a table and a stored code (both trimmed, any case); an empty code gives the table's
// method for records without one. Null when unknown.
const MetodoEstudio* MetodoDeCodigo(const QString& tabla, const QString& codigo);
// The methods a study list opens, in order.
QVector<const MetodoEstudio*> MetodosDeLista(const QString& lista);
// The tables of the method table, each once, in order.
QStringList TablasDeMetodos();

// The rows of the variables R&R methods.
MetodoEstudio MetodoRangos();
MetodoEstudio MetodoMediasRangos();
MetodoEstudio MetodoAnova();
// The rows of the attribute methods.
MetodoEstudio MetodoAtributosCorto();
MetodoEstudio MetodoAtributosAnalitico();
// The row of the attribute risk-analysis method.
MetodoEstudio MetodoRiesgo();
// The rows of the bias studies: the independent-sample and the control-chart methods.
MetodoEstudio MetodoBiasMI();
MetodoEstudio MetodoBiasGC();
// The row of the Type-1 gauge study, stored in the bias table.
MetodoEstudio MetodoBiasT1();
// The row of the stability study.
MetodoEstudio MetodoEstabilidad();
// The row of the calibration.
MetodoEstudio MetodoCalibracion();
// The row of the linearity study.
MetodoEstudio MetodoLinealidad();

} // namespace kem
