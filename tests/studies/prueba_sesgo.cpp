#include "Sesgo.h"

#include "TextosPrueba.h"

#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Formatos.h"
#include "Hoja.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace kem;
using namespace kem::gc;

namespace {

using Filas = std::vector<std::vector<const char*>>;

// The texts of the header a computation reads: subgroups, trials, tolerance, reference, decimals.
EntradaHoja Entrada(int g, const char* m, const char* tolerancia, const char* referencia,
                    const char* decimales = "4")
{
    EntradaHoja e;
    e.texto1 = {{14, QStringLiteral("1")},      {15, QString::number(g)},
                {16, QLatin1String(m)},         {7, QLatin1String(tolerancia)},
                {8, QLatin1String(referencia)}, {18, QLatin1String(decimales)}};
    return e;
}

// An array laid out by the grid design for g subgroups of m trials with the readings typed in.
ArregloCeldas Rejilla(const Filas& lecturas, int m)
{
    DisenoBiasGC diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, int(lecturas.size()), m});
    for (size_t s = 0; s < lecturas.size(); ++s)
        for (size_t j = 0; j < lecturas[s].size(); ++j)
            celdas.PonCelda(int(s), kColIntento1 + int(j), QString::fromUtf8(lecturas[s][j]));
    return celdas;
}

// A gauge block of 6.000 mm measured in 6 subgroups of 4.
const Filas kEstudio = {{"6.012", "6.009", "6.015", "6.011"}, {"6.008", "6.013", "6.010", "6.014"},
                        {"6.016", "6.011", "6.009", "6.012"}, {"6.010", "6.007", "6.013", "6.011"},
                        {"6.014", "6.012", "6.008", "6.015"}, {"6.011", "6.016", "6.012", "6.009"}};

// 5 subgroups of 3 readings near 2.482.
const Filas kCinco = {{"2.481", "2.486", "2.483"},
                      {"2.479", "2.484", "2.482"},
                      {"2.485", "2.480", "2.483"},
                      {"2.482", "2.478", "2.484"},
                      {"2.480", "2.485", "2.481"}};

const Filas kIguales(5, {"2.5", "2.5", "2.5"});

bool HayNoFinito(const ResultadoEstudio& r)
{
    for (const QString& t : r.etiquetas)
        for (const QString& palabra : t.split(u' '))
            if (palabra == u"inf" || palabra == u"-inf" || palabra == u"nan")
                return true;
    return false;
}

} // namespace

class Sesgo : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static inline TablaTextos textos_;
};

TEST_F(Sesgo, EstudioCompleto)
{
    ArregloCeldas celdas = Rejilla(kEstudio, 4);
    const ResultadoEstudio r = CalculaBiasGC(celdas, Entrada(6, "4", "0.05", "6.000"), nullptr, {});

    // Expected values computed independently with a python3 script from the method's formulas:
    // subgroup averages and ranges by hand, d2* = 2.08985 and 16.7 degrees of freedom for 6 x 4 from
    // the d2* table, the t value for 16 degrees of freedom by integrating Student's density and
    // rounding to three decimals (2.1199 -> 2.120).
    // X = 6.011583333, R = 0.0065, sr = 0.0031102711, sb = 0.00063488142, B = 0.011583333,
    // t = 18.244877, H = 0.0013459486, interval [0.0102374, 0.0129293], %/VT = 6.2205.
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblXAvg", "6.011583"},
        {"lblRAvg", "0.006500"},
        {"lblN", "n = 6 x 4"},
        {"lblXN", "24"},
        {"lblMean", "Media Promedio"},
        {"lblXMean", "6.011583"},
        {"lblRange", "Rango Promedio"},
        {"lblXRange", "0.006500"},
        {"lblRefVal", "Valor Referencia"},
        {"lblXRefVal", "6.000000"},
        // The sum of the ranges keeps the last digits of the binary subtractions.
        {"lblStdDev", "Desviación Estándar = 6.4999999999998E-03 / 2.08985"},
        {"lblXStdDev", "0.003110"},
        {"lblBias", "Bias = 6.01158333333333 - 6"},
        {"lblXBias", "0.011583"},
        {"lblEqV", "% / VT = 0.003110 / 0.05 x 100"},
        {"lblXEqV", "6.2"},
        {"lblStdErr", "Error Estándar = 0.003110 / Raiz(24)"},
        {"lblXStdErr", "0.000635"},
        {"lblT", "Estadístico t = 0.011583 / 0.000635"},
        {"lblXT", "18.2449"},
        {"lblDF", "Grados de Libertad (6, 4)"},
        {"lblXDF", "16.7"},
        {"lblTValue", "Valor t Significativo (16.7, .975)"},
        {"lblXTValue", "2.12"},
        {"lblHalf", "Medio Intervalo = 2.12 x 0.000635"},
        {"lblXHalf", "0.001346"},
        {"lblInterval", "Intervalo de Confianza del Bias al 95%"},
        {"lblLower", "Inferior = 0.011583 - 0.001346"},
        {"lblXLower", "0.010237"},
        {"lblUpper", "Superior = 0.011583 + 0.001346"},
        {"lblXUpper", "0.012929"},
        {"lblBiasDiag", "El bias es significativo"},
        {"Diagnostico", "El bias es significativo"},
    };
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto)) << nombre;
    const QStringList nombres = EtiquetasBiasGC();
    ASSERT_EQ(nombres.size(), std::size(esperadas));
    for (qsizetype i = 0; i < nombres.size(); ++i)
        EXPECT_EQ(nombres[i], QLatin1String(esperadas[i].first)) << "order at " << i;
    EXPECT_TRUE(r.calculable);
    EXPECT_TRUE(r.avisos.isEmpty());
    EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblBiasDiag")), 0xC00000u);
    EXPECT_EQ(r.cuentas, (CuentasHoja{1, 6, 4}));
    EXPECT_EQ(r.guardados, (CamposRegistro{{QStringLiteral("BiasNOPER"), QStringLiteral("1")}}));

    // The table's t value is that of the whole degrees of freedom, to three decimals.
    const boost::math::students_t t16(16);
    EXPECT_NEAR(TCritica(16.7, 0.975), boost::math::quantile(t16, 0.975), 0.0005);

    // Readings in F1, subgroup averages in F2, ranges in F1.
    const char* medias[] = {"6.01175", "6.01125", "6.01200", "6.01025", "6.01225", "6.01200"};
    const char* rangos[] = {"0.0060", "0.0060", "0.0070", "0.0060", "0.0070", "0.0070"};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(celdas.Celda(s, kColNumero), QString::number(s + 1));
        EXPECT_EQ(celdas.Celda(s, kColMedia), QLatin1String(medias[s])) << s;
        EXPECT_EQ(celdas.Celda(s, kColRango), QLatin1String(rangos[s])) << s;
        EXPECT_EQ(celdas.Celda(s, kColIntento1), QString::fromLatin1(kEstudio[s][0]) + u'0') << s;
    }
    // A second run over the written-back cells gives the same texts.
    EXPECT_EQ(CalculaBiasGC(celdas, Entrada(6, "4", "0.05", "6.000"), nullptr, {}).etiquetas, r.etiquetas);
}

TEST_F(Sesgo, CasosLimite)
{
    enum Veredicto
    {
        Ninguno,
        NoSignificativo,
        Significativo
    };
    struct Caso
    {
        const char* nombre;
        Filas lecturas;
        const char* m;
        const char* tolerancia;
        const char* referencia;
        bool calculable;
        Veredicto veredicto;
        int aviso;                      // language entry of the warning, 0: none
        QStringList vacias;             // blank cells named
        QStringList noNumericas;        // unusable cells named
        const char* xDF;                // lblXDF
        std::optional<double> superior; // the interval's upper end lies below this
    };
    const std::vector<Caso> casos = {
        // Range 0 and sigma 0: a t of 0 would call any bias not significant, so nothing is tested.
        {"all equal to the reference", kIguales, "3", "1.0", "2.5", false, Ninguno, 52, {}, {}, "9.3", {}},
        {"all equal, off the reference", kIguales, "3", "1.0", "2.4", false, Ninguno, 52, {}, {}, "9.3", {}},
        // Fractional degrees of freedom of 5 x 3; the interval lies wholly below zero.
        {"negative bias", kCinco, "3", "1.0", "2.500", true, Significativo, 0, {}, {}, "9.3", 0.0},
        {"no bias", kCinco, "3", "1.0", "2.482", true, NoSignificativo, 0, {}, {}, "9.3", {}},
        {"blank reading",
         {{"2.481", "2.486", "2.483"}, {"2.479", "", "2.482"}},
         "3",
         "1.0",
         "2.5",
         false,
         Ninguno,
         0,
         {QStringLiteral("muestra 2, intento 2")},
         {},
         "3.8",
         {}},
        // Trials below 2 are taken as 2: one subgroup of one reading is blank, not a study of one.
        {"one reading",
         {{"2.481", ""}},
         "1",
         "1.0",
         "2.5",
         false,
         Ninguno,
         0,
         {QStringLiteral("muestra 1, intento 2")},
         {},
         "1",
         {}},
        {"reading out of range",
         {{"2.481", "1e400"}, {"2.479", "2.484"}},
         "2",
         "1.0",
         "2.5",
         false,
         Ninguno,
         0,
         {},
         {QStringLiteral("muestra 1, intento 2")},
         "1.9",
         {}},
        {"reference not a number", kCinco, "3", "1.0", "abc", false, Ninguno, 53, {}, {}, "9.3", {}},
        {"reference blank", kCinco, "3", "1.0", "", false, Ninguno, 53, {}, {}, "9.3", {}},
        // The tolerance only divides the per cent of it; the test stands without it.
        {"tolerance 0", kCinco, "3", "0", "2.500", true, Significativo, 0, {}, {}, "9.3", 0.0},
    };
    const QString nc = TextoNoCalculable();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArregloCeldas celdas = Rejilla(c.lecturas, CuentaTecleada(QLatin1String(c.m)));
        const ResultadoEstudio r = CalculaBiasGC(
            celdas, Entrada(int(c.lecturas.size()), c.m, c.tolerancia, c.referencia), nullptr, {});
        EXPECT_EQ(r.calculable, c.calculable);
        EXPECT_FALSE(HayNoFinito(r));
        EXPECT_EQ(r.lecturasVacias, c.vacias);
        EXPECT_EQ(r.lecturasNoNumericas, c.noNumericas);
        EXPECT_EQ(r.avisos.size(), c.aviso ? 1 : 0);
        if (c.aviso && !r.avisos.isEmpty()) {
            EXPECT_EQ(r.avisos[0].texto, Texto(25, c.aviso));
        }
        const QString xDF = QLatin1String(c.xDF);
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXDF")), xDF);
        EXPECT_TRUE(
            r.etiquetas.value(QStringLiteral("lblTValue")).endsWith(u'(' + xDF + QStringLiteral(", .975)")));
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXTValue")),
                  QString::number(TCritica(xDF.toDouble(), 0.975), 'g', 15));

        const QString veredicto = r.etiquetas.value(QStringLiteral("lblBiasDiag"));
        EXPECT_EQ(r.Diagnostico(), veredicto);
        switch (c.veredicto) {
        case Ninguno:
            EXPECT_TRUE(veredicto.isEmpty());
            EXPECT_FALSE(r.colorTexto.contains(QStringLiteral("lblBiasDiag")));
            for (const char* n : {"lblXT", "lblXHalf", "lblXLower", "lblXUpper"})
                EXPECT_EQ(r.etiquetas.value(QLatin1String(n)), nc) << n;
            break;
        case NoSignificativo:
            EXPECT_EQ(veredicto, Texto(25, 39));
            EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblBiasDiag")), 0x00A000u);
            break;
        case Significativo:
            EXPECT_EQ(veredicto, Texto(25, 40));
            EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblBiasDiag")), 0xC00000u);
            break;
        }
        if (c.superior) {
            EXPECT_LT(r.etiquetas.value(QStringLiteral("lblXUpper")).toDouble(), *c.superior);
        }
        // A subgroup with a reading missing has no average or range.
        for (int s = 0; s < int(c.lecturas.size()); ++s) {
            bool falta = false;
            for (const char* t : c.lecturas[s]) {
                bool ok = false;
                falta = falta || !std::isfinite(QString::fromLatin1(t).toDouble(&ok)) || !ok;
            }
            EXPECT_EQ(celdas.Celda(s, kColMedia).isEmpty(), falta) << s;
        }
    }
}

TEST_F(Sesgo, SinVariacionSeMuestraLoQueSiSeCalcula)
{
    // All readings equal: averages, range 0, sigma 0 and the bias show; no t, no interval, no verdict.
    ArregloCeldas celdas = Rejilla(kIguales, 3);
    const ResultadoEstudio r = CalculaBiasGC(celdas, Entrada(5, "3", "1.0", "2.4"), nullptr, {});
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXMean")), QStringLiteral("2.500000"));
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXRange")), QStringLiteral("0.000000"));
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXStdDev")), QStringLiteral("0.000000"));
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXBias")), QStringLiteral("0.100000"));
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblT")), Texto(25, 31));
    EXPECT_EQ(celdas.Celda(4, kColRango), QStringLiteral("0.0000"));
}

TEST_F(Sesgo, DecimalesLimitados)
{
    const std::pair<const char*, std::optional<QString>> casos[] = {
        {"0", QStringLiteral("1")}, {"9", QStringLiteral("6")}, {"3", std::nullopt}};
    for (auto [decimales, corregido] : casos) {
        ArregloCeldas celdas = Rejilla(kCinco, 3);
        const ResultadoEstudio r =
            CalculaBiasGC(celdas, Entrada(5, "3", "1.0", "2.5", decimales), nullptr, {});
        EXPECT_EQ(r.decimalesCorregidos, corregido) << decimales;
    }
}

TEST_F(Sesgo, RejillaDeMuestras)
{
    DisenoBiasGC diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, 3, 3});
    ASSERT_EQ(celdas.Filas(), 3);
    EXPECT_EQ(celdas.ColMax(), kColRango);
    EXPECT_EQ(diseno.Columnas().size(), kColRango + 1);
    for (int s = 0; s < 3; ++s)
        for (int j = 1; j <= 3; ++j)
            celdas.PonCelda(s, j, QString::number((s + 1) * 10 + j));

    // More subgroups: rows at the end, numbered; trials 3 -> 2 keeps the hidden readings.
    diseno.Ajusta(celdas, {1, 5, 2});
    ASSERT_EQ(celdas.Filas(), 5);
    EXPECT_EQ(celdas.Celda(4, kColNumero), QStringLiteral("5"));
    EXPECT_EQ(celdas.Celda(2, 3), QStringLiteral("33"));
    EXPECT_EQ(diseno.Dispuestas(), (CuentasHoja{1, 5, 2}));
    EXPECT_FALSE(diseno.ColumnaVisible(3, {1, 5, 2}));
    EXPECT_TRUE(diseno.ColumnaVisible(kColMedia, {1, 5, 2}));
    EXPECT_TRUE(diseno.Editable(celdas, 0, 2));
    EXPECT_FALSE(diseno.Editable(celdas, 0, 3));
    EXPECT_FALSE(diseno.Editable(celdas, 0, kColMedia));
    EXPECT_FALSE(diseno.Editable(celdas, 0, kColNumero));
    const ResultadoEstudio r;
    EXPECT_EQ(diseno.Color(celdas, 0, 1, r), 0x0000FFu);
    EXPECT_EQ(diseno.Color(celdas, 0, kColRango, r), 0x000000u);
    EXPECT_EQ(diseno.CeldaDePaso({1, 2, 4}), QPoint(3, 2));

    // The save writes subgroups 1..g, trials 1..m only; a blank cell null.
    const CamposRegistro campos = diseno.CamposLecturas(celdas, {1, 5, 2});
    ASSERT_EQ(campos.size(), 10);
    EXPECT_EQ(campos[0].first, QStringLiteral("Bias011"));
    EXPECT_EQ(campos[5].first, QStringLiteral("Bias032"));
    EXPECT_EQ(campos[5].second.toDouble(), 32);
    EXPECT_TRUE(campos[9].second.isNull()); // Bias052
    // The computation refuses an array not laid out for the subgroups of the header.
    EXPECT_THROW(CalculaBiasGC(celdas, Entrada(6, "2", "1.0", "0"), nullptr, {}), ErrorDatos);
    // Fewer subgroups: rows removed from the end.
    diseno.Ajusta(celdas, {1, 2, 2});
    EXPECT_EQ(celdas.Filas(), 2);
    EXPECT_EQ(celdas.Celda(1, 1), QStringLiteral("21"));
}

TEST_F(Sesgo, VeinticincoPorCincoSeCarganYGuardanTodas)
{
    DisenoBiasGC diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, 25, 5});
    diseno.CargaLecturas(celdas, [](const QString& campo) {
        const int s = campo.mid(4, 2).toInt(), j = campo.mid(6).toInt();
        return campo.size() == 7 && campo.startsWith(QLatin1String("Bias")) ? QVariant(s + j / 10.0)
                                                                            : QVariant();
    });
    EXPECT_EQ(celdas.Celda(24, 5), QStringLiteral("25.5"));
    const CamposRegistro campos = diseno.CamposLecturas(celdas, {1, 25, 5});
    ASSERT_EQ(campos.size(), 125);
    EXPECT_EQ(campos.first().first, QStringLiteral("Bias011"));
    EXPECT_EQ(campos.last().first, QStringLiteral("Bias255"));
    EXPECT_DOUBLE_EQ(campos[12].second.toDouble(), 3.3); // Bias033
    ArregloCeldas copia = celdas;
    EXPECT_TRUE(CalculaBiasGC(copia, Entrada(25, "5", "1.0", "13"), nullptr, {}).calculable);
    EXPECT_EQ(CalculaBiasGC(copia, Entrada(25, "5", "1.0", "13"), nullptr, {})
                  .etiquetas.value(QStringLiteral("lblXDF")),
              FormatoGeneral(Stat_d2gl(25, 5)));
}

// ---- The independent-sample method.

namespace {

// An array laid out for the readings typed in (at least 10 rows).
ArregloCeldas RejillaMI(const std::vector<const char*>& lecturas)
{
    DisenoBiasMI diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, 1, int(lecturas.size())});
    for (size_t i = 0; i < lecturas.size(); ++i)
        celdas.PonCelda(int(i), mi::kColLectura, QString::fromUtf8(lecturas[i]));
    return celdas;
}

EntradaHoja EntradaMI(int n, const char* tolerancia, const char* referencia, const char* decimales = "2")
{
    EntradaHoja e = Entrada(1, "", tolerancia, referencia, decimales);
    e.texto1[16] = QString::number(n);
    return e;
}

// A 6.00 reference part measured 15 times.
const std::vector<const char*> kQuince = {"5.8", "5.7", "5.9", "5.9", "6.0", "6.1", "6.0", "6.1",
                                          "6.4", "6.3", "6.0", "6.1", "6.2", "5.6", "6.0"};

} // namespace

TEST_F(Sesgo, MuestraIndependienteCompleta)
{
    ArregloCeldas celdas = RejillaMI(kQuince);
    const ResultadoEstudio r = CalculaBiasMI(celdas, EntradaMI(15, "0.5", "6.00"), nullptr, {});

    // Expected values computed independently with a python3 script from the textbook formulas:
    // mean 6.0066667, bias 0.0066667, SS 0.6293333, s = sqrt(SS / 14) = 0.2120198, s / sqrt(15) =
    // 0.0547433, t = 0.1217806; t(14, .975) = 2.145 from a printed t table; H = 0.1174243, interval
    // [-0.1107576, 0.1240910], s / T = 42.40 %.
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblXAvg", "6.0067"},
        {"lblBAvg", "0.0067"},
        {"lblSumSq", "0.6293"},
        {"lblN", "n = 1 x 15"},
        {"lblXN", "15"},
        {"lblMean", "Media"},
        {"lblXMean", "6.0067"},
        {"lblRefVal", "Valor Referencia"},
        {"lblXRefVal", "6.0000"},
        {"lblStdDev", "Desviación Estándar = Raiz(0.6293 / 14)"},
        {"lblXStdDev", "0.2120"},
        {"lblBias", "Bias"},
        {"lblXBias", "0.0067"},
        {"lblEqV", "% / VT = 0.2120 / 0.5 x 100"},
        {"lblXEqV", "42.4"},
        {"lblStdErr", "Error Estándar = 0.2120 / Raiz(15)"},
        {"lblXStdErr", "0.0547"},
        {"lblT", "Estadístico t = 0.0067 / 0.0547"},
        {"lblXT", "0.1218"},
        {"lblDF", "Grados de Libertad (1, 15)"},
        {"lblXDF", "14"},
        {"lblTValue", "Valor t Significativo (14, .975)"},
        {"lblXTValue", "2.145"},
        {"lblHalf", "Medio Intervalo = 2.145 x 0.0547"},
        {"lblXHalf", "0.1174"},
        {"lblInterval", "Intervalo de Confianza del Bias al 95%"},
        {"lblLower", "Inferior = 0.0067 - 0.1174"},
        {"lblXLower", "-0.1108"},
        {"lblUpper", "Superior = 0.0067 + 0.1174"},
        {"lblXUpper", "0.1241"},
        {"lblBiasDiag", "El bias no es significativo"},
        {"Diagnostico", "El bias no es significativo"},
    };
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto)) << nombre;
    const QStringList nombres = EtiquetasBiasMI();
    ASSERT_EQ(nombres.size(), std::size(esperadas));
    for (qsizetype i = 0; i < nombres.size(); ++i)
        EXPECT_EQ(nombres[i], QLatin1String(esperadas[i].first)) << "order at " << i;
    EXPECT_TRUE(r.calculable);
    EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblBiasDiag")), 0x00A000u);
    EXPECT_EQ(r.cuentas, (CuentasHoja{1, 1, 15}));

    // Each row: the reading in F1, its bias and squared deviation in F2.
    const char* fila[][3] = {
        {"5.80", "-0.200", "0.043"}, {"6.00", "0.000", "0.000"}, {"5.60", "-0.400", "0.165"}};
    for (int i : {0, 4, 13}) {
        const auto& f = fila[i == 0 ? 0 : i == 4 ? 1 : 2];
        EXPECT_EQ(celdas.Celda(i, mi::kColNumero), QString::number(i + 1));
        EXPECT_EQ(celdas.Celda(i, mi::kColLectura), QLatin1String(f[0])) << i;
        EXPECT_EQ(celdas.Celda(i, mi::kColSesgo), QLatin1String(f[1])) << i;
        EXPECT_EQ(celdas.Celda(i, mi::kColCuadrado), QLatin1String(f[2])) << i;
    }
    EXPECT_EQ(CalculaBiasMI(celdas, EntradaMI(15, "0.5", "6.00"), nullptr, {}).etiquetas, r.etiquetas);
}

TEST_F(Sesgo, MuestraIndependienteCasosLimite)
{
    const std::vector<const char*> iguales(10, "2.5");
    const std::vector<const char*> crecientes = {"10.1", "10.2", "10.3", "10.4", "10.5",
                                                 "10.6", "10.7", "10.8", "10.9", "11.0"};
    const std::vector<const char*> bajas = {"1.93", "1.95", "1.94", "1.96", "1.92",
                                            "1.95", "1.94", "1.93", "1.96", "1.94"};
    std::vector<const char*> conBlanco = bajas;
    conBlanco[2] = "";
    std::vector<const char*> conInfinito = bajas;
    conInfinito[9] = "1e400";
    struct Caso
    {
        const char* nombre;
        std::vector<const char*> lecturas;
        const char* tolerancia;
        const char* referencia;
        bool calculable;
        int veredicto; // language entry, 0: none
        int aviso;     // language entry of the warning, 0: none
        QStringList vacias, noNumericas;
        const char* xBias;
    };
    const QString nc = TextoNoCalculable();
    const std::vector<Caso> casos = {
        // No variation: the bias shows, nothing is tested.
        {"all equal to the reference", iguales, "1", "2.5", false, 0, 55, {}, {}, "0.0000"},
        // Twelve equal readings whose sum is not exact in binary: still no variation.
        {"all equal, inexact sum",
         std::vector<const char*>(12, "19.98"),
         "1",
         "20",
         false,
         0,
         55,
         {},
         {},
         "-0.0200"},
        {"increasing from 10", crecientes, "1", "10", true, 40, 0, {}, {}, "0.5500"},
        {"significant negative bias", bajas, "0.2", "2.0", true, 40, 0, {}, {}, "-0.0580"},
        {"zero tolerance", bajas, "0", "2.0", true, 40, 0, {}, {}, "-0.0580"},
        {"reference not a number", bajas, "1", "x", false, 0, 53, {}, {}, nullptr},
        {"blank reading", conBlanco, "1", "2.0", false, 0, 0, {QStringLiteral("lectura 3")}, {}, nullptr},
        {"infinite reading",
         conInfinito,
         "1",
         "2.0",
         false,
         0,
         0,
         {},
         {QStringLiteral("lectura 10")},
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArregloCeldas celdas = RejillaMI(c.lecturas);
        const int n = int(c.lecturas.size());
        const ResultadoEstudio r =
            CalculaBiasMI(celdas, EntradaMI(n, c.tolerancia, c.referencia), nullptr, {});
        EXPECT_EQ(r.calculable, c.calculable);
        EXPECT_FALSE(HayNoFinito(r));
        EXPECT_EQ(r.lecturasVacias, c.vacias);
        EXPECT_EQ(r.lecturasNoNumericas, c.noNumericas);
        ASSERT_EQ(r.avisos.size(), c.aviso ? 1 : 0);
        if (c.aviso)
            EXPECT_EQ(r.avisos[0].texto, Texto(25, c.aviso));
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXBias")), c.xBias ? QLatin1String(c.xBias) : nc);
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblBiasDiag")),
                  c.veredicto ? Texto(25, c.veredicto) : QString());
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXDF")), QString::number(n - 1));
        if (!c.veredicto)
            EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXT")), nc);
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXEqV")) == nc,
                  !r.lecturasVacias.isEmpty() || !r.lecturasNoNumericas.isEmpty() ||
                      QLatin1String(c.tolerancia) == u"0");
    }
    // Every bias cell is the reading minus the reference, and the average bias the mean minus it.
    ArregloCeldas celdas = RejillaMI(crecientes);
    const ResultadoEstudio r = CalculaBiasMI(celdas, EntradaMI(10, "1", "10"), nullptr, {});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(celdas.Celda(i, mi::kColSesgo), FormatoNumero(0.1 * (i + 1), FormatoDecimales(2, 1))) << i;
    EXPECT_NEAR(r.etiquetas.value(QStringLiteral("lblBAvg")).toDouble(),
                r.etiquetas.value(QStringLiteral("lblXAvg")).toDouble() - 10, 1e-12);
}

TEST_F(Sesgo, MuestraIndependienteRejilla)
{
    // Reading r in the field of subgroup (r + 4) / 5, trial (r - 1) mod 5 + 1.
    const std::pair<int, const char*> campos[] = {
        {1, "Bias011"}, {5, "Bias015"}, {6, "Bias021"}, {12, "Bias032"}, {50, "Bias105"}};
    for (auto [r, campo] : campos)
        EXPECT_EQ(CampoLecturaBiasMI(r), QLatin1String(campo)) << r;

    // Twelve readings are saved in Bias011..Bias015, Bias021..Bias025, Bias031, Bias032 and come back
    // in the same rows.
    DisenoBiasMI diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, 1, 12});
    ASSERT_EQ(celdas.Filas(), 12);
    for (int i = 0; i < 12; ++i)
        celdas.PonCelda(i, mi::kColLectura, QString::number(100 + i));
    celdas.PonCelda(7, mi::kColLectura, QString()); // a blank is stored null
    const CamposRegistro guardados = diseno.CamposLecturas(celdas, {1, 1, 12});
    ASSERT_EQ(guardados.size(), 12);
    EXPECT_EQ(guardados[4].first, QStringLiteral("Bias015"));
    EXPECT_EQ(guardados[5].first, QStringLiteral("Bias021"));
    EXPECT_EQ(guardados[11].first, QStringLiteral("Bias032"));
    EXPECT_TRUE(guardados[7].second.isNull());
    QMap<QString, QVariant> registro;
    for (const auto& [campo, valor] : guardados)
        registro[campo] = valor;
    ArregloCeldas recargadas;
    diseno.Dimensiona(recargadas, {1, 1, 12});
    diseno.CargaLecturas(recargadas, [&](const QString& c) { return registro.value(c); });
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(recargadas.Celda(i, mi::kColLectura), i == 7 ? QString() : QString::number(100 + i)) << i;

    // Counts below 10 are 10, above 50 are 50; only the reading column is typed in.
    diseno.Ajusta(celdas, {1, 1, 3});
    EXPECT_EQ(celdas.Filas(), 10);
    diseno.Ajusta(celdas, {1, 1, 80});
    EXPECT_EQ(celdas.Filas(), 50);
    EXPECT_EQ(celdas.Celda(49, mi::kColNumero), QStringLiteral("50"));
    // Rows cut off by a smaller count come back blank; the rest keep their readings.
    EXPECT_EQ(celdas.Celda(9, mi::kColLectura), QStringLiteral("109"));
    EXPECT_EQ(celdas.Celda(11, mi::kColLectura), QString());
    EXPECT_TRUE(diseno.Editable(celdas, 0, mi::kColLectura));
    EXPECT_FALSE(diseno.Editable(celdas, 0, mi::kColSesgo));
    EXPECT_FALSE(diseno.Editable(celdas, 0, mi::kColCuadrado));
    EXPECT_EQ(diseno.CeldaDePaso({1, 7, 1}), QPoint(6, mi::kColLectura));
    EXPECT_THROW(CalculaBiasMI(celdas, EntradaMI(12, "1", "0"), nullptr, {}), ErrorDatos);
}
