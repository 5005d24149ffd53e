#include "GraficasAnova.h"

#include "Anova.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPolygonF>

namespace kem::anova {

namespace {

// The panel.
constexpr double kXa = 63, kXb = 628, kYa = 95, kYb = 440;
constexpr double kYPartes = 454;
constexpr double kRadioMarca = 2.6;

// The operator-part averages m[k][p] from the sum rows of the grid.
bool LeeMedias(const DatosGraficaAnova& e, QVector<QVector<double>>& medias)
{
    const int n = e.operadores, np = e.partes, nt = e.intentos;
    if (!e.celdas || n < 1 || np < 1 || nt < 1 || n > kMaxOperadores || np > kMaxPartes)
        return false;
    const ArregloCeldas& c = *e.celdas;
    if (c.FilaMin() > 0 || c.FilaMax() < n * (nt + 2) || c.ColMin() > 0 || c.ColMax() < kColSuma)
        return false;
    medias = QVector<QVector<double>>(n, QVector<double>(np));
    for (int k = 0; k < n; ++k) {
        const int fila = FilaLecturaAnova(k + 1, nt + 1, nt);
        for (int p = 0; p < np; ++p)
            medias[k][p] = ValCelda(c.Celda(fila, kColParte1 + p)) / nt; // not a number counts as 0
    }
    return true;
}

// Markers of operators 2 and 3 (operator 1 takes the circles of VGraf): a square reaching the
// marker radius from the point, or a small filled triangle inside a larger outlined one.
void Marca(LienzoGraf& l, int k, double x, double y)
{
    const QColor relleno = l.Color(kColRellenoMarca), borde = l.Color(kColBordeMarca);
    if (k == 1) {
        l.CajaSiempre(x - kRadioMarca, y - kRadioMarca, x + kRadioMarca, y + kRadioMarca, relleno, borde);
        return;
    }
    QPainter& p = l.pintor();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawPolygon(QPolygonF{{x, y - 2}, {x - 2, y + 2}, {x + 2, y + 2}});
    p.restore();
    l.Linea(x, y - 3, x - 3, y + 3, borde);
    l.Linea(x - 3, y + 3, x + 3, y + 3, borde);
    l.Linea(x + 3, y + 3, x, y - 3, borde);
}

} // namespace

bool GVarProc(LienzoGraf& l, const DatosGraficaAnova& d, QString* titulo)
{
    EncabezadoDatos encabezado = d.encabezado;
    encabezado.titulo = Texto(10, 15);
    if (titulo)
        *titulo = encabezado.titulo;

    QVector<QVector<double>> medias;
    if (!LeeMedias(d, medias))
        return false;
    const int n = int(medias.size()), np = int(medias[0].size());
    const int decimales = std::clamp(d.decimales, 1, 6);
    double vmin = medias[0][0], vmax = vmin;
    for (const auto& serie : medias)
        for (double v : serie) {
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
        }

    if (!l.papel().enPapel)
        l.Limpia();
    l.EncabezadoGraf(encabezado);
    l.MarcoGraf(kXa, kYa, kXb, kYb, np, 8);

    QVector<double> x(np);
    for (int p = 0; p < np; ++p)
        x[p] = p + 1;
    // Lines first, so no series hides the markers of another.
    l.EstiloLinea(0);
    for (int k = 0; k < n; ++k)
        l.VGraf(x, medias[k], kXa, kYa, kXb, kYb, np, 1, vmax, vmin, l.Color(kColSerieAnova1 + k), true,
                false);
    for (int k = 0; k < n; ++k) {
        if (k == 0) {
            l.VGraf(x, medias[k], kXa, kYa, kXb, kYb, np, 1, vmax, vmin, l.Color(kColSerieAnova1), false,
                    true);
            continue;
        }
        // The positions VGraf gives the points.
        for (int p = 0; p < np; ++p)
            Marca(l, k, std::nearbyint(kXa + (kXb - kXa) * Divide(x[p] - 1, np - 1)),
                  std::nearbyint(kYa + (kYb - kYa) * (1 - Divide(medias[k][p] - vmin, vmax - vmin))));
    }

    l.RotulosEje(u'V', vmin, vmax, kXa - 13, kYa - 8, 0, kYb - 8, 7, decimales, l.Color(kColRotulos));
    for (int p = 1; p <= np; ++p)
        l.TextoCentro(EscalaLineal(p, 1, np, kXa, kXb), kYPartes, FormatoNumero(p, QStringLiteral("##")),
                      l.Color(kColRotulos));
    return true;
}

bool EsGVarProc(const QString& nombre)
{
    return nombre.trimmed().compare(QLatin1String("GVarProc"), Qt::CaseInsensitive) == 0;
}

} // namespace kem::anova
