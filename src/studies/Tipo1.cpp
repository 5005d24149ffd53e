/*
 * Runs the type 1 gauge study: n repeated readings of one reference in a single column, turned
 * into the average, standard deviation, bias, its t test, Cg, Cgk and two percentages of the
 * tolerance. DisenoTipo1 sizes the grid to n clamped rows and numbers them. It leaves only the
 * reading column editable, and it loads and stores the readings under the field names of the
 * independent-sample bias study. CalculaTipo1 checks that the array matches the typed count and
 * computes each result only when its inputs are present and finite. It then writes the formatted
 * readings and biases back and fills the labels, colours, values and saved fields. The p value
 * comes from the regularized incomplete beta function, evaluated by a continued fraction.
 */
#include "Tipo1.h"

#include "ErrorDatos.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Sesgo.h"
#include "Subgrupos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kem {

using namespace t1;

namespace {

constexpr long kErrSubindice = 9;
constexpr int kSeccion = 25;
constexpr quint32 kNegro = 0x000000, kAzul = 0x0000FF;
constexpr quint32 kVerde = 0x00A000, kRojo = 0xC00000; // capable, not capable

// The continued fraction of the incomplete beta function (modified Lentz).
double FraccionBeta(double a, double b, double x)
{
    // Lentz's method: kMinimo replaces a zero denominator. The loop ends after 500 steps, or when
    // a full step changes h by less than 1e-15.
    constexpr double kMinimo = 1e-300, kPrecision = 1e-15;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    if (std::fabs(d) < kMinimo)
        d = kMinimo;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= 500; ++m) {
        const double m2 = 2.0 * m;
        // The even term is m(b - m)x / ((a + 2m - 1)(a + 2m)); the odd term below is -(a + m)(a +
        // b + m)x / ((a + 2m)(a + 2m + 1)).
        double aa = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 + aa * d;
        d = std::fabs(d) < kMinimo ? kMinimo : d;
        c = 1 + aa / c;
        c = std::fabs(c) < kMinimo ? kMinimo : c;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 + aa * d;
        d = std::fabs(d) < kMinimo ? kMinimo : d;
        c = 1 + aa / c;
        c = std::fabs(c) < kMinimo ? kMinimo : c;
        d = 1 / d;
        const double paso = d * c;
        h *= paso;
        if (std::fabs(paso - 1) < kPrecision)
            break;
    }
    return h;
}

// The regularized incomplete beta function I_x(a, b).
double BetaIncompleta(double a, double b, double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // This is the log of x^a (1 - x)^b / B(a, b); log1p keeps it accurate for small x.
    const double ln =
        std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
    // The fraction converges fast below (a + 1)/(a + b + 2); above that point the symmetry I_x(a,
    // b) = 1 - I_(1-x)(b, a) is used.
    if (x < (a + 1) / (a + b + 2))
        return std::exp(ln) * FraccionBeta(a, b, x) / a;
    return 1 - std::exp(ln) * FraccionBeta(b, a, 1 - x) / b;
}

int LecturasT1(int n)
{
    // Clamped to the t1 limits, so a count typed out of range still gives a usable grid.
    return std::clamp(n, kMinLecturas, kMaxLecturas);
}

void NumeraLecturas(ArregloCeldas& celdas)
{
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax(); ++f)
        celdas.PonCelda(f, kColNumero, QString::number(f - celdas.FilaMin() + 1));
}

} // namespace

double ProbabilidadT(double t, double gl)
{
    // !(gl > 0) also catches a NaN gl.
    if (!(gl > 0) || std::isnan(t))
        return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(t))
        return 0;
    // Two-sided p value of Student's t as I_(gl/(gl + t²))(gl/2, 1/2): t = 0 gives 1, and growing
    // t drives the value toward 0.
    return BetaIncompleta(gl / 2, 0.5, gl / (gl + t * t));
}

// ---- The grid design.

QVector<ColumnaRejilla> DisenoTipo1::Columnas() const
{
    // Number, reading and bias columns, each with its header and width.
    return {{QStringLiteral("N"), 630}, {QStringLiteral("1"), 1140}, {Texto(kSeccion, 38), 1260}};
}

void DisenoTipo1::Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    n_ = LecturasT1(cuentas.intentos);
    celdas.Dimensiona(0, n_ - 1, 0, kColSesgo);
    NumeraLecturas(celdas);
}

void DisenoTipo1::Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    const int n = LecturasT1(cuentas.intentos);
    // Rows are added or removed only at the end, so the first readings keep their values.
    if (celdas.Filas() < n)
        celdas.InsertaFilas(celdas.FilaMax() + 1, n - celdas.Filas());
    else if (celdas.Filas() > n)
        celdas.EliminaFilas(celdas.FilaMin() + n, celdas.Filas() - n);
    n_ = n;
    NumeraLecturas(celdas);
}

bool DisenoTipo1::Editable(const ArregloCeldas&, int, int col) const
{
    return col == kColLectura;
}

quint32 DisenoTipo1::Color(const ArregloCeldas&, int, int col, const ResultadoEstudio&) const
{
    // Number and reading are blue, bias is black.
    return col <= kColLectura ? kAzul : kNegro;
}

QPoint DisenoTipo1::CeldaDePaso(const PasoLectura& paso) const
{
    // The step's trial is the reading number, so reading r goes to row r - 1.
    return {paso.intento - 1, kColLectura};
}

void DisenoTipo1::CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const
{
    // Reading r comes from field CampoLecturaBiasMI(r), the same fields the independent-sample
    // bias study uses, and loading never goes past kMaxLecturas rows.
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax() && f - celdas.FilaMin() < kMaxLecturas; ++f)
        celdas.PonCelda(f, kColLectura, TextoLectura(campo(CampoLecturaBiasMI(f - celdas.FilaMin() + 1))));
}

CamposRegistro DisenoTipo1::CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const
{
    // Never more readings than the grid has rows; a cell that is not a number is stored null.
    const int n = std::min(LecturasT1(cuentas.intentos), celdas.Filas());
    CamposRegistro campos;
    for (int r = 1; r <= n; ++r) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double v = LeeLectura(celdas.Celda(celdas.FilaMin() + r - 1, kColLectura), clase);
        campos.append({CampoLecturaBiasMI(r), clase == ClaseLectura::Numero ? QVariant(v) : QVariant()});
    }
    return campos;
}

// ---- The computation.

ResultadoEstudio CalculaTipo1(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios*,
                              const QString&)
{
    ResultadoEstudio r;
    // n comes from the typed count (Text1(16)), clamped the same way as the grid.
    const int n = LecturasT1(CuentaTecleada(entrada.Texto(16)));
    r.cuentas = {1, 1, n};
    r.celdasLectura = n;
    // The array must be exactly rows 0..n - 1 and reach the bias column; otherwise error 9 is
    // thrown and nothing is computed.
    if (celdas.FilaMin() != 0 || celdas.Filas() != n || celdas.ColMin() != 0 || celdas.ColMax() < kColSesgo)
        throw ErrorDatos(kErrSubindice,
                         QStringLiteral("the readings are not laid out for %1 readings").arg(n));

    QVector<double> x(n);
    QVector<bool> numero(n);
    for (int i = 0; i < n; ++i) {
        ClaseLectura clase = ClaseLectura::Vacia;
        x[i] = LeeLectura(celdas.Celda(i, kColLectura), clase);
        numero[i] = clase == ClaseLectura::Numero;
        if (clase == ClaseLectura::Vacia)
            r.lecturasVacias << Texto(kSeccion, 56).arg(i + 1);
        else if (!numero[i])
            r.lecturasNoNumericas << Texto(kSeccion, 56).arg(i + 1);
    }
    VigiaFinitos finito;
    // Any blank or non-numeric reading invalidates the finiteness check, so no statistic of the
    // readings is shown.
    if (!r.lecturasVacias.isEmpty() || !r.lecturasNoNumericas.isEmpty())
        finito.Invalida();

    bool conReferencia = false;
    // A reference that does not parse, or is not finite, counts as missing.
    const double xm = entrada.Texto(8).trimmed().toDouble(&conReferencia);
    conReferencia = conReferencia && std::isfinite(xm);
    const std::optional<double> tolerancia = DivisorPositivo(entrada.Texto(7));
    // tol is 0 when the tolerance is missing, but every result using it is guarded by tolerancia.
    const double tol = tolerancia.value_or(0);

    double suma = 0;
    for (int i = 0; i < n; ++i)
        suma += numero[i] ? x[i] : 0;
    // Non-numbers add 0 here, which only matters when the readings are already unusable.
    const double media = suma / n;
    double cuadrados = 0;
    for (int i = 0; i < n; ++i)
        cuadrados += numero[i] ? (x[i] - media) * (x[i] - media) : 0;
    const double gl = n - 1;
    // Sample standard deviation with n - 1 degrees of freedom.
    const double s = std::sqrt(cuadrados / gl);
    for (double v : {media, cuadrados, s})
        finito(v);
    const bool lecturas = finito.Calculable();
    // Equal readings leave rounding noise in the sum of squares: variation is a reading that differs.
    bool distintas = false;
    // Compares exactly with the first reading: readings that are all 5.000 give no variation, even
    // if s is a rounding residue above 0.
    for (int i = 1; i < n; ++i)
        distintas = distintas || x[i] != x[0];
    const bool conVariacion = lecturas && distintas && s > 0;

    const double sesgo = media - xm, absSesgo = std::fabs(sesgo);
    // Example: n 25, average 10.002, reference 10.000, s 0.001 and tolerance 0.1 give bias 0.002,
    // t = 0.002/(0.001/5) = 10, Cg = 0.02/0.006 = 3.33, Cgk = (0.01 - 0.002)/0.003 = 2.67, %Rep =
    // 30 and %Rep+bias = 100·0.005/0.01 = 50.
    const double t = absSesgo / (s / std::sqrt(double(n)));
    const double p = ProbabilidadT(t, gl);
    const double cg = 0.2 * tol / (6 * s);
    const double cgk = (0.1 * tol - absSesgo) / (3 * s);
    const double pctRep = 100 * 6 * s / (0.2 * tol);
    const double pctRepSesgo = 100 * (3 * s + absSesgo) / (0.1 * tol);
    // Each flag needs its prerequisites and a finite value, so a missing input blanks only the
    // results that depend on it.
    auto finita = [](bool hay, double v) { return hay && std::isfinite(v); };
    const bool conSesgo = finita(lecturas && conReferencia, sesgo);
    const bool conPrueba = finita(conSesgo && conVariacion, t) && std::isfinite(p);
    const bool conCg = finita(conVariacion && tolerancia.has_value(), cg);
    const bool conCgk = finita(conCg && conSesgo, cgk);
    const bool conPctRep = finita(lecturas && tolerancia.has_value(), pctRep);
    const bool conPctRepSesgo = finita(conPctRep && conSesgo, pctRepSesgo);
    // The study is calculable only when every result is.
    r.calculable = conPrueba && conCg && conCgk && conPctRep && conPctRepSesgo;
    // Warnings are given only with usable readings, since blank or non-numeric readings are
    // already listed.
    if (lecturas && !conReferencia)
        r.avisos << AvisoCalculo(Texto(kSeccion, 53));
    if (lecturas && !tolerancia)
        r.avisos << AvisoCalculo(Texto(kSeccion, 72));
    if (lecturas && !conVariacion)
        r.avisos << AvisoCalculo(Texto(kSeccion, 71));

    const int d = DecimalesDeEntrada(entrada, r);
    const QString f1 = FormatoDecimales(d, 0), f2 = FormatoDecimales(d, 1), f3 = FormatoDecimales(d, 2);
    // The grid: each reading in F1 and, with a reference value, its bias in F2.
    for (int i = 0; i < n; ++i) {
        if (numero[i])
            celdas.PonCelda(i, kColLectura, FormatoNumero(x[i], f1));
        // The bias cell is blank for a non-number or when there is no reference, which also clears
        // a bias left by an earlier computation.
        celdas.PonCelda(i, kColSesgo,
                        numero[i] && conReferencia && std::isfinite(x[i] - xm) ? FormatoNumero(x[i] - xm, f2)
                                                                               : QString());
    }

    // Missing results show this text instead of a number.
    const QString nc = TextoNoCalculable();
    auto valor = [&](bool hay, double v, const QString& formato) {
        return hay ? FormatoNumero(v, formato) : nc;
    };
    const QString dosDecimales = QStringLiteral("0.00"), unDecimal = QStringLiteral("0.0");
    QMap<QString, QString>& e = r.etiquetas;
    // The count and the degrees of freedom always show.
    e[QStringLiteral("lblT1N")] = QString::number(n);
    e[QStringLiteral("lblT1Ref")] = valor(conReferencia, xm, f3);
    e[QStringLiteral("lblT1Tol")] = tolerancia ? FormatoGeneral(tol) : nc;
    e[QStringLiteral("lblT1Media")] = valor(lecturas, media, f3);
    e[QStringLiteral("lblT1DE")] = valor(lecturas, s, f3);
    e[QStringLiteral("lblT1Sesgo")] = valor(conSesgo, sesgo, f3);
    e[QStringLiteral("lblT1T")] = valor(conPrueba, t, QStringLiteral("0.0000"));
    e[QStringLiteral("lblT1GL")] = QString::number(n - 1);
    e[QStringLiteral("lblT1P")] = valor(conPrueba, p, QStringLiteral("0.0000"));
    e[QStringLiteral("lblT1Cg")] = valor(conCg, cg, dosDecimales);
    e[QStringLiteral("lblT1Cgk")] = valor(conCgk, cgk, dosDecimales);
    e[QStringLiteral("lblT1PctRep")] = valor(conPctRep, pctRep, unDecimal);
    e[QStringLiteral("lblT1PctRepSesgo")] = valor(conPctRepSesgo, pctRepSesgo, unDecimal);

    // The verdict: capable when both indices reach the minimum.
    QString veredicto;
    // Verdict and colours are set only when calculable; otherwise both verdict labels are emptied.
    if (r.calculable) {
        const bool capazCg = cg >= kCapacidadMinima, capazCgk = cgk >= kCapacidadMinima;
        r.colorTexto[QStringLiteral("lblT1Cg")] = capazCg ? kVerde : kRojo;
        r.colorTexto[QStringLiteral("lblT1Cgk")] = capazCgk ? kVerde : kRojo;
        const bool capaz = capazCg && capazCgk;
        // Capable only when both Cg and Cgk reach kCapacidadMinima.
        veredicto = Texto(kSeccion, capaz ? 69 : 70);
        r.colorTexto[QStringLiteral("lblT1Diag")] = capaz ? kVerde : kRojo;
    }
    e[QStringLiteral("lblT1Diag")] = veredicto;
    e[QStringLiteral("Diagnostico")] = veredicto;

    // Values are kept only with usable readings, and the reference and tolerance only when
    // present.
    if (lecturas) {
        r.valores = {{QStringLiteral("media"), media}};
        if (conReferencia)
            r.valores.insert(QStringLiteral("referencia"), xm);
        if (tolerancia)
            r.valores.insert(QStringLiteral("tolerancia"), tol);
    }
    // One operator, one column of readings.
    r.guardados = {{QStringLiteral("BiasNOPER"), QStringLiteral("1")},
                   {QStringLiteral("BiasNMUES"), QStringLiteral("1")}};
    return r;
}

QStringList EtiquetasTipo1()
{
    // Every label CalculaTipo1 fills.
    return {QStringLiteral("lblT1N"),           QStringLiteral("lblT1Ref"),  QStringLiteral("lblT1Tol"),
            QStringLiteral("lblT1Media"),       QStringLiteral("lblT1DE"),   QStringLiteral("lblT1Sesgo"),
            QStringLiteral("lblT1T"),           QStringLiteral("lblT1GL"),   QStringLiteral("lblT1P"),
            QStringLiteral("lblT1Cg"),          QStringLiteral("lblT1Cgk"),  QStringLiteral("lblT1PctRep"),
            QStringLiteral("lblT1PctRepSesgo"), QStringLiteral("lblT1Diag"), QStringLiteral("Diagnostico")};
}

} // namespace kem
