/*
 * Google tests cover list helpers: building a Filtro from filter-box texts and rendering it as
 * SQL, choosing row colours from a value or a due date, and checking that each window's list
 * definition names columns its table's schema has.
 */
#include "Listas.h"

#include "ImprimeQt.h"

#include <gtest/gtest.h>

using namespace kem;

TEST(Listas, FiltroDeLasCajas)
{
    const TablaEsquema& t = *TablaKem("ESTU");
    const QVector<const ColumnaEsquema*> cols{t.columna("ESTUREALI"), t.columna("ESTUNOPER"),
                                              t.columna("ESTUPRODU"), t.columna("ESTUCARAC")};
    // Box texts pair with columns by position: the blank box and the lone "%" are dropped, and " 3
    // " is trimmed and compared as a number, so two parts remain.
    Filtro f = FiltroDeCajas({"A", " 3 ", "%", "  "}, cols);
    ASSERT_EQ(f.partes.size(), 2);
    EXPECT_EQ(f.partes[0].comparacion, Comparacion::Contiene);
    EXPECT_EQ(f.partes[1].comparacion, Comparacion::IgualNumero);
    EXPECT_EQ(f.partes[1].valor.toString(), "3");
    EXPECT_EQ(TextoDeFiltro(f), "ESTUREALI like '%A%' and ESTUNOPER = 3");
    f = FiltroDeCajas({"An", "", "O'Br", ""}, cols);
    // On the same column "A" gave Contiene and "An" gives Empieza.
    EXPECT_EQ(f.partes[0].comparacion, Comparacion::Empieza);
    EXPECT_EQ(TextoDeFiltro(f), "ESTUREALI like 'An%' and ESTUPRODU like 'O'Br%'");
    // Boxes holding only nothing or "%" give an empty filter.
    EXPECT_TRUE(FiltroDeCajas({"", "%"}, cols).vacio());
}

TEST(Listas, Colores)
{
    const struct
    {
        double x;
        bool ceroSinColor;
        std::optional<quint32> color;
    } resultados[] = {
        {35, false, kRojoLista},  {30, false, kAmarilloLista}, {10.5, true, kAmarilloLista},
        {10, false, kVerdeLista}, {0.1, true, kVerdeLista},    {0, true, std::nullopt},
        {-1, true, std::nullopt}, {0, false, kVerdeLista},
    };
    for (const auto& r : resultados)
        EXPECT_EQ(ColorResultado(r.x, 10, 30, r.ceroSinColor), r.color) << r.x << " " << r.ceroSinColor;

    const QDate hoy(2026, 12, 13);
    // A date before today is red, today up to 30 days ahead is yellow, day 31 is green and an
    // invalid date has no colour.
    EXPECT_EQ(ColorVencimiento(hoy.addDays(-1), hoy), kRojoLista);
    EXPECT_EQ(ColorVencimiento(hoy, hoy), kAmarilloLista);
    EXPECT_EQ(ColorVencimiento(hoy.addDays(30), hoy), kAmarilloLista);
    EXPECT_EQ(ColorVencimiento(hoy.addDays(31), hoy), kVerdeLista);
    EXPECT_EQ(ColorVencimiento({}, hoy), std::nullopt);
}

TEST(Listas, DefinicionesDeLaFamilia)
{
    // Each case gives a window name, its table and the number of list columns expected.
    const std::tuple<const char*, const char*, int> casos[] = {
        {"KemEstu1", "ESTU", 18}, {"KemBias1", "BIAS", 15}, {"KemStab1", "STAB", 15},
        {"KemCali1", "CALI", 20}, {"KemTipo1", "TIPO", 22}, {"KemInst1", "INST", 26},
        {"KemLine1", "LINE", 21},
    };
    for (auto [nombre, tabla, columnas] : casos) {
        DefinicionLista d = DefinicionDe(nombre);
        EXPECT_EQ(d.tabla, tabla);
        EXPECT_EQ(d.columnas.size(), columnas) << nombre;
        for (const ColumnaLista& c : d.columnas)
            EXPECT_TRUE(TablaKem(d.tabla)->columna(c.columna)) << nombre << " " << c.columna.toStdString();
    }
}
