/*
 * Tests the password routines: scrambling each character with one of two algorithms, writing and
 * reading the one-line quoted password file, the diagnosis of damaged files, the access level
 * picked from a typed password, and the password files the test folder provides. Each test works
 * in its own CarpetaPrueba folder, and MensajesGuardados keeps the messages in its textos list so
 * the tests can count and compare them. A refused read returns kLeeContraErr with exactly one
 * message, and a refused write returns false and leaves the old file as it was.
 */
#include "Contrasenas.h"

#include "CarpetaPrueba.h"
#include "TextosPrueba.h"

#include "ImprimeQt.h"
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace kem;

TEST(Contrasenas, TodoCaracterEnTodaPosicionIdaYVuelta)
{
    // Every printable ASCII code from 33 to 126, at each position and for both algorithms, must
    // scramble to an admitted character and unscramble back to the same code.
    for (int algoritmo : {1, 2})
        for (int posicion = 1; posicion <= kLargoClave; ++posicion)
            for (int codigo = 33; codigo <= 126; ++codigo) {
                QChar r = RevuelveCaracter(QChar(codigo), posicion, algoritmo);
                ASSERT_TRUE(CaracterAdmitido(r)) << algoritmo << " " << posicion << " " << codigo;
                ASSERT_EQ(DesenredaCaracter(r, posicion, algoritmo).unicode(), codigo);
            }
    // The two algorithms must give different scrambled text for the same password.
    EXPECT_NE(Revuelve("abcdefgh", 1), Revuelve("abcdefgh", 2));
}

TEST(Contrasenas, ArchivoIdaYVueltaConComillas)
{
    CarpetaPrueba carpeta(false);
    MensajesGuardados canal;
    // Passwords whose scrambled form holds one or more double quotes, at the ends too.
    QStringList claves{"Kem2018x"};
    // DesenredaCaracter gives, for each position, the character that scrambles into a double
    // quote. c1 puts a quote only first, c8 only last, and todas puts one at all 8 positions.
    // These also run under the other algorithm, where they act as ordinary passwords.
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
            // However many quotes the scrambled text holds, the file still closes with a quote and
            // CRLF.
            EXPECT_TRUE(carpeta.lee("K.VDK").endsWith("\"\r\n"));
        }
    EXPECT_TRUE(canal.textos.isEmpty());
    // Ordinary passwords keep the plain one-line quoted form.
    ASSERT_TRUE(EscribeContra(carpeta.vdk() + "K.VDK", "Kem2018x", 1, canal));
    // The exact layout is a quote, the scrambled text in Latin-1, a quote, then CRLF.
    EXPECT_EQ(carpeta.lee("K.VDK"), "\"" + Revuelve("Kem2018x", 1).toLatin1() + "\"\r\n");
    // The written file must give no read permission to group or others.
    EXPECT_EQ(QFile::permissions(carpeta.vdk() + "K.VDK") & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(Contrasenas, ArchivoQueFaltaYEscrituraNoAdmitida)
{
    CarpetaPrueba carpeta(false);
    MensajesGuardados canal;
    // A missing file gives one message, "Error en" followed by the full path.
    EXPECT_EQ(LeeContra(carpeta.vdk() + "NO.VDK", 1, canal), kLeeContraErr);
    EXPECT_EQ(canal.textos, QStringList{"Error en " + carpeta.vdk() + "NO.VDK"});

    // Writing a blank stops without touching the file.
    canal.textos.clear();
    // The file is seeded with known bytes so that later checks can show that a refused write left
    // it untouched.
    carpeta.escribe("C.VDK", "\"original\"\r\n");
    EXPECT_FALSE(EscribeContra(carpeta.vdk() + "C.VDK", "abc defg", 1, canal));
    EXPECT_EQ(canal.textos, QStringList{"El caracter [ ] no es admitido"});
    EXPECT_EQ(carpeta.lee("C.VDK"), "\"original\"\r\n");
    // So does a password the reader would refuse for its length.
    for (const char* corta : {"", "abc", "abcdefghi"}) {
        canal.textos.clear();
        EXPECT_FALSE(EscribeContra(carpeta.vdk() + "C.VDK", corta, 1, canal));
        EXPECT_EQ(canal.textos.size(), 1);
        EXPECT_EQ(carpeta.lee("C.VDK"), "\"original\"\r\n");
    }
}

// A file that is not one quoted line of 8 admitted characters gives one message naming the file
// and the fault, and no password.
TEST(Contrasenas, ArchivoDanadoUnMensajeYNingunaClave)
{
    // Texto(...) in the checks below resolves through the text table installed here.
    TablaTextos textos;
    ASSERT_TRUE(InstalaTextosPrueba(textos));
    CarpetaPrueba carpeta(false);
    using R = ResultadoClave;
    // For Largo, cuenta is the length found, so an empty pair of quotes gives 0. For Caracter,
    // cuenta is the 1-based position of the first refused character, for example the blank in "ab
    // cdefg" at 3. Other states carry 0.
    const struct
    {
        QByteArray contenido;
        R::Estado estado;
        int cuenta;
    } casos[] = {
        {"", R::Vacio, 0},
        {" \r\n\r\n", R::Vacio, 0},
        {QByteArray(100000, '"'), R::Formato, 0}, // far too long to be a password file
        {"Kem2018x\r\n", R::Formato, 0},          // no quotes
        {"\"Kem2018x\r\n", R::Formato, 0},        // not closed on its line
        {"\"Kem2018x\"x\r\n", R::Formato, 0},
        {"\"Kem2018x\"\r\n\"otra\"\r\n", R::Formato, 0},
        {"\"\"\r\n", R::Largo, 0},
        {"\"Kem2018\"\r\n", R::Largo, 7},
        {"\"Kem2018xy\"\r\n", R::Largo, 9},
        {"\"ab cdefg\"\r\n", R::Caracter, 3},
        {QByteArray("\"abcdefg\x01\"\r\n"), R::Caracter, 8},
        {"\"\xe9\x62\x63\x64\x65\x66\x67\x68\"\r\n", R::Caracter, 1}, // an accented letter
    };
    const QString arch = carpeta.vdk() + "KEMPASSW.VDK";
    // Each case goes through LeeArchivoClave for the state, count and empty password, and then
    // through LeeContra, which must turn it into one message: header text, path, blank line, and a
    // fixed closing text.
    for (const auto& c : casos) {
        carpeta.escribe("KEMPASSW.VDK", c.contenido);
        const ResultadoClave r = LeeArchivoClave(arch, 2);
        EXPECT_EQ(r.estado, c.estado) << c.contenido.left(20).toStdString();
        EXPECT_EQ(r.cuenta, c.cuenta) << c.contenido.left(20).toStdString();
        EXPECT_TRUE(r.clave.isEmpty());
        MensajesGuardados canal;
        EXPECT_EQ(LeeContra(arch, 2, canal), kLeeContraErr);
        ASSERT_EQ(canal.textos.size(), 1);
        EXPECT_TRUE(canal.textos[0].startsWith(Texto(0, 60) + "\n" + arch + "\n\n"))
            << canal.textos[0].toStdString();
        EXPECT_TRUE(canal.textos[0].endsWith(Texto(0, 65)));
    }
    // For Largo and Caracter the message adds the count after the fault's text.
    EXPECT_TRUE(MensajeClave(arch, {R::Largo, {}, {}, 7}).contains(Texto(0, 63) + " 7\n"));
    EXPECT_TRUE(MensajeClave(arch, {R::Caracter, {}, {}, 3}).contains(Texto(0, 64) + " 3\n"));

    // Random bytes: never a password, never more than one message.
    for (quint32 semilla = 1; semilla <= 50; ++semilla) {
        QRandomGenerator azar(semilla);
        QByteArray bytes(64, 0);
        for (char& b : bytes)
            b = char(azar.bounded(256));
        carpeta.escribe("KEMPASSR.VDK", bytes);
        MensajesGuardados canal;
        EXPECT_EQ(LeeContra(carpeta.vdk() + "KEMPASSR.VDK", 1, canal), kLeeContraErr) << semilla;
        EXPECT_EQ(canal.textos.size(), 1) << semilla;
    }

    // Blanks and blank lines around the quoted line are no damage.
    carpeta.escribe("K.VDK", "  \"" + Revuelve("Kem2018x", 1).toLatin1() + "\"\n\r\n");
    // Leading blanks, an LF-only line end and a trailing empty line are accepted.
    EXPECT_EQ(LeeArchivoClave(carpeta.vdk() + "K.VDK", 1).clave, "Kem2018x");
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
    // Matching the write password gives "W" and the read password gives "R". When both are equal
    // the result is "W". Comparison is case-sensitive, exact in length and does not trim blanks,
    // and an empty typed and stored password gives no access.
    for (const auto& c : casos)
        EXPECT_EQ(NivelDeClave(c.tecleada, c.lectura, c.escritura), QString::fromUtf8(c.nivel)) << c.tecleada;
}

TEST(Contrasenas, ArchivosEntregadosDanLasClavesDocumentadas)
{
    CarpetaPrueba carpeta;
    MensajesGuardados canal;
    // The database and read files use algorithm 1; the write file uses algorithm 2.
    EXPECT_EQ(LeeContra(carpeta.vdk() + kArchivoClaveBD, 1, canal), "Kem2018!");
    EXPECT_EQ(LeeContra(carpeta.vdk() + kArchivoClaveLectura, 1, canal), "KemLee18");
    EXPECT_EQ(LeeContra(carpeta.vdk() + kArchivoClaveEscritura, 2, canal), "KemEsc18");
    EXPECT_TRUE(canal.textos.isEmpty());
}
