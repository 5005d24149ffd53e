#include "GraficasMR.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "MediasRangos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace kem {

namespace {

// Line styles of the canvas.
constexpr int kSolida = 0;
constexpr int kRayas = 1;
constexpr int kRayaPunto = 3;

// Plot areas.
constexpr double kXa = 63, kXb = 500;              // panels of the control charts
constexpr double kYaMedias = 95, kYbMedias = 265;  // average chart
constexpr double kYaRangos = 303, kYbRangos = 465; // range chart
constexpr double kYPartes = 276;                   // part numbers under the average panels
constexpr double kYaCorrida = 105, kYbCorrida = 450;
constexpr double kXaBandas = 60, kXbBandas = 629, kYaBandas = 95, kYbBandas = 450;
constexpr double kYPartesBandas = 461;

// What the chart reads from the computed grid.
struct Datos
{
    int n = 0, p = 0, t = 0, d = 4;
    QVector<QVector<double>> medias;            // [k][p] operator-part averages
    QVector<QVector<double>> rangos;            // [k][p] operator-part ranges
    QVector<QVector<QVector<double>>> lecturas; // [k][t][p]
    QVector<double> mediasParte;                // [p] last row
};

double Valor(const ArregloCeldas& c, int fila, int col)
{
    return ValCelda(c.Celda(fila, col)); // a cell that is not a number counts as 0
}

bool LeeDatos(const DatosGraficaMR& e, Datos& d)
{
    d.n = e.operadores;
    d.p = e.partes;
    d.t = e.intentos;
    d.d = std::clamp(e.decimales, 1, 6);
    if (!e.celdas || d.n < 1 || d.p < 1 || d.t < 1 || d.n > mr::kMaxOperadores || d.p > mr::kMaxPartes)
        return false;
    const ArregloCeldas& c = *e.celdas;
    const int ultima = d.n * (d.t + 3);
    if (c.FilaMin() > 0 || c.FilaMax() < ultima || c.ColMin() > 0 || c.ColMax() < mr::kColFila)
        return false;

    d.medias = QVector<QVector<double>>(d.n, QVector<double>(d.p));
    d.rangos = d.medias;
    d.lecturas = QVector<QVector<QVector<double>>>(d.n, QVector<QVector<double>>(d.t, QVector<double>(d.p)));
    d.mediasParte.resize(d.p);
    for (int k = 0; k < d.n; ++k) {
        const int bloque = k * (d.t + 3);
        for (int p = 0; p < d.p; ++p) {
            const int col = mr::kColParte1 + p;
            for (int t = 0; t < d.t; ++t)
                d.lecturas[k][t][p] = Valor(c, bloque + t, col);
            d.medias[k][p] = Valor(c, bloque + d.t, col);
            d.rangos[k][p] = Valor(c, bloque + d.t + 1, col);
        }
    }
    for (int p = 0; p < d.p; ++p)
        d.mediasParte[p] = Valor(c, ultima, mr::kColParte1 + p);
    return true;
}

// One section of the text block and the limits of its chart.
struct Seccion
{
    double maximo = 0, minimo = 0, media = 0, lsc = 0, lic = 0;
    int sobre = 0, bajo = 0, puntos = 0;
    // Vertical range of the chart: data and limits.
    double Piso() const { return std::min(minimo, lic); }
    double Techo() const { return std::max(maximo, lsc); }
};

void Extremos(const QVector<double>& v, Seccion& s)
{
    s.maximo = *std::max_element(v.begin(), v.end());
    s.minimo = *std::min_element(v.begin(), v.end());
    s.puntos = int(v.size());
}

void Cuenta(const QVector<double>& v, Seccion& s)
{
    s.sobre = int(std::count_if(v.begin(), v.end(), [&](double x) { return x > s.lsc; }));
    s.bajo = int(std::count_if(v.begin(), v.end(), [&](double x) { return x < s.lic; }));
}

double Media(const QVector<double>& v)
{
    double suma = 0;
    for (double x : v)
        suma += x;
    return Divide(suma, double(v.size()));
}

QVector<double> Todos(const QVector<QVector<double>>& m)
{
    QVector<double> v;
    for (const auto& fila : m)
        v += fila;
    return v;
}

// Average and range charts: centre lines, limits and counts.
void Estadisticas(const Datos& d, Seccion& x, Seccion& r)
{
    const QVector<double> medias = Todos(d.medias);
    const QVector<double> rangos = Todos(d.rangos);
    Extremos(medias, x);
    Extremos(rangos, r);
    x.media = Media(medias);
    r.media = Media(rangos);

    const double a2 = Divide(3, Stat_d2(d.t)) / std::sqrt(double(d.t));
    x.lsc = x.media + a2 * r.media;
    x.lic = x.media - a2 * r.media;
    r.lsc = Stat_dd4(d.t) * r.media;
    r.lic = std::max(0.0, Stat_dd3(d.t) * r.media);
    Cuenta(medias, x);
    Cuenta(rangos, r);
}

QString Fd1(double v, int d)
{
    return FormatoNumero(v, FormatoDecimales(d, 1));
}

QString Conteo(int n)
{
    return FormatoNumero(n, QStringLiteral("######0"));
}

QString ConteoPorcentaje(int n, int total)
{
    return Conteo(n) + QStringLiteral("  (") +
           FormatoNumero(100.0 * Divide(n, total), QStringLiteral("##0")) + QStringLiteral("%)");
}

QString NumeroParte(int p)
{
    return FormatoNumero(p, QStringLiteral("##"));
}

// Text block at the right edge: the average chart, the counts and the range chart.
void BloqueTexto(LienzoGraf& l, const Seccion& x, const Seccion& r, int puntos, int subgrupo, int d)
{
    l.Caja(514, 86, 637, 474, l.Color(kColFondoTexto), Qt::black);
    l.Caja(514, 255, 637, 305, l.Color(kColEncabezado), Qt::black);

    const QColor texto = l.Color(kColTextoBloque);
    auto fila = [&](double y, int entrada, const QString& valor, const QColor& color) {
        l.TextoIzq(519, y, Texto(10, entrada), color);
        if (!valor.isEmpty())
            l.TextoDer(634, y, valor, color);
    };
    fila(93, 1, {}, texto);
    fila(115, 3, Fd1(x.maximo, d), texto);
    fila(134, 4, Fd1(x.lsc, d), texto);
    fila(153, 5, Fd1(x.media, d), texto);
    fila(172, 6, Fd1(x.lic, d), texto);
    fila(191, 7, Fd1(x.minimo, d), texto);
    fila(210, 8, ConteoPorcentaje(x.sobre, x.puntos), texto);
    fila(229, 9, ConteoPorcentaje(x.bajo, x.puntos), texto);

    // The count rows sit on the header colour and take its text colour.
    const QColor cuenta = l.Color(kColTextoEncabezado);
    fila(264, 12, Conteo(puntos), cuenta);
    fila(282, 13, Conteo(subgrupo), cuenta);

    fila(315, 2, {}, texto);
    fila(337, 4, Fd1(r.lsc, d), texto);
    fila(356, 10, Fd1(r.maximo, d), texto);
    fila(375, 5, Fd1(r.media, d), texto);
    fila(394, 11, Fd1(r.minimo, d), texto);
    fila(413, 6, Fd1(r.lic, d), texto);
    fila(432, 8, ConteoPorcentaje(r.sobre, r.puntos), texto);
    fila(451, 9, ConteoPorcentaje(r.bajo, r.puntos), texto);
}

QColor ColorOperador(const LienzoGraf& l, int k) // k 0-based
{
    return l.Color(kColOperador1 + k);
}

QVector<double> Secuencia(int desde, int cuantos)
{
    QVector<double> v(cuantos);
    for (int i = 0; i < cuantos; ++i)
        v[i] = desde + i;
    return v;
}

struct Area
{
    double xa, ya, xb, yb;
};

// Vertical position of a value in an area whose scale runs from vmin (bottom) to vmax (top).
double Nivel(const Area& a, double v, double vmin, double vmax)
{
    return EscalaLineal(v, vmin, vmax, a.yb, a.ya);
}

void EscalaVertical(LienzoGraf& l, const Area& a, double vmin, double vmax, int d)
{
    l.RotulosEje(u'V', vmin, vmax, a.xa - 13, a.ya - 8, 0, a.yb - 8, 7, d, l.Color(kColRotulos));
}

// Limits of a control chart: the band between them (average charts), the centre line and the
// two limit lines.
void Limites(LienzoGraf& l, const Area& a, const Seccion& s, double vmin, double vmax, bool banda)
{
    const double ysup = Nivel(a, s.lsc, vmin, vmax);
    const double yinf = Nivel(a, s.lic, vmin, vmax);
    if (banda)
        l.Caja(a.xa - 4, ysup, a.xb + 4, yinf, l.Color(kColZonaControl), QColor());
    l.EstiloLinea(kSolida);
    const double ymedia = Nivel(a, s.media, vmin, vmax);
    l.Linea(a.xa, ymedia, a.xb, ymedia, l.Color(kColCentro));
    l.EstiloLinea(kRayaPunto);
    l.Linea(a.xa - 4, ysup, a.xb + 4, ysup, l.Color(kColLimites));
    l.Linea(a.xa - 4, yinf, a.xb + 4, yinf, l.Color(kColLimites));
    l.EstiloLinea(kSolida);
}

// One control-chart panel: frame, limits and the series of the given operators (P points each,
// spread over the panel).
void Panel(LienzoGraf& l, const Area& a, const Datos& d, const Seccion& s, bool banda,
           const QVector<QVector<double>>& valores, const QVector<int>& operadores)
{
    const double vmin = s.Piso(), vmax = s.Techo();
    l.MarcoGraf(a.xa, a.ya, a.xb, a.yb, d.p, 8);
    Limites(l, a, s, vmin, vmax, banda);
    const QVector<double> x = Secuencia(1, d.p);
    // Lines first, so no series hides the markers of another.
    for (bool marcas : {false, true})
        for (int k : operadores)
            l.VGraf(x, valores[k], a.xa, a.ya, a.xb, a.yb, d.p, 1, vmax, vmin, ColorOperador(l, k), !marcas,
                    marcas);
}

void NumerosParte(LienzoGraf& l, const Area& a, int partes, double y)
{
    for (int p = 1; p <= partes; ++p)
        l.TextoCentro(EscalaLineal(p, 1, partes, a.xa, a.xb), y, NumeroParte(p), l.Color(kColRotulos));
}

// X-R charts: one panel per operator side by side, or every operator in one panel.
void GraficaXR(LienzoGraf& l, const Datos& d, bool apilada)
{
    Seccion x, r;
    Estadisticas(d, x, r);

    QVector<QPair<double, double>> columnas;
    if (apilada || d.n == 1)
        columnas = {{63, 500}};
    else if (d.n == 2)
        columnas = {{63, 270}, {293, 500}};
    else
        columnas = {{63, 194}, {216, 347}, {369, 500}};

    for (int i = 0; i < columnas.size(); ++i) {
        QVector<int> ops;
        if (apilada)
            for (int k = 0; k < d.n; ++k)
                ops += k;
        else
            ops = {i};
        const Area medias{columnas[i].first, kYaMedias, columnas[i].second, kYbMedias};
        const Area rangos{columnas[i].first, kYaRangos, columnas[i].second, kYbRangos};
        Panel(l, medias, d, x, true, d.medias, ops);
        Panel(l, rangos, d, r, false, d.rangos, ops);
        NumerosParte(l, medias, d.p, kYPartes);
        if (i == 0) {
            EscalaVertical(l, medias, x.Piso(), x.Techo(), d.d);
            EscalaVertical(l, rangos, r.Piso(), r.Techo(), d.d);
        }
    }
    BloqueTexto(l, x, r, d.n * d.p, d.t, d.d);
}

// Run chart: the part averages and every reading row against the part number.
void GraficaCorrida(LienzoGraf& l, const Datos& d)
{
    Seccion x, r;
    Estadisticas(d, x, r);

    QVector<double> lecturas;
    for (const auto& op : d.lecturas)
        for (const auto& fila : op)
            lecturas += fila;
    Extremos(lecturas, x);
    Cuenta(lecturas, x);
    const double vmin = std::min({x.Piso(), *std::min_element(d.mediasParte.begin(), d.mediasParte.end())});
    const double vmax = std::max({x.Techo(), *std::max_element(d.mediasParte.begin(), d.mediasParte.end())});

    const Area a{kXa, kYaCorrida, kXb, kYbCorrida};
    l.TextoIzq(8, 82, QStringLiteral("Lecturas"), l.Color(kColRotulos));
    l.MarcoGraf(a.xa, a.ya, a.xb, a.yb, d.p, 8);
    Limites(l, a, x, vmin, vmax, true);
    const QVector<double> px = Secuencia(1, d.p);
    auto serie = [&](const QVector<double>& y, const QColor& color, bool une, bool marcas) {
        l.VGraf(px, y, a.xa, a.ya, a.xb, a.yb, d.p, 1, vmax, vmin, color, une, marcas);
    };
    for (int k = 0; k < d.n; ++k)
        for (int t = 0; t < d.t; ++t)
            serie(d.lecturas[k][t], ColorOperador(l, k), true, false);
    // The part averages stand out over the reading rows in a wider line.
    {
        QPolygonF puntos;
        for (int p = 0; p < d.p; ++p)
            puntos << QPointF(std::nearbyint(EscalaLineal(p + 1, 1, d.p, a.xa, a.xb)),
                              std::nearbyint(Nivel(a, d.mediasParte[p], vmin, vmax)));
        QPainter& pintor = l.pintor();
        pintor.save();
        pintor.setPen(QPen(l.Color(kColCentro), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        pintor.drawPolyline(puntos);
        pintor.restore();
    }
    for (int k = 0; k < d.n; ++k)
        for (int t = 0; t < d.t; ++t)
            serie(d.lecturas[k][t], ColorOperador(l, k), false, true);
    serie(d.mediasParte, l.Color(kColCentro), false, true);
    EscalaVertical(l, a, vmin, vmax, d.d);
    NumerosParte(l, a, d.p, kYPartesBandas);
    BloqueTexto(l, x, r, int(lecturas.size()), d.t, d.d);
}

enum class Columna
{
    Puntos,
    Barra
};

// Scatter, whisker and error charts: one band per part, one column per operator in it showing
// the T values of that operator and part ([k][t][p]), and a horizontal line at 'media'.
void GraficaBandas(LienzoGraf& l, const Datos& d, const QVector<QVector<QVector<double>>>& v, double media,
                   Columna tipo)
{
    double vmin = v[0][0][0], vmax = vmin;
    for (const auto& op : v)
        for (const auto& fila : op)
            for (double y : fila) {
                vmin = std::min(vmin, y);
                vmax = std::max(vmax, y);
            }

    const Area a{kXaBandas, kYaBandas, kXbBandas, kYbBandas};
    l.MarcoGraf(a.xa, a.ya, a.xb, a.yb, d.p + 1, 8);
    const double banda = (a.xb - a.xa) / d.p;
    l.EstiloLinea(kRayas);
    for (int p = 1; p < d.p; ++p) {
        const double x = a.xa + p * banda;
        l.Linea(x, a.ya - 9, x, a.yb + 9, l.Color(kColLimites));
    }
    l.EstiloLinea(kSolida);
    const double ymedia = Nivel(a, media, vmin, vmax);
    l.Linea(a.xa, ymedia, a.xb, ymedia, l.Color(kColCentro));

    // Each operator's column is centred in its share of the band.
    const double parte = banda / d.n;
    const double ancho = (a.xb - a.xa) / (d.n * 20.0);
    const QVector<double> tx = Secuencia(1, d.t);
    for (int p = 0; p < d.p; ++p) {
        l.TextoCentro(a.xa + (p + 0.5) * banda, kYPartesBandas, NumeroParte(p + 1), l.Color(kColRotulos));
        for (int k = 0; k < d.n; ++k) {
            const double x0 = a.xa + p * banda + k * parte + (parte - ancho) / 2;
            QVector<double> y(d.t);
            for (int t = 0; t < d.t; ++t)
                y[t] = v[k][t][p];
            if (tipo == Columna::Barra)
                l.WBox(y, x0, a.ya, x0 + ancho, a.yb, vmax, vmin, ColorOperador(l, k));
            else
                l.VGraf(tx, y, x0, a.ya, x0 + ancho, a.yb, d.t, 1, vmax, vmin, ColorOperador(l, k), true,
                        true);
        }
    }
    EscalaVertical(l, a, vmin, vmax, d.d);
}

double MediaGeneral(const Datos& d)
{
    return Media(Todos(d.medias));
}

void GraficaError(LienzoGraf& l, const Datos& d)
{
    auto desvios = d.lecturas;
    double suma = 0;
    for (int k = 0; k < d.n; ++k) {
        for (int p = 0; p < d.p; ++p) {
            for (int t = 0; t < d.t; ++t)
                desvios[k][t][p] -= d.mediasParte[p];
            suma += d.medias[k][p] - d.mediasParte[p];
        }
    }
    GraficaBandas(l, d, desvios, Divide(suma, d.n * d.p), Columna::Puntos);
}

QString TituloMR(GraficaMR cual)
{
    switch (cual) {
    case GraficaMR::Apilada:
        return QStringLiteral("Kem. Medias y Rangos por Parte.");
    case GraficaMR::PorOperador:
        return Texto(10, 14);
    case GraficaMR::Corrida:
        return QStringLiteral("Kem. Run Chart by Part.");
    case GraficaMR::Dispersion:
        return QStringLiteral("Kem. Scatter Plot.");
    case GraficaMR::Bigotes:
        return QStringLiteral("Kem. Whiskers Chart.");
    case GraficaMR::Error:
        return QStringLiteral("Kem. Error Chart.");
    }
    return {};
}

const char* const kProcedimientos[] = {"StackProc",   "GVarProc",    "RunChartProc",
                                       "ScatterProc", "WhiskerProc", "ErrorProc"};

} // namespace

QStringList NombresGraficasMR()
{
    return {QStringLiteral("X-R Stacked"),       QStringLiteral("X-R UnStacked"),
            QStringLiteral("Run Chart by Part"), QStringLiteral("Scatter Plot"),
            QStringLiteral("Whiskers Chart"),    QStringLiteral("Error Chart")};
}

std::optional<GraficaMR> GraficaMRDeNombre(const QString& nombre)
{
    const QString n = nombre.trimmed();
    const QStringList nombres = NombresGraficasMR();
    for (int i = 0; i < nombres.size(); ++i)
        if (n.compare(nombres[i], Qt::CaseInsensitive) == 0 ||
            n.compare(QLatin1String(kProcedimientos[i]), Qt::CaseInsensitive) == 0)
            return GraficaMR(i);
    return std::nullopt;
}

bool DibujaGraficaMR(LienzoGraf& l, GraficaMR cual, const DatosGraficaMR& d, QString* titulo)
{
    EncabezadoDatos encabezado = d.encabezado;
    encabezado.titulo = TituloMR(cual);
    if (titulo)
        *titulo = encabezado.titulo;

    Datos datos;
    if (!LeeDatos(d, datos))
        return false;

    if (!l.papel().enPapel)
        l.Limpia();
    l.EncabezadoGraf(encabezado);
    switch (cual) {
    case GraficaMR::Apilada:
        GraficaXR(l, datos, true);
        break;
    case GraficaMR::PorOperador:
        GraficaXR(l, datos, false);
        break;
    case GraficaMR::Corrida:
        GraficaCorrida(l, datos);
        break;
    case GraficaMR::Dispersion:
        GraficaBandas(l, datos, datos.lecturas, MediaGeneral(datos), Columna::Puntos);
        break;
    case GraficaMR::Bigotes:
        GraficaBandas(l, datos, datos.lecturas, MediaGeneral(datos), Columna::Barra);
        break;
    case GraficaMR::Error:
        GraficaError(l, datos);
        break;
    }
    return true;
}

} // namespace kem
