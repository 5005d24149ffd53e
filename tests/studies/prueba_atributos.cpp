/*
 * Tests the two attribute studies. The short method takes A/R judgements from two appraisers, each
 * judging 20 parts twice, and reports repeatability, agreement and a verdict. The analytic method
 * fits a line of normal deviates against reference values and derives bias, repeatability, a t
 * test and a disposition. HojaAC and HojaAL build worksheets with known answers. DesvioTabla
 * answers deviate lookups from a fixed table. The fixture installs the test texts once per suite,
 * so every Texto(...) lookup in the expectations resolves against the same table.
 */
#include "Atributos.h"

#include "Hoja.h"
#include "Metodos.h"
#include "TextosPrueba.h"

#include <gtest/gtest.h>
#include <QHash>
#include <vector>

using namespace kem;

namespace {

// Four judgement texts, one character per part (' ' empty), for columns A1 A2 B1 B2.
ArregloCeldas HojaAC(const char* a1, const char* a2, const char* b1, const char* b2)
{
    ArregloCeldas c;
    DimensionaAC(c);
    const char* textos[4] = {a1, a2, b1, b2};
    for (int col = 0; col < 4; ++col)
        for (int p = 0; p < ac::kPartes; ++p)
            c.PonCelda(p, col + 1, QString(QChar(textos[col][p])).trimmed());
    return c;
}

// Each of these has 20 characters, one per part.
const char* const kTodasA = "AAAAAAAAAAAAAAAAAAAA";
const char* const kTodasR = "RRRRRRRRRRRRRRRRRRRR";
const char* const kVacias = "                    ";

// Dispositions up to 10, up to 30 and up to 100 percent. A ratio above 100 matches no row, which
// the analytic tests rely on.
Criterios HazCriterios()
{
    Criterios c;
    for (auto [limite, texto] :
         {std::pair{10.0, "Aceptable"}, {30.0, "Condicional"}, {100.0, "No aceptable"}})
        c.filas.append({limite, TextoLimite(limite), QString::fromUtf8(texto)});
    c.base = kBaseVariacionTotal;
    return c;
}

// Deviates of the adjusted probabilities of the counts 0, 2, 5, 10, 15, 18, 19, 20.
const QHash<double, double> kDesvios = {{0.025, -1.96}, {0.125, -1.15}, {0.275, -0.6}, {0.5, 0},
                                        {0.725, 0.6},   {0.875, 1.15},  {0.925, 1.44}, {0.975, 1.96}};
// The acceptance counts placed in HojaAL, in part order. ProbabilidadAjustada maps each to a key
// of kDesvios, for example 10 to 0.5 and deviate 0.
const int kCuentas[8] = {0, 2, 5, 10, 15, 18, 19, 20};

ValorArchivo DesvioTabla(double p)
{
    // The search compares within 1e-12 instead of calling QHash::value, because a computed
    // probability need not equal the stored key bit for bit.
    for (auto it = kDesvios.begin(); it != kDesvios.end(); ++it)
        if (std::abs(it.key() - p) < 1e-12)
            return {it.value(), {}};
    // Any other probability fails with warning number 53. With 11 acceptances (probability 0.525),
    // the "sin desvíos normales" case checks this text and number.
    return {0, {53, QStringLiteral("no deviate for %1").arg(p)}};
}

// Reference values on the line z = c + b x exactly, so the fit gives back b and c.
ArregloCeldas HojaAL(double b, double c)
{
    ArregloCeldas celdas;
    DimensionaAL(celdas, true);
    for (int p = 0; p < 8; ++p) {
        const double z = kDesvios.value(ProbabilidadAjustada(kCuentas[p]));
        // Solving z = c + b x gives x = (z - c) / b. For b = 100, c = 1 and count 10, z = 0 and x
        // = -0.01; for count 20, z = 1.96 and x = 0.0096. Writing 15 significant digits keeps the
        // fitted slope and intercept within 1e-9.
        celdas.PonCelda(p, al::kColReferencia, QString::number((z - c) / b, 'g', 15));
        celdas.PonCelda(p, al::kColAceptaciones, QString::number(kCuentas[p]));
    }
    return celdas;
}

} // namespace

class Atributos : public ::testing::Test
{
protected:
    // The table is static inline so it outlives every test of the suite. TearDownTestSuite
    // installs a null table again, leaving no texts behind for other suites.
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static inline TablaTextos textos_;
};

TEST_F(Atributos, MetodoCortoCasos)
{
    struct Caso
    {
        const char* nombre;
        const char *a1, *a2, *b1, *b2;
        const char *repetiA, *repetiB, *concuerda, *diagnostico;
        double errorRR;
    };
    // The R sits at index 13, which is the fourteenth part.
    const char* const unaR = "AAAAAAAAAAAAARAAAAAA"; // part 14
    // Repeatability is the share of parts where one appraiser's two trials match. Agreement is the
    // share where all four judgements match, and the error is 100 minus agreement. In the last
    // case A's trials differ at part 14 and B's at part 1, so two parts disagree: 18/20 = 90.0 and
    // error 10.
    const std::vector<Caso> casos = {
        {"todo A", kTodasA, kTodasA, kTodasA, kTodasA, "100.0", "100.0", "100.0", "ACEPTABLE", 0},
        {"todo R", kTodasR, kTodasR, kTodasR, kTodasR, "100.0", "100.0", "100.0", "ACEPTABLE", 0},
        {"B cambia en una parte", kTodasA, kTodasA, kTodasA, unaR, "100.0", "95.0", "95.0", "INACEPTABLE", 5},
        {"A acepta y B rechaza una parte", kTodasA, kTodasA, unaR, unaR, "100.0", "100.0", "95.0",
         "INACEPTABLE", 5},
        {"A cambia en una, B en otra", unaR, kTodasA, kTodasA, "RAAAAAAAAAAAAAAAAAAA", "95.0", "95.0", "90.0",
         "INACEPTABLE", 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArregloCeldas celdas = HojaAC(c.a1, c.a2, c.b1, c.b2);
        const ResultadoAC r = RecalculaAC(celdas);
        EXPECT_TRUE(r.calculable);
        EXPECT_EQ(r.etiquetas.value("lblRepetiA"), c.repetiA);
        EXPECT_EQ(r.etiquetas.value("lblRepetiB"), c.repetiB);
        EXPECT_EQ(r.etiquetas.value("lblConcuerda"), c.concuerda);
        EXPECT_EQ(r.etiquetas.value("Diagnostico"), c.diagnostico);
        ASSERT_TRUE(r.errorRR.has_value());
        EXPECT_DOUBLE_EQ(*r.errorRR, c.errorRR);
        // Only an error of 0 gives the good colour; any disagreement gives the bad one.
        EXPECT_EQ(*r.colorDiagnostico, c.errorRR == 0 ? kColorBueno : kColorMalo);
    }
    // The agreement column: "Sí" / "No" per part.
    ArregloCeldas celdas = HojaAC(kTodasA, kTodasA, unaR, unaR);
    RecalculaAC(celdas);
    // Part 1 agrees in all four columns and part 14 does not, so the two cells get the two
    // different texts.
    EXPECT_EQ(celdas.Celda(0, ac::kColConcuerda), Texto(17, 28));
    EXPECT_EQ(celdas.Celda(13, ac::kColConcuerda), Texto(17, 29));
}

// Empty cells would agree with each other: a blank or partly blank grid has no verdict, and a
// cell holding anything but A or R is named.
TEST_F(Atributos, MetodoCortoSinVeredicto)
{
    ArregloCeldas vacia = HojaAC(kVacias, kVacias, kVacias, kVacias);
    ResultadoAC r = RecalculaAC(vacia);
    EXPECT_FALSE(r.calculable);
    // Four columns of 20 parts give 80 empty cells, each listed.
    EXPECT_EQ(r.vacias.size(), 80);
    EXPECT_EQ(r.etiquetas.value("Diagnostico"), QString());
    // Even with no verdict, the agreement column stays empty for every part.
    EXPECT_EQ(r.etiquetas.value("lblConcuerda"), TextoNoCalculable());
    EXPECT_FALSE(r.errorRR.has_value());
    EXPECT_EQ(vacia.Celda(0, ac::kColConcuerda), QString());

    ArregloCeldas parcial = HojaAC(kTodasA, kTodasA, kTodasA, "AAAAAAAAAAAAAAAAAAA ");
    r = RecalculaAC(parcial);
    EXPECT_FALSE(r.calculable);
    // The arguments name appraiser B, second trial, part 20, which is the single blank in this
    // grid.
    EXPECT_EQ(r.vacias, QStringList{NombreLectura(2, 2, 20)});
    // Parts whose four cells are all filled still get their agreement text; only the incomplete
    // part 20 stays blank.
    EXPECT_EQ(parcial.Celda(0, ac::kColConcuerda), Texto(17, 28)); // complete parts still flagged
    EXPECT_EQ(parcial.Celda(19, ac::kColConcuerda), QString());

    ArregloCeldas mala = HojaAC(kTodasA, "AAxAAAAAAAAAAAAAAAAA", kTodasA, kTodasA);
    r = RecalculaAC(mala);
    EXPECT_FALSE(r.calculable);
    // A lowercase or foreign character is reported as invalid, not as empty. Here appraiser A,
    // second trial, part 3.
    EXPECT_EQ(r.invalidas, QStringList{NombreLectura(1, 2, 3)});
}

TEST_F(Atributos, MetodoCortoCargaYGuarda)
{
    // Stored texts shorter than 20 characters, a blank inside, a missing column: empty cells.
    const QHash<QString, QVariant> registro = {
        {"ESTUACA1", "AR A"}, {"ESTUACA2", QVariant()}, {"ESTUACB1", kTodasR}, {"ESTUACB2", ""}};
    ArregloCeldas celdas;
    DimensionaAC(celdas);
    CargaJuiciosAC(celdas, [&](const QString& c) { return registro.value(c); });
    // "AR A" fills parts 1 to 4 as A, R, empty, A. Parts beyond the stored length are empty, as is
    // every part of a null column.
    EXPECT_EQ(celdas.Celda(0, 1), "A");
    EXPECT_EQ(celdas.Celda(1, 1), "R");
    EXPECT_EQ(celdas.Celda(2, 1), "");
    EXPECT_EQ(celdas.Celda(3, 1), "A");
    EXPECT_EQ(celdas.Celda(4, 1), "");
    EXPECT_EQ(celdas.Celda(19, 1), "");
    EXPECT_EQ(celdas.Celda(5, 2), "");
    EXPECT_EQ(celdas.Celda(19, 3), "R");
    // Column 0 numbers the parts from 1 to 20.
    EXPECT_EQ(celdas.Celda(0, 0), "1");
    EXPECT_EQ(celdas.Celda(19, 0), "20");

    const CamposRegistro campos = CamposJuiciosAC(celdas);
    ASSERT_EQ(campos.size(), 4);
    EXPECT_EQ(campos[0].first, "ESTUACA1");
    // On save, each column is padded with blanks to 20 characters; an all-empty column becomes 20
    // blanks.
    EXPECT_EQ(campos[0].second.toString(), QString("AR A").leftJustified(20));
    EXPECT_EQ(campos[1].second.toString(), QString(20, u' '));
    EXPECT_EQ(campos[2].first, "ESTUACB1");
    EXPECT_EQ(campos[2].second.toString(), kTodasR);
    EXPECT_EQ(campos[3].first, "ESTUACB2");

    // A valid judgement is exactly "A", "R" or empty; lowercase letters and longer texts are
    // rejected.
    EXPECT_TRUE(JuicioValido("A"));
    EXPECT_TRUE(JuicioValido("R"));
    EXPECT_TRUE(JuicioValido(""));
    EXPECT_FALSE(JuicioValido("a"));
    EXPECT_FALSE(JuicioValido("AR"));
}

TEST_F(Atributos, ProbabilidadAjustada)
{
    // The pairs fit (a + 0.5)/20 below 10, 0.5 at 10 and (a - 0.5)/20 above 10. For example, 2
    // gives 2.5/20 = 0.125 and 18 gives 17.5/20 = 0.875.
    const std::vector<std::pair<int, double>> casos = {{0, 0.025},  {2, 0.125},  {5, 0.275},  {10, 0.5},
                                                       {15, 0.725}, {18, 0.875}, {19, 0.925}, {20, 0.975}};
    for (auto [a, pa] : casos)
        EXPECT_DOUBLE_EQ(ProbabilidadAjustada(a), pa) << a;
}

TEST_F(Atributos, MetodoAnaliticoRecta)
{
    const Criterios criterios = HazCriterios();
    struct Caso
    {
        const char* nombre;
        double b, c;
        const char* tolerancia;
        double xt005, xt05, xt995, exactitud, t;
        const char *exacFor2, *lblTest, *testFor3, *repeTol, *diagnostico;
        bool significativa;
    };
    // The repeatability expected for slope 100, whatever the intercept, so both cases share it.
    // 5.15/108 = 0.0476851..., shown as "0.047685".
    const double R = 2 * 2.575 / 100 / 1.08;
    // With b = 100, xt05 = -c/100 and xt005, xt995 = (∓2.575 - c)/100. With c = 1, xt05 equals
    // minus the tolerance 0.01, so the bias is 0. With c = 2 and tolerance 0.1, the bias is -0.1 -
    // (-0.02) = -0.08. lblRepeTol is R over twice the tolerance, in percent: 0.047685/0.02 × 100 =
    // 238.4 and 0.047685/0.2 × 100 = 23.8. The second of these falls in the "Condicional" row.
    const std::vector<Caso> casos = {
        // The line crosses 0.5 at the lower limit: no bias, t = 0.
        {"sin exactitud", 100, 1, "0.01", -0.03575, -0.01, 0.01575, 0, 0, "= -0.01 - (-0.01) =", "0.0",
         "<= 2.093", "238.4", "", false},
        {"exactitud significativa", 100, 2, "0.1", -0.04575, -0.02, 0.00575, -0.08, 6.078 * 0.08 / (R / 5.15),
         "= -0.1 - (-0.02) =", "52.514", "> 2.093", "23.8", "Condicional", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ArregloCeldas celdas = HojaAL(k.b, k.c);
        const ResultadoAL r = RecalculaAL(celdas, {QLatin1String(k.tolerancia), &DesvioTabla}, &criterios);
        // On failure the first warning is printed, so the reason shows in the test log.
        ASSERT_TRUE(r.calculable) << (r.avisos.isEmpty() ? QString() : r.avisos[0].texto).toStdString();
        EXPECT_NEAR(r.pendiente, k.b, 1e-9);
        EXPECT_NEAR(r.ordenada, k.c, 1e-9);
        EXPECT_NEAR(r.xt005, k.xt005, 1e-12);
        EXPECT_NEAR(r.xt05, k.xt05, 1e-12);
        EXPECT_NEAR(r.xt995, k.xt995, 1e-12);
        EXPECT_NEAR(r.exactitud, k.exactitud, 1e-12);
        EXPECT_NEAR(r.repetibilidad, R, 1e-12);
        EXPECT_NEAR(r.t, k.t, 1e-6);
        EXPECT_EQ(r.etiquetas.value("lblExacFor2"), k.exacFor2);
        EXPECT_EQ(r.etiquetas.value("lblRepe"), "0.047685");
        EXPECT_EQ(r.etiquetas.value("lblTest"), k.lblTest);
        EXPECT_EQ(r.etiquetas.value("lblTestFor3"), k.testFor3);
        EXPECT_EQ(r.etiquetas.value("lblRepeTol"), k.repeTol);
        EXPECT_EQ(r.etiquetas.value("Diagnostico"), k.diagnostico);
        EXPECT_EQ(r.etiquetas.value("Diagnostico2"), Texto(18, k.significativa ? 30 : 31));
        EXPECT_EQ(*r.colorDiagnostico2, k.significativa ? kColorMalo : kColorBueno);
        // The probability column is filled with each part's adjusted probability.
        EXPECT_EQ(celdas.Celda(0, al::kColProbabilidad), "0.025");
        EXPECT_EQ(celdas.Celda(2, al::kColProbabilidad), "0.275");
        EXPECT_EQ(celdas.Celda(7, al::kColProbabilidad), "0.975");
    }
    // Above the last limit: no disposition, the bad colour; without criteria neither.
    ArregloCeldas celdas = HojaAL(100, 1);
    ResultadoAL r = RecalculaAL(celdas, {"0.01", &DesvioTabla}, &criterios);
    // 238.4 percent exceeds the last limit of 100, so no disposition is given and the colour is
    // bad.
    EXPECT_EQ(*r.colorRepeTol, kColorMalo);
    r = RecalculaAL(celdas, {"0.01", &DesvioTabla}, nullptr);
    // Without criteria there is neither a colour nor a disposition.
    EXPECT_FALSE(r.colorRepeTol.has_value());
    EXPECT_EQ(r.etiquetas.value("Diagnostico"), "");
}

// What the line cannot be fitted to, or cannot be judged by, gives a clear reason and no result.
TEST_F(Atributos, MetodoAnaliticoSinResultado)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(ArregloCeldas&)> cambia;
        const char* tolerancia;
        // A positive value is the number of the expected text in section 18, which a warning must
        // start with.
        int entradaAviso; // 0: a cell that is not a number; -1: the normal file; -2, -3: a blank
                          // acceptance of part 4, reference of part 6
    };
    const std::vector<Caso> casos = {
        {"referencias iguales",
         [](ArregloCeldas& c) {
             for (int p = 0; p < 8; ++p)
                 c.PonCelda(p, 1, "-0.01");
         },
         "0.01", 34},
        {"curva plana",
         [](ArregloCeldas& c) {
             for (int p = 0; p < 8; ++p)
                 c.PonCelda(p, 2, "10");
         },
         "0.01", 35},
        {"curva que baja",
         [](ArregloCeldas& c) {
             for (int p = 0; p < 8; ++p)
                 c.PonCelda(p, 2, QString::number(kCuentas[7 - p]));
         },
         "0.01", 35},
        {"aceptación vacía", [](ArregloCeldas& c) { c.PonCelda(3, 2, ""); }, "0.01", -2},
        {"referencia vacía", [](ArregloCeldas& c) { c.PonCelda(5, 1, " "); }, "0.01", -3},
        {"más de 20 aceptaciones", [](ArregloCeldas& c) { c.PonCelda(7, 2, "21"); }, "0.01", 32},
        {"aceptaciones negativas", [](ArregloCeldas& c) { c.PonCelda(0, 2, "-1"); }, "0.01", 32},
        {"aceptaciones no enteras", [](ArregloCeldas& c) { c.PonCelda(3, 2, "10.5"); }, "0.01", 32},
        {"aceptaciones no numéricas", [](ArregloCeldas& c) { c.PonCelda(3, 2, "diez"); }, "0.01", 0},
        {"referencia no numérica", [](ArregloCeldas& c) { c.PonCelda(3, 1, "1e999"); }, "0.01", 0},
        {"sin desvíos normales", [](ArregloCeldas& c) { c.PonCelda(3, 2, "11"); }, "0.01", -1},
    };
    const Criterios criterios = HazCriterios();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ArregloCeldas celdas = HojaAL(100, 1);
        // Every case starts from the valid line b = 100, c = 1 and breaks exactly one thing.
        k.cambia(celdas);
        const ResultadoAL r =
            RecalculaAL(celdas, {QString::fromUtf8(k.tolerancia), &DesvioTabla}, &criterios);
        EXPECT_FALSE(r.calculable);
        if (k.entradaAviso > 0) {
            ASSERT_EQ(r.avisos.size(), 1);
            EXPECT_TRUE(r.avisos[0].texto.startsWith(Texto(18, k.entradaAviso)));
        } else if (k.entradaAviso == 0) {
            EXPECT_EQ(r.noNumericas.size(), 1);
        } else if (k.entradaAviso == -2) {
            // The blank is named by its column heading, the word from section 0 and the part
            // number. The probability of that part is also left empty.
            EXPECT_EQ(r.vacias, QStringList{Texto(18, 22) + ' ' + Texto(0, 52) + " 4"});
            EXPECT_EQ(celdas.Celda(3, al::kColProbabilidad), "");
        } else if (k.entradaAviso == -3) {
            EXPECT_EQ(r.vacias, QStringList{Texto(18, 21) + ' ' + Texto(0, 52) + " 6"});
        } else {
            ASSERT_EQ(r.avisos.size(), 1);
            EXPECT_EQ(r.avisos[0].texto, "no deviate for 0.525");
            EXPECT_EQ(r.avisos[0].numero, 53);
        }
        EXPECT_EQ(r.etiquetas.value("Diagnostico"), "");
        EXPECT_EQ(r.etiquetas.value("Diagnostico2"), "");
        EXPECT_EQ(r.etiquetas.value("lblRepeTol"), TextoNoCalculable());
        // Without a fit, the bias formula label shows its section 18 text instead of numbers.
        EXPECT_EQ(r.etiquetas.value("lblExacFor1"), Texto(18, 24));
        EXPECT_FALSE(r.colorDiagnostico.has_value());
        EXPECT_TRUE(r.porcentaje.isEmpty());
    }
}

// A tolerance that is not a number above 0 (a negative one would turn the lower limit into an upper
// one) gives nothing measured against the limit; the curve and the repeatability are still shown.
TEST_F(Atributos, MetodoAnaliticoSinTolerancia)
{
    const Criterios criterios = HazCriterios();
    ArregloCeldas buenas = HojaAL(100, 1);
    const ResultadoAL bueno = RecalculaAL(buenas, {"0.01", &DesvioTabla}, &criterios);
    ASSERT_TRUE(bueno.calculable);
    // "-0.010" and "-5" are rejected together with zero, empty and non-numeric tolerances, so only
    // a tolerance above 0 is measured against.
    for (const char* tolerancia : {"0", "", "abc", "-0.010", "-5"}) {
        SCOPED_TRACE(tolerancia);
        ArregloCeldas celdas = HojaAL(100, 1);
        const ResultadoAL r = RecalculaAL(celdas, {QString::fromUtf8(tolerancia), &DesvioTabla}, &criterios);
        EXPECT_FALSE(r.conTolerancia);
        ASSERT_EQ(r.avisos.size(), 1);
        EXPECT_EQ(r.avisos[0].texto, Texto(18, 33));
        // These labels depend only on the fit, so they must equal those of the run with tolerance
        // 0.01.
        for (const char* fijo : {"lblRepe", "lblRepeFor2", "lblSigma"})
            EXPECT_EQ(r.etiquetas.value(fijo), bueno.etiquetas.value(fijo)) << fijo;
        for (const char* nc :
             {"lblExac", "lblExacFor2", "lblRepeTol", "lblTest", "lblTestFor2", "lblTestFor3"})
            EXPECT_EQ(r.etiquetas.value(nc), TextoNoCalculable()) << nc;
        EXPECT_EQ(r.etiquetas.value("Diagnostico"), "");
        EXPECT_EQ(r.etiquetas.value("Diagnostico2"), "");
        EXPECT_FALSE(r.colorDiagnostico);
        EXPECT_FALSE(r.colorDiagnostico2);
        EXPECT_FALSE(r.colorRepeTol);
        EXPECT_TRUE(r.porcentaje.isEmpty());
    }
}

TEST_F(Atributos, MetodoAnaliticoCargaYGuarda)
{
    const QHash<QString, QVariant> registro = {
        {"ESTUA101", -0.0296}, {"ESTUA108", 0.0096}, {"ESTUA201", 0}, {"ESTUA208", 20}};
    ArregloCeldas celdas;
    DimensionaAL(celdas, false);
    CargaLecturasAL(celdas, [&](const QString& c) { return registro.value(c); });
    EXPECT_EQ(celdas.Celda(0, 1), "-0.0296");
    EXPECT_EQ(celdas.Celda(7, 1), "0.0096");
    EXPECT_EQ(celdas.Celda(7, 2), "20");
    EXPECT_EQ(celdas.Celda(3, 1), "");
    const CamposRegistro campos = CamposLecturasAL(celdas);
    ASSERT_EQ(campos.size(), 16);
    EXPECT_EQ(campos[0].first, "ESTUA101");
    EXPECT_DOUBLE_EQ(campos[0].second.toDouble(), -0.0296);
    EXPECT_TRUE(campos[3].second.isNull());
    EXPECT_EQ(campos[15].first, "ESTUA208");
    EXPECT_DOUBLE_EQ(campos[15].second.toDouble(), 20);
}

// A new study holds zeros: no results and no warning.
TEST_F(Atributos, MetodoAnaliticoNuevoSinAvisos)
{
    ArregloCeldas celdas;
    DimensionaAL(celdas, true);
    // A fresh grid holds zeros and the tolerance is "0". Unlike in MetodoAnaliticoSinTolerancia,
    // no warning is raised.
    const ResultadoAL r = RecalculaAL(celdas, {"0", &DesvioTabla}, nullptr);
    EXPECT_FALSE(r.calculable);
    EXPECT_TRUE(r.avisos.isEmpty());
}

// The warnings of the attribute computations name no window; the worksheet shows each one under
// its own name, as "<form>. Recalcular." and the warning (an error with its number in the layout of
// the error boxes).
TEST_F(Atributos, AvisosSinNombreDeVentana)
{
    EntradaHoja sinTolerancia;
    // Entry 7 of texto1 carries the tolerance; the analytic cases read their settings from
    // rutaConfig.
    sinTolerancia.texto1 = {{7, "0"}};
    sinTolerancia.rutaConfig = QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/");
    EntradaHoja sinArchivo;
    sinArchivo.texto1 = {{7, "0.01"}};
    // A configuration path that does not exist still yields exactly one warning.
    sinArchivo.rutaConfig = QStringLiteral("/nonexistent/");
    const struct
    {
        const char* codigo;
        ArregloCeldas celdas;
        EntradaHoja entrada;
        QString aviso; // as the worksheet shows it
    } casos[] = {
        {"AC",
         HojaAC(kTodasA, "AAxAAAAAAAAAAAAAAAAA", kTodasA, kTodasA),
         {},
         "KemEstuAC. Recalcular.\n" + Texto(17, 30) + u'\n' + NombreLectura(1, 2, 3)},
        {"AL", HojaAL(100, 1), sinTolerancia, "KemEstuAL. Recalcular.\n" + Texto(18, 33)},
        {"AL", HojaAL(100, 1), sinArchivo, "KemEstuAL. Recalcular.\n\n"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        // Methods are looked up by the family "ESTU" and the study code.
        const MetodoEstudio* m = MetodoDeCodigo(QStringLiteral("ESTU"), QString::fromLatin1(k.codigo));
        ASSERT_TRUE(m);
        const QString nombre = m->definicion().nombre;
        ArregloCeldas celdas = k.celdas;
        // No criteria are passed, so only the warnings are under test.
        const ResultadoEstudio r = m->calcula(celdas, k.entrada, nullptr, kBaseVariacionTotal);
        ASSERT_EQ(r.avisos.size(), 1);
        // The raw warning carries neither the window name nor "Recalcular"; TextoAviso adds both.
        EXPECT_FALSE(r.avisos[0].texto.contains(nombre));
        EXPECT_FALSE(r.avisos[0].texto.contains("Recalcular"));
        // A numbered warning gets its number and ".- " after the header, followed by text, so only
        // the prefix is compared. An unnumbered one is compared in full.
        if (r.avisos[0].numero != 0)
            EXPECT_TRUE(TextoAviso(r.avisos[0], nombre)
                            .startsWith(k.aviso + QString::number(r.avisos[0].numero) + ".- "))
                << TextoAviso(r.avisos[0], nombre).toStdString();
        else
            EXPECT_EQ(TextoAviso(r.avisos[0], nombre), k.aviso);
    }
}
