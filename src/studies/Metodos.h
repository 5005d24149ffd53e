#pragma once

#include "PiezasHoja.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// One study method: a row of the method table. The method selector, kemcalc and the lists read it.
struct MetodoEstudio
{
    QString codigo;  // stored method code ("C", "L", "A", "AC", ...)
    QString ventana; // worksheet form name
    QString opcion;  // option of the method selector ("OpLargo")
    int grupo = 0;   // group of the selector: 0 variables, 1 attributes
    QString textoOpcion;
    // Empty for a method this version does not compute.
    std::function<DefinicionHoja()> definicion;
    std::function<std::unique_ptr<DisenoRejilla>()> diseno;
    CalculoEstudio calcula;
    QVector<GraficaEstudio> graficas;
    int graficaPorOmision = 0; // drawn while no chart is chosen

    bool Disponible() const { return bool(calcula); }
    // The pieces a worksheet of the method is built from.
    PiezasHoja Piezas() const;
    // The chart of a name or alias (trimmed, any case); -1 when none.
    int Grafica(const QString& nombre) const;
};

// Every method, in the order of the selector.
const QVector<MetodoEstudio>& Metodos();
// The method of a stored code (trimmed, any case); null when unknown.
const MetodoEstudio* MetodoDeCodigo(const QString& codigo);

// The rows of the variables R&R methods.
MetodoEstudio MetodoRangos();
MetodoEstudio MetodoMediasRangos();
MetodoEstudio MetodoAnova();
// The rows of the attribute methods.
MetodoEstudio MetodoAtributosCorto();
MetodoEstudio MetodoAtributosAnalitico();
// The row of the attribute risk-analysis method.
MetodoEstudio MetodoRiesgo();

} // namespace kem
