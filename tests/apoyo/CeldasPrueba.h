#pragma once

// Comparison of a worksheet's cell array with the one of a full study.
#include "ArregloCeldas.h"

#include <QPair>
#include <QSet>
#include <QStringList>

// The cells where 'celdas' differs from 'completa', one line each ("row r col c: 'x', expected 'y'"),
// except that the reading cell 'lectura' holds 'texto' and the cells of 'vacias' are empty.
inline QString DiferenciasCeldas(const kem::ArregloCeldas& celdas, const kem::ArregloCeldas& completa,
                                 QPair<int, int> lectura, const QString& texto,
                                 const QSet<QPair<int, int>>& vacias)
{
    QStringList diferencias;
    for (int fila = celdas.FilaMin(); fila <= celdas.FilaMax(); ++fila)
        for (int col = celdas.ColMin(); col <= celdas.ColMax(); ++col) {
            const QString esperado = qMakePair(fila, col) == lectura ? texto
                                     : vacias.contains({fila, col})  ? QString()
                                                                     : completa.Celda(fila, col);
            if (celdas.Celda(fila, col) != esperado)
                diferencias << QStringLiteral("row %1 col %2: '%3', expected '%4'")
                                   .arg(fila)
                                   .arg(col)
                                   .arg(celdas.Celda(fila, col), esperado);
        }
    return diferencias.join(u'\n');
}
