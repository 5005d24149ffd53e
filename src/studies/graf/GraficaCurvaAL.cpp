/*
 * Draws the gauge performance curve: probability of acceptance against the reference value. The
 * header is drawn before the data are checked, so a false return still leaves a cleared canvas
 * with its title. The horizontal scale covers the points, the three read values and the lower
 * limit. Guide lines and a text block mark Xt(0.005), Xt(0.5), Xt(0.995) and LI. The fitted normal
 * curve Φ(c + b x) is then traced in straight segments, and VGraf draws the points over it.
 */
#include "GraficaCurvaAL.h"

#include "Formatos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

namespace {

constexpr double kXa = 78, kYa = 112, kXb = 612, kYb = 430;

// Standard normal cumulative probability through erfc: z = 0 gives 0.5 and z = 1.96 gives about
// 0.975.
double Normal(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

} // namespace

bool CurvaDesempenoAL(LienzoGraf& l, const DatosCurvaAL& d)
{
    if (!l.papel().enPapel)
        l.Limpia();
    EncabezadoDatos e = d.encabezado;
    e.titulo = Texto(18, 37);
    l.EncabezadoGraf(e);
    // A curve needs at least one point and a finite slope above 0; the header stays on the canvas
    // when false is returned.
    if (d.puntos.isEmpty() || !(d.pendiente > 0) || !std::isfinite(d.pendiente) || !std::isfinite(d.ordenada))
        return false;

    // The scale takes the points, the three read values and the lower limit, with a margin.
    double xmin = d.xt005, xmax = d.xt995;
    for (const auto& p : d.puntos) {
        xmin = std::min(xmin, p.first);
        xmax = std::max(xmax, p.first);
    }
    xmin = std::min(xmin, d.limite);
    xmax = std::max(xmax, d.limite);
    // Adds 5 % of the span on each side, e.g. 9.9 to 10.1 becomes 9.89 to 10.11; equal values give
    // no span, and the check below then returns false, as it does for a NaN.
    const double margen = (xmax - xmin) * 0.05;
    xmin -= margen;
    xmax += margen;
    if (!(xmax > xmin))
        return false;
    // A span of 0.22 gives a tenth of 0.022, −log10 of 1.66, rounded up to 2, plus 1: 3 decimals,
    // kept within 1..6.
    const int decimales = std::clamp(int(std::ceil(-std::log10((xmax - xmin) / 10))) + 1, 1, 6);

    l.MarcoGraf(kXa, kYa, kXb, kYb, 10, 10);
    auto X = [&](double v) { return EscalaLineal(v, xmin, xmax, kXa, kXb); };
    // Probability 0 is at the bottom edge and 1 at the top edge.
    auto Y = [&](double p) { return EscalaLineal(p, 0, 1, kYb, kYa); };
    l.RotulosEje(u'V', 0, 1, kXa - 13, kYa - 6, 0, kYb - 6, 10, 1, l.Color(kColRotulos));
    l.RotulosEje(u'H', xmin, xmax, kXa, kYb + 14, kXb, 0, 5, decimales, l.Color(kColRotulos));
    l.TextoIzq(kXa - 8, kYa - 26, Texto(18, 39), l.Color(kColRotulos));
    l.TextoCentro((kXa + kXb) / 2, kYb + 30, Texto(18, 38), l.Color(kColRotulos));

    // Probabilities 0.005, 0.5 and 0.995 and their reference values.
    const struct
    {
        double p, x;
        const char* nombre;
    } marcas[] = {{0.005, d.xt005, "Xt(0.005)"}, {0.5, d.xt05, "Xt(0.5)"}, {0.995, d.xt995, "Xt(0.995)"}};
    l.EstiloLinea(2);
    // Each mark runs from the left axis at its probability across to its value, then down to the
    // horizontal axis.
    for (const auto& m : marcas) {
        l.Linea(kXa - 4, Y(m.p), X(m.x), Y(m.p), l.Color(kColCentro));
        l.Linea(X(m.x), Y(m.p), X(m.x), kYb + 4, l.Color(kColCentro));
    }
    l.EstiloLinea(3);
    // The lower limit LI is a vertical line across the whole plot height.
    l.Linea(X(d.limite), kYa - 4, X(d.limite), kYb + 4, l.Color(kColLimites));
    l.EstiloLinea(0);
    // The values read, in a block at the bottom right, where a rising curve leaves room.
    QStringList lineas;
    for (const auto& m : marcas)
        lineas << QString::fromLatin1(m.nombre) + QStringLiteral(" = ") +
                      FormatoNumero(m.x, QStringLiteral("#####0.0#####"));
    lineas << QStringLiteral("LI = ") + FormatoNumero(d.limite, QStringLiteral("#####0.0#####"));
    double ancho = 0;
    for (const QString& t : lineas)
        ancho = std::max(ancho, l.AnchoTexto(t));
    const double paso = l.AltoTexto() + 2;
    // The first of the four lines starts so that the last one ends 8 units above the bottom edge.
    double y = kYb - 8 - 4 * paso;
    // Over the lines it crosses: on paper without backgrounds a white box.
    l.CajaSiempre(kXb - 14 - ancho, y - 4, kXb - 4, kYb - 4,
                  l.Fondos() ? l.Color(kColFondoTexto) : QColor(Qt::white), l.Color(kColMarco));
    // The fourth line (i == 3) is LI and takes the colour of its limit line.
    for (int i = 0; i < lineas.size(); ++i, y += paso)
        l.TextoDer(kXb - 9, y, lineas[i], l.Color(i == 3 ? kColLimites : kColTextoBloque));

    // The fitted curve, then the points over it.
    double xa = xmin, ya = Normal(d.ordenada + d.pendiente * xa);
    // The curve is sampled at 201 evenly spaced x values over the scaled span and joined by 200
    // segments; with a positive slope it rises from left to right.
    for (int i = 1; i <= 200; ++i) {
        const double x = xmin + (xmax - xmin) * i / 200.0, y = Normal(d.ordenada + d.pendiente * x);
        l.Linea(X(xa), Y(ya), X(x), Y(y), l.Color(kColOperador1));
        xa = x;
        ya = y;
    }
    QVector<double> px, py;
    for (const auto& p : d.puntos) {
        px << p.first;
        py << p.second;
    }
    l.VGraf(px, py, kXa, kYa, kXb, kYb, xmax, xmin, 1, 0, l.Color(kColOperador1), false, true);
    return true;
}

} // namespace kem
