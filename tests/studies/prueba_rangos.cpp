/*
 * Checks the range method for gauge studies, which works on a cell array. Each test sizes the
 * array with DimensionaTablaRangos, types readings into operator rows, runs RecalculaRangos with
 * typed inputs and optional criteria, and compares the label texts, colour, counts and
 * written-back averages and ranges against fixed values. Other tests cover the d2* table, the
 * TextoStr number format, resizing with AjustaTablaRangos, and loading and saving readings through
 * field names. The file-scope helpers and the shared 5x10 study feed most cases, and the array
 * must be sized before any cell is written.
 */
#include "Rangos.h"

#include "CeldasPrueba.h"

#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Hoja.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QSet>
#include <vector>

using namespace kem;
using namespace kem::rg;

namespace {

using Filas = std::vector<std::vector<const char*>>;

// An array laid out for N operators with one row of typed readings per operator.
ArregloCeldas Hoja(int n, const Filas& lecturas)
{
    // DimensionaTablaRangos runs first so that the operator, average and range rows exist before
    // PonCelda writes into them.
    ArregloCeldas celdas;
    DimensionaTablaRangos(celdas, n);
    // Row k of the list, counted from 0, is operator k+1, and item p is part p+1 at column
    // kColParte1 + p. Operators without a row in the list keep the cells of the fresh layout.
    for (size_t k = 0; k < lecturas.size(); ++k)
        for (size_t p = 0; p < lecturas[k].size(); ++p)
            celdas.PonCelda(FilaLecturaRangos(int(k) + 1), int(p) + kColParte1,
                            QString::fromUtf8(lecturas[k][p]));
    return celdas;
}

// Builds each criteria row from its limit, the limit's text from TextoLimite and the disposition
// text. The base is stored as given, and per the comment below it does not change the judgement.
Criterios HazCriterios(std::initializer_list<std::pair<double, const char*>> filas, const char* base)
{
    Criterios c;
    for (auto [limite, texto] : filas)
        c.filas.append({limite, TextoLimite(limite), QString::fromUtf8(texto)});
    c.base = QLatin1String(base);
    return c;
}

// Basis "VT": the range method judges %GRR of the typed tolerance whatever the basis says.
const Criterios kCriterios = HazCriterios(
    {{10, "Aceptable"}, {30, "Condicional"}, {100, "No aceptable"}, {9999999, "No aceptable"}}, "VT");

// The parameters take decimals before n sigma, while the braced result lists n sigma before
// decimals. Defaults are tolerance 1.0, 4 decimals and 5.15 sigmas.
EntradaRangos Entrada(const char* n, int p, const char* tolerancia = "1.0", const char* decimales = "4",
                      const char* nSigma = "5.15")
{
    return {QLatin1String(n), QString::number(p), QLatin1String(tolerancia), QLatin1String(nSigma),
            QLatin1String(decimales)};
}

// 5 operators x 10 parts of a 2.5 mm diameter.
const Filas kEstudio = {
    {"2.482", "2.517", "2.496", "2.530", "2.468", "2.505", "2.521", "2.489", "2.512", "2.476"},
    {"2.486", "2.514", "2.501", "2.536", "2.471", "2.503", "2.527", "2.493", "2.509", "2.481"},
    {"2.479", "2.520", "2.494", "2.528", "2.465", "2.510", "2.519", "2.487", "2.515", "2.473"},
    {"2.488", "2.512", "2.499", "2.533", "2.470", "2.507", "2.524", "2.495", "2.511", "2.479"},
    {"2.484", "2.519", "2.497", "2.531", "2.473", "2.502", "2.522", "2.490", "2.508", "2.482"},
};

} // namespace

// Within 1..10 parts and 2..5 operators the method's table must match the general one. Outside it,
// for example one or six operators, 0 parts or 11 parts, it gives 0.
TEST(Rangos, TablaD2EstrellaIgualALaDeEstadistica)
{
    for (int g = 1; g <= 10; ++g)
        for (int m = 2; m <= 5; ++m)
            EXPECT_EQ(D2EstrellaRangos(g, m), Stat_d2s(g, m)) << g << "," << m;
    for (auto [g, m] : {std::pair{5, 1}, {5, 6}, {0, 2}, {11, 2}})
        EXPECT_EQ(D2EstrellaRangos(g, m), 0) << g << "," << m;
}

// The cases fix the format: a leading space for signs that are not negative, no leading zero
// before the point, 0.1 + 0.2 shown as .3, and exponent form with two exponent digits for very
// small or large values.
TEST(Rangos, TextoStr)
{
    const std::pair<double, const char*> casos[] = {
        {5, " 5"},
        {10, " 10"},
        {0, " 0"},
        {-2, "-2"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {1.19105, " 1.19105"},
        {0.1 + 0.2, " .3"},
        {0.08, " .08"},
        {12.25, " 12.25"},
        {1e-5, " 1E-05"},
        {1.23456789012345678e17, " 1.23456789012346E+17"},
    };
    for (auto [v, texto] : casos)
        EXPECT_EQ(TextoStr(v), QLatin1String(texto)) << v;
}

// The sum of ranges is 0.080, so R-bar = 0.008. d2* for 5 operators and 10 parts is 2.34192, so
// GRR = 0.008 / 2.34192 = 0.003416. %GRR = 100 * 5.15 * 0.003416 / 0.25 = 7.04, which is below 10,
// so the result is Aceptable and the colour is good. With 3 decimals, the sums show d decimals,
// R-bar shows d+1, and GRR and the tolerance show d+2.
TEST(Rangos, EstudioCompleto)
{
    ArregloCeldas celdas = Hoja(5, kEstudio);
    const ResultadoRangos r = RecalculaRangos(celdas, Entrada("5", 10, "0.25", "3"), &kCriterios);

    // Expected texts computed independently with a python3 script kept outside the repository, from the
    // method's formulas (AIAG d2* table, Str() of the platform, rounding half away from zero).
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblSumaR", "0.080"},
        {"lblRangSum", " .0800000000000001"}, // the plain conversion shows the sum's last digit
        {"lblN", " 10"},
        {"lblRP", "0.0080"},
        {"lblRP2", "0.0080"},
        {"lblD2", " 2.34192"},
        {"lblGRR", "0.00342"},
        {"lblGRR2", "0.00342"},
        {"lblPV", "0.25000"},
        {"lblNS", "5.15"},
        {"lblKem", "7.0"},
        {"Diagnostico", "Aceptable"},
    };
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto)) << nombre;
    // The label list must give the names in the same order as the table above and exactly the keys
    // of the result, with none missing and none extra.
    const QStringList nombres = EtiquetasRangos();
    ASSERT_EQ(nombres.size(), std::size(esperadas));
    for (qsizetype i = 0; i < nombres.size(); ++i)
        EXPECT_EQ(nombres[i], QLatin1String(esperadas[i].first)) << "order at " << i;
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()),
              QSet<QString>(r.etiquetas.keyBegin(), r.etiquetas.keyEnd()));
    // Checks the unrounded values behind the texts 7.0 and 0.00342.
    EXPECT_NEAR(r.porcGrr, 7.036961, 1e-6);
    EXPECT_NEAR(r.grr, 0.0034160005, 1e-9);
    EXPECT_EQ(r.colorKem, kColorBueno);
    EXPECT_EQ(r.operadores, 5);
    EXPECT_EQ(r.partes, 10);
    EXPECT_EQ(r.lecturasInvalidas, 0);

    // Averages (d + 1 decimals) and ranges (d decimals) of the parts; readings stay as typed.
    const char* medias[] = {"2.4838", "2.5164", "2.4974", "2.5316", "2.4694",
                            "2.5054", "2.5226", "2.4908", "2.5110", "2.4782"};
    const char* rangos[] = {"0.009", "0.008", "0.007", "0.008", "0.008",
                            "0.008", "0.008", "0.008", "0.007", "0.009"};
    // For five operators the averages sit in row 10 and the ranges in row 11. For part 1 the
    // average is 12.419 / 5 = 2.4838 and the range is 2.488 - 2.479 = 0.009.
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(celdas.Celda(10, kColParte1 + p), medias[p]) << p;
        EXPECT_EQ(celdas.Celda(11, kColParte1 + p), rangos[p]) << p;
        EXPECT_EQ(celdas.Celda(FilaLecturaRangos(3), kColParte1 + p), kEstudio[2][p]) << p;
    }
    // A second run over the written-back cells gives the same texts.
    EXPECT_EQ(RecalculaRangos(celdas, Entrada("5", 10, "0.25", "3"), &kCriterios).etiquetas, r.etiquetas);
}

TEST(Rangos, CasosLimite)
{
    const Filas dosPorCinco = {{"1.0", "2.0", "3.0", "4.0", "5.0"}, {"1.1", "2.3", "2.9", "4.2", "5.0"}};
    const Filas unaParte = {{"1.0"}, {"1.3"}};
    const Criterios dosFilas = HazCriterios({{10, "Bien"}, {30, "Regular"}}, "TOL");
    // The byte array owns the text that nc points to, so it must outlive the case table.
    const QByteArray noCalculable = TextoNoCalculable().toUtf8();
    const char* nc = noCalculable.constData();
    using Etiquetas = std::vector<std::pair<const char*, const char*>>;
    // Values from the same Python script.
    const struct
    {
        const char* caso;
        int arreglo; // operators the array is laid out for
        Filas lecturas;
        EntradaRangos entrada;
        const Criterios* criterios;
        Etiquetas etiquetas;
        // No value means no colour is set, as happens when no %GRR or no criteria apply.
        std::optional<quint32> color;
        int operadores;
        // Holds the decimals text after correction. It is empty when the typed value is already
        // accepted.
        std::optional<QString> decimalesCorregidos;
    } casos[] = {
        {"two operators, five parts: d2* 1.19105",
         2,
         dosPorCinco,
         Entrada("2", 5),
         &kCriterios,
         {{"lblSumaR", "0.7000"},
          {"lblRangSum", " .7"},
          {"lblN", " 5"},
          {"lblRP", "0.14000"},
          {"lblD2", " 1.19105"},
          {"lblGRR", "0.117543"},
          {"lblPV", "1.000000"},
          {"lblKem", "60.5"},
          {"Diagnostico", "No aceptable"}},
         kColorMalo,
         2,
         std::nullopt},
        {"one part: R-bar is its range, d2* of row 1",
         2,
         unaParte,
         Entrada("2", 1),
         &kCriterios,
         {{"lblRangSum", " .3"},
          {"lblN", " 1"},
          {"lblRP", "0.30000"},
          {"lblD2", " 1.41421"},
          {"lblGRR", "0.212133"},
          {"lblKem", "109.2"},
          {"Diagnostico", "No aceptable"}},
         kColorMalo,
         2,
         std::nullopt},
        // A process variation or n sigma that is not a number above 0 gives no %GRR and no
        // disposition; the rest is shown.
        {"process variation 0",
         2,
         dosPorCinco,
         Entrada("2", 5, "0"),
         &kCriterios,
         {{"lblGRR", "0.117543"}, {"lblPV", nc}, {"lblNS", "5.15"}, {"lblKem", nc}, {"Diagnostico", ""}},
         std::nullopt,
         2,
         std::nullopt},
        {"process variation empty",
         2,
         dosPorCinco,
         Entrada("2", 5, ""),
         &dosFilas,
         {{"lblRP", "0.14000"}, {"lblPV", nc}, {"lblKem", nc}, {"Diagnostico", ""}},
         std::nullopt,
         2,
         std::nullopt},
        {"process variation abc",
         2,
         dosPorCinco,
         Entrada("2", 5, "abc"),
         &kCriterios,
         {{"lblGRR", "0.117543"}, {"lblPV", nc}, {"lblKem", nc}, {"Diagnostico", ""}},
         std::nullopt,
         2,
         std::nullopt},
        {"process variation -5",
         2,
         dosPorCinco,
         Entrada("2", 5, "-5"),
         &kCriterios,
         {{"lblGRR", "0.117543"}, {"lblPV", nc}, {"lblKem", nc}, {"Diagnostico", ""}},
         std::nullopt,
         2,
         std::nullopt},
        {"n sigma 0",
         2,
         dosPorCinco,
         Entrada("2", 5, "1.0", "4", "0"),
         &kCriterios,
         {{"lblPV", "1.000000"}, {"lblNS", nc}, {"lblKem", nc}, {"Diagnostico", ""}},
         std::nullopt,
         2,
         std::nullopt},
        {"process variation 0.02: the same data judged",
         2,
         dosPorCinco,
         Entrada("2", 5, "0.02"),
         &kCriterios,
         {{"lblKem", "3026.7"}, {"Diagnostico", "No aceptable"}},
         kColorMalo,
         2,
         std::nullopt},
        {"six operators typed become five",
         5,
         {{"1"}, {"2"}, {"3"}, {"4"}, {"6"}},
         Entrada("6", 1, "100"),
         &kCriterios,
         {{"lblD2", " 2.48124"}, {"lblRP", "5.00000"}, {"lblGRR", "2.015121"}, {"lblKem", "10.4"}},
         kColorDudoso,
         5,
         std::nullopt},
        {"one operator: GRR 0",
         1,
         {{"1.5", "2.5", "3.5"}},
         Entrada("1", 3),
         &kCriterios,
         {{"lblSumaR", "0.0000"},
          {"lblRangSum", " 0"},
          {"lblD2", " 0"},
          {"lblGRR", "0.000000"},
          {"lblKem", "0.0"},
          {"Diagnostico", "Aceptable"}},
         kColorBueno,
         1,
         std::nullopt},
        {"above the last limit: no disposition, bad colour",
         2,
         unaParte,
         Entrada("2", 1),
         &dosFilas,
         {{"lblKem", "109.2"}, {"Diagnostico", ""}},
         kColorMalo,
         2,
         std::nullopt},
        {"without criteria",
         2,
         unaParte,
         Entrada("2", 1),
         nullptr,
         {{"lblKem", "109.2"}, {"Diagnostico", ""}},
         std::nullopt,
         2,
         std::nullopt},
        {"decimals 0 become 1",
         2,
         dosPorCinco,
         Entrada("2", 5, "1.0", "0"),
         &kCriterios,
         {{"lblSumaR", "0.7"}, {"lblRP", "0.14"}, {"lblGRR", "0.118"}, {"lblPV", "1.000"}},
         kColorMalo,
         2,
         QStringLiteral("1")},
        {"decimals 7 become 6",
         2,
         dosPorCinco,
         Entrada("2", 5, "1.0", "7"),
         &kCriterios,
         {{"lblSumaR", "0.700000"}, {"lblRP", "0.1400000"}, {"lblGRR", "0.11754334"}},
         kColorMalo,
         2,
         QStringLiteral("6")},
    };
    // A fresh array per case keeps cells written by one case out of the next.
    for (const auto& c : casos) {
        ArregloCeldas celdas = Hoja(c.arreglo, c.lecturas);
        const ResultadoRangos r = RecalculaRangos(celdas, c.entrada, c.criterios);
        for (auto [nombre, texto] : c.etiquetas)
            EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto))
                << c.caso << ": " << nombre;
        // Worked cases: for two operators the ranges 0.1, 0.3, 0.1, 0.2 and 0 sum to 0.7, R-bar is
        // 0.14 and GRR = 0.14 / 1.19105 = 0.117543, giving 60.5 %. A single part of range 0.3
        // gives 0.3 / 1.41421 = 0.212133, or 109.2 %. Typing 6 operators on a 5-operator array is
        // taken as 5, and one part of range 5 gives 5 / 2.48124 = 2.0151, or 10.4 % of 100, so the
        // colour is doubtful. One operator has d2* 0, yet GRR shows 0 and the study is Aceptable.
        EXPECT_EQ(r.colorKem, c.color) << c.caso;
        EXPECT_EQ(r.operadores, c.operadores) << c.caso;
        EXPECT_EQ(r.decimalesCorregidos, c.decimalesCorregidos) << c.caso;
    }
}

TEST(Rangos, LecturasQueNoSonNumeros)
{
    // A text that is not a number is not a zero either: it stays as typed, is named, and nothing
    // is computed.
    ArregloCeldas conTexto = Hoja(2, {{"1.2", "abc", "2.0"}, {"1.1", "0.3", "0"}});
    // Only the text "abc" is invalid, while "0" counts as a reading. NombreLectura takes the
    // operator first and the part last.
    const ResultadoRangos r = RecalculaRangos(conTexto, Entrada("2", 3), &kCriterios);
    EXPECT_EQ(r.lecturasInvalidas, 1);
    EXPECT_EQ(r.lecturasNoNumericas, QStringList{NombreLectura(1, 1, 2)});
    EXPECT_FALSE(r.calculable);
    EXPECT_EQ(r.etiquetas.value("lblKem"), TextoNoCalculable());
    EXPECT_EQ(r.etiquetas.value("Diagnostico"), "");
    EXPECT_FALSE(r.colorKem);
    // The typed text is kept in the first operator row, and the R row of a two-operator array, row
    // 5, stays empty for that part.
    EXPECT_EQ(conTexto.Celda(0, kColParte1 + 1), "abc");
    EXPECT_EQ(conTexto.Celda(5, kColParte1 + 1), "");

    // A blank cell is not a zero: nothing is computed, and the cell is named.
    ArregloCeldas conBlanco = Hoja(2, {{"1.2", "0", "2.0"}, {"1.1", "0.3", " "}});
    const ResultadoRangos b = RecalculaRangos(conBlanco, Entrada("2", 3), &kCriterios);
    EXPECT_FALSE(b.calculable);
    EXPECT_EQ(b.lecturasVacias, QStringList{NombreLectura(2, 1, 3)});
    EXPECT_EQ(b.etiquetas.value("lblKem"), TextoNoCalculable());
    EXPECT_EQ(b.etiquetas.value("Diagnostico"), "");
    EXPECT_FALSE(b.colorKem);

    // Parts beyond P are neither read nor written.
    ArregloCeldas celdas = Hoja(2, {{"1", "2", "x"}, {"1", "2", "y"}});
    // Part 3 holds texts, but with P = 2 they are not counted, and row 4, the X row for two
    // operators, is left empty there.
    EXPECT_EQ(RecalculaRangos(celdas, Entrada("2", 2), nullptr).lecturasInvalidas, 0);
    EXPECT_EQ(celdas.Celda(4, kColParte1 + 2), "");

    // An array laid out for other counts is refused before anything is written.
    ArregloCeldas otra = Hoja(2, {{"1"}});
    // Three typed operators on an array laid out for two throws ErrorDatos. The empty X cell shows
    // that nothing was written before the throw.
    EXPECT_THROW(RecalculaRangos(otra, Entrada("3", 1), nullptr), ErrorDatos);
    EXPECT_EQ(otra.Celda(4, kColParte1), "");
}

TEST(Rangos, CeldasQueDependenDeUnaLecturaQueFaltaQuedanVacias)
{
    // A reading that is not a usable number empties its part's average and range; every other
    // cell keeps the value of the full study; no result is computed.
    struct Caso
    {
        int k, p; // 1-based
        const char* texto;
    };
    // Each case spoils one reading: blank, text, a number the method does not accept, or a single
    // space.
    const Caso casos[] = {{1, 1, ""}, {3, 4, "abc"}, {5, 10, "1e200"}, {2, 7, " "}};
    const int n = 5, np = 10;
    ArregloCeldas completa = Hoja(n, kEstudio);
    // The unspoiled study must be calculable, or the comparison below would prove nothing.
    ASSERT_TRUE(RecalculaRangos(completa, Entrada("5", np), &kCriterios).calculable);
    for (const Caso& c : casos) {
        ArregloCeldas celdas = Hoja(n, kEstudio);
        const int fila = FilaLecturaRangos(c.k), col = c.p - 1 + kColParte1;
        celdas.PonCelda(fila, col, QString::fromUtf8(c.texto));
        const ResultadoRangos r = RecalculaRangos(celdas, Entrada("5", np), &kCriterios);
        EXPECT_FALSE(r.calculable) << c.texto;
        EXPECT_EQ(r.etiquetas.value("lblKem"), TextoNoCalculable()) << c.texto;
        EXPECT_EQ(r.lecturasVacias.size() + r.lecturasNoNumericas.size(), 1) << c.texto;
        const QSet<QPair<int, int>> vacias = {{FilaMediasRangos(n), col}, {FilaRangosRangos(n), col}};
        // DiferenciasCeldas is given the edited cell with its text and the two cells expected to
        // be empty. The expected report is empty.
        EXPECT_EQ(DiferenciasCeldas(celdas, completa, {fila, col}, QString::fromUtf8(c.texto), vacias)
                      .toStdString(),
                  "")
            << c.k << c.p << " '" << c.texto << "'";
    }
}

TEST(TablaRangos, RotulosYAjuste)
{
    ArregloCeldas celdas;
    DimensionaTablaRangos(celdas, 2);
    // Two rows per operator plus the X and R rows make rows 0..5 for two operators.
    ASSERT_EQ(celdas.FilaMax(), 5);
    ASSERT_EQ(celdas.ColMax(), 12);
    const char* rotulo[] = {"A", "", "B", "", "X", "R"};
    const char* intento[] = {"1", "", "1", "", "", ""};
    for (int f = 0; f <= 5; ++f) {
        EXPECT_EQ(celdas.Celda(f, kColRotulo), rotulo[f]) << f;
        EXPECT_EQ(celdas.Celda(f, kColIntento), intento[f]) << f;
    }
    // A field name is the prefix, the operator's letter, a 1 and the two-digit part.
    EXPECT_EQ(CampoLecturaRangos(1, 1), "ESTUA101");
    EXPECT_EQ(CampoLecturaRangos(5, 10), "ESTUE110");

    // Growing and shrinking keep the readings of the surviving operators; the result rows stay last.
    const struct
    {
        int n, nuevo;
    } casos[] = {{2, 5}, {5, 2}, {3, 1}, {1, 4}, {3, 3}};
    for (const auto& c : casos) {
        ArregloCeldas a;
        DimensionaTablaRangos(a, c.n);
        for (int k = 1; k <= c.n; ++k) {
            a.PonCelda(FilaLecturaRangos(k), kColParte1, QStringLiteral("%1.5").arg(k));
            // Junk in the spare row under each reading must be cleared by the resize.
            a.PonCelda(FilaLecturaRangos(k) + 1, kColParte1, QStringLiteral("junk"));
        }
        a.PonCelda(FilaMediasRangos(c.n), kColParte1, "media");
        int n = c.n;
        // n is passed by reference and must come back equal to the new count.
        AjustaTablaRangos(a, n, c.nuevo);
        EXPECT_EQ(n, c.nuevo);
        ArregloCeldas nueva;
        DimensionaTablaRangos(nueva, c.nuevo);
        ASSERT_EQ(a.FilaMax(), nueva.FilaMax()) << c.n << "->" << c.nuevo;
        // The label and trial columns must equal a fresh layout for the new count.
        for (int f = 0; f <= nueva.FilaMax(); ++f)
            for (int col = kColLetra; col <= kColIntento; ++col)
                EXPECT_EQ(a.Celda(f, col), nueva.Celda(f, col)) << c.n << "->" << c.nuevo << " " << f;
        for (int k = 1; k <= c.nuevo; ++k) {
            EXPECT_EQ(a.Celda(FilaLecturaRangos(k), kColParte1),
                      k <= c.n ? QStringLiteral("%1.5").arg(k) : "")
                << c.n << "->" << c.nuevo << " " << k;
            EXPECT_EQ(a.Celda(FilaLecturaRangos(k) + 1, kColParte1), "") << c.n << "->" << c.nuevo;
        }
        // The X row's content moves with the row to its new place after the readings.
        EXPECT_EQ(a.Celda(FilaMediasRangos(c.nuevo), kColParte1), "media") << c.n << "->" << c.nuevo;
    }
}

TEST(TablaRangos, CargaYGuardaLecturas)
{
    QHash<QString, QVariant> registro;
    for (int k = 1; k <= 5; ++k)
        for (int p = 1; p <= 10; ++p)
            registro[CampoLecturaRangos(k, p)] = 10 * k + p + 0.25;
    registro["ESTUA102"] = QVariant(QMetaType(QMetaType::Double)); // null
    registro["ESTUB210"] = 99.0; // a trial-2 column is no reading of this method
    ArregloCeldas celdas;
    DimensionaTablaRangos(celdas, 3);
    // Only the first three operators are read, even though the record holds five.
    CargaLecturasRangos(celdas, 3, [&](const QString& c) { return registro.value(c); });
    EXPECT_EQ(celdas.Celda(0, kColParte1), "11.25");
    // A null field loads as a blank cell.
    EXPECT_EQ(celdas.Celda(0, kColParte1 + 1), "");
    EXPECT_EQ(celdas.Celda(FilaLecturaRangos(3), kColUltima), "40.25");
    // Loading fills only reading rows, so the X row stays empty.
    EXPECT_EQ(celdas.Celda(FilaMediasRangos(3), kColParte1), "");

    // The first four parts of operators 1 and 2 of a 3-operator array.
    celdas.PonCelda(FilaLecturaRangos(2), kColParte1 + 1, "abc");
    // Two operators with four parts each give 8 fields. Part 2 is null for operator 1 because it
    // was loaded null, and for operator 2 because it holds "abc".
    const auto campos = CamposLecturasRangos(celdas, 2, 4);
    ASSERT_EQ(campos.size(), 8);
    for (const auto& [nombre, valor] : campos) {
        EXPECT_TRUE(nombre.startsWith("ESTUA1") || nombre.startsWith("ESTUB1")) << qPrintable(nombre);
        // A blank cell or a text is stored null, never 0.
        const bool nulo = nombre == "ESTUA102" || nombre == "ESTUB102";
        EXPECT_EQ(valor.isNull(), nulo) << qPrintable(nombre);
        if (!nulo) {
            EXPECT_EQ(valor.typeId(), QMetaType::Double);
            // Every other field must come back as the double that was loaded.
            EXPECT_EQ(valor.toDouble(), registro.value(nombre).toDouble()) << qPrintable(nombre);
        }
    }
}
