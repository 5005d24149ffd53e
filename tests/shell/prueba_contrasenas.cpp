#include "Contrasenas.h"

#include "CarpetaPrueba.h"

#include "ImprimeQt.h"
#include <QFile>

#include <gtest/gtest.h>

using namespace kem;

TEST(Contrasenas, TodoCaracterEnTodaPosicionIdaYVuelta)
{
    for (int algoritmo : {1, 2})
        for (int posicion = 1; posicion <= kLargoClave; ++posicion)
            for (int codigo = 33; codigo <= 126; ++codigo) {
                QChar r = RevuelveCaracter(QChar(codigo), posicion, algoritmo);
                ASSERT_TRUE(CaracterAdmitido(r)) << algoritmo << " " << posicion << " " << codigo;
                ASSERT_EQ(DesenredaCaracter(r, posicion, algoritmo).unicode(), codigo);
            }
    EXPECT_NE(Revuelve("abcdefgh", 1), Revuelve("abcdefgh", 2));
}

TEST(Contrasenas, ArchivoIdaYVueltaConComillas)
{
    CarpetaPrueba carpeta(false);
    MensajesGuardados canal;
    // Passwords whose scrambled form holds one or more double quotes, at the ends too.
    QStringList claves{"Kem2018x"};
    for (int algoritmo : {1, 2}) {
        QString c1, c8, todas;
        for (int i = 1; i <= 8; ++i)
            todas.append(DesenredaCaracter(u'"', i, algoritmo));
        c1 = todas.left(1) + QStringLiteral("bcdefgh");
        c8 = QStringLiteral("abcdefg") + todas.right(1);
        claves << c1 << c8 << todas;
    }
    for (int algoritmo : {1, 2})
        for (const QString& clave : claves) {
            const QString arch = carpeta.vdk() + "K.VDK";
            ASSERT_TRUE(EscribeContra(arch, clave, algoritmo, canal));
            EXPECT_EQ(LeeContra(arch, algoritmo, canal), clave);
            EXPECT_TRUE(carpeta.lee("K.VDK").endsWith("\"\r\n"));
        }
    EXPECT_TRUE(canal.textos.isEmpty());
    // Ordinary passwords keep the plain one-line quoted form.
    ASSERT_TRUE(EscribeContra(carpeta.vdk() + "K.VDK", "Kem2018x", 1, canal));
    EXPECT_EQ(carpeta.lee("K.VDK"), "\"" + Revuelve("Kem2018x", 1).toLatin1() + "\"\r\n");
    EXPECT_EQ(QFile::permissions(carpeta.vdk() + "K.VDK") & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(Contrasenas, ArchivoQueFaltaYCaracteresNoAdmitidos)
{
    CarpetaPrueba carpeta(false);
    MensajesGuardados canal;
    EXPECT_EQ(LeeContra(carpeta.vdk() + "NO.VDK", 1, canal), kLeeContraErr);
    EXPECT_EQ(canal.textos, QStringList{"Error en " + carpeta.vdk() + "NO.VDK"});

    // A stored character outside 33..126 is reported, then unscrambled anyway.
    canal.textos.clear();
    carpeta.escribe("B.VDK", "\"ab cdefg\"\r\n");
    EXPECT_EQ(LeeContra(carpeta.vdk() + "B.VDK", 1, canal).size(), 8);
    EXPECT_EQ(canal.textos, QStringList{"El caracter [ ] no es admitido"});

    // Writing a blank stops without touching the file.
    canal.textos.clear();
    carpeta.escribe("C.VDK", "\"original\"\r\n");
    EXPECT_FALSE(EscribeContra(carpeta.vdk() + "C.VDK", "abc defg", 1, canal));
    EXPECT_EQ(canal.textos, QStringList{"El caracter [ ] no es admitido"});
    EXPECT_EQ(carpeta.lee("C.VDK"), "\"original\"\r\n");
}

TEST(Contrasenas, NivelDeAcceso)
{
    const struct
    {
        const char *tecleada, *lectura, *escritura, *nivel;
    } casos[] = {
        {"Escribe1", "LeerLee1", "Escribe1", "W"},
        {"LeerLee1", "LeerLee1", "Escribe1", "R"},
        {"Igualdad", "Igualdad", "Igualdad", "W"},
        {"escribe1", "LeerLee1", "Escribe1", ""},
        {"LeerLee", "LeerLee1", "Escribe1", ""},
        {"LeerLee ", "LeerLee", "Escribe1", ""},
        {"", "", "", ""}, // an emptied password file never lets anybody in
    };
    for (const auto& c : casos)
        EXPECT_EQ(NivelDeClave(c.tecleada, c.lectura, c.escritura), QString::fromUtf8(c.nivel)) << c.tecleada;
}

TEST(Contrasenas, ArchivosEntregadosDanLasClavesDocumentadas)
{
    CarpetaPrueba carpeta;
    MensajesGuardados canal;
    EXPECT_EQ(LeeContra(carpeta.vdk() + kArchivoClaveBD, 1, canal), "Kem2018!");
    EXPECT_EQ(LeeContra(carpeta.vdk() + kArchivoClaveLectura, 1, canal), "KemLee18");
    EXPECT_EQ(LeeContra(carpeta.vdk() + kArchivoClaveEscritura, 2, canal), "KemEsc18");
    EXPECT_TRUE(canal.textos.isEmpty());
}
