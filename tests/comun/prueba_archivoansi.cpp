/*
 * Checks the single-byte text files: lines saved in Windows-1252 with CR LF endings and read back,
 * text split into lines on any line end, characters with no code flagged, and owner-only saves or
 * failure when the folder is missing.
 */
#include "ArchivoAnsi.h"

#include "ImprimeQt.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kem;

TEST(ArchivoAnsi, EscribeWindows1252ConCrLfYLoRelee)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("a.VDK");
    ASSERT_TRUE(GuardaArchivoAnsi(ruta, {QStringLiteral("Año €"), QStringLiteral("Utilerías")}).ok);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each of ñ, € and í takes one byte, and every line ends in CR LF, the last one too.
    EXPECT_EQ(f.readAll(), QByteArray("A\xF1o \x80\r\nUtiler\xED"
                                      "as\r\n"));
    QString t;
    ASSERT_TRUE(LeeArchivoAnsi(ruta, t).ok);
    EXPECT_EQ(PartirLineas(t), (QStringList{"Año €", "Utilerías"}));
}

TEST(ArchivoAnsi, PartirLineasAceptaLfYCr)
{
    EXPECT_EQ(PartirLineas("a\nb\r\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    // A final line end adds no line, but an empty line between two line ends is kept.
    EXPECT_EQ(PartirLineas("a\n\n"), (QStringList{"a", ""}));
}

TEST(ArchivoAnsi, CaracterSinCodigoSeNota)
{
    bool perdida = false;
    CodificaAnsi(QStringLiteral("ok"), &perdida);
    EXPECT_FALSE(perdida);
    // A character with no code becomes a question mark and sets the flag.
    EXPECT_EQ(CodificaAnsi(QStringLiteral("a\u4e2db"), &perdida), QByteArray("a?b"));
    EXPECT_TRUE(perdida);
}

TEST(ArchivoAnsi, SoloPropietarioYErrorSinCarpeta)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("c.VDK");
    ASSERT_TRUE(GuardaArchivoAnsi(ruta, {"x"}, {.soloPropietario = true}).ok);
    // Group and other users must get neither read nor group write permission.
    EXPECT_EQ(QFile::permissions(ruta) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup), 0);
    EXPECT_FALSE(GuardaArchivoAnsi(dir.filePath("no/existe/c.VDK"), {"x"}).ok);
}
