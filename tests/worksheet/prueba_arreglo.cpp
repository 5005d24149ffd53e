#include "ArregloCeldas.h"
#include "ErrorDatos.h"

#include "ImprimeQt.h"

#include <gtest/gtest.h>

using namespace kem;

TEST(ArregloCeldas, InsertarYEliminarConservanLasDemasCeldas)
{
    ArregloCeldas a;
    a.Dimensiona(1, 3, 0, 2);
    for (int f = 1; f <= 3; ++f)
        for (int c = 0; c <= 2; ++c)
            a.PonCelda(f, c, QStringLiteral("%1,%2").arg(f).arg(c));
    a.InsertaFilas(2, 2);
    EXPECT_EQ(a.FilaMax(), 5);
    EXPECT_EQ(a.Celda(1, 2), "1,2");
    EXPECT_EQ(a.Celda(2, 0), "");
    EXPECT_EQ(a.Celda(4, 1), "2,1");
    EXPECT_EQ(a.Celda(5, 2), "3,2");
    a.InsertaFilas(6, 1); // append
    EXPECT_EQ(a.Celda(6, 0), "");
    a.EliminaFilas(1, 3);
    EXPECT_EQ(a.FilaMin(), 1);
    EXPECT_EQ(a.FilaMax(), 3);
    EXPECT_EQ(a.Celda(1, 0), "2,0");
    EXPECT_EQ(a.Celda(2, 0), "3,0");
    EXPECT_EQ(a.Columnas(), 3);
}

TEST(ArregloCeldas, FueraDeLimitesEsError9)
{
    ArregloCeldas a;
    a.Dimensiona(0, 1, 1, 2);
    for (auto [f, c] : {std::pair{-1, 1}, {2, 1}, {0, 0}, {0, 3}}) {
        try {
            a.Celda(f, c);
            ADD_FAILURE() << f << "," << c;
        } catch (const ErrorDatos& e) {
            EXPECT_EQ(e.numero(), 9);
        }
    }
    EXPECT_THROW(a.EliminaFilas(1, 2), ErrorDatos);
    EXPECT_THROW(a.InsertaFilas(3, 1), ErrorDatos);
}
