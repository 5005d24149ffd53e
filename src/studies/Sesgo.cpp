/*
 * Computes bias studies by two methods and the grid designs that feed them. The subgroup method
 * reads a g x m block of readings, estimates the spread from the average range, and tests the
 * grand mean against a typed reference value. The independent-sample method reads n readings from
 * one column and uses their sample standard deviation. Each design lays out and numbers the grid,
 * loads readings from record fields named by CampoLecturaBias and builds the fields a save writes.
 * Each computation first checks that the grid matches the typed counts, then fills the result
 * labels, sharing the t-test labels through EtiquetasPrueba.
 */
#include "Sesgo.h"

#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Subgrupos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

using namespace gc;

namespace {

// Error code given to ErrorDatos when the grid does not match the counts the computation expects.
constexpr long kErrSubindice = 9;
// Language section from which every Texto call in this file takes its captions.
constexpr int kSeccion = 25;
constexpr quint32 kNegro = 0x000000, kAzul = 0x0000FF;
constexpr quint32 kVerde = 0x00A000, kRojo = 0xC00000; // not significant, significant
// Upper quantile passed to TCritica for a two-sided 95% interval; the t-value caption prints it as
// ".975".
constexpr double kProbabilidad = 0.975;

QString Numerada(int s)
{
    return QString::number(s);
}

// The name of the reading cell of subgroup s, trial j in warnings.
QString NombreLecturaBias(int s, int j)
{
    // Passed to LeeSubgrupos so that warnings about a blank or non-numeric cell can name it by
    // subgroup and trial.
    return Texto(kSeccion, 51).arg(s).arg(j);
}

// The standard error, the t test, the confidence interval and the verdict, with their captions:
// what both methods show alike.
struct PruebaSesgo
{
    // 'lecturas': every reading is usable and every derived value passed the finiteness check.
    // 'conPrueba': in addition there is a reference value and variation, so the t statistic,
    // interval and verdict can be shown.
    bool lecturas = false, conPrueba = false;
    double sesgo = 0, desviacion = 0, errorEst = 0, gl = 0, tc = 0;
    int n = 0;      // readings under the root of the standard error
    QString grupos; // " (g, m)" after the degrees-of-freedom caption
    QString f3;
};

// Fills the standard-error, t, degrees-of-freedom, critical-value, half-width and interval labels
// from 'p'. A number whose flag is off shows the not-computable text, and its caption loses the
// formula part.
void EtiquetasPrueba(const PruebaSesgo& p, ResultadoEstudio& r)
{
    const QString nc = TextoNoCalculable();
    auto valor = [&](bool hay, double v, const QString& formato) {
        return hay ? FormatoNumero(v, formato) : nc;
    };
    auto formula = [&](int entradaTexto, bool hay, const QString& resto) {
        return hay ? Texto(kSeccion, entradaTexto) + QStringLiteral(" = ") + resto
                   : Texto(kSeccion, entradaTexto);
    };
    // Example: bias 0.02, standard error 0.008 and tc 2.06 give t = 2.5 and half width about
    // 0.0165, so the interval runs from about 0.0035 to 0.0365.
    const double estT = Divide(p.sesgo, p.errorEst), medio = p.tc * p.errorEst;
    const QString sesgoF3 = FormatoNumero(p.sesgo, p.f3), errorF3 = FormatoNumero(p.errorEst, p.f3);
    const QString medioF3 = FormatoNumero(medio, p.f3);
    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblStdErr")] =
        formula(30, p.lecturas,
                FormatoNumero(p.desviacion, p.f3) + QStringLiteral(" / Raiz(") + QString::number(p.n) + u')');
    e[QStringLiteral("lblXStdErr")] = valor(p.lecturas, p.errorEst, p.f3);
    e[QStringLiteral("lblT")] = formula(31, p.conPrueba, sesgoF3 + QStringLiteral(" / ") + errorF3);
    e[QStringLiteral("lblXT")] = valor(p.conPrueba, estT, QStringLiteral("0.0000"));
    e[QStringLiteral("lblDF")] = Texto(kSeccion, 32) + p.grupos;
    e[QStringLiteral("lblXDF")] = FormatoGeneral(p.gl);
    e[QStringLiteral("lblTValue")] =
        Texto(kSeccion, 33) + QStringLiteral(" (") + FormatoGeneral(p.gl) + QStringLiteral(", .975)");
    e[QStringLiteral("lblXTValue")] = FormatoGeneral(p.tc);
    e[QStringLiteral("lblHalf")] =
        formula(34, p.conPrueba, FormatoGeneral(p.tc) + QStringLiteral(" x ") + errorF3);
    e[QStringLiteral("lblXHalf")] = valor(p.conPrueba, medio, p.f3);
    e[QStringLiteral("lblInterval")] = Texto(kSeccion, 35);
    e[QStringLiteral("lblLower")] = formula(36, p.conPrueba, sesgoF3 + QStringLiteral(" - ") + medioF3);
    e[QStringLiteral("lblXLower")] = valor(p.conPrueba, p.sesgo - medio, p.f3);
    e[QStringLiteral("lblUpper")] = formula(37, p.conPrueba, sesgoF3 + QStringLiteral(" + ") + medioF3);
    e[QStringLiteral("lblXUpper")] = valor(p.conPrueba, p.sesgo + medio, p.f3);

    // Verdict: significant when |t| > tc, that is when the interval leaves out 0.
    QString veredicto;
    // Without a test the verdict stays empty and no colour is set for it, so both verdict labels
    // show blank. In the example above |2.5| > 2.06, which selects text 40 and red.
    if (p.conPrueba) {
        const bool significativo = std::fabs(estT) > p.tc;
        veredicto = Texto(kSeccion, significativo ? 40 : 39);
        r.colorTexto[QStringLiteral("lblBiasDiag")] = significativo ? kRojo : kVerde;
    }
    e[QStringLiteral("lblBiasDiag")] = veredicto;
    e[QStringLiteral("Diagnostico")] = veredicto;
}

} // namespace

QString CampoLecturaBias(int muestra, int intento)
{
    // Sample two-digit, trial one digit: sample 3, trial 2 gives "Bias032".
    return QStringLiteral("Bias%1%2").arg(muestra, 2, 10, QLatin1Char('0')).arg(intento);
}

QString CampoLecturaBiasMI(int lectura)
{
    // Packs the independent readings five to a sample field. Reading 1 gives sample 1, trial 1;
    // reading 5 gives sample 1, trial 5; reading 7 gives sample 2, trial 2.
    return CampoLecturaBias((lectura + 4) / 5, (lectura - 1) % 5 + 1);
}

// ---- The grid design.

QVector<ColumnaRejilla> DisenoBiasGC::Columnas() const
{
    // Number column first, then one column per possible trial (always kMaxIntentos, whatever the
    // typed count), then two captioned columns.
    QVector<ColumnaRejilla> c{{QStringLiteral("N"), 480}};
    for (int j = 1; j <= kMaxIntentos; ++j)
        c.append({QString::number(j), 1020});
    c.append({Texto(kSeccion, 17), 1110});
    c.append({Texto(kSeccion, 18), 990});
    return c;
}

void DisenoBiasGC::CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const
{
    // Loads at most kMaxMuestras rows, each from the field of its 1-based row number and trial.
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax() && f - celdas.FilaMin() < kMaxMuestras; ++f)
        for (int j = 1; j <= kMaxIntentos; ++j)
            celdas.PonCelda(f, kColIntento1 + j - 1,
                            TextoLectura(campo(CampoLecturaBias(f - celdas.FilaMin() + 1, j))));
}

CamposRegistro DisenoBiasGC::CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const
{
    // The counts are clamped to their ranges and the rows to what the array holds, so a short
    // array yields fewer fields instead of reading past its end.
    const int g = std::min(std::clamp(cuentas.partes, kMinMuestras, kMaxMuestras), celdas.Filas());
    const int m = std::clamp(cuentas.intentos, kMinIntentos, kMaxIntentos);
    CamposRegistro campos;
    for (int s = 1; s <= g; ++s)
        for (int j = 1; j <= m; ++j) {
            ClaseLectura clase = ClaseLectura::Vacia;
            const double v = LeeLectura(celdas.Celda(celdas.FilaMin() + s - 1, kColIntento1 + j - 1), clase);
            // Only a cell read as a number is stored as a value. A blank or unusable cell is
            // written as a null QVariant.
            campos.append({CampoLecturaBias(s, j), clase == ClaseLectura::Numero ? QVariant(v) : QVariant()});
        }
    return campos;
}

// ---- The computation.

ResultadoEstudio CalculaBiasGC(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios*,
                               const QString&)
{
    ResultadoEstudio r;
    // Subgroups come from typed box 15 and trials from box 16, each clamped into its allowed
    // range.
    const int g = std::clamp(CuentaTecleada(entrada.Texto(15)), kMinMuestras, kMaxMuestras);
    const int m = std::clamp(CuentaTecleada(entrada.Texto(16)), kMinIntentos, kMaxIntentos);
    // One operator, g parts, m trials.
    r.cuentas = {1, g, m};
    r.celdasLectura = g * m;
    // The grid must start at row and column 0 with exactly g rows and reach the range column. A
    // mismatch throws before any cell is read or written.
    if (celdas.FilaMin() != 0 || celdas.Filas() != g || celdas.ColMin() != 0 || celdas.ColMax() < kColRango)
        throw ErrorDatos(kErrSubindice,
                         QStringLiteral("the readings are not laid out for %1 subgroups").arg(g));

    // A blank or unusable cell counts as 0 below, empties its subgroup's average and range and leaves
    // the results not computable.
    const Subgrupos sub = LeeSubgrupos(celdas, g, m, kColIntento1, &NombreLecturaBias, r);
    // Every derived value is passed to this watcher below; invalidating it first makes a blank or
    // non-numeric reading leave the results not computable even when the numbers happen to be
    // finite.
    VigiaFinitos finito;
    if (!r.lecturasVacias.isEmpty() || !r.lecturasNoNumericas.isEmpty())
        finito.Invalida();
    const double xMedia = sub.granMedia, rMedio = sub.rangoMedio;

    // Reads the typed decimals into 'd'; the three formats are built from it with steps 0, 1 and
    // 2.
    const int d = DecimalesDeEntrada(entrada, r);
    const QString f1 = FormatoDecimales(d, 0), f2 = FormatoDecimales(d, 1), f3 = FormatoDecimales(d, 2);
    // Writes each subgroup's formatted average and range into the grid using f1 and f2.
    EscribeSubgrupos(celdas, sub, kColIntento1, kColMedia, kColRango, f1, f2);

    // Results. The reference value may be any number (0 or negative); the tolerance only divides the
    // repeatability for the per cent of it.
    bool conReferencia = false;
    // A text that does not parse, or parses to infinity or NaN, means no reference value: the bias
    // is then 0 and every bias-dependent label shows not computable.
    const double valorRef = entrada.Texto(8).trimmed().toDouble(&conReferencia);
    conReferencia = conReferencia && std::isfinite(valorRef);
    // Empty when box 7 does not give a positive divisor; the per cent of tolerance is then left
    // out.
    const std::optional<double> tolerancia = DivisorPositivo(entrada.Texto(7));
    const double d2s = Stat_d2s(g, m);
    const double gl = Stat_d2gl(g, m);
    const double tc = TCritica(gl, kProbabilidad);
    // Spread estimated as average range over d2*, taken from Stat_d2s for g subgroups of m trials.
    const double sigma = Divide(rMedio, d2s);
    // Standard error over all g x m readings. Example: sigma 0.03 with 3 x 3 readings gives 0.03 /
    // 3 = 0.01.
    const double errorEst = sigma / std::sqrt(double(g * m));
    const double sesgo = conReferencia ? xMedia - valorRef : 0;
    const double estT = Divide(sesgo, errorEst);
    const double medio = tc * errorEst;
    // Example: sigma 0.03 and tolerance 0.6 give 5.0 per cent, shown with one decimal.
    const double porcVT = tolerancia ? 100 * sigma / *tolerancia : 0;
    for (double v :
         {xMedia, rMedio, sigma, errorEst, sesgo, estT, medio, porcVT, sesgo - medio, sesgo + medio})
        finito(v);

    // False when any reading was blank or non-numeric or any value above was not finite.
    const bool lecturas = finito.Calculable();
    // Without variation within the subgroups the bias cannot be tested: a t of 0 would call any
    // bias not significant.
    const bool conVariacion = lecturas && rMedio > 0;
    const bool conSesgo = lecturas && conReferencia;
    const bool conPrueba = conSesgo && conVariacion;
    // Only a complete test counts as computable; a missing reference or zero range still shows the
    // readings' own figures.
    r.calculable = conPrueba;
    // Each warning is raised only when the readings themselves are usable, so a bad reading yields
    // its own messages and not these.
    if (lecturas && !conReferencia)
        r.avisos << AvisoCalculo(Texto(kSeccion, 53));
    if (lecturas && !conVariacion)
        r.avisos << AvisoCalculo(Texto(kSeccion, 52));

    const QString nc = TextoNoCalculable();
    auto numero = [&](bool hay, double v, const QString& formato) {
        return hay ? FormatoNumero(v, formato) : nc;
    };
    // A caption with its formula when its numbers are computed, its text alone otherwise.
    auto formula = [&](int entradaTexto, bool hay, const QString& resto) {
        return hay ? Texto(kSeccion, entradaTexto) + QStringLiteral(" = ") + resto
                   : Texto(kSeccion, entradaTexto);
    };
    const QString sigmaF3 = FormatoNumero(sigma, f3);

    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblXAvg")] = numero(lecturas, xMedia, f3);
    e[QStringLiteral("lblRAvg")] = numero(lecturas, rMedio, f3);
    // The count caption and its number do not depend on the readings, so they show even when
    // nothing is computable.
    e[QStringLiteral("lblN")] = QStringLiteral("n = %1 x %2").arg(g).arg(m);
    e[QStringLiteral("lblXN")] = QString::number(g * m);
    e[QStringLiteral("lblMean")] = Texto(kSeccion, 26);
    // Mean and range are shown twice, once in the summary and once in the results block, with the
    // same text.
    e[QStringLiteral("lblXMean")] = e[QStringLiteral("lblXAvg")];
    e[QStringLiteral("lblRange")] = Texto(kSeccion, 27);
    e[QStringLiteral("lblXRange")] = e[QStringLiteral("lblRAvg")];
    e[QStringLiteral("lblRefVal")] = Texto(kSeccion, 10);
    e[QStringLiteral("lblXRefVal")] = numero(conReferencia, valorRef, f3);
    e[QStringLiteral("lblStdDev")] =
        formula(28, lecturas, FormatoGeneral(rMedio) + QStringLiteral(" / ") + FormatoGeneral(d2s));
    e[QStringLiteral("lblXStdDev")] = numero(lecturas, sigma, f3);
    // The caption carries the subtraction with general formatting only when both mean and
    // reference exist.
    e[QStringLiteral("lblBias")] = conSesgo ? QStringLiteral("Bias = ") + FormatoGeneral(xMedia) +
                                                  QStringLiteral(" - ") + FormatoGeneral(valorRef)
                                            : QStringLiteral("Bias");
    e[QStringLiteral("lblXBias")] = numero(conSesgo, sesgo, f3);
    e[QStringLiteral("lblEqV")] = formula(
        29, lecturas && tolerancia,
        sigmaF3 + QStringLiteral(" / ") + FormatoGeneral(tolerancia.value_or(0)) + QStringLiteral(" x 100"));
    e[QStringLiteral("lblXEqV")] = numero(lecturas && tolerancia, porcVT, QStringLiteral("0.0"));
    // The test uses g x m readings under the root and shows " (g, m)" after the degrees-of-freedom
    // caption.
    EtiquetasPrueba({lecturas, conPrueba, sesgo, sigma, errorEst, gl, tc, g * m,
                     QStringLiteral(" (%1, %2)").arg(g).arg(m), f3},
                    r);

    // Numeric results are handed on only when the readings are usable; otherwise 'valores' stays
    // empty.
    if (lecturas)
        r.valores = {{QStringLiteral("media"), xMedia}, {QStringLiteral("rangoPromedio"), rMedio}};
    // Operators are fixed at 1.
    r.guardados = {{QStringLiteral("BiasNOPER"), QStringLiteral("1")}};
    return r;
}

// ---- The independent-sample method: its grid design.

namespace {

void NumeraLecturas(ArregloCeldas& celdas)
{
    // Writes 1, 2, ... into the number column of every row, so it must run again after rows are
    // inserted or removed.
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax(); ++f)
        celdas.PonCelda(f, mi::kColNumero, Numerada(f - celdas.FilaMin() + 1));
}

int LecturasMI(int n)
{
    // Clamps a typed count of readings into the allowed range.
    return std::clamp(n, mi::kMinLecturas, mi::kMaxLecturas);
}

} // namespace

QVector<ColumnaRejilla> DisenoBiasMI::Columnas() const
{
    return {{QStringLiteral("N"), 630},
            {QStringLiteral("1"), 1140},
            {Texto(kSeccion, 38), 1260},
            {QStringLiteral("(xi-X)²"), 1260}};
}

void DisenoBiasMI::Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    // Records the clamped count and dimensions rows 0..n-1 across every column up to the
    // squared-deviation column.
    n_ = LecturasMI(cuentas.intentos);
    celdas.Dimensiona(0, n_ - 1, 0, mi::kColCuadrado);
    NumeraLecturas(celdas);
}

void DisenoBiasMI::Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    const int n = LecturasMI(cuentas.intentos);
    // Rows are added after the last row or cut from the end, so readings 1..n keep their cells.
    if (celdas.Filas() < n)
        celdas.InsertaFilas(celdas.FilaMax() + 1, n - celdas.Filas());
    else if (celdas.Filas() > n)
        celdas.EliminaFilas(celdas.FilaMin() + n, celdas.Filas() - n);
    n_ = n;
    NumeraLecturas(celdas);
}

bool DisenoBiasMI::Editable(const ArregloCeldas&, int, int col) const
{
    // Only the reading column takes typing; the number, bias and squared-deviation columns are
    // written by the program.
    return col == mi::kColLectura;
}

quint32 DisenoBiasMI::Color(const ArregloCeldas&, int, int col, const ResultadoEstudio&) const
{
    // The number and reading columns show blue, the computed columns black.
    return col <= mi::kColLectura ? kAzul : kNegro;
}

QPoint DisenoBiasMI::CeldaDePaso(const PasoLectura& paso) const
{
    // Trial t of a reading step goes to row t - 1 of the reading column.
    return {paso.intento - 1, mi::kColLectura};
}

void DisenoBiasMI::CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const
{
    // Loads at most kMaxLecturas rows, each from the packed field of its 1-based reading number.
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax() && f - celdas.FilaMin() < mi::kMaxLecturas; ++f)
        celdas.PonCelda(f, mi::kColLectura,
                        TextoLectura(campo(CampoLecturaBiasMI(f - celdas.FilaMin() + 1))));
}

CamposRegistro DisenoBiasMI::CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const
{
    // As in the subgroup design, the count is limited to the rows present, and non-numeric cells
    // are saved as null.
    const int n = std::min(LecturasMI(cuentas.intentos), celdas.Filas());
    CamposRegistro campos;
    for (int r = 1; r <= n; ++r) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double v = LeeLectura(celdas.Celda(celdas.FilaMin() + r - 1, mi::kColLectura), clase);
        campos.append({CampoLecturaBiasMI(r), clase == ClaseLectura::Numero ? QVariant(v) : QVariant()});
    }
    return campos;
}

// ---- The independent-sample method: its computation.

ResultadoEstudio CalculaBiasMI(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios*,
                               const QString&)
{
    using namespace mi;
    ResultadoEstudio r;
    // The number of readings comes from box 16 alone; there are no subgroups in this method.
    const int n = LecturasMI(CuentaTecleada(entrada.Texto(16)));
    r.cuentas = {1, 1, n};
    r.celdasLectura = n;
    // Same layout check as the subgroup method, here requiring n rows and reaching the
    // squared-deviation column.
    if (celdas.FilaMin() != 0 || celdas.Filas() != n || celdas.ColMin() != 0 ||
        celdas.ColMax() < kColCuadrado)
        throw ErrorDatos(kErrSubindice,
                         QStringLiteral("the readings are not laid out for %1 readings").arg(n));

    QVector<double> x(n);
    QVector<bool> numero(n);
    for (int i = 0; i < n; ++i) {
        ClaseLectura clase = ClaseLectura::Vacia;
        x[i] = LeeLectura(celdas.Celda(i, kColLectura), clase);
        numero[i] = clase == ClaseLectura::Numero;
        // Blank and non-numeric readings are both named with text 56 and the 1-based reading
        // number, in separate lists.
        if (clase == ClaseLectura::Vacia)
            r.lecturasVacias << Texto(kSeccion, 56).arg(i + 1);
        else if (!numero[i])
            r.lecturasNoNumericas << Texto(kSeccion, 56).arg(i + 1);
    }
    VigiaFinitos finito;
    if (!r.lecturasVacias.isEmpty() || !r.lecturasNoNumericas.isEmpty())
        finito.Invalida();

    bool conReferencia = false;
    const double valorRef = entrada.Texto(8).trimmed().toDouble(&conReferencia);
    conReferencia = conReferencia && std::isfinite(valorRef);
    const std::optional<double> tolerancia = DivisorPositivo(entrada.Texto(7));

    double suma = 0;
    for (int i = 0; i < n; ++i)
        suma += numero[i] ? x[i] : 0;
    // A non-numeric reading adds 0 but still counts in n; the invalidated watcher then keeps such
    // a mean from being reported.
    const double xMedia = suma / n;
    double sumaSesgos = 0, sumaCuadrados = 0;
    for (int i = 0; i < n; ++i) {
        // Summed even without a reference value, but the bias is used only when 'conReferencia'
        // holds.
        sumaSesgos += numero[i] ? x[i] - valorRef : 0;
        sumaCuadrados += numero[i] ? (x[i] - xMedia) * (x[i] - xMedia) : 0;
    }
    // Mean of the individual biases, equal to the mean reading minus the reference.
    const double sesgo = conReferencia ? sumaSesgos / n : 0;

    const int d = DecimalesDeEntrada(entrada, r);
    const QString f1 = FormatoDecimales(d, 0), f2 = FormatoDecimales(d, 1), f3 = FormatoDecimales(d, 2);

    const double gl = n - 1;
    // Sample standard deviation on n - 1 degrees of freedom. Example: 10.0, 10.2 and 10.4 give
    // mean 10.2, sum of squares 0.08 and deviation sqrt(0.08 / 2) = 0.2.
    const double de = std::sqrt(sumaCuadrados / gl);
    // Continuing the example: 0.2 / sqrt(3) is about 0.1155, and with reference 10.0 the bias 0.2
    // gives t of about 1.73.
    const double errorEst = de / std::sqrt(double(n));
    const double estT = Divide(sesgo, errorEst);
    const double tc = TCritica(gl, kProbabilidad);
    const double medio = tc * errorEst;
    const double porcVT = tolerancia ? 100 * de / *tolerancia : 0;
    for (double v :
         {xMedia, sesgo, sumaCuadrados, de, errorEst, estT, medio, porcVT, sesgo - medio, sesgo + medio})
        finito(v);
    const bool lecturas = finito.Calculable();
    // Equal readings leave rounding noise in the sum of squares: variation is a reading that differs.
    bool distintas = false;
    // Compares every reading with the first by exact equality, so one differing reading is enough.
    for (int i = 1; i < n; ++i)
        distintas = distintas || x[i] != x[0];
    // Both a differing reading and a positive deviation are required; this method warns with text
    // 55, the subgroup method with 52.
    const bool conVariacion = lecturas && distintas && de > 0;
    const bool conSesgo = lecturas && conReferencia;
    const bool conPrueba = conSesgo && conVariacion;
    r.calculable = conPrueba;
    if (lecturas && !conReferencia)
        r.avisos << AvisoCalculo(Texto(kSeccion, 53));
    if (lecturas && !conVariacion)
        r.avisos << AvisoCalculo(Texto(kSeccion, 55));

    // The grid: each reading in F1, its bias (with a reference value) and its squared deviation
    // (once every reading is a number) in F2.
    for (int i = 0; i < n; ++i) {
        // A numeric reading is rewritten in format f1; any other text is left in its cell as
        // typed.
        if (numero[i])
            celdas.PonCelda(i, kColLectura, FormatoNumero(x[i], f1));
        // Each reading's own bias appears only when both the reading and the reference value are
        // numbers.
        celdas.PonCelda(i, kColSesgo,
                        numero[i] && conReferencia ? FormatoNumero(x[i] - valorRef, f2) : QString());
        // Squared deviations need the mean, so they appear only when every reading is usable.
        celdas.PonCelda(i, kColCuadrado,
                        lecturas ? FormatoNumero((x[i] - xMedia) * (x[i] - xMedia), f2) : QString());
    }

    const QString nc = TextoNoCalculable();
    auto valor = [&](bool hay, double v, const QString& formato) {
        return hay ? FormatoNumero(v, formato) : nc;
    };
    auto formula = [&](int entradaTexto, bool hay, const QString& resto) {
        return hay ? Texto(kSeccion, entradaTexto) + QStringLiteral(" = ") + resto
                   : Texto(kSeccion, entradaTexto);
    };
    const QString deF3 = FormatoNumero(de, f3);

    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblXAvg")] = valor(lecturas, xMedia, f3);
    e[QStringLiteral("lblBAvg")] = valor(conSesgo, sesgo, f3);
    e[QStringLiteral("lblSumSq")] = valor(lecturas, sumaCuadrados, f3);
    e[QStringLiteral("lblN")] = QStringLiteral("n = 1 x %1").arg(n);
    e[QStringLiteral("lblXN")] = QString::number(n);
    e[QStringLiteral("lblMean")] = Texto(kSeccion, 17);
    e[QStringLiteral("lblXMean")] = e[QStringLiteral("lblXAvg")];
    e[QStringLiteral("lblRefVal")] = Texto(kSeccion, 10);
    e[QStringLiteral("lblXRefVal")] = valor(conReferencia, valorRef, f3);
    // The caption carries the sum of squares over n - 1 inside text 45 when computable and falls
    // back to text 28 otherwise.
    e[QStringLiteral("lblStdDev")] = lecturas
                                         ? Texto(kSeccion, 45) + u'(' + FormatoNumero(sumaCuadrados, f3) +
                                               QStringLiteral(" / ") + QString::number(n - 1) + u')'
                                         : Texto(kSeccion, 28);
    e[QStringLiteral("lblXStdDev")] = valor(lecturas, de, f3);
    e[QStringLiteral("lblBias")] = QStringLiteral("Bias");
    e[QStringLiteral("lblXBias")] = e[QStringLiteral("lblBAvg")];
    e[QStringLiteral("lblEqV")] = formula(
        29, lecturas && tolerancia,
        deF3 + QStringLiteral(" / ") + FormatoGeneral(tolerancia.value_or(0)) + QStringLiteral(" x 100"));
    e[QStringLiteral("lblXEqV")] = valor(lecturas && tolerancia, porcVT, QStringLiteral("0.0"));
    // The test uses all n readings under the root and shows " (1, n)" after the degrees-of-freedom
    // caption.
    EtiquetasPrueba(
        {lecturas, conPrueba, sesgo, de, errorEst, gl, tc, n, QStringLiteral(" (1, %1)").arg(n), f3}, r);

    // Only the mean is handed on; this method has no range.
    if (lecturas)
        r.valores = {{QStringLiteral("media"), xMedia}};
    // One operator, one column of readings.
    r.guardados = {{QStringLiteral("BiasNOPER"), QStringLiteral("1")},
                   {QStringLiteral("BiasNMUES"), QStringLiteral("1")}};
    return r;
}

QStringList EtiquetasBiasMI()
{
    // Every label key CalculaBiasMI and EtiquetasPrueba write into 'etiquetas', including both
    // names of the verdict.
    return {QStringLiteral("lblXAvg"),     QStringLiteral("lblBAvg"),     QStringLiteral("lblSumSq"),
            QStringLiteral("lblN"),        QStringLiteral("lblXN"),       QStringLiteral("lblMean"),
            QStringLiteral("lblXMean"),    QStringLiteral("lblRefVal"),   QStringLiteral("lblXRefVal"),
            QStringLiteral("lblStdDev"),   QStringLiteral("lblXStdDev"),  QStringLiteral("lblBias"),
            QStringLiteral("lblXBias"),    QStringLiteral("lblEqV"),      QStringLiteral("lblXEqV"),
            QStringLiteral("lblStdErr"),   QStringLiteral("lblXStdErr"),  QStringLiteral("lblT"),
            QStringLiteral("lblXT"),       QStringLiteral("lblDF"),       QStringLiteral("lblXDF"),
            QStringLiteral("lblTValue"),   QStringLiteral("lblXTValue"),  QStringLiteral("lblHalf"),
            QStringLiteral("lblXHalf"),    QStringLiteral("lblInterval"), QStringLiteral("lblLower"),
            QStringLiteral("lblXLower"),   QStringLiteral("lblUpper"),    QStringLiteral("lblXUpper"),
            QStringLiteral("lblBiasDiag"), QStringLiteral("Diagnostico")};
}

QStringList EtiquetasBiasGC()
{
    // Every label key CalculaBiasGC and EtiquetasPrueba write; it differs from the
    // independent-sample list by the range labels in place of the bias-average and sum-of-squares
    // labels.
    return {QStringLiteral("lblXAvg"),    QStringLiteral("lblRAvg"),     QStringLiteral("lblN"),
            QStringLiteral("lblXN"),      QStringLiteral("lblMean"),     QStringLiteral("lblXMean"),
            QStringLiteral("lblRange"),   QStringLiteral("lblXRange"),   QStringLiteral("lblRefVal"),
            QStringLiteral("lblXRefVal"), QStringLiteral("lblStdDev"),   QStringLiteral("lblXStdDev"),
            QStringLiteral("lblBias"),    QStringLiteral("lblXBias"),    QStringLiteral("lblEqV"),
            QStringLiteral("lblXEqV"),    QStringLiteral("lblStdErr"),   QStringLiteral("lblXStdErr"),
            QStringLiteral("lblT"),       QStringLiteral("lblXT"),       QStringLiteral("lblDF"),
            QStringLiteral("lblXDF"),     QStringLiteral("lblTValue"),   QStringLiteral("lblXTValue"),
            QStringLiteral("lblHalf"),    QStringLiteral("lblXHalf"),    QStringLiteral("lblInterval"),
            QStringLiteral("lblLower"),   QStringLiteral("lblXLower"),   QStringLiteral("lblUpper"),
            QStringLiteral("lblXUpper"),  QStringLiteral("lblBiasDiag"), QStringLiteral("Diagnostico")};
}

} // namespace kem
