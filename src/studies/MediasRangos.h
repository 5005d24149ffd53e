#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"

#include <functional>
#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kem {

struct DisenoBloques;

// Grid of the average-and-range worksheet: columns 0..13, rows 0..N x (T + 3). Operator k owns
// the rows from (k - 1) x (T + 3): T reading rows, its average row ("X" + letter), its range row
// ("R" + letter) and a blank separator; the last row holds the part averages ("X").
namespace mr {
constexpr int kColLetra = 0;   // operator letter, hidden
constexpr int kColRotulo = 1;  // "Op"
constexpr int kColIntento = 2; // "I"
constexpr int kColParte1 = 3;  // parts 1..10 in columns 3..12
constexpr int kColFila = 13;   // row statistic
constexpr int kMaxOperadores = 3, kMaxPartes = 10, kMinIntentos = 2, kMaxIntentos = 3;
} // namespace mr

// The operator blocks of the average-and-range grid.
const DisenoBloques& DisenoMR();

// Row of operator k (1-based), trial t (1-based) for T trials.
int FilaLecturaMR(int k, int t, int intentos);

// Dimensions the array for N operators and T trials (every cell blank) and labels it.
void DimensionaTablaMR(ArregloCeldas& celdas, int operadores, int intentos);

// Lays the array out for new counts keeping the readings of surviving cells: a third trial row
// is inserted in (or removed from) every block, operator blocks are added or removed in front of
// the last row; then every block is relabelled and separator rows blanked. 'operadores' and
// 'intentos' are the counts the array is laid out for and receive the new ones.
void AjustaTablaMR(ArregloCeldas& celdas, int& operadores, int& intentos, int nuevosOperadores,
                   int nuevosIntentos);

// Column name of a reading: "ESTU" + letter + trial + two-digit part (ESTUA101, ESTUB310).
QString CampoLecturaMR(int k, int t, int p);

// Fills the reading cells of operators 1..N, trials 1..T, parts 1..10 from a stored record
// ('campo' gives a column's value by name, null when absent) in the default text of a number.
void CargaLecturasMR(ArregloCeldas& celdas, int operadores, int intentos,
                     const std::function<QVariant(const QString&)>& campo);

// The reading columns a save writes: every reading row of operators 1..N, parts 1..P, as numbers.
QVector<QPair<QString, QVariant>> CamposLecturasMR(const ArregloCeldas& celdas, int operadores, int partes,
                                                   int intentos);

// What the computation reads from the header (texts as typed).
struct EntradaMR
{
    QString operadores, muestras, intentos; // Text1(14), (15), (16)
    QString tolerancia, nSigma, decimales;  // Text1(7), (8), (18)
};

// Everything a computation shows. 'etiquetas' maps the control name of every result label (the
// results tab, the boxes beside the grid and "Diagnostico") to its text.
struct ResultadoMR
{
    int operadores = 0, partes = 0, intentos = 0; // N, P, T used
    int decimales = 4;                            // clamped
    std::optional<QString> decimalesCorregidos;   // new Text1(18) when it was out of 1..6
    int lecturasInvalidas = 0;                    // cells that are not usable numbers
    QStringList lecturasVacias;                   // names of the blank cells
    QStringList lecturasNoNumericas;              // names of the cells not usable, in reading order
    bool calculable = true; // false: a reading blank or out of range, or a result not finite; the
                            // labels show TextoNoCalculable(), no colours, no disposition
    QMap<QString, QString> etiquetas;
    bool lcRojo = false;                                               // a range exceeds the control limit
    double limiteRangos = 0;                                           // UCLR
    std::optional<quint32> colorKemTol, colorKemVar, colorDiagnostico; // none without criteria
    double ev = 0, av = 0, grr = 0, pv = 0, tv = 0;
    int ndc = 0;
    double porcGrrTol = 0, porcGrrVt = 0;
    bool conTolerancia = true; // false: the tolerance or n sigma is not above 0, so the tolerance
                               // column and a disposition on that basis are not computed
};

// Recomputes the study from the reading cells of a laid-out array (N and T of the array must be
// those of 'entrada'; the window lays it out first) and writes the derived cells back.
// 'criterios' is null when the criteria file cannot be read: no disposition then.
ResultadoMR RecalculaMR(ArregloCeldas& celdas, const EntradaMR& entrada, const Criterios* criterios);

// The percentage texts a save stores as ESTUVEERR, ESTUVOERR, ESTURRERR for a basis; empty when
// they are not computed.
QStringList PorcentajesGuardadosMR(const ResultadoMR& r, const QString& baseCriterio);

// Control names of the result labels, in the order of the results tab (for windows and kemcalc).
QStringList EtiquetasMR();

} // namespace kem
