// The calibration regression: the fit, its band and tests against hand-checked and independently
// computed values, the panel's texts and colours, input it cannot fit, and the chart it draws.
#include "GraficaRegresion.h"
#include "Regresion.h"

#include "Estadistica.h"
#include "Hoja.h"
#include "TextosPrueba.h"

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

// n equal readings per standard, each the standard plus error(x).
EntradaRegresion ConErrores(const QVector<double>& patrones, int n,
                            const std::function<double(double)>& error, int decimales = 4)
{
    EntradaRegresion e;
    e.patrones = patrones;
    e.decimales = decimales;
    for (double x : patrones)
        e.lecturas.append(QVector<double>(n, x + error(x)));
    return e;
}

// P standards 10, 20, .., n readings each spread round the standard by a fixed pattern, every other
// standard 0.0005 higher.
EntradaRegresion Dispersas(int p, int n)
{
    EntradaRegresion e;
    for (int j = 0; j < p; ++j) {
        const double x = 10.0 * (j + 1);
        e.patrones.append(x);
        QVector<double> l;
        for (int i = 0; i < n; ++i)
            l.append(x + 0.001 * ((i * 7 + j * 3) % 5 - 2) + 0.0005 * (j % 2));
        e.lecturas.append(l);
    }
    return e;
}

bool HayNoFinito(const ResultadoRegresion& r)
{
    for (const QString& t : r.etiquetas)
        if (t.contains(QStringLiteral("nan")) || t.contains(QStringLiteral("inf")))
            return true;
    return false;
}

const QStringList kEtiquetas = {"RegreN",  "RegreT",  "RegreEcuacion", "RegreR2",
                                "RegreTa", "RegreTb", "RegreTaDiag",   "RegreTbDiag"};

} // namespace

class Regresion : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static inline TablaTextos textos_;
};

struct CasoPanel
{
    const char* nombre;
    EntradaRegresion entrada;
    QMap<QString, QString> textos; // expected panel texts (only those given)
    bool r2Bien, taBien, tbBien;   // green verdicts
    double s = -1;                 // expected residual spread (when >= 0)
};

// The cases whose results can be worked out by hand: the panel shows them with the right colours.
TEST_F(Regresion, PanelDeCasosConocidos)
{
    const QString bienA = Texto(13, 6), malA = Texto(13, 7), bienB = Texto(13, 8);
    const QVector<CasoPanel> casos = {
        {"readings equal to their standards",
         ConErrores(
             {1, 2, 3, 4, 5}, 3, [](double) { return 0.0; }, 3),
         {{"RegreN", "15 (5 x 3)"},
          {"RegreEcuacion", "Y = 0.00000 + 0.00000 X"},
          {"RegreR2", "0.000"},
          {"RegreTa", "0.000"},
          {"RegreTb", "0.000"},
          {"RegreTaDiag", bienA},
          {"RegreTbDiag", bienB}},
         false,
         true,
         true,
         0},
        {"errors growing linearly",
         ConErrores(
             {1, 2.5, 4, 7.5, 10}, 4, [](double x) { return 0.002 + 0.01 * x; }, 2),
         {{"RegreN", "20 (5 x 4)"},
          {"RegreEcuacion", "Y = 0.0020 + 0.0100 X"},
          {"RegreR2", "1.000"},
          {"RegreTa", "0.000"},
          {"RegreTb", "0.000"}},
         true,
         true,
         true,
         0},
        // A falling line shows " - " and the size of the slope.
        {"errors falling linearly",
         ConErrores(
             {1, 2, 3}, 2, [](double x) { return 0.73667 - 0.13167 * x; }, 3),
         {{"RegreN", "6 (3 x 2)"}, {"RegreT", "2.776"}, {"RegreEcuacion", "Y = 0.73667 - 0.13167 X"}},
         true,
         true,
         true,
         0},
        // Standards so large that the product of the sums of squares overflows: R² stays their ratio.
        {"standards near 1e150",
         [] {
             EntradaRegresion e;
             for (double x : {1e150, 2e150, 3e150}) {
                 e.patrones.append(x);
                 e.lecturas.append({x + 0.003 * x, x + 0.001 * x});
             }
             return e;
         }(),
         {{"RegreN", "6 (3 x 2)"}, {"RegreR2", "0.364"}, {"RegreTa", "0.000"}},
         false,
         true,
         true},
        {"five standards of ten readings",
         Dispersas(5, 10),
         {{"RegreN", "50 (5 x 10)"}, {"RegreT", "2.011"}},
         false,
         true,
         true},
        // Decimals below 1 and above 6 are taken as 1 and 6.
        {"decimals 0 taken as 1",
         ConErrores(
             {1, 2, 3}, 1, [](double x) { return 0.5 * x; }, 0),
         {{"RegreEcuacion", "Y = 0.000 + 0.500 X"}, {"RegreT", "12.706"}},
         true,
         true,
         true},
        {"decimals 9 taken as 6",
         ConErrores(
             {1, 2, 3}, 1, [](double x) { return 0.5 * x; }, 9),
         {{"RegreEcuacion", "Y = 0.00000000 + 0.50000000 X"}},
         true,
         true,
         true},
    };
    for (const CasoPanel& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoRegresion r = CalculaRegresion(c.entrada);
        ASSERT_TRUE(r.calculable);
        for (auto it = c.textos.begin(); it != c.textos.end(); ++it)
            EXPECT_EQ(r.etiquetas.value(it.key()), it.value()) << it.key().toStdString();
        if (c.s >= 0) {
            EXPECT_EQ(r.s, c.s);
        }
        auto verde = [](bool bien) { return bien ? kColorRegreBien : kColorRegreMal; };
        EXPECT_EQ(r.colores.value("RegreR2"), verde(c.r2Bien));
        EXPECT_EQ(r.colores.value("RegreTa"), verde(c.taBien));
        EXPECT_EQ(r.colores.value("RegreTaDiag"), verde(c.taBien));
        EXPECT_EQ(r.colores.value("RegreTb"), verde(c.tbBien));
        EXPECT_EQ(r.colores.value("RegreTbDiag"), verde(c.tbBien));
        EXPECT_EQ(r.etiquetas.value("RegreTaDiag"), c.taBien ? bienA : malA);
        EXPECT_FALSE(r.colores.contains("RegreT"));
        EXPECT_FALSE(HayNoFinito(r));
        // The band closes on the line when the fit is exact.
        if (c.s == 0) {
            for (int j = 0; j < r.inferior.size(); ++j)
                EXPECT_DOUBLE_EQ(r.inferior[j], r.superior[j]);
        }
    }
}

// A micrometer against five gauge blocks, three readings each, D = 3. The reference values come from
// tests/studies/datos/regresion_referencia.py: textbook least squares in exact fractions (centred
// sums, residuals of the mean errors about the line), with t(13, .975) = 2.160 from a printed table.
TEST_F(Regresion, CasoRealContraReferencia)
{
    EntradaRegresion e;
    e.patrones = {2.5, 5.1, 10.3, 15.0, 20.2};
    e.lecturas = {{2.502, 2.501, 2.504},
                  {5.103, 5.101, 5.104},
                  {10.304, 10.306, 10.303},
                  {15.006, 15.004, 15.007},
                  {20.207, 20.205, 20.209}};
    e.decimales = 3;
    const ResultadoRegresion r = CalculaRegresion(e);
    ASSERT_TRUE(r.calculable);
    auto cerca = [](double v, double ref) { EXPECT_NEAR(v, ref, 1e-9 * std::max(1.0, std::abs(ref))); };
    cerca(r.a, 0.0014911215223552547);
    cerca(r.b, 0.0002739056946934788);
    cerca(r.r2, 0.6344489515128298);
    cerca(r.s, 0.00016258006642508373);
    cerca(r.qxx, 207.468);
    EXPECT_DOUBLE_EQ(r.t, 2.160);
    const double inferior[] = {0.0019231863462116333, 0.0026812155166801243, 0.004155107195302963,
                               0.005409791134370855, 0.0067425597935237115};
    const double superior[] = {0.0024285851719662707, 0.0030948656139038696, 0.00446959316009321,
                               0.00578962275114402, 0.007305473316803343};
    ASSERT_EQ(r.inferior.size(), 5);
    for (int j = 0; j < 5; ++j) {
        cerca(r.inferior[j], inferior[j]);
        cerca(r.superior[j], superior[j]);
    }
    cerca(r.ta, 24.26662199729733);
    cerca(r.tb, 11.740259422880879);

    EXPECT_EQ(r.etiquetas.value("RegreN"), "15 (5 x 3)");
    EXPECT_EQ(r.etiquetas.value("RegreT"), "2.160");
    EXPECT_EQ(r.etiquetas.value("RegreEcuacion"), "Y = 0.00149 + 0.00027 X");
    EXPECT_EQ(r.etiquetas.value("RegreR2"), "0.634");
    EXPECT_EQ(r.etiquetas.value("RegreTa"), "24.267");
    EXPECT_EQ(r.etiquetas.value("RegreTb"), "11.740");
    EXPECT_EQ(r.etiquetas.value("RegreTaDiag"), Texto(13, 7));
    EXPECT_EQ(r.etiquetas.value("RegreTbDiag"), Texto(13, 9));
    EXPECT_EQ(r.colores.value("RegreR2"), kColorRegreMal);
    EXPECT_EQ(r.colores.value("RegreTa"), kColorRegreMal);
    EXPECT_EQ(r.colores.value("RegreTb"), kColorRegreMal);

    // The order of the standards does not change the fit.
    EntradaRegresion otra = e;
    std::swap(otra.patrones[0], otra.patrones[3]);
    std::swap(otra.lecturas[0], otra.lecturas[3]);
    const ResultadoRegresion r2 = CalculaRegresion(otra);
    EXPECT_EQ(r2.etiquetas, r.etiquetas);
    cerca(r2.inferior[3], inferior[0]);
}

struct CasoDegenerado
{
    const char* nombre;
    EntradaRegresion entrada;
    QString puntos; // RegreN: the counts when they are sound, else not computable
};

// Input that cannot be fitted: no number and no colour, every value "not computable".
TEST_F(Regresion, NoCalculable)
{
    const QString no = TextoNoCalculable();
    auto cero = [](double) { return 0.01; };
    EntradaRegresion desiguales = Dispersas(4, 3);
    desiguales.lecturas[2].removeLast();
    EntradaRegresion lecturaNan = Dispersas(4, 3);
    lecturaNan.lecturas[1][2] = kNan;
    EntradaRegresion patronInf = Dispersas(4, 3);
    patronInf.patrones[0] = kInf;
    EntradaRegresion sinLecturas = Dispersas(3, 2);
    for (auto& l : sinLecturas.lecturas)
        l.clear();
    EntradaRegresion faltaFila = Dispersas(3, 2);
    faltaFila.lecturas.removeLast();
    const QVector<CasoDegenerado> casos = {
        {"no standards", {}, no},
        {"one standard", ConErrores({5}, 10, cero), "10 (1 x 10)"},
        {"two standards", ConErrores({5, 10}, 10, cero), "20 (2 x 10)"},
        {"all standards equal", ConErrores({5, 5, 5, 5}, 3, cero), "12 (4 x 3)"},
        {"unequal reading counts", desiguales, no},
        {"readings missing for a standard", faltaFila, no},
        {"no readings", sinLecturas, no},
        {"a reading not a number", lecturaNan, "12 (4 x 3)"},
        {"a standard infinite", patronInf, "12 (4 x 3)"},
        {"sums overflow", ConErrores({1e200, 2e200, 3e200}, 2, cero), "6 (3 x 2)"},
        {"an error beyond the largest double",
         ConErrores({-1e308, 0, 1e308}, 1, [](double x) { return -2 * x; }), "3 (3 x 1)"},
    };
    for (const CasoDegenerado& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoRegresion r = CalculaRegresion(c.entrada);
        EXPECT_FALSE(r.calculable);
        EXPECT_TRUE(r.colores.isEmpty());
        EXPECT_EQ(r.etiquetas.keys(), [] {
            QStringList k = kEtiquetas;
            k.sort();
            return k;
        }());
        EXPECT_EQ(r.etiquetas.value("RegreN"), c.puntos);
        for (const QString& nombre : kEtiquetas)
            if (nombre != u"RegreN") {
                EXPECT_EQ(r.etiquetas.value(nombre), no) << nombre.toStdString();
            }
    }
}

// Rounding left by an exact fit is not taken for a spread: the tests stay 0 whatever the values.
TEST_F(Regresion, AjusteExactoSinRuido)
{
    for (double paso : {0.1, 0.3, 1.7, 1e-4, 123.456}) {
        SCOPED_TRACE(paso);
        const ResultadoRegresion r = CalculaRegresion(ConErrores(
            {paso, 2 * paso, 3.3 * paso, 7 * paso, 9.1 * paso}, 7, [](double x) { return 0.1 + 0.03 * x; }));
        ASSERT_TRUE(r.calculable);
        EXPECT_EQ(r.s, 0);
        EXPECT_EQ(r.etiquetas.value("RegreTa"), "0.000");
        EXPECT_EQ(r.etiquetas.value("RegreTb"), "0.000");
    }
}

// The chart.

namespace {

constexpr int kAncho = 1280, kAlto = 960; // twice the canvas
constexpr QRgb kCentinela = 0xff123456;
constexpr quint32 kFondo = 0xf0f0f0, kArea = 0xffffff, kRelleno = 0x0000ff, kPanel = 0xffffc0,
                  kLinea = 0xff8000;

JuegoColores Paleta()
{
    JuegoColores c{};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = 0x606060;
    c[kColFondo] = kFondo;
    c[kColArea] = kArea;
    c[kColRellenoMarca] = kRelleno;
    c[kColBordeMarca] = 0x000080;
    c[kColFondoTexto] = kPanel;
    c[12] = kLinea;
    c[13] = 0x00c0c0;
    c[14] = 0xc000c0;
    return c;
}

bool Cerca(QRgb pixel, quint32 color, int tolerancia = 40)
{
    const QColor q = QColor::fromRgb(pixel), c = QColor::fromRgb(QRgb(color));
    return std::abs(q.red() - c.red()) < tolerancia && std::abs(q.green() - c.green()) < tolerancia &&
           std::abs(q.blue() - c.blue()) < tolerancia;
}

struct Dibujo
{
    QImage imagen{kAncho, kAlto, QImage::Format_RGB32};
    bool dibujada = false;

    explicit Dibujo(const EntradaRegresion& e)
    {
        imagen.fill(kCentinela);
        const GraficaEstudio g = GraficaRegresion([&](const DatosGrafica&) { return e; });
        DatosGrafica d;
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

    // Pixels close to 'color' in the canvas box.
    int Cuenta(double x1, double y1, double x2, double y2, quint32 color) const
    {
        int n = 0;
        for (int y = int(2 * y1); y < int(2 * y2); ++y)
            for (int x = int(2 * x1); x < int(2 * x2); ++x)
                n += Cerca(imagen.pixel(x, y), color, 30);
        return n;
    }
};

} // namespace

TEST_F(Regresion, GraficaDibujaPuntosRectaYPanel)
{
    // Errors 0.01 x: the line rises from the bottom left to the top right corner of the plot.
    const EntradaRegresion e = ConErrores(
        {1, 2, 3, 4, 5}, 2, [](double x) { return 0.01 * x; }, 3);
    const Dibujo d(e);
    ASSERT_TRUE(d.dibujada);
    d.imagen.save(QStringLiteral("/tmp/regresion-exacta.png"));
    EXPECT_TRUE(Cerca(d.En(5, 90), kFondo));
    EXPECT_TRUE(Cerca(d.En(400, 470), kPanel));
    // A point at each standard, on the line (drawn over its centre): x = 84 + 526 (j - 1) / 4, y from
    // 348 up to 96.
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const double x = 84 + 526.0 * j / 4, y = 348 - 252.0 * j / 4;
        EXPECT_TRUE(Cerca(d.En(x, y + 2.2), kRelleno));
        if (j > 0 && j < 4) { // the ends sit on the frame's ticks
            EXPECT_TRUE(Cerca(d.En(x, y + 6), kArea));
        }
    }
    // The line through the points, and the plot bare away from it.
    EXPECT_GT(d.Cuenta(84, 96, 610, 348, kLinea), 300);
    EXPECT_TRUE(Cerca(d.En(84 + 526 * 0.75, 348 - 252 * 0.25), kArea));
    // The zero line lies beyond the range (above it for errors below zero): it stays inside the
    // plot frame, off the header band and the panel.
    for (double signo : {1.0, -1.0}) {
        SCOPED_TRACE(signo);
        const Dibujo fuera(ConErrores(
            {1, 2, 3, 4, 5}, 2, [&](double x) { return signo * 0.01 * x; }, 3));
        EXPECT_EQ(fuera.Cuenta(0, 0, 640, 86, 0xc000c0), 0);
        EXPECT_EQ(fuera.Cuenta(0, 358, 640, 480, 0xc000c0), 0);
    }
    // R² = 1 and both tests pass: green in the panel, no red.
    EXPECT_GT(d.Cuenta(228, 448, 629, 466, kColorRegreBien), 20);
    EXPECT_EQ(d.Cuenta(66, 398, 629, 475, kColorRegreMal), 0);

    // A slope the spread does not explain: the slope test fails, red in the panel.
    EntradaRegresion real = Dispersas(5, 10);
    for (int j = 0; j < 5; ++j)
        for (double& v : real.lecturas[j])
            v += 0.0003 * j;
    const Dibujo d2(real);
    ASSERT_TRUE(d2.dibujada);
    d2.imagen.save(QStringLiteral("/tmp/regresion-real.png"));
    EXPECT_GT(d2.Cuenta(408, 426, 629, 444, kColorRegreMal), 20);

    // The standards in another order draw the same chart: the band runs from left to right.
    EntradaRegresion otroOrden = real;
    std::rotate(otroOrden.patrones.begin(), otroOrden.patrones.begin() + 2, otroOrden.patrones.end());
    std::rotate(otroOrden.lecturas.begin(), otroOrden.lecturas.begin() + 2, otroOrden.lecturas.end());
    EXPECT_EQ(Dibujo(otroOrden).imagen, d2.imagen);
}

TEST_F(Regresion, GraficaSinAjusteOSinDatos)
{
    // Two standards: the frame and the panel, no points, the panel saying the fit cannot be computed.
    const Dibujo d(ConErrores({1, 2}, 3, [](double x) { return 0.01 * x; }));
    ASSERT_TRUE(d.dibujada);
    d.imagen.save(QStringLiteral("/tmp/regresion-nocalculable.png"));
    EXPECT_TRUE(Cerca(d.En(400, 470), kPanel));
    EXPECT_EQ(d.Cuenta(84, 96, 610, 348, kRelleno), 0);
    EXPECT_EQ(d.Cuenta(84, 96, 610, 348, kLinea), 0);

    // Nothing to draw: nothing drawn.
    EntradaRegresion vacias;
    vacias.patrones = {1, 2, 3};
    vacias.lecturas = {{}, {}, {}};
    for (const EntradaRegresion& e : {EntradaRegresion{}, vacias}) {
        const Dibujo nada(e);
        EXPECT_FALSE(nada.dibujada);
        EXPECT_TRUE(nada.Intacta());
    }
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
