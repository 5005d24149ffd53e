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

// Grid of the range worksheet: columns 0..12, rows 0..2N + 1. Operator k owns rows 2(k - 1) (its
// readings: letter, "1", parts 1..10) and 2(k - 1) + 1 (a blank separator); then come the part
// averages ("X", row 2N) and the part ranges ("R", row 2N + 1).
namespace rg {
constexpr int kColLetra = 0;   // operator letter, hidden
constexpr int kColRotulo = 1;  // "Op"
constexpr int kColIntento = 2; // "I": "1" on reading rows
constexpr int kColParte1 = 3;  // parts 1..10 in columns 3..12
constexpr int kColUltima = 12;
constexpr int kMaxOperadores = 5, kMaxPartes = 10;
} // namespace rg

// d2* for g parts of m operators as the worksheet holds it (g 1..10, m 2..5; anything else 0).
double D2EstrellaRangos(int partes, int operadores);

// A number as the platform's plain conversion shows it: up to 15 significant digits, no leading
// zero before the point, a leading blank when it is not negative (" 5", " .125", "-.5", " 1E-05").
QString TextoStr(double v);

// Reading row of operator k (1-based).
int FilaLecturaRangos(int k);
int FilaMediasRangos(int operadores);
int FilaRangosRangos(int operadores);

// Dimensions the array for N operators (every cell blank) and labels it.
void DimensionaTablaRangos(ArregloCeldas& celdas, int operadores);

// Lays the array out for a new operator count keeping the readings of surviving operators:
// blocks are added or removed in front of the averages row, then every row is relabelled and
// separator rows blanked. 'operadores' is the count the array is laid out for and receives the new one.
void AjustaTablaRangos(ArregloCeldas& celdas, int& operadores, int nuevosOperadores);

// Column name of a reading: "ESTU" + letter + "1" + two-digit part (ESTUA101, ESTUE110).
QString CampoLecturaRangos(int k, int p);

// Fills the reading cells of operators 1..N, parts 1..10 from a stored record ('campo' gives a
// column's value by name, null when absent) in the default text of a number.
void CargaLecturasRangos(ArregloCeldas& celdas, int operadores,
                         const std::function<QVariant(const QString&)>& campo);

// The reading columns a save writes: the reading rows of operators 1..N, parts 1..P, as numbers.
QVector<QPair<QString, QVariant>> CamposLecturasRangos(const ArregloCeldas& celdas, int operadores,
                                                       int partes);

// What the computation reads from the header (texts as typed).
struct EntradaRangos
{
    QString operadores, muestras;          // Text1(14), (15)
    QString tolerancia, nSigma, decimales; // Text1(7), (8), (18)
};

// Everything a computation shows; 'etiquetas' maps the control name of every result label
// (and "Diagnostico") to its text.
struct ResultadoRangos
{
    int operadores = 0, partes = 0;             // N, P used
    int decimales = 4;                          // clamped
    std::optional<QString> decimalesCorregidos; // new Text1(18) when it was out of 1..6
    int lecturasInvalidas = 0;                  // cells that are not usable numbers
    QStringList lecturasVacias;                 // names of the blank cells
    QStringList lecturasNoNumericas;            // names of the cells not usable, in reading order
    bool calculable = true; // false: a reading blank or out of range, or a result not finite; the
                            // labels show TextoNoCalculable(), no colours, no disposition
    QMap<QString, QString> etiquetas;
    std::optional<quint32> colorKem; // class colour of %GRR; none without criteria
    bool conPorcentaje = true;       // false: the process variation or n sigma is not above 0, so
                                     // %GRR and its disposition are not computed
    double sumaRangos = 0, rangoPromedio = 0, d2 = 0, grr = 0, porcGrr = 0;
};

// Recomputes the study from the reading cells of a laid-out array (N of the array must be that of
// 'entrada'; the window lays it out first) and writes the averages and ranges rows.
// 'criterios' is null when the criteria file cannot be read: no disposition then.
ResultadoRangos RecalculaRangos(ArregloCeldas& celdas, const EntradaRangos& entrada,
                                const Criterios* criterios);

// Control names of the result labels, in the order of the results tab (for windows and kemcalc).
QStringList EtiquetasRangos();

} // namespace kem
