/*
 * Draws the linearity chart: DibujaLinealidad fits the study with AjustaLinealidad, then plots
 * bias against the reference value. When the fit is calculable it draws a dotted band, the zero
 * line, the fitted line, each reading's bias as a marker, each reference's average bias as a
 * filled square, and both scales. RangoVerticalLinealidad sets the vertical span used by EnY.
 * PanelLinealidad writes the fit results under the plot in every case, or a not-computable text.
 * GraficaLinealidad wraps this in a GraficaEstudio whose callback builds the input anew on each
 * draw.
 */
#include "GraficaLinealidad.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kem {

namespace {

constexpr int kSeccion = 75;
constexpr int kSolida = 0, kPunteada = 2;
constexpr double kRadioPunto = 3, kLadoMedia = 4;
constexpr int kColLinea = 12, kColBanda = 13, kColCero = 14, kColMedia = 15;
constexpr double kXRotulo = 90, kXValor1 = 210, kXValor2 = 410;
// The y of the four rows of the results panel, from top to bottom.
constexpr double kYFilas[] = {399, 418, 437, 456};

// Maps a reference value linearly from xMin at the left edge to xMax at the right edge.
double EnX(double x, const AjusteLinealidad& a)
{
    return std::round(kXaLinea + (kXbLinea - kXaLinea) * Divide(x - a.xMin, a.xMax - a.xMin));
}

double EnY(double y, const RangoLinealidad& g)
{
    return std::round(kYaLinea + (kYbLinea - kYaLinea) * (1 - Divide(y - g.yMin, g.yMax - g.yMin)));
}

// The panel has a label column at kXRotulo and two value columns; when the fit is not calculable,
// only the first row gets a value, the not-computable text.
void PanelLinealidad(LienzoGraf& l, const AjusteLinealidad& a)
{
    l.Caja(kXaPanelLinea, kYaPanelLinea, kXbPanelLinea, kYbPanelLinea, l.Color(kColFondoTexto),
           QColor(Qt::black));
    const QColor texto = l.Color(kColTextoBloque);
    l.TextoIzq(kXRotulo, kYFilas[0], Texto(kSeccion, 15), texto);
    l.TextoIzq(kXRotulo, kYFilas[1], Texto(kSeccion, 16), texto);
    l.TextoIzq(kXRotulo, kYFilas[2], Texto(kSeccion, 20), texto);
    l.TextoIzq(kXRotulo, kYFilas[3], Texto(kSeccion, 17), texto);
    if (!a.calculable) {
        l.TextoIzq(kXValor1, kYFilas[0], TextoNoCalculable(), texto);
        return;
    }
    // The values are texts from TextosLinealidad, looked up by control name; a name that is not in
    // the map gives an empty string.
    const QMap<QString, QString> et = TextosLinealidad(a);
    auto v = [&](const char* nombre) { return et.value(QString::fromLatin1(nombre)); };
    // The equation shows the slope's sign apart from its absolute value, so a = 0.05 and b =
    // −0.012 reads "Y = 0.05 - 0.012 X" instead of "+ -0.012".
    const QString f3 = FormatoDecimales(a.decimales, 2);
    // + 0.0 turns a negative zero into zero.
    l.TextoIzq(kXValor1, kYFilas[0],
               QStringLiteral("Y = ") + FormatoNumero(a.ordenada + 0.0, f3) +
                   (a.pendiente < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) +
                   FormatoNumero(std::fabs(a.pendiente), f3) + QStringLiteral(" X"),
               texto);
    l.TextoIzq(kXValor2, kYFilas[0],
               QStringLiteral("R² = ") + v("lblLnR2") + QStringLiteral("    s = ") + v("lblLnS"), texto);
    l.TextoIzq(kXValor1, kYFilas[1],
               v("lblLnLinealidad") + QStringLiteral("  (") + v("lblLnPctLin") + QStringLiteral(" %)"),
               texto);
    // The critical t has points − 2 degrees of freedom, e.g. 5 reference points give t(3, .975).
    l.TextoIzq(kXValor2, kYFilas[1],
               QStringLiteral("t(") + QString::number(a.puntos - 2) + QStringLiteral(", .975) = ") +
                   v("lblLnTCrit"),
               texto);
    // A significant test is written in the non-linear colour and a non-significant one in the
    // linear colour.
    auto prueba = [&](double x, const char* simbolo, const char* etiqueta, bool significativa) {
        l.TextoIzq(x, kYFilas[2],
                   QString::fromLatin1(simbolo) + v(etiqueta) + QStringLiteral("  ") +
                       Texto(kSeccion, significativa ? 18 : 19),
                   QColor::fromRgb(QRgb(significativa ? kColorNoLineal : kColorLineal)));
    };
    prueba(kXValor1, "t(b) = ", "lblLnTPend", a.pendienteSignificativa);
    prueba(kXValor2, "t(a) = ", "lblLnTOrd", a.ordenadaSignificativa);
    l.TextoIzq(kXValor1, kYFilas[3], v("lblLnSesgoProm"), texto);
    l.TextoIzq(kXValor2, kYFilas[3], v("Diagnostico"),
               QColor::fromRgb(QRgb(a.lineal ? kColorLineal : kColorNoLineal)));
}

} // namespace

RangoLinealidad RangoVerticalLinealidad(const AjusteLinealidad& a)
{
    // The range always includes 0 so the zero line lies inside the plot; it also takes in the
    // fitted line at both ends and every point of the band.
    RangoLinealidad g{std::min(a.yMin, 0.0), std::max(a.yMax, 0.0)};
    auto abarca = [&](double v) {
        g.yMin = std::min(g.yMin, v);
        g.yMax = std::max(g.yMax, v);
    };
    abarca(a.ordenada + a.pendiente * a.xMin);
    abarca(a.ordenada + a.pendiente * a.xMax);
    for (double v : a.inferior)
        abarca(v);
    for (double v : a.superior)
        abarca(v);
    if (g.yMax == g.yMin) { // every bias 0: a range round the zero line
        g.yMin -= 1;
        g.yMax += 1;
    }
    return g;
}

bool DibujaLinealidad(LienzoGraf& l, const DatosLinealidad& d)
{
    const EntradaLinealidad& e = d.entrada;
    // Needs at least one reference and at least one non-empty list of readings; otherwise it
    // returns false before anything is cleared or drawn.
    const bool hayLecturas = std::any_of(e.lecturas.begin(), e.lecturas.end(),
                                         [](const QVector<double>& v) { return !v.isEmpty(); });
    if (e.referencias.isEmpty() || !hayLecturas)
        return false;
    const AjusteLinealidad a = AjustaLinealidad(e);
    const int g = int(e.referencias.size());

    if (!l.papel().enPapel)
        l.Limpia();
    EncabezadoDatos encabezado = d.encabezado;
    encabezado.titulo = Texto(kSeccion, 12);
    l.EncabezadoGraf(encabezado);
    l.MarcoGraf(kXaLinea, kYaLinea, kXbLinea, kYbLinea, g, 11);

    // Axis titles: the reference value under the plot, the bias down the left side.
    const QColor rotulos = l.Color(kColRotulos);
    l.TextoCentro((kXaLinea + kXbLinea) / 2, kYbLinea + 26, Texto(kSeccion, 14), rotulos);
    const QString vertical = Texto(kSeccion, 13);
    const double alto = l.AltoTexto();
    // The vertical title is written one character per row, centred on the plot's mid-height.
    const double y0 = (kYaLinea + kYbLinea) / 2 - alto * vertical.size() / 2;
    for (qsizetype i = 0; i < vertical.size(); ++i)
        l.TextoCentro(14, y0 + alto * double(i), vertical.mid(i, 1), rotulos);

    if (a.calculable) {
        const RangoLinealidad rango = RangoVerticalLinealidad(a);
        // The reference indices are sorted by value (stable, so ties keep their input order) so
        // the band lines run left to right in any input order.
        QVector<int> orden(g);
        std::iota(orden.begin(), orden.end(), 0);
        std::stable_sort(orden.begin(), orden.end(),
                         [&](int i, int j) { return e.referencias[i] < e.referencias[j]; });
        auto polilinea = [&](const QVector<double>& v, const QColor& color) {
            // Joins neighbours in sorted order while reading v by the original index of each
            // reference.
            for (qsizetype k = 1; k < orden.size(); ++k) {
                const int i = orden[k - 1], j = orden[k];
                l.Linea(EnX(e.referencias[i], a), EnY(v[i], rango), EnX(e.referencias[j], a),
                        EnY(v[j], rango), color);
            }
        };

        l.EstiloLinea(kPunteada);
        polilinea(a.inferior, l.Color(kColBanda));
        polilinea(a.superior, l.Color(kColBanda));
        // The zero line is still drawn dotted because the style is reset to solid only after it.
        l.Linea(kXaLinea, EnY(0, rango), kXbLinea, EnY(0, rango), l.Color(kColCero));
        l.EstiloLinea(kSolida);
        // The fitted line spans the whole width, from xMin to xMax.
        l.Linea(kXaLinea, EnY(a.ordenada + a.pendiente * a.xMin, rango), kXbLinea,
                EnY(a.ordenada + a.pendiente * a.xMax, rango), l.Color(kColLinea));

        for (int j = 0; j < g; ++j)
            for (double v : e.lecturas[j])
                l.Marca(EnX(e.referencias[j], a), EnY(v - e.referencias[j], rango), kRadioPunto);
        const QColor media = l.Color(kColMedia);
        for (int j = 0; j < g; ++j) {
            const double x = EnX(e.referencias[j], a), y = EnY(a.sesgos[j], rango);
            // The average bias of each reference is a filled square 2 × kLadoMedia units wide.
            l.CajaSiempre(x - kLadoMedia, y - kLadoMedia, x + kLadoMedia, y + kLadoMedia, media, media);
        }

        l.RotulosEje(u'H', a.xMin, a.xMax, kXaLinea, kYbLinea + 12, kXbLinea, 0, g - 1, a.decimales, rotulos);
        l.RotulosEje(u'V', rango.yMin, rango.yMax, kXaLinea - 13, kYaLinea - 8, 0, kYbLinea - 8, 10,
                     a.decimales + 1, rotulos);
    }
    // The panel is drawn whether or not the fit is calculable, so the chart always shows its
    // results block.
    PanelLinealidad(l, a);
    return true;
}

GraficaEstudio GraficaLinealidad(std::function<EntradaLinealidad(const DatosGrafica&)> entrada,
                                 QString nombre)
{
    GraficaEstudio g;
    g.nombre = std::move(nombre);
    g.alias = {QStringLiteral("Linealidad"), QStringLiteral("Linearity")};
    // The input source is moved into the callback; the header comes from the data given on each
    // draw.
    g.dibuja = [entrada = std::move(entrada)](LienzoGraf& l, const DatosGrafica& dg) {
        if (!entrada)
            return false;
        DatosLinealidad d;
        d.entrada = entrada(dg);
        d.encabezado = dg.encabezado;
        return DibujaLinealidad(l, d);
    };
    return g;
}

} // namespace kem
