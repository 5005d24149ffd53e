/*
 * Tests a cell array's row insertion, removal and bounds errors, then date arithmetic, formatting
 * and parsing; formatting follows the language last installed with InstalaTextos.
 */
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
    // Two blank rows go in before row 2, pushing old rows 2 and 3 to rows 4 and 5, so FilaMax goes
    // from 3 to 5.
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
    // Rows are 0..1, so removing two rows from row 1 overruns the end, and inserting at 3 lies
    // past FilaMax + 1, where an insert would append.
    EXPECT_THROW(a.EliminaFilas(1, 2), ErrorDatos);
    EXPECT_THROW(a.InsertaFilas(3, 1), ErrorDatos);
}

#include "Fechas.h"
#include "Formatos.h"
#include "Textos.h"

TEST(Fechas, Futuro)
{
    const struct
    {
        QDate fecha;
        double meses, dias;
        QDate esperada;
    } casos[] = {
        {{2018, 1, 31}, 1, 0, {2018, 2, 28}},
        {{2018, 1, 31}, 1, 45, {2018, 4, 14}},
        {{2018, 1, 31}, 0, 45, {2018, 3, 17}},
        {{2020, 1, 31}, 1, 0, {2020, 2, 29}},
        {{2018, 3, 31}, -1, 0, {2018, 2, 28}},
        {{2018, 12, 15}, 12, 0, {2019, 12, 15}},
        {{2018, 5, 10}, 2.5, 0.5, {2018, 7, 10}},
        {{2018, 5, 10}, 3.5, 1.5, {2018, 9, 12}},
        {{}, 6, 0, {}},
    };
    // Fractions are expected to round half to even: 2.5 months and 0.5 days act as 2 and 0 (May 10
    // to Jul 10), and 3.5 and 1.5 act as 4 and 2 (May 10 to Sep 12).
    for (const auto& c : casos)
        EXPECT_EQ(Futuro(c.fecha, c.meses, c.dias), c.esperada) << c.fecha.toString().toStdString();
}

TEST(Fechas, FormatoYLectura)
{
    InstalaTextos(nullptr, 1);
    EXPECT_EQ(FormatoFecha(QDate(2026, 9, 3)), "3/sep/2026");
    EXPECT_EQ(FormatoFecha(QDate(2026, 12, 13)), "13/dic/2026");
    EXPECT_EQ(FormatoFecha({}), "");
    InstalaTextos(nullptr, 2);
    EXPECT_EQ(FormatoFecha(QDate(2026, 1, 5)), "5/jan/2026");
    InstalaTextos(nullptr, 1);
    // With language 1 installed, an English month name in any case, a numeric date with a
    // two-digit year and ISO form are all read.
    EXPECT_EQ(LeeFecha("13/dic/2026"), QDate(2026, 12, 13));
    EXPECT_EQ(LeeFecha("5/Jan/2026"), QDate(2026, 1, 5));
    EXPECT_EQ(LeeFecha("1/2/18"), QDate(2018, 2, 1));
    EXPECT_EQ(LeeFecha("2026-12-13"), QDate(2026, 12, 13));
    EXPECT_FALSE(LeeFecha("31/feb/2026").isValid());
    EXPECT_FALSE(LeeFecha("").isValid());
}
