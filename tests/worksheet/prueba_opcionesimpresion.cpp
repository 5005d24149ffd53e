#include "OpcionesImpresion.h"

#include "ImprimeQt.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kem;

TEST(OpcionesImpresion, SinArchivoDaLosValoresPorOmision)
{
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
    OpcionesImpresion o = OpcionesImpresion::Predeterminadas(3);
    o.avanzar = 0;
    o.ranuras[1].fondos = 1;
    o.ranuras[2].anchoLineas = 2;
    ASSERT_TRUE(GuardaOpcionesImpresion(ruta, o));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(
        " 3 \r\n 0 \r\n 33 \r\n 0 \r\n 100 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 33 \r\n 33 "));
    OpcionesImpresion r = LeeOpcionesImpresion(ruta);
    EXPECT_EQ(r.cuenta, 3);
    EXPECT_EQ(r.avanzar, 0);
    EXPECT_FLOAT_EQ(r.ranuras[2].margenSup, 66);
    EXPECT_EQ(r.ranuras[1].fondos, 1);
    EXPECT_EQ(r.ranuras[2].anchoLineas, 2);
}

TEST(OpcionesImpresion, NumeroImpreso)
{
    EXPECT_EQ(NumeroImpreso(1), " 1 ");
    EXPECT_EQ(NumeroImpreso(33.5), " 33.5 ");
    EXPECT_EQ(NumeroImpreso(0.25), " .25 ");
    EXPECT_EQ(NumeroImpreso(-1), "-1 ");
}
