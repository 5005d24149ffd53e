#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "Distribuciones.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kem {

// Column 0 of rows 0..partes - 1 := 1..partes.
void NumeraMuestras(ArregloCeldas& celdas, int partes);

// Short attribute method: two operators judge twenty parts twice, "A" (accept) or "R" (reject).
// Grid rows 0..19 (part p in row p - 1), columns 0 part, 1..4 A1 A2 B1 B2, 5 agreement.
namespace ac {
constexpr int kPartes = 20;
constexpr int kColJuicio1 = 1, kColJuicio4 = 4, kColConcuerda = 5;
} // namespace ac

// Dimensions the short-method grid (every judgement blank) and numbers its parts.
void DimensionaAC(ArregloCeldas& celdas);
// Whether a text may stand in a judgement cell: "A", "R" or nothing.
bool JuicioValido(const QString& texto);
// The stored column of a judgement column 1..4: ESTUACA1, ESTUACA2, ESTUACB1, ESTUACB2.
QString CampoJuicioAC(int columna);
// Judgement cells from the stored texts: character p of each text is part p; a blank, a missing
// character or a missing column leave the cell empty.
void CargaJuiciosAC(ArregloCeldas& celdas, const std::function<QVariant(const QString&)>& campo);
// The four texts a save writes: 20 characters, character p the judgement of part p or a blank.
CamposRegistro CamposJuiciosAC(const ArregloCeldas& celdas);

struct ResultadoAC
{
    int repeticionesA = 0, repeticionesB = 0, concordancias = 0;
    QStringList vacias;     // empty judgement cells, by name
    QStringList invalidas;  // cells holding anything but "A" or "R", by name
    bool calculable = true; // false: some judgement is missing or invalid; no verdict
    QMap<QString, QString> etiquetas;
    std::optional<quint32> colorDiagnostico;
    std::optional<double> errorRR; // 100 - the agreement shown; none when not computable
};

// Compares the four judgements of every part, writes the agreement column (for the parts with all
// four judgements) and the percentages. A study is acceptable only when every part agrees; a study
// with a missing or invalid judgement has no verdict.
ResultadoAC RecalculaAC(ArregloCeldas& celdas);
QStringList EtiquetasAC();

// Analytic attribute method: eight parts of known reference value, each judged twenty times.
// Grid rows 0..7, columns 0 part, 1 reference value, 2 acceptances, 3 adjusted probability.
namespace al {
constexpr int kPartes = 8, kIntentos = 20;
constexpr int kColReferencia = 1, kColAceptaciones = 2, kColProbabilidad = 3;
constexpr double kZ995 = 2.575;      // standard normal deviate of 0.995 as the method rounds it
constexpr double kTCritico = 2.093;  // t(0.975, 19)
constexpr double kFactorRepe = 1.08; // the 99% width of the curve in sigma units over 5.15
} // namespace al

// Dimensions the analytic grid; 'ceros': reference values and acceptances start at 0.
void DimensionaAL(ArregloCeldas& celdas, bool ceros);
// The adjusted probability of acceptance of a acceptances in 20 judgements.
double ProbabilidadAjustada(int aceptaciones);
// Reference values (ESTUA101..108) and acceptances (ESTUA201..208).
void CargaLecturasAL(ArregloCeldas& celdas, const std::function<QVariant(const QString&)>& campo);
CamposRegistro CamposLecturasAL(const ArregloCeldas& celdas);

struct EntradaAL
{
    QString tolerancia; // Text1(7): the lower limit is its negative
    // P(Z <= z) = p inverted; the worksheet reads the normal areas file.
    std::function<ValorArchivo(double)> normInv;
};

struct ResultadoAL
{
    bool calculable = true;
    QStringList noNumericas;      // cells that are not numbers, by name
    QVector<AvisoCalculo> avisos; // why the results cannot be computed
    QStringList vacias;           // blank cells, by name
    bool conTolerancia = true;    // false: the tolerance is not above 0; nothing is measured against the
                                  // limit (accuracy, t, %R, dispositions)
    QMap<QString, QString> etiquetas;
    std::optional<quint32> colorRepeTol; // class of %R; none without criteria
    std::optional<quint32> colorDiagnostico;
    std::optional<quint32> colorDiagnostico2;
    QString porcentaje; // %R as shown, for the save
    // The fit, for the chart: z = c + b x, the points (x, P'a) and the three read values.
    double pendiente = 0, ordenada = 0;
    QVector<QPair<double, double>> puntos;
    double xt005 = 0, xt05 = 0, xt995 = 0, limite = 0;
    double exactitud = 0, repetibilidad = 0, sigmaR = 0, t = 0, porcR = 0;
};

// Reads the eight points, fits the line of their normal deviates and reads the curve from it. A
// study that cannot be fitted (a blank cell, counts outside 0..20, equal reference values, a curve
// that does not rise, no normal areas) says why and has no results; without a tolerance above 0
// only what does not depend on the limit is shown. A study still all zeros says nothing.
ResultadoAL RecalculaAL(ArregloCeldas& celdas, const EntradaAL& entrada, const Criterios* criterios);
QStringList EtiquetasAL();

} // namespace kem
