/*
 * Runs the range-method gauge study on a grid of cells. It has one reading row and one separator
 * row per operator, then an averages row and a ranges row. The layout helpers pass a single layout
 * to the generic block functions and always use one trial per operator. RecalculaRangos needs the
 * array to be laid out for the operator count typed in the header; otherwise it throws. It reads
 * every reading and writes each part's average and range across the operators. It divides the
 * average range by d2* to get GRR, sets %GRR against the process variation over n sigma, fills the
 * labels and classifies the percentage when criteria exist.
 */
#include "Rangos.h"

#include "BloquesOperador.h"
#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <QLocale>

namespace kem {

namespace {

using namespace rg;

// Error number given to ErrorDatos when the array's bounds do not match the typed operator count.
constexpr long kErrSubindice = 9;

// d2* of g ranges (rows g = 1..10) of m values (columns m = 2..5).
constexpr double kD2Estrella[10][4] = {
    {1.41421, 1.91155, 2.23887, 2.48124}, {1.27931, 1.80538, 2.15069, 2.40484},
    {1.23105, 1.76858, 2.12049, 2.37883}, {1.20621, 1.74989, 2.10522, 2.36571},
    {1.19105, 1.73857, 2.09601, 2.35781}, {1.18083, 1.73099, 2.08985, 2.35253},
    {1.17348, 1.72555, 2.08543, 2.34875}, {1.16794, 1.72147, 2.08212, 2.34591},
    {1.16361, 1.71828, 2.07953, 2.34370}, {1.16014, 1.71573, 2.07746, 2.34192},
};

// One reading row and a separator per operator; the averages row ("X") and the ranges row ("R").
static_assert(kColLetra == bloques::kColLetra && kColRotulo == bloques::kColRotulo &&
              kColIntento == bloques::kColIntento && kColParte1 == bloques::kColParte1 &&
              kMaxPartes == bloques::kMaxPartes);
// Built once on first use and returned by reference, so every helper below works on the same
// layout. The static_assert above keeps its column constants equal to those of the block helpers.
const DisenoBloques& DisenoRangos()
{
    static const DisenoBloques d{{}, QStringLiteral("X"), kColUltima, {QStringLiteral("R")}};
    return d;
}

} // namespace

// Table lookup: parts select the row and operators the column, from two. For example, 3 parts and
// 2 operators read row 2, column 0, giving 1.23105. Any count out of range, including a single
// operator, gives 0.
double D2EstrellaRangos(int partes, int operadores)
{
    if (partes < 1 || partes > kMaxPartes || operadores < 2 || operadores > kMaxOperadores)
        return 0;
    return kD2Estrella[partes - 1][operadores - 2];
}

QString TextoStr(double v)
{
    // Zero is handled first, and v == 0 is also true for -0.0. A negative zero therefore shows as
    // " 0" rather than "-0".
    if (v == 0)
        return QStringLiteral(" 0");
    char texto[48];
    // %.15G keeps up to 15 significant digits and writes any exponent in capitals; 48 bytes fit
    // the longest such text.
    std::snprintf(texto, sizeof texto, "%.15G", v);
    QString s = QString::fromLatin1(texto);
    // Drops the zero before the point: "0.125" becomes ".125", and "-0.5" loses the character
    // after the sign to become "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // Non-negative numbers get a leading blank, so the sign position lines up with negative ones.
    return v < 0 ? s : u' ' + s;
}

int FilaLecturaRangos(int k)
{
    // Operator k's reading row opens its two-row block; for example, operator 3 reads from row 4.
    return FilaLecturaBloques(DisenoRangos(), k, 1, 1);
}

int FilaMediasRangos(int operadores)
{
    // The averages row follows all the operator blocks; with 3 operators of two rows each it is
    // row 6, and the ranges row is row 7.
    return operadores * DisenoRangos().Bloque(1);
}

int FilaRangosRangos(int operadores)
{
    return FilaMediasRangos(operadores) + 1;
}

void DimensionaTablaRangos(ArregloCeldas& celdas, int operadores)
{
    DimensionaBloques(celdas, DisenoRangos(), operadores, 1);
}

void AjustaTablaRangos(ArregloCeldas& celdas, int& operadores, int nuevosOperadores)
{
    // AjustaBloques takes the trial count by reference; this study always has one trial, so a
    // local holds it and the result is discarded.
    int intentos = 1;
    AjustaBloques(celdas, DisenoRangos(), operadores, intentos, nuevosOperadores, 1);
}

QString CampoLecturaRangos(int k, int p)
{
    return CampoLecturaEstudio(k, 1, p);
}

void CargaLecturasRangos(ArregloCeldas& celdas, int operadores,
                         const std::function<QVariant(const QString&)>& campo)
{
    CargaLecturasBloques(celdas, DisenoRangos(), operadores, 1, campo);
}

QVector<QPair<QString, QVariant>> CamposLecturasRangos(const ArregloCeldas& celdas, int operadores,
                                                       int partes)
{
    return CamposLecturasBloques(celdas, operadores, partes, 1);
}

ResultadoRangos RecalculaRangos(ArregloCeldas& celdas, const EntradaRangos& entrada,
                                const Criterios* criterios)
{
    ResultadoRangos r;
    // Whatever CuentaTecleada makes of the typed text is clamped, so N is always 1..5 and P always
    // 1..10.
    const int n = std::clamp(CuentaTecleada(entrada.operadores), 1, kMaxOperadores);
    const int np = std::clamp(CuentaTecleada(entrada.muestras), 1, kMaxPartes);
    r.operadores = n;
    r.partes = np;
    // The array must already be laid out for exactly this N; row bounds for another count would
    // index the wrong rows, so it throws instead.
    if (celdas.FilaMin() != 0 || celdas.FilaMax() != FilaRangosRangos(n) || celdas.ColMin() != 0 ||
        celdas.ColMax() < kColUltima)
        throw ErrorDatos(kErrSubindice,
                         QStringLiteral("the readings are not laid out for %1 operators").arg(n));

    // Averages and ranges of every part across the operators; a cell that is not a usable number
    // counts as 0 in the sums below, leaves the results not computable and empties the average and
    // range of its part.
    double x[kMaxOperadores][kMaxPartes] = {};
    // Per part, how many operators left its reading blank or unusable.
    int faltaParte[kMaxPartes] = {};
    CuentaLecturas lecturas;
    for (int k = 1; k <= n; ++k)
        for (int p = 0; p < np; ++p) {
            const QString& texto = celdas.Celda(FilaLecturaRangos(k), p + kColParte1);
            bool valida = false;
            x[k - 1][p] = lecturas.Lee(texto, k, 1, p + 1, &valida);
            // A blank cell counts as missing even when Lee accepts it.
            if (!valida || texto.trimmed().isEmpty())
                ++faltaParte[p];
        }
    // finito is then fed every derived result; its Calculable() decides r.calculable.
    VigiaFinitos finito = ApuntaLecturas(lecturas, r);

    double media[kMaxPartes] = {}, rango[kMaxPartes] = {};
    double sumaRangos = 0;
    for (int p = 0; p < np; ++p) {
        // The ±1e30 seeds are replaced by the first operator's value. For readings 2.1, 2.4 and
        // 2.2 the average is 2.2333 and the range is 2.4 − 2.1 = 0.3.
        double suma = 0, mayor = -1e30, menor = 1e30;
        for (int k = 1; k <= n; ++k) {
            const double v = x[k - 1][p];
            suma += v;
            mayor = std::max(mayor, v);
            menor = std::min(menor, v);
        }
        media[p] = suma / n;
        rango[p] = std::abs(mayor - menor);
        sumaRangos += rango[p];
    }
    // The average range over the P parts, from the sum of the ranges.
    const double rPromedio = Divide(sumaRangos, np);

    // Decimals and formats.
    QString textoDecimales = entrada.decimales;
    // LimitaDecimales may rewrite the typed text; a changed text is returned so the window can
    // show the corrected value.
    const int d = LimitaDecimales(textoDecimales);
    r.decimales = d;
    if (textoDecimales != entrada.decimales)
        r.decimalesCorregidos = textoDecimales;
    const QString fd = FormatoDecimales(d, 0), fd1 = FormatoDecimales(d, 1), fd2 = FormatoDecimales(d, 2);

    auto pon = [&](int fila, int p, double v, const QString& formato) {
        // A part with a missing reading gets blank average and range cells, although its zeros
        // still entered sumaRangos.
        celdas.PonCelda(fila, p + kColParte1, faltaParte[p] == 0 ? FormatoNumero(v, formato) : QString());
    };
    for (int p = 0; p < np; ++p) {
        pon(FilaMediasRangos(n), p, media[p], fd1);
        pon(FilaRangosRangos(n), p, rango[p], fd);
    }

    // The percentage needs a process variation and an n sigma above 0; without them it is not
    // computed, and neither is the disposition taken from it.
    const std::optional<double> tolerancia = DivisorPositivo(entrada.tolerancia);
    const std::optional<double> nSigma = DivisorPositivo(entrada.nSigma);
    const double d2 = D2EstrellaRangos(np, n);
    const double grr = Divide(rPromedio, d2);
    r.conPorcentaje = tolerancia && nSigma;
    // Worked case: average range 0.3 with 3 parts and 2 operators gives d2* 1.23105 and GRR
    // 0.2437. With tolerance 6 and n sigma 6 the divisor is 1, so %GRR is 24.37.
    const double porcGrr = r.conPorcentaje ? 100 * grr / (*tolerancia / *nSigma) : 0;
    r.sumaRangos = sumaRangos;
    r.rangoPromedio = rPromedio;
    r.d2 = d2;
    r.grr = grr;
    r.porcGrr = porcGrr;
    for (double v : {sumaRangos, rPromedio, grr, porcGrr})
        finito(v);
    if (r.conPorcentaje)
        finito(*tolerancia / *nSigma);

    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblSumaR")] = FormatoNumero(sumaRangos, fd);
    // The same sum as lblSumaR, but in plain conversion rather than the worksheet's decimals.
    e[QStringLiteral("lblRangSum")] = TextoStr(sumaRangos);
    e[QStringLiteral("lblN")] = TextoStr(np);
    e[QStringLiteral("lblRP")] = FormatoNumero(rPromedio, fd1);
    e[QStringLiteral("lblRP2")] = e[QStringLiteral("lblRP")];
    e[QStringLiteral("lblD2")] = TextoStr(d2);
    e[QStringLiteral("lblGRR")] = FormatoNumero(grr, fd2);
    e[QStringLiteral("lblGRR2")] = e[QStringLiteral("lblGRR")];
    e[QStringLiteral("lblPV")] = tolerancia ? FormatoNumero(*tolerancia, fd2) : TextoNoCalculable();
    e[QStringLiteral("lblNS")] =
        nSigma ? FormatoNumero(*nSigma, QStringLiteral("0.00")) : TextoNoCalculable();
    e[QStringLiteral("lblKem")] =
        r.conPorcentaje ? FormatoNumero(porcGrr, QStringLiteral("#######0.0")) : TextoNoCalculable();

    // Disposition: always on %GRR against the value typed as tolerance; none when a value went out
    // of range or there is no percentage.
    e[QStringLiteral("Diagnostico")] = QString();
    r.calculable = finito.Calculable();
    if (!r.calculable) {
        // The labels passed for N, d2*, process variation and n sigma do not depend on the
        // readings.
        MarcaNoCalculable(e, {QStringLiteral("lblN"), QStringLiteral("lblD2"), QStringLiteral("lblPV"),
                              QStringLiteral("lblNS")});
    } else if (criterios && r.conPorcentaje) {
        // A disposition and colour are set only with readable criteria and a percentage; otherwise
        // Diagnostico stays empty.
        const Clasificacion c = ClasificaPorcentaje(porcGrr, *criterios);
        e[QStringLiteral("Diagnostico")] = c.disposicion;
        r.colorKem = c.color;
    }
    return r;
}

QStringList EtiquetasRangos()
{
    return {QStringLiteral("lblSumaR"), QStringLiteral("lblRangSum"), QStringLiteral("lblN"),
            QStringLiteral("lblRP"),    QStringLiteral("lblRP2"),     QStringLiteral("lblD2"),
            QStringLiteral("lblGRR"),   QStringLiteral("lblGRR2"),    QStringLiteral("lblPV"),
            QStringLiteral("lblNS"),    QStringLiteral("lblKem"),     QStringLiteral("Diagnostico")};
}

} // namespace kem
