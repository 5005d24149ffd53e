/*
 * Tests the two-way ANOVA gage R&R study end to end. Hoja lays out a cell array with
 * DimensionaTablaAnova and types readings into it. RecalculaAnova then reads the operators ×
 * trials × parts, returns a ResultadoAnova with every label text, the F warnings, the interaction
 * decision, the colours and the unusable readings, and writes the formatted readings and sums back
 * into the array. Other tests cover the row layout given by FilaLecturaAnova, resizing with
 * AjustaTablaAnova, and the round trip between cells and named stored fields. The fixture installs
 * the test texts once for the TEST_F cases; the TablaAnova tests run without it.
 */
#include "Anova.h"

#include "CarpetaPrueba.h"
#include "CeldasPrueba.h"
#include "ErrorDatos.h"
#include "Hoja.h"
#include "ImprimeQt.h"
#include "Textos.h"
#include "TextosPrueba.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QSet>
#include <vector>

using namespace kem;
using namespace kem::anova;

namespace {

using Filas = std::vector<std::vector<const char*>>;
using Etiquetas = std::vector<std::pair<const char*, const char*>>;

// An array laid out for N operators and T trials with the readings typed in: one row of texts
// per operator and trial, operator A's trials first.
ArregloCeldas Hoja(int n, int t, const Filas& lecturas)
{
    // Reading row i belongs to operator i / t + 1 and trial i % t + 1; with t = 3, row 4 is
    // operator B, trial 2. Text p of a row goes to column kColParte1 + p, so the first text is
    // part 1.
    ArregloCeldas celdas;
    DimensionaTablaAnova(celdas, n, t);
    for (size_t i = 0; i < lecturas.size(); ++i)
        for (size_t p = 0; p < lecturas[i].size(); ++p)
            celdas.PonCelda(FilaLecturaAnova(int(i) / t + 1, int(i) % t + 1, t), int(p) + kColParte1,
                            QString::fromUtf8(lecturas[i][p]));
    return celdas;
}

// Each pair becomes one criteria row holding its limit, the limit's text from TextoLimite and the
// disposition shown for it. base names the reference the percentages are taken against.
Criterios HazCriterios(std::initializer_list<std::pair<double, const char*>> filas, const char* base)
{
    Criterios c;
    for (auto [limite, texto] : filas)
        c.filas.append({limite, TextoLimite(limite), QString::fromUtf8(texto)});
    c.base = QLatin1String(base);
    return c;
}

// The cases pick the row by %R&R: 9.8 gives the row for 10, 10.2 the row for 30 and 74.3 the row
// for 100. The last limit is large enough that studies far above 100% still get a disposition.
const Criterios kCriterios = HazCriterios(
    {{10, "Aceptable"}, {30, "Condicional"}, {100, "No aceptable"}, {9999999, "No aceptable"}}, "VT");

// The parameters put decimals before n sigma, while the initializer fills EntradaAnova with n
// sigma before decimals.
EntradaAnova Entrada(int n, int p, int t, const char* decimales = "4", const char* nSigma = "5.15")
{
    return {QString::number(n), QString::number(p), QString::number(t), QLatin1String(nSigma),
            QLatin1String(decimales)};
}

// The warning FCritica05 posts for degrees below 1. RecalculaAnova collects it into avisos, once
// per call where it arises.
const QString kAvisoF = QStringLiteral("Stat. FCritica05. Degrees of Freedom must be 1 or greater");

// 3 operators x 10 parts x 3 trials; operators B and C read some parts high or low, so the
// operator-by-part interaction is significant.
const Filas kEstudio = {
    {"0.645", "1.003", "0.856", "0.853", "0.561", "0.982", "0.943", "0.841", "1.003", "0.588"},
    {"0.664", "0.999", "0.847", "0.847", "0.558", "1.012", "0.957", "0.834", "0.997", "0.590"},
    {"0.643", "0.984", "0.841", "0.852", "0.557", "1.003", "0.961", "0.849", "1.005", "0.602"},
    {"0.666", "1.031", "0.890", "0.848", "0.558", "0.999", "0.959", "0.870", "1.024", "0.603"},
    {"0.645", "1.008", "0.893", "0.873", "0.561", "0.982", "0.960", "0.861", "1.018", "0.617"},
    {"0.655", "1.018", "0.889", "0.857", "0.568", "0.996", "0.984", "0.864", "1.031", "0.620"},
    {"0.629", "0.974", "0.850", "0.840", "0.549", "0.990", "0.931", "0.826", "0.995", "0.607"},
    {"0.645", "0.958", "0.842", "0.833", "0.571", "0.991", "0.936", "0.826", "0.984", "0.600"},
    {"0.646", "0.972", "0.835", "0.844", "0.556", "0.993", "0.962", "0.834", "0.985", "0.604"},
};

} // namespace

// The texts are installed once before the suite and removed after it, so every TEST_F sees the
// same table; the TablaAnova tests use plain TEST and do not rely on it.
class Anova : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static inline TablaTextos textos_;
};

TEST_F(Anova, EstudioCompleto)
{
    ArregloCeldas celdas = Hoja(3, 3, kEstudio);
    // With decimals "6", sums of squares, mean squares, variances and deviations show 7 decimals.
    // F and the rewritten readings show 6, and percentages show one.
    const ResultadoAnova r = RecalculaAnova(celdas, Entrada(3, 10, 3, "6"), &kCriterios);

    // Expected texts from a separate Python script (not committed) that computes the two-way
    // ANOVA with interaction from the textbook sums of squares (SSe as the spread inside the
    // cells), the upper 5% F point from the regularized incomplete beta function rounded to two
    // decimals for the table's column (df1 18 -> 20) and row (df2 60), and formats half away from
    // zero. F = 3.8536 > 1.75, so the interaction stays in the model.
    const Etiquetas esperadas = {
        {"lblGL(0)", "2"},          {"lblSS(0)", "0.0093534"},  {"lblMS(0)", "0.0046767"},
        {"lblGL(1)", "9"},          {"lblSS(1)", "2.3279273"},  {"lblMS(1)", "0.2586586"},
        {"lblGL(2)", "18"},         {"lblSS(2)", "0.0054498"},  {"lblMS(2)", "0.0003028"},
        {"lblF", "3.853596"},       {"lblGL(3)", "60"},         {"lblSS(3)", "0.0047140"},
        {"lblMS(3)", "0.0000786"},  {"lblGL(4)", "89"},         {"lblSS(4)", "2.3474445"},
        {"lblNsig", "5.15 Sigma"},  {"lblVar(0)", "0.0000786"}, {"lblDE(0)", "0.0088638"},
        {"lblNDE(0)", "0.0456485"}, {"lblPV(0)", "5.2"},        {"lblPC(0)", "0.3"},
        {"lblVar(1)", "0.0001458"}, {"lblDE(1)", "0.0120746"},  {"lblNDE(1)", "0.0621844"},
        {"lblPV(1)", "7.1"},        {"lblPC(1)", "0.5"},        {"lblVar(2)", "0.0000747"},
        {"lblDE(2)", "0.0086448"},  {"lblNDE(2)", "0.0445207"}, {"lblPV(2)", "5.1"},
        {"lblPC(2)", "0.3"},        {"lblVar(3)", "0.0002991"}, {"lblDE(3)", "0.0172944"},
        {"lblNDE(3)", "0.0890662"}, {"lblPV(3)", "10.2"},       {"lblPC(3)", "1.0"},
        {"lblVar(4)", "0.0287062"}, {"lblDE(4)", "0.1694291"},  {"lblNDE(4)", "0.8725596"},
        {"lblPV(4)", "99.5"},       {"lblPC(4)", "99.0"},       {"lblTV", "0.1703094"},
        {"lblNTV", "0.8770935"},    {"lblNDC", "13"},           {"Diagnostico", "Condicional"},
    };
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto)) << nombre;

    // Every label shown is in the list the window and kemcalc use, once.
    const QStringList nombres = EtiquetasAnova();
    // No label name repeats, and the result holds exactly the names EtiquetasAnova lists.
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()).size(), nombres.size());
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()),
              QSet<QString>(r.etiquetas.keyBegin(), r.etiquetas.keyEnd()));
    // EtiquetasAnova lists exactly as many names as the expected list has entries, so every label
    // shown is checked above.
    EXPECT_EQ(nombres.size(), qsizetype(esperadas.size()));

    EXPECT_EQ(r.operadores, 3);
    EXPECT_EQ(r.partes, 10);
    EXPECT_EQ(r.intentos, 3);
    EXPECT_TRUE(r.avisos.isEmpty());
    EXPECT_TRUE(r.interaccion);
    EXPECT_NEAR(r.f, 3.853596, 1e-6);
    // 1.75 is FCritica05 for the interaction and error degrees of freedom, 18 and 60.
    EXPECT_EQ(r.fCritica, 1.75);
    // 10.15% lies above the 10 limit and below 30, so the disposition is Condicional, shown in the
    // doubtful colour.
    EXPECT_NEAR(r.porcRyR, 10.154694, 1e-6);
    EXPECT_EQ(r.ndc, 13);
    EXPECT_EQ(r.colorRyR, kColorDudoso);
    EXPECT_EQ(r.colorDiagnostico, kColorDudoso);
    // The saved percentages are the variation shares of rows 0, 1 and 3, in that order.
    EXPECT_EQ(PorcentajesGuardadosAnova(r), QStringList({"5.2", "7.1", "10.2"}));

    // Sums written back in Fd (same script): readings, a trial total, operator B's sum row, the
    // part totals and the grand total.
    EXPECT_EQ(celdas.Celda(0, kColParte1), "0.645000");
    // The trial total of row 0 is the sum of its ten readings: 0.645 + 1.003 + … + 0.588 = 8.275.
    EXPECT_EQ(celdas.Celda(0, kColSuma), "8.275000");
    const char* sumasB[] = {"1.966000", "3.057000", "2.672000", "2.578000", "1.687000",
                            "2.977000", "2.903000", "2.595000", "3.073000", "1.840000"};
    const char* sumasParte[] = {"5.838000", "8.947000", "7.743000", "7.647000", "5.039000",
                                "8.948000", "8.593000", "7.605000", "9.042000", "5.431000"};
    // Operator B's sum row follows its three trial rows 5 to 7: (2 - 1) × (3 + 2) + 4 - 1 = 8. For
    // part 1 it holds 0.666 + 0.645 + 0.655 = 1.966.
    const int filaSumaB = FilaLecturaAnova(2, 4, 3);
    EXPECT_EQ(celdas.Celda(filaSumaB, kColRotulo), "SB");
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(celdas.Celda(filaSumaB, kColParte1 + p), sumasB[p]) << p;
        // Row 15 = 3 × (3 + 2) is the grand-total row. It holds each part's total over all
        // operators and trials, such as 1.952 + 1.966 + 1.920 = 5.838 for part 1.
        EXPECT_EQ(celdas.Celda(15, kColParte1 + p), sumasParte[p]) << p;
    }
    EXPECT_EQ(celdas.Celda(filaSumaB, kColSuma), "25.348000");
    EXPECT_EQ(celdas.Celda(15, kColSuma), "74.833000");
    EXPECT_EQ(celdas.Celda(filaSumaB + 1, kColSuma), ""); // separator stays blank

    // A second run over the written-back cells gives the same texts.
    const ResultadoAnova otra = RecalculaAnova(celdas, Entrada(3, 10, 3, "6"), &kCriterios);
    EXPECT_EQ(otra.etiquetas, r.etiquetas);
}

TEST_F(Anova, CasosLimite)
{
    // Expected texts from the same Python script as the full study.
    const Filas unOperador = {{"1.0", "2.0", "3.0"}, {"1.2", "2.1", "2.9"}};
    // 3 x 4 x 2 in whole numbers (every sum exact): SSi = 72, SSe = 48, F = 12 / 4 = 3.00, which
    // is FCritica05(6, 12); one reading pair less apart gives SSe = 40, F = 3.6.
    const Filas fIgual = {{"20", "16", "23", "25"}, {"20", "16", "19", "21"}, {"15", "23", "24", "26"},
                          {"15", "23", "20", "22"}, {"18", "20", "20", "22"}, {"14", "16", "20", "22"}};
    // Differs from fIgual only in operator C, part 2: 20 and 16 become 18 and 18. The total is the
    // same, but the spread inside that cell is gone.
    const Filas fMayor = {{"20", "16", "23", "25"}, {"20", "16", "19", "21"}, {"15", "23", "24", "26"},
                          {"15", "23", "20", "22"}, {"18", "18", "20", "22"}, {"14", "18", "20", "22"}};
    // Each operator repeats identical readings in all three trials, so the error sum of squares is
    // 0.
    const Filas intentosIguales = {{"1.1", "2.3", "3.0"}, {"1.1", "2.3", "3.0"}, {"1.1", "2.3", "3.0"},
                                   {"1.3", "2.2", "3.4"}, {"1.3", "2.2", "3.4"}, {"1.3", "2.2", "3.4"}};
    // Both operators have the same total: SSo = 0, so the operator variance is negative.
    const Filas mismosOperadores = {{"1.002", "2.004", "3.001"},
                                    {"1.013", "2.017", "3.008"},
                                    {"1.011", "2.006", "3.003"},
                                    {"1.007", "2.012", "3.006"}};
    // Parts hardly differ: the R&R exceeds the total variation and every limit.
    const Filas partesIguales = {{"1.00", "1.05", "0.98"},
                                 {"1.11", "0.95", "1.07"},
                                 {"0.96", "1.08", "1.03"},
                                 {"1.06", "0.97", "1.01"}};
    // Only two rows, up to 30, so a %R&R above 30 matches no row and gets an empty disposition.
    const Criterios dosFilas = HazCriterios({{10, "Bien"}, {30, "Regular"}}, "TOL");
    // The not-computable text, held as UTF-8 so it can stand among the const char* labels. nc
    // points into noCalculable, which must outlive casos.
    const QByteArray noCalculable = TextoNoCalculable().toUtf8();
    const char* nc = noCalculable.constData();

    // The cases fix these rules. An F equal to the critical value pools the interaction, and only
    // a larger F keeps it (3.0 against 3.6, with a critical value of 3.00). A negative variance
    // shows deviation and variation share 0 but keeps its negative contribution. n sigma "6"
    // prints as "6. Sigma". n sigma 0 turns the n-sigma texts into the not-computable text without
    // changing the disposition. Decimals 0 are raised to 1 and 9 lowered to 6, and both report the
    // change in decimalesCorregidos.
    const struct
    {
        const char* caso;
        int n, p, t;
        const Filas& lecturas;
        const char* decimales;
        const char* nSigma;
        const Criterios* criterios;
        Etiquetas etiquetas;
        int avisos;       // warnings of the F table
        bool interaccion; // kept in the model
        // The first reading's text after it is rewritten with the decimals in use.
        const char* primeraLectura;
        // Set only when the requested decimals were replaced.
        std::optional<QString> decimalesCorregidos;
        // The expected colour of both %R&R and the disposition; empty when no criteria are given.
        std::optional<quint32> color;
    } casos[] = {
        {"one operator: df 0, the F warning, pooled, negative operator variance",
         1,
         3,
         2,
         unOperador,
         "4",
         "5.15",
         &kCriterios,
         {{"lblGL(0)", ""},
          {"lblGL(1)", "2"},
          {"lblGL(2)", ""},
          {"lblGL(3)", "3"},
          {"lblGL(4)", "5"},
          {"lblSS(0)", "0.00000"},
          {"lblSS(2)", "0.00000"},
          {"lblSS(3)", "0.03000"},
          {"lblSS(4)", "3.45333"},
          {"lblMS(0)", "0.00000"},
          {"lblMS(1)", "1.71167"},
          {"lblMS(2)", "0.00000"},
          {"lblMS(3)", "0.01000"},
          {"lblF", "0.0000"},
          {"lblVar(0)", "0.01000"},
          {"lblVar(1)", "-0.00167"},
          {"lblDE(1)", "0.00000"},
          {"lblNDE(1)", "0.00000"},
          {"lblPV(1)", "0.0"},
          {"lblPC(1)", "-0.2"},
          {"lblVar(2)", "0.00000"},
          {"lblVar(3)", "0.00833"},
          {"lblDE(3)", "0.09129"},
          {"lblNDE(3)", "0.47013"},
          {"lblPV(3)", "9.8"},
          {"lblPC(3)", "1.0"},
          {"lblVar(4)", "0.85083"},
          {"lblTV", "0.92691"},
          {"lblNTV", "4.77360"},
          {"lblNDC", "14"},
          {"Diagnostico", "Aceptable"}},
         1,
         false,
         "1.0000",
         std::nullopt,
         kColorBueno},
        {"F equal to the critical value pools the interaction",
         3,
         4,
         2,
         fIgual,
         "4",
         "6",
         &kCriterios,
         {{"lblSS(0)", "16.00000"},
          {"lblSS(1)", "120.00000"},
          {"lblSS(2)", "72.00000"},
          {"lblSS(3)", "48.00000"},
          {"lblSS(4)", "256.00000"},
          {"lblMS(2)", "12.00000"},
          {"lblMS(3)", "4.00000"},
          {"lblF", "3.0000"},
          {"lblGL(2)", "6"},
          {"lblGL(3)", "12"},
          {"lblVar(0)", "6.66667"},
          {"lblVar(1)", "0.16667"},
          {"lblVar(2)", "0.00000"},
          {"lblVar(3)", "6.83333"},
          {"lblVar(4)", "5.55556"},
          {"lblDE(0)", "2.58199"},
          {"lblPV(3)", "74.3"},
          {"lblPC(3)", "55.2"},
          {"lblPV(4)", "67.0"},
          {"lblTV", "3.51979"},
          {"lblNTV", "21.11871"},
          {"lblNDE(0)", "15.49193"},
          {"lblNsig", "6. Sigma"},
          {"lblNDC", "1"},
          {"Diagnostico", "No aceptable"}},
         0,
         false,
         "20.0000",
         std::nullopt,
         kColorMalo},
        {"F above the critical value keeps the interaction",
         3,
         4,
         2,
         fMayor,
         "4",
         "5.15",
         &kCriterios,
         {{"lblSS(3)", "40.00000"},
          {"lblMS(3)", "3.33333"},
          {"lblF", "3.6000"},
          {"lblVar(0)", "3.33333"},
          {"lblVar(1)", "-0.50000"},
          {"lblVar(2)", "4.33333"},
          {"lblDE(2)", "2.08167"},
          {"lblNDE(2)", "10.72058"},
          {"lblPV(2)", "60.5"},
          {"lblPC(2)", "36.6"},
          {"lblPC(1)", "-4.2"},
          {"lblVar(3)", "7.16667"},
          {"lblVar(4)", "4.66667"},
          {"lblPV(3)", "77.8"},
          {"lblTV", "3.43996"},
          {"Diagnostico", "No aceptable"}},
         0,
         true,
         "20.0000",
         std::nullopt,
         kColorMalo},
        {"identical trials: no error, F 0, pooled",
         2,
         3,
         3,
         intentosIguales,
         "4",
         "5.15",
         &kCriterios,
         {{"lblSS(2)", "0.19000"},
          {"lblSS(3)", "0.00000"},
          {"lblMS(3)", "0.00000"},
          {"lblF", "0.0000"},
          {"lblVar(0)", "0.01357"},
          {"lblVar(1)", "0.01238"},
          {"lblVar(2)", "0.00000"},
          {"lblPV(3)", "15.9"},
          {"lblPC(3)", "2.5"},
          {"lblTV", "1.01219"},
          {"lblNDC", "8"},
          {"Diagnostico", "Condicional"}},
         0,
         false,
         "1.1000",
         std::nullopt,
         kColorDudoso},
        {"negative operator variance: negative variance and contribution, zero deviations",
         2,
         3,
         2,
         mismosOperadores,
         "6",
         "5.15",
         &kCriterios,
         {{"lblSS(0)", "0.0000000"},
          {"lblSS(3)", "0.0002000"},
          {"lblF", "0.067500"},
          {"lblVar(0)", "0.0000256"},
          {"lblVar(1)", "-0.0000043"},
          {"lblDE(1)", "0.0000000"},
          {"lblNDE(1)", "0.0000000"},
          {"lblPV(1)", "0.0"},
          {"lblVar(3)", "0.0000213"},
          {"lblDE(3)", "0.0046154"},
          {"lblPV(3)", "0.5"},
          {"lblTV", "0.9981344"},
          {"lblNDC", "304"},
          {"Diagnostico", "Aceptable"}},
         0,
         false,
         "1.002000",
         std::nullopt,
         kColorBueno},
        {"%R&R above every limit: empty disposition in the third colour",
         2,
         3,
         2,
         partesIguales,
         "4",
         "5.15",
         &dosFilas,
         {{"lblF", "0.2808"},
          {"lblVar(1)", "-0.00057"},
          {"lblPC(1)", "-25.3"},
          {"lblVar(4)", "-0.00080"},
          {"lblDE(4)", "0.00000"},
          {"lblPV(4)", "0.0"},
          {"lblPC(4)", "-35.8"},
          {"lblPV(0)", "126.9"},
          {"lblPV(3)", "116.5"},
          {"lblPC(3)", "135.8"},
          {"lblTV", "0.04729"},
          {"lblNDC", "0"},
          {"Diagnostico", ""}},
         0,
         false,
         "1.0000",
         std::nullopt,
         kColorMalo},
        {"without criteria: no disposition, no colour",
         2,
         3,
         2,
         partesIguales,
         "4",
         "5.15",
         nullptr,
         {{"lblPV(3)", "116.5"}, {"Diagnostico", ""}},
         0,
         false,
         "1.0000",
         std::nullopt,
         std::nullopt},
        // n sigma not above 0: no n-sigma spreads; the disposition does not depend on them.
        {"n sigma 0",
         3,
         4,
         2,
         fIgual,
         "1",
         "0",
         &kCriterios,
         {{"lblNsig", nc},
          {"lblNDE(0)", nc},
          {"lblNDE(3)", nc},
          {"lblNTV", nc},
          {"lblTV", "3.52"},
          {"lblPV(3)", "74.3"},
          {"Diagnostico", "No aceptable"}},
         0,
         false,
         "20.0",
         std::nullopt,
         kColorMalo},
        {"decimals 0 become 1",
         3,
         4,
         2,
         fIgual,
         "0",
         "5.15",
         &kCriterios,
         {{"lblSS(0)", "16.00"},
          {"lblF", "3.0"},
          {"lblVar(0)", "6.67"},
          {"lblDE(3)", "2.61"},
          {"lblTV", "3.52"},
          {"lblNTV", "18.13"},
          {"lblPV(3)", "74.3"}},
         0,
         false,
         "20.0",
         QStringLiteral("1"),
         kColorMalo},
        {"decimals 9 become 6",
         3,
         4,
         2,
         fIgual,
         "9",
         "5.15",
         &kCriterios,
         {{"lblSS(0)", "16.0000000"},
          {"lblF", "3.000000"},
          {"lblVar(0)", "6.6666667"},
          {"lblDE(3)", "2.6140645"},
          {"lblTV", "3.5197853"},
          {"lblNTV", "18.1268945"}},
         0,
         false,
         "20.000000",
         QStringLiteral("6"),
         kColorMalo},
    };
    for (const auto& c : casos) {
        ArregloCeldas celdas = Hoja(c.n, c.t, c.lecturas);
        const ResultadoAnova r =
            RecalculaAnova(celdas, Entrada(c.n, c.p, c.t, c.decimales, c.nSigma), c.criterios);
        for (auto [nombre, texto] : c.etiquetas)
            EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto))
                << c.caso << ": " << nombre;
        // Each case expects the F warning exactly avisos times and no other warning.
        EXPECT_EQ(r.avisos, QStringList(c.avisos, kAvisoF)) << c.caso;
        EXPECT_EQ(r.interaccion, c.interaccion) << c.caso;
        // For example, "1.0" becomes "1.0000" with 4 decimals, and "20" becomes "20.0" once
        // decimals 0 are raised to 1.
        EXPECT_EQ(celdas.Celda(0, kColParte1), QLatin1String(c.primeraLectura)) << c.caso;
        EXPECT_EQ(r.decimalesCorregidos, c.decimalesCorregidos) << c.caso;
        EXPECT_EQ(r.colorRyR, c.color) << c.caso;
        EXPECT_EQ(r.colorDiagnostico, c.color) << c.caso;
        // Every result carries the full label list, whatever the case.
        EXPECT_EQ(r.etiquetas.size(), EtiquetasAnova().size()) << c.caso;
    }
}

TEST_F(Anova, LecturasQueNoSonNumeros)
{
    // A text that is not a number is not a zero either: it stays as typed, is named, and nothing
    // is computed or saved.
    ArregloCeldas conTexto = Hoja(
        2, 2, {{"1.2", "abc", "2.0"}, {"1.1", "0", "2.1"}, {"1.3", "0.1", "2.2"}, {"1.2", "0.2", "2.0"}});
    // Operator A, trial 1, part 2 holds "abc".
    const ResultadoAnova r = RecalculaAnova(conTexto, Entrada(2, 3, 2), &kCriterios);
    EXPECT_EQ(r.lecturasInvalidas, 1);
    // NombreLectura takes operator, trial and part, here 1, 1 and 2.
    EXPECT_EQ(r.lecturasNoNumericas, QStringList{NombreLectura(1, 1, 2)});
    EXPECT_FALSE(r.calculable);
    EXPECT_EQ(r.etiquetas.value(ControlAnova("lblPV", 3)), TextoNoCalculable());
    EXPECT_EQ(r.etiquetas.value("Diagnostico"), "");
    EXPECT_FALSE(r.colorDiagnostico);
    EXPECT_EQ(conTexto.Celda(0, kColParte1 + 1), "abc");
    // The trial row holding the bad reading gets no sum.
    EXPECT_EQ(conTexto.Celda(0, kColSuma), "");

    // A blank cell is not a zero: it stays blank, is named, and nothing is computed or saved.
    ArregloCeldas conBlanco =
        Hoja(2, 2, {{"1.2", "0", "2.0"}, {"1.1", "", "2.1"}, {"1.3", "0.1", "2.2"}, {"1.2", "0.2", "2.0"}});
    // Operator A, trial 2, part 2 is blank, so it is named with 1, 2 and 2.
    const ResultadoAnova b = RecalculaAnova(conBlanco, Entrada(2, 3, 2), &kCriterios);
    EXPECT_FALSE(b.calculable);
    EXPECT_EQ(b.lecturasVacias, QStringList{NombreLectura(1, 2, 2)});
    EXPECT_EQ(conBlanco.Celda(1, kColParte1 + 1), "");
    EXPECT_EQ(b.etiquetas.value(ControlAnova("lblPV", 3)), TextoNoCalculable());
    EXPECT_EQ(b.etiquetas.value("Diagnostico"), "");
    EXPECT_FALSE(b.colorDiagnostico);

    // Parts beyond P are neither read nor written.
    ArregloCeldas celdas = Hoja(2, 2, {{"1", "2", "x"}, {"1", "2", "y"}, {"1", "2", ""}, {"1", "2", ""}});
    // With P = 2, the "x" and "y" in part 3 are neither counted nor rewritten, and the sum row's
    // part-3 cell stays blank.
    EXPECT_EQ(RecalculaAnova(celdas, Entrada(2, 2, 2), nullptr).lecturasInvalidas, 0);
    EXPECT_EQ(celdas.Celda(0, kColParte1 + 2), "x");
    EXPECT_EQ(celdas.Celda(FilaLecturaAnova(1, 3, 2), kColParte1 + 2), ""); // sum row, part 3

    // An array laid out for other counts is refused before anything is written.
    ArregloCeldas otra = Hoja(2, 2, {{"1"}});
    // The array was laid out for 2 × 2; asking for 3 operators or 3 trials throws ErrorDatos.
    EXPECT_THROW(RecalculaAnova(otra, Entrada(3, 2, 2), nullptr), ErrorDatos);
    EXPECT_THROW(RecalculaAnova(otra, Entrada(2, 2, 3), nullptr), ErrorDatos);
    // The cell still holds "1" rather than a reformatted number, so the refusal came before any
    // write.
    EXPECT_EQ(otra.Celda(0, kColParte1), "1");
}

TEST_F(Anova, CeldasQueDependenDeUnaLecturaQueFaltaQuedanVacias)
{
    // A reading that is not a usable number empties exactly the sums computed from it: its trial
    // row's sum, its operator-part sum, the operator's sum, the part's sum and the grand total.
    // Every other cell keeps the value of the full study; no result is computed.
    struct Caso
    {
        int k, t, p; // 1-based
        const char* texto;
    };
    // The cases cover a blank, a word, a number too large to use and a lone space, at the first
    // cell, the middle and the last part.
    const Caso casos[] = {{1, 1, 1, ""}, {2, 2, 4, "abc"}, {3, 3, 10, "1e200"}, {2, 1, 7, " "}};
    const int n = 3, nt = 3, np = 10;
    ArregloCeldas completa = Hoja(n, nt, kEstudio);
    // The reference array must compute, so every difference comes from the bad reading alone.
    ASSERT_TRUE(RecalculaAnova(completa, Entrada(n, np, nt), &kCriterios).calculable);
    for (const Caso& c : casos) {
        ArregloCeldas celdas = Hoja(n, nt, kEstudio);
        const int filaLectura = FilaLecturaAnova(c.k, c.t, nt), colLectura = c.p - 1 + kColParte1;
        celdas.PonCelda(filaLectura, colLectura, QString::fromUtf8(c.texto));
        const ResultadoAnova r = RecalculaAnova(celdas, Entrada(n, np, nt), &kCriterios);
        EXPECT_FALSE(r.calculable) << c.texto;
        EXPECT_EQ(r.etiquetas.value(ControlAnova("lblPV", 3)), TextoNoCalculable()) << c.texto;
        // The bad reading is named exactly once, either as blank or as non-numeric.
        EXPECT_EQ(r.lecturasVacias.size() + r.lecturasNoNumericas.size(), 1) << c.texto;
        // filaSuma is operator k's sum row, and ultima is the grand-total row, 3 × (3 + 2) = 15.
        const int filaSuma = FilaLecturaAnova(c.k, nt + 1, nt), ultima = n * (nt + 2);
        const QSet<QPair<int, int>> vacias = {{filaLectura, kColSuma},
                                              {filaSuma, colLectura},
                                              {filaSuma, kColSuma},
                                              {ultima, colLectura},
                                              {ultima, kColSuma}};
        // DiferenciasCeldas must report nothing. The bad cell holds the typed text, the five
        // dependent cells are blank, and every other cell matches the full study.
        EXPECT_EQ(
            DiferenciasCeldas(celdas, completa, {filaLectura, colLectura}, QString::fromUtf8(c.texto), vacias)
                .toStdString(),
            "")
            << c.k << c.t << c.p << " '" << c.texto << "'";
    }
}

TEST(TablaAnova, Rotulos)
{
    ArregloCeldas celdas;
    DimensionaTablaAnova(celdas, 2, 3);
    ASSERT_EQ(celdas.FilaMin(), 0);
    // For 2 operators × 3 trials the rows run from 0 to 10. Each operator's block is three reading
    // rows, a sum row and a blank separator, followed by the grand-total row S.
    ASSERT_EQ(celdas.FilaMax(), 10);
    ASSERT_EQ(celdas.ColMin(), 0);
    ASSERT_EQ(celdas.ColMax(), 13);
    const char* letra[] = {"A", "A", "A", "A", "A", "B", "B", "B", "B", "B", "S"};
    const char* rotulo[] = {"A", "A", "A", "SA", "", "B", "B", "B", "SB", "", "S"};
    const char* intento[] = {"1", "2", "3", "", "", "1", "2", "3", "", "", ""};
    for (int f = 0; f <= 10; ++f) {
        EXPECT_EQ(celdas.Celda(f, kColLetra), letra[f]) << f;
        EXPECT_EQ(celdas.Celda(f, kColRotulo), rotulo[f]) << f;
        EXPECT_EQ(celdas.Celda(f, kColIntento), intento[f]) << f;
        for (int c = kColParte1; c <= kColSuma; ++c)
            EXPECT_EQ(celdas.Celda(f, c), "") << f << "," << c;
    }
    // FilaLecturaAnova(k, t, T) is (k - 1)(T + 2) + t - 1: operator 2, trial 3, T 3 gives 5 + 2 =
    // 7.
    EXPECT_EQ(FilaLecturaAnova(2, 3, 3), 7);
    EXPECT_EQ(FilaLecturaAnova(3, 1, 2), 8);
    // Trial T + 1 addresses an operator's sum row, and T + 2 its separator.
    EXPECT_EQ(FilaLecturaAnova(1, 3, 2), 2); // the sum row of A for two trials
}

TEST(TablaAnova, AjustaTabla)
{
    // The cases grow and shrink operators and trials, alone and together, plus one resize that
    // changes nothing.
    const struct
    {
        int n, t, nuevoN, nuevoT;
    } casos[] = {
        {2, 2, 2, 3}, {2, 3, 2, 2}, {3, 3, 2, 3}, {1, 2, 3, 2}, {2, 2, 3, 3}, {3, 3, 1, 2}, {2, 2, 2, 2},
    };
    // A unique text per cell: operator 2, trial 3, part 5 gives "2.305".
    auto texto = [](int k, int t, int p) {
        return QStringLiteral("%1.%2%3").arg(k).arg(t).arg(p, 2, 10, QChar(u'0'));
    };
    for (const auto& c : casos) {
        const QString caso = QStringLiteral("%1x%2 -> %3x%4").arg(c.n).arg(c.t).arg(c.nuevoN).arg(c.nuevoT);
        ArregloCeldas celdas;
        DimensionaTablaAnova(celdas, c.n, c.t);
        for (int k = 1; k <= c.n; ++k) {
            for (int t = 1; t <= c.t; ++t)
                for (int p = 1; p <= kMaxPartes; ++p)
                    celdas.PonCelda(FilaLecturaAnova(k, t, c.t), p + 2, texto(k, t, p));
            // The sum row moves with its block; junk in a separator is cleared.
            celdas.PonCelda(FilaLecturaAnova(k, c.t + 1, c.t), kColParte1, QStringLiteral("S%1").arg(k));
            celdas.PonCelda(FilaLecturaAnova(k, c.t + 2, c.t), kColSuma, "junk in a separator");
        }
        // The grand-total row's sum must end up on the new last row.
        celdas.PonCelda(celdas.FilaMax(), kColSuma, "grand total");
        int n = c.n, t = c.t;
        // n and t are passed by reference and come back as the new counts.
        AjustaTablaAnova(celdas, n, t, c.nuevoN, c.nuevoT);
        EXPECT_EQ(n, c.nuevoN) << qPrintable(caso);
        EXPECT_EQ(t, c.nuevoT) << qPrintable(caso);

        // Labels as a freshly dimensioned array; readings of surviving operators and trials kept.
        ArregloCeldas nueva;
        DimensionaTablaAnova(nueva, c.nuevoN, c.nuevoT);
        ASSERT_EQ(celdas.FilaMax(), nueva.FilaMax()) << qPrintable(caso);
        ASSERT_EQ(celdas.ColMax(), nueva.ColMax()) << qPrintable(caso);
        for (int f = 0; f <= nueva.FilaMax(); ++f)
            for (int col = kColLetra; col <= kColIntento; ++col)
                EXPECT_EQ(celdas.Celda(f, col), nueva.Celda(f, col))
                    << qPrintable(caso) << " " << f << "," << col;
        for (int k = 1; k <= c.nuevoN; ++k) {
            for (int tt = 1; tt <= c.nuevoT; ++tt)
                for (int p = 1; p <= kMaxPartes; ++p) {
                    // Readings survive only where both the operator and the trial existed before;
                    // new rows are blank.
                    const bool sobrevive = k <= c.n && tt <= c.t;
                    EXPECT_EQ(celdas.Celda(FilaLecturaAnova(k, tt, c.nuevoT), p + 2),
                              sobrevive ? texto(k, tt, p) : QString())
                        << qPrintable(caso) << " " << k << "," << tt << "," << p;
                }
            // The sum row's content moves with its operator's block, and a new operator's sum row
            // is blank.
            EXPECT_EQ(celdas.Celda(FilaLecturaAnova(k, c.nuevoT + 1, c.nuevoT), kColParte1),
                      k <= c.n ? QStringLiteral("S%1").arg(k) : QString())
                << qPrintable(caso);
            for (int col = kColParte1; col <= kColSuma; ++col)
                EXPECT_EQ(celdas.Celda(FilaLecturaAnova(k, c.nuevoT + 2, c.nuevoT), col), "")
                    << qPrintable(caso);
        }
        // The last row is still the grand-total row labelled S.
        EXPECT_EQ(celdas.Celda(celdas.FilaMax(), kColRotulo), "S") << qPrintable(caso);
        EXPECT_EQ(celdas.Celda(celdas.FilaMax(), kColSuma), "grand total") << qPrintable(caso);
    }
}

TEST(TablaAnova, CargaYGuardaLecturas)
{
    // Stored values of a 2 x 3 study: numbers, a null, an integer, a text from the driver.
    QHash<QString, QVariant> registro;
    auto nombre = [](char letra, int t, int p) {
        // The field name is ESTU, the operator letter, the trial and the part in two digits: 'B',
        // 3, 2 gives "ESTUB302".
        return QStringLiteral("ESTU%1%2%3").arg(QChar(letra)).arg(t).arg(p, 2, 10, QChar(u'0'));
    };
    // Each default value encodes its position: operator A, trial 1, part 10 is 1000 + 100 + 10 +
    // 0.25 = 1110.25. Operator C is stored too, but only two operators are loaded.
    for (char k : {'A', 'B', 'C'})
        for (int t = 1; t <= 3; ++t)
            for (int p = 1; p <= 10; ++p)
                registro[nombre(k, t, p)] = 1000 * (k - 'A' + 1) + 100 * t + p + 0.25;
    registro["ESTUA101"] = 0.1;
    registro["ESTUA102"] = QVariant(QMetaType(QMetaType::Double)); // null
    registro["ESTUA103"] = 3;
    registro["ESTUA104"] = QStringLiteral("0.5");
    registro["ESTUB302"] = 0.1 + 0.2;
    auto campo = [&](const QString& n) { return registro.value(n); };

    ArregloCeldas celdas;
    DimensionaTablaAnova(celdas, 2, 3);
    // Loads all parts of the reading rows for 2 operators × 3 trials.
    CargaLecturasAnova(celdas, 2, 3, campo);
    const std::pair<int, const char*> textos[] = {{1, "0.1"}, {2, ""}, {3, "3"}, {4, "0.5"}, {10, "1110.25"}};
    for (auto [p, t] : textos)
        EXPECT_EQ(celdas.Celda(0, p + 2), t) << p;
    // A double keeps enough digits to read back exactly, so 0.1 + 0.2 shows every digit.
    EXPECT_EQ(celdas.Celda(FilaLecturaAnova(2, 3, 3), 4), "0.30000000000000004");
    EXPECT_EQ(celdas.Celda(FilaLecturaAnova(2, 1, 3), 12), "2110.25");
    // FilaLecturaAnova(1, 4, 3) is A's sum row, which loading leaves alone.
    EXPECT_EQ(celdas.Celda(FilaLecturaAnova(1, 4, 3), 3), ""); // sum rows untouched
    EXPECT_EQ(celdas.Celda(celdas.FilaMax(), 3), "");

    // Save of parts 1..4: only reading rows, operators up to N, the numbers read back exactly.
    celdas.PonCelda(FilaLecturaAnova(2, 1, 3), 5, "abc");
    celdas.PonCelda(FilaLecturaAnova(1, 4, 3), 3, "99"); // a sum is not a reading
    // Saves 2 operators, 4 parts and 3 trials, giving 24 fields.
    const auto campos = CamposLecturasAnova(celdas, 2, 4, 3);
    ASSERT_EQ(campos.size(), 2 * 3 * 4);
    QSet<QString> nombres;
    for (const auto& [n, valor] : campos) {
        nombres.insert(n);
        // A blank cell or a text is stored null, never 0.
        const bool nulo = n == "ESTUB103" || registro.value(n).isNull();
        EXPECT_EQ(valor.isNull(), nulo) << qPrintable(n);
        if (!nulo) {
            EXPECT_EQ(valor.typeId(), QMetaType::Double) << qPrintable(n);
            // An exact comparison: the saved double equals the one loaded.
            EXPECT_EQ(valor.toDouble(), registro.value(n).toDouble()) << qPrintable(n);
        }
    }
    EXPECT_EQ(nombres.size(), 24);
    EXPECT_TRUE(nombres.contains("ESTUB304"));
    // Part 5 lies beyond P = 4.
    EXPECT_FALSE(nombres.contains("ESTUA105"));

    // Operators and trials beyond the counts, still in the array, are not saved.
    ArregloCeldas tres;
    DimensionaTablaAnova(tres, 3, 3);
    // An array laid out for 3 × 3 is saved as 2 operators, 10 parts and 2 trials, giving 40
    // fields.
    const auto dos = CamposLecturasAnova(tres, 2, 10, 2);
    EXPECT_EQ(dos.size(), 2 * 2 * 10);
    for (const auto& c : dos) {
        EXPECT_TRUE(c.first.startsWith("ESTUA") || c.first.startsWith("ESTUB")) << qPrintable(c.first);
        // Index 5 is the trial digit, so no trial-3 field is saved.
        EXPECT_NE(c.first.at(5), u'3') << qPrintable(c.first);
    }
}
