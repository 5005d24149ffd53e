#include "Formatos.h"

#include "ImprimeQt.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>

using namespace kem;

TEST(Formatos, PatronesNumericos)
{
    const struct
    {
        double valor;
        const char* patron;
        std::string texto;
    } casos[] = {
        {3.14159, "#######0.0000", "3.1416"},
        {-0.00004, "#######0.0000", "0.0000"},
        {0.256, "0.0%", "25.6%"},
        {1, "0.0%", "100.0%"},
        {12.25, "##0.0", "12.3"},
        {0.04, "##0.0", "0.0"},
        {2, "###0.##", "2."},
        {2.5, "0.##", "2.5"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-2.5, "##", "-3"},
        {0.4, "##", ""},
        {0.5, "#.##", ".5"},
        {999.996, "0.00", "1000.00"},
        {1234567.891, "0.000", "1234567.891"},
        {-1.25, "0.0", "-1.3"},
        {5.15, "0.00", "5.15"},
        {1e-7, "0.000", "0.000"},
        // Not finite: a fixed text whatever the pattern.
        {std::numeric_limits<double>::infinity(), "####0.0000", "inf"},
        {-std::numeric_limits<double>::infinity(), "0.0%", "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "#######0.0", "nan"},
        {1e307, "0.0%", "inf"},
        {1e160, "0.0", "1" + std::string(160, '0') + ".0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatoNumero(c.valor, QString::fromLatin1(c.patron)), QString::fromStdString(c.texto))
            << c.valor << " " << c.patron;
}

// The general number format: plain digits while 15 significant ones fit, an exponent otherwise.
TEST(Formatos, FormatoGeneral)
{
    const std::pair<double, const char*> casos[] = {
        {0, "0"},
        {9.3, "9.3"},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {2.08985, "2.08985"},
        {6.011583333333333, "6.01158333333333"},
        {0.006499999999999802, "6.4999999999998E-03"},
        {0.0065, "0.0065"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (auto [v, texto] : casos)
        EXPECT_EQ(FormatoGeneral(v), QString::fromLatin1(texto)) << v;
}

// Text re-flowed for lines of n characters, and the lines a text box prints.
TEST(Formatos, AjustaTexto)
{
    const struct
    {
        const char* texto;
        int n;
        const char* ajustado;
    } casos[] = {
        {"corto", 10, "corto"},                            // not longer than a line
        {"hola mundo", 6, "hola  mundo"},                  // "mundo" would be cut: it starts the next line
        {"abcd efghi", 5, "abcd efghi"},                   // the break falls on a blank
        {"abcde fghij", 5, "abcde     fghij"},             // the word does not fit after the blank
        {"un palabrotaenorme", 5, "un   palabrotaenorme"}, // a word longer than a line stays whole
        {"uno dos tres", 4, "uno dos tres"},
        {"a bc de", 3, "a  bc de"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AjustaTexto(QString::fromUtf8(c.texto), c.n).toStdString(), c.ajustado) << c.texto;

    EXPECT_EQ(LineasTexto(QStringLiteral("hola mundo"), 6), (QStringList{"hola", "mundo"}));
    EXPECT_EQ(LineasTexto(QStringLiteral("palabrotaenorme"), 5), QStringList{"palabrotaenorme"});
    EXPECT_EQ(LineasTexto(QStringLiteral("un palabrotaenorme de"), 5),
              (QStringList{"un", "palabrotaenorme", "de"}));
    EXPECT_EQ(LineasTexto(QStringLiteral("uno\n\ndos tres"), 20), (QStringList{"uno", "dos tres"}));
    EXPECT_EQ(LineasTexto(QStringLiteral("   "), 5), QStringList{});
}
