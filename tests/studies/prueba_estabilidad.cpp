#include "Estabilidad.h"

#include "TextosPrueba.h"

#include "ErrorDatos.h"
#include "Fechas.h"
#include "Formatos.h"
#include "Hoja.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kem;
using namespace kem::estab;

namespace {

using Filas = std::vector<std::vector<const char*>>;

EntradaHoja Entrada(int g, const char* m, const char* tolerancia, const char* decimales = "4")
{
    EntradaHoja e;
    e.texto1 = {{14, QStringLiteral("1")},      {15, QString::number(g)},   {16, QLatin1String(m)},
                {7, QLatin1String(tolerancia)}, {8, QStringLiteral("6.0")}, {18, QLatin1String(decimales)}};
    return e;
}

// An array laid out for g subgroups of m trials, the readings (and dates, when given) typed in.
ArregloCeldas Rejilla(const Filas& lecturas, int m, const std::vector<const char*>& fechas = {})
{
    DisenoEstabilidad diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, int(lecturas.size()), m});
    for (size_t s = 0; s < lecturas.size(); ++s) {
        for (size_t j = 0; j < lecturas[s].size(); ++j)
            celdas.PonCelda(int(s), kColIntento1 + int(j), QString::fromUtf8(lecturas[s][j]));
        if (s < fechas.size())
            celdas.PonCelda(int(s), kColFecha, QString::fromUtf8(fechas[s]));
    }
    return celdas;
}

// A 6.000 mm gauge block measured once a week in 5 subgroups of 3.
const Filas kSemanas = {{"6.012", "6.009", "6.015"},
                        {"6.008", "6.013", "6.010"},
                        {"6.016", "6.011", "6.009"},
                        {"6.010", "6.007", "6.013"},
                        {"6.014", "6.012", "6.008"}};

} // namespace

class Estabilidad : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static inline TablaTextos textos_;
};

TEST_F(Estabilidad, EstudioCompleto)
{
    ArregloCeldas celdas = Rejilla(kSemanas, 3, {"2026-11-02", "9/11/2026", "16/nov/2026"});
    const ResultadoEstudio r = CalculaEstabilidad(celdas, Entrada(5, "3", "0.05"), nullptr, {});

    // Expected values computed independently with a python3 script from the textbook formulas and the
    // printed factors for subgroups of 3 (d2 = 1.693, D3 = 0, D4 = 2.574): grand average 6.0111333,
    // average range 0.006, A2 = 3 / d2 / sqrt(3) = 1.0230660, limits of the averages 6.0049949 and
    // 6.0172717, of the ranges 0 and 0.015444, sigma 0.0035440, 7.088 % of the tolerance.
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblXAvg", "6.01113"},
        {"lblRAvg", "0.00600"},
        {"lblXLICFor2", "= 6.01113 - 1.02307 * 0.00600 ="},
        {"lblXLIC", "6.00499"},
        {"lblXLSCFor2", "= 6.01113 + 1.02307 * 0.00600 ="},
        {"lblXLSC", "6.01727"},
        {"lblXDiag", "Medias dentro de control"},
        {"lblRLICFor2", "= 0.00000 * 0.00600 ="},
        {"lblRLIC", "0.00000"},
        {"lblRLSCFor2", "= 2.57400 * 0.00600 ="},
        {"lblRLSC", "0.01544"},
        {"lblRDiag", "Rangos dentro de control"},
        {"lblRDSFor2", "= 0.00600 / 1.69300 ="},
        {"lblRDS", "0.00354"},
        {"lblRDSTol", "7.09"},
        {"Diagnostico", "Medias dentro de control. Rangos dentro de control."},
    };
    for (auto [nombre, texto] : esperadas)
        EXPECT_EQ(r.etiquetas.value(QLatin1String(nombre)), QString::fromUtf8(texto)) << nombre;
    const QStringList nombres = EtiquetasEstabilidad();
    ASSERT_EQ(nombres.size(), std::size(esperadas));
    for (qsizetype i = 0; i < nombres.size(); ++i)
        EXPECT_EQ(nombres[i], QLatin1String(esperadas[i].first)) << "order at " << i;
    EXPECT_TRUE(r.calculable);
    EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblXDiag")), 0x00A000u);
    EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblRDiag")), 0x00A000u);
    EXPECT_EQ(r.guardados, (CamposRegistro{{QStringLiteral("STABNOPER"), QStringLiteral("1")},
                                           {QStringLiteral("STABVEERR"), 7.09}}));

    // Dates in the program's format whatever form they were typed in; readings in F1, averages F2.
    EXPECT_EQ(celdas.Celda(0, kColFecha), FormatoFecha(QDate(2026, 11, 2)));
    EXPECT_EQ(celdas.Celda(2, kColFecha), FormatoFecha(QDate(2026, 11, 16)));
    EXPECT_EQ(celdas.Celda(3, kColFecha), QString());
    EXPECT_EQ(celdas.Celda(1, kColIntento1), QStringLiteral("6.0080"));
    EXPECT_EQ(celdas.Celda(1, kColMedia), QStringLiteral("6.01033"));
    EXPECT_EQ(celdas.Celda(2, kColRango), QStringLiteral("0.0070"));
    EXPECT_EQ(CalculaEstabilidad(celdas, Entrada(5, "3", "0.05"), nullptr, {}).etiquetas, r.etiquetas);
}

TEST_F(Estabilidad, CasosLimite)
{
    const Filas iguales(5, {"2.5", "2.5", "2.5"});
    // The fourth average lies far above the others; every range is 0.002.
    const Filas alta = {{"2.500", "2.502", "2.501"},
                        {"2.501", "2.499", "2.500"},
                        {"2.499", "2.501", "2.500"},
                        {"2.530", "2.532", "2.531"},
                        {"2.500", "2.502", "2.501"}};
    // The fifth range is ten times the others.
    const Filas ancha = {{"2.500", "2.501", "2.500"},
                         {"2.501", "2.500", "2.501"},
                         {"2.500", "2.501", "2.501"},
                         {"2.501", "2.500", "2.500"},
                         {"2.490", "2.510", "2.500"}};
    Filas conBlanco = alta;
    conBlanco[1][1] = "";
    struct Caso
    {
        const char* nombre;
        Filas lecturas;
        const char* tolerancia;
        bool calculable;
        int diagX, diagR; // language entries, 0: none
        const char* porcentaje;
        QStringList vacias;
    };
    const QString nc = TextoNoCalculable();
    const std::vector<Caso> casos = {
        // Range 0: every limit is the grand average or 0 and every point lies on its limit.
        {"all subgroups equal", iguales, "1.0", true, 37, 39, "0.", {}}, // the pattern keeps its point
        {"an average above its upper limit", alta, "1.0", true, 38, 39, "0.12", {}},
        {"a range above its upper limit", ancha, "1.0", true, 37, 40, "0.28", {}},
        // The per cent cannot be computed; the verdicts stand.
        {"zero tolerance", alta, "0", true, 38, 39, nullptr, {}},
        {"tolerance not a number", alta, "abc", true, 38, 39, nullptr, {}},
        {"blank reading", conBlanco, "1.0", false, 0, 0, nullptr, {QStringLiteral("muestra 2, intento 2")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArregloCeldas celdas = Rejilla(c.lecturas, 3);
        const ResultadoEstudio r = CalculaEstabilidad(celdas, Entrada(5, "3", c.tolerancia), nullptr, {});
        EXPECT_EQ(r.calculable, c.calculable);
        EXPECT_EQ(r.lecturasVacias, c.vacias);
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXDiag")), c.diagX ? Texto(19, c.diagX) : QString());
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblRDiag")), c.diagR ? Texto(19, c.diagR) : QString());
        if (c.diagX)
            EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblXDiag")), c.diagX == 38 ? 0xC00000u : 0x00A000u);
        if (c.diagR)
            EXPECT_EQ(r.colorTexto.value(QStringLiteral("lblRDiag")), c.diagR == 40 ? 0xC00000u : 0x00A000u);
        EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblRDSTol")),
                  c.porcentaje ? QLatin1String(c.porcentaje) : nc);
        // The saved per cent is the number shown, or null.
        const QVariant veerr = r.guardados.value(1).second;
        EXPECT_EQ(veerr.isNull(), c.porcentaje == nullptr);
        if (c.porcentaje)
            EXPECT_DOUBLE_EQ(veerr.toDouble(), QString::fromLatin1(c.porcentaje).toDouble());
        if (!c.calculable) {
            EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXLSC")), nc);
            EXPECT_EQ(celdas.Celda(1, kColMedia), QString());
        }
    }
    // All equal: both limits of the averages are the grand average.
    ArregloCeldas celdas = Rejilla(iguales, 3);
    const ResultadoEstudio r = CalculaEstabilidad(celdas, Entrada(5, "3", "1.0"), nullptr, {});
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXLIC")), QStringLiteral("2.50000"));
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblXLSC")), QStringLiteral("2.50000"));
    EXPECT_EQ(r.etiquetas.value(QStringLiteral("lblRLSC")), QStringLiteral("0.00000"));
}

TEST_F(Estabilidad, FechasYLecturasSeGuardanYCargan)
{
    DisenoEstabilidad diseno;
    ArregloCeldas celdas = Rejilla(kSemanas, 3, {"2026-11-02", "", "16/nov/2026"});
    // Dates: blank or any form LeeFecha reads; anything else is refused with its message.
    EXPECT_TRUE(diseno.TextoAceptable(0, kColFecha, QStringLiteral("13/12/2026")));
    EXPECT_TRUE(diseno.TextoAceptable(0, kColFecha, QString()));
    EXPECT_FALSE(diseno.TextoAceptable(0, kColFecha, QStringLiteral("ayer")));
    EXPECT_FALSE(diseno.TextoAceptable(0, kColFecha, QStringLiteral("31/02/2026")));
    EXPECT_TRUE(diseno.Rechazo(0, kColFecha, QStringLiteral("ayer")).contains(QStringLiteral("ayer")));
    EXPECT_TRUE(diseno.Rechazo(0, kColIntento1, QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(diseno.ColumnaDeTexto(kColFecha));
    EXPECT_FALSE(diseno.ColumnaDeTexto(kColIntento1));

    // The save: per subgroup its date (null when blank) and its trials; reloaded the same.
    diseno.Dimensiona(celdas, {1, 5, 3});
    celdas = Rejilla(kSemanas, 3, {"2026-11-02", "", "16/nov/2026"});
    const CamposRegistro campos = diseno.CamposLecturas(celdas, {1, 5, 3});
    ASSERT_EQ(campos.size(), 5 * 4);
    EXPECT_EQ(campos[0], (std::pair<QString, QVariant>{QStringLiteral("STABFEC01"), QDate(2026, 11, 2)}));
    EXPECT_EQ(campos[1].first, QStringLiteral("STAB011"));
    EXPECT_EQ(campos[4].first, QStringLiteral("STABFEC02"));
    EXPECT_TRUE(campos[4].second.isNull());
    EXPECT_EQ(campos[8].second, QVariant(QDate(2026, 11, 16)));
    EXPECT_EQ(campos[19].first, QStringLiteral("STAB053"));
    QMap<QString, QVariant> registro;
    for (const auto& [c, v] : campos)
        registro[c] = v;
    registro[QStringLiteral("STABFEC04")] =
        QDateTime(QDate(2026, 11, 23), QTime(0, 0)); // as a server gives it
    ArregloCeldas recargadas;
    diseno.Dimensiona(recargadas, {1, 5, 3});
    diseno.CargaLecturas(recargadas, [&](const QString& c) { return registro.value(c); });
    EXPECT_EQ(recargadas.Celda(0, kColFecha), FormatoFecha(QDate(2026, 11, 2)));
    EXPECT_EQ(recargadas.Celda(1, kColFecha), QString());
    EXPECT_EQ(recargadas.Celda(3, kColFecha), FormatoFecha(QDate(2026, 11, 23)));
    EXPECT_EQ(recargadas.Celda(4, kColIntento1 + 2), QStringLiteral("6.008"));

    // Trials 3 -> 2 keeps the hidden readings; the date column stays editable.
    diseno.Ajusta(recargadas, {1, 5, 2});
    EXPECT_EQ(recargadas.Celda(4, kColIntento1 + 2), QStringLiteral("6.008"));
    EXPECT_FALSE(diseno.ColumnaVisible(kColIntento1 + 2, {1, 5, 2}));
    EXPECT_TRUE(diseno.Editable(recargadas, 0, kColFecha));
    EXPECT_FALSE(diseno.Editable(recargadas, 0, kColIntento1 + 2));
    EXPECT_FALSE(diseno.Editable(recargadas, 0, kColMedia));
    EXPECT_EQ(diseno.CeldaDePaso({1, 2, 4}), QPoint(3, kColIntento1 + 1));
    EXPECT_THROW(CalculaEstabilidad(recargadas, Entrada(6, "2", "1"), nullptr, {}), ErrorDatos);
}
