#include "Linealidad.h"

#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kem {

using namespace lin;

namespace {

constexpr long kErrSubindice = 9;
constexpr int kSeccion = 75;
constexpr quint32 kNegro = 0x000000, kAzul = 0x0000FF;
constexpr int kAnchoColumna = 1215;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// What the subtraction of a reference from its readings leaves as rounding, against the size of
// the values: below it an exact fit's coefficient counts as 0.
constexpr double kRedondeo = 1e-12;
const QString kFormatoT = QStringLiteral("##0.000");
const QString kFormatoR2 = QStringLiteral("0.0000");
const QString kFormatoPorCiento = QStringLiteral("#####0.00");

QString DosCifras(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void NumeraPartes(ArregloCeldas& celdas)
{
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax(); ++f)
        celdas.PonCelda(f, kColNumero, QString::number(f - celdas.FilaMin() + 1));
}

QVariant Numero(const QString& texto)
{
    ClaseLectura clase = ClaseLectura::Vacia;
    const double v = LeeLectura(texto, clase);
    return clase == ClaseLectura::Numero ? QVariant(v) : QVariant();
}

// The number of readings every part has; 0 when they differ or there is no part.
int LecturasComunes(const EntradaLinealidad& e)
{
    if (e.lecturas.isEmpty() || e.lecturas.size() != e.referencias.size())
        return 0;
    const qsizetype m = e.lecturas.first().size();
    for (const QVector<double>& l : e.lecturas)
        if (l.size() != m)
            return 0;
    return int(m);
}

QString Lista(const QVector<int>& partes)
{
    QStringList l;
    for (int p : partes)
        l << QString::number(p);
    return l.join(QStringLiteral(", "));
}

} // namespace

QString CampoReferenciaLinea(int parte)
{
    return QStringLiteral("LINEP") + DosCifras(parte);
}

QString CampoLecturaLinea(int parte, int lectura)
{
    return QStringLiteral("LINER") + DosCifras(parte) + DosCifras(lectura);
}

// ---- The grid design.

QVector<ColumnaRejilla> DisenoLinealidad::Columnas() const
{
    QVector<ColumnaRejilla> c{{Texto(kSeccion, 1), 480}, {Texto(kSeccion, 0), kAnchoColumna}};
    for (int j = 1; j <= kMaxLecturas; ++j)
        c.append({QString::number(j), kAnchoColumna});
    c.append({Texto(kSeccion, 2), kAnchoColumna});
    return c;
}

void DisenoLinealidad::Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    g_ = std::clamp(cuentas.partes, kMinPartes, kMaxPartes);
    m_ = std::clamp(cuentas.intentos, kMinLecturas, kMaxLecturas);
    celdas.Dimensiona(0, g_ - 1, 0, kColSesgo);
    NumeraPartes(celdas);
}

void DisenoLinealidad::Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    const int g = std::clamp(cuentas.partes, kMinPartes, kMaxPartes);
    if (celdas.Filas() < g)
        celdas.InsertaFilas(celdas.FilaMax() + 1, g - celdas.Filas());
    else if (celdas.Filas() > g)
        celdas.EliminaFilas(celdas.FilaMin() + g, celdas.Filas() - g);
    g_ = g;
    m_ = std::clamp(cuentas.intentos, kMinLecturas, kMaxLecturas);
    NumeraPartes(celdas);
}

bool DisenoLinealidad::Editable(const ArregloCeldas&, int, int col) const
{
    return col == kColReferencia || (col >= kColLectura1 && col < kColLectura1 + m_);
}

quint32 DisenoLinealidad::Color(const ArregloCeldas&, int, int col, const ResultadoEstudio&) const
{
    return col >= kColReferencia && col < kColSesgo ? kAzul : kNegro;
}

bool DisenoLinealidad::ColumnaVisible(int col, const CuentasHoja& usadas) const
{
    const int j = col - kColLectura1 + 1;
    return j < 1 || j > kMaxLecturas || j <= usadas.intentos;
}

QPoint DisenoLinealidad::CeldaDePaso(const PasoLectura& paso) const
{
    return {paso.parte - 1, kColLectura1 + paso.intento - 1};
}

void DisenoLinealidad::CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const
{
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax() && f - celdas.FilaMin() < kMaxPartes; ++f) {
        const int p = f - celdas.FilaMin() + 1;
        celdas.PonCelda(f, kColReferencia, TextoLectura(campo(CampoReferenciaLinea(p))));
        for (int j = 1; j <= kMaxLecturas; ++j)
            celdas.PonCelda(f, kColLectura1 + j - 1, TextoLectura(campo(CampoLecturaLinea(p, j))));
    }
}

CamposRegistro DisenoLinealidad::CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const
{
    const int g = std::min(std::clamp(cuentas.partes, kMinPartes, kMaxPartes), celdas.Filas());
    const int m = std::clamp(cuentas.intentos, kMinLecturas, kMaxLecturas);
    CamposRegistro campos;
    for (int p = 1; p <= g; ++p) {
        const int f = celdas.FilaMin() + p - 1;
        campos.append({CampoReferenciaLinea(p), Numero(celdas.Celda(f, kColReferencia))});
        for (int j = 1; j <= m; ++j)
            campos.append({CampoLecturaLinea(p, j), Numero(celdas.Celda(f, kColLectura1 + j - 1))});
    }
    return campos;
}

// ---- The fit.

AjusteLinealidad AjustaLinealidad(const EntradaLinealidad& e)
{
    AjusteLinealidad r;
    r.decimales = std::clamp(e.decimales, 1, 6);
    const int m = LecturasComunes(e);
    const int g = m > 0 ? int(e.referencias.size()) : 0;
    r.partes = g;
    r.lecturas = m;
    r.puntos = g * m;
    r.pocasPartes = g < kMinPartes || m < kMinLecturas;

    // Each part: complete when its reference and every reading are usable numbers.
    double escala = 0; // the largest magnitude of the values, for what rounding leaves
    r.parteCompleta.resize(g);
    r.sesgos.resize(g);
    double sumaSesgos = 0;
    for (int j = 0; j < g; ++j) {
        const double x = e.referencias[j];
        bool completa = std::isfinite(x), alguna = false;
        double suma = 0;
        for (double v : e.lecturas[j]) {
            completa = completa && std::isfinite(v);
            alguna = alguna || std::isfinite(v);
            suma += v;
            escala = std::max(escala, std::fabs(v));
        }
        escala = std::max(escala, std::fabs(x));
        if (!alguna)
            r.partesSinLecturas << j + 1;
        const double sesgo = suma / m - x;
        completa = completa && std::isfinite(sesgo);
        r.parteCompleta[j] = completa;
        r.sesgos[j] = completa ? sesgo : 0;
        r.noFinito = r.noFinito || !completa;
        sumaSesgos += r.sesgos[j];
    }
    r.conSesgoMedio = g > 0 && !r.noFinito;
    r.sesgoMedio = r.conSesgoMedio ? sumaSesgos / g : 0;
    if (!std::isfinite(r.sesgoMedio)) {
        r.conSesgoMedio = false;
        r.noFinito = true;
        r.sesgoMedio = 0;
    }
    if (r.pocasPartes || r.noFinito)
        return r;
    r.referenciasIguales = std::all_of(e.referencias.begin(), e.referencias.end(),
                                       [&](double x) { return x == e.referencias.first(); });
    if (r.referenciasIguales)
        return r;

    // Centred sums over all points (x, y): x the reference, y the reading minus the reference.
    const int n = r.puntos;
    double sx = 0, sy = 0;
    r.xMin = r.xMax = e.referencias[0];
    r.yMin = r.yMax = e.lecturas[0][0] - e.referencias[0];
    for (int j = 0; j < g; ++j)
        for (double v : e.lecturas[j]) {
            const double x = e.referencias[j], y = v - x;
            sx += x;
            sy += y;
            r.xMin = std::min(r.xMin, x);
            r.xMax = std::max(r.xMax, x);
            r.yMin = std::min(r.yMin, y);
            r.yMax = std::max(r.yMax, y);
        }
    r.xMedia = sx / n;
    r.yMedia = sy / n;
    for (int j = 0; j < g; ++j)
        for (double v : e.lecturas[j]) {
            const double dx = e.referencias[j] - r.xMedia, dy = v - e.referencias[j] - r.yMedia;
            r.sxx += dx * dx;
            r.sxy += dx * dy;
            r.syy += dy * dy;
        }
    r.pendiente = r.sxy / r.sxx;
    r.ordenada = r.yMedia - r.pendiente * r.xMedia;

    double residuos = 0;
    for (int j = 0; j < g; ++j)
        for (double v : e.lecturas[j]) {
            const double x = e.referencias[j], y = v - x;
            const double d = y - r.ordenada - r.pendiente * x;
            residuos += d * d;
        }
    // Biases exactly on a line leave only rounding: no spread, and a coefficient of the size of
    // that rounding is 0.
    const double ruido = kRedondeo * escala;
    if (residuos <= ruido * ruido * n) {
        residuos = 0;
        if (std::fabs(r.pendiente) * (r.xMax - r.xMin) <= ruido) {
            r.pendiente = 0;
            r.ordenada = r.yMedia;
        }
        if (std::fabs(r.ordenada) <= ruido * (1 + std::fabs(r.xMedia) / (r.xMax - r.xMin)))
            r.ordenada = 0;
    }
    r.s = std::sqrt(residuos / (n - 2));
    r.r2 = r.s == 0 ? (r.pendiente == 0 ? 0 : 1)
                    : (r.syy > 0 ? r.sxy / std::sqrt(r.sxx) * (r.sxy / std::sqrt(r.sxx)) / r.syy : 0);
    r.tCritica = TCritica(n - 2, 0.975);

    // Tests of the coefficients: significant when t > t(g m - 2, .975).
    const double errorPendiente = r.s / std::sqrt(r.sxx);
    const double errorOrdenada = r.s * std::sqrt(1.0 / n + r.xMedia * r.xMedia / r.sxx);
    auto prueba = [](double coeficiente, double error) -> std::optional<double> {
        if (coeficiente == 0)
            return 0.0;
        if (!(error > 0))
            return std::nullopt;
        return std::fabs(coeficiente) / error;
    };
    r.tPendiente = prueba(r.pendiente, errorPendiente);
    r.tOrdenada = prueba(r.ordenada, errorOrdenada);
    r.pendienteSignificativa = !r.tPendiente || *r.tPendiente > r.tCritica;
    r.ordenadaSignificativa = !r.tOrdenada || *r.tOrdenada > r.tCritica;

    // The band of the fitted line at every reference value, and whether it holds the zero line.
    r.inferior.resize(g);
    r.superior.resize(g);
    r.ceroEnBanda = true;
    for (int j = 0; j < g; ++j) {
        const double x = e.referencias[j], dx = x - r.xMedia;
        const double ajuste = r.ordenada + r.pendiente * x;
        const double medio = r.tCritica * r.s * std::sqrt(1.0 / n + dx * dx / r.sxx);
        r.inferior[j] = ajuste - medio;
        r.superior[j] = ajuste + medio;
        r.ceroEnBanda = r.ceroEnBanda && r.inferior[j] <= 0 && r.superior[j] >= 0;
    }
    r.lineal = r.ceroEnBanda && !r.pendienteSignificativa && !r.ordenadaSignificativa;
    r.pctLinealidad = 100 * std::fabs(r.pendiente);
    if (e.variacion)
        r.linealidad = std::fabs(r.pendiente) * *e.variacion;

    bool sano = r.tCritica > 0 && r.sxx > 0;
    for (double v : {r.xMedia, r.yMedia, r.sxx, r.sxy, r.syy, r.pendiente, r.ordenada, r.s, r.r2,
                     r.pctLinealidad, r.tPendiente.value_or(0), r.tOrdenada.value_or(0)})
        sano = sano && std::isfinite(v);
    for (int j = 0; j < g; ++j)
        sano = sano && std::isfinite(r.inferior[j]) && std::isfinite(r.superior[j]);
    if (!sano) {
        r.noFinito = true;
        return r;
    }
    if (r.linealidad && !std::isfinite(*r.linealidad))
        r.linealidad.reset();
    r.calculable = true;
    return r;
}

EntradaLinealidad EntradaDeCeldasLinealidad(const ArregloCeldas& celdas, int partes, int lecturas,
                                            int decimales, std::optional<double> variacion)
{
    EntradaLinealidad e;
    e.decimales = decimales;
    e.variacion = variacion;
    auto valor = [](const QString& texto) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double v = LeeLectura(texto, clase);
        return clase == ClaseLectura::Numero ? v : kNan;
    };
    const int g = std::min(partes, celdas.Filas());
    for (int p = 0; p < g; ++p) {
        const int f = celdas.FilaMin() + p;
        e.referencias.append(valor(celdas.Celda(f, kColReferencia)));
        QVector<double> l;
        for (int j = 0; j < lecturas; ++j)
            l.append(valor(celdas.Celda(f, kColLectura1 + j)));
        e.lecturas.append(l);
    }
    return e;
}

QMap<QString, QString> TextosLinealidad(const AjusteLinealidad& a, bool conAjuste)
{
    const bool ajuste = conAjuste && a.calculable;
    const QString f2 = FormatoDecimales(a.decimales, 1), f3 = FormatoDecimales(a.decimales, 2);
    const QString nc = TextoNoCalculable();
    auto valor = [&](bool hay, double v, const QString& formato) {
        return hay ? FormatoNumero(v, formato) : nc;
    };
    QMap<QString, QString> e;
    e[QStringLiteral("lblLnPendiente")] = valor(ajuste, a.pendiente, f3);
    e[QStringLiteral("lblLnOrdenada")] = valor(ajuste, a.ordenada, f3);
    e[QStringLiteral("lblLnS")] = valor(ajuste, a.s, f3);
    e[QStringLiteral("lblLnR2")] = valor(ajuste, a.r2, kFormatoR2);
    e[QStringLiteral("lblLnTPend")] = valor(ajuste && a.tPendiente, a.tPendiente.value_or(0), kFormatoT);
    e[QStringLiteral("lblLnTOrd")] = valor(ajuste && a.tOrdenada, a.tOrdenada.value_or(0), kFormatoT);
    e[QStringLiteral("lblLnTCrit")] = valor(ajuste, a.tCritica, kFormatoT);
    e[QStringLiteral("lblLnLinealidad")] = valor(ajuste && a.linealidad, a.linealidad.value_or(0), f3);
    e[QStringLiteral("lblLnPctLin")] = valor(ajuste, a.pctLinealidad, kFormatoPorCiento);
    e[QStringLiteral("lblLnSesgoProm")] = valor(ajuste, a.sesgoMedio, f2);
    for (int p = 0; p < a.partes; ++p)
        e[QStringLiteral("lblLnSesgo(%1)").arg(p)] = valor(ajuste, a.sesgos.value(p), f2);
    e[QStringLiteral("Diagnostico")] = ajuste ? Texto(kSeccion, a.lineal ? 10 : 11) : QString();
    return e;
}

// ---- The computation.

ResultadoEstudio CalculaLinealidad(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios*,
                                   const QString&)
{
    ResultadoEstudio r;
    const int tecleadas = CuentaTecleada(entrada.Texto(15));
    const int g = std::clamp(tecleadas, kMinPartes, kMaxPartes);
    const int m = std::clamp(CuentaTecleada(entrada.Texto(16)), kMinLecturas, kMaxLecturas);
    r.cuentas = {1, g, m};
    r.celdasLectura = g * (m + 1);
    if (celdas.FilaMin() != 0 || celdas.Filas() != g || celdas.ColMin() != 0 || celdas.ColMax() < kColSesgo)
        throw ErrorDatos(kErrSubindice, QStringLiteral("the readings are not laid out for %1 parts").arg(g));

    QString textoDecimales = entrada.Texto(18);
    const int d = LimitaDecimales(textoDecimales);
    r.decimales = d;
    if (textoDecimales != entrada.Texto(18))
        r.decimalesCorregidos = textoDecimales;
    const QString f1 = FormatoDecimales(d, 0), f2 = FormatoDecimales(d, 1);
    const std::optional<double> variacion = DivisorPositivo(entrada.Texto(7));

    // The references and readings as read, rewritten with D decimals where they are numbers.
    auto lee = [&](int fila, int col, const QString& nombre) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double v = LeeLectura(celdas.Celda(fila, col), clase);
        if (clase == ClaseLectura::Vacia)
            r.lecturasVacias << nombre;
        else if (clase != ClaseLectura::Numero)
            r.lecturasNoNumericas << nombre;
        else
            celdas.PonCelda(fila, col, FormatoNumero(v, f1));
    };
    for (int p = 0; p < g; ++p) {
        lee(p, kColReferencia, Texto(kSeccion, 3).arg(p + 1));
        for (int j = 0; j < m; ++j)
            lee(p, kColLectura1 + j, Texto(kSeccion, 4).arg(p + 1).arg(j + 1));
    }
    const AjusteLinealidad a = AjustaLinealidad(EntradaDeCeldasLinealidad(celdas, g, m, d, variacion));
    for (int p = 0; p < g; ++p)
        celdas.PonCelda(p, kColSesgo, a.parteCompleta.value(p) ? FormatoNumero(a.sesgos[p], f2) : QString());

    const bool ajuste = a.calculable && tecleadas >= kMinPartes;
    r.calculable = ajuste;
    if (tecleadas < kMinPartes)
        r.avisos << AvisoCalculo(Texto(kSeccion, 7).arg(kMinPartes));
    // A new study starts blank: its parts are said to lack readings only once some cell is in.
    if (!a.partesSinLecturas.isEmpty() && r.lecturasVacias.size() < r.celdasLectura)
        r.avisos << AvisoCalculo(Texto(kSeccion, 8) + u' ' + Lista(a.partesSinLecturas));
    if (a.referenciasIguales)
        r.avisos << AvisoCalculo(Texto(kSeccion, 6));
    if (ajuste && (!a.tPendiente || !a.tOrdenada))
        r.avisos << AvisoCalculo(Texto(kSeccion, 9));
    if (ajuste && !a.linealidad)
        r.avisos << AvisoCalculo(Texto(kSeccion, 5));

    r.etiquetas = TextosLinealidad(a, ajuste);
    QMap<QString, QString>& e = r.etiquetas;
    if (ajuste)
        r.colorDiagnostico = a.lineal ? kColorBueno : kColorMalo; // the class colours of the disposition band
    const QString nc = TextoNoCalculable();

    if (ajuste)
        r.valores = {{QStringLiteral("pendiente"), a.pendiente},
                     {QStringLiteral("ordenada"), a.ordenada},
                     {QStringLiteral("sesgoMedio"), a.sesgoMedio}};
    // The texts saved are the texts shown; null where nothing was computed.
    auto guardado = [&](const char* etiqueta) {
        const QString t = e.value(QLatin1String(etiqueta));
        return t == nc || t.isEmpty() ? QVariant() : QVariant(t);
    };
    r.guardados = {{QStringLiteral("LINEPENDI"), guardado("lblLnPendiente")},
                   {QStringLiteral("LINEORDEN"), guardado("lblLnOrdenada")},
                   {QStringLiteral("LINEDESVE"), guardado("lblLnS")},
                   {QStringLiteral("LINEDETER"), guardado("lblLnR2")},
                   {QStringLiteral("LINELINEA"), guardado("lblLnLinealidad")},
                   {QStringLiteral("LINEPCLIN"), guardado("lblLnPctLin")},
                   {QStringLiteral("LINESESGO"), guardado("lblLnSesgoProm")},
                   {QStringLiteral("LINEDIAGN"), guardado("Diagnostico")}};
    return r;
}

QStringList EtiquetasLinealidad(int partes)
{
    QStringList l = {QStringLiteral("lblLnPendiente"), QStringLiteral("lblLnOrdenada"),
                     QStringLiteral("lblLnS"),         QStringLiteral("lblLnR2"),
                     QStringLiteral("lblLnTPend"),     QStringLiteral("lblLnTOrd"),
                     QStringLiteral("lblLnTCrit"),     QStringLiteral("lblLnLinealidad"),
                     QStringLiteral("lblLnPctLin"),    QStringLiteral("lblLnSesgoProm")};
    for (int p = 0; p < std::clamp(partes, kMinPartes, kMaxPartes); ++p)
        l << QStringLiteral("lblLnSesgo(%1)").arg(p);
    l << QStringLiteral("Diagnostico");
    return l;
}

} // namespace kem
