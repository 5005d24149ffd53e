#include "Hoja.h"
#include "OrdenLectura.h"
#include "Textos.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QSet>

using namespace kem;

TEST(Hoja, ValCeldaYRaizCuad)
{
    struct Caso
    {
        const char* texto;
        double valor;
        bool valido;
    } casos[] = {{"", 0, true},     {"   ", 0, true},  {"1.25", 1.25, true}, {" -0.5 ", -0.5, true},
                 {"1,5", 0, false}, {"abc", 0, false}, {"1e3", 1000, true},  {"inf", 0, false}};
    for (const Caso& c : casos) {
        bool valido = true;
        EXPECT_DOUBLE_EQ(ValCelda(QString::fromUtf8(c.texto), &valido), c.valor) << c.texto;
        EXPECT_EQ(valido, c.valido) << c.texto;
    }
    EXPECT_DOUBLE_EQ(RaizCuad(9), 3);
    EXPECT_EQ(RaizCuad(0), 0);
    EXPECT_EQ(RaizCuad(-4), 0);
    // A failed computation is not turned into 0.
    EXPECT_TRUE(std::isnan(RaizCuad(std::nan(""))));
    EXPECT_TRUE(std::isinf(RaizCuad(std::numeric_limits<double>::infinity())));
}

// What a reading cell holds, and which numbers may enter a computation.
TEST(Hoja, LecturasAceptables)
{
    const struct
    {
        const char* texto;
        ClaseLectura clase;
        double valor;
    } casos[] = {
        {"", ClaseLectura::Vacia, 0},
        {"  ", ClaseLectura::Vacia, 0},
        {" 0.25 ", ClaseLectura::Numero, 0.25},
        {"-1e154", ClaseLectura::Numero, -1e154},
        {"abc", ClaseLectura::NoNumerica, 0},
        {"1,5", ClaseLectura::NoNumerica, 0},
        {"1e160", ClaseLectura::FueraDeRango, 0},
        {"-2e154", ClaseLectura::FueraDeRango, 0},
        {"1e400", ClaseLectura::FueraDeRango, 0},
        {"inf", ClaseLectura::FueraDeRango, 0},
        {"nan", ClaseLectura::FueraDeRango, 0},
    };
    for (const auto& c : casos) {
        ClaseLectura clase = ClaseLectura::Numero;
        EXPECT_EQ(LeeLectura(QString::fromLatin1(c.texto), clase), c.valor) << c.texto;
        EXPECT_EQ(clase, c.clase) << c.texto;
    }
    EXPECT_TRUE(LecturaAceptable(1.3e154));
    EXPECT_FALSE(LecturaAceptable(1.4e154));
    EXPECT_FALSE(LecturaAceptable(std::numeric_limits<double>::quiet_NaN()));

    // The tally of a computation: blanks counted, the others named in reading order.
    CuentaLecturas l;
    bool valida = false;
    EXPECT_EQ(l.Lee(QStringLiteral("2.5"), 1, 1, 1, &valida), 2.5);
    EXPECT_TRUE(valida);
    EXPECT_EQ(l.Lee(QString(), 1, 1, 2, &valida), 0);
    EXPECT_TRUE(valida);
    EXPECT_EQ(l.Lee(QStringLiteral("x"), 2, 3, 4, &valida), 0);
    EXPECT_FALSE(valida);
    EXPECT_FALSE(l.fueraDeRango);
    l.Lee(QStringLiteral("1e200"), 1, 2, 10);
    EXPECT_TRUE(l.fueraDeRango);
    EXPECT_EQ(l.vacias.size(), 1);
    ASSERT_EQ(l.noNumericas.size(), 2);
    EXPECT_TRUE(l.noNumericas[0].startsWith(u"B3 ")) << l.noNumericas[0].toStdString();
    EXPECT_TRUE(l.noNumericas[0].endsWith(u" 4"));
    EXPECT_TRUE(l.noNumericas[1].startsWith(u"A2 "));
    EXPECT_TRUE(l.noNumericas[1].endsWith(u" 10"));
}

TEST(Hoja, LimitesDeCuentasYDecimales)
{
    EXPECT_EQ(LimitaTexto(QStringLiteral("0"), 1, 3), u"1");
    EXPECT_EQ(LimitaTexto(QStringLiteral("7"), 1, 3), u"3");
    EXPECT_EQ(LimitaTexto(QStringLiteral("2"), 1, 3), u"2");
    EXPECT_EQ(LimitaTexto(QString(), 1, 3), QString()); // being typed
    const struct
    {
        const char* texto;
        int d;
        const char* corregido;
    } decimales[] = {{"0", 1, "1"}, {"7", 6, "6"}, {"4", 4, "4"}, {"", 1, "1"}, {"x", 1, "1"}};
    for (const auto& c : decimales) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(LimitaDecimales(t), c.d) << c.texto;
        EXPECT_EQ(t, QString::fromUtf8(c.corregido)) << c.texto;
    }
    EXPECT_EQ(FormatoDecimales(4), u"####0.0000");
    EXPECT_EQ(FormatoDecimales(4, 1), u"###0.00000");
    EXPECT_EQ(FormatoDecimales(4, 2), u"##0.000000");
    EXPECT_EQ(FormatoDecimales(1), u"#######0.0");
    EXPECT_EQ(FormatoDecimales(6, 2), u"0.00000000");
}

// Every trial pass measures every operator on every part exactly once.
TEST(Hoja, OrdenAleatorioEsPermutacionPorPasada)
{
    quint32 semilla = 12345;
    auto azar = [&semilla] {
        semilla = semilla * 1664525u + 1013904223u;
        return (semilla >> 8) / double(1u << 24);
    };
    for (auto [n, p, t] : {std::tuple{3, 10, 3}, std::tuple{1, 1, 2}, std::tuple{2, 5, 2}}) {
        const QVector<PasoLectura> orden = OrdenAleatorio(n, p, t, azar);
        ASSERT_EQ(orden.size(), n * p * t);
        QSet<int> vistas;
        for (int i = 0; i < orden.size(); ++i) {
            const PasoLectura& s = orden[i];
            // Trials are the outer loop, operators the next one.
            EXPECT_EQ(s.intento, i / (n * p) + 1);
            EXPECT_EQ(s.operador, (i / p) % n + 1);
            vistas.insert((s.operador * 10 + s.intento) * 100 + s.parte);
        }
        EXPECT_EQ(vistas.size(), n * p * t);
    }
    // A generator that keeps cycling over the parts ends every pass.
    int llamada = 0;
    const QVector<PasoLectura> fijo = OrdenAleatorio(1, 3, 2, [&llamada] { return (llamada++ % 3) / 3.0; });
    EXPECT_EQ(fijo.size(), 6);
}

// In order: trial by trial, or every trial of a part before the next part (standard by standard).
TEST(Hoja, OrdenSinAzarPorIntentoOPorParte)
{
    const auto orden = [](bool porParte) {
        OrdenLectura o(false, porParte);
        o.Sortea(1, 3, 2);
        QStringList r;
        for (const PasoLectura& p : o.Pasos())
            r << QStringLiteral("%1%2").arg(p.parte).arg(p.intento);
        return r.join(u' ');
    };
    EXPECT_EQ(orden(false), u"11 21 31 12 22 32");
    EXPECT_EQ(orden(true), u"11 12 21 22 31 32");
}

TEST(Hoja, ListaCeldasLargaNombraDoceYCuentaLasDemas)
{
    QStringList nombres;
    for (int p = 1; p <= 90; ++p)
        nombres << QStringLiteral("A1 parte %1").arg(p);
    EXPECT_EQ(ListaCeldas(nombres.mid(0, 12)), nombres.mid(0, 12).join(QStringLiteral(", ")));
    const QString larga = ListaCeldas(nombres);
    EXPECT_EQ(larga, nombres.mid(0, 12).join(QStringLiteral(", ")) + u' ' + kem::Texto(0, 172).arg(78));
    EXPECT_FALSE(larga.contains(QStringLiteral("parte 13")));
}
