/*
 * Lays out the calibration grid and computes its bias results and an uncertainty budget; each grid
 * row is one standard with its value and up to kMaxLecturas readings. DisenoCalibracion sizes,
 * reshapes, loads and saves the grid, and its p_ and n_ counts, set by Dimensiona or Ajusta,
 * decide which cells are editable. CalculaCalibracion takes its counts from the entry texts
 * instead and throws when the grid does not match them. It then rewrites the readings, fills each
 * row's results and builds the summary labels and saved texts. CalculaIncertidumbre works on its
 * own list of component texts, apart from the grid.
 */
#include "Calibracion.h"

#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

using namespace cali;

namespace {

// Error number carried by the ErrorDatos thrown when the grid is not laid out for the standard
// count.
constexpr long kErrSubindice = 9;
constexpr int kSeccion = 12;
constexpr quint32 kNegro = 0x000000, kAzul = 0x0000FF;
constexpr int kAnchoColumna = 1215;
// Format of every percentage of the tolerance, with one decimal.
const QString kFormatoPorCiento = QStringLiteral("#######0.0");

QString DosCifras(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void NumeraPatrones(ArregloCeldas& celdas)
{
    // The number column holds 1..rows whatever the first row index.
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax(); ++f)
        celdas.PonCelda(f, kColNumero, QString::number(f - celdas.FilaMin() + 1));
}

QString NombrePatron(int p)
{
    return Texto(kSeccion, 45).arg(p);
}

QString NombreLectura(int p, int j)
{
    return Texto(kSeccion, 46).arg(p).arg(j);
}

// A blank or non-numeric text gives a null value, so a save never stores it as 0.
QVariant Numero(const QString& texto)
{
    ClaseLectura clase = ClaseLectura::Vacia;
    const double v = LeeLectura(texto, clase);
    return clase == ClaseLectura::Numero ? QVariant(v) : QVariant();
}

} // namespace

QString CampoPatronCali(int patron)
{
    // Example: standard 3 gives CaliP03, and CampoLecturaCali(3, 12) gives CaliR0312.
    return QStringLiteral("CaliP") + DosCifras(patron);
}

QString CampoLecturaCali(int patron, int lectura)
{
    return QStringLiteral("CaliR") + DosCifras(patron) + DosCifras(lectura);
}

// ---- The grid design.

QVector<ColumnaRejilla> DisenoCalibracion::Columnas() const
{
    // Columns in grid order: a narrow number column, the standard, the readings headed 1 to
    // kMaxLecturas, then the three result columns.
    QVector<ColumnaRejilla> c{{Texto(kSeccion, 26), 480}, {Texto(kSeccion, 27), kAnchoColumna}};
    for (int j = 1; j <= kMaxLecturas; ++j)
        c.append({QString::number(j), kAnchoColumna});
    for (int e : {28, 29, 30})
        c.append({Texto(kSeccion, e), kAnchoColumna});
    return c;
}

void DisenoCalibracion::Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    // Counts outside their ranges are clamped, not rejected.
    p_ = std::clamp(cuentas.partes, kMinPatrones, kMaxPatrones);
    n_ = std::clamp(cuentas.intentos, kMinLecturas, kMaxLecturas);
    celdas.Dimensiona(0, p_ - 1, 0, kColError);
    NumeraPatrones(celdas);
}

void DisenoCalibracion::Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    const int p = std::clamp(cuentas.partes, kMinPatrones, kMaxPatrones);
    // Rows are added or removed only at the end, so the remaining standards keep their values and
    // readings. A new reading count changes no column, only which ones are editable and saved.
    if (celdas.Filas() < p)
        celdas.InsertaFilas(celdas.FilaMax() + 1, p - celdas.Filas());
    else if (celdas.Filas() > p)
        celdas.EliminaFilas(celdas.FilaMin() + p, celdas.Filas() - p);
    p_ = p;
    n_ = std::clamp(cuentas.intentos, kMinLecturas, kMaxLecturas);
    NumeraPatrones(celdas);
}

bool DisenoCalibracion::Editable(const ArregloCeldas&, int, int col) const
{
    // Only the standard and the first n_ reading columns take input; the computation writes the
    // result columns.
    return col == kColPatron || (col >= kColLectura1 && col < kColLectura1 + n_);
}

quint32 DisenoCalibracion::Color(const ArregloCeldas&, int, int col, const ResultadoEstudio&) const
{
    // Input columns, from the standard up to the mean, are blue; the number and result columns are
    // black.
    return col >= kColPatron && col < kColMedia ? kAzul : kNegro;
}

bool DisenoCalibracion::ColumnaVisible(int col, const CuentasHoja& usadas) const
{
    const int j = col - kColLectura1 + 1;
    // Columns outside the reading range are always shown. Reading j is shown only while j is
    // within the used trial count.
    return j < 1 || j > kMaxLecturas || j <= usadas.intentos;
}

QPoint DisenoCalibracion::CeldaDePaso(const PasoLectura& paso) const
{
    // Part and trial are 1-based: part 1, trial 1 is row 0 in the first reading column.
    return {paso.parte - 1, kColLectura1 + paso.intento - 1};
}

void DisenoCalibracion::CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const
{
    // Every reading column is loaded whatever n_, so readings beyond the used count come back when
    // the count grows.
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax() && f - celdas.FilaMin() < kMaxPatrones; ++f) {
        const int p = f - celdas.FilaMin() + 1;
        celdas.PonCelda(f, kColPatron, TextoLectura(campo(CampoPatronCali(p))));
        for (int j = 1; j <= kMaxLecturas; ++j)
            celdas.PonCelda(f, kColLectura1 + j - 1, TextoLectura(campo(CampoLecturaCali(p, j))));
    }
}

CamposRegistro DisenoCalibracion::CamposLecturas(const ArregloCeldas& celdas,
                                                 const CuentasHoja& cuentas) const
{
    // The clamped count and the rows present both cap the standards saved, and only the first n
    // readings of each are written.
    const int np = std::min(std::clamp(cuentas.partes, kMinPatrones, kMaxPatrones), celdas.Filas());
    const int n = std::clamp(cuentas.intentos, kMinLecturas, kMaxLecturas);
    CamposRegistro campos;
    for (int p = 1; p <= np; ++p) {
        const int f = celdas.FilaMin() + p - 1;
        campos.append({CampoPatronCali(p), Numero(celdas.Celda(f, kColPatron))});
        for (int j = 1; j <= n; ++j)
            campos.append({CampoLecturaCali(p, j), Numero(celdas.Celda(f, kColLectura1 + j - 1))});
    }
    return campos;
}

// ---- The computation.

ResultadoEstudio CalculaCalibracion(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios*,
                                    const QString&)
{
    ResultadoEstudio r;
    // The counts come from entry texts 15 and 16, not from the design's p_ and n_, so the grid
    // must already match them.
    const int np = std::clamp(CuentaTecleada(entrada.Texto(15)), kMinPatrones, kMaxPatrones);
    const int n = std::clamp(CuentaTecleada(entrada.Texto(16)), kMinLecturas, kMaxLecturas);
    r.cuentas = {1, np, n};
    // Example: 5 standards of 3 readings give 5 * (3 + 1) = 20 input cells, since each standard
    // value counts with its readings.
    r.celdasLectura = np * (n + 1);
    // A grid of any other shape throws instead of computing from misplaced cells.
    if (celdas.FilaMin() != 0 || celdas.Filas() != np || celdas.ColMin() != 0 || celdas.ColMax() < kColError)
        throw ErrorDatos(kErrSubindice,
                         QStringLiteral("the readings are not laid out for %1 standards").arg(np));

    QString textoDecimales = entrada.Texto(18);
    const int d = LimitaDecimales(textoDecimales);
    r.decimales = d;
    // A decimal count that LimitaDecimales had to change is returned so it can be shown.
    if (textoDecimales != entrada.Texto(18))
        r.decimalesCorregidos = textoDecimales;
    const QString f1 = FormatoDecimales(d, 0), f2 = FormatoDecimales(d, 1);
    // Without a positive tolerance, each percentage shows the not-computable text.
    const std::optional<double> tolerancia = DivisorPositivo(entrada.Texto(7));
    const QString nc = TextoNoCalculable();

    // Each standard: its value and readings as read, rewritten with D decimals where they are
    // numbers; its results only when all of them are.
    VigiaFinitos finito;
    // magnitudMaxima starts below any shown magnitude, so the first complete standard is taken
    // even when its bias is zero.
    double sumaPatrones = 0, sumaMedias = 0, sumaAbsolutas = 0, maxima = 0, magnitudMaxima = -1;
    auto anota = [&](ClaseLectura clase, const QString& nombre) {
        if (clase == ClaseLectura::Vacia)
            r.lecturasVacias << nombre;
        else if (clase != ClaseLectura::Numero)
            r.lecturasNoNumericas << nombre;
    };
    for (int p = 0; p < np; ++p) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double patron = LeeLectura(celdas.Celda(p, kColPatron), clase);
        anota(clase, NombrePatron(p + 1));
        bool completa = clase == ClaseLectura::Numero;
        if (completa)
            celdas.PonCelda(p, kColPatron, FormatoNumero(patron, f1));
        double suma = 0;
        for (int j = 0; j < n; ++j) {
            const double v = LeeLectura(celdas.Celda(p, kColLectura1 + j), clase);
            anota(clase, NombreLectura(p + 1, j + 1));
            // Valid readings are rewritten with D decimals even in an incomplete row; invalid ones
            // stay as typed so they can be corrected.
            if (clase == ClaseLectura::Numero)
                celdas.PonCelda(p, kColLectura1 + j, FormatoNumero(v, f1));
            else
                completa = false;
            // The value is summed even when it is not a number; completa, not the sum, decides
            // whether the row gets results.
            suma += v;
        }
        const double media = suma / n;
        const double exactitud = media - patron;
        // A row missing any number, or whose mean or bias is not finite, gets blank results and
        // makes the whole study not computable.
        completa = completa && std::isfinite(media) && std::isfinite(exactitud);
        if (!completa)
            finito.Invalida();
        // Example: a bias of 0.02 with a tolerance of 0.5 gives 4.0 in the error column.
        const double porCiento = tolerancia ? exactitud / *tolerancia * 100 : 0;
        celdas.PonCelda(p, kColMedia, completa ? FormatoNumero(media, f2) : QString());
        celdas.PonCelda(p, kColExactitud, completa ? FormatoNumero(exactitud, f2) : QString());
        celdas.PonCelda(p, kColError,
                        !completa                                ? QString()
                        : tolerancia && std::isfinite(porCiento) ? FormatoNumero(porCiento, kFormatoPorCiento)
                                                                 : nc);
        // Incomplete rows still add to the sums, but the guard is already invalidated, so the
        // averages are never shown.
        sumaPatrones += patron;
        sumaMedias += media;
        sumaAbsolutas += std::fabs(exactitud);
        // The first standard of the largest magnitude, with its sign; magnitudes are compared as
        // shown, so that 0.9 - 1 and 2.1 - 2 tie whatever their last binary digits.
        const double magnitud = FormatoNumero(std::fabs(exactitud), f2).toDouble();
        // Strict > keeps the first of equal shown magnitudes: -0.3 followed by +0.3 keeps -0.3,
        // sign included.
        if (completa && magnitud > magnitudMaxima) {
            maxima = exactitud;
            magnitudMaxima = magnitud;
        }
    }

    // Each average passes through the guard, so a non-finite average also makes the study not
    // computable.
    const double mediaPatrones = finito(sumaPatrones / np);
    const double mediaMedias = finito(sumaMedias / np);
    const double exactitudMedia = finito(mediaMedias - mediaPatrones);
    const double absolutaMedia = finito(sumaAbsolutas / np);
    const bool calculable = finito.Calculable();
    r.calculable = calculable;
    // A computable study without a tolerance still shows its averages, with a warning.
    if (calculable && !tolerancia)
        r.avisos << AvisoCalculo(Texto(kSeccion, 47));

    auto valor = [&](double v) { return calculable ? FormatoNumero(v, f2) : nc; };
    // Example: an average bias of 0.02 with a tolerance of 0.5 shows 4.0. A percentage needs both
    // a computable study and a tolerance, and otherwise shows the not-computable text.
    auto porCiento = [&](double v) {
        const double c = tolerancia ? v / *tolerancia * 100 : 0;
        return calculable && tolerancia && std::isfinite(c) ? FormatoNumero(c, kFormatoPorCiento) : nc;
    };
    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblAvgPA")] = valor(mediaPatrones);
    e[QStringLiteral("lblAvgME")] = valor(mediaMedias);
    e[QStringLiteral("lblAvgEX")] = valor(exactitudMedia);
    e[QStringLiteral("lblAvgPC")] = porCiento(exactitudMedia);
    e[QStringLiteral("lblAbsDF")] = valor(absolutaMedia);
    e[QStringLiteral("lblAbsPC")] = porCiento(absolutaMedia);
    e[QStringLiteral("lblMaxDF")] = valor(maxima);
    e[QStringLiteral("lblMaxPC")] = porCiento(maxima);

    // Numeric results are exposed only for a computable study.
    if (calculable)
        r.valores = {{QStringLiteral("mediaPatrones"), mediaPatrones},
                     {QStringLiteral("exactitudMedia"), exactitudMedia}};
    // The texts saved are the texts shown; null where nothing was computed.
    auto guardado = [&](const char* etiqueta) {
        const QString t = e.value(QLatin1String(etiqueta));
        // A label showing the not-computable text saves null, so that text never reaches the
        // stored column as a value.
        return t == nc ? QVariant() : QVariant(t);
    };
    r.guardados = {{QStringLiteral("CALIPATRO"), guardado("lblAvgPA")},
                   {QStringLiteral("CALIMEDIC"), guardado("lblAvgME")},
                   {QStringLiteral("CALIEXACT"), guardado("lblAvgEX")},
                   {QStringLiteral("CALIPCERR"), guardado("lblAvgPC")}};
    return r;
}

QStringList EtiquetasCalibracion()
{
    // The eight labels that CalculaCalibracion fills.
    return {QStringLiteral("lblAvgPA"), QStringLiteral("lblAvgME"), QStringLiteral("lblAvgEX"),
            QStringLiteral("lblAvgPC"), QStringLiteral("lblAbsDF"), QStringLiteral("lblAbsPC"),
            QStringLiteral("lblMaxDF"), QStringLiteral("lblMaxPC")};
}

// ---- The uncertainty budget.

PresupuestoIncertidumbre CalculaIncertidumbre(const QStringList& componentes, const QString& factor)
{
    PresupuestoIncertidumbre r;
    // One slot per component holds its square and whether a number was typed; a blank component
    // counts as absent, not as zero.
    double cuadrados[kComponentes] = {};
    bool presente[kComponentes] = {};
    VigiaFinitos finito;
    double suma = 0;
    for (int i = 0; i < kComponentes; ++i) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double u = LeeLectura(componentes.value(i), clase);
        if (clase == ClaseLectura::Vacia)
            continue;
        if (clase != ClaseLectura::Numero) {
            // Non-numeric components are listed 1-based and make the sum unusable, though the
            // remaining ones are still summed.
            r.noNumericos << i + 1;
            finito.Invalida();
            continue;
        }
        presente[i] = true;
        cuadrados[i] = u * u;
        suma += cuadrados[i];
    }
    // A sum that is not finite also makes the budget not computable.
    finito(suma);
    const bool conSuma = finito.Calculable();
    const std::optional<double> k = DivisorPositivo(factor);
    // The factor only gates the expanded uncertainty; the percentage shares do not need it.
    r.factorValido = k.has_value();

    const QString nc = TextoNoCalculable();
    for (int i = 0; i < kComponentes; ++i) {
        // Components fill the labels from Label5(11) onward, one per component.
        const QString control = QStringLiteral("Label5(%1)").arg(11 + i);
        // Without a usable sum, components that were typed show the not-computable text and blank
        // ones stay blank. Otherwise each present component shows its share of the sum of squares:
        // 3 and 4 give 9/25 = 36.00 and 16/25 = 64.00.
        if (!conSuma)
            r.etiquetas[control] = presente[i] || r.noNumericos.contains(i + 1) ? nc : QString();
        else
            r.etiquetas[control] =
                presente[i] ? FormatoNumero(100 * Divide(cuadrados[i], suma), QStringLiteral("#####0.00"))
                            : QString();
    }
    QString expandida = nc;
    // Expanded uncertainty is k * sqrt(sum): components 3 and 4 with k 2 give 2 * 5 = 10. A zero
    // sum shows 0, while a missing factor or a non-finite product leaves the not-computable text.
    if (conSuma && k) {
        const double u = *k * std::sqrt(suma);
        if (suma <= 0)
            expandida = QStringLiteral("0");
        else if (std::isfinite(u))
            expandida = FormatoNumero(u, QStringLiteral("######0.0######"));
    }
    r.etiquetas[QStringLiteral("Label5(21)")] = expandida;
    return r;
}

} // namespace kem
