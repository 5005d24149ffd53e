/*
 * Checks the field reader, the leading-number reading of a text and path completion. The reader
 * splits text at commas and line ends, trims blanks outside quotes and keeps them inside. A helper
 * drains the reader into a list, and a parameterised table holds the plain cases. Separate tests
 * cover doubled quotes, which work only when asked for, and reading whole lines after a field.
 */
#include "LectorCampos.h"
#include "Rutas.h"

#include "ImprimeQt.h"

#include <gtest/gtest.h>

using namespace kem;

namespace {

// Calls siguienteCampo until it returns false, so the list holds every field in order; 'dobles'
// turns on reading a doubled quote inside quotes as one quote.
QStringList campos(const QString& texto, bool dobles = false)
{
    LectorCampos l(texto);
    l.comillasDobles(dobles);
    QStringList r;
    QString c;
    while (l.siguienteCampo(c))
        r.append(c);
    return r;
}

struct CasoCampos
{
    const char* texto;
    QStringList esperado;
};

class LectorCamposTabla : public ::testing::TestWithParam<CasoCampos>
{
};

TEST_P(LectorCamposTabla, LeeLosCampos)
{
    EXPECT_EQ(campos(QString::fromUtf8(GetParam().texto)), GetParam().esperado) << GetParam().texto;
}

// Text after a closing quote, up to the next separator, is dropped, so "a""b" without doubled
// quotes gives only a; an unclosed quote runs to the end of the text; a path holding a comma is
// cut in two.
INSTANTIATE_TEST_SUITE_P(Casos, LectorCamposTabla,
                         ::testing::Values(CasoCampos{"  JET4  \r\n/home/x/\r\n", {"JET4", "/home/x/"}},
                                           CasoCampos{"1, 74,80 ,2\r\n", {"1", "74", "80", "2"}},
                                           CasoCampos{"\"a, b\",c\n", {"a, b", "c"}},
                                           CasoCampos{"\"  dentro  \"  resto,x", {"  dentro  ", "x"}},
                                           CasoCampos{"a,,b", {"a", "", "b"}},
                                           CasoCampos{"/datos/con,coma/\n", {"/datos/con", "coma/"}},
                                           CasoCampos{"uno\ndos\r\ntres", {"uno", "dos", "tres"}},
                                           CasoCampos{"\"sin cierre", {"sin cierre"}},
                                           CasoCampos{"\"a\"\"b\"", {"a"}}));

TEST(LectorCampos, ComillasDoblesSoloCuandoSePiden)
{
    EXPECT_EQ(campos(QStringLiteral("\"a\"\"b\",c"), true), (QStringList{"a\"b", "c"}));
    // Six quotes read as one quoted field holding two quotes: the outer pair encloses it and each
    // inner pair gives one.
    EXPECT_EQ(campos(QStringLiteral("\"\"\"\"\"\""), true), (QStringList{"\"\""}));
}

TEST(LectorCampos, LineaCompletaTrasUnCampo)
{
    LectorCampos l(QStringLiteral("5\r\nes000  con blancos  \r\n\r\nEND"));
    QString c;
    ASSERT_TRUE(l.siguienteCampo(c));
    EXPECT_EQ(c, "5");
    // The field's line end has already been read, so siguienteLinea returns the next line
    // untrimmed, an empty line as empty text, and false only past the last line.
    ASSERT_TRUE(l.siguienteLinea(c));
    EXPECT_EQ(c, "es000  con blancos  ");
    ASSERT_TRUE(l.siguienteLinea(c));
    EXPECT_EQ(c, "");
    ASSERT_TRUE(l.siguienteLinea(c));
    EXPECT_EQ(c, "END");
    EXPECT_FALSE(l.siguienteLinea(c));
}

TEST(LectorCampos, ValorNumericoTomaElNumeroInicial)
{
    // Blanks around the number are skipped, reading stops at the first character that cannot
    // continue a number, and a text with no number gives 0.
    EXPECT_DOUBLE_EQ(ValorNumerico(" 33.5 "), 33.5);
    EXPECT_DOUBLE_EQ(ValorNumerico("12abc"), 12);
    EXPECT_DOUBLE_EQ(ValorNumerico("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(ValorNumerico("abc"), 0);
}

TEST(CompletaRuta, RutasPosix)
{
    // A trimmed path gets a single trailing slash unless it already ends in one, and an empty path
    // becomes the root.
    const std::pair<const char*, const char*> casos[] = {
        {"/opt/kem", "/opt/kem/"},
        {"/opt/kem/", "/opt/kem/"},
        {"  /opt/kem  ", "/opt/kem/"},
        {"/", "/"},
        {"", "/"},
        {"rel/dir", "rel/dir/"},
    };
    for (auto [entrada, salida] : casos)
        EXPECT_EQ(CompletaRuta(QString::fromUtf8(entrada)), QString::fromUtf8(salida)) << entrada;
}

} // namespace
