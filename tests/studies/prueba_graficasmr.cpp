#include "GraficasMR.h"
#include "MediasRangos.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

using namespace kem;

namespace {

constexpr int kAncho = 1280, kAlto = 960; // twice the canvas
constexpr QRgb kCentinela = 0xff123456;

// Greys for every role, and three pure colours that only the operator series use.
JuegoColores Paleta()
{
    JuegoColores c{};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = 0x101010u * quint32(4 + i % 8);
    c[kColFondo] = 0xf0f0f0;
    c[kColArea] = 0xffffff;
    c[kColRellenoMarca] = 0xffffff;
    c[kColOperador1] = 0x0000ff;
    c[kColOperador1 + 1] = 0xff0000;
    c[kColOperador1 + 2] = 0x00c800;
    return c;
}

// A computed study; 'lectura' gives the reading of operator k, trial t, part p (1-based).
struct Estudio
{
    ArregloCeldas celdas;
    DatosGraficaMR datos;

    Estudio(int n, int p, int t, const std::function<double(int, int, int)>& lectura)
    {
        DimensionaTablaMR(celdas, n, t);
        for (int k = 1; k <= n; ++k)
            for (int i = 1; i <= t; ++i)
                for (int q = 1; q <= p; ++q)
                    celdas.PonCelda(FilaLecturaMR(k, i, t), mr::kColParte1 + q - 1,
                                    QString::number(lectura(k, i, q), 'f', 4));
        const EntradaMR e{QString::number(n),    QString::number(p),     QString::number(t),
                          QStringLiteral("1.0"), QStringLiteral("5.15"), QStringLiteral("4")};
        const ResultadoMR r = RecalculaMR(celdas, e, nullptr);
        datos.celdas = &celdas;
        datos.operadores = r.operadores;
        datos.partes = r.partes;
        datos.intentos = r.intentos;
        datos.decimales = r.decimales;
        datos.encabezado.producto = QStringLiteral("Eje");
    }
};

double Variado(int k, int t, int p)
{
    return 10 + 0.1 * std::sin(p) + 0.01 * k + 0.004 * std::cos(7 * k + 3 * t + p);
}

struct Dibujo
{
    QImage imagen{kAncho, kAlto, QImage::Format_RGB32};
    bool dibujada = false;

    Dibujo(GraficaMR cual, const DatosGraficaMR& d)
    {
        imagen.fill(kCentinela);
        QPainter p(&imagen);
        LienzoGraf l(p, QRectF(0, 0, kAncho, kAlto), Paleta(), FuenteGrafica{});
        dibujada = DibujaGraficaMR(l, cual, d);
    }

    bool Intacta() const
    {
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (imagen.pixel(x, y) != kCentinela)
                    return false;
        return true;
    }

    // Pixels close to a colour inside a rectangle of canvas units.
    int Pixeles(quint32 color, double x1, double y1, double x2, double y2) const
    {
        const QColor c = QColor::fromRgb(QRgb(color));
        int n = 0;
        for (int y = int(y1 * 2); y < int(y2 * 2); ++y)
            for (int x = int(x1 * 2); x < int(x2 * 2); ++x) {
                const QColor q = QColor::fromRgb(imagen.pixel(x, y));
                if (std::abs(q.red() - c.red()) < 60 && std::abs(q.green() - c.green()) < 60 &&
                    std::abs(q.blue() - c.blue()) < 60)
                    ++n;
            }
        return n;
    }
};

const GraficaMR kTodas[] = {GraficaMR::Apilada,    GraficaMR::PorOperador, GraficaMR::Corrida,
                            GraficaMR::Dispersion, GraficaMR::Bigotes,     GraficaMR::Error};

} // namespace

TEST(GraficasMR, NombresYProcedimientosEnCualquierCaja)
{
    const QStringList nombres = NombresGraficasMR();
    ASSERT_EQ(nombres.size(), 6);
    for (int i = 0; i < nombres.size(); ++i) {
        EXPECT_EQ(GraficaMRDeNombre(nombres[i]), GraficaMR(i)) << nombres[i].toStdString();
        EXPECT_EQ(GraficaMRDeNombre(nombres[i].toUpper()), GraficaMR(i));
    }
    const std::pair<const char*, GraficaMR> procedimientos[] = {
        {"StackProc", GraficaMR::Apilada},        {"gvarproc", GraficaMR::PorOperador},
        {"RUNCHARTPROC", GraficaMR::Corrida},     {"ScatterProc", GraficaMR::Dispersion},
        {"whiskerProc", GraficaMR::Bigotes},      {"ErrorProc", GraficaMR::Error},
        {"x-r unstacked", GraficaMR::PorOperador}};
    for (const auto& [nombre, cual] : procedimientos)
        EXPECT_EQ(GraficaMRDeNombre(QLatin1String(nombre)), cual) << nombre;
    for (const char* malo : {"", "X-R", "Stack", "GVarProcs", "Scatter"})
        EXPECT_FALSE(GraficaMRDeNombre(QLatin1String(malo)).has_value()) << malo;
}

TEST(GraficasMR, SinPuntosNoDibujaNada)
{
    const Estudio e(2, 3, 2, Variado);
    ArregloCeldas vacio;
    struct Caso
    {
        const char* nombre;
        std::function<void(DatosGraficaMR&)> cambia;
    };
    const Caso casos[] = {
        {"no grid", [](DatosGraficaMR& d) { d.celdas = nullptr; }},
        {"no operators", [](DatosGraficaMR& d) { d.operadores = 0; }},
        {"no parts", [](DatosGraficaMR& d) { d.partes = 0; }},
        {"grid not laid out", [&](DatosGraficaMR& d) { d.celdas = &vacio; }},
        {"grid for fewer operators", [](DatosGraficaMR& d) { d.operadores = 3; }},
    };
    for (const Caso& c : casos) {
        DatosGraficaMR d = e.datos;
        c.cambia(d);
        for (GraficaMR cual : kTodas) {
            const Dibujo dib(cual, d);
            EXPECT_FALSE(dib.dibujada) << c.nombre << " chart " << int(cual);
            EXPECT_TRUE(dib.Intacta()) << c.nombre << " chart " << int(cual);
        }
    }
}

TEST(GraficasMR, CadaOperadorEnSuPanelConSuColor)
{
    const Estudio e(3, 5, 2, Variado);
    const JuegoColores c = Paleta();
    const double paneles[3][2] = {{55, 202}, {208, 355}, {361, 508}}; // frames of the three panels

    const Dibujo porOperador(GraficaMR::PorOperador, e.datos);
    ASSERT_TRUE(porOperador.dibujada);
    for (int panel = 0; panel < 3; ++panel)
        for (int k = 0; k < 3; ++k)
            for (auto [y1, y2] : {std::pair{86.0, 274.0}, std::pair{294.0, 474.0}}) {
                const int n =
                    porOperador.Pixeles(c[kColOperador1 + k], paneles[panel][0], y1, paneles[panel][1], y2);
                if (k == panel)
                    EXPECT_GT(n, 50) << "operator " << k + 1 << " missing from its panel, y " << y1;
                else
                    EXPECT_EQ(n, 0) << "operator " << k + 1 << " in panel " << panel + 1 << ", y " << y1;
            }

    // Stacked: every operator in the one average panel and the one range panel.
    const Dibujo apilada(GraficaMR::Apilada, e.datos);
    ASSERT_TRUE(apilada.dibujada);
    for (int k = 0; k < 3; ++k)
        for (auto [y1, y2] : {std::pair{86.0, 274.0}, std::pair{294.0, 474.0}})
            EXPECT_GT(apilada.Pixeles(c[kColOperador1 + k], 55, y1, 508, y2), 50) << "operator " << k + 1;

    // Scatter plot: in each part's band the operators' columns come in order A, B, C.
    const Dibujo dispersion(GraficaMR::Dispersion, e.datos);
    ASSERT_TRUE(dispersion.dibujada);
    const double banda = (629.0 - 60.0) / 5;
    for (int p = 0; p < 5; ++p)
        for (int k = 0; k < 3; ++k) {
            const double x = 60 + p * banda + k * banda / 3;
            EXPECT_GT(dispersion.Pixeles(c[kColOperador1 + k], x, 95, x + banda / 3, 450), 0)
                << "part " << p + 1 << " operator " << k + 1;
        }
}

TEST(GraficasMR, EstudiosExtremosSeDibujan)
{
    struct Caso
    {
        const char* nombre;
        int n, p, t;
        std::function<double(int, int, int)> lectura;
    };
    const Caso casos[] = {
        {"one part", 3, 1, 3, Variado},
        {"one operator", 1, 10, 2, Variado},
        {"one operator, one part", 1, 1, 2, Variado},
        {"all readings equal", 3, 10, 3, [](int, int, int) { return 2.5; }},
        {"all readings zero", 2, 4, 2, [](int, int, int) { return 0.0; }},
    };
    for (const Caso& c : casos) {
        const Estudio e(c.n, c.p, c.t, c.lectura);
        for (GraficaMR cual : kTodas) {
            const Dibujo dib(cual, e.datos);
            EXPECT_TRUE(dib.dibujada) << c.nombre << " chart " << int(cual);
            EXPECT_FALSE(dib.Intacta()) << c.nombre << " chart " << int(cual);
        }
    }
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
