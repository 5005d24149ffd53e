#pragma once

#include <QMap>
#include <QString>
#include <QVector>

namespace kem {

// What the calibration regression fits: the P standard values and the readings of each standard
// (n of them, the same n for all), and the decimals of the worksheet.
struct EntradaRegresion
{
    QVector<double> patrones;          // x_j
    QVector<QVector<double>> lecturas; // readings of standard j, as many lists as standards
    int decimales = 4;                 // clamped 1..6
};

// Verdict colours of the result panel.
inline constexpr quint32 kColorRegreBien = 0x008000, kColorRegreMal = 0xff0000;

// The straight line fitted to the errors (reading minus standard) against the standard values,
// its 95% band at every standard and the t tests of its slope and intercept.
struct ResultadoRegresion
{
    int patrones = 0, intentos = 0, puntos = 0; // P, n, N = P x n
    int decimales = 4;                          // clamped
    bool calculable = false; // false: no number below is meaningful and the panel's values show
                             // TextoNoCalculable() (RegreN still shows the counts when they are sound)

    double sumaX = 0, sumaY = 0, sumaX2 = 0, sumaY2 = 0, sumaXY = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0; // of the points
    double xMedia = 0, yMedia = 0, sxy = 0, sxx = 0, syy = 0;
    double a = 0, b = 0, r = 0, r2 = 0; // Y = a + b X
    double s = 0;                       // residual spread of the per-standard errors
    double t = 0;                       // t(N - 2, .975)
    double qxx = 0;                     // sum of (x_j - mean x)^2 over the standards
    double ta = 0, tb = 0;              // slope and intercept tests
    QVector<double> errores;            // e_j: mean reading of standard j minus x_j
    QVector<double> inferior, superior; // L_j, U_j

    // The panel's texts by name: "RegreN", "RegreT", "RegreEcuacion", "RegreR2", "RegreTa",
    // "RegreTb", "RegreTaDiag", "RegreTbDiag"; and the colours of those that take one.
    QMap<QString, QString> etiquetas;
    QMap<QString, quint32> colores;
};

// Fits the regression. Not computable (calculable false) when there are fewer than three standards,
// the standards do not all have the same number n >= 1 of readings, a standard value or reading is not
// finite, all standards are equal, or a result is not finite. A residual variance that is only the
// rounding left over from an exact fit counts as 0.
ResultadoRegresion CalculaRegresion(const EntradaRegresion& e);

} // namespace kem
