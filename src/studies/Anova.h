#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"

#include <array>
#include <functional>
#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kem {

struct DisenoBloques;

// Grid of the ANOVA worksheet: columns 0..13, rows 0..N x (T + 2). Operator k owns the rows from
// (k - 1) x (T + 2): T reading rows, its sum row ("S" + letter) and a blank separator; the last
// row holds the part totals ("S"). Column 13 holds the row sums.
namespace anova {
constexpr int kColLetra = 0;   // operator letter, hidden
constexpr int kColRotulo = 1;  // "Op"
constexpr int kColIntento = 2; // "I"
constexpr int kColParte1 = 3;  // parts 1..10 in columns 3..12
constexpr int kColSuma = 13;   // "Suma"
constexpr int kMaxOperadores = 3, kMaxPartes = 10, kMinIntentos = 2, kMaxIntentos = 3;
} // namespace anova

// The operator blocks of the ANOVA grid.
const DisenoBloques& DisenoAnova();

// Row of operator k (1-based), trial t (1-based) for T trials; t = T + 1 is the operator's sum row.
int FilaLecturaAnova(int k, int t, int intentos);

// Dimensions the array for N operators and T trials (every cell blank) and labels it.
void DimensionaTablaAnova(ArregloCeldas& celdas, int operadores, int intentos);

// Lays the array out for new counts keeping the readings of surviving cells: a third trial row is
// inserted in (or removed from) every block, operator blocks are added or removed in front of the
// last row; then every block is relabelled and separator rows blanked. 'operadores' and 'intentos'
// are the counts the array is laid out for and receive the new ones.
void AjustaTablaAnova(ArregloCeldas& celdas, int& operadores, int& intentos, int nuevosOperadores,
                      int nuevosIntentos);

// Fills the reading cells of operators 1..N, trials 1..T, parts 1..10 from a stored record
// ('campo' gives a column's value by name, null when absent) in the default text of a number.
void CargaLecturasAnova(ArregloCeldas& celdas, int operadores, int intentos,
                        const std::function<QVariant(const QString&)>& campo);

// The reading columns a save writes: every reading row of operators 1..N, parts 1..P, as numbers.
QVector<QPair<QString, QVariant>> CamposLecturasAnova(const ArregloCeldas& celdas, int operadores, int partes,
                                                      int intentos);

// What the computation reads from the header (texts as typed). The tolerance takes no part.
struct EntradaAnova
{
    QString operadores, muestras, intentos; // Text1(14), (15), (16)
    QString nSigma, decimales;              // Text1(8), (18)
};

// Rows of the two tables of the results tab.
enum FuenteAnova : int
{
    kFuenteOperador = 0,
    kFuenteMuestras,
    kFuenteInteraccion,
    kFuenteInstrumento,
    kFuenteTotal
};
enum ComponenteAnova : int
{
    kCompRepetibilidad = 0,
    kCompReproducibilidad,
    kCompInteraccion,
    kCompRyR,
    kCompPartes
};

// Everything a computation shows. 'etiquetas' maps the control name of every result label (control
// arrays as "lblPV(3)", and "Diagnostico") to its text.
struct ResultadoAnova
{
    int operadores = 0, partes = 0, intentos = 0; // N, P, T used
    int decimales = 4;                            // clamped
    std::optional<QString> decimalesCorregidos;   // new Text1(18) when it was out of 1..6
    int lecturasInvalidas = 0;                    // cells that are not usable numbers
    QStringList lecturasVacias;                   // names of the blank cells
    QStringList lecturasNoNumericas;              // names of the cells not usable, in reading order
    bool calculable = true; // false: a reading blank or out of range, or a result not finite; the
                            // labels show TextoNoCalculable(), no colours, no disposition
    QStringList avisos;     // warnings of the F table, in order
    QMap<QString, QString> etiquetas;
    std::optional<quint32> colorRyR, colorDiagnostico; // lblPV(3) background; none without criteria

    std::array<double, 5> gl{}, ss{}; // by FuenteAnova
    std::array<double, 4> ms{};
    double f = 0, fCritica = 0;
    bool interaccion = false;          // F above the critical value: kept in the model
    std::array<double, 5> varianzas{}; // by ComponenteAnova
    double variacionTotal = 0, porcRyR = 0;
    int ndc = 0;
};

// Recomputes the study from the reading cells of a laid-out array (N and T of the array must be
// those of 'entrada'; the window lays it out first) and writes the sums back into the grid.
// 'criterios' is null when the criteria file cannot be read: no disposition then.
ResultadoAnova RecalculaAnova(ArregloCeldas& celdas, const EntradaAnova& entrada, const Criterios* criterios);

// The percentage texts a save stores as ESTUVEERR, ESTUVOERR, ESTURRERR (of total variation).
QStringList PorcentajesGuardadosAnova(const ResultadoAnova& r);

// Control names of the result labels, in the order of the results tab (for windows and kemcalc).
QStringList EtiquetasAnova();

// "name(index)", the key of a control array member.
QString ControlAnova(const char* nombre, int indice);

} // namespace kem
