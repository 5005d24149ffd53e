#include "GraficasMR.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "GraficaXR.h"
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

// Plot areas: the run chart, the banded charts.
constexpr double kXa = 63, kXb = 500, kYaCorrida = 105, kYbCorrida = 450;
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

QVector<double> Todos(const QVector<QVector<double>>& m)
{
    QVector<double> v;
    for (const auto& fila : m)
        v += fila;
    return v;
}

QString NumeroParte(int p)
{
    return FormatoNumero(p, QStringLiteral("##"));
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

void NumerosParte(LienzoGraf& l, const AreaXR& a, int partes, double y)
{
    for (int p = 1; p <= partes; ++p)
        l.TextoCentro(EscalaLineal(p, 1, partes, a.xa, a.xb), y, NumeroParte(p), l.Color(kColRotulos));
}

// X-R charts: every operator in one pair of panels, or a pair per operator side by side.
DatosGraficaXR DatosXR(const Datos& d, const EncabezadoDatos& encabezado, bool apilada)
{
    DatosGraficaXR xr;
    for (int k = 0; k < d.n; ++k)
        xr.series += SerieXR{d.medias[k], d.rangos[k], kColOperador1 + k};
    xr.subgrupo = d.t;
    xr.decimales = d.d;
    xr.separadas = !apilada;
    xr.encabezado = encabezado;
    return xr;
}

// Run chart: the part averages and every reading row against the part number.
void GraficaCorrida(LienzoGraf& l, const Datos& d)
{
    // Limits from the operator-part averages; extremes and counts from the readings.
    SeccionXR x, r;
    LimitesXR(Todos(d.medias), Todos(d.rangos), d.t, x, r);
    QVector<double> lecturas;
    for (const auto& op : d.lecturas)
        for (const auto& fila : op)
            lecturas += fila;
    PuntosXR(lecturas, x);
    const double vmin = std::min({x.Piso(), *std::min_element(d.mediasParte.begin(), d.mediasParte.end())});
    const double vmax = std::max({x.Techo(), *std::max_element(d.mediasParte.begin(), d.mediasParte.end())});

    const AreaXR a{kXa, kYaCorrida, kXb, kYbCorrida};
    l.TextoIzq(8, 82, QStringLiteral("Lecturas"), l.Color(kColRotulos));
    l.MarcoGraf(a.xa, a.ya, a.xb, a.yb, d.p, 8);
    LineasXR(l, a, x, vmin, vmax, true);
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
                              std::nearbyint(NivelXR(a, d.mediasParte[p], vmin, vmax)));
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
    EscalaXR(l, a, vmin, vmax, d.d);
    NumerosParte(l, a, d.p, kYPartesBandas);
    BloqueTextoXR(l, x, r, d.t, d.d, TextosBloqueXR{});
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

    const AreaXR a{kXaBandas, kYaBandas, kXbBandas, kYbBandas};
    l.MarcoGraf(a.xa, a.ya, a.xb, a.yb, d.p + 1, 8);
    const double banda = (a.xb - a.xa) / d.p;
    l.EstiloLinea(kRayas);
    for (int p = 1; p < d.p; ++p) {
        const double x = a.xa + p * banda;
        l.Linea(x, a.ya - 9, x, a.yb + 9, l.Color(kColLimites));
    }
    l.EstiloLinea(kSolida);
    const double ymedia = NivelXR(a, media, vmin, vmax);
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
    EscalaXR(l, a, vmin, vmax, d.d);
}

double MediaGeneral(const Datos& d)
{
    double suma = 0;
    for (const auto& fila : d.medias)
        for (double x : fila)
            suma += x;
    return Divide(suma, double(d.n * d.p));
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

    if (cual == GraficaMR::Apilada || cual == GraficaMR::PorOperador)
        return DibujaGraficaXR(l, DatosXR(datos, encabezado, cual == GraficaMR::Apilada));

    if (!l.papel().enPapel)
        l.Limpia();
    l.EncabezadoGraf(encabezado);
    if (cual == GraficaMR::Corrida)
        GraficaCorrida(l, datos);
    else if (cual == GraficaMR::Error)
        GraficaError(l, datos);
    else
        GraficaBandas(l, datos, datos.lecturas, MediaGeneral(datos),
                      cual == GraficaMR::Bigotes ? Columna::Barra : Columna::Puntos);
    return true;
}

} // namespace kem
