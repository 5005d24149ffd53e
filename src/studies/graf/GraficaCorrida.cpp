/*
 * Draws a run chart of readings in a fixed plot box on a LienzoGraf. RangoVerticalCorrida finds
 * the vertical span from the readings, the reference, its band and the average, and EnX/EnY map
 * values into the box with that span. DibujaCorrida draws the horizontal reference lines first so
 * the readings lie over them, then the joined readings with markers, both scales, and a legend
 * built left to right by Leyenda. GraficaCorrida wraps the drawing in a GraficaEstudio whose
 * callback builds DatosCorrida anew on each draw and returns false when no data source was given.
 */
#include "GraficaCorrida.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

namespace {

// Line styles for EstiloLinea; each styled line is followed by a reset to kSolida so later lines
// are not affected.
constexpr int kSolida = 0, kGuion = 1, kPunteada = 2;
constexpr double kRadioPunto = 2.6;
constexpr int kColLecturas = kColOperador1, kColMedia = kColSerieAnova1;
constexpr int kSeccion = 25;

double Entero(double v)
{
    return std::round(v);
}

// Spreads reading i (0-based) evenly from kXaCorrida to kXbCorrida, e.g. n = 3, i = 1 gives 84 +
// 526 * 0.5 = 347; DibujaCorrida calls it only when n > 1.
double EnX(int i, int n)
{
    return Entero(kXaCorrida + (kXbCorrida - kXaCorrida) * Divide(i, n - 1));
}

// The vertical scale is inverted: yMax lands on the top edge kYaCorrida and yMin on the bottom
// edge kYbCorrida.
double EnY(double y, const RangoCorrida& g)
{
    return Entero(kYaCorrida + (kYbCorrida - kYaCorrida) * (1 - Divide(y - g.yMin, g.yMax - g.yMin)));
}

// A step of 1, 2 or 5 times a power of ten that puts at most ten labels under n readings.
int PasoRotulos(int n)
{
    // Integer division counts the steps after reading 1, e.g. n = 30: 29, 14 and then 5 for a step
    // of 5, so 5 is chosen; n = 125 passes 1, 2, 5 and 10 before 20 gives 6.
    for (int potencia = 1;; potencia *= 10)
        for (int f : {1, 2, 5})
            if ((n - 1) / (f * potencia) <= 10)
                return f * potencia;
}

// One entry of the legend: a short line in the style and colour given, then its text; returns the
// x after it.
double Leyenda(LienzoGraf& l, double x, int estilo, const QColor& color, const QString& texto, bool marca)
{
    // Centres the sample line on the text row, which starts at kYLeyendaCorrida.
    const double y = kYLeyendaCorrida + l.AltoTexto() / 2;
    l.EstiloLinea(estilo);
    l.Linea(x, y, x + 24, y, color);
    l.EstiloLinea(kSolida);
    if (marca)
        l.Marca(x + 12, y, kRadioPunto);
    l.TextoIzq(x + 30, kYLeyendaCorrida, texto, l.Color(kColTextoBloque));
    // The next entry starts after the 30 units before the text, the text's width and a 24-unit
    // gap.
    return x + 30 + l.AnchoTexto(texto) + 24;
}

} // namespace

RangoCorrida RangoVerticalCorrida(const DatosCorrida& d)
{
    bool hay = false;
    RangoCorrida g;
    // Skips NaN and infinite values; the first finite value sets both ends, later ones only widen
    // them.
    auto abarca = [&](double v) {
        if (!std::isfinite(v))
            return;
        g.yMin = hay ? std::min(g.yMin, v) : v;
        g.yMax = hay ? std::max(g.yMax, v) : v;
        hay = true;
    };
    for (double v : d.lecturas)
        abarca(v);
    if (d.referencia) {
        abarca(*d.referencia);
        if (d.banda) {
            abarca(*d.referencia - *d.banda);
            abarca(*d.referencia + *d.banda);
        }
    }
    if (d.media)
        abarca(*d.media);
    // With readings from 9.8 to 10.2 the margin is 0.02, giving 9.78 to 10.22; a single level, or
    // no finite value at all, gives a margin of 0, so the range is widened by 1 on each side.
    const double margen = (g.yMax - g.yMin) / 20;
    if (!(margen > 0)) {
        g.yMin -= 1;
        g.yMax += 1;
    } else {
        g.yMin -= margen;
        g.yMax += margen;
    }
    return g;
}

bool DibujaCorrida(LienzoGraf& l, const DatosCorrida& d)
{
    const int n = int(d.lecturas.size());
    // Returns before the canvas is cleared or the header is drawn, so nothing is drawn.
    if (std::none_of(d.lecturas.begin(), d.lecturas.end(), [](double v) { return std::isfinite(v); }))
        return false;

    // Only the screen is cleared; on paper the chart is drawn over what is already there.
    if (!l.papel().enPapel)
        l.Limpia();
    EncabezadoDatos encabezado = d.encabezado;
    encabezado.titulo = Texto(kSeccion, 76);
    l.EncabezadoGraf(encabezado);
    const int paso = PasoRotulos(std::max(n, 2));
    // The ticks of the reading numbers are drawn with their labels.
    l.MarcoGraf(kXaCorrida, kYaCorrida, kXbCorrida, kYbCorrida, 0, 11);
    const RangoCorrida g = RangoVerticalCorrida(d);

    // The reference line and its band, then the average, under the readings.
    auto horizontal = [&](const std::optional<double>& v, int estilo, const QColor& color) {
        // An absent or non-finite value draws no line.
        if (!v || !std::isfinite(*v))
            return;
        l.EstiloLinea(estilo);
        l.Linea(kXaCorrida, EnY(*v, g), kXbCorrida, EnY(*v, g), color);
        l.EstiloLinea(kSolida);
    };
    const QColor limites = l.Color(kColLimites), centro = l.Color(kColCentro), media = l.Color(kColMedia);
    const QColor lecturas = l.Color(kColLecturas);
    // The dotted limits need both the reference and the half-width and sit at reference ± banda.
    if (d.referencia && d.banda) {
        horizontal(*d.referencia - *d.banda, kPunteada, limites);
        horizontal(*d.referencia + *d.banda, kPunteada, limites);
    }
    horizontal(d.referencia, kSolida, centro);
    horizontal(d.media, kGuion, media);

    // The readings in order; a gap where one is not a number.
    // A single reading stands in the middle.
    auto xDe = [&](int i) { return n > 1 ? EnX(i, n) : Entero((kXaCorrida + kXbCorrida) / 2); };
    // A segment joins two neighbouring readings only when both are finite, so a NaN leaves a gap
    // on each side of it.
    for (int i = 1; i < n; ++i)
        if (std::isfinite(d.lecturas[i - 1]) && std::isfinite(d.lecturas[i]))
            l.Linea(xDe(i - 1), EnY(d.lecturas[i - 1], g), xDe(i), EnY(d.lecturas[i], g), lecturas);
    for (int i = 0; i < n; ++i)
        if (std::isfinite(d.lecturas[i]))
            l.Marca(xDe(i), EnY(d.lecturas[i], g), kRadioPunto);

    // Scales: the reading number under the plot (1 and every step), the values on the left.
    const QColor rotulos = l.Color(kColRotulos);
    const QColor marco = l.Color(kColMarco);
    // Labels go on reading 1 and on each multiple of the step, e.g. n = 30 and a step of 5 gives
    // 1, 5, 10, …, 30, with a short tick above and below the box.
    for (int k = 1; k <= n; ++k)
        if (k == 1 || k % paso == 0) {
            const double x = xDe(k - 1);
            l.Linea(x, kYaCorrida - 9, x, kYaCorrida - 4, marco);
            l.Linea(x, kYbCorrida + 9, x, kYbCorrida + 4, marco);
            l.TextoCentro(x, kYbCorrida + 12, QString::number(k), rotulos);
        }
    l.TextoCentro((kXaCorrida + kXbCorrida) / 2, kYbCorrida + 28, Texto(kSeccion, 78), rotulos);
    // The value scale has one more decimal than the readings.
    l.RotulosEje(u'V', g.yMin, g.yMax, kXaCorrida - 13, kYaCorrida - 8, 0, kYbCorrida - 8, 10,
                 d.decimales + 1, rotulos);

    // The legend.
    double x = kXaCorrida;
    // The legend entries run: readings (with a marker), average, reference, then the band, which
    // is shown only with a reference; the last return value is not needed.
    x = Leyenda(l, x, kSolida, lecturas, Texto(kSeccion, 22), true);
    if (d.media)
        x = Leyenda(l, x, kGuion, media, Texto(kSeccion, 17), false);
    if (d.referencia) {
        x = Leyenda(l, x, kSolida, centro, Texto(kSeccion, 77), false);
        if (d.banda)
            Leyenda(l, x, kPunteada, limites, QStringLiteral("xm ± 0.1 T"), false);
    }
    return true;
}

GraficaEstudio GraficaCorrida(std::function<DatosCorrida(const DatosGrafica&)> datos, QString nombre)
{
    GraficaEstudio g;
    g.nombre = std::move(nombre);
    g.alias = {QStringLiteral("Corrida"), QStringLiteral("Run Chart")};
    // The source is moved into the callback and asked for fresh data on each draw.
    g.dibuja = [datos = std::move(datos)](LienzoGraf& l, const DatosGrafica& dg) {
        if (!datos)
            return false;
        return DibujaCorrida(l, datos(dg));
    };
    return g;
}

} // namespace kem
