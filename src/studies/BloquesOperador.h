#pragma once

#include "ArregloCeldas.h"

#include <functional>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kem {

// The grid of the variables studies with repeated trials. Columns: 0 the operator letter (hidden),
// 1 the row label, 2 the trial number on reading rows, 3.. the parts 1..10, then the row statistic.
// Operator k owns a block of T reading rows, then its result rows (labelled by a prefix and its
// letter: "XA", "RA" or "SA") and a blank separator; the last row follows the blocks, then any
// further rows.
struct DisenoBloques
{
    QStringList prefijos;     // the result rows of a block, in order
    QString ultima;           // label of the last row
    int colMax;               // last column of the array
    QStringList finales = {}; // labels of further rows after the last one
    int Bloque(int intentos) const { return intentos + int(prefijos.size()) + 1; }
};

namespace bloques {
constexpr int kColLetra = 0, kColRotulo = 1, kColIntento = 2, kColParte1 = 3, kMaxPartes = 10;
} // namespace bloques

// Row of operator k, trial t (both 1-based) for T trials.
int FilaLecturaBloques(const DisenoBloques& d, int k, int t, int intentos);

// Dimensions the array for N operators and T trials (every cell blank) and labels it.
void DimensionaBloques(ArregloCeldas& celdas, const DisenoBloques& d, int operadores, int intentos);

// Lays the array out for new counts keeping the readings of surviving cells: trial rows are inserted
// after (or removed from) the last trial row of every block, operator blocks added or removed in front
// of the last row (and the rows after it); then every block is relabelled and the data of separator rows
// blanked. 'operadores' and 'intentos' are the counts the array is laid out for and receive the new ones.
void AjustaBloques(ArregloCeldas& celdas, const DisenoBloques& d, int& operadores, int& intentos,
                   int nuevosOperadores, int nuevosIntentos);

// Column name of a reading: "ESTU" + letter + trial + two-digit part (ESTUA101, ESTUB310).
QString CampoLecturaEstudio(int k, int t, int p);

// Fills the reading cells of operators 1..N, trials 1..T, parts 1..10 from a stored record ('campo'
// gives a column's value by name, null when absent).
void CargaLecturasBloques(ArregloCeldas& celdas, const DisenoBloques& d, int operadores, int intentos,
                          const std::function<QVariant(const QString&)>& campo);

// The reading columns a save writes: every reading row of operators 1..N (a trial number up to T and
// an operator letter), parts 1..P, as numbers.
QVector<QPair<QString, QVariant>> CamposLecturasBloques(const ArregloCeldas& celdas, int operadores,
                                                        int partes, int intentos);

} // namespace kem
