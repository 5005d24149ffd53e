// Listings: the selection formula of the window's choices, its translation to SQL on both engines,
// the templates, the pages and the exports.
#include "BaseDatos.h"
#include "ConsultaListado.h"
#include "ErrorDatos.h"
#include "FormulaListado.h"
#include "InformeListado.h"
#include "PlantillaListado.h"
#include "Recordset.h"
#include "TraduceFormula.h"

#include "BasePrueba.h"
#include "TextosPrueba.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <random>

using namespace kem;

namespace {

// Fixture for the tests that need no database. The text table is installed once per suite and kept
// in a static member for the whole suite.
class Listados : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static inline TablaTextos textos_;
};

// Position of the named field in the listing's field list, or -2 when absent. That keeps it apart
// from the -1 that campo2 uses for no field.
int indice(Listado l, const char* campo)
{
    const QVector<CampoListado>& c = CamposDeListado(l);
    for (int i = 0; i < c.size(); ++i)
        if (c[i].nombre == QLatin1String(campo))
            return i;
    return -2;
}

// The window's choices with a first sort field just chosen: its range boxes untouched.
EntradaListado entrada(Listado l, const char* campo1)
{
    EntradaListado e;
    // The listing's report name with suffix 1, e.g. KEMRINS1 for Instrumentos.
    e.reporte = NombreReporte(l, 1);
    e.campo1 = indice(l, campo1);
    // The boxes get the field type's default range, as the window fills them. campo1 must name an
    // existing field, since -2 would index outside the list.
    const RangoListado r = RangoPorOmision(CamposDeListado(l)[e.campo1].tipo);
    e.claIni = r.inicial;
    e.claFin = r.final;
    // Marked untouched, so PreparaListado leaves the range out of the formula.
    e.rangoPorOmision = true;
    return e;
}

EntradaListado instrumentos(const char* campo1 = "INST.INSTCLAVE")
{
    return entrada(Listado::Instrumentos, campo1);
}

// The user typed the range.
EntradaListado conRango(EntradaListado e, const char* ini, const char* fin)
{
    e.claIni = QString::fromUtf8(ini);
    e.claFin = QString::fromUtf8(fin);
    // Typed values apply even when they equal the default, as the typed default range case shows.
    e.rangoPorOmision = false;
    return e;
}

// The formula that a typed empty-to-ZZZZ range on the key produces.
const QString kRangoClave = QStringLiteral("{INST.INSTCLAVE}>='' and {INST.INSTCLAVE}<='ZZZZ'");

TEST_F(Listados, FormulaDeLasEleccionesDeLaVentana)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(EntradaListado&)> elige;
        QString formula;
    };
    // Builds a setter for condition slot k. The value is kept untrimmed so the cases can show the
    // trimming.
    auto condicion = [](int k, const char* campo, const char* op, const char* valor) {
        return [=](EntradaListado& e) {
            e.condiciones[k] = {indice(Listado::Instrumentos, campo), QLatin1String(op),
                                QString::fromUtf8(valor)};
        };
    };
    // Rules the cases show: = becomes a begins-with match over [1 to length], and a leading %
    // makes it a contains match. <> wraps either in not (). Text operands are quoted with inner
    // quotes doubled, numbers are trimmed, and d/M/yyyy dates become Date(y,m,d). Two conditions
    // are parenthesised and joined by and or or per unionY, a typed range is and-ed in front, and
    // a blank value drops its condition.
    const Caso casos[] = {
        {"untouched range: nothing", [](EntradaListado&) {}, ""},
        {"typed default range", [](EntradaListado& e) { e = conRango(e, "", "ZZZZ"); }, kRangoClave},
        {"= begins with", condicion(0, "INST.INSTMARCA", "=", "ABC"), "'ABC' in {INST.INSTMARCA}[1 to 3]"},
        {"= with % contains", condicion(0, "INST.INSTMARCA", "=", "%ABC"), "'ABC' in {INST.INSTMARCA}"},
        {"<> begins with", condicion(1, "INST.INSTMARCA", "<>", "ABC"),
         "not ('ABC' in {INST.INSTMARCA}[1 to 3])"},
        {"<> with % contains", condicion(0, "INST.INSTMARCA", "<>", "%ABC"),
         "not ('ABC' in {INST.INSTMARCA})"},
        {"text < quoted", condicion(0, "INST.INSTLOCAL", "<", "M"), "{INST.INSTLOCAL}<'M'"},
        {"quote doubled", condicion(0, "INST.INSTMARCA", "=", "O'Brien"),
         "'O''Brien' in {INST.INSTMARCA}[1 to 7]"},
        {"typed range and a condition",
         [&](EntradaListado& e) {
             e = conRango(e, "", "ZZZZ");
             condicion(0, "INST.INSTMARCA", "=", "ABC")(e);
         },
         kRangoClave + " and 'ABC' in {INST.INSTMARCA}[1 to 3]"},
        {"number and date",
         [&](EntradaListado& e) {
             condicion(0, "INST.INSTRCALM", ">=", " 12 ")(e);
             condicion(1, "INST.INSTPRCAL", "<", "5/3/2019")(e);
         },
         "({INST.INSTRCALM}>=12 and {INST.INSTPRCAL}<Date(2019,3,5))"},
        {"two joined by or after a typed range",
         [&](EntradaListado& e) {
             e = conRango(e, "", "ZZZZ");
             condicion(0, "INST.INSTMARCA", "=", "A")(e);
             condicion(1, "INST.INSTMODEL", "=", "%B")(e);
             e.unionY = false;
         },
         kRangoClave + " and ('A' in {INST.INSTMARCA}[1 to 1] or 'B' in {INST.INSTMODEL})"},
        {"condition without value is left out", condicion(0, "INST.INSTMARCA", "=", "  "), ""},
        // The boxes are not read while untouched.
        {"untouched boxes unread", [](EntradaListado& e) { e.claFin = "x"; }, ""},
    };
    // Each case starts from a fresh untouched window and must prepare without errors.
    for (const Caso& c : casos) {
        EntradaListado e = instrumentos();
        c.elige(e);
        const PreparacionListado p = PreparaListado(e);
        EXPECT_EQ(p.formula, c.formula) << c.nombre;
        EXPECT_TRUE(p.errores.isEmpty()) << c.nombre;
    }

    // A date field's defaults, which conRango then replaces with a typed year; the numbers below
    // go into the formula unquoted.
    EntradaListado fechas = instrumentos("INST.INSTULCAL");
    EXPECT_EQ(fechas.claIni, "1/1/2000");
    EXPECT_EQ(fechas.claFin, "31/12/2999");
    EXPECT_EQ(PreparaListado(conRango(fechas, "1/1/2018", "31/12/2018")).formula,
              "{INST.INSTULCAL}>=Date(2018,1,1) and {INST.INSTULCAL}<=Date(2018,12,31)");
    EntradaListado numeros = instrumentos("INST.INSTRCALM");
    EXPECT_EQ(PreparaListado(conRango(numeros, "0", "999999")).formula,
              "{INST.INSTRCALM}>=0 and {INST.INSTRCALM}<=999999");
}

TEST_F(Listados, OrdenDescripcionesYValores)
{
    EntradaListado e = instrumentos();
    // Quotes in the company name are doubled inside the quoted value, and TextoDeValorFormula
    // undoes the doubling.
    e.empresa = "Acme \"Norte\"";
    // Titles are trimmed, so valores[1] holds "Uno".
    e.titulo1 = "  Uno ";
    e.titulo2 = "Dos";
    // Descending shows as -, and the second field, left ascending, as +.
    e.ascendente1 = false;
    e.campo2 = indice(Listado::Instrumentos, "INST.INSTDESCR");
    e.condiciones[0] = {indice(Listado::Instrumentos, "INST.INSTMARCA"), "=", "ABC"};
    e.condiciones[1] = {indice(Listado::Instrumentos, "INST.INSTRCALM"), ">", "6"};
    // With unionY false, the description joins the two conditions with o.
    e.unionY = false;
    const PreparacionListado p = PreparaListado(e);
    EXPECT_EQ(p.sortCampo1, "INST.INSTCLAVE");
    EXPECT_EQ(p.sortDir1, "-");
    EXPECT_EQ(p.sortCampo2, "INST.INSTDESCR");
    EXPECT_EQ(p.sortDir2, "+");
    EXPECT_EQ(p.descOrden, "Ordenado por Clave y Descripción. ");
    EXPECT_EQ(p.descSeleccion, "Selección: Marca = ABC o Recal. Meses > 6.");
    // Nine entries, the last with no name. valores[3] holds the order and selection descriptions
    // run together.
    ASSERT_EQ(p.valores.size(), 9);
    EXPECT_EQ(p.valores[0].nombre, "{@COMPA}");
    EXPECT_EQ(p.valores[0].valor, "\"Acme \"\"Norte\"\"\"");
    EXPECT_EQ(TextoDeValorFormula(p.valores[0].valor), "Acme \"Norte\"");
    EXPECT_EQ(p.valores[1].valor, "\"Uno\"");
    EXPECT_EQ(p.valores[3].valor,
              "\"Ordenado por Clave y Descripción. Selección: Marca = ABC o Recal. Meses > 6.\"");
    EXPECT_TRUE(p.valores[8].nombre.isEmpty());

    // -1 removes the second sort field, and the emptied conditions leave no selection description.
    e.campo2 = -1;
    e.condiciones[0] = e.condiciones[1] = {};
    EXPECT_EQ(PreparaListado(e).descOrden, "Ordenado por Clave. ");
    EXPECT_TRUE(PreparaListado(e).sortCampo2.isEmpty());
    EXPECT_TRUE(PreparaListado(e).descSeleccion.isEmpty());
}

TEST_F(Listados, EleccionesQueNoSePuedenListar)
{
    // Each typed range must yield exactly one message. The cases are an impossible date, text
    // where a date goes, a number followed by extra text, and a start beyond the end for a date, a
    // number and a text key.
    const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
        {"INST.INSTULCAL", "31/2/2018", "31/12/2018", "Fecha incorrecta 31/2/2018"},
        {"INST.INSTULCAL", "1/1/2018", "mañana", "Fecha incorrecta mañana"},
        {"INST.INSTRCALM", "0", "12 or 1=1", "Número incorrecto 12 or 1=1"},
        {"INST.INSTULCAL", "1/1/2019", "1/1/2018",
         "El valor inicial es mayor que el final: 1/1/2019 > 1/1/2018"},
        {"INST.INSTRCALM", "10", "9", "El valor inicial es mayor que el final: 10 > 9"},
        {"INST.INSTCLAVE", "b", "A", "El valor inicial es mayor que el final: b > A"},
    };
    for (auto [campo, ini, fin, mensaje] : casos) {
        const EntradaListado e = conRango(instrumentos(campo), ini, fin);
        EXPECT_EQ(PreparaListado(e).errores, QStringList{QString::fromUtf8(mensaje)}) << ini << " " << fin;
    }
    EntradaListado e = instrumentos();
    // Condition values are checked too: year-month-day is not accepted as a date.
    e.condiciones[1] = {indice(Listado::Instrumentos, "INST.INSTPRKEM"), ">", "2018-13-01"};
    EXPECT_EQ(PreparaListado(e).errores, QStringList{"Fecha incorrecta 2018-13-01"});
    // FechaCrystal returns empty for an impossible date such as 29 February of a non-leap year.
    EXPECT_EQ(FechaCrystal("29/2/2020"), "Date(2020,2,29)");
    EXPECT_EQ(FechaCrystal("29/2/2019"), "");
}

TEST_F(Listados, PlantillaPorListadoIdiomaYServidor)
{
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/";
    QFile f(ruta + "KEMRINS1.RPT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A one-column template: keyword, field, heading and width, separated by tabs.
    f.write("columna\tINST.INSTCLAVE\tClave\t20\n");
    f.close();
    const auto listado = ListadoDeReporte("KEMRINS1");
    ASSERT_TRUE(listado.has_value());
    EXPECT_EQ(NombreReporte(*listado, 2), "KEMRINS2");
    // SQLSERVER adds an S to the template name; JET4 keeps the name unchanged.
    EXPECT_EQ(RutaPlantillaListado(ruta, "KEMRINS1", "SQLSERVER"), ruta + "KEMRINS1S.RPT");
    EXPECT_EQ(RutaPlantillaListado(ruta, "KEMRINS1", "JET4"), ruta + "KEMRINS1.RPT");
    // The server kind's name reads the same template when it has none of its own.
    EXPECT_EQ(ArchivoPlantilla(ruta + "KEMRINS1S.RPT"), ruta + "KEMRINS1.RPT");
    EXPECT_EQ(LeePlantilla(ruta + "KEMRINS1S.RPT").columnas.size(), 1);
    // No KEMREST1 template exists in this folder either, so there is nothing to fall back to and
    // ErrorDatos is thrown.
    EXPECT_THROW(LeePlantilla(ruta + "KEMREST1S.RPT"), ErrorDatos);
    // A field without its table prefix is refused.
    EXPECT_THROW(LeePlantillaDe("columna\tINSTCLAVE\tClave\t20\n", "x"), ErrorDatos);
    EXPECT_THROW(LeePlantillaDe("titulo\tsolo\n", "x"), ErrorDatos);
    // The column line is the same as the valid one above, so the color line alone makes this
    // throw.
    EXPECT_THROW(LeePlantillaDe("columna\tINST.INSTCLAVE\tClave\t20\ncolor\trojo\n", "x"), ErrorDatos);
    // Every delivered template reads and names only columns of its listing.
    for (const char* n : {"KEMRINS", "KEMREST", "KEMRCAL"})
        for (int idioma : {1, 2}) {
            // Suffixes 1 and 2 of each delivered template are read.
            const QString archivo = QStringLiteral(KEM_PRUEBA_RPT "/") + n + QString::number(idioma) + ".RPT";
            const PlantillaListado p = LeePlantilla(archivo);
            for (const ColumnaPlantilla& c : p.columnas)
                EXPECT_NE(ColumnaDeCampo(*ListadoDeReporte(n), c.campo), nullptr) << qPrintable(archivo);
        }
}

TEST_F(Listados, FormulasFueraDelSubconjunto)
{
    // Each must be refused: an operator without an operand, an unknown field, or a field of
    // another listing's table. So must malformed or impossible dates, a date or number compared
    // with text, and a comparison with no field. Also refused: trailing statement text, a dangling
    // or, in on a number field, an unclosed string or parenthesis, and a substring from position
    // 0.
    const char* casos[] = {
        "{INST.INSTMARCA}>=",
        "{INST.NOEXISTE}=1",
        "{ESTU.ESTUNUMER}='1'",
        "{INST.INSTULCAL}>=Date()",
        "{INST.INSTULCAL}>=Date(2018,2,31)",
        "{INST.INSTULCAL}>='2018-01-01'",
        "{INST.INSTRCALM}='12'",
        "1=1",
        "{INST.INSTMARCA}='x'; DROP TABLE INST",
        "{INST.INSTMARCA}='a' or",
        "'a' in {INST.INSTRCALM}",
        "{INST.INSTMARCA}='abc",
        "({INST.INSTMARCA}='a'",
        "'a' in {INST.INSTMARCA}[0 to 2]",
    };
    // Both engines must refuse with the same message prefix.
    for (const char* f : casos)
        for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
            try {
                TraduceFormula(QString::fromUtf8(f), Listado::Instrumentos, m);
                ADD_FAILURE() << "accepted: " << f;
            } catch (const ErrorDatos& e) {
                EXPECT_TRUE(e.descripcion().startsWith("La fórmula de selección no se puede usar: ")) << f;
            }
        }
    // An empty formula is not an error; it translates to no condition.
    EXPECT_TRUE(TraduceFormula("", Listado::Instrumentos, Motor::SQLite).sql.isEmpty());
}

QString repite(const QString& t, int n)
{
    return t.repeated(n);
}

// Formulas far beyond what the window writes (a template may hold any): refused with a short message
// naming the template, without recursing through them.
TEST_F(Listados, FormulasDemasiadoGrandesOProfundas)
{
    const QString comparacion = "{INST.INSTRCALM}=1";
    // n parentheses around one comparison: anidada(40) is 40 opening ones, the comparison, then 40
    // closing ones.
    auto anidada = [&](int n) { return repite("(", n) + comparacion + repite(")", n); };
    auto terminos = [&](int n) {
        QStringList t;
        for (int i = 0; i < n; ++i)
            t.append(QStringLiteral("{INST.INSTCLAVE}='K%1'").arg(i));
        return t.join(" or ");
    };
    // Each case breaks a limit. 40 levels of parentheses or of not exceed 32, and 150 comparisons
    // exceed 100. 20000 terms and 5000 characters of text exceed 4000 characters. The 1000
    // unclosed parentheses stay under 4000 characters but are too deep.
    const std::pair<const char*, QString> casos[] = {
        {"10,000 parentheses", anidada(10000)},
        {"10,000 not", repite("not ", 10000) + comparacion},
        {"1,000 parentheses, short", repite("(", 1000)},
        {"40 parentheses", anidada(40)},
        {"40 not", repite("not ", 40) + comparacion},
        {"20,000-term or", terminos(20000)},
        {"150 comparisons", repite(comparacion + " and ", 149) + comparacion},
        {"long text", "{INST.INSTMARCA}='" + QString(5000, u'x') + "'"},
    };
    // The limits the message must name. The loop after the catches checks that 30 levels of each
    // kind and exactly 100 comparisons still translate.
    const QString limites = "tiene más de 4000 caracteres, 100 comparaciones o 32 niveles de paréntesis";
    for (const auto& [nombre, formula] : casos)
        for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
            try {
                // Passing the file name puts it in the message prefix.
                TraduceFormula(formula, Listado::Instrumentos, m, "KEMRINS1.RPT");
                ADD_FAILURE() << "accepted: " << nombre;
            } catch (const ErrorDatos& e) {
                EXPECT_TRUE(
                    e.descripcion().startsWith("La fórmula de selección de KEMRINS1.RPT no se puede usar: "))
                    << nombre << ": " << qPrintable(e.descripcion());
                EXPECT_TRUE(e.descripcion().contains(limites))
                    << nombre << ": " << qPrintable(e.descripcion());
            }
        }
    // What a template may reasonably hold still translates.
    for (const QString& f : {anidada(30), repite("not ", 30) + comparacion, terminos(100)})
        EXPECT_FALSE(TraduceFormula(f, Listado::Instrumentos, Motor::SQLite).sql.isEmpty())
            << qPrintable(f.left(40));
}

// Random token soup: every formula either translates or is refused with a message of a few lines,
// whatever its shape.
TEST_F(Listados, FormulasAlAzarNoRompenElTraductor)
{
    // clang-format off
    const char* piezas[] = {"(", ")", " and ", " or ", "not ", "{INST.INSTCLAVE}", "{INST.INSTRCALM}",
                            "{INST.INSTULCAL}", "{INST.NADA}", "{", "}", "=", "<>", "<=", ">", "'a'",
                            "'", "''", "12", "-3.5e2", "Date(2018,1,1)", "Date(", " in ", "[1 to 2]",
                            "[", ",", "%", ";", "\\", "\u00d1", "SELECT", "--", "/*", "\n"};
    // clang-format on
    std::mt19937 azar(26);
    // The fixed seed 26 makes the 3000 formulas the same on every run. Each has up to 39 pieces,
    // and every tenth is repeated up to 300 times to push past the length limit. Any exception
    // other than ErrorDatos fails the test.
    for (int i = 0; i < 3000; ++i) {
        QString f;
        const int n = int(azar() % 40);
        for (int k = 0; k < n; ++k)
            f += QString::fromUtf8(piezas[azar() % std::size(piezas)]);
        if (i % 10 == 0) // now and then a long one
            f = f.repeated(1 + int(azar() % 300));
        try {
            TraduceFormula(f, Listado::Instrumentos, Motor::SQLite);
        } catch (const ErrorDatos& e) {
            // A refusal must stay under 300 characters, whatever the size of the formula.
            EXPECT_LT(e.descripcion().size(), 300) << qPrintable(f.left(200));
        }
    }
}

// Fixture parameterised by engine and instantiated for SQLite and PostgreSQL; each test gets its
// own BasePrueba built for GetParam().
class ListadosBase : public ::testing::TestWithParam<Motor>
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static inline TablaTextos textos_;
    void SetUp() override { KEM_BASE_O_SALTA(base); }
    BasePrueba base{GetParam()};

    // Appends one row with the given column values and commits it with Actualiza.
    void agrega(const QString& tabla, const QVariantMap& valores)
    {
        Recordset rs(base.db(), tabla);
        rs.Abre(Filtro::Clave(TablaKem(tabla)->clave, "-"));
        rs.AgregaNuevo();
        for (auto it = valores.begin(); it != valores.end(); ++it)
            rs.Pon(it.key(), it.value());
        rs.Actualiza();
    }

    // Six instruments for the matching rules. Brands differ by case or by a prefix; one has an
    // apostrophe; one holds a literal % and _, next to a lookalike that would match them as
    // wildcards. There is a lowercase key. Descriptions include a comma with quotes, one beginning
    // with =, and one with a newline. I4 to i6 have no last calibration date, and I2 to I4 have no
    // months.
    void siembraInstrumentos()
    {
        agrega("INST", {{"INSTCLAVE", "I1"},
                        {"INSTMARCA", "ABC Corp"},
                        {"INSTULCAL", QDate(2018, 3, 1)},
                        {"INSTRCALM", 6},
                        {"INSTDESCR", "Calibrador, \"digital\""}});
        agrega("INST", {{"INSTCLAVE", "I2"},
                        {"INSTMARCA", "abc"},
                        {"INSTULCAL", QDate(2018, 12, 31)},
                        {"INSTDESCR", "=HYPERLINK(\"x\")"}});
        agrega("INST", {{"INSTCLAVE", "I3"},
                        {"INSTMARCA", "XABC"},
                        {"INSTULCAL", QDate(2019, 1, 1)},
                        {"INSTDESCR", "Línea 1\nLínea 2"}});
        agrega("INST", {{"INSTCLAVE", "I4"}, {"INSTMARCA", "O'Brien"}, {"INSTDESCR", "Micrómetro"}});
        agrega("INST", {{"INSTCLAVE", "I5"}, {"INSTMARCA", "50%_off"}, {"INSTRCALM", 12}});
        agrega("INST", {{"INSTCLAVE", "i6"}, {"INSTMARCA", "50xyoff"}, {"INSTRCALM", 24.5}});
    }

    QStringList claves(const QString& formula, Listado l = Listado::Instrumentos,
                       const QVector<OrdenListado>& orden = {})
    {
        // The key column: INSTCLAVE for instruments, otherwise the table name plus NUMER, e.g.
        // ESTU.ESTUNUMER.
        const QString clave = l == Listado::Instrumentos
                                  ? "INST.INSTCLAVE"
                                  : TablaDeListado(l) + "." + TablaDeListado(l) + "NUMER";
        const SentenciaListado s = ArmaSentencia(l, {clave}, formula, orden, GetParam());
        // Fails if a bound parameter's text shows up inside s.columnas.
        for (const QVariant& v : s.parametros)
            EXPECT_FALSE(s.columnas.contains(v.toString()) && !v.toString().isEmpty())
                << "value in the statement: " << qPrintable(v.toString());
        ConsultaListado c(base.db(), s, 2);
        QStringList r;
        // Reads until Fila returns null; the number of rows read must equal Cuenta.
        for (int i = 0; const QVector<QVariant>* f = c.Fila(i); ++i)
            r.append(f->at(0).toString());
        EXPECT_EQ(c.Cuenta(), r.size()) << qPrintable(formula);
        return r;
    }
};

// The cases show case-insensitive matching (I6 finds i6, 'abc' finds both prefix brands) and % and
// _ taken literally. Null dates are left out under <> as well. Text also orders without regard to
// case: abc and 50xyoff sort before B, while the apostrophe brand and XABC sort after it.
TEST_P(ListadosBase, CadaFormaDeLaFormulaSeleccionaLoMismoEnAmbosMotores)
{
    siembraInstrumentos();
    const std::pair<const char*, QStringList> casos[] = {
        {"", {"I1", "I2", "I3", "I4", "I5", "i6"}},
        {"{INST.INSTCLAVE}>='' and {INST.INSTCLAVE}<='ZZZZ'", {"I1", "I2", "I3", "I4", "I5", "i6"}},
        {"{INST.INSTCLAVE}>='I2' and {INST.INSTCLAVE}<='I4'", {"I2", "I3", "I4"}},
        {"'ABC' in {INST.INSTMARCA}[1 to 3]", {"I1", "I2"}},
        {"'ABC' in {INST.INSTMARCA}", {"I1", "I2", "I3"}},
        {"not ('ABC' in {INST.INSTMARCA}[1 to 3])", {"I3", "I4", "I5", "i6"}},
        {"not ('ABC' in {INST.INSTMARCA})", {"I4", "I5", "i6"}},
        {"'O''Brien' in {INST.INSTMARCA}[1 to 7]", {"I4"}},
        {"{INST.INSTMARCA}='o''brien'", {"I4"}},
        {"'50%_' in {INST.INSTMARCA}[1 to 4]", {"I5"}},
        {"'%' in {INST.INSTMARCA}", {"I5"}},
        {"'BC' in {INST.INSTMARCA}[2 to 3]", {"I1", "I2"}},
        {"{INST.INSTULCAL}>=Date(2018,1,1) and {INST.INSTULCAL}<=Date(2018,12,31)", {"I1", "I2"}},
        {"{INST.INSTULCAL}=Date(2018,12,31)", {"I2"}},
        {"{INST.INSTULCAL}<>Date(2018,12,31)", {"I1", "I3"}},
        {"{INST.INSTULCAL}>Date(2018,12,31)", {"I3"}},
        {"{INST.INSTULCAL}<Date(2018,12,31)", {"I1"}},
        {"{INST.INSTRCALM}>=12", {"I5", "i6"}},
        {"{INST.INSTRCALM}<>12 and {INST.INSTRCALM}<=24.5", {"I1", "i6"}},
        {"{INST.INSTCLAVE}>='' and ({INST.INSTMARCA}='abc' or {INST.INSTCLAVE}='I6')", {"I2", "i6"}},
        {"{INST.INSTMARCA}<'B'", {"I1", "I2", "I5", "i6"}},
    };
    for (const auto& [formula, esperadas] : casos)
        EXPECT_EQ(claves(QString::fromUtf8(formula)), esperadas) << formula;
    // Sorted descending, the key following in the same direction; empty values last on both engines.
    EXPECT_EQ(claves("", Listado::Instrumentos, {{"INST.INSTRCALM", true}}),
              (QStringList{"i6", "I5", "I1", "I4", "I3", "I2"}));
    // Rows with no months come first ascending and last descending, with the key following the
    // sort's direction: I2, I3, I4 here and I4, I3, I2 above.
    EXPECT_EQ(claves("", Listado::Instrumentos, {{"INST.INSTRCALM", false}}),
              (QStringList{"I2", "I3", "I4", "I1", "I5", "i6"}));
}

TEST_P(ListadosBase, EstudiosYCalibracionesConSuInstrumento)
{
    siembraInstrumentos();
    agrega("ESTU",
           {{"ESTUNUMER", "E1"}, {"ESTUINSTR", "I3"}, {"ESTUFECHA", QDate(2020, 1, 2)}, {"ESTURRERR", 8.5}});
    agrega("ESTU",
           {{"ESTUNUMER", "E2"}, {"ESTUINSTR", "I1"}, {"ESTUFECHA", QDate(2020, 1, 3)}, {"ESTURRERR", 31}});
    // E3's instrument does not exist, yet E3 is still listed. With an empty brand it sorts first
    // by brand ascending.
    agrega("ESTU", {{"ESTUNUMER", "E3"}, {"ESTUINSTR", "BORRADO"}, {"ESTURRERR", 12}});
    EXPECT_EQ(claves("", Listado::Estudios, {{"INST.INSTMARCA", false}}), (QStringList{"E3", "E2", "E1"}));
    EXPECT_EQ(claves("'ABC' in {INST.INSTMARCA}", Listado::Estudios, {{"ESTU.ESTUNUMER", true}}),
              (QStringList{"E2", "E1"}));
    // ESTURRERR values 31 and 12 exceed 10; 8.5 does not.
    EXPECT_EQ(claves("{ESTU.ESTURRERR}>10", Listado::Estudios), (QStringList{"E2", "E3"}));
    EXPECT_EQ(claves("{ESTU.ESTUFECHA}>=Date(2020,1,3)", Listado::Estudios), (QStringList{"E2"}));

    // Results kept as shown text are compared by their value.
    agrega("CALI", {{"CALINUMER", "C1"}, {"CALIINSTR", "I1"}, {"CALIEXACT", "9.5"}});
    agrega("CALI", {{"CALINUMER", "C2"}, {"CALIINSTR", "I2"}, {"CALIEXACT", "10.25"}});
    agrega("CALI", {{"CALINUMER", "C3"}, {"CALIINSTR", "I2"}, {"CALIEXACT", "n/a"}});
    // Compared as numbers, only 10.25 qualifies; as text, 9.5 would pass because 9 sorts after 1.
    // n/a is left out.
    EXPECT_EQ(claves("{CALI.CALIEXACT}>=10", Listado::Calibraciones), (QStringList{"C2"}));
    // Brand = 'abc' matches only I2 (case-insensitive equality), so only its calibrations remain.
    // The non-numeric n/a then sorts after 10.25 descending.
    EXPECT_EQ(claves("{INST.INSTMARCA}='abc'", Listado::Calibraciones, {{"CALI.CALIEXACT", true}}),
              (QStringList{"C2", "C3"}));
}

// Records a default range would leave out: negative numbers, empty dates and types, keys after "ZZZZ",
// a study whose instrument was deleted, an accuracy kept as text.
TEST_P(ListadosBase, ElRangoSinTocarNoDejaFueraNingunRegistro)
{
    agrega("INST", {{"INSTCLAVE", "I-A"},
                    {"INSTCLASI", "T1"},
                    {"INSTPRCAL", QDate(2026, 5, 1)},
                    {"INSTRCALM", 6},
                    {"INSTDESCR", "Vernier"}});
    agrega("INST", {{"INSTCLAVE", "I-B"},
                    {"INSTCLASI", "T2"},
                    {"INSTPRCAL", QDate(2018, 6, 1)},
                    {"INSTRCALM", -2},
                    {"INSTDESCR", "Micrómetro"}});
    for (const char* clave : {"ÑANDU-01", "~TILDE", "ZZZZZ-9"})
        agrega("INST", {{"INSTCLAVE", QString::fromUtf8(clave)}});
    agrega("ESTU", {{"ESTUNUMER", "E1"}, {"ESTUINSTR", "I-A"}});
    agrega("ESTU", {{"ESTUNUMER", "E2"}, {"ESTUINSTR", "I-B"}});
    agrega("ESTU", {{"ESTUNUMER", "E3"}, {"ESTUINSTR", "BORRADO"}});
    agrega("CALI", {{"CALINUMER", "C1"}, {"CALIINSTR", "I-A"}, {"CALIEXACT", "-0.0080"}});
    agrega("CALI", {{"CALINUMER", "C2"}, {"CALIINSTR", "I-B"}, {"CALIEXACT", "0.0125"}});
    agrega("CALI", {{"CALINUMER", "C3"}, {"CALIINSTR", "I-A"}});
    agrega("CALI", {{"CALINUMER", "C4"}, {"CALIINSTR", "I-A"}, {"CALIEXACT", "1250000"}});
    // Indexed by int(l), so this table assumes Instrumentos, Estudios and Calibraciones count as
    // 0, 1 and 2.
    const QStringList todos[] = {
        {"I-A", "I-B", "~TILDE", "ÑANDU-01", "ZZZZZ-9"}, {"E1", "E2", "E3"}, {"C1", "C2", "C3", "C4"}};
    // Prepares as the window would and lists keys ascending by the first field. The result is
    // sorted so that only the set of keys is compared.
    auto lista = [&](const EntradaListado& e) {
        const PreparacionListado p = PreparaListado(e);
        EXPECT_TRUE(p.errores.isEmpty()) << qPrintable(p.errores.join("; "));
        QStringList r = claves(p.formula, *ListadoDeReporte(e.reporte), {{p.sortCampo1, false}});
        r.sort();
        return r;
    };

    const std::pair<Listado, const char*> sinTocar[] = {
        {Listado::Instrumentos, "INST.INSTCLAVE"},  {Listado::Instrumentos, "INST.INSTPRCAL"},
        {Listado::Instrumentos, "INST.INSTCLASI"},  {Listado::Instrumentos, "INST.INSTRCALM"},
        {Listado::Estudios, "INST.INSTDESCR"},      {Listado::Estudios, "ESTU.ESTUFECHA"},
        {Listado::Calibraciones, "CALI.CALIEXACT"}, {Listado::Calibraciones, "INST.INSTCLASI"},
    };
    // Untouched boxes must keep every record of the listing, whatever the field type.
    for (auto [l, campo] : sinTocar) {
        QStringList esperadas = todos[int(l)];
        esperadas.sort();
        EXPECT_EQ(lista(entrada(l, campo)), esperadas) << campo;
    }

    // A typed range applies as typed: empty values out.
    const std::tuple<Listado, const char*, const char*, const char*, QStringList> escritos[] = {
        {Listado::Instrumentos, "INST.INSTRCALM", "-5", "5", {"I-B"}},
        {Listado::Instrumentos, "INST.INSTPRCAL", "1/1/2018", "31/12/2018", {"I-B"}},
        {Listado::Calibraciones, "CALI.CALIEXACT", "-1", "-0.001", {"C1"}},
        {Listado::Calibraciones, "CALI.CALIEXACT", "0.001", "999999", {"C2"}},
        {Listado::Estudios, "INST.INSTDESCR", "M", "ZZZZ", {"E1", "E2"}},
    };
    // Typed ranges: -5 to 5 keeps only -2, and the 2018 range keeps I-B. -1 to -0.001 keeps
    // -0.0080, and 0.001 to 999999 keeps 0.0125 but not 1250000. M to ZZZZ keeps the two studies
    // whose instruments have descriptions.
    for (const auto& [l, campo, ini, fin, esperadas] : escritos)
        EXPECT_EQ(lista(conRango(entrada(l, campo), ini, fin)), esperadas) << campo << " " << ini;
}

// An engine's error names the template and never quotes the statement (the server adds it on its
// second line), on every path that reads.
TEST_P(ListadosBase, ErrorDelMotorSinLaSentencia)
{
    siembraInstrumentos();
    const SentenciaListado s =
        ArmaSentencia(Listado::Instrumentos, {"INST.INSTCLAVE", "INST.INSTDESCR"}, "{INST.INSTMARCA}<>'z'",
                      {{"INST.INSTCLAVE", false}}, GetParam(), "KEMRINS1.RPT");
    // Opened before the rename, so counting and later reads hit a missing table.
    ConsultaListado abierta(base.db(), s, 1);
    QSqlQuery q(base.db());
    ASSERT_TRUE(q.exec("ALTER TABLE INST RENAME TO INSTVIEJA"));
    // Each path must throw ErrorDatos that names the template and quotes none of the statement's
    // SQL words or column names.
    auto revisa = [](const std::function<void()>& f, const char* camino) {
        try {
            f();
            ADD_FAILURE() << camino << ": no error";
        } catch (const ErrorDatos& e) {
            const QString d = e.descripcion();
            EXPECT_TRUE(d.contains("KEMRINS1.RPT")) << camino << ": " << qPrintable(d);
            for (const char* sql : {"SELECT", "INSTDESCR", "LIMIT", "ORDER BY"})
                EXPECT_FALSE(d.contains(QLatin1String(sql), Qt::CaseInsensitive))
                    << camino << ": " << qPrintable(d);
        }
    };
    // Four read paths are checked: opening anew, counting, fetching a later row and reading
    // sequentially.
    revisa([&] { ConsultaListado c(base.db(), s); }, "first block");
    revisa([&] { abierta.Cuenta(); }, "count");
    revisa([&] { abierta.Fila(3); }, "next block");
    revisa(
        [&] {
            abierta.Secuencial(true);
            // Restores non-sequential mode even when the read throws.
            const auto fin = qScopeGuard([&] { abierta.Secuencial(false); });
            for (int i = 0; abierta.Fila(i); ++i) {
            }
        },
        "sequential");
}

// Random formulas of the subset, some of them mangled: whatever the translator accepts, the engine runs.
TEST_P(ListadosBase, FormulasAlAzarAceptadasCorrenEnElMotor)
{
    siembraInstrumentos();
    // The seed differs per engine, giving each its own fixed set of formulas.
    std::mt19937 azar(GetParam() == Motor::SQLite ? 1 : 2);
    auto uno = [&](auto... v) {
        const char* o[] = {v...};
        // Picks one of the given literals with the shared generator.
        return QString::fromUtf8(o[azar() % sizeof...(v)]);
    };
    std::function<QString(int)> genera = [&](int nivel) -> QString {
        // From depth 4 on, only a comparison is generated, which bounds the recursion.
        switch (nivel > 3 ? 0 : azar() % 6) {
        case 0:
        case 1:
            return uno("{INST.INSTCLAVE}", "{INST.INSTRCALM}", "{INST.INSTULCAL}", "{INST.INSTMARCA}") +
                   uno("=", "<>", "<", ">", "<=", ">=") +
                   uno("'I2'", "''", "'o''brien'", "6", "-1.5e1", "Date(2018,12,31)", "Date(2020,2,29)");
        case 2:
            return uno("'abc'", "'50%_'", "'O''B'", "''") + " in " +
                   uno("{INST.INSTMARCA}", "{INST.INSTDESCR}") + uno("", "[1 to 3]", "[2 to 2]", "[5 to 9]");
        case 3:
            return "not " + genera(nivel + 1);
        case 4:
            return "(" + genera(nivel + 1) + ")";
        default:
            // Cases 5 and up: two subformulas joined by and or or.
            return genera(nivel + 1) + uno(" and ", " or ") + genera(nivel + 1);
        }
    };
    int aceptadas = 0;
    for (int i = 0; i < 300; ++i) {
        QString f = genera(0);
        // One formula in four loses 1 to 3 characters at a random position. The generated text is
        // never empty, so the modulo is defined.
        if (azar() % 4 == 0) // mangled
            f.remove(int(azar() % f.size()), 1 + int(azar() % 3));
        try {
            TraduceFormula(f, Listado::Instrumentos, GetParam());
        } catch (const ErrorDatos&) {
            // Refused formulas are skipped; only accepted ones must run on the engine.
            continue;
        }
        ++aceptadas;
        try {
            claves(f);
        } catch (const ErrorDatos& e) {
            ADD_FAILURE() << qPrintable(f) << ": " << qPrintable(e.descripcion());
        }
    }
    // At least 101 of the 300 formulas must be accepted, so the engine run does not stay nearly
    // empty.
    EXPECT_GT(aceptadas, 100);
}

// Writes the template text to PRUEBA.RPT. f is closed when it goes out of scope at the return,
// before callers use the path.
QString escribePlantilla(const QTemporaryDir& dir, const QByteArray& texto)
{
    const QString ruta = dir.path() + "/PRUEBA.RPT";
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(texto);
    return ruta;
}

TEST_P(ListadosBase, ListadoExportadoACsvFilaPorFila)
{
    siembraInstrumentos();
    QTemporaryDir dir;
    ParametrosInforme par;
    // Columns with a comma in a heading, a date format and a number format with a sum, plus a
    // selection line.
    par.reporte = escribePlantilla(dir, "titulo\t{@TITU1}\n"
                                        "columna\tINST.INSTCLAVE\tClave\t20\n"
                                        "columna\tINST.INSTDESCR\tDescripción, larga\t50\n"
                                        "columna\tINST.INSTULCAL\tÚlt. cal.\t20\tfecha\n"
                                        "columna\tINST.INSTRCALM\tMeses\t15\t0.0\tsuma\n"
                                        "seleccion\t{INST.INSTCLAVE}<>'I9'\n");
    par.formula = "{INST.INSTCLAVE}>='' and {INST.INSTCLAVE}<='I4'";
    par.orden = {{"INST.INSTCLAVE", true}};
    InformeListado informe(base.db(), Listado::Instrumentos, par);
    // The template's selection and the window's formula are each parenthesised and joined with
    // and.
    EXPECT_EQ(informe.formula(), "({INST.INSTCLAVE}<>'I9') and (" + par.formula + ")");
    QBuffer salida;
    salida.open(QIODevice::WriteOnly);
    ExportaCsv(informe, salida);
    const QList<QByteArray> lineas = salida.data().split('\n');
    // CRLF ends each record, and the key range leaves out I5 and i6. Dates come out as
    // year-month-day, and 6 months as 6 despite the 0.0 format. A newline inside a quoted field
    // splits one record over two pieces. Text beginning with = gets a leading apostrophe, and
    // embedded quotes are doubled.
    const QList<QByteArray> esperadas = {
        "Clave,\"Descripción, larga\",Últ. cal.,Meses\r",
        "I4,Micrómetro,,\r",
        "I3,\"Línea 1",
        "Línea 2\",2019-01-01,\r",
        "I2,\"'=HYPERLINK(\"\"x\"\")\",2018-12-31,\r",
        "I1,\"Calibrador, \"\"digital\"\"\",2018-03-01,6\r",
        "",
    };
    EXPECT_EQ(lineas, esperadas);
}

// A number field is written as a number, negative or kept as text; text keeps its guard, and so does
// a number field's value that is not a number.
TEST_P(ListadosBase, CsvEscribeLosNumerosComoNumeros)
{
    // Number fields keep the stored text: -0.0080 and +1.5e-3 go out unguarded, and -0.5 goes out
    // as a number. Text beginning with -, = or @ gets the apostrophe, and so do number-field
    // values that are not numbers, such as =1+1 or -inf.
    agrega("CALI", {{"CALINUMER", "C1"},
                    {"CALIEXACT", "-0.0080"},
                    {"CALIPCERR", "+1.5e-3"},
                    {"CALIDGRAL", "-fuera"},
                    {"CALITOLER", -0.5}});
    agrega("CALI", {{"CALINUMER", "C2"}, {"CALIEXACT", "=1+1"}, {"CALIPCERR", "-inf"}, {"CALIDGRAL", "@x"}});
    agrega("CALI", {{"CALINUMER", "C3"}});
    QTemporaryDir dir;
    ParametrosInforme par;
    par.reporte = escribePlantilla(dir, "columna\tCALI.CALINUMER\tNúmero\t20\n"
                                        "columna\tCALI.CALIEXACT\tExactitud\t16\t0.####\n"
                                        "columna\tCALI.CALIPCERR\t% Error\t16\n"
                                        "columna\tCALI.CALIDGRAL\tDisposición\t20\n"
                                        "columna\tCALI.CALITOLER\tTolerancia\t16\n");
    par.orden = {{"CALI.CALINUMER", false}};
    InformeListado informe(base.db(), Listado::Calibraciones, par);
    QBuffer salida;
    salida.open(QIODevice::WriteOnly);
    ExportaCsv(informe, salida);
    EXPECT_EQ(salida.data().split('\n'), (QList<QByteArray>{
                                             "Número,Exactitud,% Error,Disposición,Tolerancia\r",
                                             "C1,-0.0080,+1.5e-3,'-fuera,-0.5\r",
                                             "C2,'=1+1,'-inf,'@x,\r",
                                             "C3,,,,\r",
                                             "",
                                         }));
}

TEST_P(ListadosBase, PaginasConGruposTotalesYPdf)
{
    // 130 instruments K000 to K129 in three types: T0 for 0 to 49, T1 for 50 to 99, T2 for 100 to
    // 129.
    for (int i = 0; i < 130; ++i)
        agrega("INST", {{"INSTCLAVE", QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'))},
                        {"INSTCLASI", QStringLiteral("T%1").arg(i / 50)},
                        {"INSTRCALM", 1}});
    QTemporaryDir dir;
    ParametrosInforme par;
    par.reporte = escribePlantilla(dir, "titulo\t{@TITU1}\n"
                                        "columna\tINST.INSTCLAVE\tClave\t30\n"
                                        "columna\tINST.INSTRCALM\tMeses\t20\t0\tsuma\n"
                                        "grupo\tINST.INSTCLASI\tTipo\n"
                                        "total\tTotal:\n"
                                        "pie\t{@FORMULA}\npie\t{@PAGINA}\n");
    par.valores.insert("{@TITU1}", "Inventario");
    par.orden = {{"INST.INSTCLAVE", true}};
    InformeListado informe(base.db(), Listado::Instrumentos, par);
    informe.PonPapel({210, 297});
    const int lineas = informe.LineasPorPagina();
    ASSERT_GT(lineas, 20);
    EXPECT_TRUE(informe.ExistePagina(0));
    // Right after construction the end of the report is not known yet; TotalPaginas is asked
    // below.
    EXPECT_FALSE(informe.FinConocido());
    // 130 rows, 3 groups with a heading and a footer each, one total line.
    const int total = 130 + 3 * 2 + 1;
    // Ceiling division: with 40 lines per page, (137 + 39) / 40 = 4 pages at least.
    const int minimo = (total + lineas - 1) / lineas;
    EXPECT_GE(informe.TotalPaginas(), minimo);
    EXPECT_LE(informe.TotalPaginas(), minimo + 1); // a group heading never ends a page
    // Pages count from 0, so index TotalPaginas is past the end.
    EXPECT_FALSE(informe.ExistePagina(informe.TotalPaginas()));
    // Names match without regard to case, and {@PAGINA} numbers pages from 1, so index 1 is Página
    // 2.
    EXPECT_EQ(informe.Sustituye("{@titu1} {@PAGINA}", 1),
              QStringLiteral("Inventario Página 2 de %1").arg(informe.TotalPaginas()));

    QImage imagen(420, 594, QImage::Format_RGB32);
    imagen.fill(Qt::gray);
    {
        QPainter p(&imagen);
        informe.Dibuja(p, imagen.rect(), 0);
    }
    int oscuros = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            oscuros += qGray(imagen.pixel(x, y)) < 100;
    // More than 300 dark pixels show text was drawn, and a white corner shows the page background
    // covered the gray fill.
    EXPECT_GT(oscuros, 300);
    EXPECT_EQ(imagen.pixelColor(2, 2), QColor(Qt::white));

    const QString pdf = dir.path() + "/l.pdf";
    {
        // The writer's scope ends before the file is read, so the PDF is complete.
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_TRUE(ImprimeInforme(informe, w));
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF"));
    EXPECT_EQ(datos.count("/Type /Page\n"), informe.TotalPaginas());
}

// Names each instance after its engine in the test names.
INSTANTIATE_TEST_SUITE_P(Motores, ListadosBase, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return i.param == Motor::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace

// Pages are drawn with fonts: the test runs inside an application of the offscreen platform.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result of RUN_ALL_TESTS is the exit code, nonzero when any test fails.
    return RUN_ALL_TESTS();
}
