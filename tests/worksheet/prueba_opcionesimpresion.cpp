/*
 * Tests the print options that are read from and written to a text file. The file is a list of
 * numbers, each written by NumeroImpreso and followed by CRLF: the count, then avanzar, then for
 * each slot its height, top, width, left, blancoYNegro, fondos and anchoLineas.
 * LeeOpcionesImpresion starts from the preset for the count and overwrites it with whatever fields
 * it can read. It then clamps the values through the same limits that LimitaRanura, LimitaCuenta
 * and LimitaAnchoLineas apply.
 */
#include "OpcionesImpresion.h"

#include "ImprimeQt.h"
#include <array>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

#include <gtest/gtest.h>

using namespace kem;

TEST(OpcionesImpresion, SinArchivoDaLosValoresPorOmision)
{
    // A missing file gives the single full-page slot with count 1, avanzar 1 and current slot 0.
    OpcionesImpresion o = LeeOpcionesImpresion("/no/existe/ZNIMPRE.VDK");
    EXPECT_EQ(o.cuenta, 1);
    EXPECT_EQ(o.avanzar, 1);
    EXPECT_EQ(o.actual, 0);
    EXPECT_FLOAT_EQ(o.ranuras[0].alto, 100);
    EXPECT_FLOAT_EQ(o.ranuras[0].ancho, 100);
    EXPECT_EQ(o.ranuras[0].blancoYNegro, 1);
    EXPECT_EQ(o.ranuras[0].fondos, 0);
    EXPECT_EQ(o.ranuras[0].anchoLineas, 1);
}

TEST(OpcionesImpresion, IdaYVueltaConElFormatoDeImpresion)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ZNIMPRE.VDK");
    // The preset for 3 stacks three slots of height 33, at tops 0, 33 and 66.
    OpcionesImpresion o = OpcionesImpresion::Predeterminadas(3);
    o.avanzar = 0;
    o.ranuras[1].fondos = 1;
    o.ranuras[2].anchoLineas = 2;
    ASSERT_TRUE(GuardaOpcionesImpresion(ruta, o));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Count 3, then avanzar 0, then the seven fields of slot 1 (33, 0, 100, 0, 1, 0, 1), then the
    // start of slot 2 (height 33, top 33).
    EXPECT_TRUE(f.readAll().startsWith(
        " 3 \r\n 0 \r\n 33 \r\n 0 \r\n 100 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 33 \r\n 33 "));
    OpcionesImpresion r = LeeOpcionesImpresion(ruta);
    EXPECT_EQ(r.cuenta, 3);
    EXPECT_EQ(r.avanzar, 0);
    // Slot 3's top margin of 66 was never set here, so it comes back from the preset through the
    // file.
    EXPECT_FLOAT_EQ(r.ranuras[2].margenSup, 66);
    EXPECT_EQ(r.ranuras[1].fondos, 1);
    EXPECT_EQ(r.ranuras[2].anchoLineas, 2);
}

TEST(OpcionesImpresion, NumeroImpreso)
{
    // A positive number gets a space on each side; a negative one puts its minus sign in place of
    // the leading space; a leading zero is dropped, so 0.25 prints as " .25 ".
    EXPECT_EQ(NumeroImpreso(1), " 1 ");
    EXPECT_EQ(NumeroImpreso(33.5), " 33.5 ");
    EXPECT_EQ(NumeroImpreso(0.25), " .25 ");
    EXPECT_EQ(NumeroImpreso(-1), "-1 ");
}

// The page limits of a slot: sizes 20..100, margins 0..80, then the margins pulled back onto the page.
TEST(OpcionesImpresion, LimitaRanura)
{
    struct Caso
    {
        const char* nombre;
        float alto, sup, ancho, izq;     // given
        float alto2, sup2, ancho2, izq2; // kept
    };
    // Examples: top 70 with height 60 gives 130, so the top drops to 40; top 95 clamps to 80
    // first, and 80 + 20 fits; a full height of 100 forces the top margin to 0.
    const Caso casos[] = {
        {"inside", 50, 50, 50, 50, 50, 50, 50, 50},
        {"height 10 raised to 20", 10, 0, 100, 0, 20, 0, 100, 0},
        {"sizes above 100", 150, 0, 101, 0, 100, 0, 100, 0},
        {"top + height > 100 reduces the top", 60, 70, 100, 0, 60, 40, 100, 0},
        {"left + width > 100 reduces the left", 100, 0, 50, 80, 100, 0, 50, 50},
        {"margins clamped, then reduced", 20, 95, 20, -5, 20, 80, 20, 0},
        {"full height leaves no top margin", 100, 30, 30, 75, 100, 0, 30, 70},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesImpresion::Ranura r;
        r.alto = c.alto;
        r.margenSup = c.sup;
        r.ancho = c.ancho;
        r.margenIzq = c.izq;
        // A line width of 3 is set only to check that LimitaRanura leaves the fields outside the
        // geometry unchanged.
        r.anchoLineas = 3;
        const OpcionesImpresion::Ranura l = LimitaRanura(r);
        EXPECT_FLOAT_EQ(l.alto, c.alto2);
        EXPECT_FLOAT_EQ(l.margenSup, c.sup2);
        EXPECT_FLOAT_EQ(l.ancho, c.ancho2);
        EXPECT_FLOAT_EQ(l.margenIzq, c.izq2);
        EXPECT_EQ(l.anchoLineas, 3);
    }
}

TEST(OpcionesImpresion, LimitaCuentaYAnchoLineas)
{
    // The count is kept within 1..4 and a fraction is cut off, so 2.9 gives 2; 1e300 still ends at
    // 4.
    const std::pair<double, int> cuentas[] = {{7, 4}, {0, 1},   {-3, 1}, {1, 1},
                                              {2, 2}, {2.9, 2}, {4, 4},  {1e300, 4}};
    for (auto [valor, cuenta] : cuentas)
        EXPECT_EQ(LimitaCuenta(valor), cuenta) << valor;
    // The line width is kept within 1..99.
    EXPECT_EQ(LimitaAnchoLineas(0), 1);
    EXPECT_EQ(LimitaAnchoLineas(3), 3);
    EXPECT_EQ(LimitaAnchoLineas(1e300), 99);
}

// The preset layouts per count; every slot black and white, no backgrounds, line width 1.
TEST(OpcionesImpresion, Predeterminadas)
{
    struct Caso
    {
        int pedida, cuenta;
        std::array<std::array<float, 4>, 4> ranuras; // height, top, width, left
    };
    const std::array<float, 4> llena{100, 0, 100, 0};
    // Count 4 gives a 2 x 2 grid, 9 is lowered to 4 and 0 is raised to 1; slots the count leaves
    // unused keep the full page.
    const Caso casos[] = {
        {1, 1, {llena, llena, llena, llena}},
        {2, 2, {{{50, 0, 100, 0}, {50, 50, 100, 0}, llena, llena}}},
        {3, 3, {{{33, 0, 100, 0}, {33, 33, 100, 0}, {33, 66, 100, 0}, llena}}},
        {4, 4, {{{50, 0, 50, 0}, {50, 0, 50, 50}, {50, 50, 50, 0}, {50, 50, 50, 50}}}},
        {9, 4, {{{50, 0, 50, 0}, {50, 0, 50, 50}, {50, 50, 50, 0}, {50, 50, 50, 50}}}},
        {0, 1, {llena, llena, llena, llena}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedida);
        const OpcionesImpresion o = OpcionesImpresion::Predeterminadas(c.pedida);
        EXPECT_EQ(o.cuenta, c.cuenta);
        EXPECT_EQ(o.actual, 0);
        for (size_t i = 0; i < 4; ++i) {
            const OpcionesImpresion::Ranura& r = o.ranuras[i];
            EXPECT_EQ((std::array<float, 4>{r.alto, r.margenSup, r.ancho, r.margenIzq}), c.ranuras[i]) << i;
            EXPECT_EQ(r.blancoYNegro, 1);
            EXPECT_EQ(r.fondos, 0);
            EXPECT_EQ(r.anchoLineas, 1);
        }
    }
}

// A slot on the preview page: a quarter-inch border, the rest shared by percent.
TEST(OpcionesImpresion, RectanguloRanura)
{
    OpcionesImpresion::Ranura r;
    // On an 8.5 x 11 page, the border leaves 8 x 10.5 to share. In the 11 x 8.5 case, the 10.5 x 8
    // area puts a 50% left margin at 0.25 + 5.25 = 5.5 and a 50% top at 0.25 + 4 = 4.25.
    EXPECT_EQ(RectanguloRanura(r, {8.5, 11}), QRectF(QPointF(0.25, 0.25), QPointF(8.25, 10.75)));
    r = {50, 50, 50, 50, 1, 0, 1};
    EXPECT_EQ(RectanguloRanura(r, {11, 8.5}), QRectF(QPointF(5.5, 4.25), QPointF(10.75, 8.25)));
}

// A damaged file never stops the program: fields without a number and missing fields take the
// preset of the count, the count and the check values are clamped, slots are kept on the page.
TEST(OpcionesImpresion, ArchivoDanado)
{
    using R = OpcionesImpresion::Ranura;
    struct Caso
    {
        const char* nombre;
        QByteArray contenido;
        int cuenta, avanzar;
        R ranura1, ranura2;
    };
    const R llena{100, 0, 100, 0, 1, 0, 1};
    // "values out of range": a count of -3 becomes 1, avanzar 7 becomes 1, height 200 becomes 100
    // and width 5 becomes 20. The left margin of 90 clamps to 80, which just fits beside a width
    // of 20. "leading numbers" reads " 2x" as 2 and "60abc" as 60.
    const Caso casos[] = {
        {"empty", "", 1, 1, llena, llena},
        {"garbage", "hello world\r\n\xff\x01,;\r\nzz\r\n", 1, 1, llena, llena},
        {"a count of 9 and nothing else", " 9 \r\n", 4, 1, {50, 0, 50, 0, 1, 0, 1}, {50, 0, 50, 50, 1, 0, 1}},
        {"slot 1 cut short, slot 2 missing",
         " 2 \r\n 0 \r\n 10 \r\n 95 \r\n",
         2,
         0,
         {20, 80, 100, 0, 1, 0, 1},
         {50, 50, 100, 0, 1, 0, 1}},
        {"values out of range",
         "-3\r\n 7 \r\n 200 \r\n-10 \r\n 5 \r\n 90 \r\n 2 \r\n-1 \r\n 0 \r\n",
         1,
         1,
         {100, 0, 20, 80, 1, 0, 1},
         llena},
        {"leading numbers",
         " 2x\r\n 0 \r\n 60abc \r\n 70 \r\n 1e999 \r\n 0 \r\n 1 \r\n 1 \r\n 4 \r\n",
         2,
         0,
         {60, 40, 100, 0, 1, 1, 4},
         {50, 50, 100, 0, 1, 0, 1}},
    };
    // One temporary file is rewritten and truncated for each case, so no case sees the contents of
    // the one before.
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ZNIMPRE.VDK");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        f.close();
        const OpcionesImpresion o = LeeOpcionesImpresion(ruta);
        EXPECT_EQ(o.cuenta, c.cuenta);
        EXPECT_EQ(o.avanzar, c.avanzar);
        // Only the first two slots are compared; the cases leave slots 3 and 4 to the preset.
        for (const auto& [i, esperada] : {std::pair{0, c.ranura1}, std::pair{1, c.ranura2}}) {
            const R& r = o.ranuras[size_t(i)];
            EXPECT_EQ(
                (std::array<float, 4>{r.alto, r.margenSup, r.ancho, r.margenIzq}),
                (std::array<float, 4>{esperada.alto, esperada.margenSup, esperada.ancho, esperada.margenIzq}))
                << "slot " << i + 1;
            EXPECT_EQ((std::array<int, 3>{r.blancoYNegro, r.fondos, r.anchoLineas}),
                      (std::array<int, 3>{esperada.blancoYNegro, esperada.fondos, esperada.anchoLineas}))
                << "slot " << i + 1;
        }
    }
}
