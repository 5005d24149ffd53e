#include "Histograma.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"

#include <algorithm>
#include <cmath>

namespace kem {

namespace {

constexpr int kColBarra = kColBordeMarca; // bar colour
constexpr int kFuerzaDegradado = 50;
constexpr int kPasosCuentas = 10;

double Redondea(double v) // halves to the even number
{
    return std::nearbyint(v);
}

} // namespace

int ClasesHistograma::CuentaMaxima() const
{
    return std::max(1, cuentas.isEmpty() ? 1 : *std::max_element(cuentas.begin(), cuentas.end()));
}

std::optional<ClasesHistograma> ClasificaHistograma(const QVector<double>& lecturas, int intervalos)
{
    if (intervalos < kIntervalosMin || intervalos > kIntervalosMax)
        return std::nullopt;
    QVector<double> v;
    for (double x : lecturas)
        if (std::isfinite(x))
            v.append(x);
    if (v.size() < 2)
        return std::nullopt;

    ClasesHistograma c;
    c.mitad = std::clamp(intervalos / 2, 1, 10);
    const int h = c.mitad;
    c.minimo = *std::min_element(v.begin(), v.end());
    c.maximo = *std::max_element(v.begin(), v.end());
    // Halving each end first keeps the width and centre finite for readings near the largest doubles.
    c.ancho = Divide(c.maximo / 2 - c.minimo / 2, double(h));
    if (!std::isfinite(c.ancho))
        return std::nullopt;
    const double centro = c.minimo / 2 + c.maximo / 2;
    c.cuentas = QVector<int>(2 * h + 1, 0);
    for (double x : v) {
        const int k = int(Redondea(std::clamp(Divide(x - centro, c.ancho), double(-h), double(h)) + h));
        ++c.cuentas[std::clamp(k, 0, 2 * h)];
    }
    return c;
}

std::optional<int> IntervalosHistograma(const QString& texto)
{
    bool valido = false;
    const double v = ValCelda(texto.trimmed(), &valido);
    if (!valido || texto.trimmed().isEmpty() || !std::isfinite(v) || v < kIntervalosMin ||
        v >= kIntervalosMax + 1)
        return std::nullopt;
    return int(v);
}

QVector<int> PasosEscalaEntera(double vmin, double vmax, int nmax)
{
    QVector<int> r;
    const double rango = vmax - vmin;
    if (rango == 0 || !std::isfinite(rango) || nmax < 1)
        return r;
    const int paso = rango < nmax ? 1 : std::max(1, int(std::floor(rango / nmax + 0.999999)));
    for (int v = int(Redondea(vmax)); v >= int(Redondea(vmin)); v -= paso)
        r.append(v);
    return r;
}

void EscalaEntera(LienzoGraf& l, QChar eje, double vmin, double vmax, double a, double y1, double b,
                  double y2, int nmax)
{
    const QColor color = l.Color(kColRotulos);
    auto texto = [](double v) { return FormatoNumero(v, QStringLiteral("#######0")); };
    const bool vertical = eje == u'V';
    if (vmax - vmin == 0) {
        if (vertical) {
            l.TextoDer(a, y1, texto(vmax), color);
            l.TextoDer(a, y2, texto(vmin), color);
        } else {
            l.TextoCentro(a, y1, texto(vmin), color);
            l.TextoCentro(b, y1, texto(vmax), color);
        }
        return;
    }
    for (int v : PasosEscalaEntera(vmin, vmax, nmax)) {
        const double p = Divide(v - vmin, vmax - vmin);
        if (vertical)
            l.TextoDer(a, Redondea(y2 - p * (y2 - y1)), texto(v), color);
        else
            l.TextoCentro(Redondea(a + p * (b - a)), y1, texto(v), color);
    }
}

QColor ColorDegradado(const QColor& color, double t, int fuerza)
{
    const float s = float(fuerza) / 100.0f;
    const float f = (1.0f - s) + float(t) * s;
    auto parte = [&](int c) { return std::clamp(int(Redondea(255.0 - (255.0 - c) * double(f))), 0, 255); };
    return QColor(parte(color.red()), parte(color.green()), parte(color.blue()));
}

void Rectangulo(LienzoGraf& l, double x1, double y1, double x2, double y2, const QColor& color, bool marco,
                int fuerza)
{
    l.EstiloLinea(0);
    if (y1 == y2) {
        l.Linea(x1, y1, x2, y1, color);
        return;
    }
    if (y1 > y2)
        std::swap(y1, y2);
    const double alto = y2 - y1;
    for (int i = 0;; ++i) {
        const double y = y1 + 0.4 * i;
        if (y > y2)
            break;
        l.Linea(x1, y, x2, y, ColorDegradado(color, (y - y1) / alto, fuerza));
    }
    if (marco)
        l.Caja(x1, y1, x2, y2, QColor(), QColor(Qt::black));
}

QVector<BarraHistograma> BarrasHistograma(const ClasesHistograma& c)
{
    QVector<BarraHistograma> barras;
    const int n = c.Intervalos();
    const double cmax = c.CuentaMaxima(), ancho = kXbHisto - kXaHisto;
    const double hueco = 1 + std::floor(ancho / 320);
    for (int k = 0; k < n; ++k) {
        if (c.cuentas[k] <= 0)
            continue;
        // Any bar with readings keeps at least a unit of height.
        const double arriba = std::min(
            std::floor(kYaHisto + 4 + (kYbHisto - kYaHisto - 4) * (1 - c.cuentas[k] / cmax)), kYbHisto - 4);
        barras.append({Redondea(hueco + kXaHisto + double(k) / n * ancho), arriba,
                       Redondea(kXaHisto - hueco + double(k + 1) / n * ancho), kYbHisto - 3});
    }
    return barras;
}

bool DibujaHistograma(LienzoGraf& l, const DatosHistograma& d)
{
    const std::optional<ClasesHistograma> c = ClasificaHistograma(d.lecturas, d.intervalos);
    if (!c)
        return false;
    const int n = c->Intervalos(), h = c->mitad, decimales = std::clamp(d.decimales, 1, 6);

    if (!l.papel().enPapel)
        l.Limpia();
    l.EncabezadoGraf(d.encabezado);
    l.MarcoGraf(kXaHisto, kYaHisto, kXbHisto, kYbHisto, n + 1, 9);

    const QColor barra = l.Color(kColBarra);
    for (const BarraHistograma& b : BarrasHistograma(*c))
        Rectangulo(l, b.x1, b.y1, b.x2, b.y2, barra, true, kFuerzaDegradado);

    EscalaEntera(l, u'V', 0, c->CuentaMaxima(), kXaHisto - 12, kYaHisto - 8, 0, kYbHisto - 8, kPasosCuentas);

    // The bin centres under their bars: the even bins on the first row, the odd ones on the second.
    const double paso = (kXbHisto - kXaHisto) / n;
    auto centroX = [&](int k) { return kXaHisto + (k + 0.5) * paso; };
    const QColor rotulos = l.Color(kColRotulos);
    if (c->ancho == 0) { // all readings equal: their value under the middle bar only
        l.RotulosEje(u'H', c->minimo, c->minimo, centroX(h), kYbHisto + d.rotulosY, centroX(h), 0, 0,
                     decimales, rotulos);
        return true;
    }
    l.RotulosEje(u'H', c->Centro(0), c->Centro(2 * h), centroX(0), kYbHisto + d.rotulosY, centroX(2 * h), 0,
                 h, decimales, rotulos);
    l.RotulosEje(u'H', c->Centro(1), c->Centro(2 * h - 1), centroX(1), kYbHisto + d.rotulosY + 14,
                 centroX(2 * h - 1), 0, h - 1, decimales, rotulos);
    return true;
}

GraficaEstudio GraficaHistograma(std::function<QVector<double>(const DatosGrafica&)> lecturas,
                                 int campoIntervalos, TituloHistograma titulo, QString nombre,
                                 double rotulosY)
{
    GraficaEstudio g;
    g.nombre = std::move(nombre);
    g.alias = {QStringLiteral("Histograma"), QStringLiteral("Histogram")};
    g.dibuja = [lecturas = std::move(lecturas), campoIntervalos, titulo, rotulosY](LienzoGraf& l,
                                                                                   const DatosGrafica& dg) {
        const std::optional<int> intervalos = IntervalosHistograma(dg.Campo(campoIntervalos));
        if (!intervalos || !lecturas)
            return false;
        DatosHistograma d;
        d.lecturas = lecturas(dg);
        d.intervalos = *intervalos;
        d.decimales = dg.resultado ? dg.resultado->decimales : 4;
        d.encabezado = dg.encabezado;
        d.encabezado.titulo = Texto(titulo.seccion, titulo.entrada);
        d.rotulosY = rotulosY;
        return DibujaHistograma(l, d);
    };
    return g;
}

} // namespace kem
