// The histogram chart: bins and counts for an interval count, the interval box, the whole-number
// count scale, the bar shading, and the bars it paints through a worksheet's chart.
#include "Histograma.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace kem;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct CasoClases
{
    const char* nombre;
    QVector<double> lecturas;
    int intervalos;
    bool hay;
    QVector<int> cuentas;
    double minimo = 0, maximo = 0, ancho = 0;
};

TEST(ClasificaHistograma, BinsAndCounts)
{
    const QVector<CasoClases> casos = {
        // h = 1, w = 2: 2 and 4 lie half-way and go to the even bin.
        {"three bins", {1, 2, 3, 4, 5}, 3, true, {2, 1, 2}, 1, 5, 2},
        // An even count gives the next odd one: one reading per bin.
        {"four gives five", {5, 4, 3, 2, 1}, 4, true, {1, 1, 1, 1, 1}, 1, 5, 1},
        {"twenty-one bins",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         21,
         true,
         {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
         0,
         10,
         0.5},
        {"all equal in the middle bin", {7, 7, 7}, 11, true, {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}, 7, 7, 0},
        {"wholly below zero", {-10, -8, -6, -4, -2, -3.1}, 5, true, {1, 1, 1, 2, 1}, -10, -2, 2},
        {"non-finite readings left out", {kNan, 1, kInf, 3, -kInf}, 3, true, {1, 0, 1}, 1, 3, 1},
        {"two intervals", {1, 2, 3}, 2, false, {}},
        {"twenty-two intervals", {1, 2, 3}, 22, false, {}},
        {"one reading", {4}, 11, false, {}},
        {"one finite reading", {kNan, 4, kInf}, 11, false, {}},
        {"no readings", {}, 11, false, {}},
    };
    for (const CasoClases& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::optional<ClasesHistograma> r = ClasificaHistograma(c.lecturas, c.intervalos);
        ASSERT_EQ(r.has_value(), c.hay);
        if (!r)
            continue;
        EXPECT_EQ(r->cuentas, c.cuentas);
        EXPECT_EQ(r->Intervalos(), 2 * r->mitad + 1);
        EXPECT_DOUBLE_EQ(r->minimo, c.minimo);
        EXPECT_DOUBLE_EQ(r->maximo, c.maximo);
        EXPECT_DOUBLE_EQ(r->ancho, c.ancho);
        // The first and last bins are centred on the extreme readings.
        EXPECT_DOUBLE_EQ(r->Centro(0), c.minimo);
        EXPECT_DOUBLE_EQ(r->Centro(r->Intervalos() - 1), c.maximo);
    }
}

TEST(ClasificaHistograma, ExtremeReadingsStayFinite)
{
    const double m = std::numeric_limits<double>::max();
    const std::optional<ClasesHistograma> r = ClasificaHistograma({-m, 0, m}, 3);
    ASSERT_TRUE(r);
    EXPECT_TRUE(std::isfinite(r->ancho));
    EXPECT_EQ(r->cuentas, QVector<int>({1, 1, 1}));
}

TEST(IntervalosHistograma, BoxTexts)
{
    const QVector<std::pair<QString, std::optional<int>>> casos = {
        {"11", 11}, {"3", 3}, {"21", 21}, {" 4 ", 4},    {"21.5", 21}, {"2", {}},   {"22", {}}, {"0", {}},
        {"-5", {}}, {"", {}}, {"x", {}},  {"1e400", {}}, {"nan", {}},  {"inf", {}}, {"5x", {}},
    };
    for (const auto& [texto, esperado] : casos) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(IntervalosHistograma(texto), esperado);
    }
}

TEST(PasosEscalaEntera, StepsFromTheTopDown)
{
    EXPECT_EQ(PasosEscalaEntera(0, 5, 10), QVector<int>({5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(PasosEscalaEntera(0, 10, 10), QVector<int>({10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(PasosEscalaEntera(0, 15, 10), QVector<int>({15, 13, 11, 9, 7, 5, 3, 1}));
    EXPECT_EQ(PasosEscalaEntera(0, 25, 10), QVector<int>({25, 22, 19, 16, 13, 10, 7, 4, 1}));
    EXPECT_TRUE(PasosEscalaEntera(3, 3, 10).isEmpty());
}

TEST(Rectangulo, ShadingFromHalfWhiteToTheColour)
{
    const QColor azul(0, 0, 255);
    EXPECT_EQ(ColorDegradado(azul, 0, 50), QColor(128, 128, 255)); // 127.5 to the even number
    EXPECT_EQ(ColorDegradado(azul, 0.5, 50), QColor(64, 64, 255));
    EXPECT_EQ(ColorDegradado(azul, 1, 50), azul);
    EXPECT_EQ(ColorDegradado(azul, 0, 0), azul);
}

TEST(BarrasHistograma, OneBarPerBinWithReadings)
{
    ClasesHistograma c;
    c.mitad = 1;
    c.cuentas = {2, 0, 1};
    const QVector<BarraHistograma> b = BarrasHistograma(c);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].x1, 72);
    EXPECT_EQ(b[0].x2, 248);
    EXPECT_EQ(b[0].y1, 102); // the tallest bar
    EXPECT_EQ(b[1].x1, 432);
    EXPECT_EQ(b[1].x2, 608);
    EXPECT_EQ(b[1].y1, 256);
    EXPECT_EQ(b[1].y2, 407);
    // A single reading among very many still shows a bar.
    c.cuentas = {1000, 0, 1};
    ASSERT_EQ(BarrasHistograma(c).size(), 2);
    EXPECT_LT(BarrasHistograma(c)[1].y1, BarrasHistograma(c)[1].y2);
}

constexpr int kAncho = 1280, kAlto = 960; // twice the canvas
constexpr QRgb kCentinela = 0xff123456;
constexpr quint32 kArea = 0xffffff, kBarra = 0x00a000;
constexpr int kCampoIntervalos = 17;

JuegoColores Paleta()
{
    JuegoColores c{};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = 0x606060;
    c[kColFondo] = 0xf0f0f0;
    c[kColArea] = kArea;
    c[kColBordeMarca] = kBarra;
    return c;
}

bool Cerca(QRgb pixel, quint32 color, int tolerancia = 40)
{
    const QColor q = QColor::fromRgb(pixel), c = QColor::fromRgb(QRgb(color));
    return std::abs(q.red() - c.red()) < tolerancia && std::abs(q.green() - c.green()) < tolerancia &&
           std::abs(q.blue() - c.blue()) < tolerancia;
}

// The histogram of a worksheet drawn at twice the canvas, its readings given and its interval box
// holding 'intervalos'.
struct Dibujo
{
    QImage imagen{kAncho, kAlto, QImage::Format_RGB32};
    bool dibujada = false;

    Dibujo(const QVector<double>& lecturas, const QString& intervalos)
    {
        imagen.fill(kCentinela);
        const GraficaEstudio g =
            GraficaHistograma([&](const DatosGrafica&) { return lecturas; }, kCampoIntervalos);
        const QMap<int, QString> campos = {{kCampoIntervalos, intervalos}};
        DatosGrafica d;
        d.campos = &campos;
        QPainter p(&imagen);
        LienzoGraf l(p, QRectF(0, 0, kAncho, kAlto), Paleta(), FuenteGrafica{});
        dibujada = g.dibuja(l, d);
    }

    bool Intacta() const
    {
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (imagen.pixel(x, y) != kCentinela)
                    return false;
        return true;
    }

    QRgb En(double x, double y) const { return imagen.pixel(int(2 * x), int(2 * y)); }
};

struct CasoDibujo
{
    const char* nombre;
    QVector<double> lecturas;
    QString intervalos;
    QVector<int> cuentas; // of the bins, left to right; empty: nothing drawn
};

// Each bin with readings has a bar in its column, full colour at its foot and lighter near its top,
// as high as its count against the largest; an empty bin leaves the plot area bare.
TEST(GraficaHistograma, PaintsABarPerBinWithReadings)
{
    const QVector<CasoDibujo> casos = {
        {"five bins", {1, 1, 1, 2, 4, 4, 5, 5, 5, 5}, "5", {3, 1, 0, 2, 4}},
        {"three bins, negative", {-3, -3, -1}, "3", {2, 0, 1}},
        {"all equal", {2.5, 2.5, 2.5, 2.5}, "11", {0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}},
        {"twenty-one bins", {0, 20}, "21", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"interval box 2", {1, 2, 3}, "2", {}},
        {"interval box 22", {1, 2, 3}, "22", {}},
        {"interval box not a number", {1, 2, 3}, "x", {}},
        {"interval box empty", {1, 2, 3}, "", {}},
        {"one reading", {1}, "11", {}},
        {"no finite reading", {kNan, kInf}, "11", {}},
    };
    for (const CasoDibujo& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Dibujo d(c.lecturas, c.intervalos);
        if (c.cuentas.isEmpty()) {
            EXPECT_FALSE(d.dibujada);
            EXPECT_TRUE(d.Intacta());
            continue;
        }
        ASSERT_TRUE(d.dibujada);
        if (const QString capturas = qEnvironmentVariable("KEM_CAPTURAS"); !capturas.isEmpty())
            d.imagen.save(capturas + QStringLiteral("/histograma-%1.png").arg(c.intervalos));
        const int n = int(c.cuentas.size());
        const int cmax = *std::max_element(c.cuentas.begin(), c.cuentas.end());
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            const double x = kXaHisto + (k + 0.5) * (kXbHisto - kXaHisto) / n;
            if (c.cuentas[k] == 0) {
                EXPECT_TRUE(Cerca(d.En(x, kYbHisto - 6), kArea));
                continue;
            }
            const double arriba =
                kYaHisto + 4 + (kYbHisto - kYaHisto - 4) * (1.0 - double(c.cuentas[k]) / cmax);
            EXPECT_TRUE(Cerca(d.En(x, kYbHisto - 6), kBarra));
            const QColor cima = QColor::fromRgb(d.En(x, arriba + 3)),
                         pie = QColor::fromRgb(d.En(x, kYbHisto - 6));
            EXPECT_GT(cima.red(), pie.red() + 60);          // shaded towards white at the top
            EXPECT_TRUE(Cerca(d.En(x, arriba - 3), kArea)); // and no higher than its count
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
