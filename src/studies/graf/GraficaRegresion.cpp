#include "GraficaRegresion.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kem {

namespace {

constexpr int kSolida = 0, kPunteada = 2;
constexpr double kRadioPunto = 3;
constexpr int kColLinea = 12, kColBanda = 13, kColCero = 14;
constexpr double kXRotulo = 90, kXValor1 = 230, kXValor2 = 410;
constexpr double kYFila1 = 406, kYFila2 = 428, kYFila3 = 450;

double Entero(double v)
{
    return std::round(v);
}

double EnX(double x, const ResultadoRegresion& r)
{
    return Entero(kXaRegre + (kXbRegre - kXaRegre) * Divide(x - r.xMin, r.xMax - r.xMin));
}

double EnY(double y, const RangoRegresion& g)
{
    return Entero(kYaRegre + (kYbRegre - kYaRegre) * (1 - Divide(y - g.yMin, g.yMax - g.yMin)));
}

// A dotted polyline through (x_j, v_j), the standards taken from left to right.
void Polilinea(LienzoGraf& l, const QVector<double>& x, const QVector<double>& v, const QVector<int>& orden,
               const ResultadoRegresion& r, const RangoRegresion& g, const QColor& color)
{
    for (qsizetype k = 1; k < orden.size(); ++k) {
        const int i = orden[k - 1], j = orden[k];
        l.Linea(EnX(x[i], r), EnY(v[i], g), EnX(x[j], r), EnY(v[j], g), color);
    }
}

void PanelRegresion(LienzoGraf& l, const ResultadoRegresion& r)
{
    l.Caja(kXaPanelRegre, kYaPanelRegre, kXbPanelRegre, kYbPanelRegre, l.Color(kColFondoTexto),
           QColor(Qt::black));
    const QColor texto = l.Color(kColTextoBloque);
    l.TextoIzq(kXRotulo, kYFila1, Texto(13, 3), texto);
    l.TextoIzq(kXRotulo, kYFila2, Texto(13, 4), texto);
    l.TextoIzq(kXRotulo, kYFila3, Texto(13, 5), texto);
    const auto& et = r.etiquetas;
    auto color = [&](const char* nombre) {
        const auto it = r.colores.find(QString::fromLatin1(nombre));
        return it == r.colores.end() ? texto : QColor::fromRgb(QRgb(*it));
    };
    l.TextoIzq(kXValor1, kYFila1, et.value(QStringLiteral("RegreN")), texto);
    if (!r.calculable) {
        l.TextoIzq(kXValor1, kYFila2, TextoNoCalculable(), texto);
        return;
    }
    const QString dos = QStringLiteral("  ");
    l.TextoIzq(kXValor2, kYFila1,
               QStringLiteral("t(") + QString::number(r.puntos - 2) + QStringLiteral(", .975) = ") +
                   et.value(QStringLiteral("RegreT")),
               QColor(Qt::black));
    l.TextoIzq(kXValor1, kYFila2, et.value(QStringLiteral("RegreEcuacion")), texto);
    l.TextoIzq(kXValor2, kYFila2,
               QStringLiteral("ta = ") + et.value(QStringLiteral("RegreTa")) + dos +
                   et.value(QStringLiteral("RegreTaDiag")),
               color("RegreTa"));
    l.TextoIzq(kXValor1, kYFila3, QStringLiteral("R² = ") + et.value(QStringLiteral("RegreR2")),
               color("RegreR2"));
    l.TextoIzq(kXValor2, kYFila3,
               QStringLiteral("tb = ") + et.value(QStringLiteral("RegreTb")) + dos +
                   et.value(QStringLiteral("RegreTbDiag")),
               color("RegreTb"));
}

} // namespace

RangoRegresion RangoVerticalRegresion(const ResultadoRegresion& r)
{
    RangoRegresion g{r.yMin, r.yMax};
    auto abarca = [&](double v) {
        g.yMin = std::min(g.yMin, v);
        g.yMax = std::max(g.yMax, v);
    };
    abarca(r.a + r.b * r.xMin);
    abarca(r.a + r.b * r.xMax);
    for (double v : r.inferior)
        abarca(v);
    for (double v : r.superior)
        abarca(v);
    return g;
}

bool DibujaRegresion(LienzoGraf& l, const DatosRegresion& d)
{
    const EntradaRegresion& e = d.entrada;
    const bool hayLecturas = std::any_of(e.lecturas.begin(), e.lecturas.end(),
                                         [](const QVector<double>& v) { return !v.isEmpty(); });
    if (e.patrones.isEmpty() || !hayLecturas)
        return false;
    const ResultadoRegresion r = CalculaRegresion(e);
    const int p = int(e.patrones.size());

    if (!l.papel().enPapel)
        l.Limpia();
    EncabezadoDatos encabezado = d.encabezado;
    encabezado.titulo = Texto(13, 0);
    l.EncabezadoGraf(encabezado);
    l.MarcoGraf(kXaRegre, kYaRegre, kXbRegre, kYbRegre, p, 11);

    // Axis titles: the standard value under the plot, the error down the left side.
    const QColor rotulos = l.Color(kColRotulos);
    l.TextoCentro((kXaRegre + kXbRegre) / 2, kYbRegre + 26, Texto(13, 2), rotulos);
    const QString vertical = Texto(13, 1);
    const double alto = l.AltoTexto();
    const double y0 = (kYaRegre + kYbRegre) / 2 - alto * vertical.size() / 2;
    for (qsizetype i = 0; i < vertical.size(); ++i)
        l.TextoCentro(14, y0 + alto * double(i), vertical.mid(i, 1), rotulos);

    if (r.calculable) {
        const RangoRegresion g = RangoVerticalRegresion(r);
        QVector<int> orden(p);
        std::iota(orden.begin(), orden.end(), 0);
        std::stable_sort(orden.begin(), orden.end(),
                         [&](int i, int j) { return e.patrones[i] < e.patrones[j]; });

        for (int j = 0; j < p; ++j)
            for (double lectura : e.lecturas[j])
                l.Marca(EnX(e.patrones[j], r), EnY(lectura - e.patrones[j], g), kRadioPunto);

        l.EstiloLinea(kSolida);
        l.Linea(kXaRegre, EnY(r.a + r.b * r.xMin, g), kXbRegre, EnY(r.a + r.b * r.xMax, g),
                l.Color(kColLinea));

        // The zero line may lie beyond the vertical range: the dotted lines stay inside the plot frame.
        l.pintor().save();
        l.pintor().setClipRect(
            QRectF(QPointF(kXaRegre - 8, kYaRegre - 9), QPointF(kXbRegre + 8, kYbRegre + 9)),
            Qt::IntersectClip);
        l.EstiloLinea(kPunteada);
        Polilinea(l, e.patrones, r.inferior, orden, r, g, l.Color(kColBanda));
        Polilinea(l, e.patrones, r.superior, orden, r, g, l.Color(kColBanda));
        Polilinea(l, e.patrones, QVector<double>(p, 0.0), orden, r, g, l.Color(kColCero));
        l.EstiloLinea(kSolida);
        l.pintor().restore();

        l.RotulosEje(u'H', r.xMin, r.xMax, kXaRegre, kYbRegre + 12, kXbRegre, 0, p - 1, r.decimales, rotulos);
        l.RotulosEje(u'V', g.yMin, g.yMax, kXaRegre - 13, kYaRegre - 8, 0, kYbRegre - 8, 10, r.decimales + 1,
                     rotulos);
    }
    PanelRegresion(l, r);
    return true;
}

GraficaEstudio GraficaRegresion(std::function<EntradaRegresion(const DatosGrafica&)> entrada, QString nombre)
{
    GraficaEstudio g;
    g.nombre = std::move(nombre);
    g.alias = {QStringLiteral("Regresion"), QStringLiteral("Regression")};
    g.dibuja = [entrada = std::move(entrada)](LienzoGraf& l, const DatosGrafica& dg) {
        if (!entrada)
            return false;
        DatosRegresion d;
        d.entrada = entrada(dg);
        d.encabezado = dg.encabezado;
        return DibujaRegresion(l, d);
    };
    return g;
}

} // namespace kem
