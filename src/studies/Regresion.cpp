/*
 * Fits a least-squares line of error (reading minus standard) against the standard values. It also
 * computes the 95% band of that line at each standard and the t tests of its slope and intercept.
 * CalculaRegresion first checks that every standard has the same number of readings and that all
 * input is finite. It then adds up the sums over every point and derives the line and the residual
 * spread, the band and the tests. A final finiteness check chooses between Panel, which writes the
 * texts and verdict colours, and PanelNoCalculable. Both write into the same ResultadoRegresion.
 */
#include "Regresion.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

namespace {

// The t value, R² and both test statistics use three decimals whatever the worksheet's decimals.
const QString kFormatoT = QStringLiteral("##0.000");

bool Finito(double v)
{
    return std::isfinite(v);
}

// The counts of the input: n when every standard has the same n >= 1 readings, else 0.
int IntentosComunes(const EntradaRegresion& e)
{
    // Lists for 3 standards with 5, 5 and 4 readings give 0, and so do lists that are all empty. A
    // nonzero result therefore always means n ≥ 1 for every standard.
    if (e.lecturas.size() != e.patrones.size() || e.lecturas.isEmpty())
        return 0;
    const qsizetype n = e.lecturas.first().size();
    for (const QVector<double>& l : e.lecturas)
        if (l.size() != n)
            return 0;
    return int(n);
}

// Shows the point count with the standards by trials it comes from, for example "15 (5 x 3)".
QString TextoPuntos(int puntos, int patrones, int intentos)
{
    return FormatoNumero(puntos, QStringLiteral("#####0")) + QStringLiteral(" (") +
           QString::number(patrones) + QStringLiteral(" x ") + QString::number(intentos) + u')';
}

// The panel of a fit that cannot be computed: the counts, when sound, and nothing else.
void PanelNoCalculable(ResultadoRegresion& r)
{
    const QString no = TextoNoCalculable();
    for (const char* nombre :
         {"RegreN", "RegreT", "RegreEcuacion", "RegreR2", "RegreTa", "RegreTb", "RegreTaDiag", "RegreTbDiag"})
        r.etiquetas[QString::fromLatin1(nombre)] = no;
    // The counts stay visible when they are sound, so the user can see why the fit failed.
    if (r.patrones > 0 && r.intentos > 0)
        r.etiquetas[QStringLiteral("RegreN")] = TextoPuntos(r.puntos, r.patrones, r.intentos);
    // No verdict colour is left from an earlier successful fit.
    r.colores.clear();
}

void Panel(ResultadoRegresion& r)
{
    const QString f = FormatoDecimales(r.decimales, 2);
    auto& et = r.etiquetas;
    et[QStringLiteral("RegreN")] = TextoPuntos(r.puntos, r.patrones, r.intentos);
    et[QStringLiteral("RegreT")] = FormatoNumero(r.t, kFormatoT);
    // + 0.0 turns a negative zero into zero, so no "-0.000" shows.
    et[QStringLiteral("RegreEcuacion")] = QStringLiteral("Y = ") + FormatoNumero(r.a + 0.0, f) +
                                          (r.b < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) +
                                          FormatoNumero(std::abs(r.b), f) + QStringLiteral(" X");
    et[QStringLiteral("RegreR2")] = FormatoNumero(r.r2, kFormatoT);
    et[QStringLiteral("RegreTa")] = FormatoNumero(r.ta + 0.0, kFormatoT);
    et[QStringLiteral("RegreTb")] = FormatoNumero(r.tb + 0.0, kFormatoT);
    // Each test passes when the critical t is at least the absolute statistic. A pass picks the
    // first of two texts and green, a fail the second and red.
    const bool pendiente = r.t >= std::abs(r.ta), ordenada = r.t >= std::abs(r.tb);
    et[QStringLiteral("RegreTaDiag")] = Texto(13, pendiente ? 6 : 7);
    et[QStringLiteral("RegreTbDiag")] = Texto(13, ordenada ? 8 : 9);
    // R² of 0.8 or more is green.
    const quint32 r2 = r.r2 >= 0.8 ? kColorRegreBien : kColorRegreMal;
    const quint32 ta = pendiente ? kColorRegreBien : kColorRegreMal;
    const quint32 tb = ordenada ? kColorRegreBien : kColorRegreMal;
    r.colores = {{QStringLiteral("RegreR2"), r2},
                 {QStringLiteral("RegreTa"), ta},
                 {QStringLiteral("RegreTaDiag"), ta},
                 {QStringLiteral("RegreTb"), tb},
                 {QStringLiteral("RegreTbDiag"), tb}};
}

} // namespace

ResultadoRegresion CalculaRegresion(const EntradaRegresion& e)
{
    ResultadoRegresion r;
    r.decimales = std::clamp(e.decimales, 1, 6);
    r.intentos = IntentosComunes(e);
    // Unsound counts leave P at 0, so the finiteness loop below indexes no list.
    r.patrones = r.intentos > 0 ? int(e.patrones.size()) : 0;
    r.puntos = r.patrones * r.intentos;

    const int p = r.patrones, n = r.intentos, total = r.puntos;
    bool finitos = true;
    for (int j = 0; j < p; ++j) {
        finitos = finitos && Finito(e.patrones[j]);
        for (double v : e.lecturas[j])
            finitos = finitos && Finito(v);
    }
    // At least three standards are needed because the residual variance divides by P − 2.
    if (p < 3 || !finitos) {
        PanelNoCalculable(r);
        return r;
    }

    // Sums over all points (x, y): x the standard, y the reading minus the standard.
    r.xMin = r.xMax = e.patrones[0];
    // Seeding min and max from the first point is sound here because P ≥ 3 and n ≥ 1.
    r.yMin = r.yMax = e.lecturas[0][0] - e.patrones[0];
    r.errores.resize(p);
    for (int j = 0; j < p; ++j) {
        const double x = e.patrones[j];
        double suma = 0;
        for (double lectura : e.lecturas[j]) {
            const double y = lectura - x;
            r.sumaX += x;
            r.sumaY += y;
            r.sumaX2 += x * x;
            r.sumaY2 += y * y;
            r.sumaXY += x * y;
            r.xMin = std::min(r.xMin, x);
            r.xMax = std::max(r.xMax, x);
            r.yMin = std::min(r.yMin, y);
            r.yMax = std::max(r.yMax, y);
            suma += lectura;
        }
        // e_j is the mean error of standard j, the input to the residual spread below.
        r.errores[j] = Divide(suma, n) - x;
    }
    r.xMedia = Divide(r.sumaX, total);
    r.yMedia = Divide(r.sumaY, total);
    r.sxy = r.sumaXY - Divide(r.sumaX * r.sumaY, total);
    // Centred sums: sxx is Σx² − (Σx)²/N, and the same pattern gives sxy and syy.
    r.sxx = r.sumaX2 - r.sumaX * r.xMedia;
    r.syy = r.sumaY2 - r.sumaY * r.yMedia;

    r.b = Divide(r.sxy, r.sxx);
    r.a = r.yMedia - r.b * r.xMedia;
    // The root of each sum apart: their product may overflow where the roots do not.
    r.r = Divide(r.sxy, r.sxx > 0 && r.syy > 0 ? std::sqrt(r.sxx) * std::sqrt(r.syy) : 0);
    r.r2 = r.r * r.r;

    // Residual spread from the per-standard errors. What an exact fit leaves is rounding only:
    // it is taken as 0 rather than turned into a spread.
    double se = 0, se2 = 0, sxe = 0;
    for (int j = 0; j < p; ++j) {
        se += r.errores[j];
        se2 += r.errores[j] * r.errores[j];
        sxe += e.patrones[j] * r.errores[j];
    }
    const double ruido = 1e-12 * (se2 + std::abs(r.a * se) + std::abs(r.b * sxe));
    // With the same n at every standard, the line fitted to all points is also the least-squares
    // line of the mean errors e_j. Σe² − aΣe − bΣxe is then their residual sum of squares, spread
    // over P − 2.
    double s2 = Divide(se2 - r.a * se - r.b * sxe, p - 2);
    // An exact fit leaves a tiny s2 from rounding, possibly negative. Anything at or below 1e-12
    // of the sizes involved counts as 0.
    if (s2 <= ruido)
        s2 = 0;
    r.s = s2 > 0 ? std::sqrt(s2) : 0;

    // Two-sided 95% critical value on N − 2 degrees of freedom.
    r.t = TCritica(total - 2, 0.975);

    // Unlike sxx, which counts each standard n times, qxx counts each standard once, so with equal
    // n, sxx = n·qxx.
    for (int j = 0; j < p; ++j)
        r.qxx += (e.patrones[j] - r.xMedia) * (e.patrones[j] - r.xMedia);

    r.inferior.resize(p);
    r.superior.resize(p);
    for (int j = 0; j < p; ++j) {
        const double x = e.patrones[j];
        const double d = x - r.xMedia;
        // Half-width at standard x is t·s·√(1/P + (x − mean)²/qxx), widening away from the mean
        // standard.
        const double h = r.t * std::sqrt(Divide(1, p) + Divide(d * d, r.qxx)) * r.s;
        r.inferior[j] = r.a + r.b * x - h;
        r.superior[j] = r.a + r.b * x + h;
    }

    // ta is the slope over its standard error s/√qxx; tb is the intercept over s·√(1/N +
    // mean²/qxx).
    r.ta = Divide(r.b, Divide(r.s, std::sqrt(r.qxx)));
    r.tb = Divide(r.a, std::sqrt(Divide(1, total) + Divide(r.xMedia * r.xMedia, r.qxx)) * r.s);

    // All standards equal leave no line to fit; a value out of range leaves no number to show.
    bool sano = r.sxx > 0 && r.qxx > 0 && r.t > 0;
    for (double v : {r.sumaX, r.sumaY, r.sumaX2, r.sumaY2, r.sumaXY, r.sxy, r.sxx, r.syy, r.a, r.b, r.r2, r.s,
                     r.qxx, r.ta, r.tb})
        sano = sano && Finito(v);
    for (int j = 0; j < p; ++j)
        sano = sano && Finito(r.inferior[j]) && Finito(r.superior[j]);
    if (!sano) {
        PanelNoCalculable(r);
        return r;
    }
    r.calculable = true;
    Panel(r);
    return r;
}

} // namespace kem
