#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kem {

// Grid of the attribute risk-analysis worksheet: columns 0..52, part p in column p + 2. Appraiser k
// owns T decision rows from (k - 1)(T + 1) (letter, trial, "1" accept / "0" reject per part) and a
// blank separator; then come the reference decisions ("Refer"/"R"), the reference values
// ("Value"/"V") and the codes ("Code", written by the computation).
namespace ra {
constexpr int kColLetra = 0;
constexpr int kColRotulo = 1;
constexpr int kColIntento = 2;
constexpr int kColParte1 = 3;
constexpr int kColUltima = 52;
constexpr int kMinOperadores = 2, kMaxOperadores = 3;
constexpr int kMinPartes = 10, kMaxPartes = 50;
constexpr int kMinIntentos = 2, kMaxIntentos = 3;
} // namespace ra

int FilaDecisionRiesgo(int k, int t, int intentos);
int FilaReferenciaRiesgo(int operadores, int intentos);
int FilaValorRiesgo(int operadores, int intentos);
int FilaCodigoRiesgo(int operadores, int intentos);

// Dimensions the array for N appraisers and T trials, labels it and sets every decision and
// reference decision of parts 1..50 to "0" (a new study).
void DimensionaTablaRiesgo(ArregloCeldas& celdas, int operadores, int intentos);

// Lays the array out for new counts keeping every decision of surviving appraisers and trials and
// the reference rows; new decision cells get "0".
void AjustaTablaRiesgo(ArregloCeldas& celdas, int operadores, int intentos, int nuevosOperadores,
                       int nuevosIntentos);

// Column of the decisions of appraiser k (1..3), trial t: ESTUACA1 ... ESTUACC3.
QString CampoDecisionesRiesgo(int k, int t);
inline const QString kCampoReferenciasRiesgo = QStringLiteral("ESTUACRE");
// Column of the reference value of part p (1..50): ESTUA101 ... ESTUA110, ESTUB101 ... ESTUE110.
QString CampoValorRiesgo(int p);

// Fills the decision, reference and value cells from a stored record: character p of the joined
// decisions is the cell of part p; a part beyond the stored text is left blank when it is one of
// the study's P parts (so the computation names it) and "0" otherwise.
void CargaTablaRiesgo(ArregloCeldas& celdas, int operadores, int intentos, int partes,
                      const std::function<QVariant(const QString&)>& campo);

// The columns a save writes: the joined decisions of every appraiser and trial in use, the
// reference decisions and the reference values of parts 1..P (blank: null); the columns of unused
// appraisers, trials and parts are written null. Throws ErrorDatos when a used cell is not valid,
// so nothing is written.
QVector<QPair<QString, QVariant>> CamposTablaRiesgo(const ArregloCeldas& celdas, int operadores, int intentos,
                                                    int partes);

struct EntradaRiesgo
{
    QString operadores, muestras, intentos; // Text1(14), (15), (16)
    QString tolerancia, decimales;          // tolerance box, Text1(18)
    QString rutaConfig;                     // settings folder with F975.VDK and F025.VDK
};

// A count, its score and its exact 95% bounds.
struct Proporcion
{
    int cuenta = 0;
    double puntaje = 0;
    std::optional<double> inferior, superior; // none when the F files cannot be read
};

struct ResultadoRiesgo
{
    int operadores = 0, partes = 0, intentos = 0;
    int decimales = 4;
    std::optional<QString> decimalesCorregidos;
    // Cells that are not valid: decisions other than 0/1 (blank included) and reference values
    // that are not numbers, by name. Any of them leaves the study not computable.
    QStringList decisionesInvalidas, valoresInvalidos;
    bool calculable = true;
    QStringList avisos;
    QString archivoIlegible; // a data file the computation needs could not be read: its error

    Proporcion dentro[3], contraReferencia[3], sistema, sistemaReferencia;
    int falsosNegativos[3] = {}, falsosPositivos[3] = {}, mixtos[3] = {};
    // Rates and kappas have no value when their denominator is 0 (no reference-0 part for the miss
    // rate, no reference-1 part for the false-alarm rate, pe = 1 for a kappa): shown blank, plain.
    std::optional<double> tasaFallo[3], tasaFalsaAlarma[3];
    std::optional<double> kappa[3];           // A-B, B-C, A-C
    std::optional<double> kappaReferencia[3]; // A, B, C against the reference
    QString codigos;                          // one code per part: '+', '-' or 'x'
    // Signal detection; no value when %GRR cannot be determined.
    std::optional<double> dLsl, dUsl, porcGrr;

    QMap<QString, QString> etiquetas;
    QMap<QString, std::optional<quint32>> fondos;
    std::optional<quint32> colorDiagnostico;
};

// Recomputes the study from a laid-out array (for the counts of 'entrada'; the window lays it out
// first): writes the codes row and returns every label. 'criterios' null: no disposition.
ResultadoRiesgo RecalculaRiesgo(ArregloCeldas& celdas, const EntradaRiesgo& entrada,
                                const Criterios* criterios);

// Kappa of two raters from the 2 x 2 counts over M judgements (a01: first 0, second 1); none when
// the agreement expected by chance is 1 (both raters put every judgement in one and the same class).
std::optional<double> KappaRiesgo(int a00, int a01, int a10, int a11, int m);

// Signal detection: the parts sorted by value ascending (exchange sort, codes moving with their
// values). The lower grey zone runs from the last part of the leading "-" run (v1) to the first "+"
// part (v2), the upper one from the last "+" part (v3) to the first part of the trailing "-" run
// (v4); for the five runs "-", "x", "+", "x", "-" these are the edges of the two "x" runs. When
// there is no leading "-" run, no "+" part or no trailing "-" run, 'motivo' is the language text
// (section 0) that says which.
struct DeteccionSenal
{
    bool determinada = false;
    int motivo = 0;
    double v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    double dLsl() const { return v2 - v1; }
    double dUsl() const { return v4 - v3; }
};
DeteccionSenal DetectaSenal(QVector<double> valores, QString codigos);

// Control names of the result labels, in the order of the results tab.
QStringList EtiquetasRiesgo();

// The frame's result of a computation of this method.
ResultadoEstudio ResultadoEstudioRiesgo(const ResultadoRiesgo& r);

} // namespace kem
