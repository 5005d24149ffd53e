/*
 * Tests the average-and-range gauge study through its public functions: laying out the cell array,
 * recalculating labels, colors and derived cells, edge cases, unusable readings, resizing the
 * table, and loading and saving reading fields. Hoja, HazCriterios and Entrada build the three
 * inputs that RecalculaMR takes: an array of typed readings, the disposition criteria and the
 * study's counts and settings as texts. An array must be dimensioned with DimensionaTablaMR before
 * readings go in, and RecalculaMR writes its derived cells back into that same array. The fixture
 * installs a test text table once per suite, so label prefixes such as "Rango Muestras:" come from
 * it.
 */
#include "MediasRangos.h"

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
using namespace kem::mr;

namespace {

using Filas = std::vector<std::vector<const char*>>;

// An array laid out for N operators and T trials with the readings typed in: one row of texts
// per operator and trial, operator A's trials first.
ArregloCeldas Hoja(int n, int t, const Filas& lecturas)
{
    // The array is dimensioned before any reading is written, so its label columns and row bounds
    // already match n and t.
    ArregloCeldas celdas;
    DimensionaTablaMR(celdas, n, t);
    // Row index i maps to operator i / t + 1 and trial i % t + 1. With t = 3, i = 4 is operator 2
    // (B), trial 2. Text p of a row goes to part column p + kColParte1.
    for (size_t i = 0; i < lecturas.size(); ++i)
        for (size_t p = 0; p < lecturas[i].size(); ++p)
            celdas.PonCelda(FilaLecturaMR(int(i) / t + 1, int(i) % t + 1, t), int(p) + kColParte1,
                            QString::fromUtf8(lecturas[i][p]));
    return celdas;
}

Criterios HazCriterios(std::initializer_list<std::pair<double, const char*>> filas, const char* base)
{
    Criterios c;
    for (auto [limite, texto] : filas)
        c.filas.append({limite, TextoLimite(limite), QString::fromUtf8(texto)});
    c.base = QLatin1String(base);
    return c;
}

// Judged on basis VT. The 9999999 row gives "No aceptable" to a percent above 100, and "one part"
// at exactly 100.00 falls in the 100 row.
const Criterios kCriterios = HazCriterios(
    {{10, "Aceptable"}, {30, "Condicional"}, {100, "No aceptable"}, {9999999, "No aceptable"}}, "VT");

// 3 operators x 10 parts x 3 trials around 0.5; operator B's second reading of part 4 is wild, so
// its range exceeds the control limit.
const Filas kEstudio = {
    {"0.418", "0.553", "0.479", "0.608", "0.384", "0.519", "0.587", "0.453", "0.506", "0.641"},
    {"0.422", "0.551", "0.47", "0.615", "0.393", "0.523", "0.57", "0.44", "0.495", "0.637"},
    {"0.422", "0.55", "0.483", "0.606", "0.392", "0.522", "0.576", "0.46", "0.503", "0.647"},
    {"0.428", "0.558", "0.49", "0.621", "0.406", "0.533", "0.589", "0.456", "0.509", "0.659"},
    {"0.427", "0.563", "0.495", "0.658", "0.402", "0.54", "0.58", "0.46", "0.511", "0.647"},
    {"0.435", "0.562", "0.483", "0.627", "0.406", "0.538", "0.601", "0.464", "0.513", "0.644"},
    {"0.416", "0.538", "0.469", "0.594", "0.376", "0.509", "0.58", "0.43", "0.483", "0.633"},
    {"0.421", "0.545", "0.461", "0.587", "0.384", "0.508", "0.565", "0.448", "0.499", "0.633"},
    {"0.413", "0.545", "0.482", "0.606", "0.385", "0.515", "0.563", "0.45", "0.498", "0.635"},
};

// The fields are filled as n, p, t, tolerance, nSigma, decimals. That order differs from the
// parameters, where decimals come before nSigma. The default nSigma of 5.15 drives the tolerance
// percents: "one operator" has 5.15 × 0.118160 / 1.0 = 60.85 %.
EntradaMR Entrada(int n, int p, int t, const char* tolerancia = "1.0", const char* decimales = "4",
                  const char* nSigma = "5.15")
{
    return {QString::number(n),        QString::number(p),    QString::number(t),
            QLatin1String(tolerancia), QLatin1String(nSigma), QLatin1String(decimales)};
}

} // namespace

class MediasRangos : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    // Static inline, so the table exists for the whole suite and stays valid while it is
    // installed.
    static inline TablaTextos textos_;
};

// A full 3 × 10 × 3 study checked against independently computed texts for every label, every
// result field and a sample of derived cells.
TEST_F(MediasRangos, EstudioCompleto)
{
    ArregloCeldas celdas = Hoja(3, 3, kEstudio);
    // Tolerance 0.5, 4 decimals, nSigma 6. A tolerance percent is nSigma × value / tolerance: 6 ×
    // 0.006834 / 0.5 = 8.20 %. A VT percent is value / total variation: 0.006834 / 0.079638 = 8.58
    // %. Labels carry decimals + 2 digits, so 4 gives six.
    const ResultadoMR r = RecalculaMR(celdas, Entrada(3, 10, 3, "0.5", "4", "6"), &kCriterios);

    // Expected texts computed with a separate Python script from the formulas of the method
    // (AIAG average-and-range factors, rounding half away from zero), not with this code.
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblRepe", "0.006834"},
        {"lblRepeTol", "8.20"},
        {"lblRepeVar", "8.58"},
        {"lblRepro", "0.010984"},
        {"lblReproTol", "13.18"},
        {"lblReproVar", "13.79"},
        {"lblKem", "0.012936"},
        {"lblKemTol", "15.52"},
        {"lblKemVar", "16.24"},
        {"lblVarPro", "0.078580"},
        {"lblVarProTol", "94.30"},
        {"lblVarProVar", "98.67"},
        {"lblVarTot", "0.079638"},
        {"lblVarTotTol", "95.57"},
        {"lblVarTotVar", "100.00"},
        {"LRepeR", "0.011567"},
        {"LRepeK1", "0.590800"},
        {"LReproX2", "0.021133 ²"},
        {"LReproK22", "0.523100 ²"},
        {"LReproVE2", "0.006834 ²"},
        {"LRepronxr", "10 x 3"},
        {"LKemVO2", "0.010984 ²"},
        {"LKemVE2", "0.006834 ²"},
        {"LVPR", "0.249778"},
        {"LVPK3", "0.314600"},
        {"LVTKem2", "0.012936 ²"},
        {"LVTVP2", "0.078580 ²"},
        {"LVTKem3", "0.012936"},
        {"LVTVP3", "0.078580"},
        {"lblNDC", "8"},
        {"lblRM", "Rango Muestras: 0.24978"},
        {"lblRP", "Rango Promedio: 0.011567"},
        {"lblRO", "Rango Operador: 0.021133"},
        {"lblLC", "0.029773"},
        {"Diagnostico", "Condicional"},
    };
    // QHash::value gives an empty string for a missing key, so a misspelled label fails the
    // comparison instead of stopping the test.
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto)) << nombre;
    // EtiquetasMR must have no duplicates and exactly the result's keys. It must also follow the
    // order of esperadas, so that table has to list every label in the function's order.
    const QStringList nombres = EtiquetasMR();
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()).size(), nombres.size());
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()),
              QSet<QString>(r.etiquetas.keyBegin(), r.etiquetas.keyEnd()));
    for (qsizetype i = 0; i < nombres.size(); ++i)
        EXPECT_EQ(nombres[i], QLatin1String(esperadas[i].first)) << "order at " << i;

    EXPECT_EQ(r.operadores, 3);
    EXPECT_EQ(r.partes, 10);
    EXPECT_EQ(r.intentos, 3);
    EXPECT_EQ(r.decimales, 4);
    EXPECT_FALSE(r.decimalesCorregidos);
    EXPECT_EQ(r.lecturasInvalidas, 0);
    // The control limit equals the three-trial D4 factor times the average range: 2.574 × 0.011567
    // = 0.0297726. Part 4's range, 0.658 − 0.621 = 0.037, lies above it.
    EXPECT_TRUE(r.lcRojo); // B, part 4: range 0.037 against 0.0297726
    EXPECT_NEAR(r.limiteRangos, 0.0297726, 1e-9);
    EXPECT_EQ(r.ndc, 8);
    // Unrounded percents. The labels "16.24" and "15.52" are these values rounded to two decimals.
    EXPECT_NEAR(r.porcGrrVt, 16.244066, 1e-5);
    EXPECT_NEAR(r.porcGrrTol, 15.523703, 1e-5);
    // Both percents and the disposition fall in the 10 to 30 "Condicional" row of kCriterios, and
    // all three get the doubtful color.
    EXPECT_EQ(r.colorKemTol, kColorDudoso);
    EXPECT_EQ(r.colorKemVar, kColorDudoso);
    EXPECT_EQ(r.colorDiagnostico, kColorDudoso);

    // Derived cells (same script): readings in Fd, row averages in Fd1, operator B's average and
    // range rows, the part averages.
    EXPECT_EQ(celdas.Celda(0, kColParte1), "0.4180");
    EXPECT_EQ(celdas.Celda(1, kColParte1 + 2), "0.4700");
    EXPECT_EQ(celdas.Celda(0, kColFila), "0.51480");
    const char* mediasB[] = {"0.43000", "0.56100", "0.48933", "0.63533", "0.40467",
                             "0.53700", "0.59000", "0.46000", "0.51100", "0.65000"};
    const char* rangosB[] = {"0.0080", "0.0050", "0.0120", "0.0370", "0.0040",
                             "0.0070", "0.0210", "0.0080", "0.0040", "0.0150"};
    const char* mediasParte[] = {"0.42244", "0.55167", "0.47911", "0.61356", "0.39200",
                                 "0.52300", "0.57900", "0.45122", "0.50189", "0.64178"};
    // Trial index t + 1 is an operator's averages row, the next row holds its ranges and the one
    // after is a blank separator. Row 18 = n × (t + 3) is the last row, holding the part averages
    // over all operators. For B, part 4, the readings 0.621, 0.658 and 0.627 give the average
    // 0.63533 and the range 0.0370.
    const int filaMediaB = FilaLecturaMR(2, 4, 3);
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(celdas.Celda(filaMediaB, kColParte1 + p), mediasB[p]) << p;
        EXPECT_EQ(celdas.Celda(filaMediaB + 1, kColParte1 + p), rangosB[p]) << p;
        EXPECT_EQ(celdas.Celda(18, kColParte1 + p), mediasParte[p]) << p;
    }
    // Operator B's overall average, average range and the grand average use their own digit
    // counts: six, five and six here.
    EXPECT_EQ(celdas.Celda(filaMediaB, kColFila), "0.526833");
    EXPECT_EQ(celdas.Celda(filaMediaB + 1, kColFila), "0.01210");
    EXPECT_EQ(celdas.Celda(18, kColFila), "0.515567");
    EXPECT_EQ(celdas.Celda(filaMediaB + 2, kColFila), ""); // separator stays blank

    // The three saved percents are repeatability, reproducibility and gauge R&R on the requested
    // basis, as the label texts show.
    EXPECT_EQ(PorcentajesGuardadosMR(r, "TOL"), QStringList({"8.20", "13.18", "15.52"}));
    EXPECT_EQ(PorcentajesGuardadosMR(r, "VT"), QStringList({"8.58", "13.79", "16.24"}));
    // Without a tolerance above 0 nothing is saved on basis TOL; basis VT does not need it.
    for (const char* tolerancia : {"0", "", "abc", "-5"}) {
        ArregloCeldas otra = Hoja(3, 3, kEstudio);
        const ResultadoMR sin = RecalculaMR(otra, Entrada(3, 10, 3, tolerancia), &kCriterios);
        EXPECT_EQ(PorcentajesGuardadosMR(sin, "TOL"), QStringList()) << tolerancia;
        EXPECT_EQ(PorcentajesGuardadosMR(sin, "VT"), QStringList({"8.58", "13.79", "16.24"})) << tolerancia;
    }

    // A second run over the written-back cells gives the same texts.
    const ResultadoMR otra = RecalculaMR(celdas, Entrada(3, 10, 3, "0.5", "4", "6"), &kCriterios);
    EXPECT_EQ(otra.etiquetas, r.etiquetas);
}

// Degenerate studies, tolerance and decimal limits, and the criteria choice, each checked only on
// the labels and colors that the case decides.
TEST_F(MediasRangos, CasosLimite)
{
    // Readings of the small studies below; numbers checked against the same Python script.
    const Filas unOperador = {{"1.0", "2.0", "3.0"}, {"1.2", "2.1", "2.9"}};
    const Filas unaParte = {{"1.0"}, {"1.2"}, {"1.1"}, {"1.3"}};
    const Filas iguales(9, std::vector<const char*>(5, "0.5"));
    const Filas radicandoNegativo = {{"1.0", "2.0"}, {"1.4", "2.4"}, {"1.1", "2.0"}, {"1.4", "2.4"}};
    const Filas dosOperadores = {
        {"1.0", "2.0", "3.0"}, {"1.1", "2.1", "3.0"}, {"1.3", "2.3", "3.2"}, {"1.3", "2.2", "3.3"}};
    const Criterios dosFilasVt = HazCriterios({{10, "Bien"}, {30, "Regular"}}, "VT");
    const Criterios dosFilasTol = HazCriterios({{10, "Bien"}, {30, "Regular"}}, "TOL");
    // The text is kept in a QByteArray that outlives the table, so nc stays a valid pointer for
    // every case.
    const QByteArray noCalculable = TextoNoCalculable().toUtf8();
    const char* nc = noCalculable.constData();
    using Etiquetas = std::vector<std::pair<const char*, const char*>>;
    // lecturas is a reference, so the Filas declared above must outlive casos. A nullopt color or
    // correction means the result must have none.
    const struct
    {
        const char* caso;
        int n, p, t;
        const Filas& lecturas;
        const char* tolerancia;
        const char* decimales;
        const Criterios* criterios;
        Etiquetas etiquetas;
        const char* primeraLectura; // cell of A, trial 1, part 1 after the run
        std::optional<QString> decimalesCorregidos;
        std::optional<quint32> colorKemTol, colorKemVar, colorDiagnostico;
    } casos[] = {
        {"one operator",
         1,
         3,
         2,
         unOperador,
         "1.0",
         "4",
         &kCriterios,
         {{"lblRepro", "0.000000"},
          {"lblReproTol", "0.00"},
          {"lblReproVar", "0.00"},
          {"lblRO", "Rango Operador: 0.000000"},
          {"LReproK22", "0.000000 ²"},
          {"LReproX2", "0.000000 ²"},
          {"lblRepe", "0.118160"},
          {"lblKem", "0.118160"},
          {"lblKemVar", "12.12"},
          {"lblKemTol", "60.85"},
          {"lblNDC", "11"},
          {"LRepronxr", "3 x 2"},
          {"Diagnostico", "Condicional"}},
         "1.0000",
         std::nullopt,
         kColorMalo,
         kColorDudoso,
         kColorDudoso},
        {"one part",
         2,
         1,
         2,
         unaParte,
         "1.0",
         "4",
         &kCriterios,
         {{"lblVarPro", "0.000000"},
          {"lblVarProTol", "0.00"},
          {"lblVarProVar", "0.00"},
          {"lblKem", "0.177240"},
          {"lblVarTot", "0.177240"},
          {"lblKemVar", "100.00"},
          {"lblVarTotVar", "100.00"},
          {"lblNDC", "0"},
          {"LVPK3", "0.000000"},
          {"lblRM", "Rango Muestras: 0.00000"},
          {"lblRO", "Rango Operador: 0.100000"},
          {"Diagnostico", "No aceptable"}},
         "1.0000",
         std::nullopt,
         kColorMalo,
         kColorMalo,
         kColorMalo},
        {"all readings equal",
         3,
         5,
         3,
         iguales,
         "1.0",
         "4",
         &kCriterios,
         {{"lblRepe", "0.000000"},
          {"lblRepro", "0.000000"},
          {"lblKem", "0.000000"},
          {"lblVarTot", "0.000000"},
          {"lblKemVar", "0.00"},
          {"lblVarTotVar", "0.00"},
          {"lblKemTol", "0.00"},
          {"lblNDC", "0"},
          {"lblLC", "0.000000"},
          {"Diagnostico", "Aceptable"}},
         "0.5000",
         std::nullopt,
         kColorBueno,
         kColorBueno,
         kColorBueno},
        {"negative reproducibility radicand",
         2,
         2,
         2,
         radicandoNegativo,
         "1.0",
         "4",
         &kCriterios,
         {{"lblRO", "Rango Operador: 0.025000"},
          {"lblRepro", "0.000000"},
          {"LKemVO2", "0.000000 ²"},
          {"lblRepe", "0.332325"},
          {"lblKem", "0.332325"},
          {"lblKemVar", "43.42"},
          {"lblNDC", "2"}},
         "1.0000",
         std::nullopt,
         kColorMalo,
         kColorMalo,
         kColorMalo},
        // A tolerance that is not a number above 0 gives no tolerance column; on basis VT the
        // disposition stands, on basis TOL there is none.
        {"tolerance 0, basis VT",
         2,
         3,
         2,
         dosOperadores,
         "0",
         "4",
         &kCriterios,
         {{"lblRepeTol", nc},
          {"lblReproTol", nc},
          {"lblKemTol", nc},
          {"lblVarProTol", nc},
          {"lblVarTotTol", nc},
          {"lblKem", "0.173581"},
          {"lblKemVar", "16.78"},
          {"lblVarTotVar", "100.00"},
          {"Diagnostico", "Condicional"}},
         "1.0000",
         std::nullopt,
         std::nullopt,
         kColorDudoso,
         kColorDudoso},
        {"tolerance empty, basis TOL: no disposition",
         2,
         3,
         2,
         dosOperadores,
         "",
         "4",
         &dosFilasTol,
         {{"lblKemTol", nc}, {"lblKemVar", "16.78"}, {"Diagnostico", ""}},
         "1.0000",
         std::nullopt,
         std::nullopt,
         kColorDudoso,
         std::nullopt},
        {"tolerance -5, basis TOL: no disposition",
         2,
         3,
         2,
         dosOperadores,
         "-5",
         "4",
         &dosFilasTol,
         {{"lblKemTol", nc}, {"lblKemVar", "16.78"}, {"Diagnostico", ""}},
         "1.0000",
         std::nullopt,
         std::nullopt,
         kColorDudoso,
         std::nullopt},
        {"tolerance abc, basis TOL: no disposition",
         2,
         3,
         2,
         dosOperadores,
         "abc",
         "4",
         &dosFilasTol,
         {{"lblRepeTol", nc}, {"Diagnostico", ""}},
         "1.0000",
         std::nullopt,
         std::nullopt,
         kColorDudoso,
         std::nullopt},
        {"decimals 0 become 1",
         2,
         3,
         2,
         dosOperadores,
         "1.0",
         "0",
         &kCriterios,
         {{"lblRepe", "0.059"},
          {"lblRepro", "0.163"},
          {"lblKem", "0.174"},
          {"lblVarTot", "1.035"},
          {"lblRM", "Rango Muestras: 1.95"},
          {"lblRO", "Rango Operador: 0.233"},
          {"lblLC", "0.218"},
          {"lblKemTol", "89.39"},
          {"lblNDC", "8"}},
         "1.0",
         QStringLiteral("1"),
         kColorMalo,
         kColorDudoso,
         kColorDudoso},
        {"decimals 7 become 6",
         2,
         3,
         2,
         dosOperadores,
         "1.0",
         "7",
         &kCriterios,
         {{"lblRepe", "0.05908000"},
          {"lblRepro", "0.16321752"},
          {"lblKem", "0.17358112"},
          {"lblVarTot", "1.03470875"},
          {"lblRM", "Rango Muestras: 1.9500000"},
          {"lblRO", "Rango Operador: 0.23333333"},
          {"lblLC", "0.21786667"},
          {"LRepeK1", "0.88620000"},
          {"lblKemTol", "89.39"}},
         "1.000000",
         QStringLiteral("6"),
         kColorMalo,
         kColorDudoso,
         kColorDudoso},
        {"above the last limit (basis VT)",
         2,
         1,
         2,
         unaParte,
         "100",
         "4",
         &dosFilasVt,
         {{"lblKemTol", "0.91"}, {"lblKemVar", "100.00"}, {"Diagnostico", ""}},
         "1.0000",
         std::nullopt,
         kColorBueno,
         kColorMalo,
         kColorMalo},
        {"same study, basis TOL",
         2,
         1,
         2,
         unaParte,
         "100",
         "4",
         &dosFilasTol,
         {{"lblKemTol", "0.91"}, {"Diagnostico", "Bien"}},
         "1.0000",
         std::nullopt,
         kColorBueno,
         kColorMalo,
         kColorBueno},
        {"without criteria",
         2,
         1,
         2,
         unaParte,
         "100",
         "4",
         nullptr,
         {{"lblKemTol", "0.91"}, {"Diagnostico", ""}},
         "1.0000",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    // Each case gets a fresh array, so cells written back by one run never reach the next.
    for (const auto& c : casos) {
        ArregloCeldas celdas = Hoja(c.n, c.t, c.lecturas);
        const ResultadoMR r =
            RecalculaMR(celdas, Entrada(c.n, c.p, c.t, c.tolerancia, c.decimales), c.criterios);
        // Only the labels listed for a case are checked. The others are free to take any value.
        for (auto [nombre, texto] : c.etiquetas)
            EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto))
                << c.caso << ": " << nombre;
        // Even when no disposition applies, or no criteria are given, the "Diagnostico" key is
        // present, with an empty text.
        EXPECT_TRUE(r.etiquetas.contains(QStringLiteral("Diagnostico"))) << c.caso;
        EXPECT_EQ(celdas.Celda(0, kColParte1), QLatin1String(c.primeraLectura)) << c.caso;
        EXPECT_EQ(r.decimalesCorregidos, c.decimalesCorregidos) << c.caso;
        EXPECT_EQ(r.colorKemTol, c.colorKemTol) << c.caso;
        EXPECT_EQ(r.colorKemVar, c.colorKemVar) << c.caso;
        EXPECT_EQ(r.colorDiagnostico, c.colorDiagnostico) << c.caso;
        // None of these studies has a range above its control limit. With all readings equal, both
        // the limit and the ranges are 0.
        EXPECT_FALSE(r.lcRojo) << c.caso;
    }
}

// Unusable readings must be named and block every result, and parts beyond P must be ignored. An
// array laid out for other counts must be refused.
TEST_F(MediasRangos, LecturasQueNoSonNumeros)
{
    // A text that is not a number is not a zero either: it stays as typed, is named, and nothing
    // is computed or saved.
    ArregloCeldas conTexto = Hoja(
        2, 2, {{"1.2", "abc", "2.0"}, {"1.1", "0", "2.1"}, {"1.3", "0.1", "2.2"}, {"1.2", "0.2", "2.0"}});
    const ResultadoMR r = RecalculaMR(conTexto, Entrada(2, 3, 2), &kCriterios);
    EXPECT_EQ(r.lecturasInvalidas, 1);
    // The non-numeric text sits at operator A, trial 1, part 2, which matches the arguments (1, 1,
    // 2).
    EXPECT_EQ(r.lecturasNoNumericas, QStringList{NombreLectura(1, 1, 2)});
    EXPECT_FALSE(r.calculable);
    EXPECT_EQ(r.etiquetas.value("lblKemVar"), TextoNoCalculable());
    EXPECT_EQ(r.etiquetas.value("Diagnostico"), "");
    EXPECT_FALSE(r.colorDiagnostico);
    EXPECT_EQ(PorcentajesGuardadosMR(r, "VT"), QStringList());
    EXPECT_EQ(conTexto.Celda(0, kColParte1 + 1), "abc");
    // The row average depends on the bad reading, so it stays blank rather than being computed as
    // if the reading were zero.
    EXPECT_EQ(conTexto.Celda(0, kColFila), "");

    // A blank cell is not a zero: it stays blank, is named, and nothing is computed or saved.
    ArregloCeldas conBlanco =
        Hoja(2, 2, {{"1.2", "0", "2.0"}, {"1.1", "", "2.1"}, {"1.3", "0.1", "2.2"}, {"1.2", "0.2", "2.0"}});
    const ResultadoMR b = RecalculaMR(conBlanco, Entrada(2, 3, 2), &kCriterios);
    EXPECT_FALSE(b.calculable);
    EXPECT_EQ(b.lecturasVacias, QStringList{NombreLectura(1, 2, 2)});
    EXPECT_EQ(conBlanco.Celda(1, kColParte1 + 1), "");
    EXPECT_EQ(b.etiquetas.value("lblKemVar"), TextoNoCalculable());
    EXPECT_EQ(b.etiquetas.value("Diagnostico"), "");
    EXPECT_FALSE(b.colorDiagnostico);
    EXPECT_EQ(PorcentajesGuardadosMR(b, "VT"), QStringList());

    // Parts beyond P are neither read nor written.
    ArregloCeldas celdas = Hoja(2, 2, {{"1", "2", "x"}, {"1", "2", "y"}, {"1", "2", ""}, {"1", "2", ""}});
    // With P = 2 the texts "x" and "y" in part 3 are not read, so they count as neither invalid
    // nor empty.
    EXPECT_EQ(RecalculaMR(celdas, Entrada(2, 2, 2), nullptr).lecturasInvalidas, 0);
    EXPECT_EQ(celdas.Celda(0, kColParte1 + 2), "x");
    EXPECT_EQ(celdas.Celda(2, kColParte1 + 2), "");
    EXPECT_EQ(celdas.Celda(FilaLecturaMR(1, 3, 2), kColParte1 + 2), ""); // average row, part 3

    // An array laid out for other counts is refused before anything is written.
    ArregloCeldas otra = Hoja(2, 2, {{"1"}});
    // Both a wrong operator count and a wrong trial count throw. The first reading keeps its typed
    // "1" rather than "1.0000", which shows that the check runs before any write.
    EXPECT_THROW(RecalculaMR(otra, Entrada(3, 2, 2), nullptr), ErrorDatos);
    EXPECT_THROW(RecalculaMR(otra, Entrada(2, 2, 3), nullptr), ErrorDatos);
    EXPECT_EQ(otra.Celda(0, kColParte1), "1");
}

// Each case replaces one reading of the full study and compares the whole grid with the complete
// run.
TEST_F(MediasRangos, CeldasQueDependenDeUnaLecturaQueFaltaQuedanVacias)
{
    // A reading that is not a usable number empties exactly the grid cells computed from it: its
    // trial row's average, its part's average and range for the operator, the operator's average
    // and average range, the part's average over operators and the grand average. Every other
    // cell keeps the value of the full study; no result is computed.
    struct Caso
    {
        int k, t, p; // 1-based
        const char* texto;
    };
    // Cases cover a blank, a word, a number as large as 1e200 and a single space, at corner and
    // middle positions.
    const Caso casos[] = {{1, 1, 1, ""}, {2, 2, 4, "abc"}, {3, 3, 10, "1e200"}, {2, 1, 7, " "}};
    const int n = 3, nt = 3, np = 10;
    ArregloCeldas completa = Hoja(n, nt, kEstudio);
    // The complete study is recalculated first so that completa holds every derived cell for the
    // comparison.
    ASSERT_TRUE(RecalculaMR(completa, Entrada(n, np, nt), &kCriterios).calculable);
    for (const Caso& c : casos) {
        ArregloCeldas celdas = Hoja(n, nt, kEstudio);
        const int filaLectura = FilaLecturaMR(c.k, c.t, nt), colLectura = c.p - 1 + kColParte1;
        celdas.PonCelda(filaLectura, colLectura, QString::fromUtf8(c.texto));
        const ResultadoMR r = RecalculaMR(celdas, Entrada(n, np, nt), &kCriterios);
        EXPECT_FALSE(r.calculable) << c.texto;
        EXPECT_EQ(r.etiquetas.value("lblKemVar"), TextoNoCalculable()) << c.texto;
        EXPECT_EQ(r.lecturasVacias.size() + r.lecturasNoNumericas.size(), 1) << c.texto;
        // filaMedia is the operator's averages row, with its ranges row below it. ultima = n × (t
        // + 3) = 18 is the part-average row.
        const int filaMedia = FilaLecturaMR(c.k, nt + 1, nt), ultima = n * (nt + 3);
        // The seven cells built from the reading: its row average, the operator's average and
        // range for that part with their row totals, and the part's average over operators with
        // the grand average.
        const QSet<QPair<int, int>> vacias = {{filaLectura, kColFila},   {filaMedia, colLectura},
                                              {filaMedia, kColFila},     {filaMedia + 1, colLectura},
                                              {filaMedia + 1, kColFila}, {ultima, colLectura},
                                              {ultima, kColFila}};
        // The altered reading is expected to hold its own text and the listed cells to be blank.
        // An empty report means every other cell equals the full study.
        EXPECT_EQ(
            DiferenciasCeldas(celdas, completa, {filaLectura, colLectura}, QString::fromUtf8(c.texto), vacias)
                .toStdString(),
            "")
            << c.k << c.t << c.p << " '" << c.texto << "'";
    }
}

// A 2 × 2 layout gives rows 0 to 10: per operator, two trial rows, an average row, a range row and
// a separator, then the final "X" row. Reading columns start out blank.
TEST(TablaMediasRangos, Rotulos)
{
    ArregloCeldas celdas;
    DimensionaTablaMR(celdas, 2, 2);
    ASSERT_EQ(celdas.FilaMin(), 0);
    ASSERT_EQ(celdas.FilaMax(), 10);
    ASSERT_EQ(celdas.ColMin(), 0);
    ASSERT_EQ(celdas.ColMax(), 13);
    const char* letra[] = {"A", "A", "A", "A", "A", "B", "B", "B", "B", "B", "X"};
    const char* rotulo[] = {"A", "A", "XA", "RA", "", "B", "B", "XB", "RB", "", "X"};
    const char* intento[] = {"1", "2", "", "", "", "1", "2", "", "", "", ""};
    for (int f = 0; f <= 10; ++f) {
        EXPECT_EQ(celdas.Celda(f, kColLetra), letra[f]) << f;
        EXPECT_EQ(celdas.Celda(f, kColRotulo), rotulo[f]) << f;
        EXPECT_EQ(celdas.Celda(f, kColIntento), intento[f]) << f;
        for (int c = kColParte1; c <= kColFila; ++c)
            EXPECT_EQ(celdas.Celda(f, c), "") << f << "," << c;
    }
    // Operator k's block starts at (k − 1) × (t + 3). (2, 3, 3) gives 6 + 2 = 8, and (3, 1, 2)
    // gives 10, the final row of a two-operator array.
    EXPECT_EQ(FilaLecturaMR(2, 3, 3), 8);
    EXPECT_EQ(FilaLecturaMR(3, 1, 2), 10);
    // Field names are ESTU, the operator letter, the trial digit and a two-digit part number.
    EXPECT_EQ(CampoLecturaMR(1, 1, 1), "ESTUA101");
    EXPECT_EQ(CampoLecturaMR(2, 3, 10), "ESTUB310");
    EXPECT_EQ(CampoLecturaMR(3, 2, 5), "ESTUC205");
}

// Resizing must keep the readings of surviving operators and trials, move each block's derived
// rows with it and clear separators. The last row must keep its content.
TEST(TablaMediasRangos, AjustaTabla)
{
    const struct
    {
        int n, t, nuevoN, nuevoT;
    } casos[] = {
        {2, 2, 2, 3}, {2, 3, 2, 2}, {3, 3, 2, 3}, {1, 2, 3, 2}, {2, 2, 3, 3}, {3, 3, 1, 2}, {2, 2, 2, 2},
    };
    // A distinct text per reading, such as "2.105" for operator 2, trial 1, part 5, so any
    // misplaced cell is caught.
    auto texto = [](int k, int t, int p) {
        return QStringLiteral("%1.%2%3").arg(k).arg(t).arg(p, 2, 10, QChar(u'0'));
    };
    for (const auto& c : casos) {
        const QString caso = QStringLiteral("%1x%2 -> %3x%4").arg(c.n).arg(c.t).arg(c.nuevoN).arg(c.nuevoT);
        ArregloCeldas celdas;
        DimensionaTablaMR(celdas, c.n, c.t);
        for (int k = 1; k <= c.n; ++k) {
            for (int t = 1; t <= c.t; ++t)
                for (int p = 1; p <= kMaxPartes; ++p)
                    celdas.PonCelda(FilaLecturaMR(k, t, c.t), p + 2, texto(k, t, p));
            // Derived rows move with their block.
            celdas.PonCelda(FilaLecturaMR(k, c.t + 1, c.t), kColParte1, QStringLiteral("X%1").arg(k));
            celdas.PonCelda(FilaLecturaMR(k, c.t + 2, c.t), kColParte1, QStringLiteral("R%1").arg(k));
            // Text in a separator row must be gone after the resize.
            celdas.PonCelda(FilaLecturaMR(k, c.t + 3, c.t), kColFila, "junk in a separator");
        }
        celdas.PonCelda(celdas.FilaMax(), kColFila, "grand average");
        int n = c.n, t = c.t;
        // n and t are passed by reference and must come back holding the new counts.
        AjustaTablaMR(celdas, n, t, c.nuevoN, c.nuevoT);
        EXPECT_EQ(n, c.nuevoN) << qPrintable(caso);
        EXPECT_EQ(t, c.nuevoT) << qPrintable(caso);

        // Labels as a freshly dimensioned array; readings of surviving operators and trials kept.
        ArregloCeldas nueva;
        DimensionaTablaMR(nueva, c.nuevoN, c.nuevoT);
        ASSERT_EQ(celdas.FilaMax(), nueva.FilaMax()) << qPrintable(caso);
        ASSERT_EQ(celdas.ColMax(), nueva.ColMax()) << qPrintable(caso);
        // The letter, label and trial columns must match a freshly dimensioned array of the new
        // size.
        for (int f = 0; f <= nueva.FilaMax(); ++f)
            for (int col = kColLetra; col <= kColIntento; ++col)
                EXPECT_EQ(celdas.Celda(f, col), nueva.Celda(f, col))
                    << qPrintable(caso) << " " << f << "," << col;
        for (int k = 1; k <= c.nuevoN; ++k) {
            for (int tt = 1; tt <= c.nuevoT; ++tt)
                for (int p = 1; p <= kMaxPartes; ++p) {
                    // Only operators and trials within both the old and the new counts keep their
                    // readings. New ones start blank.
                    const bool sobrevive = k <= c.n && tt <= c.t;
                    EXPECT_EQ(celdas.Celda(FilaLecturaMR(k, tt, c.nuevoT), p + 2),
                              sobrevive ? texto(k, tt, p) : QString())
                        << qPrintable(caso) << " " << k << "," << tt << "," << p;
                }
            const bool bloqueViejo = k <= c.n;
            EXPECT_EQ(celdas.Celda(FilaLecturaMR(k, c.nuevoT + 1, c.nuevoT), kColParte1),
                      bloqueViejo ? QStringLiteral("X%1").arg(k) : QString())
                << qPrintable(caso);
            EXPECT_EQ(celdas.Celda(FilaLecturaMR(k, c.nuevoT + 2, c.nuevoT), kColParte1),
                      bloqueViejo ? QStringLiteral("R%1").arg(k) : QString())
                << qPrintable(caso);
            for (int col = kColParte1; col <= kColFila; ++col)
                EXPECT_EQ(celdas.Celda(FilaLecturaMR(k, c.nuevoT + 3, c.nuevoT), col), "")
                    << qPrintable(caso);
        }
        EXPECT_EQ(celdas.Celda(celdas.FilaMax(), kColRotulo), "X") << qPrintable(caso);
        EXPECT_EQ(celdas.Celda(celdas.FilaMax(), kColFila), "grand average") << qPrintable(caso);
    }
}

// Loading must turn stored values into cell texts without loss, and saving must store only
// readings, as doubles or nulls.
TEST(TablaMediasRangos, CargaYGuardaLecturas)
{
    // Stored values of a 2 x 3 study: numbers, a null, an integer, a text from the driver.
    QHash<QString, QVariant> registro;
    // The array has only two operators, but fields for a third are present too. Each value 1000k +
    // 100t + p + 0.25 identifies its reading.
    for (int k = 1; k <= 3; ++k)
        for (int t = 1; t <= 3; ++t)
            for (int p = 1; p <= 10; ++p)
                registro[CampoLecturaMR(k, t, p)] = 1000 * k + 100 * t + p + 0.25;
    registro["ESTUA101"] = 0.1;
    registro["ESTUA102"] = 1e-7;
    registro["ESTUA103"] = 25e9;
    registro["ESTUA104"] = QVariant(QMetaType(QMetaType::Double)); // null
    registro["ESTUA105"] = -0.0;
    registro["ESTUA106"] = 3;
    registro["ESTUA107"] = QStringLiteral("0.5");
    registro["ESTUA108"] = -2.675;
    registro["ESTUB302"] = 0.1 + 0.2;
    auto campo = [&](const QString& nombre) { return registro.value(nombre); };

    ArregloCeldas celdas;
    DimensionaTablaMR(celdas, 2, 3);
    CargaLecturasMR(celdas, 2, 3, campo);
    // Doubles become their shortest exact text without an exponent: 1e-7 gives "0.0000001" and
    // -0.0 gives "0". A null gives an empty cell, an integer keeps no decimals and a text is kept
    // as given. Part 9 reads 1000 + 100 + 9 + 0.25 = 1109.25.
    const std::pair<int, const char*> textos[] = {{1, "0.1"}, {2, "0.0000001"}, {3, "25000000000"},
                                                  {4, ""},    {5, "0"},         {6, "3"},
                                                  {7, "0.5"}, {8, "-2.675"},    {9, "1109.25"}};
    for (auto [p, t] : textos)
        EXPECT_EQ(celdas.Celda(0, p + 2), t) << p;
    // 0.1 + 0.2 is not exactly 0.3 as a double, and its full text proves that no digits are
    // dropped.
    EXPECT_EQ(celdas.Celda(FilaLecturaMR(2, 3, 3), 4), "0.30000000000000004");
    EXPECT_EQ(celdas.Celda(FilaLecturaMR(2, 3, 3), 12), "2310.25");
    EXPECT_EQ(celdas.Celda(FilaLecturaMR(1, 4, 3), 3), ""); // average rows untouched

    // Save of parts 1..4: only reading rows, operators up to N, the numbers read back exactly.
    celdas.PonCelda(FilaLecturaMR(2, 1, 3), 5, "abc");
    // Arguments are operators, parts and trials: 2 × 3 × 4 = 24 fields, parts 5 to 10 left out.
    const auto campos = CamposLecturasMR(celdas, 2, 4, 3);
    ASSERT_EQ(campos.size(), 2 * 3 * 4);
    QSet<QString> nombres;
    for (const auto& [nombre, valor] : campos) {
        nombres.insert(nombre);
        const int p = nombre.right(2).toInt();
        EXPECT_LE(p, 4) << qPrintable(nombre);
        // A blank cell or a text is stored null, never 0.
        const bool nulo = nombre == "ESTUB103" || registro.value(nombre).isNull();
        EXPECT_EQ(valor.isNull(), nulo) << qPrintable(nombre);
        if (!nulo) {
            EXPECT_EQ(valor.typeId(), QMetaType::Double) << qPrintable(nombre);
            // Exact equality holds because every loaded text reads back to the same double. -0.0
            // and 0.0 compare equal.
            EXPECT_EQ(valor.toDouble(), registro.value(nombre).toDouble()) << qPrintable(nombre);
        }
    }
    EXPECT_EQ(nombres.size(), 24);
    EXPECT_TRUE(nombres.contains("ESTUB304"));

    // Operators and trials beyond the counts, still in the array, are not saved.
    ArregloCeldas tres;
    DimensionaTablaMR(tres, 3, 3);
    // The array holds three operators and three trials, but only A and B with trials 1 and 2 are
    // saved: 2 × 2 × 10 = 40.
    const auto dos = CamposLecturasMR(tres, 2, 10, 2);
    EXPECT_EQ(dos.size(), 2 * 2 * 10);
    for (const auto& c : dos)
        EXPECT_TRUE(c.first.startsWith("ESTUA") || c.first.startsWith("ESTUB")) << qPrintable(c.first);
    // Index 5 is the trial digit after "ESTU" and the letter, so trial 3 must not appear.
    for (const auto& c : dos)
        EXPECT_NE(c.first.at(5), u'3') << qPrintable(c.first);
}
