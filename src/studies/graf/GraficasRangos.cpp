#include "GraficasRangos.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Rangos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

namespace {

constexpr int kSolida = 0;
constexpr int kRayaPunto = 3;

constexpr double kXa = 63, kXb = 500;
constexpr double kYaMedias = 95, kYbMedias = 265;
constexpr double kYaRangos = 303, kYbRangos = 465;
constexpr double kYPartes = 276;

// One chart: its points, extremes, limits and counts outside them.
struct Seccion
{
    QVector<double> puntos;
    double maximo = 0, minimo = 0, media = 0, lsc = 0, lic = 0;
    int sobre = 0, bajo = 0;
    double Piso() const { return std::min(minimo, lic); }
    double Techo() const { return std::max(maximo, lsc); }
};

void Extremos(Seccion& s)
{
    s.maximo = *std::max_element(s.puntos.begin(), s.puntos.end());
    s.minimo = *std::min_element(s.puntos.begin(), s.puntos.end());
    double suma = 0;
    for (double v : s.puntos)
        suma += v;
    s.media = Divide(suma, double(s.puntos.size()));
}

void Cuenta(Seccion& s)
{
    s.sobre = int(std::count_if(s.puntos.begin(), s.puntos.end(), [&](double v) { return v > s.lsc; }));
    s.bajo = int(std::count_if(s.puntos.begin(), s.puntos.end(), [&](double v) { return v < s.lic; }));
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

void BloqueTexto(LienzoGraf& l, const Seccion& x, const Seccion& r, int puntos, int subgrupo, int d)
{
    l.Caja(514, 86, 637, 474, l.Color(kColFondoTexto), Qt::black);
    l.Caja(514, 255, 637, 305, l.Color(kColEncabezado), Qt::black);
    const QString fd1 = FormatoDecimales(d, 1);
    const QColor texto = l.Color(kColTextoBloque);
    auto fila = [&](double y, int entrada, const QString& valor, const QColor& color) {
        l.TextoIzq(519, y, Texto(10, entrada), color);
        if (!valor.isEmpty())
            l.TextoDer(634, y, valor, color);
    };
    auto valor = [&](double v) { return FormatoNumero(v, fd1); };
    fila(93, 1, {}, texto);
    fila(115, 3, valor(x.maximo), texto);
    fila(134, 4, valor(x.lsc), texto);
    fila(153, 5, valor(x.media), texto);
    fila(172, 6, valor(x.lic), texto);
    fila(191, 7, valor(x.minimo), texto);
    fila(210, 8, ConteoPorcentaje(x.sobre, puntos), texto);
    fila(229, 9, ConteoPorcentaje(x.bajo, puntos), texto);
    const QColor cuenta = l.Color(kColTextoEncabezado);
    fila(264, 12, Conteo(puntos), cuenta);
    fila(282, 13, Conteo(subgrupo), cuenta);
    fila(315, 2, {}, texto);
    fila(337, 4, valor(r.lsc), texto);
    fila(356, 10, valor(r.maximo), texto);
    fila(375, 5, valor(r.media), texto);
    fila(394, 11, valor(r.minimo), texto);
    fila(413, 6, valor(r.lic), texto);
    fila(432, 8, ConteoPorcentaje(r.sobre, puntos), texto);
    fila(451, 9, ConteoPorcentaje(r.bajo, puntos), texto);
}

// One panel: frame with a tick per part, the limits (with the band between them on the average
// chart), the points joined and marked, the scale at the left.
void Panel(LienzoGraf& l, double ya, double yb, const Seccion& s, bool banda, int d)
{
    const double vmin = s.Piso(), vmax = s.Techo();
    const int p = int(s.puntos.size());
    auto nivel = [&](double v) { return EscalaLineal(v, vmin, vmax, yb, ya); };
    l.MarcoGraf(kXa, ya, kXb, yb, p, 8);
    const double ysup = nivel(s.lsc), yinf = nivel(s.lic), ymedia = nivel(s.media);
    if (banda)
        l.Caja(kXa - 4, ysup, kXb + 4, yinf, l.Color(kColZonaControl), QColor());
    l.EstiloLinea(kSolida);
    l.Linea(kXa, ymedia, kXb, ymedia, l.Color(kColCentro));
    l.EstiloLinea(kRayaPunto);
    l.Linea(kXa - 4, ysup, kXb + 4, ysup, l.Color(kColLimites));
    l.Linea(kXa - 4, yinf, kXb + 4, yinf, l.Color(kColLimites));
    l.EstiloLinea(kSolida);
    QVector<double> x(p);
    for (int i = 0; i < p; ++i)
        x[i] = i + 1;
    l.VGraf(x, s.puntos, kXa, ya, kXb, yb, p, 1, vmax, vmin, l.Color(kColOperador1), true, true);
    l.RotulosEje(u'V', vmin, vmax, kXa - 13, ya - 8, 0, yb - 8, 7, d, l.Color(kColRotulos));
}

} // namespace

bool GVarProcRangos(LienzoGraf& l, const DatosGraficaRangos& d, QString* titulo)
{
    EncabezadoDatos encabezado = d.encabezado;
    encabezado.titulo = QStringLiteral("Kem. Medias y Rangos por Parte.");
    if (titulo)
        *titulo = encabezado.titulo;

    const int n = d.operadores, p = d.partes, dec = std::clamp(d.decimales, 1, 6);
    if (!d.celdas || n < 1 || n > rg::kMaxOperadores || p < 1 || p > rg::kMaxPartes)
        return false;
    const ArregloCeldas& c = *d.celdas;
    if (c.FilaMin() != 0 || c.FilaMax() < FilaRangosRangos(n) || c.ColMin() != 0 ||
        c.ColMax() < rg::kColUltima)
        return false;

    // The last computation, as the grid shows it.
    Seccion x, r;
    for (int i = 0; i < p; ++i) {
        x.puntos.append(ValCelda(c.Celda(FilaMediasRangos(n), rg::kColParte1 + i)));
        r.puntos.append(ValCelda(c.Celda(FilaRangosRangos(n), rg::kColParte1 + i)));
    }
    Extremos(x);
    Extremos(r);
    const double a2 = Divide(3, Stat_d2(n)) / std::sqrt(double(n));
    x.lsc = x.media + a2 * r.media;
    x.lic = x.media - a2 * r.media;
    r.lsc = Stat_dd4(n) * r.media;
    r.lic = std::max(0.0, Stat_dd3(n) * r.media);
    Cuenta(x);
    Cuenta(r);

    if (!l.papel().enPapel)
        l.Limpia();
    l.EncabezadoGraf(encabezado);
    Panel(l, kYaMedias, kYbMedias, x, true, dec);
    Panel(l, kYaRangos, kYbRangos, r, false, dec);
    for (int i = 1; i <= p; ++i)
        l.TextoCentro(EscalaLineal(i, 1, p, kXa, kXb), kYPartes, FormatoNumero(i, QStringLiteral("##")),
                      l.Color(kColRotulos));
    BloqueTexto(l, x, r, p, n, dec);
    return true;
}

} // namespace kem
