/*
 * Checks the loading of the language texts. A header gives the current language and the table's
 * limits, then numbered sections follow. Each section holds entries, each led by a language code
 * and a three-digit entry number, and ends at a line starting END. The loader fills a table read
 * by section, entry and language, and returns a state and a message that starts with the file's
 * path. Every failing case expects the table to stay empty. InstalaTextos makes a table the one
 * the global Texto reads, for a given language.
 */
#include "Textos.h"

#include "CarpetaPrueba.h"

#include "ImprimeQt.h"

#include <gtest/gtest.h>

using namespace kem;

namespace {

// The three outputs of one load: the result, the filled table and the current language read from
// the header.
struct Carga
{
    ResultadoTextos r;
    TablaTextos t;
    int idioma = 0;
};

// Loads from text in memory under a made-up path, which the messages are expected to echo.
Carga carga(const char* contenido)
{
    Carga c;
    c.r = CargaTextosDe(QString::fromUtf8(contenido), QStringLiteral("/x/ZnLang.VDK"), c.t, c.idioma);
    return c;
}

// Two languages; section 1 ends early in the middle of entry 1.
const char* kDosIdiomas = "1, 2, 3, 2\r\n"
                          "0\r\n"
                          "es000Principal\r\n"
                          "en000Main\r\n"
                          "es001\r\n"
                          "en001Hello\r\n"
                          "END\r\n"
                          "1\r\n"
                          "es000Cancelar\r\n"
                          "en000Cancel\r\n"
                          "es001 Solo español \r\n"
                          "END of section\r\n"
                          "2\r\n"
                          "END\r\n"
                          "anything after the last section\r\n";

TEST(Textos, CargaDosIdiomas)
{
    // In this header, 1, 2, 3, 2 reads as current language 1, sections 0 to 2, at most 4 entries
    // per section and two languages; es lines land in language 1 and en lines in language 2.
    Carga c = carga(kDosIdiomas);
    ASSERT_EQ(c.r.estado, ResultadoTextos::Ok) << c.r.mensaje.toStdString();
    EXPECT_EQ(c.idioma, 1);
    EXPECT_EQ(c.t.texto(0, 0, 1), "Principal");
    EXPECT_EQ(c.t.texto(0, 0, 2), "Main");
    EXPECT_EQ(c.t.texto(0, 1, 1), ""); // a five-character line
    EXPECT_EQ(c.t.texto(1, 0, 1), "Cancelar");
    EXPECT_EQ(c.t.texto(1, 1, 1), " Solo español "); // blanks kept
    EXPECT_EQ(c.t.texto(1, 1, 2), "");               // END in the middle of the entry
    EXPECT_EQ(c.t.texto(2, 0, 1), "");
    EXPECT_EQ(c.t.texto(3, 0, 1), ""); // outside the table
}

TEST(Textos, IdiomaDosActual)
{
    QByteArray t(kDosIdiomas);
    // The header's first character is the current language, so this one change makes language 2
    // current.
    t[0] = '2';
    Carga c = carga(t.constData());
    ASSERT_EQ(c.r.estado, ResultadoTextos::Ok);
    EXPECT_EQ(c.idioma, 2);
    // Texto now reads this table in language 2; installing null at the end leaves no table
    // pointing at c.t, which dies with the test.
    InstalaTextos(&c.t, c.idioma);
    EXPECT_EQ(Texto(0, 0), "Main");
    EXPECT_EQ(Texto(1, 0), "Cancel");
    InstalaTextos(nullptr, 1);
}

TEST(Textos, EncabezadoEnVariasLineas)
{
    // Each header field may stand on its own line: current language 1, last section 0, last entry
    // 0, one language.
    Carga c = carga("1\n0\n0\n1\n0\nes000Solo\nEND\n");
    ASSERT_EQ(c.r.estado, ResultadoTextos::Ok);
    EXPECT_EQ(c.t.texto(0, 0, 1), "Solo");
}

TEST(Textos, ErroresDelArchivo)
{
    struct
    {
        const char* contenido;
        ResultadoTextos::Estado estado;
        const char* mensaje;
    } casos[] = {
        // A section out of order: the path, " Incorrecto", two line feeds, "i <> field".
        {"1,1,1,1\n0\nEND\n2\nEND\n", ResultadoTextos::SeccionIncorrecta,
         "/x/ZnLang.VDK Incorrecto\n\n1 <> 2"},
        {"1,1,1,1\n0\nEND\n", ResultadoTextos::SeccionIncorrecta, "/x/ZnLang.VDK Incorrecto\n\n1 <> "},
        // More entries than E + 1 is refused, never stored outside the table.
        {"1,0,1,1\n0\nes000a\nes001b\nes002c\nEND\n", ResultadoTextos::Invalido, nullptr},
        {"1,0,0,1\n0\nes000a\n", ResultadoTextos::Invalido, nullptr}, // no END
        {"3,0,0,2\n0\nEND\n", ResultadoTextos::Invalido, nullptr},    // current language above L
        {"x,0,0,1\n", ResultadoTextos::Invalido, nullptr},
        {"1,0,999999999,1\n", ResultadoTextos::Invalido, nullptr},
        {"", ResultadoTextos::Invalido, nullptr},
    };
    // Every failure must leave the table empty and start its message with the path; the full
    // message is compared only where a case gives one.
    for (const auto& caso : casos) {
        Carga c = carga(caso.contenido);
        EXPECT_EQ(c.r.estado, caso.estado) << caso.contenido;
        EXPECT_TRUE(c.t.vacia()) << caso.contenido;
        EXPECT_TRUE(c.r.mensaje.startsWith("/x/ZnLang.VDK")) << caso.contenido;
        if (caso.mensaje) {
            EXPECT_EQ(c.r.mensaje, QString::fromUtf8(caso.mensaje));
        }
    }
}

TEST(Textos, ArchivoQueFalta)
{
    TablaTextos t;
    int idioma = 0;
    // A file that cannot be opened gives NoSeLee, and the message names the path.
    ResultadoTextos r = CargaTextos(QStringLiteral("/no/existe/ZnLang.VDK"), t, idioma);
    EXPECT_EQ(r.estado, ResultadoTextos::NoSeLee);
    EXPECT_TRUE(r.mensaje.contains("/no/existe/ZnLang.VDK"));
}

// The delivered file: every section 0 to 75 present, both languages filled.
TEST(Textos, ArchivoEntregado)
{
    CarpetaPrueba carpeta;
    TablaTextos t;
    int idioma = 0;
    ResultadoTextos r = CargaTextos(carpeta.vdk() + "ZnLang.VDK", t, idioma);
    ASSERT_EQ(r.estado, ResultadoTextos::Ok) << r.mensaje.toStdString();
    EXPECT_EQ(idioma, 1);
    EXPECT_EQ(t.maxSeccion(), 75);
    EXPECT_EQ(t.idiomas(), 2);
    const std::tuple<int, int, const char*, const char*> muestras[] = {
        {2, 0, "&Agregar", nullptr},    {2, 5, "Aceptar", "OK"},           {2, 6, "Cancelar", "Cancel"},
        {2, 17, "&Consultar", nullptr}, {21, 9, "Contraseña", "Password"}, {1, 7, "&Estudios Kem", nullptr},
    };
    // Where a sample has no English text, only that some language-2 text exists is checked.
    for (auto [s, e, es, en] : muestras) {
        EXPECT_EQ(t.texto(s, e, 1), QString::fromUtf8(es)) << s << "," << e;
        if (en)
            EXPECT_EQ(t.texto(s, e, 2), QString::fromUtf8(en)) << s << "," << e;
        else
            EXPECT_FALSE(t.texto(s, e, 2).isEmpty()) << s << "," << e;
    }
    // Entries 0 to 20 of section 1 must all have language-2 text.
    for (int e = 0; e <= 20; ++e)
        EXPECT_FALSE(t.texto(1, e, 2).isEmpty()) << "menu entry " << e;
}

} // namespace
