/*
 * Runs the average-and-range gauge study on the grid. The layout, loading and saving of the
 * operator blocks go to the shared block helpers through one design. RecalculaMR reads every
 * reading, rewrites the derived cells and fills the result labels. Those labels give
 * repeatability, reproducibility, R&R, part and total variation (range averages times tabulated
 * factors) and their percentages of total variation and, when tolerance and n sigma are above 0,
 * of tolerance. The array must already have n x (nt + 3) rows for the typed counts, and a
 * non-finite derived value withholds the disposition.
 */
#include "MediasRangos.h"

#include "BloquesOperador.h"
#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <QLocale>

namespace kem {

namespace {

using namespace mr;

// Error code thrown with ErrorDatos when the grid's shape does not match the typed counts.
constexpr long kErrSubindice = 9;
// Suffix appended to a label to show that the value is squared in the formula.
const QString kCuadrado = QStringLiteral(" \u00B2");
// Percentages are shown with two decimals.
const QString kFormatoPorcentaje = QStringLiteral("#######0.00");

// Factors of the method; an index outside a table gives 0.
double FactorD4(int intentos)
{
    // Turns the average range into the upper control limit of ranges. Other trial counts give 0,
    // so the limit becomes 0 and any positive range exceeds it.
    return intentos == 2 ? 3.268 : intentos == 3 ? 2.574 : 0;
}

double FactorK1(int intentos)
{
    return intentos == 2 ? 0.8862 : intentos == 3 ? 0.5908 : 0;
}

// One operator gives 0, so the first term under the root for av is 0.
double FactorK2(int operadores)
{
    return operadores == 2 ? 0.7071 : operadores == 3 ? 0.5231 : 0;
}

double FactorK3(int partes)
{
    // Indexed by parts - 2: 2 parts read k3[0] = 0.7071 and 10 parts read k3[8] = 0.3146. One part
    // gives 0, so pv is 0.
    static constexpr double k3[] = {0.7071, 0.5231, 0.4467, 0.403, 0.3742, 0.3534, 0.3375, 0.3249, 0.3146};
    return partes >= 2 && partes <= 10 ? k3[partes - 2] : 0;
}

} // namespace

const DisenoBloques& DisenoMR()
{
    // Built once on first use and shared by every block helper call below, so layout, loading and
    // saving agree on row positions.
    static const DisenoBloques d{{QStringLiteral("X"), QStringLiteral("R")}, QStringLiteral("X"), kColFila};
    return d;
}

int FilaLecturaMR(int k, int t, int intentos)
{
    return FilaLecturaBloques(DisenoMR(), k, t, intentos);
}

void DimensionaTablaMR(ArregloCeldas& celdas, int operadores, int intentos)
{
    DimensionaBloques(celdas, DisenoMR(), operadores, intentos);
}

void AjustaTablaMR(ArregloCeldas& celdas, int& operadores, int& intentos, int nuevosOperadores,
                   int nuevosIntentos)
{
    AjustaBloques(celdas, DisenoMR(), operadores, intentos, nuevosOperadores, nuevosIntentos);
}

QString CampoLecturaMR(int k, int t, int p)
{
    return CampoLecturaEstudio(k, t, p);
}

void CargaLecturasMR(ArregloCeldas& celdas, int operadores, int intentos,
                     const std::function<QVariant(const QString&)>& campo)
{
    CargaLecturasBloques(celdas, DisenoMR(), operadores, intentos, campo);
}

QVector<QPair<QString, QVariant>> CamposLecturasMR(const ArregloCeldas& celdas, int operadores, int partes,
                                                   int intentos)
{
    return CamposLecturasBloques(celdas, operadores, partes, intentos);
}

ResultadoMR RecalculaMR(ArregloCeldas& celdas, const EntradaMR& entrada, const Criterios* criterios)
{
    ResultadoMR r;
    // Each typed count is clamped so the arrays below, sized by the maximums, are only indexed
    // within range.
    const int n = std::clamp(CuentaTecleada(entrada.operadores), 1, kMaxOperadores);
    const int np = std::clamp(CuentaTecleada(entrada.muestras), 1, kMaxPartes);
    const int nt = std::clamp(CuentaTecleada(entrada.intentos), kMinIntentos, kMaxIntentos);
    r.operadores = n;
    r.partes = np;
    r.intentos = nt;
    // Each operator block holds nt trial rows plus three more, and the part-means row closes the
    // array. For example, 3 operators of 2 trials need exactly 15 rows. A mismatch throws instead
    // of reading misaligned cells.
    if (celdas.FilaMax() != n * (nt + 3) || celdas.ColMax() < kColFila)
        throw ErrorDatos(kErrSubindice, QStringLiteral("the readings are not laid out for %1 operators and "
                                                       "%2 trials")
                                            .arg(n)
                                            .arg(nt));

    // Readings x[k][p][t], 0-based; a cell that is not a usable number counts as 0 in the sums
    // below, leaves the results not computable and empties every grid cell that depends on it.
    double x[kMaxOperadores][kMaxPartes][kMaxIntentos] = {};
    // A blank cell counts as missing even when Lee accepts it.
    bool presente[kMaxOperadores][kMaxPartes][kMaxIntentos] = {}; // a usable number
    // Readings missing from each trial row, part of an operator, operator and part column.
    int faltaIntento[kMaxOperadores][kMaxIntentos] = {}, faltaParte[kMaxOperadores][kMaxPartes] = {};
    int faltaOperador[kMaxOperadores] = {}, faltaColumna[kMaxPartes] = {};
    CuentaLecturas lecturas;
    for (int k = 0; k < n; ++k)
        for (int t = 0; t < nt; ++t)
            for (int p = 0; p < np; ++p) {
                const QString& texto = celdas.Celda(FilaLecturaMR(k + 1, t + 1, nt), p + kColParte1);
                bool valida = false;
                x[k][p][t] = lecturas.Lee(texto, k + 1, t + 1, p + 1, &valida);
                presente[k][p][t] = valida && !texto.trimmed().isEmpty();
                // Each missing reading bumps the four counters, so every derived cell that depends
                // on it is left empty by pon below.
                const int falta = presente[k][p][t] ? 0 : 1;
                faltaIntento[k][t] += falta;
                faltaParte[k][p] += falta;
                faltaOperador[k] += falta;
                faltaColumna[p] += falta;
            }
    // The watcher returned here is fed each derived value below, and its verdict becomes
    // r.calculable.
    VigiaFinitos finito = ApuntaLecturas(lecturas, r);

    // Sums, ranges and averages.
    double sumaIntento[kMaxOperadores][kMaxIntentos] = {}; // over parts
    double sumaParte[kMaxOperadores][kMaxPartes] = {};     // over trials
    double rango[kMaxOperadores][kMaxPartes] = {};
    double rangoOperador[kMaxOperadores] = {}, mediaOperador[kMaxOperadores] = {};
    for (int k = 0; k < n; ++k) {
        double total = 0, sumaRangos = 0;
        for (int p = 0; p < np; ++p) {
            // The sentinels are replaced by the first reading. For example, readings 2.1 and 2.4
            // give a range of 0.3.
            double mayor = -1e30, menor = 1e30;
            for (int t = 0; t < nt; ++t) {
                const double v = x[k][p][t];
                sumaIntento[k][t] += v;
                sumaParte[k][p] += v;
                total += v;
                mayor = std::max(mayor, v);
                menor = std::min(menor, v);
            }
            rango[k][p] = mayor - menor;
            sumaRangos += rango[k][p];
        }
        // Operator average range over parts, and operator mean over all nt x np readings.
        rangoOperador[k] = sumaRangos / np;
        mediaOperador[k] = total / nt / np;
    }
    double sumaRk = 0;
    for (int k = 0; k < n; ++k)
        sumaRk += rangoOperador[k];
    const double rPromedio = sumaRk / n;
    // Spread between the highest and the lowest operator mean. With one operator it is 0.
    const double xDiff = *std::max_element(mediaOperador, mediaOperador + n) -
                         *std::min_element(mediaOperador, mediaOperador + n);

    // A single part range above this limit flags the range chart in red.
    const double uclr = rPromedio * FactorD4(nt);
    for (int k = 0; k < n; ++k)
        for (int p = 0; p < np; ++p)
            if (rango[k][p] > uclr)
                r.lcRojo = true;
    r.limiteRangos = uclr;

    double mediaParte[kMaxPartes] = {};
    for (int p = 0; p < np; ++p) {
        double s = 0;
        for (int k = 0; k < n; ++k)
            s += sumaParte[k][p];
        // Part mean over every operator and trial.
        mediaParte[p] = Divide(s, n * nt);
    }
    const double rPartes =
        *std::max_element(mediaParte, mediaParte + np) - *std::min_element(mediaParte, mediaParte + np);

    // Decimals and formats.
    QString textoDecimales = entrada.decimales;
    // LimitaDecimales may correct the typed text, and the correction is returned so the caller can
    // show it.
    const int d = LimitaDecimales(textoDecimales);
    r.decimales = d;
    if (textoDecimales != entrada.decimales)
        r.decimalesCorregidos = textoDecimales;
    // Three formats from the same decimals. fd serves readings and ranges, fd1 trial and part
    // means, and fd2 operator means, the grand mean and the summary labels.
    const QString fd = FormatoDecimales(d, 0), fd1 = FormatoDecimales(d, 1), fd2 = FormatoDecimales(d, 2);

    // Derived cells of the grid; one whose readings are not all usable numbers stays empty.
    auto pon = [&](int fila, int col, int faltan, double v, const QString& formato) {
        // Writes the formatted value only when no reading behind the cell is missing, and
        // otherwise clears the cell.
        celdas.PonCelda(fila, col, faltan == 0 ? FormatoNumero(v, formato) : QString());
    };
    double sumaMediasParte = 0;
    int faltan = 0;
    for (int k = 0; k < n; ++k) {
        for (int t = 0; t < nt; ++t) {
            const int fila = FilaLecturaMR(k + 1, t + 1, nt);
            for (int p = 0; p < np; ++p)
                // Text that is not a number stays for the user to fix; a cell never measured stays empty.
                if (presente[k][p][t])
                    celdas.PonCelda(fila, p + kColParte1, FormatoNumero(x[k][p][t], fd));
            pon(fila, kColFila, faltaIntento[k][t], sumaIntento[k][t] / np, fd1);
        }
        // The mean row follows the operator's trial rows, and the range row follows the mean row.
        const int filaMedia = FilaLecturaMR(k + 1, nt + 1, nt), filaRango = filaMedia + 1;
        for (int p = 0; p < np; ++p) {
            pon(filaMedia, p + kColParte1, faltaParte[k][p], sumaParte[k][p] / nt, fd1);
            pon(filaRango, p + kColParte1, faltaParte[k][p], rango[k][p], fd);
        }
        pon(filaMedia, kColFila, faltaOperador[k], mediaOperador[k], fd2);
        pon(filaRango, kColFila, faltaOperador[k], rangoOperador[k], fd1);
        faltan += faltaOperador[k];
    }
    // The last row holds each part's mean over operators and trials, and in kColFila the mean of
    // those part means, which is empty if any reading is missing.
    const int ultima = n * (nt + 3);
    for (int p = 0; p < np; ++p) {
        pon(ultima, p + kColParte1, faltaColumna[p], mediaParte[p], fd1);
        sumaMediasParte += mediaParte[p];
    }
    pon(ultima, kColFila, faltan, sumaMediasParte / np, fd2);

    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblRP")] = Texto(9, 75) + u' ' + FormatoNumero(rPromedio, fd2);
    e[QStringLiteral("lblRO")] = Texto(9, 76) + u' ' + FormatoNumero(xDiff, fd2);
    e[QStringLiteral("lblRM")] = Texto(9, 77) + u' ' + FormatoNumero(rPartes, fd1);
    e[QStringLiteral("lblLC")] = FormatoNumero(uclr, fd2);

    // Variation components.
    // The sigma unit of the tolerance needs a tolerance and an n sigma above 0; without them the
    // tolerance column is not computed, nor a disposition taken from it.
    const std::optional<double> tolerancia = DivisorPositivo(entrada.tolerancia);
    const std::optional<double> nSigma = DivisorPositivo(entrada.nSigma);
    r.conTolerancia = tolerancia && nSigma;
    // For example, a tolerance of 0.6 and n sigma 6 give 0.1, so an R&R of 0.02 is 20 % of
    // tolerance.
    const double sigmaTol = r.conTolerancia ? *tolerancia / *nSigma : 0;
    const double k1 = FactorK1(nt), k2 = FactorK2(n), k3 = FactorK3(np);
    // For example, an average range of 0.3 with 2 trials gives ev = 0.3 x 0.8862 = 0.26586.
    const double ev = rPromedio * k1;
    // Reproducibility takes the repeatability share ev² / (np nt) away from (xDiff k2)².
    const double av = RaizCuad(std::pow(xDiff * k2, 2) - ev * ev / (np * nt));
    const double grr = RaizCuad(ev * ev + av * av);
    const double pv = rPartes * k3;
    const double tv = RaizCuad(grr * grr + pv * pv);
    // Distinct categories are floor(1.41 pv / grr). For example, pv 0.5 and grr 0.1 give
    // floor(7.05) = 7.
    const double ndc = std::floor(1.41 * Divide(pv, grr));
    r.ev = ev;
    r.av = av;
    r.grr = grr;
    r.pv = pv;
    r.tv = tv;
    // A non-finite count is stored as 0. The clamp keeps the conversion to int within range.
    r.ndc = std::isfinite(ndc) ? int(std::clamp(ndc, double(INT_MIN), double(INT_MAX))) : 0;
    auto deTolerancia = [&](double v) { return r.conTolerancia ? 100 * v / sigmaTol : 0.0; };
    r.porcGrrTol = deTolerancia(grr);
    r.porcGrrVt = 100 * Divide(grr, tv);
    // The squares are checked too, because a finite value can overflow when squared.
    for (double v : {rPromedio, xDiff, uclr, rPartes, sumaMediasParte, sigmaTol, ev, av, grr, pv, tv, ndc,
                     r.porcGrrTol, r.porcGrrVt, std::pow(xDiff * k2, 2), ev * ev, grr * grr, pv * pv})
        finito(v);

    // The label shows the base value followed by the square sign, not the squared value.
    auto cuadrado = [&](double v) { return FormatoNumero(v, fd2) + kCuadrado; };
    e[QStringLiteral("LRepeR")] = FormatoNumero(rPromedio, fd2);
    e[QStringLiteral("LRepeK1")] = FormatoNumero(k1, fd2);
    e[QStringLiteral("LReproX2")] = cuadrado(xDiff);
    e[QStringLiteral("LReproK22")] = cuadrado(k2);
    e[QStringLiteral("LReproVE2")] = cuadrado(ev);
    // Parts by trials, for example "10 x 3".
    e[QStringLiteral("LRepronxr")] = FormatoNumero(np, QStringLiteral("##")) + QStringLiteral(" x ") +
                                     FormatoNumero(nt, QStringLiteral("#"));
    e[QStringLiteral("LKemVO2")] = cuadrado(av);
    e[QStringLiteral("LKemVE2")] = cuadrado(ev);
    e[QStringLiteral("LVPR")] = FormatoNumero(rPartes, fd2);
    e[QStringLiteral("LVPK3")] = FormatoNumero(k3, fd2);
    e[QStringLiteral("LVTKem2")] = cuadrado(grr);
    e[QStringLiteral("LVTVP2")] = cuadrado(pv);
    e[QStringLiteral("LVTKem3")] = FormatoNumero(grr, fd2);
    e[QStringLiteral("LVTVP3")] = FormatoNumero(pv, fd2);

    // Each component gets its value label, a percentage of tolerance (or the not-computable text)
    // and a percentage of total variation.
    const std::array<std::pair<const char*, double>, 5> filas = {
        {{"lblRepe", ev}, {"lblRepro", av}, {"lblKem", grr}, {"lblVarPro", pv}, {"lblVarTot", tv}}};
    for (const auto& [nombre, valor] : filas) {
        finito(deTolerancia(valor));
        const QString base = QLatin1String(nombre);
        e[base] = FormatoNumero(valor, fd2);
        e[base + QStringLiteral("Tol")] =
            r.conTolerancia ? FormatoNumero(deTolerancia(valor), kFormatoPorcentaje) : TextoNoCalculable();
        e[base + QStringLiteral("Var")] = FormatoNumero(100 * Divide(valor, tv), kFormatoPorcentaje);
    }
    e[QStringLiteral("lblNDC")] = FormatoNumero(ndc, QStringLiteral("###0"));

    // Disposition; none when a value went out of range.
    e[QStringLiteral("Diagnostico")] = QString();
    r.calculable = finito.Calculable();
    if (!r.calculable) {
        // The summary labels keep only their prefix text. The range alarm is dropped because its
        // limit rests on values that are not computable.
        MarcaNoCalculable(e, {QStringLiteral("LRepeK1"), QStringLiteral("LReproK22"),
                              QStringLiteral("LRepronxr"), QStringLiteral("LVPK3")});
        e[QStringLiteral("lblRP")] = Texto(9, 75) + u' ' + TextoNoCalculable();
        e[QStringLiteral("lblRO")] = Texto(9, 76) + u' ' + TextoNoCalculable();
        e[QStringLiteral("lblRM")] = Texto(9, 77) + u' ' + TextoNoCalculable();
        r.lcRojo = false;
    } else if (criterios) {
        // Percentage colours come from the criteria whether or not they drive the disposition.
        if (r.conTolerancia)
            r.colorKemTol = ClasificaPorcentaje(r.porcGrrTol, *criterios).color;
        r.colorKemVar = ClasificaPorcentaje(r.porcGrrVt, *criterios).color;
        const bool porTolerancia = criterios->base == kBaseTolerancia;
        // A tolerance-based criterion needs the tolerance column, while a variation-based one
        // always yields a disposition.
        if (r.conTolerancia || !porTolerancia) {
            const Clasificacion decision =
                ClasificaPorcentaje(porTolerancia ? r.porcGrrTol : r.porcGrrVt, *criterios);
            e[QStringLiteral("Diagnostico")] = decision.disposicion;
            r.colorDiagnostico = decision.color;
        }
    }
    return r;
}

QStringList PorcentajesGuardadosMR(const ResultadoMR& r, const QString& baseCriterio)
{
    const bool porTolerancia = baseCriterio == kBaseTolerancia;
    if (!r.calculable || (porTolerancia && !r.conTolerancia))
        return {};
    const QString sufijo = porTolerancia ? QStringLiteral("Tol") : QStringLiteral("Var");
    QStringList textos;
    for (const char* fila : {"lblRepe", "lblRepro", "lblKem"})
        textos << r.etiquetas.value(QLatin1String(fila) + sufijo);
    return textos;
}

// Control names of the labels whose texts RecalculaMR fills into r.etiquetas.
QStringList EtiquetasMR()
{
    return {QStringLiteral("lblRepe"),   QStringLiteral("lblRepeTol"),   QStringLiteral("lblRepeVar"),
            QStringLiteral("lblRepro"),  QStringLiteral("lblReproTol"),  QStringLiteral("lblReproVar"),
            QStringLiteral("lblKem"),    QStringLiteral("lblKemTol"),    QStringLiteral("lblKemVar"),
            QStringLiteral("lblVarPro"), QStringLiteral("lblVarProTol"), QStringLiteral("lblVarProVar"),
            QStringLiteral("lblVarTot"), QStringLiteral("lblVarTotTol"), QStringLiteral("lblVarTotVar"),
            QStringLiteral("LRepeR"),    QStringLiteral("LRepeK1"),      QStringLiteral("LReproX2"),
            QStringLiteral("LReproK22"), QStringLiteral("LReproVE2"),    QStringLiteral("LRepronxr"),
            QStringLiteral("LKemVO2"),   QStringLiteral("LKemVE2"),      QStringLiteral("LVPR"),
            QStringLiteral("LVPK3"),     QStringLiteral("LVTKem2"),      QStringLiteral("LVTVP2"),
            QStringLiteral("LVTKem3"),   QStringLiteral("LVTVP3"),       QStringLiteral("lblNDC"),
            QStringLiteral("lblRM"),     QStringLiteral("lblRP"),        QStringLiteral("lblRO"),
            QStringLiteral("lblLC"),     QStringLiteral("Diagnostico")};
}

} // namespace kem
