/*
 * Tests the acceptance criteria: how a per cent is classed by the first row whose limit it does
 * not exceed, how typed limits are parsed and limits printed, the shipped KEMCRITE.VDK, and saving
 * a criteria file and reading it back. The last test drives LeeCriteriosDe over missing and
 * damaged files. Each failure must leave the rows read so far and the run's BaseCriterio
 * untouched, and the error must name the file and, for type errors, the line.
 */
#include "Criterios.h"

#include "ArchivoAnsi.h"
#include "CarpetaPrueba.h"
#include "EstadoGlobal.h"
#include "ImprimeQt.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kem;

namespace {

// Each row gets its limit, the text TextoLimite gives for that limit, and the disposition. The
// basis defaults to "VT".
Criterios Filas(std::initializer_list<std::pair<double, const char*>> filas, const char* base = "VT")
{
    Criterios c;
    for (auto [limite, texto] : filas)
        c.filas.append({limite, TextoLimite(limite), QString::fromUtf8(texto)});
    c.base = QLatin1String(base);
    return c;
}

} // namespace

TEST(Criterios, Clasificacion)
{
    const Criterios comun =
        Filas({{10, "Aceptable"}, {30, " Condicional "}, {100, "No aceptable"}, {200, "Malo"}});
    const Criterios desordenados = Filas({{30, "A"}, {10, "B"}, {50, "C"}, {20, "D"}});
    const Criterios una = Filas({{10, "Bien"}});
    const Criterios ninguna;
    // Rows are taken in list order, not sorted: the first row whose limit is at least v gives
    // class i + 1. Worked example: 35 against {30, 10, 50, 20} exceeds 30 and 10 but not 50, so it
    // is class 3. A value above every limit, or NaN, gets class count + 1 with an empty
    // disposition. With no rows, class 1 still gets kColorMalo. Dispositions come back trimmed.
    const struct
    {
        const char* caso;
        const Criterios& criterios;
        double v;
        int clase;
        const char* disposicion;
        quint32 color;
    } casos[] = {
        {"equal to the first limit", comun, 10, 1, "Aceptable", kColorBueno},
        {"below every limit", comun, -5, 1, "Aceptable", kColorBueno},
        {"just above the first", comun, 10.0001, 2, "Condicional", kColorDudoso}, // trimmed
        {"equal to the second", comun, 30, 2, "Condicional", kColorDudoso},
        {"third row", comun, 30.5, 3, "No aceptable", kColorMalo},
        {"fourth row", comun, 150, 4, "Malo", kColorMalo},
        {"above the last limit", comun, 200.01, 5, "", kColorMalo},
        {"not a number", comun, std::nan(""), 5, "", kColorMalo},
        {"out of order: first not exceeded", desordenados, 15, 1, "A", kColorBueno},
        {"out of order: 5 still the first row", desordenados, 5, 1, "A", kColorBueno},
        {"out of order: third", desordenados, 35, 3, "C", kColorMalo},
        {"out of order: above all", desordenados, 60, 5, "", kColorMalo},
        {"one row, above it", una, 20, 2, "", kColorMalo},
        {"no rows", ninguna, 0, 1, "", kColorMalo},
    };
    for (const auto& c : casos) {
        Clasificacion r = ClasificaPorcentaje(c.v, c.criterios);
        EXPECT_EQ(r.clase, c.clase) << c.caso;
        EXPECT_EQ(r.disposicion, QString::fromUtf8(c.disposicion)) << c.caso;
        EXPECT_EQ(r.color, c.color) << c.caso;
    }
    // Class 1 and class 2 each have their own colour, and every class from 3 upwards shares one.
    EXPECT_EQ(ColorClase(1), 0x00FF00u);
    EXPECT_EQ(ColorClase(2), 0xFFFF00u);
    EXPECT_EQ(ColorClase(3), 0xFF0000u);
    EXPECT_EQ(ColorClase(7), 0xFF0000u);
}

TEST(Criterios, LimitesTecleados)
{
    // The leading number is parsed and anything after it is ignored, so "12abc" gives 12 and "1,5"
    // gives 1. Leading blanks are allowed. Text with no leading number, or a number that overflows
    // such as 1e999, gives 0.
    const std::pair<const char*, double> casos[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0},      {" 7.5", 7.5}, {"-3", -3},
        {".5", 0.5},   {"1,5", 1}, {"1e2", 100}, {"1e999", 0},  {"%10", 0},
    };
    for (auto [texto, valor] : casos)
        EXPECT_EQ(LimiteTecleado(QString::fromUtf8(texto)), valor) << texto;

    // Limits are printed with no trailing zeros and no exponent, even for 9999999.
    const std::pair<double, const char*> textos[] = {{10, "10"},           {12.5, "12.5"}, {0.5, "0.5"},
                                                     {9999999, "9999999"}, {-3, "-3"},     {0, "0"},
                                                     {0.001, "0.001"}};
    for (auto [valor, texto] : textos)
        EXPECT_EQ(TextoLimite(valor), QString::fromUtf8(texto)) << valor;
}

TEST(Criterios, ElArchivoEntregado)
{
    Criterios c;
    ASSERT_FALSE(LeeCriterios(QStringLiteral(KEM_PRUEBA_VDK_ENTREGA "/KEMCRITE.VDK"), c).hay());
    ASSERT_EQ(c.filas.size(), 4);
    EXPECT_EQ(c.base, "VT");
    const double limites[] = {10, 30, 100, 9999999};
    for (int i = 0; i < 4; ++i) {
        // Each of the four rows has a non-empty disposition of at most 15 characters. 30.01
        // exceeds the second limit, so it falls into the third row.
        EXPECT_EQ(c.filas[i].limite, limites[i]);
        EXPECT_LE(c.filas[i].disposicion.size(), 15);
        EXPECT_FALSE(c.filas[i].disposicion.isEmpty());
    }
    EXPECT_EQ(ClasificaPorcentaje(8.2, c).disposicion, "Aceptable");
    EXPECT_EQ(ClasificaPorcentaje(10, c).disposicion, "Aceptable");
    EXPECT_EQ(ClasificaPorcentaje(24, c).disposicion, "Condicional");
    EXPECT_EQ(ClasificaPorcentaje(30.01, c).disposicion, "No aceptable");
    EXPECT_EQ(ClasificaPorcentaje(30.01, c).color, kColorMalo);
    EXPECT_EQ(ClasificaPorcentaje(250, c).disposicion, "No aceptable");
}

TEST(Criterios, GuardarYLeer)
{
    CarpetaPrueba carpeta(false);
    const QString ruta = carpeta.vdk() + kArchivoCriterios;
    Criterios c = Filas({{12.5, "Sí, con ajuste"}, {30, "Dice \"no\""}, {0, ""}, {-1, "x"}}, "TOL");
    ASSERT_FALSE(GuardaCriterios(ruta, c).hay());
    // The file holds the row count, one "limit,"text"" line per row and the quoted basis, all
    // ending in CRLF. í is written as the single byte 0xED, and the double quotes inside a text
    // become apostrophes, which is how they read back.
    EXPECT_EQ(
        carpeta.lee(kArchivoCriterios),
        QByteArray(
            "4\r\n12.5,\"S\xED, con ajuste\"\r\n30,\"Dice 'no'\"\r\n0,\"\"\r\n-1,\"x\"\r\n\"TOL\"\r\n"));

    Criterios leidos;
    ASSERT_FALSE(LeeCriterios(ruta, leidos).hay());
    ASSERT_EQ(leidos.filas.size(), 4);
    EXPECT_EQ(leidos.base, "TOL");
    EXPECT_EQ(leidos.filas[0].textoLimite, "12.5");
    EXPECT_EQ(leidos.filas[0].limite, 12.5);
    EXPECT_EQ(leidos.filas[0].disposicion, "Sí, con ajuste");
    EXPECT_EQ(leidos.filas[1].disposicion, "Dice 'no'");
    EXPECT_EQ(leidos.filas[3].limite, -1);

    // Files edited by hand: LF line ends, blanks, one pair per line or all on one line.
    carpeta.escribe(kArchivoCriterios, "2\n 5 , \"Bien\"\n  20,\"Regular\", \"VT\"\n");
    ASSERT_FALSE(LeeCriterios(ruta, leidos).hay());
    ASSERT_EQ(leidos.filas.size(), 2);
    EXPECT_EQ(leidos.filas[0].textoLimite, "5");
    EXPECT_EQ(leidos.filas[1].disposicion, "Regular");
    EXPECT_EQ(leidos.base, "VT");
    // The basis in any case, with blanks around it.
    carpeta.escribe(kArchivoCriterios, "1\r\n-2.5e1,\"Bien\"\r\n \" tol \"\r\n");
    ASSERT_FALSE(LeeCriterios(ruta, leidos).hay());
    EXPECT_EQ(leidos.filas[0].limite, -25);
    EXPECT_EQ(leidos.base, "TOL");
}

TEST(Criterios, ArchivosQueFaltanODanados)
{
    const struct
    {
        const char* caso;
        const char* contenido; // nullptr: no file
        long error;
        const char* linea = nullptr; // where the description places the fault
    } casos[] = {
        {"missing", nullptr, kErrNoEncontrado},
        {"empty", "", kErrFinDeArchivo},
        {"count not a number", "cuatro\r\n", kErrTipo, ", line 1: "},
        {"negative count", "-1\r\n\"VT\"\r\n", kErrTipo, ", line 1: "},
        {"fewer rows than the count", "4\r\n10,\"A\"\r\n", kErrFinDeArchivo},
        {"no basis", "2\r\n10,\"A\"\r\n20,\"B\"\r\n", kErrFinDeArchivo},
        {"limit nan", "2\r\n10,\"A\"\r\nnan,\"B\"\r\n\"VT\"\r\n", kErrTipo, ", line 3: "},
        {"limit abc", "1\r\nabc,\"A\"\r\n\"VT\"\r\n", kErrTipo, ", line 2: "},
        {"limit with text after it", "1\n12abc,\"A\"\n\"VT\"\n", kErrTipo, ", line 2: "},
        {"limit infinite", "1\r\n-inf,\"A\"\r\n\"VT\"\r\n", kErrTipo, ", line 2: "},
        {"limit empty", "1\r\n,\"A\"\r\n\"VT\"\r\n", kErrTipo, ", line 2: "},
        {"unknown basis", "1\r\n10,\"A\"\r\n\"TOTAL\"\r\n", kErrTipo, ", line 3: "},
        {"basis on the row line", "1\r\n10,\"A\",\"\"\r\n", kErrTipo, ", line 2: "},
    };
    for (const auto& c : casos) {
        CarpetaPrueba carpeta(false);
        if (c.contenido)
            carpeta.escribe(kArchivoCriterios, c.contenido);
        EstadoGlobal g;
        g.RutaConfig = carpeta.vdk();
        g.BaseCriterio = "antes";
        Criterios leidos = Filas({{1, "sin tocar"}});
        ErrorArchivo e = LeeCriteriosDe(g, leidos);
        EXPECT_EQ(e.numero, c.error) << c.caso;
        EXPECT_TRUE(e.descripcion.contains(carpeta.vdk() + kArchivoCriterios)) << c.caso;
        if (c.linea) {
            EXPECT_TRUE(e.descripcion.contains(QLatin1String(c.linea)))
                << c.caso << ": " << e.descripcion.toStdString();
        }
        ASSERT_EQ(leidos.filas.size(), 1) << c.caso;
        EXPECT_EQ(leidos.filas[0].disposicion, "sin tocar") << c.caso;
        EXPECT_EQ(g.BaseCriterio, "antes") << c.caso;
    }

    // A good file gives its basis and leaves the run's state alone.
    CarpetaPrueba carpeta(false);
    carpeta.escribe(kArchivoCriterios, "0\r\n\"VT\"\r\n");
    EstadoGlobal g;
    g.RutaConfig = carpeta.vdk();
    Criterios leidos;
    const ErrorArchivo e = LeeCriteriosDe(g, leidos);
    EXPECT_FALSE(e.hay());
    EXPECT_TRUE(leidos.filas.isEmpty());
    EXPECT_EQ(g.BaseCriterio, "TOL");
    EXPECT_EQ(BaseVigente(g, leidos, e), "VT");
    EXPECT_EQ(BaseVigente(g, leidos, ErrorArchivo{kErrTipo, QStringLiteral("mala")}), "TOL");
}
