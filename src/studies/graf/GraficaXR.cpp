#include "GraficaXR.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"

#include <cmath>

namespace kem {

namespace {

constexpr int kSolida = 0;
constexpr int kRayaPunto = 3;

// The panels: one column from kXa to kXb, or columns kSeparacion apart sharing it.
constexpr double kXa = 63, kXb = 500, kSeparacion = 22.5;
constexpr double kYaMedias = 95, kYbMedias = 265;
constexpr double kYaRangos = 303, kYbRangos = 465;

void Extremos(const QVector<double>& v, SeccionXR& s)
{
    s.maximo = *std::max_element(v.begin(), v.end());
    s.minimo = *std::min_element(v.begin(), v.end());
    s.puntos = int(v.size());
}

void Cuenta(const QVector<double>& v, SeccionXR& s)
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

QString Conteo(int n)
{
    return FormatoNumero(n, QStringLiteral("######0"));
}

QString ConteoPorcentaje(int n, int total)
{
    return Conteo(n) + QStringLiteral("  (") +
           FormatoNumero(100.0 * Divide(n, total), QStringLiteral("##0")) + QStringLiteral("%)");
}

QString Rotulo(const DatosGraficaXR& d, int i) // i 0-based
{
    return i < d.rotulos.size() ? d.rotulos[i] : FormatoNumero(i + 1, QStringLiteral("##"));
}

// One control-chart panel: frame with a tick per subgroup, limits and the given series spread
// over the panel.
void Panel(LienzoGraf& l, const AreaXR& a, const SeccionXR& s, bool banda,
           const QVector<const SerieXR*>& series, QVector<double> SerieXR::*valores, int subgrupos)
{
    const double vmin = s.Piso(), vmax = s.Techo();
    l.MarcoGraf(a.xa, a.ya, a.xb, a.yb, subgrupos, 8);
    LineasXR(l, a, s, vmin, vmax, banda);
    QVector<double> x(subgrupos);
    for (int i = 0; i < subgrupos; ++i)
        x[i] = i + 1;
    // Lines first, so no series hides the markers of another.
    for (bool marcas : {false, true})
        for (const SerieXR* serie : series)
            l.VGraf(x, serie->*valores, a.xa, a.ya, a.xb, a.yb, subgrupos, 1, vmax, vmin,
                    l.Color(serie->color), !marcas, marcas);
}

} // namespace

void LimitesXR(const QVector<double>& medias, const QVector<double>& rangos, int n, SeccionXR& x,
               SeccionXR& r)
{
    x.media = Media(medias);
    r.media = Media(rangos);
    const double a2 = Divide(3, Stat_d2(n)) / std::sqrt(double(n));
    x.lsc = x.media + a2 * r.media;
    x.lic = x.media - a2 * r.media;
    r.lsc = Stat_dd4(n) * r.media;
    r.lic = std::max(0.0, Stat_dd3(n) * r.media);
    PuntosXR(medias, x);
    PuntosXR(rangos, r);
}

void PuntosXR(const QVector<double>& v, SeccionXR& s)
{
    Extremos(v, s);
    Cuenta(v, s);
}

double NivelXR(const AreaXR& a, double v, double vmin, double vmax)
{
    return EscalaLineal(v, vmin, vmax, a.yb, a.ya);
}

void LineasXR(LienzoGraf& l, const AreaXR& a, const SeccionXR& s, double vmin, double vmax, bool banda)
{
    const double ysup = NivelXR(a, s.lsc, vmin, vmax);
    const double yinf = NivelXR(a, s.lic, vmin, vmax);
    if (banda)
        l.Caja(a.xa - 4, ysup, a.xb + 4, yinf, l.Color(kColZonaControl), QColor());
    l.EstiloLinea(kSolida);
    const double ymedia = NivelXR(a, s.media, vmin, vmax);
    l.Linea(a.xa, ymedia, a.xb, ymedia, l.Color(kColCentro));
    l.EstiloLinea(kRayaPunto);
    l.Linea(a.xa - 4, ysup, a.xb + 4, ysup, l.Color(kColLimites));
    l.Linea(a.xa - 4, yinf, a.xb + 4, yinf, l.Color(kColLimites));
    l.EstiloLinea(kSolida);
}

void EscalaXR(LienzoGraf& l, const AreaXR& a, double vmin, double vmax, int decimales)
{
    l.RotulosEje(u'V', vmin, vmax, a.xa - 13, a.ya - 8, 0, a.yb - 8, 7, decimales, l.Color(kColRotulos));
}

void BloqueTextoXR(LienzoGraf& l, const SeccionXR& x, const SeccionXR& r, int subgrupo, int decimales,
                   const TextosBloqueXR& t)
{
    l.Caja(514, 86, 637, 474, l.Color(kColFondoTexto), Qt::black);
    l.Caja(514, 255, 637, 305, l.Color(kColEncabezado), Qt::black);

    const QString formato = FormatoDecimales(decimales, 1);
    const QColor texto = l.Color(kColTextoBloque);
    auto fila = [&](double y, const QString& rotulo, const QString& valor, const QColor& color) {
        l.TextoIzq(519, y, rotulo, color);
        if (!valor.isEmpty())
            l.TextoDer(634, y, valor, color);
    };
    auto valor = [&](double v) { return FormatoNumero(v, formato); };
    fila(93, t.graficaMedias, {}, texto);
    fila(115, t.maximo, valor(x.maximo), texto);
    fila(134, t.lsc, valor(x.lsc), texto);
    fila(153, t.media, valor(x.media), texto);
    fila(172, t.lic, valor(x.lic), texto);
    fila(191, t.minimo, valor(x.minimo), texto);
    fila(210, t.sobre, ConteoPorcentaje(x.sobre, x.puntos), texto);
    fila(229, t.bajo, ConteoPorcentaje(x.bajo, x.puntos), texto);

    // The count rows sit on the header colour and take its text colour.
    const QColor cuenta = l.Color(kColTextoEncabezado);
    fila(264, t.puntos, Conteo(x.puntos), cuenta);
    fila(282, t.subgrupo, Conteo(subgrupo), cuenta);

    fila(315, t.graficaRangos, {}, texto);
    fila(337, t.lsc, valor(r.lsc), texto);
    fila(356, t.rangoMaximo, valor(r.maximo), texto);
    fila(375, t.media, valor(r.media), texto);
    fila(394, t.rangoMinimo, valor(r.minimo), texto);
    fila(413, t.lic, valor(r.lic), texto);
    fila(432, t.sobre, ConteoPorcentaje(r.sobre, r.puntos), texto);
    fila(451, t.bajo, ConteoPorcentaje(r.bajo, r.puntos), texto);
}

bool DibujaGraficaXR(LienzoGraf& l, const DatosGraficaXR& d)
{
    if (d.series.isEmpty() || d.subgrupo < 1)
        return false;
    const int subgrupos = int(d.series[0].medias.size());
    QVector<double> medias, rangos;
    for (const SerieXR& s : d.series) {
        if (s.medias.isEmpty() || s.medias.size() != subgrupos || s.rangos.size() != subgrupos)
            return false;
        medias += s.medias;
        rangos += s.rangos;
    }
    const int decimales = std::clamp(d.decimales, 1, 6);
    SeccionXR x, r;
    LimitesXR(medias, rangos, d.subgrupo, x, r);

    if (!l.papel().enPapel)
        l.Limpia();
    l.EncabezadoGraf(d.encabezado);

    // Columns of equal width with whole edges.
    const int columnas = d.separadas ? int(d.series.size()) : 1;
    const double paso = (kXb - kXa + kSeparacion) / columnas;
    for (int i = 0; i < columnas; ++i) {
        const double xa = std::round(kXa + i * paso), xb = std::round(kXa + (i + 1) * paso - kSeparacion);
        QVector<const SerieXR*> series;
        for (int s = 0; s < d.series.size(); ++s)
            if (!d.separadas || s == i)
                series += &d.series[s];
        const AreaXR areaMedias{xa, kYaMedias, xb, kYbMedias};
        const AreaXR areaRangos{xa, kYaRangos, xb, kYbRangos};
        Panel(l, areaMedias, x, true, series, &SerieXR::medias, subgrupos);
        Panel(l, areaRangos, r, false, series, &SerieXR::rangos, subgrupos);
        for (int s = 0; s < subgrupos; ++s)
            l.TextoCentro(EscalaLineal(s + 1, 1, subgrupos, xa, xb), d.yRotulos, Rotulo(d, s),
                          l.Color(kColRotulos));
        if (i == 0) {
            EscalaXR(l, areaMedias, x.Piso(), x.Techo(), decimales);
            EscalaXR(l, areaRangos, r.Piso(), r.Techo(), decimales);
        }
    }
    BloqueTextoXR(l, x, r, d.subgrupo, decimales, d.textos);
    return true;
}

} // namespace kem
