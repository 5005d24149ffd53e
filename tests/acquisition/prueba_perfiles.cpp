#include "Perfiles.h"

#include <gtest/gtest.h>

using namespace kem;

TEST(Perfiles, ClaveRevisadaCaracterPorCaracter)
{
    struct Caso
    {
        const char* clave;
        int posicion; // -1: accepted
        int codigo;
    };
    const Caso casos[] = {
        {"mx200", -1, 0},  {"DL-10", -1, 0}, {"QC_300", -1, 0}, {"", -1, 0},
        {"MX 200", 2, 32}, {"MX.2", 2, 46},  {" A", 0, 32},     {"AB/C.", 2, 47},
    };
    for (const Caso& c : casos) {
        const auto falla = RevisaClavePerfil(QString::fromLatin1(c.clave));
        if (c.posicion < 0) {
            EXPECT_FALSE(falla.has_value()) << c.clave;
            continue;
        }
        ASSERT_TRUE(falla.has_value()) << c.clave;
        EXPECT_EQ(falla->posicion, c.posicion) << c.clave;
        EXPECT_EQ(falla->codigo, c.codigo) << c.clave;
    }
    // A letter that upper-cases outside A-Z is refused.
    const auto enie = RevisaClavePerfil(QStringLiteral("caña"));
    ASSERT_TRUE(enie.has_value());
    EXPECT_EQ(enie->codigo, 0xF1);

    const auto punto = RevisaClavePerfil(QStringLiteral("MX.2"));
    EXPECT_EQ(
        TextoClaveInvalida(*punto, QStringLiteral("Carácter no válido en la clave:"), QStringLiteral("MX.2")),
        QStringLiteral("[ . ] (46) Carácter no válido en la clave: MX.2"));
}

TEST(Perfiles, ValoresDeUnPerfilNuevo)
{
    QStringList pares;
    for (const auto& [campo, valor] : ValoresPerfilNuevo())
        pares.append(campo + u'=' + valor);
    EXPECT_EQ(pares.join(u' '),
              QStringLiteral("DESCR=.. TIPOC=RS-232 BAUDI=9600 PARID=N BDATO=8 BPARO=1 BUFFE=1024 "
                             "RCVTH=1 RMTIP=127.0.0.1 TCPPR=1007 INICI=1 TERMI=10 TABLA=0"));
    // Every default fits its column.
    for (const auto& [campo, valor] : ValoresPerfilNuevo()) {
        const FormatoColumnaPerfil* f = FormatoDePerfil(campo);
        ASSERT_NE(f, nullptr) << campo.toStdString();
        EXPECT_LE(valor.size(), f->largo) << campo.toStdString();
    }
}

TEST(Perfiles, OrdenPorEncabezado)
{
    OrdenPerfil o;
    EXPECT_EQ(o.Clausula(), QStringLiteral(" order by CLAVE ASC"));
    const struct
    {
        const char* campo;
        const char* clausula;
    } clics[] = {
        {"BAUDI", " order by BAUDI ASC"}, {"baudi", " order by BAUDI DESC"}, {"BAUDI", " order by BAUDI ASC"},
        {"CLAVE", " order by CLAVE ASC"}, {"CLAVE", " order by CLAVE DESC"}, {"DESCR", " order by DESCR ASC"},
    };
    for (const auto& c : clics) {
        o = OrdenTrasClic(o, QString::fromLatin1(c.campo));
        EXPECT_EQ(o.Clausula(), QString::fromLatin1(c.clausula)) << c.campo;
    }
}
