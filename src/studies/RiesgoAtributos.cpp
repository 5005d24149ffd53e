/*
 * Runs the attribute risk study on a grid of 0/1 decisions. Each appraiser has one row per trial
 * plus a separator row, and below them sit a reference-decision row, a reference-value row and a
 * code row. The helpers lay the grid out, reshape it for new counts, load and save the record
 * fields, and list invalid cells. RecalculaRiesgo needs the grid laid out for the typed counts. It
 * validates the cells, then builds the per-part codes, Cohen kappas between appraisers and against
 * the reference, and effectiveness counts with exact binomial bounds. Next come system agreement
 * and, from the sorted reference values, the signal-detection %GRR. ResultadoEstudioRiesgo turns
 * that result into the generic study result.
 */
#include "RiesgoAtributos.h"

#include "Distribuciones.h"
#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

namespace {

using namespace ra;

// Passed to ErrorDatos when the grid's bounds do not match the typed counts.
constexpr long kErrSubindice = 9;
// Passed to ErrorDatos when a save meets invalid decision or value cells.
constexpr long kErrDecision = 13;
constexpr quint32 kVerde = 0x00FF00, kAmarillo = 0xFFFF00, kRojo = 0xFF0000;

const QString kRefer = QStringLiteral("Refer"), kValue = QStringLiteral("Value"),
              kCode = QStringLiteral("Code");

QChar Letra(int k)
{
    // Appraiser 1 is 'A' and appraiser 3 is 'C'; part groups reuse the same mapping.
    return QChar(u'A' + k - 1);
}

QString Control(const char* nombre, int i)
{
    return QLatin1String(nombre) + u'(' + QString::number(i) + u')';
}

// Label stems indexed by appraiser; kKappas follows the pair order AB, BC, AC used in
// RecalculaRiesgo.
const char* const kDentro[3] = {"lblA", "lblB", "lblC"};
const char* const kContra[3] = {"lblAR", "lblBR", "lblCR"};
const char* const kKappas[3] = {"lblKAB", "lblKBC", "lblKAC"};
const char* const kKappasRef[3] = {"lblKAR", "lblKBR", "lblKCR"};

// Labels every decision row with the appraiser letter and trial number. Each separator row keeps
// only the letter and has its other columns blanked, and the last three rows get their names.
void Rotula(ArregloCeldas& celdas, int n, int t)
{
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= t; ++i) {
            const int f = FilaDecisionRiesgo(k, i, t);
            celdas.PonCelda(f, kColLetra, Letra(k));
            celdas.PonCelda(f, kColRotulo, Letra(k));
            celdas.PonCelda(f, kColIntento, QString::number(i));
        }
        const int s = FilaDecisionRiesgo(k, t + 1, t);
        celdas.PonCelda(s, kColLetra, Letra(k));
        for (int c = kColRotulo; c <= kColUltima; ++c)
            celdas.PonCelda(s, c, QString());
    }
    // The code row carries no trial mark.
    const QString rotulos[3][2] = {{kRefer, QStringLiteral("R")}, {kValue, QStringLiteral("V")}, {kCode, {}}};
    for (int i = 0; i < 3; ++i) {
        const int f = FilaReferenciaRiesgo(n, t) + i;
        celdas.PonCelda(f, kColLetra, rotulos[i][0]);
        celdas.PonCelda(f, kColRotulo, rotulos[i][0]);
        celdas.PonCelda(f, kColIntento, rotulos[i][1]);
    }
}

// Cell name for messages: the row name, a fixed text and the part number.
QString NombreParte(const QString& fila, int p)
{
    return fila + u' ' + Texto(0, 52) + u' ' + QString::number(p);
}

bool DecisionValida(const QString& texto)
{
    const QString t = texto.trimmed();
    // Only an exact 0 or 1 after trimming passes, so a blank decision is invalid.
    return t == u"0" || t == u"1";
}

// A reference value: nullopt for a blank cell; 'valido' false for a text that is not a usable number.
std::optional<double> ValorReferencia(const QString& texto, bool& valido)
{
    ClaseLectura clase = ClaseLectura::Vacia;
    const double v = LeeLectura(texto, clase);
    // A blank value is valid but has no number, while any other non-numeric text is invalid.
    valido = clase == ClaseLectura::Numero || clase == ClaseLectura::Vacia;
    if (clase != ClaseLectura::Numero)
        return std::nullopt;
    return v;
}

// The cells of a study that are not valid, by name.
void RevisaCeldas(const ArregloCeldas& celdas, int n, int t, int np, QStringList& decisiones,
                  QStringList& valores)
{
    // Checks every decision cell and the reference decision of parts 1..np. A blank reference
    // value passes here; it is caught later, when the values are used.
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= t; ++i)
            for (int p = 1; p <= np; ++p)
                if (!DecisionValida(celdas.Celda(FilaDecisionRiesgo(k, i, t), kColParte1 + p - 1)))
                    decisiones << NombreLectura(k, i, p);
    for (int p = 1; p <= np; ++p) {
        if (!DecisionValida(celdas.Celda(FilaReferenciaRiesgo(n, t), kColParte1 + p - 1)))
            decisiones << NombreParte(kRefer, p);
        bool valido = true;
        ValorReferencia(celdas.Celda(FilaValorRiesgo(n, t), kColParte1 + p - 1), valido);
        if (!valido)
            valores << NombreParte(kValue, p);
    }
}

QString TextoInvalidas(const QStringList& decisiones, const QStringList& valores)
{
    QStringList partes;
    if (!decisiones.isEmpty())
        partes << Texto(0, 130) + u'\n' + decisiones.join(QStringLiteral(", "));
    if (!valores.isEmpty())
        partes << Texto(0, 131) + u'\n' + valores.join(QStringLiteral(", "));
    // One paragraph for invalid decisions and one for invalid values; either may be missing.
    return partes.join(u'\n');
}

std::optional<quint32> ColorKappa(const std::optional<double>& k)
{
    if (!k)
        return std::nullopt;
    // Above 0.75 is green and 0.4 up to 0.75 is yellow, so exactly 0.75 is yellow; below 0.4 is
    // red.
    return *k > 0.75 ? kVerde : *k >= 0.4 ? kAmarillo : kRojo;
}

// A kappa or rate: blank when it has no value.
QString TextoOpcional(const std::optional<double>& x, const QString& formato)
{
    return x ? FormatoNumero(*x, formato) : QString();
}

// Share x / total; none when there is nothing to count.
std::optional<double> Tasa(int x, int total)
{
    // No trials of that reference class means no rate, which shows blank with no colour.
    if (total <= 0)
        return std::nullopt;
    return double(x) / total;
}

// Class colour of a rate with its green and yellow upper limits; plain when it has no value.
std::optional<quint32> ColorTasa(const std::optional<double>& x, double verde, double amarillo)
{
    if (!x)
        return std::nullopt;
    // Both limits are inclusive: with limits 0.02 and 0.05, a rate of exactly 0.05 is yellow.
    return *x <= verde ? kVerde : *x <= amarillo ? kAmarillo : kRojo;
}

} // namespace

int FilaDecisionRiesgo(int k, int t, int intentos)
{
    // Each appraiser owns intentos + 1 rows. With 3 trials, appraiser 2's trial 1 is row 4, and
    // trial 4 (the separator) is row 7.
    return (k - 1) * (intentos + 1) + t - 1;
}

int FilaReferenciaRiesgo(int operadores, int intentos)
{
    // With 3 appraisers and 3 trials the reference decisions sit in row 12, the values in row 13
    // and the codes in row 14.
    return operadores * (intentos + 1);
}

int FilaValorRiesgo(int operadores, int intentos)
{
    return FilaReferenciaRiesgo(operadores, intentos) + 1;
}

int FilaCodigoRiesgo(int operadores, int intentos)
{
    return FilaReferenciaRiesgo(operadores, intentos) + 2;
}

void DimensionaTablaRiesgo(ArregloCeldas& celdas, int operadores, int intentos)
{
    celdas.Dimensiona(0, FilaCodigoRiesgo(operadores, intentos), 0, kColUltima);
    Rotula(celdas, operadores, intentos);
    // All ten part columns of every decision and reference row start at "0", which passes
    // validation. The value and code rows are not filled here.
    for (int p = 1; p <= kMaxPartes; ++p) {
        for (int k = 1; k <= operadores; ++k)
            for (int i = 1; i <= intentos; ++i)
                celdas.PonCelda(FilaDecisionRiesgo(k, i, intentos), kColParte1 + p - 1, QStringLiteral("0"));
        celdas.PonCelda(FilaReferenciaRiesgo(operadores, intentos), kColParte1 + p - 1, QStringLiteral("0"));
    }
}

void AjustaTablaRiesgo(ArregloCeldas& celdas, int operadores, int intentos, int nuevosOperadores,
                       int nuevosIntentos)
{
    // A copy is kept because the resize and relabel below overwrite the array.
    const ArregloCeldas viejo = celdas;
    DimensionaTablaRiesgo(celdas, nuevosOperadores, nuevosIntentos);
    // Readings are carried over only when the old array really matched the old counts; otherwise
    // the fresh zeros stay.
    const bool dispuesto =
        viejo.FilaMax() == FilaCodigoRiesgo(operadores, intentos) && viejo.ColMax() >= kColUltima;
    if (!dispuesto)
        return;
    for (int c = kColParte1; c <= kColUltima; ++c) {
        // Only appraisers and trials present in both layouts keep their decisions; dropped trials
        // are lost.
        for (int k = 1; k <= std::min(operadores, nuevosOperadores); ++k)
            for (int i = 1; i <= std::min(intentos, nuevosIntentos); ++i)
                celdas.PonCelda(FilaDecisionRiesgo(k, i, nuevosIntentos), c,
                                viejo.Celda(FilaDecisionRiesgo(k, i, intentos), c));
        // The three rows at the bottom move down or up to their new position.
        for (int f = 0; f < 3; ++f)
            celdas.PonCelda(FilaReferenciaRiesgo(nuevosOperadores, nuevosIntentos) + f, c,
                            viejo.Celda(FilaReferenciaRiesgo(operadores, intentos) + f, c));
    }
}

QString CampoDecisionesRiesgo(int k, int t)
{
    // For example, appraiser 2's trial 3 gives "ESTUACB3".
    return QStringLiteral("ESTUAC") + Letra(k) + QString::number(t);
}

QString CampoValorRiesgo(int p)
{
    // Part 7 gives group 1, letter A, and number 07: "ESTUA107".
    const int grupo = (p - 1) / 10 + 1;
    return QStringLiteral("ESTU") + Letra(grupo) + u'1' +
           QStringLiteral("%1").arg(p - 10 * (grupo - 1), 2, 10, QLatin1Char('0'));
}

void CargaTablaRiesgo(ArregloCeldas& celdas, int operadores, int intentos, int partes,
                      const std::function<QVariant(const QString&)>& campo)
{
    // A stored string holds one character per part. With "1010" and 6 parts, parts 1..4 take its
    // characters, parts 5..6 stay blank so validation flags them, and parts 7..10 get "0".
    auto pon = [&](int fila, const QString& texto) {
        for (int p = 1; p <= kMaxPartes; ++p)
            celdas.PonCelda(fila, kColParte1 + p - 1,
                            p <= texto.size() ? QString(texto.at(p - 1))
                            : p <= partes     ? QString()
                                              : QStringLiteral("0"));
    };
    for (int k = 1; k <= operadores; ++k)
        for (int i = 1; i <= intentos; ++i)
            pon(FilaDecisionRiesgo(k, i, intentos), campo(CampoDecisionesRiesgo(k, i)).toString());
    pon(FilaReferenciaRiesgo(operadores, intentos), campo(kCampoReferenciasRiesgo).toString());
    for (int p = 1; p <= kMaxPartes; ++p)
        celdas.PonCelda(FilaValorRiesgo(operadores, intentos), kColParte1 + p - 1,
                        TextoLectura(campo(CampoValorRiesgo(p))));
}

QVector<QPair<QString, QVariant>> CamposTablaRiesgo(const ArregloCeldas& celdas, int operadores, int intentos,
                                                    int partes)
{
    QStringList decisiones, valores;
    RevisaCeldas(celdas, operadores, intentos, partes, decisiones, valores);
    // An invalid cell stops the save before any field is built.
    if (!decisiones.isEmpty() || !valores.isEmpty())
        throw ErrorDatos(kErrDecision, TextoInvalidas(decisiones, valores));

    // After validation each cell is 0 or 1, so the string has exactly 'partes' characters, the
    // format CargaTablaRiesgo reads back.
    auto une = [&](int fila) {
        QString s;
        for (int p = 1; p <= partes; ++p)
            s += celdas.Celda(fila, kColParte1 + p - 1).trimmed();
        return s;
    };
    QVector<QPair<QString, QVariant>> campos;
    // Every appraiser and trial field is written; those beyond the current counts get null.
    for (int k = 1; k <= kMaxOperadores; ++k)
        for (int i = 1; i <= kMaxIntentos; ++i)
            campos.append(
                {CampoDecisionesRiesgo(k, i), k <= operadores && i <= intentos
                                                  ? QVariant(une(FilaDecisionRiesgo(k, i, intentos)))
                                                  : QVariant()});
    campos.append({kCampoReferenciasRiesgo, une(FilaReferenciaRiesgo(operadores, intentos))});
    for (int p = 1; p <= kMaxPartes; ++p) {
        bool valido = true;
        // Parts past the count and blank values are stored as null.
        const std::optional<double> v =
            p <= partes ? ValorReferencia(
                              celdas.Celda(FilaValorRiesgo(operadores, intentos), kColParte1 + p - 1), valido)
                        : std::nullopt;
        campos.append({CampoValorRiesgo(p), v ? QVariant(*v) : QVariant()});
    }
    return campos;
}

std::optional<double> KappaRiesgo(int a00, int a01, int a10, int a11, int m)
{
    // pe = 1 exactly when the chance products fill M squared; counted in integers, so no rounding
    // turns an undefined kappa into a number.
    const long long azar = (long long)(a00 + a01) * (a00 + a10) + (long long)(a10 + a11) * (a01 + a11);
    // pe is 1 when the chance products equal M²; for example, all M pairs in a00 gives (M)(M).
    // Kappa then has a zero denominator and is left undefined. The table's cells are taken to
    // total M.
    if (m <= 0 || azar == (long long)m * m)
        return std::nullopt;
    const double e0 = double(a00 + a01) * (a00 + a10) / m;
    const double e1 = double(a10 + a11) * (a01 + a11) / m;
    const double po = double(a00 + a11) / m;
    const double pe = (e0 + e1) / m;
    // Example: a00 = 4, a01 = 1, a10 = 1, a11 = 4 and M = 10 give po = 0.8, e0 = e1 = 2.5, pe =
    // 0.5, so kappa is 0.6.
    return (po - pe) / (1 - pe);
}

DeteccionSenal DetectaSenal(QVector<double> v, QString c)
{
    const int n = int(std::min(v.size(), c.size()));
    c.truncate(n);
    // Sorts the values ascending by exchange and moves each code with its value, so codes follow
    // the value order.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (v[j] < v[i]) {
                std::swap(v[i], v[j]);
                const QChar t = c[i];
                c[i] = c[j];
                c[j] = t;
            }
    DeteccionSenal d;
    const qsizetype primerMas = c.indexOf(u'+'), ultimoMas = c.lastIndexOf(u'+');
    // n == 0 is tested first, so front() and back() are never reached on an empty string. The
    // motive numbers are text identifiers shown later.
    if (n == 0 || c.front() != u'-')
        d.motivo = 136;
    else if (primerMas < 0)
        d.motivo = 132;
    else if (c.back() != u'-')
        d.motivo = 137;
    if (d.motivo)
        return d;
    // Both scans stop before the first '+', which exists and lies between the leading and trailing
    // '-'. For "--x+++x--" they give 1 and 7, with the first '+' at 3 and the last at 5.
    int finInicial = 0; // last part of the leading "-" run
    while (c[finInicial + 1] == u'-')
        ++finInicial;
    int inicioFinal = n - 1; // first part of the trailing "-" run
    while (c[inicioFinal - 1] == u'-')
        --inicioFinal;
    d.determinada = true;
    // v1 and v2 bound the low transition, and v3 and v4 the high one; the labels show dLSL as v2 −
    // v1 and dUSL as v4 − v3.
    d.v1 = v[finInicial];
    d.v2 = v[primerMas];
    d.v3 = v[ultimoMas];
    d.v4 = v[inicioFinal];
    return d;
}

QStringList EtiquetasRiesgo()
{
    // The order is total inspected, within-appraiser (3×4), against-reference (3×9), system,
    // system against reference, kappas, kappas against reference, the three formula labels, lblGRR
    // and Diagnostico.
    QStringList e{QStringLiteral("lblTotInsp")};
    for (int k = 0; k < 3; ++k)
        for (int i = 1; i <= 4; ++i)
            e << Control(kDentro[k], i);
    for (int k = 0; k < 3; ++k)
        for (int i = 1; i <= 9; ++i)
            e << Control(kContra[k], i);
    for (int i = 1; i <= 4; ++i)
        e << Control("lblS", i);
    for (int i = 1; i <= 4; ++i)
        e << Control("lblSR", i);
    for (const char* k : kKappas)
        e << QLatin1String(k);
    for (const char* k : kKappasRef)
        e << QLatin1String(k);
    for (int i = 0; i < 3; ++i)
        e << Control("Label4", i);
    e << QStringLiteral("lblGRR") << QStringLiteral("Diagnostico");
    return e;
}

ResultadoRiesgo RecalculaRiesgo(ArregloCeldas& celdas, const EntradaRiesgo& entrada,
                                const Criterios* criterios)
{
    ResultadoRiesgo r;
    // Each count is clamped to its allowed range whatever is typed.
    const int n = std::clamp(CuentaTecleada(entrada.operadores), kMinOperadores, kMaxOperadores);
    const int np = std::clamp(CuentaTecleada(entrada.muestras), kMinPartes, kMaxPartes);
    const int t = std::clamp(CuentaTecleada(entrada.intentos), kMinIntentos, kMaxIntentos);
    r.operadores = n;
    r.partes = np;
    r.intentos = t;
    if (celdas.FilaMin() != 0 || celdas.FilaMax() != FilaCodigoRiesgo(n, t) || celdas.ColMin() != 0 ||
        celdas.ColMax() < kColUltima)
        throw ErrorDatos(
            kErrSubindice,
            QStringLiteral("the decisions are not laid out for %1 appraisers and %2 trials").arg(n).arg(t));

    QString textoDecimales = entrada.decimales;
    const int dec = LimitaDecimales(textoDecimales);
    r.decimales = dec;
    if (textoDecimales != entrada.decimales)
        r.decimalesCorregidos = textoDecimales;
    const QString fd = FormatoDecimales(dec, 0), fd1 = FormatoDecimales(dec, 1);

    QMap<QString, QString>& e = r.etiquetas;
    // Every label starts blank, so results from a previous run, such as appraiser C's after the
    // count drops to 2, do not remain.
    for (const QString& nombre : EtiquetasRiesgo())
        e[nombre] = QString();
    e[QStringLiteral("lblTotInsp")] = QString::number(np);
    const int fRef = FilaReferenciaRiesgo(n, t), fCod = FilaCodigoRiesgo(n, t);
    // The code row is cleared first and stays empty when validation fails below.
    for (int c = kColParte1; c <= kColUltima; ++c)
        celdas.PonCelda(fCod, c, QString());

    RevisaCeldas(celdas, n, t, np, r.decisionesInvalidas, r.valoresInvalidos);
    if (!r.decisionesInvalidas.isEmpty() || !r.valoresInvalidos.isEmpty()) {
        r.calculable = false;
        r.avisos << TextoInvalidas(r.decisionesInvalidas, r.valoresInvalidos);
        QStringList fijas{QStringLiteral("lblTotInsp")};
        for (auto it = e.begin(); it != e.end(); ++it)
            if (n < 3 && (it.key().startsWith(u"lblC") || it.key() == u"lblKBC" || it.key() == u"lblKAC"))
                fijas << it.key();
        MarcaNoCalculable(e, fijas);
        return r;
    }

    // Decisions as numbers, reference decisions and codes.
    int d[kMaxOperadores][kMaxIntentos][kMaxPartes] = {};
    int ref[kMaxPartes] = {};
    QString codigoAnterior;
    for (int p = 0; p < np; ++p) {
        const QString rt = celdas.Celda(fRef, kColParte1 + p).trimmed();
        ref[p] = rt == u"1" ? 1 : 0;
        // A part's code is "+" for reference 1 and "-" for reference 0. It becomes "x" as soon as
        // any decision text differs from the reference text: with reference 1 and one decision 0,
        // the part is "x".
        QString codigo = rt == u"1" ? QStringLiteral("+") : rt == u"0" ? QStringLiteral("-") : codigoAnterior;
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < t; ++i) {
                const QString dt =
                    celdas.Celda(FilaDecisionRiesgo(k + 1, i + 1, t), kColParte1 + p).trimmed();
                d[k][i][p] = dt == u"1" ? 1 : 0;
                if (dt != rt)
                    codigo = QStringLiteral("x");
            }
        celdas.PonCelda(fCod, kColParte1 + p, codigo);
        r.codigos += codigo;
        codigoAnterior = codigo;
    }

    // Kappa between appraisers and against the reference.
    const int m = np * t;
    auto kappa = [&](auto juicioX, auto juicioY, int* c01, int* c10) {
        int a[2][2] = {};
        for (int p = 0; p < np; ++p)
            for (int i = 0; i < t; ++i)
                ++a[juicioX(i, p)][juicioY(i, p)];
        if (c01)
            *c01 = a[0][1];
        if (c10)
            *c10 = a[1][0];
        return KappaRiesgo(a[0][0], a[0][1], a[1][0], a[1][1], m);
    };
    const int pares[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (int i = 0; i < 3; ++i) {
        const int x = pares[i][0], y = pares[i][1];
        // A pair is skipped when its second appraiser is absent; with 2 appraisers only AB is
        // computed.
        if (y >= n)
            continue;
        r.kappa[i] = kappa([&](int tr, int p) { return d[x][tr][p]; },
                           [&](int tr, int p) { return d[y][tr][p]; }, nullptr, nullptr);
        e[QLatin1String(kKappas[i])] = TextoOpcional(r.kappa[i], QStringLiteral("0.00"));
        r.fondos[QLatin1String(kKappas[i])] = ColorKappa(r.kappa[i]);
    }
    int c01[3] = {}, c10[3] = {};
    for (int k = 0; k < n; ++k) {
        // The reference does not depend on the trial, so it is paired with each of the appraiser's
        // trials. c01 counts appraiser 0 with reference 1, and c10 counts appraiser 1 with
        // reference 0.
        r.kappaReferencia[k] = kappa([&](int tr, int p) { return d[k][tr][p]; },
                                     [&](int, int p) { return ref[p]; }, &c01[k], &c10[k]);
        e[QLatin1String(kKappasRef[k])] = TextoOpcional(r.kappaReferencia[k], QStringLiteral("0.00"));
        r.fondos[QLatin1String(kKappasRef[k])] = ColorKappa(r.kappaReferencia[k]);
    }

    // Exact bounds; when the F files cannot be read the bounds stay blank and it is said once.
    QString errorLimites;
    // The score is x/np with exact 95% bounds. When the bound files fail, the bounds stay unset
    // and only the first error text is kept.
    auto proporcion = [&](int x) {
        Proporcion pr;
        pr.cuenta = x;
        pr.puntaje = double(x) / np;
        const Intervalo95 iv = IntervaloBinomial95(x, np, entrada.rutaConfig);
        if (iv.ok()) {
            pr.inferior = iv.inferior;
            pr.superior = iv.superior;
        } else if (errorLimites.isEmpty()) {
            errorLimites = QString::number(iv.error.numero) + QStringLiteral(".- ") + iv.error.descripcion;
        }
        return pr;
    };
    auto muestra = [&](const char* nombre, const Proporcion& pr) {
        // Control 1 shows the count, 2 the upper bound, 3 the score and 4 the lower bound.
        e[Control(nombre, 1)] = QString::number(pr.cuenta);
        e[Control(nombre, 2)] = pr.superior ? FormatoNumero(*pr.superior, QStringLiteral("0.0%")) : QString();
        e[Control(nombre, 3)] = FormatoNumero(pr.puntaje, QStringLiteral("0.0%"));
        e[Control(nombre, 4)] = pr.inferior ? FormatoNumero(*pr.inferior, QStringLiteral("0.0%")) : QString();
    };

    int r1 = 0;
    for (int p = 0; p < np; ++p)
        r1 += ref[p];
    const int r0 = np - r1;
    for (int k = 0; k < n; ++k) {
        int dentro = 0, coincide = 0, fn = 0, fp = 0;
        for (int p = 0; p < np; ++p) {
            int s = 0;
            for (int i = 0; i < t; ++i)
                s += d[k][i][p];
            // s is the number of 1 decisions across the trials. A part is consistent when s is 0
            // or t, and it agrees with the reference only when it is also consistent with it. With
            // t = 3, s = 3 and reference 0, it counts as a false positive.
            if (s == 0 || s == t)
                ++dentro;
            if ((s == 0 && ref[p] == 0) || (s == t && ref[p] == 1))
                ++coincide;
            else if (s == 0)
                ++fn;
            else if (s == t)
                ++fp;
        }
        r.dentro[k] = proporcion(dentro);
        r.contraReferencia[k] = proporcion(coincide);
        r.falsosNegativos[k] = fn;
        r.falsosPositivos[k] = fp;
        // What is left are the parts judged inconsistently across trials.
        r.mixtos[k] = np - coincide - fn - fp;
        // Share of decisions 1 among the trials of reference-0 parts. For example, 1 of 4 × 3 = 12
        // is 8.3%, red above 5%.
        r.tasaFallo[k] = Tasa(c10[k], r0 * t);
        r.tasaFalsaAlarma[k] = Tasa(c01[k], r1 * t);
        muestra(kDentro[k], r.dentro[k]);
        muestra(kContra[k], r.contraReferencia[k]);
        e[Control(kContra[k], 5)] = QString::number(fn);
        e[Control(kContra[k], 6)] = QString::number(fp);
        e[Control(kContra[k], 7)] = QString::number(r.mixtos[k]);
        e[Control(kContra[k], 8)] = TextoOpcional(r.tasaFallo[k], QStringLiteral("0.0%"));
        e[Control(kContra[k], 9)] = TextoOpcional(r.tasaFalsaAlarma[k], QStringLiteral("0.0%"));
        const double efectividad = r.contraReferencia[k].puntaje;
        // Effectiveness of 0.9 or more is green and 0.8 or more yellow.
        r.fondos[Control(kContra[k], 3)] = efectividad >= 0.9   ? kVerde
                                           : efectividad >= 0.8 ? kAmarillo
                                                                : kRojo;
        r.fondos[Control(kContra[k], 8)] = ColorTasa(r.tasaFallo[k], 0.02, 0.05);
        r.fondos[Control(kContra[k], 9)] = ColorTasa(r.tasaFalsaAlarma[k], 0.05, 0.10);
    }

    // All appraisers together, among themselves and with the reference.
    int sistema = 0, sistemaRef = 0;
    for (int p = 0; p < np; ++p) {
        int s = 0;
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < t; ++i)
                s += d[k][i][p];
        // All n·t decisions agree. Adding the reference to the sum also requires agreement with
        // it: 0 for all zeros, n·t + 1 for all ones.
        if (s == 0 || s == n * t)
            ++sistema;
        if (s + ref[p] == 0 || s + ref[p] == n * t + 1)
            ++sistemaRef;
    }
    r.sistema = proporcion(sistema);
    r.sistemaReferencia = proporcion(sistemaRef);
    muestra("lblS", r.sistema);
    muestra("lblSR", r.sistemaReferencia);
    if (!errorLimites.isEmpty()) {
        r.avisos << Texto(0, 135) + u'\n' + errorLimites;
        r.archivoIlegible = errorLimites;
    }

    // Signal detection from the reference values of the parts.
    QVector<double> valores;
    bool faltaValor = false;
    for (int p = 0; p < np; ++p) {
        bool valido = true;
        const std::optional<double> v =
            ValorReferencia(celdas.Celda(FilaValorRiesgo(n, t), kColParte1 + p), valido);
        faltaValor = faltaValor || !v;
        // A missing value is kept as 0 only to hold the positions; faltaValor stops the detection.
        valores << v.value_or(0);
    }
    bool tolOk = false;
    const double tolerancia = ValCelda(entrada.tolerancia, &tolOk);
    const DeteccionSenal s = DetectaSenal(valores, r.codigos);
    int motivo = 0;
    // The reasons are checked in order: a missing value, then the tolerance, then a failed
    // detection.
    if (faltaValor)
        motivo = 133;
    else if (!tolOk || !std::isfinite(tolerancia) || tolerancia <= 0)
        motivo = 134;
    else if (!s.determinada)
        motivo = s.motivo;
    e[QStringLiteral("Diagnostico")] = QString();
    // Given a reason, the formula labels show bare prefixes and the third one shows that reason's
    // text. The result stays computable, but there is no %GRR.
    if (motivo) {
        e[Control("Label4", 0)] = QStringLiteral("dLSL =");
        e[Control("Label4", 1)] = QStringLiteral("dUSL =");
        e[Control("Label4", 2)] = Texto(0, motivo);
        r.fondos[QStringLiteral("lblGRR")] = std::nullopt;
        return r;
    }
    const double dm = (s.dLsl() + s.dUsl()) / 2;
    // The mean of the two widths over the tolerance: widths 0.2 and 0.4 with tolerance 2 give 0.3
    // / 2, or 15%.
    const double porc = 100 * Divide(dm, tolerancia);
    r.dLsl = s.dLsl();
    r.dUsl = s.dUsl();
    r.porcGrr = porc;
    e[Control("Label4", 0)] = QStringLiteral("dLSL = ") + FormatoNumero(s.v2, fd) + QStringLiteral(" - ") +
                              FormatoNumero(s.v1, fd) + QStringLiteral(" = ") + FormatoNumero(s.dLsl(), fd);
    e[Control("Label4", 1)] = QStringLiteral("dUSL = ") + FormatoNumero(s.v4, fd) + QStringLiteral(" - ") +
                              FormatoNumero(s.v3, fd) + QStringLiteral(" = ") + FormatoNumero(s.dUsl(), fd);
    e[Control("Label4", 2)] = QStringLiteral("%GRR = ") + FormatoNumero(dm, fd1) + QStringLiteral(" / ") +
                              FormatoNumero(tolerancia, fd) + QStringLiteral(" = ");
    e[QStringLiteral("lblGRR")] = FormatoNumero(porc, QStringLiteral("0.0"));
    // A zero or tiny tolerance can make the percentage non-finite.
    if (!std::isfinite(porc)) {
        r.calculable = false;
        MarcaNoCalculable(e, {});
        return r;
    }
    if (criterios) {
        const Clasificacion c = ClasificaPorcentaje(porc, *criterios);
        e[QStringLiteral("Diagnostico")] = c.disposicion;
        r.fondos[QStringLiteral("lblGRR")] = c.color;
        r.colorDiagnostico = c.color;
    } else {
        r.fondos[QStringLiteral("lblGRR")] = std::nullopt;
    }
    return r;
}

ResultadoEstudio ResultadoEstudioRiesgo(const ResultadoRiesgo& r)
{
    ResultadoEstudio s;
    s.cuentas = {r.operadores, r.partes, r.intentos};
    s.decimales = r.decimales;
    s.decimalesCorregidos = r.decimalesCorregidos;
    s.calculable = r.calculable;
    s.avisos = AvisosDeTextos(r.avisos);
    s.archivoIlegible = r.archivoIlegible;
    s.etiquetas = r.etiquetas;
    s.fondos = r.fondos;
    // Labels of appraiser C and its kappas are plain when they show nothing.
    for (const QString& nombre : EtiquetasRiesgo())
        if (!s.fondos.contains(nombre) && nombre != u"Diagnostico" && !nombre.startsWith(u"Label4"))
            s.fondos[nombre] = std::nullopt;
    s.colorDiagnostico = r.colorDiagnostico;
    const bool hayGrr = r.calculable && r.porcGrr.has_value();
    // The first two stored fields are always 0. The third holds the shown %GRR text only when the
    // study is computable and a %GRR exists.
    s.guardados = {{QStringLiteral("ESTUVEERR"), 0.0},
                   {QStringLiteral("ESTUVOERR"), 0.0},
                   {QStringLiteral("ESTURRERR"),
                    hayGrr ? QVariant(r.etiquetas.value(QStringLiteral("lblGRR"))) : QVariant()}};
    return s;
}

} // namespace kem
