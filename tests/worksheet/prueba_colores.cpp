/*
 * Tests reading and writing numbered colour sets in a file of fixed 189-byte records, each holding
 * 21 colours as three zero-padded decimal components. Writing a set rewrites only its own record,
 * pads missing earlier records with blanks and keeps the file's length and permissions. Reading
 * falls back to the built-in set, with a reason naming the path, when a record is missing, blank,
 * short or holds a non-digit, while set 0 and lower are black whatever the file holds.
 */
#include "Colores.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kem;

namespace {

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(datos);
}

JuegoColores Ejemplo()
{
    JuegoColores c{};
    for (int i = 0; i < 21; ++i)
        c[size_t(i)] = (quint32(12 * i) << 16) | (quint32(255 - i) << 8) | quint32(i * i % 256);
    return c;
}

// The record text of a set of colours, as the file holds it.
QByteArray Registro(const JuegoColores& c)
{
    QByteArray r;
    for (quint32 v : c)
        for (int desplaza : {16, 8, 0})
            r += QByteArray::number((v >> desplaza) & 0xff).rightJustified(3, '0');
    return r;
}

} // namespace

TEST(Colores, GuardaYLeeUnJuegoEnUnArchivoNuevo)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(kArchivoColores);
    const JuegoColores c = Ejemplo();
    ASSERT_FALSE(GuardaColor(ruta, 3, c).hay());

    // Records 1 and 2 did not exist: they are blanks, and read as the built-in sets.
    const QByteArray datos = Lee(ruta);
    ASSERT_EQ(datos.size(), 3 * 189);
    EXPECT_EQ(datos.left(2 * 189), QByteArray(2 * 189, ' '));
    EXPECT_EQ(datos.mid(2 * 189), Registro(c));
    EXPECT_EQ(LeeColores(ruta, 3), c);
    EXPECT_EQ(LeeColores(ruta, 1), ColoresIncorporados(1));
    // Set 4 lies past the end of the three-record file, so it too reads as its built-in set.
    EXPECT_EQ(LeeColores(ruta, 4), ColoresIncorporados(4));
}

TEST(Colores, ElJuegoCeroEsTodoNegro)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(kArchivoColores);
    Escribe(ruta, QByteArray(4 * 189, '9'));
    // Each component 999 clamps to 255, so the first colour of record 1 is white.
    EXPECT_EQ(LeeColores(ruta, 1)[0], 0xffffffu);
    EXPECT_EQ(LeeColores(ruta, 0), JuegoColores{});
    EXPECT_EQ(LeeColores(ruta, -2), JuegoColores{});
    EXPECT_EQ(LeeColores(dir.filePath("no existe.VDK"), 0), JuegoColores{});
}

TEST(Colores, GuardaReescribeSoloSuRegistro)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(kArchivoColores);
    // Four records of the delivered file and two stray bytes after them.
    QByteArray antes = Lee(QStringLiteral(KEM_PRUEBA_VDK_ENTREGA "/ColoresV.VDK")) + "\r\n";
    // The delivered file has exactly four records, so the two added bytes are the only stray ones.
    ASSERT_EQ(antes.size(), 4 * 189 + 2);
    Escribe(ruta, antes);
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    const QFile::Permissions permisos = QFile::permissions(ruta);

    const JuegoColores c = Ejemplo();
    ASSERT_FALSE(GuardaColor(ruta, 2, c).hay());
    const QByteArray despues = Lee(ruta);
    ASSERT_EQ(despues.size(), antes.size());
    EXPECT_EQ(despues.left(189), antes.left(189));
    EXPECT_EQ(despues.mid(189, 189), Registro(c));
    EXPECT_EQ(despues.mid(2 * 189), antes.mid(2 * 189));
    EXPECT_EQ(LeeColores(ruta, 2), c);
    // The save leaves the owner-only permissions set above unchanged.
    EXPECT_EQ(QFile::permissions(ruta), permisos);

    // The last record, and a record beyond the end.
    ASSERT_FALSE(GuardaColor(ruta, 4, JuegoColores{}).hay());
    // Rewriting the last record leaves the two stray bytes after it.
    EXPECT_EQ(Lee(ruta).mid(3 * 189), QByteArray(189, '0') + "\r\n");
    ASSERT_FALSE(GuardaColor(ruta, 6, c).hay());
    const QByteArray largo = Lee(ruta);
    ASSERT_EQ(largo.size(), 6 * 189);
    // Writing set 6 past the end keeps the stray CR LF at the start of record 5 and blanks the
    // rest of that record, so the file grows to exactly 6 × 189 bytes.
    EXPECT_EQ(largo.mid(4 * 189, 189), "\r\n" + QByteArray(187, ' '));
    EXPECT_EQ(largo.mid(5 * 189), Registro(c));
}

TEST(Colores, RegistrosIncompletosYDigitosMalos)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(kArchivoColores);
    struct Caso
    {
        const char* nombre;
        QByteArray color0; // the first 9 characters of record 1
        quint32 esperado;
        bool porOmision;
    } casos[] = {
        {"correcto", "012128255", 0x0c80ffu, false},
        {"mayor que 255", "300000999", 0xff00ffu, false},
        {"letra", "1a2128255", 0, true},
        {"blancos", "  5128255", 0, true},
        {"signo", "-01128255", 0, true},
    };
    for (const Caso& k : casos) {
        // Nine test characters then 180 ones make one full record; "111" is 0x6f, which is why
        // colour 20 is expected as 0x6f6f6f.
        Escribe(ruta, k.color0 + QByteArray(180, '1'));
        const ColoresLeidos c = LeeJuegoColores(ruta, 1);
        // Values above 255 clamp ("300000999" gives 0xff00ff), while a letter, a blank or a sign
        // anywhere in the nine makes the whole set fall back to set 1's built-in colours.
        EXPECT_EQ(c.porOmision, k.porOmision) << k.nombre;
        if (k.porOmision) {
            EXPECT_EQ(c.colores, ColoresIncorporados(1)) << k.nombre;
            EXPECT_TRUE(c.motivo.contains(ruta)) << k.nombre;
        } else {
            EXPECT_EQ(c.colores[0], k.esperado) << k.nombre;
            EXPECT_EQ(c.colores[20], 0x6f6f6fu) << k.nombre;
        }
    }
}

// A colour set that cannot be read is never drawn black: the built-in set stands in, and says so.
TEST(Colores, JuegoIlegibleDaLosColoresIncorporados)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(kArchivoColores);
    const struct
    {
        const char* caso;
        std::optional<QByteArray> contenido; // none: no file
        int juego;
    } casos[] = {
        {"missing file", std::nullopt, 2},
        {"empty file", QByteArray(), 1},
        {"record cut short", QByteArray(189, '0') + "255255255" + "12", 2},
        {"record beyond the end", QByteArray(189, '0'), 3},
        {"text that is not a colour file", "colores\r\n", 1},
        {"a directory", std::nullopt, 2},
    };
    for (const auto& c : casos) {
        QFile::remove(ruta);
        // Both removals run every round because the previous case may have left a file or a
        // directory at the path.
        QDir(ruta).removeRecursively();
        if (c.contenido)
            Escribe(ruta, *c.contenido);
        if (QByteArray(c.caso) == "a directory")
            QDir().mkpath(ruta);
        const ColoresLeidos l = LeeJuegoColores(ruta, c.juego);
        EXPECT_TRUE(l.porOmision) << c.caso;
        EXPECT_EQ(l.colores, ColoresIncorporados(c.juego)) << c.caso;
        EXPECT_NE(l.colores, JuegoColores{}) << c.caso;
        EXPECT_TRUE(l.motivo.contains(ruta)) << c.caso << ": " << l.motivo.toStdString();
        // LeeColores must agree with the colours LeeJuegoColores returns.
        EXPECT_EQ(LeeColores(ruta, c.juego), l.colores) << c.caso;
    }
    // Set 0 is black on purpose, file or not; set numbers beyond the built-in ones get set 2.
    EXPECT_FALSE(LeeJuegoColores(ruta, 0).porOmision);
    EXPECT_EQ(LeeJuegoColores(ruta, 0).colores, JuegoColores{});
    EXPECT_EQ(ColoresIncorporados(7), ColoresIncorporados(2));
}

TEST(Colores, ErroresAlGuardar)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(kArchivoColores);
    Escribe(ruta, QByteArray(189, '7'));
    // Set 0 cannot be saved: the call returns kErrArgumento and the file keeps its 189 sevens.
    EXPECT_EQ(GuardaColor(ruta, 0, Ejemplo()).numero, kErrArgumento);
    EXPECT_EQ(Lee(ruta), QByteArray(189, '7'));

    const ErrorArchivo e = GuardaColor(dir.filePath("falta/ColoresV.VDK"), 1, Ejemplo());
    // A missing folder gives kErrAcceso with the path in the description.
    EXPECT_EQ(e.numero, kErrAcceso);
    EXPECT_TRUE(e.descripcion.contains(QStringLiteral("falta/ColoresV.VDK")));
}

TEST(Colores, ArchivoEntregado)
{
    const QString ruta = QStringLiteral(KEM_PRUEBA_VDK_ENTREGA "/ColoresV.VDK");
    const QByteArray datos = Lee(ruta);
    ASSERT_EQ(datos.size(), 4 * 189) << "four records, no line breaks";
    for (char ch : datos)
        ASSERT_TRUE(ch >= '0' && ch <= '9');
    // Each three-digit component must lie within 0..255.
    for (qsizetype i = 0; i < datos.size(); i += 3)
        ASSERT_LE(datos.mid(i, 3).toInt(), 255) << i;

    // WCAG contrast ratio of two colours.
    auto luz = [](quint32 c) {
        double l = 0;
        const double peso[3] = {0.2126, 0.7152, 0.0722};
        for (int k = 0; k < 3; ++k) {
            // k = 0 takes the high byte, so the weights fall on red, green and blue in that order;
            // each byte is linearised before weighting.
            const double v = ((c >> (16 - 8 * k)) & 0xff) / 255.0;
            l += peso[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    auto contraste = [&](quint32 a, quint32 b) {
        const double la = luz(a), lb = luz(b);
        // Example: white on black gives (1 + 0.05) / (0 + 0.05) = 21, the largest ratio, and equal
        // colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (int juego = 1; juego <= 4; ++juego) {
        const JuegoColores c = LeeColores(ruta, juego);
        // The built-in sets are the delivered ones.
        EXPECT_EQ(ColoresIncorporados(juego), c) << juego;
        EXPECT_FALSE(LeeJuegoColores(ruta, juego).porOmision) << juego;
        // Texts stay readable on their backgrounds, and on white paper when backgrounds are not printed.
        EXPECT_GE(contraste(c[9], c[1]), 4.5) << juego;
        EXPECT_GE(contraste(c[9], 0xffffff), 4.5) << juego;
        EXPECT_GE(contraste(c[8], c[0]), 4.5) << juego;
        EXPECT_GE(contraste(c[10], c[5]), 4.5) << juego;
        EXPECT_GE(contraste(c[7], c[2]), 3.0) << juego;
        // A light band between the control limits.
        EXPECT_LT(contraste(c[3], c[2]), 1.5) << juego;
        // Operators and the limit line are told apart.
        for (int a : {13, 15, 16, 17})
            for (int b : {13, 15, 16, 17})
                if (a < b) {
                    EXPECT_NE(c[size_t(a)], c[size_t(b)]) << juego << ": " << a << " " << b;
                }
    }
}
