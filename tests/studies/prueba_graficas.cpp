// Charts of the range and ANOVA worksheets: control limits, points, scales and the text block of the
// range method's X-R chart (and the limits and counts behind them); each operator's averages, colour
// and marker in the ANOVA chart.
#include "Anova.h"
#include "GraficasAnova.h"
#include "GraficasRangos.h"
#include "GraficaXR.h"
#include "Rangos.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <tuple>
#include <vector>

using namespace kem;

namespace {

constexpr int kAncho = 1280, kAlto = 960; // twice the canvas
constexpr QRgb kCentinela = 0xff123456;
constexpr quint32 kRelleno = 0xffff00, kLimites = 0xff00ff, kCentro = 0x00ffff, kSerie = 0x0000ff;

// A colour of its own for every role a test looks for.
JuegoColores Paleta()
{
    JuegoColores c{};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = 0x606060;
    c[kColFondo] = 0xf0f0f0;
    c[kColArea] = 0xffffff;
    c[kColZonaControl] = 0xd0ffd0;
    c[kColRellenoMarca] = kRelleno;
    c[kColBordeMarca] = 0x000000;
    c[kColFondoTexto] = 0xc0c0c0;
    c[kColEncabezado] = 0x808080;
    c[kColTextoBloque] = 0x000000;
    c[kColTextoEncabezado] = 0xffffff;
    c[kColLimites] = kLimites;
    c[kColCentro] = kCentro;
    c[kColOperador1] = kSerie;
    return c;
}

bool Cerca(QRgb pixel, quint32 color)
{
    const QColor q = QColor::fromRgb(pixel), c = QColor::fromRgb(QRgb(color));
    return std::abs(q.red() - c.red()) < 60 && std::abs(q.green() - c.green()) < 60 &&
           std::abs(q.blue() - c.blue()) < 60;
}

// A chart drawn on an image at twice the canvas; positions below are canvas units.
struct Dibujo
{
    JuegoColores colores;
    QImage imagen{kAncho, kAlto, QImage::Format_RGB32};
    bool dibujada = false;

    Dibujo(const JuegoColores& c, const std::function<bool(LienzoGraf&)>& dibuja) : colores(c)
    {
        imagen.fill(kCentinela);
        QPainter p(&imagen);
        LienzoGraf l(p, QRectF(0, 0, kAncho, kAlto), colores, FuenteGrafica{});
        dibujada = dibuja(l);
    }

    bool Intacta() const
    {
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (imagen.pixel(x, y) != kCentinela)
                    return false;
        return true;
    }

    // The pixel just below and right of a canvas point (inside any marker centred there).
    QRgb En(double x, double y) const { return imagen.pixel(int(2 * x + 1), int(2 * y + 1)); }

    // Whether a colour is within 'radio' of a point.
    bool Hay(quint32 color, double x, double y, double radio) const
    {
        for (int j = int(2 * (y - radio) + 1); j <= int(2 * (y + radio) + 1); ++j)
            for (int i = int(2 * (x - radio) + 1); i <= int(2 * (x + radio) + 1); ++i)
                if (Cerca(imagen.pixel(i, j), color))
                    return true;
        return false;
    }

    // Heights of the horizontal lines of a colour across x1..x2 between y1 and y2: runs of pixel rows
    // of which at least a third is that colour.
    std::vector<double> Lineas(quint32 color, double x1, double x2, double y1, double y2) const
    {
        std::vector<double> lineas;
        int desde = -1;
        for (int j = int(2 * y1); j <= int(2 * y2); ++j) {
            int n = 0;
            for (int i = int(2 * x1); i < int(2 * x2); ++i)
                n += Cerca(imagen.pixel(i, j), color);
            const bool linea = j < int(2 * y2) && n * 3 >= int(2 * (x2 - x1));
            if (linea && desde < 0)
                desde = j;
            if (!linea && desde >= 0) {
                lineas.push_back(((desde + j - 1) / 2.0 - 0.5) / 2); // the middle row, back to canvas units
                desde = -1;
            }
        }
        return lineas;
    }
};

// Position of a value on a scale running from vmin at y = yb up to vmax at y = ya.
double Nivel(double v, double vmin, double vmax, double ya, double yb)
{
    return yb - (v - vmin) / (vmax - vmin) * (yb - ya);
}

// Whether the scale at the left of a panel (both charts start theirs at x = 63) reads from vmin up to
// vmax, as the canvas draws one.
bool Escala(const Dibujo& dib, double vmin, double vmax, double ya, double yb, int decimales)
{
    const Dibujo esperada(dib.colores, [&](LienzoGraf& l) {
        l.Limpia();
        l.RotulosEje(u'V', vmin, vmax, 50, ya - 8, 0, yb - 8, 7, decimales, l.Color(kColRotulos));
        return true;
    });
    for (int y = int(2 * (ya - 10)); y < int(2 * (yb + 8)); ++y)
        for (int x = 0; x < 2 * 52; ++x)
            if (dib.imagen.pixel(x, y) != esperada.imagen.pixel(x, y))
                return false;
    return true;
}

// ---- The range worksheet

using Filas = std::vector<std::vector<double>>; // [operator][part]

// One panel of the chart: its limits and centre line as the study gives them, and its top and bottom.
struct PanelEsperado
{
    double lsc, centro, lic;
    double ya, yb;
};

struct CasoRangos
{
    const char* nombre;
    Filas lecturas;
    PanelEsperado medias, rangos;
    // The text block's values from top to bottom: maximum, UCL, mean, LCL, minimum, above, below
    // of the averages; points, subgroup size; UCL, maximum, mean, minimum, LCL, above, below of the ranges.
    std::array<const char*, 16> bloque;
};

const double kFilasBloque[16] = {115, 134, 153, 172, 191, 210, 229, 264,
                                 282, 337, 356, 375, 394, 413, 432, 451};

// Subgroups of the readings of every operator on a part: A2 = 1.880 (n = 2) and 1.023 (n = 3),
// D4 = 3.267 and 2.574, D3 = 0.
const CasoRangos kCasosRangos[] = {
    {"part 10 above both upper limits",
     {{9.95, 9.95, 9.95, 9.95, 9.95, 9.95, 9.95, 9.95, 9.95, 11.0},
      {10.05, 10.05, 10.05, 10.05, 10.05, 10.05, 10.05, 10.05, 10.05, 11.8}},
     {10.14 + 1.880 * 0.17, 10.14, 10.14 - 1.880 * 0.17, 95, 265},
     {3.267 * 0.17, 0.17, 0, 303, 465},
     {"11.400", "10.460", "10.140", "9.820", "10.000", "1  (10%)", "0  (0%)", "10", "2", "0.555", "0.800",
      "0.170", "0.100", "0.000", "1  (10%)", "0  (0%)"}},
    {"part 5 below the lower limit of the averages",
     {{4.9, 4.95, 4.85, 4.9, 3.9}, {5.0, 5.05, 5.0, 5.0, 4.0}, {5.1, 5.0, 5.15, 5.1, 4.1}},
     {4.8 + 1.023 * 0.2, 4.8, 4.8 - 1.023 * 0.2, 95, 265},
     {2.574 * 0.2, 0.2, 0, 303, 465},
     {"5.000", "5.005", "4.800", "4.595", "4.000", "0  (0%)", "1  (20%)", "5", "3", "0.515", "0.300", "0.200",
      "0.100", "0.000", "0  (0%)", "0  (0%)"}},
};

// A computed range study with two decimals.
struct EstudioRangos
{
    ArregloCeldas celdas;
    DatosGraficaRangos datos;

    explicit EstudioRangos(const Filas& lecturas)
    {
        const int n = int(lecturas.size()), p = int(lecturas[0].size());
        DimensionaTablaRangos(celdas, n);
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < p; ++i)
                celdas.PonCelda(FilaLecturaRangos(k + 1), rg::kColParte1 + i,
                                QString::number(lecturas[k][i]));
        const EntradaRangos e{QString::number(n), QString::number(p), QStringLiteral("1.0"),
                              QStringLiteral("5.15"), QStringLiteral("2")};
        const ResultadoRangos r = RecalculaRangos(celdas, e, nullptr);
        datos.celdas = &celdas;
        datos.operadores = r.operadores;
        datos.partes = r.partes;
        datos.decimales = r.decimales;
    }
};

Dibujo DibujoRangos(const DatosGraficaRangos& d)
{
    return Dibujo(Paleta(), [&](LienzoGraf& l) { return GVarProcRangos(l, d); });
}

// The text block as it should read: its two boxes and the given values, right-aligned.
Dibujo BloqueEsperado(const std::array<const char*, 16>& valores)
{
    return Dibujo(Paleta(), [&](LienzoGraf& l) {
        l.Caja(514, 86, 637, 474, l.Color(kColFondoTexto), Qt::black);
        l.Caja(514, 255, 637, 305, l.Color(kColEncabezado), Qt::black);
        for (int i = 0; i < 16; ++i) {
            const bool cuenta = kFilasBloque[i] > 255 && kFilasBloque[i] < 305;
            l.TextoDer(634, kFilasBloque[i], QString::fromUtf8(valores[i]),
                       l.Color(cuenta ? kColTextoEncabezado : kColTextoBloque));
        }
        return true;
    });
}

// ---- The ANOVA worksheet

// The sum rows of a computed ANOVA grid of 2 trials where operator k (0-based) averages
// 10 + k + p / 10 on part p (0-based): the series lie apart, each rising across the parts.
struct EstudioAnova
{
    ArregloCeldas celdas;
    DatosGraficaAnova datos;

    EstudioAnova(int n, int p)
    {
        DimensionaTablaAnova(celdas, n, 2);
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < p; ++i)
                celdas.PonCelda(FilaLecturaAnova(k + 1, 3, 2), anova::kColParte1 + i,
                                QString::number(2 * Media(k, i), 'f', 4));
        datos.celdas = &celdas;
        datos.operadores = n;
        datos.partes = p;
        datos.intentos = 2;
        datos.decimales = 4;
    }

    static double Media(int k, int p) { return 10 + k + p / 10.0; }
};

JuegoColores PaletaAnova()
{
    JuegoColores c = Paleta();
    c[kColSerieAnova1] = 0xff0000;
    c[kColSerieAnova1 + 1] = 0x00c000;
    c[kColSerieAnova1 + 2] = 0x0000ff;
    return c;
}

Dibujo DibujoAnova(const DatosGraficaAnova& d)
{
    return Dibujo(PaletaAnova(), [&](LienzoGraf& l) { return anova::GVarProc(l, d); });
}

} // namespace

TEST(GraficaXR, LimitesYPuntosFuera)
{
    // A2, D3, D4: 1.880, 0, 3.267 (n = 2); 0.577, 0, 2.114 (n = 5); 0.419, 0.076, 1.924 (n = 7).
    struct Caso
    {
        const char* nombre;
        int n;
        QVector<double> medias, rangos;
        double limites[4]; // UCL and LCL of the averages, of the ranges
        int fuera[4];      // averages above and below, ranges above and below
    } const casos[] = {
        {"on the limits is inside", 2, {1, 2, 3}, {0, 0, 0}, {2, 2, 0, 0}, {1, 1, 0, 0}},
        {"both sides", 5, {10.2, 9.8, 10.6}, {0.5, 0.3, 0.4}, {10.4308, 9.9692, 0.8456, 0}, {1, 1, 0, 0}},
        {"range below LCL", 7, {5, 5, 5, 5}, {1, 1, 1, 0.05}, {5.3195, 4.6805, 1.4671, 0.058}, {0, 0, 0, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SeccionXR x, r;
        LimitesXR(c.medias, c.rangos, c.n, x, r);
        const double limites[4] = {x.lsc, x.lic, r.lsc, r.lic};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(limites[i], c.limites[i], 2e-3) << "limit " << i;
        EXPECT_EQ(std::tuple(x.sobre, x.bajo, r.sobre, r.bajo),
                  std::tuple(c.fuera[0], c.fuera[1], c.fuera[2], c.fuera[3]));
        EXPECT_EQ(std::tuple(x.puntos, r.puntos), std::tuple(int(c.medias.size()), int(c.rangos.size())));
    }
}

TEST(GraficaXR, UnaSerieConRotulosPropios)
{
    DatosGraficaXR d;
    d.series = {SerieXR{{5.1, 5.3, 4.9, 5.0, 5.2}, {0.2, 0.4, 0.3, 0.1, 0.2}}};
    d.subgrupo = 4;
    const Dibujo numerada(Paleta(), [&](LienzoGraf& l) { return DibujaGraficaXR(l, d); });
    d.rotulos = {"3/ene", "4/ene", "5/ene", "8/ene", "9/ene"};
    const Dibujo fechada(Paleta(), [&](LienzoGraf& l) { return DibujaGraficaXR(l, d); });
    ASSERT_TRUE(numerada.dibujada && fechada.dibujada);

    // Only the labels under the average panel change.
    int enRotulos = 0, fuera = 0;
    for (int y = 0; y < kAlto; ++y)
        for (int x = 0; x < kAncho; ++x)
            if (numerada.imagen.pixel(x, y) != fechada.imagen.pixel(x, y))
                ++(y >= 2 * 274 && y < 2 * 292 ? enRotulos : fuera);
    EXPECT_GT(enRotulos, 0);
    EXPECT_EQ(fuera, 0);

    d.series += SerieXR{{5.0}, {0.1}};
    const Dibujo desigual(Paleta(), [&](LienzoGraf& l) { return DibujaGraficaXR(l, d); });
    EXPECT_FALSE(desigual.dibujada);
    EXPECT_TRUE(desigual.Intacta());
}

TEST(GraficaRangos, LimitesPuntosYBloqueDeTexto)
{
    constexpr double kXa = 63, kXb = 500;
    for (const CasoRangos& c : kCasosRangos) {
        SCOPED_TRACE(c.nombre);
        const EstudioRangos e(c.lecturas);
        const Dibujo dib = DibujoRangos(e.datos);
        ASSERT_TRUE(dib.dibujada);

        // The subgroups: the readings of every operator on each part.
        const int n = int(c.lecturas.size()), p = int(c.lecturas[0].size());
        std::vector<double> medias(p), rangos(p);
        for (int i = 0; i < p; ++i) {
            double suma = 0, mayor = -1e9, menor = 1e9;
            for (int k = 0; k < n; ++k) {
                suma += c.lecturas[k][i];
                mayor = std::max(mayor, c.lecturas[k][i]);
                menor = std::min(menor, c.lecturas[k][i]);
            }
            medias[i] = suma / n;
            rangos[i] = mayor - menor;
        }

        for (const auto& [panel, puntos] : {std::pair{c.medias, medias}, std::pair{c.rangos, rangos}}) {
            // The scale spans the points and the limits.
            const double vmin = std::min(panel.lic, *std::min_element(puntos.begin(), puntos.end()));
            const double vmax = std::max(panel.lsc, *std::max_element(puntos.begin(), puntos.end()));
            auto nivel = [&](double v) { return Nivel(v, vmin, vmax, panel.ya, panel.yb); };
            EXPECT_TRUE(Escala(dib, vmin, vmax, panel.ya, panel.yb, 2))
                << "scale of the panel at y " << panel.ya;

            const auto limites = dib.Lineas(kLimites, kXa - 4, kXb + 4, panel.ya - 9, panel.yb + 9);
            ASSERT_EQ(limites.size(), 2u) << "panel at y " << panel.ya;
            EXPECT_NEAR(limites[0], nivel(panel.lsc), 0.75) << "upper control limit, panel at y " << panel.ya;
            EXPECT_NEAR(limites[1], nivel(panel.lic), 0.75) << "lower control limit, panel at y " << panel.ya;
            const auto centro = dib.Lineas(kCentro, kXa, kXb, panel.ya - 9, panel.yb + 9);
            ASSERT_EQ(centro.size(), 1u) << "panel at y " << panel.ya;
            EXPECT_NEAR(centro[0], nivel(panel.centro), 0.75) << "centre line, panel at y " << panel.ya;

            auto punto = [&](int i) {
                return std::pair{std::nearbyint(kXa + i * (kXb - kXa) / (p - 1)),
                                 std::nearbyint(nivel(puntos[i]))};
            };
            for (int i = 0; i < p; ++i) {
                const auto [x, y] = punto(i);
                EXPECT_TRUE(Cerca(dib.En(x, y), kRelleno)) << "no marker for part " << i + 1 << " at y " << y;
                if (i + 1 < p) {
                    const auto [x2, y2] = punto(i + 1);
                    EXPECT_TRUE(dib.Hay(kSerie, (x + x2) / 2, (y + y2) / 2, 1))
                        << "no line from part " << i + 1;
                }
            }
        }

        // The text block, row by row.
        const Dibujo esperado = BloqueEsperado(c.bloque);
        for (int i = 0; i < 16; ++i) {
            bool igual = true;
            for (int y = int(2 * (kFilasBloque[i] - 3)); y < int(2 * (kFilasBloque[i] + 16)) && igual; ++y)
                for (int x = 2 * 516; x < 2 * 636 && igual; ++x)
                    igual = dib.imagen.pixel(x, y) == esperado.imagen.pixel(x, y);
            EXPECT_TRUE(igual) << "text block row " << i + 1 << " does not read " << c.bloque[i];
        }
    }
}

TEST(GraficaRangos, SinPuntosNoDibujaNadaYExtremosSeDibujan)
{
    const EstudioRangos e({{1.0, 2.0, 3.0}, {1.5, 2.5, 3.5}});
    ArregloCeldas vacio, corta = e.celdas;
    corta.EliminaFilas(FilaRangosRangos(2), 1);
    const std::pair<const char*, std::function<void(DatosGraficaRangos&)>> sinPuntos[] = {
        {"no grid", [](DatosGraficaRangos& d) { d.celdas = nullptr; }},
        {"no operators", [](DatosGraficaRangos& d) { d.operadores = 0; }},
        {"6 operators", [](DatosGraficaRangos& d) { d.operadores = 6; }},
        {"no parts", [](DatosGraficaRangos& d) { d.partes = 0; }},
        {"11 parts", [](DatosGraficaRangos& d) { d.partes = 11; }},
        {"grid not laid out", [&](DatosGraficaRangos& d) { d.celdas = &vacio; }},
        {"grid for fewer operators", [](DatosGraficaRangos& d) { d.operadores = 3; }},
        {"grid without its ranges row", [&](DatosGraficaRangos& d) { d.celdas = &corta; }},
    };
    for (const auto& [nombre, cambia] : sinPuntos) {
        DatosGraficaRangos d = e.datos;
        cambia(d);
        const Dibujo dib = DibujoRangos(d);
        EXPECT_FALSE(dib.dibujada) << nombre;
        EXPECT_TRUE(dib.Intacta()) << nombre;
    }

    const std::pair<const char*, Filas> extremos[] = {
        {"one operator", {{1.0, 2.0, 3.0}}},
        {"one part", {{1.0}, {2.0}}},
        {"all readings equal", {{2.5, 2.5, 2.5}, {2.5, 2.5, 2.5}}},
    };
    for (const auto& [nombre, lecturas] : extremos) {
        const EstudioRangos x(lecturas);
        const Dibujo dib = DibujoRangos(x.datos);
        EXPECT_TRUE(dib.dibujada) << nombre;
        EXPECT_FALSE(dib.Intacta()) << nombre;
    }
}

TEST(GraficaAnova, CadaOperadorEnSuNivelConSuColorYSuMarca)
{
    constexpr double kXa = 63, kXb = 628, kYa = 95, kYb = 440;
    const quint32 colores[] = {0xff0000, 0x00c000, 0x0000ff};
    for (auto [n, p] : {std::pair{1, 4}, std::pair{2, 5}, std::pair{3, 10}, std::pair{3, 2}}) {
        SCOPED_TRACE(std::to_string(n) + " operators, " + std::to_string(p) + " parts");
        const EstudioAnova e(n, p);
        const Dibujo dib = DibujoAnova(e.datos);
        ASSERT_TRUE(dib.dibujada);

        // The scale runs from the lowest average (operator 1, part 1) to the highest.
        const double vmin = EstudioAnova::Media(0, 0), vmax = EstudioAnova::Media(n - 1, p - 1);
        EXPECT_TRUE(Escala(dib, vmin, vmax, kYa, kYb, 4));
        auto punto = [&](int k, int i) {
            return std::pair{std::nearbyint(kXa + i * (kXb - kXa) / (p - 1)),
                             std::nearbyint(Nivel(EstudioAnova::Media(k, i), vmin, vmax, kYa, kYb))};
        };
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < p; ++i) {
                const auto [x, y] = punto(k, i);
                EXPECT_TRUE(Cerca(dib.En(x, y), kRelleno)) << "operator " << k + 1 << " part " << i + 1;
                // Operator 2's square fills the corners that operator 1's circle leaves out.
                if (k < 2) {
                    EXPECT_EQ(Cerca(dib.En(x + 1.7, y + 1.7), kRelleno), k == 1)
                        << "marker of operator " << k + 1 << " part " << i + 1;
                }
                if (i + 1 < p) {
                    const auto [x2, y2] = punto(k, i + 1);
                    for (int otro = 0; otro < n; ++otro)
                        EXPECT_EQ(dib.Hay(colores[otro], (x + x2) / 2, (y + y2) / 2, 1), otro == k)
                            << "line of operator " << k + 1 << " from part " << i + 1 << ", colour "
                            << otro + 1;
                }
            }
    }
}

TEST(GraficaAnova, SinPuntosNoDibujaNada)
{
    const EstudioAnova e(2, 5);
    ArregloCeldas vacio;
    const std::pair<const char*, std::function<void(DatosGraficaAnova&)>> casos[] = {
        {"no grid", [](DatosGraficaAnova& d) { d.celdas = nullptr; }},
        {"no operators", [](DatosGraficaAnova& d) { d.operadores = 0; }},
        {"4 operators", [](DatosGraficaAnova& d) { d.operadores = 4; }},
        {"no parts", [](DatosGraficaAnova& d) { d.partes = 0; }},
        {"11 parts", [](DatosGraficaAnova& d) { d.partes = 11; }},
        {"no trials", [](DatosGraficaAnova& d) { d.intentos = 0; }},
        {"grid not laid out", [&](DatosGraficaAnova& d) { d.celdas = &vacio; }},
        {"grid for fewer operators", [](DatosGraficaAnova& d) { d.operadores = 3; }},
        {"grid for fewer trials", [](DatosGraficaAnova& d) { d.intentos = 3; }},
    };
    for (const auto& [nombre, cambia] : casos) {
        DatosGraficaAnova d = e.datos;
        cambia(d);
        const Dibujo dib = DibujoAnova(d);
        EXPECT_FALSE(dib.dibujada) << nombre;
        EXPECT_TRUE(dib.Intacta()) << nombre;
    }
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
