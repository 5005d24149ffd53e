#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "Esquema.h"

#include "ImprimeQt.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace kem;

TEST(Esquema, ColumnasPorTabla)
{
    // Header columns plus every reading column of the patterns at their largest counts.
    const std::pair<const char*, int> cuentas[] = {
        {"TIPO", 2 + 20},
        {"INST", 26},
        {"CONE", 14},
        {"ESTU", 18 + 3 * 3 * 10 + 2 * 10 + 9 + 1},
        {"BIAS", 15 + 25 * 5},
        {"STAB", 16 + 25 + 25 * 5},
        {"CALI", 21 + 10 + 10 * 12 + 10 + 10},
    };
    ASSERT_EQ(EsquemaKem().size(), 7);
    for (auto [nombre, n] : cuentas) {
        const TablaEsquema* t = TablaKem(QString::fromLatin1(nombre));
        ASSERT_TRUE(t) << nombre;
        EXPECT_EQ(t->columnas.size(), n) << nombre;
        QSet<QString> vistos;
        for (const ColumnaEsquema& c : t->columnas)
            EXPECT_TRUE(!vistos.contains(c.nombre.toUpper()) && (vistos.insert(c.nombre.toUpper()), true))
                << nombre << " repeats " << c.nombre.toStdString();
        ASSERT_TRUE(t->columna(t->clave)) << nombre;
        EXPECT_EQ(t->columna(t->clave)->tipo, TipoColumna::Texto);
    }
}

TEST(Esquema, NombresYTipos)
{
    const struct
    {
        const char *tabla, *columna;
        TipoColumna tipo;
        int ancho;
    } casos[] = {
        {"ESTU", "estuA101", TipoColumna::Numero, 0},  {"ESTU", "ESTUE110", TipoColumna::Numero, 0},
        {"ESTU", "ESTUC310", TipoColumna::Numero, 0},  {"ESTU", "ESTUACC3", TipoColumna::Texto, 50},
        {"ESTU", "ESTUACRE", TipoColumna::Texto, 50},  {"ESTU", "ESTUOBSER", TipoColumna::Memo, 0},
        {"BIAS", "BIASNUMER", TipoColumna::Texto, 10}, {"BIAS", "Bias255", TipoColumna::Numero, 0},
        {"STAB", "STABFEC25", TipoColumna::Fecha, 0},  {"STAB", "STAB011", TipoColumna::Numero, 0},
        {"CALI", "CaliR1012", TipoColumna::Numero, 0}, {"CALI", "CALIU10", TipoColumna::Texto, 14},
        {"CALI", "CaliA01", TipoColumna::Texto, 1},    {"INST", "InstClave", TipoColumna::Texto, 15},
        {"INST", "INSTULKEM", TipoColumna::Fecha, 0},  {"INST", "INSTCONEX", TipoColumna::Texto, 11},
        {"TIPO", "FUE10", TipoColumna::Texto, 50},     {"CONE", "TABLA", TipoColumna::Texto, 1},
    };
    for (const auto& c : casos) {
        const ColumnaEsquema* col =
            TablaKem(QString::fromLatin1(c.tabla))->columna(QString::fromLatin1(c.columna));
        ASSERT_TRUE(col) << c.tabla << "." << c.columna;
        EXPECT_EQ(col->tipo, c.tipo) << c.columna;
        EXPECT_EQ(col->ancho, c.ancho) << c.columna;
    }
    EXPECT_FALSE(TablaKem("ESTU")->columna("ESTUD201")); // appraisers D and E have one trial
    EXPECT_FALSE(TablaKem("ESTU")->columna("ESTUA111"));
    EXPECT_EQ(TablaKem("ESTU")->columna("ESTUOBSER")->codigoTipo(), kTipoNoOrdenable);
    EXPECT_EQ(TablaKem("ESTU")->columna("ESTUNOPER")->codigoTipo(), kTipoDoble);
}

TEST(Esquema, CadenaDeConexionIdaYVuelta)
{
    const ParametrosConexion casos[] = {
        {kConexionLocal, "/datos/con;punto y coma/", "", "", "", "x"},
        {kConexionServidor, "", "db.planta:5433", "KEM2018", "kem", "Kem2018!"},
    };
    for (const ParametrosConexion& p : casos) {
        ParametrosConexion r = LeeCadenaConexion(ArmaCadenaConexion(p));
        EXPECT_EQ(r.tipo, p.tipo);
        EXPECT_EQ(r.rutaBD, p.rutaBD);
        EXPECT_EQ(r.servidor, p.servidor);
        EXPECT_EQ(r.catalogo, p.catalogo);
        EXPECT_EQ(r.usuario, p.usuario);
        if (p.tipo == kConexionServidor)
            EXPECT_EQ(r.claveBD, p.claveBD);
    }
}
