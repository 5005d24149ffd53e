#include "Lienzo.h"
#include "Textos.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

using namespace kem;

namespace {

// Colours easy to tell apart: index i is (10 i, 255 - 10 i, 7 i); the background is white.
JuegoColores Distintos()
{
    JuegoColores c{};
    for (int i = 0; i < 21; ++i)
        c[size_t(i)] = (quint32(10 * i) << 16) | (quint32(255 - 10 * i) << 8) | quint32(7 * i);
    c[kColFondo] = 0xffffff;
    return c;
}

QRgb Rgb(const JuegoColores& c, int i)
{
    return 0xff000000u | c[size_t(i)];
}

// A white 640 x 480 image with something drawn on the canvas that fills it.
QImage Dibuja(const std::function<void(LienzoGraf&)>& f, const PapelGraf& papel = {},
              const JuegoColores& colores = Distintos())
{
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    {
        LienzoGraf l(p, QRectF(0, 0, 640, 480), colores, FuenteGrafica(), papel);
        f(l);
    }
    p.end();
    return img;
}

// Whether a pixel is nearer to colour a than to colour b (thin lines on paper are blended).
bool MasCerca(QRgb p, QRgb a, QRgb b)
{
    auto d = [p](QRgb c) {
        const int r = qRed(p) - qRed(c), g = qGreen(p) - qGreen(c), z = qBlue(p) - qBlue(c);
        return r * r + g * g + z * z;
    };
    return d(a) < d(b);
}

// The box around every pixel that is not the background.
QRect Tinta(const QImage& img, QRgb fondo = qRgb(255, 255, 255))
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != fondo)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(Lienzo, EscalaLineal)
{
    struct Caso
    {
        double v, vmin, vmax, p0, p1, esperado;
    } casos[] = {
        {5, 0, 10, 100, 200, 150},
        {2.5, 0, 10, 400, 100, 325}, // inverted coordinate range (y grows downwards)
        {15, 0, 10, 100, 200, 250},  // outside the range: extrapolated
        {7, 7, 7, 30, 90, 30},       // empty range: no share
        {-4, -8, 0, 0, 640, 320},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(EscalaLineal(c.v, c.vmin, c.vmax, c.p0, c.p1), c.esperado) << c.v;
}

TEST(Lienzo, TextosRotulos)
{
    struct Caso
    {
        double vmin, vmax;
        int cuenta, decimales;
        QStringList esperado;
    } casos[] = {
        {0, 1, 2, 2, {"0.00", "0.50", "1.00"}},
        {2.5, 2.5, 1, 1, {"2.5", "2.6"}}, // equal values: widened by 0.1
        {3, 3, 4, 3, {"3.000", "3.025", "3.050", "3.075", "3.100"}},
        {0, 10, 2, 0, {"0", "5", "10"}},
        {0, 10, 2, -1, {"0", "5", "10"}},
        {-1, 1, 2, 6, {"-1.000000", "0.000000", "1.000000"}},
        {0.04, 0.06, 2, 1, {"0.0", "0.1", "0.1"}}, // half away from zero
        {1234.5, 1234.5, 0, 2, {"1234.50"}},       // a single label: vmin
        {0, 1, -1, 2, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextosRotulos(c.vmin, c.vmax, c.cuenta, c.decimales), c.esperado)
            << c.vmin << " " << c.vmax << " " << c.cuenta << " " << c.decimales;
}

TEST(Lienzo, FechaDelEncabezadoEnElIdiomaDeLosTextos)
{
    InstalaTextos(nullptr, 1);
    EXPECT_EQ(FechaGraf(QDate(2026, 12, 13)), QStringLiteral("13/dic/26"));
    EXPECT_EQ(FechaGraf(QDate(2005, 1, 7)), QStringLiteral("7/ene/05"));
    InstalaTextos(nullptr, 2);
    EXPECT_EQ(FechaGraf(QDate(2000, 8, 31)), QStringLiteral("31/aug/00"));
    InstalaTextos(nullptr, 1);
    EXPECT_EQ(FechaGraf(QDate()), QString());
}

TEST(Lienzo, SerieDeUnPuntoSoloLlevaSuMarca)
{
    const JuegoColores c = Distintos();
    const QVector<double> x{3}, y{5};
    const QImage sinMarca =
        Dibuja([&](LienzoGraf& l) { l.VGraf(x, y, 100, 100, 500, 400, 10, 0, 10, 0, Qt::red, true, false); });
    EXPECT_TRUE(Tinta(sinMarca).isNull()) << "a line was drawn for a single point";

    // Point at (100 + 400 * 0.3, 400 - 300 * 0.5) = (220, 250).
    const QImage conMarca =
        Dibuja([&](LienzoGraf& l) { l.VGraf(x, y, 100, 100, 500, 400, 10, 0, 10, 0, Qt::red, true, true); });
    EXPECT_EQ(conMarca.pixel(220, 250), Rgb(c, kColRellenoMarca));
    const QRect marca = Tinta(conMarca);
    EXPECT_LE(marca.width(), 8);
    EXPECT_LE(marca.height(), 8);
    EXPECT_TRUE(marca.contains(220, 250));
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 480; ++y)
            ASSERT_NE(conMarca.pixel(x, y), qRgb(255, 0, 0));
}

TEST(Lienzo, SerieUnidaPasaPorSusPuntos)
{
    const QImage img = Dibuja([](LienzoGraf& l) {
        l.VGraf({0, 10}, {0, 10}, 100, 100, 500, 400, 10, 0, 10, 0, Qt::red, true, false);
    });
    // From (100, 400) to (500, 100): its middle is (300, 250).
    const QRgb medio = img.pixel(300, 250);
    EXPECT_EQ(qRed(medio), 255);
    EXPECT_LT(qGreen(medio), 160);
    const QRect t = Tinta(img);
    EXPECT_TRUE(t.contains(QRect(QPoint(100, 100), QPoint(500, 400))));
    EXPECT_TRUE(QRect(QPoint(99, 99), QPoint(501, 401)).contains(t));
}

TEST(Lienzo, ValoresIgualesQuedanEnElBordeInferior)
{
    const JuegoColores c = Distintos();
    // The worksheets scale from the smallest to the largest value: here both are 4.2.
    const QVector<double> x{1, 2, 3, 4}, y{4.2, 4.2, 4.2, 4.2};
    const QImage img = Dibuja(
        [&](LienzoGraf& l) { l.VGraf(x, y, 60, 100, 580, 380, 5, 0, 4.2, 4.2, Qt::blue, true, true); });
    for (int i = 0; i < 4; ++i) {
        const int px = 60 + 104 * (i + 1);
        EXPECT_EQ(img.pixel(px, 380), Rgb(c, kColRellenoMarca)) << i;
        EXPECT_EQ(img.pixel(px, 240), qRgb(255, 255, 255)) << i;
    }
    const QRect tinta = Tinta(img);
    EXPECT_GE(tinta.top(), 376);
    EXPECT_LE(tinta.bottom(), 384);
}

TEST(Lienzo, PosicionesRedondeadasAEnteros)
{
    const JuegoColores c = Distintos();
    // x = 100 + 400 * 1 / 3 = 233.33 -> 233; y = 100 + 300 * (1 - 0.5) = 250.
    const QImage img = Dibuja(
        [&](LienzoGraf& l) { l.VGraf({1}, {1}, 100, 100, 500, 400, 3, 0, 2, 0, Qt::red, false, true); });
    const QRect marca = Tinta(img);
    EXPECT_EQ(marca.center(), QPoint(233, 250)) << marca.x() << "," << marca.y() << " " << marca.width();
    EXPECT_EQ(img.pixel(233, 250), Rgb(c, kColRellenoMarca));
}

TEST(Lienzo, FondoDelAreaSegunPantallaOPapel)
{
    const JuegoColores c = Distintos();
    struct Caso
    {
        const char* nombre;
        PapelGraf papel;
        bool relleno;
    } casos[] = {
        {"pantalla", {false, false, 1}, true},
        {"papel sin fondos", {true, false, 1}, false},
        {"papel con fondos", {true, true, 1}, true},
    };
    for (const Caso& k : casos) {
        const QImage img = Dibuja([](LienzoGraf& l) { l.MarcoGraf(100, 100, 500, 380, 5, 8); }, k.papel);
        const QRgb dentro = img.pixel(300, 200);
        EXPECT_EQ(dentro, k.relleno ? Rgb(c, kColArea) : qRgb(255, 255, 255)) << k.nombre;
        // The outline is drawn in every case, from (xa - 8, ya - 9) to (xb + 8, yb + 9).
        for (QPoint q : {QPoint(92, 200), QPoint(300, 91), QPoint(300, 389), QPoint(508, 200)}) {
            EXPECT_TRUE(MasCerca(img.pixel(q), Rgb(c, kColMarco), dentro))
                << k.nombre << " " << q.x() << "," << q.y();
            EXPECT_EQ(img.pixel(q + QPoint(2, 2) * (q.x() < 300 || q.y() < 200 ? -1 : 1)),
                      qRgb(255, 255, 255))
                << k.nombre;
        }
        if (!k.papel.enPapel) {
            EXPECT_EQ(img.pixel(92, 200), Rgb(c, kColMarco));
        }
    }
}

TEST(Lienzo, MarcasDelMarco)
{
    const JuegoColores c = Distintos();
    const QImage img = Dibuja([](LienzoGraf& l) { l.MarcoGraf(100, 100, 300, 240, 3, 3); });
    const QRgb marco = Rgb(c, kColMarco), area = Rgb(c, kColArea);
    // Vertical ticks at x = 100, 200, 300, 5 long from the top (y 91) and bottom (y 249) edges.
    for (int x : {100, 200, 300}) {
        EXPECT_EQ(img.pixel(x, 94), marco) << x;
        EXPECT_EQ(img.pixel(x, 246), marco) << x;
        EXPECT_EQ(img.pixel(x, 98), area) << x;
    }
    EXPECT_EQ(img.pixel(150, 94), area);
    // Horizontal ticks at y = 100, 170, 240, 4 long from the left (x 92) and right (x 308) edges.
    for (int y : {100, 170, 240}) {
        EXPECT_EQ(img.pixel(94, y), marco) << y;
        EXPECT_EQ(img.pixel(306, y), marco) << y;
        EXPECT_EQ(img.pixel(98, y), area) << y;
    }
    EXPECT_EQ(img.pixel(94, 135), area);

    // A single position sits at xa.
    const QImage una = Dibuja([](LienzoGraf& l) { l.MarcoGraf(100, 100, 300, 240, 1, 0); });
    EXPECT_EQ(una.pixel(100, 94), marco);
    EXPECT_EQ(una.pixel(300, 94), area);
}

TEST(Lienzo, TextosSeColocanPorSuBordeSuperior)
{
    struct Caso
    {
        int alineacion; // -1 left, 0 centre, 1 right
    } casos[] = {{-1}, {0}, {1}};
    for (const Caso& k : casos) {
        const QImage img = Dibuja([&](LienzoGraf& l) {
            const QString t = QStringLiteral("Kem 0.123");
            if (k.alineacion < 0)
                l.TextoIzq(300, 200, t, Qt::black);
            else if (k.alineacion == 0)
                l.TextoCentro(300, 200, t, Qt::black);
            else
                l.TextoDer(300, 200, t, Qt::black);
        });
        const QRect t = Tinta(img);
        // Arial 8 in canvas units: capitals about 8 high, starting a little below the top.
        EXPECT_GE(t.top(), 200) << k.alineacion;
        EXPECT_LE(t.top(), 204) << k.alineacion;
        EXPECT_GE(t.height(), 7) << k.alineacion;
        EXPECT_LE(t.height(), 11) << k.alineacion;
        const int borde = k.alineacion < 0 ? t.left() : k.alineacion > 0 ? t.right() : t.center().x();
        EXPECT_NEAR(borde, 300, 2) << k.alineacion;
    }
}

TEST(Lienzo, TextoNoPintaFondo)
{
    const QImage img = Dibuja([](LienzoGraf& l) {
        l.pintor().fillRect(QRectF(-1, -1, 642, 482), QColor(255, 0, 0));
        l.TextoIzq(10, 10, QStringLiteral("Gráfica WWW 123"), Qt::black);
    });
    int tinta = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = img.pixel(x, y);
            // Only red, black and their blends.
            ASSERT_EQ(qGreen(p), 0) << x << "," << y;
            ASSERT_EQ(qBlue(p), 0) << x << "," << y;
            tinta += qRed(p) < 128;
        }
    EXPECT_GT(tinta, 50);
}

TEST(Lienzo, RotulosVerticalesConRangoVacio)
{
    // Two labels, 2.50 at the bottom (top at y2 = 300) and 2.60 at the top (top at y = 100),
    // right-aligned at x = 200.
    const QImage img = Dibuja(
        [&](LienzoGraf& l) { l.RotulosEje(u'V', 2.5, 2.5, 200, 100, 0, 300, 1, 2, l.Color(kColRotulos)); });
    const QRect todo = Tinta(img);
    EXPECT_NEAR(todo.right(), 200, 2);
    EXPECT_GE(todo.top(), 100);
    EXPECT_LE(todo.top(), 104);
    EXPECT_GE(todo.bottom(), 300);
    EXPECT_LE(todo.bottom(), 314);
    EXPECT_TRUE(Tinta(img.copy(0, 150, 640, 100)).isNull()) << "nothing between the two labels";

    // Horizontal: centred at x, x + (x2 - x) / 2 and x2, at height y.
    const QImage h = Dibuja(
        [&](LienzoGraf& l) { l.RotulosEje(u'H', 0, 10, 100, 400, 500, 0, 2, 0, l.Color(kColRotulos)); });
    for (int cx : {100, 300, 500}) {
        const QRect r = Tinta(h.copy(cx - 40, 0, 80, 480)).translated(cx - 40, 0);
        EXPECT_NEAR(r.center().x(), cx, 3) << cx;
        EXPECT_GE(r.top(), 400) << cx;
    }
    const QImage otra =
        Dibuja([&](LienzoGraf& l) { l.RotulosEje(u'v', 0, 1, 200, 100, 0, 300, 7, 2, Qt::black); });
    EXPECT_TRUE(Tinta(otra).isNull());
}

TEST(Lienzo, AnchoDeLineaEnPapel)
{
    // Mean ink per unit of length of a horizontal line 400 long, in canvas pixels of the image
    // (96 dpi: a paper width unit of 0.2 mm is 0.756 pixels).
    auto tinta = [](const PapelGraf& papel, int estilo) {
        const QImage img = Dibuja(
            [&](LienzoGraf& l) {
                l.EstiloLinea(estilo);
                l.Linea(100, 240, 500, 240, Qt::black);
            },
            papel);
        double suma = 0;
        for (int y = 220; y < 260; ++y)
            for (int x = 150; x < 450; ++x)
                suma += (255 - qGray(img.pixel(x, y))) / 255.0;
        return suma / 300;
    };
    struct Caso
    {
        const char* nombre;
        PapelGraf papel;
        int estilo;
        double esperado;
    } casos[] = {
        {"pantalla, sólida", {false, false, 4}, 0, 1.0},
        {"papel, sólida ancho 4", {true, false, 4}, 0, 4 * 0.756},
        {"papel, sólida ancho 0", {true, false, 0}, 0, 0.756},
        {"papel, punteada ancho 4", {true, false, 4}, 2, 0.756 / 3},
        {"papel, raya-punto ancho 4", {true, false, 4}, 3, 0.756 * 5 / 9},
    };
    for (const Caso& k : casos)
        EXPECT_NEAR(tinta(k.papel, k.estilo), k.esperado, k.esperado * 0.25) << k.nombre;
}

TEST(Lienzo, BarraDeRangos)
{
    // Readings 4, 8, 6 on 0..10 over y 100..400: levels 280, 160, 220; the bar spans 160..280.
    for (bool enPapel : {false, true}) {
        const QImage img = Dibuja(
            [](LienzoGraf& l) {
                l.WBox({4, 8, 6}, 300, 100, 320, 400, 10, 0, QColor(0, 0, 255));
            },
            PapelGraf{enPapel, false, 1});
        EXPECT_EQ(img.pixel(310, 200), qRgb(0, 0, 255)) << enPapel;
        EXPECT_EQ(img.pixel(310, 250), qRgb(0, 0, 255)) << enPapel;
        for (int nivel : {160, 220, 280})
            EXPECT_TRUE(MasCerca(img.pixel(310, nivel), qRgb(0, 0, 0), qRgb(0, 0, 255))) << nivel;
        EXPECT_EQ(img.pixel(310, 150), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(310, 290), qRgb(255, 255, 255));
    }
}

TEST(Lienzo, EncabezadoYLimpiaSoloEnPantalla)
{
    const JuegoColores c = Distintos();
    EncabezadoDatos e;
    e.titulo = QStringLiteral("Kem. Run Chart by Part.");
    e.instrumento = QStringLiteral("CAL-001         Calibrador 0-150 SN 123");
    e.fecha = QDate(2026, 3, 5);
    for (bool enPapel : {false, true}) {
        const QImage img = Dibuja(
            [&](LienzoGraf& l) {
                l.Limpia();
                l.EncabezadoGraf(e);
            },
            PapelGraf{enPapel, false, 1});
        EXPECT_EQ(img.pixel(600, 300), enPapel ? qRgb(255, 255, 255) : Rgb(c, kColFondo)) << enPapel;
        EXPECT_EQ(img.pixel(400, 70), enPapel ? qRgb(255, 255, 255) : Rgb(c, kColEncabezado)) << enPapel;
        const QRgb banda = img.pixel(400, 70);
        EXPECT_TRUE(MasCerca(img.pixel(2, 40), qRgb(0, 0, 0), banda)) << enPapel;
        EXPECT_TRUE(MasCerca(img.pixel(637, 40), qRgb(0, 0, 0), banda)) << enPapel;
        EXPECT_EQ(img.pixel(638, 40), enPapel ? qRgb(255, 255, 255) : Rgb(c, kColFondo)) << enPapel;
        // The date ends at x 627 on the second line.
        const QRect fecha = Tinta(img.copy(500, 20, 136, 16), banda).translated(500, 20);
        EXPECT_NEAR(fecha.right(), 627, 2) << enPapel;
    }
}

TEST(Lienzo, ColorFueraDeRangoEsNegro)
{
    QImage img(4, 4, QImage::Format_RGB32);
    QPainter p(&img);
    LienzoGraf l(p, QRectF(0, 0, 4, 3), Distintos(), FuenteGrafica());
    EXPECT_EQ(l.Color(3).rgb(), Rgb(Distintos(), 3));
    EXPECT_EQ(l.Color(21), QColor(Qt::black));
    EXPECT_EQ(l.Color(-1), QColor(Qt::black));
}

TEST(Lienzo, CanvasEnUnRectanguloDelDispositivo)
{
    // The canvas mapped onto the top right quarter: canvas (x, y) is pixel (320 + x / 2, y / 2).
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(5, 5); // replaced by the canvas
    {
        LienzoGraf l(p, QRectF(320, 0, 320, 240), Distintos(), FuenteGrafica());
        l.CajaSiempre(300, 220, 340, 1000, Qt::red, QColor()); // clipped at the canvas
    }
    p.fillRect(QRect(0, 0, 1, 1), Qt::blue); // the painter's own transform is back
    p.end();
    EXPECT_EQ(img.pixel(480, 120), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(480, 230), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(480, 245), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(480, 100), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(AreaGrafica(QRectF(0, 0, 1000, 300)), QRectF(300, 0, 400, 300));
    EXPECT_EQ(AreaGrafica(QRectF(10, 20, 400, 600)), QRectF(10, 170, 400, 300));
}

TEST(Lienzo, GuardaGrafica)
{
    QTemporaryDir dir;
    const JuegoColores c = Distintos();
    auto dibuja = [](LienzoGraf& l) {
        l.Limpia();
        l.MarcoGraf(100, 100, 540, 400, 5, 8);
        l.TextoIzq(10, 10, QStringLiteral("Prueba"), l.Color(kColRotulos));
    };
    QString error;
    ASSERT_TRUE(GuardaGrafica(dir.filePath("g.png"), c, FuenteGrafica(), dibuja, &error))
        << error.toStdString();
    const QImage png(dir.filePath("g.png"));
    ASSERT_EQ(png.size(), QSize(1280, 960));
    EXPECT_EQ(png.pixel(640, 500), Rgb(c, kColArea));
    EXPECT_EQ(png.pixel(20, 900), Rgb(c, kColFondo));

    struct Caso
    {
        const char* archivo;
        QByteArray inicio;
        QByteArray contiene;
    } casos[] = {{"g.PDF", "%PDF", "/MediaBox"}, {"g.svg", "<?xml", "viewBox=\"0 0 640 480\""}};
    for (const Caso& k : casos) {
        ASSERT_TRUE(GuardaGrafica(dir.filePath(k.archivo), c, FuenteGrafica(), dibuja, &error))
            << error.toStdString();
        QFile f(dir.filePath(k.archivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        EXPECT_TRUE(datos.startsWith(k.inicio)) << k.archivo;
        EXPECT_TRUE(datos.contains(k.contiene)) << k.archivo;
    }

    EXPECT_FALSE(GuardaGrafica(dir.filePath("g.bmp"), c, FuenteGrafica(), dibuja, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("g.bmp")));
    EXPECT_FALSE(QFile::exists(dir.filePath("g.bmp")));
    error.clear();
    EXPECT_FALSE(GuardaGrafica(dir.filePath("no/existe/g.png"), c, FuenteGrafica(), dibuja, &error));
    EXPECT_FALSE(error.isEmpty());
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
