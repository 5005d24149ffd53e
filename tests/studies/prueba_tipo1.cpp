/*
 * Tests the type 1 gauge study. It checks the two-sided Student t tail against Boost.Math, then
 * runs a full study of twelve readings label by label and cell by cell. It also covers the capable
 * verdict and its colours, limit cases that leave results not computable, a grid sized for the
 * wrong count, and the reading grid's layout, saving, reloading and resizing. Rejilla builds and
 * fills the grid, Entrada builds the header, and Calcula runs CalculaTipo1 on both. The fixture
 * installs the test texts once per suite, so Texto lookups resolve in every test.
 */
#include "Tipo1.h"

#include "TextosPrueba.h"

#include "ErrorDatos.h"
#include "Hoja.h"
#include "Sesgo.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace kem;
using namespace kem::t1;

namespace {

using Lecturas = std::vector<const char*>;

// Field 16 carries the reading count, and it must match the rows Rejilla laid out or CalculaTipo1
// throws ErrorDatos. Fields 14 and 15 are set to 1, matching the {1, 1, n} counts the study
// reports back.
EntradaHoja Entrada(int n, const char* tolerancia, const char* referencia, const char* decimales = "3")
{
    EntradaHoja e;
    e.texto1 = {{14, QStringLiteral("1")},      {15, QStringLiteral("1")},
                {16, QString::number(n)},       {7, QLatin1String(tolerancia)},
                {8, QLatin1String(referencia)}, {18, QLatin1String(decimales)}};
    return e;
}

// An array laid out by the grid design for the readings typed in.
ArregloCeldas Rejilla(const Lecturas& lecturas)
{
    DisenoTipo1 diseno;
    ArregloCeldas celdas;
    // The counts {1, 1, n} size the grid for n readings, one per row, so reading i goes to row i
    // of kColLectura.
    diseno.Dimensiona(celdas, {1, 1, int(lecturas.size())});
    for (size_t i = 0; i < lecturas.size(); ++i)
        celdas.PonCelda(int(i), kColLectura, QString::fromUtf8(lecturas[i]));
    return celdas;
}

ResultadoEstudio Calcula(const Lecturas& lecturas, const char* tolerancia, const char* referencia)
{
    ArregloCeldas celdas = Rejilla(lecturas);
    // CalculaTipo1 also writes the number and bias columns into the grid, but this helper discards
    // the grid and keeps only the result.
    return CalculaTipo1(celdas, Entrada(int(lecturas.size()), tolerancia, referencia), nullptr, {});
}

// A 10 mm gauge block read 12 times to 0.001 mm.
const Lecturas kDoce = {"10.002", "9.998",  "10.001", "10.003", "9.999",  "10.000",
                        "10.002", "10.001", "9.997",  "10.002", "10.000", "10.001"};

// Splits each label on spaces and reports the first word holding "inf" or "nan", so a non-finite
// number embedded in a longer text is still caught.
bool HayNoFinito(const ResultadoEstudio& r)
{
    for (const QString& t : r.etiquetas)
        for (const QString& palabra : t.split(u' '))
            if (palabra.contains(u"inf") || palabra.contains(u"nan"))
                return true;
    return false;
}

} // namespace

class Tipo1 : public ::testing::Test
{
protected:
    // Failing to install the texts stops the suite setup, since later expectations compare against
    // Texto entries.
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    // Static so the table lives as long as the suite that installs it.
    static inline TablaTextos textos_;
};

// The two-sided tail of t against Boost.Math's Student distribution.
TEST_F(Tipo1, ProbabilidadDeT)
{
    // The cases include t = 0, the study's own t of 0.971008 at 11 df, and the bias case's
    // 8.739075. They also cover a negative t, which is taken by its absolute value, and a
    // fractional df of 2.5.
    const std::pair<double, double> casos[] = {{0, 9},     {2.262157, 9}, {0.971008, 11}, {8.739075, 11},
                                               {1.5, 49},  {2.0, 124},    {0.01, 1},      {40, 3},
                                               {-2.5, 20}, {3.3, 2.5}};
    for (auto [t, gl] : casos) {
        const boost::math::students_t d(gl);
        const double esperada = 2 * boost::math::cdf(boost::math::complement(d, std::fabs(t)));
        // The tolerance is 1e-12 absolute plus 1e-10 relative, so tiny tails such as t = 40 at 3
        // df are still held to their own size.
        EXPECT_NEAR(ProbabilidadT(t, gl), esperada, 1e-12 + 1e-10 * esperada) << t << ", " << gl;
    }
    // Edges are exact: t = 0 gives exactly 1 and an infinite t exactly 0, while zero df or a NaN t
    // give NaN.
    EXPECT_EQ(ProbabilidadT(0, 49), 1);
    EXPECT_EQ(ProbabilidadT(INFINITY, 49), 0);
    EXPECT_TRUE(std::isnan(ProbabilidadT(1, 0)));
    EXPECT_TRUE(std::isnan(ProbabilidadT(NAN, 5)));
}

TEST_F(Tipo1, EstudioCompleto)
{
    ArregloCeldas celdas = Rejilla(kDoce);
    const ResultadoEstudio r = CalculaTipo1(celdas, Entrada(12, "0.1", "10.000"), nullptr, {});

    // Expected values from tests/studies/corpus/tipo1_independiente.py (exact fractions, the p-value
    // by Simpson's rule on the t density): mean 10.0005, s 0.0017838, t 0.971008 (11 df),
    // p 0.352412, Cg 1.86871, Cgk 1.77527, %Var 53.5130 and 58.5130.
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblT1N", "12"},
        {"lblT1Ref", "10.00000"},
        {"lblT1Tol", "0.1"},
        {"lblT1Media", "10.00050"},
        {"lblT1DE", "0.00178"},
        {"lblT1Sesgo", "0.00050"},
        {"lblT1T", "0.9710"},
        {"lblT1GL", "11"},
        {"lblT1P", "0.3524"},
        {"lblT1Cg", "1.87"},
        {"lblT1Cgk", "1.78"},
        {"lblT1PctRep", "53.5"},
        {"lblT1PctRepSesgo", "58.5"},
        {"lblT1Diag", "El instrumento es capaz (Cg y Cgk de 1.33 o más)"},
        {"Diagnostico", "El instrumento es capaz (Cg y Cgk de 1.33 o más)"},
    };
    // The labels are compared as displayed text, so the decimals of each format are part of the
    // expectation.
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto)) << nombre;
    // EtiquetasTipo1 must list exactly these names, in this order.
    const QStringList nombres = EtiquetasTipo1();
    ASSERT_EQ(nombres.size(), std::size(esperadas));
    for (qsizetype i = 0; i < nombres.size(); ++i)
        EXPECT_EQ(nombres[i], QLatin1String(esperadas[i].first)) << "order at " << i;
    EXPECT_TRUE(r.calculable);
    EXPECT_TRUE(r.avisos.isEmpty());
    // The diagnosis colour for a capable gauge, the same value Veredicto expects for indices of
    // 1.33 or more.
    EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblT1Diag")), 0x00A000u);
    EXPECT_EQ(r.cuentas, (CuentasHoja{1, 1, 12}));
    EXPECT_DOUBLE_EQ(r.valores.value(QStringLiteral("media")), 10.0005);

    // Each row: its number, the reading in F1 and its bias in F2.
    EXPECT_EQ(celdas.Celda(0, kColNumero), QStringLiteral("1"));
    EXPECT_EQ(celdas.Celda(1, kColLectura), QStringLiteral("9.998"));
    // The reading 9.998 against the reference 10.000 gives a bias of -0.002, written with four
    // decimals; row 11, reading 10.001, gives 0.0010.
    EXPECT_EQ(celdas.Celda(1, kColSesgo), QStringLiteral("-0.0020"));
    EXPECT_EQ(celdas.Celda(11, kColNumero), QStringLiteral("12"));
    EXPECT_EQ(celdas.Celda(11, kColSesgo), QStringLiteral("0.0010"));
}

// Capable only when both indices reach 1.33: the spread or the bias alone fails the gauge.
TEST_F(Tipo1, Veredicto)
{
    const struct
    {
        const char *tolerancia, *referencia, *cg, *cgk, *t, *p;
        bool capaz;
    } casos[] = {
        {"0.1", "10.000", "1.87", "1.78", "0.9710", "0.3524", true},
        {"0.06", "10.000", "1.12", "1.03", "0.9710", "0.3524", false}, // spread
        {"0.1", "9.996", "1.87", "1.03", "8.7391", "0.0000", false},   // bias
    };
    // The figures fit Cg = 0.2·T/(6s) and Cgk = (0.1·T − |bias|)/(3s) with s = 0.0017838. At T =
    // 0.06, Cg = 0.012/0.0107 ≈ 1.12. At reference 9.996 the bias is 0.0045, so Cgk =
    // 0.0055/0.00535 ≈ 1.03 and t = 0.0045/(s/√12) ≈ 8.739.
    for (const auto& c : casos) {
        const ResultadoEstudio r = Calcula(kDoce, c.tolerancia, c.referencia);
        EXPECT_EQ(r.etiquetas.value("lblT1Cg"), QLatin1String(c.cg)) << c.tolerancia << " " << c.referencia;
        EXPECT_EQ(r.etiquetas.value("lblT1Cgk"), QLatin1String(c.cgk)) << c.tolerancia << " " << c.referencia;
        EXPECT_EQ(r.etiquetas.value("lblT1T"), QLatin1String(c.t));
        EXPECT_EQ(r.etiquetas.value("lblT1P"), QLatin1String(c.p));
        // Entries 69 and 70 of section 25 are the capable and not-capable diagnoses.
        EXPECT_EQ(r.Diagnostico(), Texto(25, c.capaz ? 69 : 70));
        EXPECT_EQ(r.colorTexto.value("lblT1Diag"), c.capaz ? 0x00A000u : 0xC00000u);
        // Comparing the strings works here because each index has one digit before the point and
        // two after, so "1.87" >= "1.33" orders as the numbers do.
        EXPECT_EQ(r.colorTexto.value("lblT1Cg"), QString(c.cg) >= "1.33" ? 0x00A000u : 0xC00000u);
        EXPECT_EQ(r.colorTexto.value("lblT1Cgk"), QString(c.cgk) >= "1.33" ? 0x00A000u : 0xC00000u);
    }
}

// Blank or unusable readings, a tolerance that is not above 0, a reference that is not a number,
// equal readings and readings too large: a warning or the cells named, no verdict, the results that
// depend on them not computable, never a number that is not finite.
TEST_F(Tipo1, CasosLimite)
{
    // Each copy of kDoce differs from the good study by one bad reading, so any failure comes from
    // that reading alone.
    Lecturas blanca = kDoce, texto = kDoce, enorme = kDoce;
    // Row 6 holds the seventh reading, hence the name "lectura 7" below.
    blanca[6] = "";
    // A letter O in place of a zero makes the third reading non-numeric.
    texto[2] = "1O.002";
    enorme[3] = "1.3e154"; // each reading is taken, their squares overflow
    enorme[4] = "-1.3e154";
    // Ten equal readings give s = 0, so t, p, Cg and Cgk cannot be computed, while the mean, bias
    // and percentages still can.
    const Lecturas iguales(10, "5.01");
    const QString nc = TextoNoCalculable();
    const struct
    {
        const char* caso;
        Lecturas lecturas;
        const char *tolerancia, *referencia;
        int aviso; // the warning's entry, 0: none
        QStringList vacias, noNumericas;
        // Labels that must show the not-computable text, and labels that must not.
        std::vector<const char*> noCalculables, calculables;
    } casos[] = {
        {"blank",
         blanca,
         "0.1",
         "10.000",
         0,
         {"lectura 7"},
         {},
         {"lblT1Media", "lblT1Cg", "lblT1P"},
         {"lblT1N"}},
        {"text", texto, "0.1", "10.000", 0, {}, {"lectura 3"}, {"lblT1DE", "lblT1Cgk"}, {"lblT1Tol"}},
        {"tolerance 0",
         kDoce,
         "0",
         "10.000",
         72,
         {},
         {},
         {"lblT1Cg", "lblT1Cgk", "lblT1PctRep", "lblT1PctRepSesgo", "lblT1Tol"},
         {"lblT1Media", "lblT1T", "lblT1P"}},
        {"tolerance below 0",
         kDoce,
         "-0.1",
         "10.000",
         72,
         {},
         {},
         {"lblT1Cg", "lblT1PctRep"},
         {"lblT1Sesgo"}},
        {"tolerance text", kDoce, "x", "10.000", 72, {}, {}, {"lblT1Cgk"}, {"lblT1DE"}},
        {"reference",
         kDoce,
         "0.1",
         "diez",
         53,
         {},
         {},
         {"lblT1Sesgo", "lblT1T", "lblT1P", "lblT1Cgk", "lblT1PctRepSesgo"},
         {"lblT1Cg", "lblT1PctRep"}},
        {"equal",
         iguales,
         "0.2",
         "5.00",
         71,
         {},
         {},
         {"lblT1T", "lblT1P", "lblT1Cg", "lblT1Cgk"},
         {"lblT1Media", "lblT1DE", "lblT1Sesgo", "lblT1PctRep", "lblT1PctRepSesgo"}},
        {"too large", enorme, "0.1", "10.000", 0, {}, {}, {"lblT1Media", "lblT1DE", "lblT1Cg"}, {"lblT1N"}},
    };
    for (const auto& c : casos) {
        ArregloCeldas celdas = Rejilla(c.lecturas);
        const ResultadoEstudio r =
            CalculaTipo1(celdas, Entrada(int(c.lecturas.size()), c.tolerancia, c.referencia), nullptr, {});
        // In every case there is no verdict, no colour, and no label showing a non-finite number.
        EXPECT_FALSE(r.calculable) << c.caso;
        EXPECT_TRUE(r.Diagnostico().isEmpty()) << c.caso;
        EXPECT_TRUE(r.etiquetas.value("lblT1Diag").isEmpty()) << c.caso;
        EXPECT_TRUE(r.colorTexto.isEmpty()) << c.caso;
        EXPECT_FALSE(HayNoFinito(r)) << c.caso;
        EXPECT_EQ(r.lecturasVacias, c.vacias) << c.caso;
        EXPECT_EQ(r.lecturasNoNumericas, c.noNumericas) << c.caso;
        // Entries 72, 53 and 71 of section 25 are the tolerance, reference and equal-readings
        // warnings; exactly one is expected.
        if (c.aviso) {
            ASSERT_EQ(r.avisos.size(), 1) << c.caso;
            EXPECT_EQ(r.avisos[0].texto, Texto(25, c.aviso)) << c.caso;
        } else {
            EXPECT_TRUE(r.avisos.isEmpty()) << c.caso;
        }
        for (const char* n : c.noCalculables)
            EXPECT_EQ(r.etiquetas.value(QLatin1String(n)), nc) << c.caso << " " << n;
        for (const char* n : c.calculables)
            EXPECT_NE(r.etiquetas.value(QLatin1String(n)), nc) << c.caso << " " << n;
    }
    // Equal readings: no spread, no bias beyond the shown one.
    const ResultadoEstudio r = Calcula(iguales, "0.2", "5.00");
    // With s = 0 the spread prints as 0.00000 and %Rep as 0.0, while the bias is 5.01 − 5.00 =
    // 0.01000.
    EXPECT_EQ(r.etiquetas.value("lblT1DE"), QStringLiteral("0.00000"));
    EXPECT_EQ(r.etiquetas.value("lblT1Sesgo"), QStringLiteral("0.01000"));
    EXPECT_EQ(r.etiquetas.value("lblT1PctRep"), QStringLiteral("0.0"));
}

// The array must be laid out for the count of the header.
TEST_F(Tipo1, RejillaDeOtraCuentaSeRechaza)
{
    ArregloCeldas celdas = Rejilla(kDoce);
    // The grid has 12 rows but the header says 13, so the mismatch is refused rather than
    // computed.
    EXPECT_THROW(CalculaTipo1(celdas, Entrada(13, "0.1", "10.000"), nullptr, {}), ErrorDatos);
}

// 10 to 125 readings down one column, five to a row of the bias table, in reading order; a count
// outside the limits is taken at the nearest.
TEST_F(Tipo1, RejillaDeLecturas)
{
    DisenoTipo1 diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, 1, 125});
    EXPECT_EQ(celdas.Filas(), 125);
    EXPECT_EQ(diseno.Dispuestas(), (CuentasHoja{1, 1, 125}));
    for (int i = 0; i < 125; ++i)
        celdas.PonCelda(i, kColLectura, QString::number(1 + i / 1000.0, 'f', 3));
    // A blank cell must be stored as a null value, not as zero.
    celdas.PonCelda(60, kColLectura, QString());
    const CamposRegistro campos = diseno.CamposLecturas(celdas, {1, 1, 125});
    ASSERT_EQ(campos.size(), 125);
    // Field names are Bias, then the table row as two digits, then the position 1 to 5. Index i
    // falls in row i/5 + 1 at position i%5 + 1, so index 124 gives row 25, position 5: Bias255.
    EXPECT_EQ(campos[0].first, QStringLiteral("Bias011"));
    EXPECT_EQ(campos[5].first, QStringLiteral("Bias021"));
    EXPECT_EQ(campos[124].first, QStringLiteral("Bias255"));
    EXPECT_DOUBLE_EQ(campos[124].second.toDouble(), 1.124);
    EXPECT_TRUE(campos[60].second.isNull());

    QMap<QString, QVariant> guardados;
    for (const auto& [campo, valor] : campos)
        guardados[campo] = valor;
    ArregloCeldas cargadas;
    diseno.Dimensiona(cargadas, {1, 1, 125});
    // CargaLecturas asks the callback for each field. The stored 1.000 comes back as "1", and the
    // number column is refilled.
    diseno.CargaLecturas(cargadas, [&](const QString& campo) { return guardados.value(campo); });
    EXPECT_EQ(cargadas.Celda(0, kColLectura), QStringLiteral("1"));
    EXPECT_EQ(cargadas.Celda(124, kColLectura), QStringLiteral("1.124"));
    EXPECT_TRUE(cargadas.Celda(60, kColLectura).isEmpty());
    EXPECT_EQ(cargadas.Celda(124, kColNumero), QStringLiteral("125"));

    // Fewer rows, then more: the kept readings stay.
    diseno.Ajusta(cargadas, {1, 1, 4});
    EXPECT_EQ(cargadas.Filas(), kMinLecturas);
    EXPECT_EQ(cargadas.Celda(9, kColLectura), QStringLiteral("1.009"));
    diseno.Ajusta(cargadas, {1, 1, 300});
    EXPECT_EQ(cargadas.Filas(), kMaxLecturas);
    EXPECT_EQ(cargadas.Celda(9, kColLectura), QStringLiteral("1.009"));
    EXPECT_EQ(cargadas.Celda(124, kColNumero), QStringLiteral("125"));
}
