/*
 * Tests the calibration study: Rejilla lays out a cell array with DisenoCalibracion,
 * CalculaCalibracion reads the standards and readings from it, writes the per-row mean, accuracy
 * and per cent columns back into the same cells, and returns labels, saved fields and warnings in
 * a ResultadoEstudio. Most tests compute twice on one array, so the second pass must overwrite or
 * clear what the first wrote. Other tests cover the grid itself (resizing, editable and visible
 * columns, colours), readings saved as record fields and loaded back, the uncertainty budget
 * alone, and the method found under the code "CALI". The fixture installs the test texts once per
 * suite, so that Texto and TextoNoCalculable return text.
 */
#include "Calibracion.h"

#include "TextosPrueba.h"

#include "ErrorDatos.h"
#include "Hoja.h"
#include "Metodos.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kem;
using namespace kem::cali;

namespace {

using Filas = std::vector<std::vector<const char*>>;

// Builds the sheet input as text keyed by field number. The count of standards p goes in field 15,
// the readings per standard n in 16, the tolerance in 7 and the decimals in 18. Each test passes p
// and n equal to the counts Rejilla was given, except the one that checks the mismatch error.
EntradaHoja Entrada(int p, int n, const char* tolerancia, const char* decimales = "4")
{
    EntradaHoja e;
    e.texto1 = {{15, QString::number(p)},
                {16, QString::number(n)},
                {7, QLatin1String(tolerancia)},
                {18, QLatin1String(decimales)}};
    return e;
}

// An array laid out for the standards given, each row its standard's value then its readings.
ArregloCeldas Rejilla(const Filas& filas, int n)
{
    // The counts passed are {1, standards, readings}, the same triple the tests expect back as
    // r.cuentas, for example {1, 3, 2} for kTresPatrones.
    DisenoCalibracion diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, int(filas.size()), n});
    // Row values go from kColPatron rightwards, so the second entry of a row lands in
    // kColLectura1. The first test reads 10.10 back there.
    for (size_t p = 0; p < filas.size(); ++p)
        for (size_t c = 0; c < filas[p].size(); ++c)
            celdas.PonCelda(int(p), kColPatron + int(c), QString::fromUtf8(filas[p][c]));
    return celdas;
}

// Collects one column from FilaMin to FilaMax inclusive, so entry i belongs to standard i + 1.
QStringList Columna(const ArregloCeldas& celdas, int col)
{
    QStringList r;
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax(); ++f)
        r << celdas.Celda(f, col);
    return r;
}

// Three standards read twice each.
const Filas kTresPatrones = {{"10", "10.1", "10.1"}, {"20", "19.9", "20.1"}, {"30", "30.2", "30.0"}};

// A 0-25 mm micrometer against five gauge blocks, four readings each.
const Filas kMicrometro = {{"2.500", "2.501", "2.502", "2.501", "2.500"},
                           {"5.100", "5.099", "5.101", "5.100", "5.102"},
                           {"10.300", "10.302", "10.303", "10.301", "10.302"},
                           {"15.000", "14.998", "14.997", "14.999", "14.998"},
                           {"20.200", "20.204", "20.203", "20.205", "20.204"}};

} // namespace

// Shares one text table across the suite. SetUpTestSuite fills it and installs it, and
// TearDownTestSuite calls InstalaTextos with nullptr when the suite is done.
class Calibracion : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static inline TablaTextos textos_;
};

// With decimals d = 2, standards and readings are shown with d places, means and accuracies with d
// + 1, and per cents with 1. Worked for standard 10: readings 10.1 and 10.1 give mean 10.100,
// accuracy 10.100 - 10 = 0.100, and per cent 0.100 / 1.0 * 100 = 10.0.
TEST_F(Calibracion, TresPatronesConDosDecimales)
{
    ArregloCeldas celdas = Rejilla(kTresPatrones, 2);
    const ResultadoEstudio r = CalculaCalibracion(celdas, Entrada(3, 2, "1.0", "2"), nullptr, {});

    EXPECT_TRUE(r.calculable);
    EXPECT_TRUE(r.avisos.isEmpty());
    EXPECT_EQ(r.cuentas, (CuentasHoja{1, 3, 2}));
    EXPECT_EQ(Columna(celdas, kColNumero), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Columna(celdas, kColPatron), (QStringList{"10.00", "20.00", "30.00"}));
    EXPECT_EQ(Columna(celdas, kColLectura1), (QStringList{"10.10", "19.90", "30.20"}));
    EXPECT_EQ(Columna(celdas, kColMedia), (QStringList{"10.100", "20.000", "30.100"}));
    EXPECT_EQ(Columna(celdas, kColExactitud), (QStringList{"0.100", "0.000", "0.100"}));
    EXPECT_EQ(Columna(celdas, kColError), (QStringList{"10.0", "0.0", "10.0"}));

    // The summary is taken over the three rows. The mean of the standards is 20.000. The mean of
    // the means is 60.2 / 3 = 20.067. The mean accuracy is 0.2 / 3 = 0.067, which is 6.7 per cent.
    // The mean absolute accuracy is (0.1 + 0 + 0.1) / 3 = 0.067. The largest accuracy is 0.100,
    // which is 10.0 per cent.
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblAvgPA", "20.000"}, {"lblAvgME", "20.067"}, {"lblAvgEX", "0.067"}, {"lblAvgPC", "6.7"},
        {"lblAbsDF", "0.067"},  {"lblAbsPC", "6.7"},    {"lblMaxDF", "0.100"}, {"lblMaxPC", "10.0"},
    };
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QLatin1String(texto)) << nombre;
    // With the size check below, this proves EtiquetasCalibracion lists exactly these eight
    // labels, in this order.
    const QStringList nombres = EtiquetasCalibracion();
    ASSERT_EQ(nombres.size(), std::size(esperadas));
    for (qsizetype i = 0; i < nombres.size(); ++i)
        EXPECT_EQ(nombres[i], QLatin1String(esperadas[i].first)) << "order at " << i;
    // The four saved fields carry the same texts as lblAvgPA, lblAvgME, lblAvgEX and lblAvgPC, in
    // that order.
    EXPECT_EQ(r.guardados, (CamposRegistro{{QStringLiteral("CALIPATRO"), QStringLiteral("20.000")},
                                           {QStringLiteral("CALIMEDIC"), QStringLiteral("20.067")},
                                           {QStringLiteral("CALIEXACT"), QStringLiteral("0.067")},
                                           {QStringLiteral("CALIPCERR"), QStringLiteral("6.7")}}));
    // Computing again over the rewritten cells gives the same.
    EXPECT_EQ(CalculaCalibracion(celdas, Entrada(3, 2, "1.0", "2"), nullptr, {}).etiquetas, r.etiquetas);
}

TEST_F(Calibracion, MicrometroContraBloques)
{
    // Expected values computed independently with a python3 script using exact decimal arithmetic
    // (decimal.Decimal) from the readings: means, accuracies and per cents of a 0.004 tolerance,
    // rounded half up to 4 and 1 decimals.
    ArregloCeldas celdas = Rejilla(kMicrometro, 4);
    // Decimals 3 give 4 places on means and accuracies. Worked for the fourth block: (14.998 +
    // 14.997 + 14.999 + 14.998) / 4 = 14.998, so the accuracy is -0.002 and -0.002 / 0.004 * 100 =
    // -50.0. The summed accuracies are 0.0055, so their mean is 0.0011, or 27.5 per cent. The
    // summed absolute accuracies are 0.0095, so their mean is 0.0019, or 47.5 per cent.
    const ResultadoEstudio r = CalculaCalibracion(celdas, Entrada(5, 4, "0.004", "3"), nullptr, {});
    EXPECT_TRUE(r.calculable);
    EXPECT_EQ(Columna(celdas, kColPatron), (QStringList{"2.500", "5.100", "10.300", "15.000", "20.200"}));
    EXPECT_EQ(Columna(celdas, kColMedia), (QStringList{"2.5010", "5.1005", "10.3020", "14.9980", "20.2040"}));
    EXPECT_EQ(Columna(celdas, kColExactitud),
              (QStringList{"0.0010", "0.0005", "0.0020", "-0.0020", "0.0040"}));
    EXPECT_EQ(Columna(celdas, kColError), (QStringList{"25.0", "12.5", "50.0", "-50.0", "100.0"}));
    const QMap<QString, QString> esperadas = {
        {"lblAvgPA", "10.6200"}, {"lblAvgME", "10.6211"}, {"lblAvgEX", "0.0011"}, {"lblAvgPC", "27.5"},
        {"lblAbsDF", "0.0019"},  {"lblAbsPC", "47.5"},    {"lblMaxDF", "0.0040"}, {"lblMaxPC", "100.0"}};
    EXPECT_EQ(r.etiquetas, esperadas);
}

TEST_F(Calibracion, DecimalesYMayorExactitud)
{
    // The largest accuracy keeps its sign and the first standard wins a tie; decimals are clamped
    // to 1..6 and the corrected field given back.
    const Filas empate = {{"1", "0.9"}, {"2", "2.1"}, {"3", "3"}};
    struct Caso
    {
        const char* decimales;
        int d;
        const char* corregido; // nullptr: unchanged
        const char* patron;
        const char* maxima;
    };
    // "0" is raised to 1 and "9" is lowered to 6, and in both cases the corrected text is
    // returned. "3" is already in range, so decimalesCorregidos stays empty. lblMaxDF is shown
    // with one place more than the standard.
    const Caso casos[] = {
        {"0", 1, "1", "1.0", "-0.10"},
        {"3", 3, nullptr, "1.000", "-0.1000"},
        {"9", 6, "6", "1.000000", "-0.1000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.decimales);
        ArregloCeldas celdas = Rejilla(empate, 1);
        const ResultadoEstudio r = CalculaCalibracion(celdas, Entrada(3, 1, "1", c.decimales), nullptr, {});
        EXPECT_EQ(r.decimales, c.d);
        EXPECT_EQ(r.decimalesCorregidos.has_value(), c.corregido != nullptr);
        if (c.corregido) {
            EXPECT_EQ(*r.decimalesCorregidos, QLatin1String(c.corregido));
        }
        EXPECT_EQ(celdas.Celda(0, kColPatron), QLatin1String(c.patron));
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblMaxDF")), QLatin1String(c.maxima));
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblMaxPC")), QStringLiteral("-10.0"));
    }
}

TEST_F(Calibracion, ToleranciaQueNoDivide)
{
    const QString nc = TextoNoCalculable();
    // The tolerance is zero, not a number, blank, negative or infinite. In each case every per
    // cent shows the not-computable text, while accuracies, lblAvgEX and lblMaxDF are still
    // computed.
    for (const char* tolerancia : {"0", "abc", "", "-1", "0.0", "inf"}) {
        SCOPED_TRACE(tolerancia);
        // The same cells computed first with a good tolerance: nothing of it may stay.
        ArregloCeldas celdas = Rejilla(kTresPatrones, 2);
        // The first pass uses a good tolerance and fills the per cent column. The second pass has
        // to replace those values, not leave them behind.
        CalculaCalibracion(celdas, Entrada(3, 2, "1.0", "2"), nullptr, {});
        const ResultadoEstudio r = CalculaCalibracion(celdas, Entrada(3, 2, tolerancia, "2"), nullptr, {});

        EXPECT_EQ(Columna(celdas, kColError), (QStringList{nc, nc, nc}));
        EXPECT_EQ(Columna(celdas, kColExactitud), (QStringList{"0.100", "0.000", "0.100"}));
        for (const char* e : {"lblAvgPC", "lblAbsPC", "lblMaxPC"})
            EXPECT_EQ(r.etiquetas.value(QLatin1String(e)), nc) << e;
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblAvgEX")), QStringLiteral("0.067"));
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblMaxDF")), QStringLiteral("0.100"));
        // One warning for the whole computation.
        EXPECT_EQ(r.avisos, QVector<AvisoCalculo>{AvisoCalculo(Texto(12, 47))});
        EXPECT_FALSE(Texto(12, 47).isEmpty());
        // The saved fields keep their positions. Index 2 (CALIEXACT) still holds the accuracy, and
        // index 3 (CALIPCERR) holds a null QVariant instead of text.
        EXPECT_EQ(r.guardados.value(2), (std::pair<QString, QVariant>{"CALIEXACT", QStringLiteral("0.067")}));
        EXPECT_EQ(r.guardados.value(3).first, QStringLiteral("CALIPCERR"));
        EXPECT_TRUE(r.guardados.value(3).second.isNull());
    }
    // A tolerance above 0 so small that the per cents overflow: not computable either, never "inf".
    ArregloCeldas celdas = Rejilla(kTresPatrones, 2);
    // 1e-320 is positive but subnormal, so 0.1 / 1e-320 * 100 overflows to infinity and shows the
    // not-computable text. The middle row has accuracy 0, and 0 / 1e-320 is 0, which prints as
    // "0.0".
    const ResultadoEstudio r = CalculaCalibracion(celdas, Entrada(3, 2, "1e-320", "2"), nullptr, {});
    EXPECT_EQ(Columna(celdas, kColError), (QStringList{nc, "0.0", nc}));
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblMaxPC")), nc);
    EXPECT_TRUE(r.guardados.value(3).second.isNull());
}

TEST_F(Calibracion, CeldasVaciasONoNumericas)
{
    const QString nc = TextoNoCalculable();
    struct Caso
    {
        const char* nombre;
        int fila, col;
        const char* texto;
        QStringList vacias, noNumericas;
    };
    // Cells are named with 1-based numbers: row 1 and column kColLectura1 + 1 is "patrón 2,
    // lectura 2". A blank of only spaces counts as empty. A comma decimal, 1e200 and -1.7e308 are
    // reported as not numeric, even though each of the last two parses as a double.
    const Caso casos[] = {
        {"blank reading", 1, kColLectura1 + 1, "", {"patrón 2, lectura 2"}, {}},
        {"blank standard", 0, kColPatron, " ", {"patrón 1"}, {}},
        {"reading not a number", 2, kColLectura1, "30,2", {}, {"patrón 3, lectura 1"}},
        {"standard not a number", 2, kColPatron, "abc", {}, {"patrón 3"}},
        {"reading out of range", 0, kColLectura1, "1e200", {}, {"patrón 1, lectura 1"}},
        {"standard near the largest double", 1, kColPatron, "-1.7e308", {}, {"patrón 2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArregloCeldas celdas = Rejilla(kTresPatrones, 2);
        // A good pass first, so the test can check that the faulty row's results are cleared and
        // the other rows keep theirs.
        CalculaCalibracion(celdas, Entrada(3, 2, "1.0", "2"), nullptr, {});
        celdas.PonCelda(c.fila, c.col, QString::fromUtf8(c.texto));
        const ResultadoEstudio r = CalculaCalibracion(celdas, Entrada(3, 2, "1.0", "2"), nullptr, {});

        EXPECT_FALSE(r.calculable);
        EXPECT_EQ(r.lecturasVacias, c.vacias);
        EXPECT_EQ(r.lecturasNoNumericas, c.noNumericas);
        // Three standards each have one standard cell and two reading cells, which makes 9 cells
        // counted.
        EXPECT_EQ(r.celdasLectura, 3 * 3);
        EXPECT_TRUE(r.avisos.isEmpty());
        // The cell is left as typed; its row has no results, the others keep theirs.
        EXPECT_EQ(celdas.Celda(c.fila, c.col), QString::fromUtf8(c.texto));
        for (int col : {kColMedia, kColExactitud, kColError})
            EXPECT_EQ(celdas.Celda(c.fila, col), QString()) << col;
        // (fila + 1) % 3 is always a row other than the faulty one, including for row 2, which
        // wraps to row 0.
        const int otra = (c.fila + 1) % 3;
        EXPECT_FALSE(celdas.Celda(otra, kColMedia).isEmpty());
        for (const QString& e : EtiquetasCalibracion())
            EXPECT_EQ(r.etiquetas.value(e), nc) << qPrintable(e);
        for (const auto& [campo, valor] : r.guardados)
            EXPECT_TRUE(valor.isNull()) << qPrintable(campo);
    }
    // A tolerance warning only once the readings can be computed.
    ArregloCeldas celdas = Rejilla(kTresPatrones, 2);
    // A blank reading together with tolerance 0 gives no warning. The tolerance is only checked
    // once the readings can be computed.
    celdas.PonCelda(0, kColLectura1, QString());
    EXPECT_TRUE(CalculaCalibracion(celdas, Entrada(3, 2, "0", "2"), nullptr, {}).avisos.isEmpty());
}

TEST_F(Calibracion, RejillaSigueAPatronesYLecturas)
{
    DisenoCalibracion diseno;
    const QVector<ColumnaRejilla> columnas = diseno.Columnas();
    // There are enough columns for twelve readings. Reading columns are headed by their 1-based
    // number, so the twelfth is headed "12".
    ASSERT_EQ(columnas.size(), kColError + 1);
    EXPECT_EQ(columnas[kColPatron].titulo, Texto(12, 27));
    EXPECT_EQ(columnas[kColLectura1 + 11].titulo, QStringLiteral("12"));
    EXPECT_EQ(columnas[kColError].titulo, Texto(12, 30));

    // Five standards of twelve readings, each cell telling where it is.
    ArregloCeldas celdas;
    // Each cell holds "<standard>.<column>". Reading back "5.13" at kColLectura1 + 11 and "3.1" at
    // kColPatron therefore shows which row and column each value came from after resizing.
    diseno.Dimensiona(celdas, {1, 5, 12});
    for (int p = 0; p < 5; ++p)
        for (int c = kColPatron; c < kColMedia; ++c)
            celdas.PonCelda(p, c, QStringLiteral("%1.%2").arg(p + 1).arg(c));

    // Twelve readings to four: the hidden ones stay in the array and come back.
    diseno.Ajusta(celdas, {1, 5, 4});
    EXPECT_EQ(diseno.Dispuestas(), (CuentasHoja{1, 5, 4}));
    EXPECT_EQ(celdas.Celda(4, kColLectura1 + 11), QStringLiteral("5.13"));
    // Only the standard and the first n readings are editable. The number column and the computed
    // columns never are.
    EXPECT_TRUE(diseno.Editable(celdas, 0, kColLectura1 + 3));
    EXPECT_FALSE(diseno.Editable(celdas, 0, kColLectura1 + 4));
    EXPECT_TRUE(diseno.Editable(celdas, 0, kColPatron));
    for (int col : {kColNumero, kColMedia, kColExactitud, kColError})
        EXPECT_FALSE(diseno.Editable(celdas, 0, col)) << col;
    EXPECT_TRUE(diseno.ColumnaVisible(kColLectura1 + 3, {1, 5, 4}));
    EXPECT_FALSE(diseno.ColumnaVisible(kColLectura1 + 4, {1, 5, 4}));
    for (int col : {kColNumero, kColPatron, kColMedia, kColError})
        EXPECT_TRUE(diseno.ColumnaVisible(col, {1, 5, 1})) << col;
    diseno.Ajusta(celdas, {1, 5, 12});
    EXPECT_EQ(celdas.Celda(4, kColLectura1 + 11), QStringLiteral("5.13"));

    // Five standards to three drops the last two with their readings; back to five appends blank rows.
    diseno.Ajusta(celdas, {1, 3, 12});
    EXPECT_EQ(celdas.Filas(), 3);
    EXPECT_EQ(celdas.Celda(2, kColPatron), QStringLiteral("3.1"));
    diseno.Ajusta(celdas, {1, 5, 12});
    ASSERT_EQ(celdas.Filas(), 5);
    EXPECT_EQ(Columna(celdas, kColNumero), (QStringList{"1", "2", "3", "4", "5"}));
    for (int c = kColPatron; c <= kColError; ++c)
        EXPECT_EQ(celdas.Celda(3, c), QString()) << c;
    EXPECT_EQ(celdas.Celda(2, kColLectura1 + 11), QStringLiteral("3.13"));

    // Counts out of their limits; colours; the capture goes standard by standard.
    diseno.Ajusta(celdas, {1, 14, 0});
    EXPECT_EQ(diseno.Dispuestas(), (CuentasHoja{1, 10, 1}));
    EXPECT_EQ(celdas.Filas(), 10);
    const ResultadoEstudio r;
    // On an empty result, the standard and reading columns get one colour and the number and mean
    // columns another.
    EXPECT_EQ(diseno.Color(celdas, 0, kColNumero, r), 0x000000u);
    EXPECT_EQ(diseno.Color(celdas, 0, kColPatron, r), 0x0000FFu);
    EXPECT_EQ(diseno.Color(celdas, 0, kColLectura1 + 11, r), 0x0000FFu);
    EXPECT_EQ(diseno.Color(celdas, 0, kColMedia, r), 0x000000u);
    EXPECT_EQ(diseno.CeldaDePaso({1, 3, 2}), QPoint(1, kColLectura1 + 2));

    // A grid not laid out for the standards counted is an error, not a crash.
    ArregloCeldas tres = Rejilla(kTresPatrones, 2);
    // The input declares five standards but the grid has three rows, so CalculaCalibracion throws
    // ErrorDatos.
    EXPECT_THROW(CalculaCalibracion(tres, Entrada(5, 2, "1.0"), nullptr, {}), ErrorDatos);
}

TEST_F(Calibracion, PatronesYLecturasSeGuardanYCargan)
{
    DisenoCalibracion diseno;
    ArregloCeldas celdas = Rejilla({{"10", "10.1", "10.2", "x"}, {"20.5", "", "20.25", "20.3"}}, 3);
    const CamposRegistro campos = diseno.CamposLecturas(celdas, {1, 2, 3});
    // Field names are CaliP followed by the two-digit standard number, and CaliR followed by the
    // two-digit standard and reading numbers, all 1-based. Numeric text is stored as a double, and
    // blank or non-numeric text is stored as a null QVariant.
    const CamposRegistro esperados = {
        {"CaliP01", 10.0}, {"CaliR0101", 10.1},       {"CaliR0102", 10.2},  {"CaliR0103", QVariant()},
        {"CaliP02", 20.5}, {"CaliR0201", QVariant()}, {"CaliR0202", 20.25}, {"CaliR0203", 20.3},
    };
    EXPECT_EQ(campos, esperados);
    EXPECT_EQ(CampoPatronCali(10), QStringLiteral("CaliP10"));
    EXPECT_EQ(CampoLecturaCali(10, 12), QStringLiteral("CaliR1012"));

    // Reloaded the same; stored readings beyond n come back into their hidden cells.
    QMap<QString, QVariant> registro;
    for (const auto& [c, v] : campos)
        registro[c] = v;
    // The record holds a twelfth reading for standard 1, while n is 3. CargaLecturas still places
    // it in the hidden column kColLectura1 + 11.
    registro[QStringLiteral("CaliR0112")] = 9.95;
    ArregloCeldas recargadas;
    diseno.Dimensiona(recargadas, {1, 2, 3});
    diseno.CargaLecturas(recargadas, [&](const QString& c) { return registro.value(c); });
    // Doubles come back in their short form ("10", not "10.0"), and null values come back as empty
    // cells.
    EXPECT_EQ(Columna(recargadas, kColPatron), (QStringList{"10", "20.5"}));
    EXPECT_EQ(Columna(recargadas, kColLectura1 + 1), (QStringList{"10.2", "20.25"}));
    EXPECT_EQ(Columna(recargadas, kColLectura1), (QStringList{"10.1", ""}));
    EXPECT_EQ(recargadas.Celda(0, kColLectura1 + 11), QStringLiteral("9.95"));
}

TEST_F(Calibracion, PresupuestoDeIncertidumbre)
{
    const QString nc = TextoNoCalculable();
    struct Caso
    {
        const char* nombre;
        QStringList componentes;
        const char* factor;
        QStringList contribuciones; // Label5(11..20)
        QString expandida;
        QVector<int> noNumericos;
    };
    // The budget always has ten contribution labels, Label5(11) to Label5(20), plus Label5(21) for
    // the expanded value, which is 11 labels in all. The con helper pads a case's list to ten with
    // blanks.
    const QStringList vacias(10, QString());
    auto con = [](QStringList l) {
        while (l.size() < 10)
            l << QString();
        return l;
    };
    // Each contribution is a component's square as a per cent of the sum of squares. The expanded
    // value is the factor times the root of that sum. Worked: 9 + 16 = 25, so the contributions
    // are 36.00 and 64.00, and 2 * 5 = 10.0. Blank components give blank contributions. An empty
    // or all-zero budget gives "0" with no division. A bad component makes every filled
    // contribution not computable and is listed by 1-based position. A bad factor leaves the
    // contributions computed.
    const std::vector<Caso> casos = {
        {"3 and 4, k = 2", {"3", "4"}, "2", con({"36.00", "64.00"}), "10.0", {}},
        {"empty budget", {}, "2", vacias, "0", {}},
        {"all zero", {"0", "", "0"}, "2", con({"0.00", "", "0.00"}), "0", {}},
        // Computed independently with python3: 2 * sqrt(1.29e-6) and each square's per cent of it.
        {"a micrometer's sources",
         {"0.001", "", "0.0005", "0.0002"},
         "2",
         con({"77.52", "", "19.38", "3.10"}),
         "0.0022716",
         {}},
        {"tenth box only", con({}).mid(0, 9) << "2", "1.5", con({}).mid(0, 9) << "100.00", "3.0", {}},
        {"a component not a number", {"3", "abc", "", "4"}, "2", con({nc, nc, "", nc}), nc, {2}},
        {"a component too large", {"1e200"}, "2", con({nc}), nc, {1}},
        {"factor not a number", {"3", "4"}, "k", con({"36.00", "64.00"}), nc, {}},
        {"factor zero", {"3", "4"}, "0", con({"36.00", "64.00"}), nc, {}},
        {"factor blank, empty budget", {}, "", vacias, nc, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PresupuestoIncertidumbre r = CalculaIncertidumbre(c.componentes, QLatin1String(c.factor));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(r.etiquetas.value(QStringLiteral("Label5(%1)").arg(11 + i)), c.contribuciones[i]) << i;
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("Label5(21)")), c.expandida);
        EXPECT_EQ(r.etiquetas.size(), 11);
        EXPECT_EQ(r.noNumericos, c.noNumericos);
    }
}

// The method row's computation: the standards, the budget and the regression panel together. Input
// the regression cannot fit leaves its panel not computable and the other results standing; a
// budget that cannot be summed leaves the study without results and says so.
TEST_F(Calibracion, FilaDelMetodoConPresupuestoYRegresion)
{
    const MetodoEstudio* m = MetodoDeCodigo(QStringLiteral("CALI"), {});
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->Disponible());
    const QString nc = TextoNoCalculable();
    struct Caso
    {
        const char* nombre;
        Filas filas;
        // Each entry of presupuesto is written at kCampoIncertidumbre + i, so entry 0 is the
        // factor and entries 1 onwards are the components.
        QStringList presupuesto; // factor, then components
        bool calculable;
        QString avgEX, expandida, puntos, r2; // lblAvgEX (empty: not checked), Label5(21), RegreN, RegreR2
        int avisos;
    };
    const Filas iguales = {{"20", "19.9", "20.1"}, {"20", "20.2", "20.0"}, {"20", "20.1", "20.1"}};
    const Filas enormes = {{"1e150", "1.003e150", "1.001e150"},
                           {"2e150", "2.006e150", "2.002e150"},
                           {"3e150", "3.009e150", "3.003e150"}};
    // RegreN shows the standards times the readings, for example "6 (3 x 2)". RegreR2 is not
    // computable with one or two standards, when all standards are equal, or when a reading is
    // blank. A budget that cannot be computed makes the study not computable with one warning, but
    // its accuracies and regression still stand. A blank reading clears the calibration results
    // without a warning, but the budget is still computed: 2 * 3 = 6.0.
    const Caso casos[] = {
        {"three standards, budget 3 and 4",
         kTresPatrones,
         {"2", "3", "4"},
         true,
         "0.067",
         "10.0",
         "6 (3 x 2)",
         "0.000",
         0},
        {"two standards",
         {kTresPatrones[0], kTresPatrones[1]},
         {"2", "3", "4"},
         true,
         "0.050",
         "10.0",
         "4 (2 x 2)",
         nc,
         0},
        {"one standard", {kTresPatrones[2]}, {"2"}, true, "0.100", "0", "2 (1 x 2)", nc, 0},
        {"all standards equal", iguales, {"2", "0.5"}, true, "0.067", "1.0", "6 (3 x 2)", nc, 0},
        {"standards near 1e150", enormes, {"2"}, true, {}, "0", "6 (3 x 2)", "0.364", 0},
        {"a component not a number",
         kTresPatrones,
         {"2", "3", "x"},
         false,
         "0.067",
         nc,
         "6 (3 x 2)",
         "0.000",
         1},
        {"factor 0", kTresPatrones, {"0", "3", "4"}, false, "0.067", nc, "6 (3 x 2)", "0.000", 1},
        {"a blank reading",
         {kTresPatrones[0], {"20", "19.9", ""}, kTresPatrones[2]},
         {"2", "3"},
         false,
         nc,
         "6.0",
         "6 (3 x 2)",
         nc,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int p = int(c.filas.size());
        ArregloCeldas celdas = Rejilla(c.filas, 2);
        EntradaHoja e = Entrada(p, 2, "1.0", "2");
        for (qsizetype i = 0; i < c.presupuesto.size(); ++i)
            e.texto1[kCampoIncertidumbre + int(i)] = c.presupuesto[i];
        const ResultadoEstudio r = m->calcula(celdas, e, nullptr, {});
        EXPECT_EQ(r.calculable, c.calculable);
        EXPECT_EQ(r.avisos.size(), c.avisos);
        if (!c.avgEX.isEmpty()) {
            EXPECT_EQ(r.etiquetas.value("lblAvgEX"), c.avgEX);
        }
        EXPECT_EQ(r.etiquetas.value("Label5(21)"), c.expandida);
        EXPECT_EQ(r.etiquetas.value("RegreN"), c.puntos);
        EXPECT_EQ(r.etiquetas.value("RegreR2"), c.r2);
        // Every label of the worksheet is there and none shows a value that is not finite.
        for (const QString& n :
             EtiquetasCalibracion() +
                 QStringList{"Label5(11)", "Label5(21)", "RegreEcuacion", "RegreTa", "RegreTbDiag"})
            EXPECT_TRUE(r.etiquetas.contains(n)) << qPrintable(n);
        // Every label is checked in every case, so nan or inf can never appear, whatever the
        // input.
        for (auto i = r.etiquetas.cbegin(); i != r.etiquetas.cend(); ++i)
            EXPECT_FALSE(i.value().contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
                         i.value().contains(QStringLiteral("inf"), Qt::CaseInsensitive))
                << qPrintable(i.key()) << " " << qPrintable(i.value());
    }
}
