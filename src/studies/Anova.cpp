/*
 * Lays out and recomputes an operator-by-part ANOVA gage study held in a cell grid. The grid
 * helpers all forward to the shared block functions with the single design from DisenoAnova, so
 * layout, loading and row lookup agree with each other. RecalculaAnova needs the grid already laid
 * out for the typed counts. It reads every reading, writes formatted readings and the trial,
 * operator, part and grand sums back into the grid, then builds sums of squares, mean squares and
 * variance components. It returns them with label texts keyed by control name. Every intermediate
 * value goes through one VigiaFinitos, whose verdict decides whether the labels are marked not
 * computable.
 */
#include "Anova.h"

#include "BloquesOperador.h"
#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Mensajes.h"
#include "Textos.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <QLocale>

namespace kem {

namespace {

using namespace anova;

// Error number thrown with ErrorDatos when the grid's rows or columns do not match the clamped
// counts.
constexpr long kErrSubindice = 9;
// Used for the lblPV and lblPC percentage labels.
const QString kFormatoPorcentaje = QStringLiteral("#######0.0");
const QString kFormatoGrados = QStringLiteral("###");

} // namespace

// ControlAnova("lblPV", 3) gives "lblPV(3)", the key used in ResultadoAnova::etiquetas.
QString ControlAnova(const char* nombre, int indice)
{
    return QLatin1String(nombre) + u'(' + QString::number(indice) + u')';
}

// A function-local static, built on the first call, so every wrapper below passes the same design
// object.
const DisenoBloques& DisenoAnova()
{
    static const DisenoBloques d{{QStringLiteral("S")}, QStringLiteral("S"), kColSuma};
    return d;
}

int FilaLecturaAnova(int k, int t, int intentos)
{
    return FilaLecturaBloques(DisenoAnova(), k, t, intentos);
}

void DimensionaTablaAnova(ArregloCeldas& celdas, int operadores, int intentos)
{
    DimensionaBloques(celdas, DisenoAnova(), operadores, intentos);
}

void AjustaTablaAnova(ArregloCeldas& celdas, int& operadores, int& intentos, int nuevosOperadores,
                      int nuevosIntentos)
{
    AjustaBloques(celdas, DisenoAnova(), operadores, intentos, nuevosOperadores, nuevosIntentos);
}

void CargaLecturasAnova(ArregloCeldas& celdas, int operadores, int intentos,
                        const std::function<QVariant(const QString&)>& campo)
{
    CargaLecturasBloques(celdas, DisenoAnova(), operadores, intentos, campo);
}

// Unlike the other wrappers, this one takes no design: it passes the part count straight through.
QVector<QPair<QString, QVariant>> CamposLecturasAnova(const ArregloCeldas& celdas, int operadores, int partes,
                                                      int intentos)
{
    return CamposLecturasBloques(celdas, operadores, partes, intentos);
}

ResultadoAnova RecalculaAnova(ArregloCeldas& celdas, const EntradaAnova& entrada, const Criterios* criterios)
{
    ResultadoAnova r;
    // Clamped to the table sizes, so a typed 5 operators is computed as 3, and a typed 1 trial as
    // 2.
    const int n = std::clamp(CuentaTecleada(entrada.operadores), 1, kMaxOperadores);
    const int np = std::clamp(CuentaTecleada(entrada.muestras), 1, kMaxPartes);
    const int nt = std::clamp(CuentaTecleada(entrada.intentos), kMinIntentos, kMaxIntentos);
    r.operadores = n;
    r.partes = np;
    r.intentos = nt;
    // The last row index is N x (T + 2): 3 operators with 3 trials need FilaMax() = 15.
    if (celdas.FilaMax() != n * (nt + 2) || celdas.ColMax() < kColSuma)
        throw ErrorDatos(kErrSubindice, QStringLiteral("the readings are not laid out for %1 operators and "
                                                       "%2 trials")
                                            .arg(n)
                                            .arg(nt));

    // Readings x[k][p][t], 0-based; a cell that is not a usable number counts as 0 in the sums
    // below, leaves the results not computable and empties every grid sum that depends on it.
    double x[kMaxOperadores][kMaxPartes][kMaxIntentos] = {};
    bool presente[kMaxOperadores][kMaxPartes][kMaxIntentos] = {}; // a usable number
    // Readings missing from each trial row, cell, operator and part column.
    int faltaIntento[kMaxOperadores][kMaxIntentos] = {}, faltaCelda[kMaxOperadores][kMaxPartes] = {};
    int faltaOperador[kMaxOperadores] = {}, faltaParte[kMaxPartes] = {};
    CuentaLecturas lecturas;
    for (int k = 0; k < n; ++k)
        for (int t = 0; t < nt; ++t)
            for (int p = 0; p < np; ++p) {
                const QString& texto = celdas.Celda(FilaLecturaAnova(k + 1, t + 1, nt), p + kColParte1);
                bool valida = false;
                x[k][p][t] = lecturas.Lee(texto, k + 1, t + 1, p + 1, &valida);
                // A blank cell is never present, even if Lee marks it valid.
                presente[k][p][t] = valida && !texto.trimmed().isEmpty();
                // Each missing reading is counted in the four tallies that pon checks before
                // writing the sums that include it.
                const int falta = presente[k][p][t] ? 0 : 1;
                faltaIntento[k][t] += falta;
                faltaCelda[k][p] += falta;
                faltaOperador[k] += falta;
                faltaParte[p] += falta;
            }
    // The watcher returned here is fed every intermediate value below; its Calculable() sets
    // r.calculable at the end.
    VigiaFinitos finito = ApuntaLecturas(lecturas, r);

    // Totals: cells, operators, parts, trials per operator, grand.
    double celda[kMaxOperadores][kMaxPartes] = {};
    double operador[kMaxOperadores] = {}, parte[kMaxPartes] = {};
    double intento[kMaxOperadores][kMaxIntentos] = {};
    double total = 0;
    for (int k = 0; k < n; ++k)
        for (int p = 0; p < np; ++p)
            for (int t = 0; t < nt; ++t) {
                const double v = x[k][p][t];
                celda[k][p] += v;
                operador[k] += v;
                parte[p] += v;
                intento[k][t] += v;
                total += v;
            }

    // Decimals and formats.
    QString textoDecimales = entrada.decimales;
    // LimitaDecimales may rewrite the text; a changed text is returned so the window can show the
    // corrected value.
    const int d = LimitaDecimales(textoDecimales);
    r.decimales = d;
    if (textoDecimales != entrada.decimales)
        r.decimalesCorregidos = textoDecimales;
    // fd formats readings, grid sums and F; fd1 formats the sums of squares, mean squares,
    // variances and deviations.
    const QString fd = FormatoDecimales(d, 0), fd1 = FormatoDecimales(d, 1);

    // Sums written back into the grid; one whose readings are not all usable numbers stays empty.
    auto pon = [&](int fila, int col, int faltan, double v) {
        // An empty string, not a zero, marks a sum that includes a missing reading.
        celdas.PonCelda(fila, col, faltan == 0 ? FormatoNumero(v, fd) : QString());
    };
    int faltan = 0;
    for (int k = 0; k < n; ++k) {
        for (int t = 0; t < nt; ++t) {
            const int fila = FilaLecturaAnova(k + 1, t + 1, nt);
            for (int p = 0; p < np; ++p)
                // Text that is not a number stays for the user to fix; a cell never measured stays empty.
                if (presente[k][p][t])
                    celdas.PonCelda(fila, p + kColParte1, FormatoNumero(x[k][p][t], fd));
            pon(fila, kColSuma, faltaIntento[k][t], intento[k][t]);
        }
        // The trial index T + 1 gives the operator's sum row, just below its T reading rows.
        const int filaSuma = FilaLecturaAnova(k + 1, nt + 1, nt);
        for (int p = 0; p < np; ++p)
            pon(filaSuma, p + kColParte1, faltaCelda[k][p], celda[k][p]);
        pon(filaSuma, kColSuma, faltaOperador[k], operador[k]);
        // Collects every operator's missing count, so the grand total is blank if any reading is
        // missing.
        faltan += faltaOperador[k];
    }
    // The last row holds the part totals: 3 operators and 3 trials give row 15.
    const int ultima = n * (nt + 2);
    for (int p = 0; p < np; ++p)
        pon(ultima, p + kColParte1, faltaParte[p], parte[p]);
    pon(ultima, kColSuma, faltan, total);

    // Sums of squares, on the readings less the first one (the same sums, without the loss of
    // digits of large readings); the error term from the spread inside each cell, so identical
    // trials give exactly 0.
    const double ref = x[0][0][0];
    // Subtracting one constant from every reading leaves all the sums of squares unchanged. Within
    // each cell, cuadrados - suma²/nt is the spread about the cell mean: trials 5, 6, 7 give
    // deviations 0, 1, 2, so 5 - 9/3 = 2.
    double celdaY[kMaxOperadores][kMaxPartes] = {};
    double operadorY[kMaxOperadores] = {}, parteY[kMaxPartes] = {};
    double totalY = 0, cuadradosY = 0, ssE = 0;
    for (int k = 0; k < n; ++k)
        for (int p = 0; p < np; ++p) {
            double suma = 0, cuadrados = 0;
            for (int t = 0; t < nt; ++t) {
                const double y = x[k][p][t] - ref;
                celdaY[k][p] += y;
                cuadradosY += y * y;
                const double dentro = x[k][p][t] - x[k][p][0];
                suma += dentro;
                cuadrados += dentro * dentro;
            }
            operadorY[k] += celdaY[k][p];
            parteY[p] += celdaY[k][p];
            totalY += celdaY[k][p];
            ssE += cuadrados - suma * suma / nt;
        }
    double sumaCeldas = 0, sumaOperadores = 0, sumaPartes = 0;
    for (int k = 0; k < n; ++k) {
        sumaOperadores += operadorY[k] * operadorY[k];
        for (int p = 0; p < np; ++p)
            sumaCeldas += celdaY[k][p] * celdaY[k][p];
    }
    for (int p = 0; p < np; ++p)
        sumaPartes += parteY[p] * parteY[p];
    // Correction factor for the grand mean. Divide returns 0 when a divisor is 0.
    const double cf = Divide(totalY * totalY, n * np * nt);
    const double porOperador = Divide(sumaOperadores, np * nt);
    const double porParte = Divide(sumaPartes, n * nt);
    const double ssT = cuadradosY - cf;
    const double ssO = porOperador - cf;
    const double ssP = porParte - cf;
    // Interaction is the between-cell sum of squares less operators and parts.
    const double ssI = Divide(sumaCeldas, nt) - porOperador - porParte + cf;

    // Degrees of freedom, mean squares and the interaction test.
    const double glO = n - 1, glP = np - 1, glI = double(n - 1) * (np - 1), glE = double(n) * np * (nt - 1);
    const double glT = double(n) * np * nt - 1;
    const double msO = Divide(ssO, glO), msP = Divide(ssP, glP), msI = Divide(ssI, glI),
                 msE = Divide(ssE, glE);
    const double f = Divide(msI, msE);
    MensajesGuardados avisos;
    // A degree of freedom below 1 makes the table give 0. Its warnings are copied into the result
    // in the order they came.
    const double fCritica = FCritica05(glI, glE, avisos);
    r.avisos = avisos.textos;
    r.interaccion = f > fCritica;
    double varE = 0, varI = 0;
    if (r.interaccion) {
        varE = msE;
        varI = Divide(msI - msE, nt);
    } else {
        // Without interaction, error and interaction are pooled over glE + glI = n·np·nt - np - n
        // + 1 degrees of freedom; the example above gives 60 + 18 = 78.
        varE = Divide(ssE + ssI, double(n) * np * nt - np - n + 1);
        varI = 0;
    }
    // Operator and part components are their mean squares less the pooled or interaction terms,
    // scaled to one reading.
    const double varO = Divide(msO - varE - nt * varI, np * nt);
    const double varP = Divide(msP - varE - nt * varI, n * nt);
    const double varRyR = varE + varI + varO;
    const double tv = RaizCuad(varRyR + varP);
    // The n-sigma spreads need an n sigma above 0; without it they are not computed (the rest is).
    const std::optional<double> nSigmaValido = DivisorPositivo(entrada.nSigma);
    const double nSigma = nSigmaValido.value_or(0);

    r.gl = {glO, glP, glI, glE, glT};
    r.ss = {ssO, ssP, ssI, ssE, ssT};
    r.ms = {msO, msP, msI, msE};
    r.f = f;
    r.fCritica = fCritica;
    r.varianzas = {varE, varO, varI, varRyR, varP};
    r.variacionTotal = tv;
    // 1.41 times the ratio of part to R&R deviation, rounded down: varP = 4 and varRyR = 1 give
    // floor(2.82) = 2. A non-finite value is stored as 0.
    const double ndc = std::floor(1.41 * Divide(RaizCuad(varP), RaizCuad(varRyR)));
    r.ndc = std::isfinite(ndc) ? int(std::clamp(ndc, double(INT_MIN), double(INT_MAX))) : 0;
    r.porcRyR = 100 * Divide(RaizCuad(varRyR), RaizCuad(varRyR + varP));
    // Any non-finite value in this list leaves the whole result not computable.
    for (double v : {total,       totalY,
                     cuadradosY,  ssE,
                     sumaCeldas,  sumaOperadores,
                     sumaPartes,  cf,
                     porOperador, porParte,
                     ssT,         ssO,
                     ssP,         ssI,
                     msO,         msP,
                     msI,         msE,
                     f,           fCritica,
                     varE,        varI,
                     varO,        varP,
                     varRyR,      varRyR + varP,
                     tv,          nSigma * tv,
                     ndc,         r.porcRyR})
        finito(v);

    // The two tables.
    QMap<QString, QString>& e = r.etiquetas;
    // gl and ss have a row per FuenteAnova, including the total. There is no mean square for the
    // total row, so ms has only four.
    for (int i = 0; i < 5; ++i) {
        e[ControlAnova("lblGL", i)] = FormatoNumero(r.gl[i], kFormatoGrados);
        e[ControlAnova("lblSS", i)] = FormatoNumero(r.ss[i], fd1);
        if (i < 4)
            e[ControlAnova("lblMS", i)] = FormatoNumero(r.ms[i], fd1);
    }
    e[QStringLiteral("lblF")] = FormatoNumero(f, fd);
    // PV is each deviation as a percentage of total variation; PC is each variance as a percentage
    // of the total variance.
    for (int i = 0; i < 5; ++i) {
        const double var = r.varianzas[i];
        const double de = RaizCuad(var);
        for (double v : {de, nSigma * de, 100 * Divide(de, tv), 100 * Divide(var, varRyR + varP)})
            finito(v);
        e[ControlAnova("lblVar", i)] = FormatoNumero(var, fd1);
        e[ControlAnova("lblDE", i)] = FormatoNumero(de, fd1);
        e[ControlAnova("lblNDE", i)] = nSigmaValido ? FormatoNumero(nSigma * de, fd1) : TextoNoCalculable();
        e[ControlAnova("lblPV", i)] = FormatoNumero(100 * Divide(de, tv), kFormatoPorcentaje);
        e[ControlAnova("lblPC", i)] = FormatoNumero(100 * Divide(var, varRyR + varP), kFormatoPorcentaje);
    }
    e[QStringLiteral("lblNsig")] = nSigmaValido
                                       ? FormatoNumero(nSigma, QStringLiteral("##.##")) + u' ' + Texto(9, 73)
                                       : TextoNoCalculable();
    e[QStringLiteral("lblTV")] = FormatoNumero(tv, fd1);
    e[QStringLiteral("lblNTV")] = nSigmaValido ? FormatoNumero(nSigma * tv, fd1) : TextoNoCalculable();
    e[QStringLiteral("lblNDC")] = FormatoNumero(ndc, QStringLiteral("###0"));

    // Disposition, always against total variation; none when a value went out of range.
    e[QStringLiteral("Diagnostico")] = QString();
    r.calculable = finito.Calculable();
    if (!r.calculable) {
        // The degrees of freedom depend only on the counts; they and lblNsig are passed to
        // MarcaNoCalculable as the fixed list.
        QStringList fijas{QStringLiteral("lblNsig")};
        for (int i = 0; i < 5; ++i)
            fijas << ControlAnova("lblGL", i);
        MarcaNoCalculable(e, fijas);
    } else if (criterios) {
        // The same colour goes to the R&R percentage label and to the disposition.
        const Clasificacion c = ClasificaPorcentaje(r.porcRyR, *criterios);
        e[QStringLiteral("Diagnostico")] = c.disposicion;
        r.colorRyR = c.color;
        r.colorDiagnostico = c.color;
    }
    return r;
}

// Indices 0, 1 and 3 are repeatability, reproducibility and R&R by ComponenteAnova, in the order
// the save stores them.
QStringList PorcentajesGuardadosAnova(const ResultadoAnova& r)
{
    return {r.etiquetas.value(ControlAnova("lblPV", 0)), r.etiquetas.value(ControlAnova("lblPV", 1)),
            r.etiquetas.value(ControlAnova("lblPV", 3))};
}

// lblF follows the interaction row's labels; the list has 45 names in all.
QStringList EtiquetasAnova()
{
    QStringList nombres;
    for (int i = 0; i < 5; ++i) {
        nombres << ControlAnova("lblGL", i) << ControlAnova("lblSS", i);
        if (i < 4)
            nombres << ControlAnova("lblMS", i);
        if (i == kFuenteInteraccion)
            nombres << QStringLiteral("lblF");
    }
    nombres << QStringLiteral("lblNsig");
    for (int i = 0; i < 5; ++i)
        for (const char* c : {"lblVar", "lblDE", "lblNDE", "lblPV", "lblPC"})
            nombres << ControlAnova(c, i);
    nombres << QStringLiteral("lblTV") << QStringLiteral("lblNTV") << QStringLiteral("lblNDC")
            << QStringLiteral("Diagnostico");
    return nombres;
}

} // namespace kem
