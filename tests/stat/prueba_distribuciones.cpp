/*
 * Checks the statistical tables the build generates against Boost.Math: normal areas in
 * SCacnt.VDK, and F quantiles at 0.025 in F975.VDK and at 0.975 in F025.VDK. It also tests the
 * routines that read those tables: Stat_NormInv, FCritica and IntervaloBinomial95. The Datos
 * fixture copies the built files into a fresh folder before each test, so a test may damage them
 * freely. Results report errors through error.numero and error.descripcion, and on error the tests
 * expect valor to be 0.
 */
#include "Distribuciones.h"

#include "CarpetaPrueba.h"
#include "ImprimeQt.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace kem;

namespace {

const boost::math::normal kNormal;

// P(0 < Z <= z)
double Area(double z)
{
    // One minus the CDF is taken as a complement and subtracted from 0.5, which gives the area
    // between 0 and z; for z = 1.96 that is 0.5 − 0.025 = 0.475.
    return 0.5 - boost::math::cdf(boost::math::complement(kNormal, z));
}

// A program folder with the data files the build generated.
class Datos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* f : {"SCacnt.VDK", "F975.VDK", "F025.VDK"}) {
            // Each file is copied from the build's output folder; a file that will not open fails
            // the test and names that file.
            QFile origen(QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/") + QLatin1String(f));
            ASSERT_TRUE(origen.open(QIODevice::ReadOnly)) << f;
            carpeta.escribe(QLatin1String(f), origen.readAll());
        }
    }
    QString vdk() const { return carpeta.vdk(); }
    QList<QByteArray> registros(const QString& archivo, int largo) const
    {
        const QByteArray todo = carpeta.lee(archivo);
        QList<QByteArray> r;
        // Splits the file into fixed-length records; when the size is not a multiple of largo, the
        // last record is shorter, which the size checks catch.
        for (qsizetype i = 0; i < todo.size(); i += largo)
            r.append(todo.mid(i, largo));
        return r;
    }

    CarpetaPrueba carpeta{false};
};

// Decimals written in a numeric field.
int Decimales(const QByteArray& campo)
{
    // For example, " 0.47500" trims to "0.47500", with the point at index 1 of 7 characters, which
    // gives 5 decimals. A field with no point gives 0.
    const QByteArray t = campo.trimmed();
    const qsizetype punto = t.indexOf('.');
    return punto < 0 ? 0 : int(t.size() - punto - 1);
}

} // namespace

TEST_F(Datos, AreasNormalesRegistroPorRegistro)
{
    // Each record is 94 bytes: a 4-character z, eleven 8-character fields, and CRLF.
    const QList<QByteArray> rs = registros("SCacnt.VDK", 94);
    ASSERT_EQ(rs.size(), 43);
    for (int r = 1; r <= 43; ++r) {
        const QByteArray& reg = rs[r - 1];
        ASSERT_EQ(reg.size(), 94) << r;
        ASSERT_TRUE(reg.endsWith("\r\n")) << r;
        // Records 1 to 40 start at z = 0.0 to 3.9 in hundredths. Records 41 to 43 start at z = 4,
        // 5 and 6 in tenths.
        const bool decimas = r > 40;
        const double z0 = decimas ? r - 37 : (r - 1) / 10.0;
        EXPECT_DOUBLE_EQ(reg.left(4).trimmed().toDouble(), z0) << r;
        for (int k = 0; k <= 10; ++k) {
            const QByteArray campo = reg.mid(4 + 8 * k, 8); // characters 5 + 8k .. 12 + 8k
            EXPECT_EQ(campo.at(0), ' ') << "record " << r << " field " << k;
            bool ok = false;
            const double v = campo.mid(1).toDouble(&ok);
            ASSERT_TRUE(ok) << campo.constData();
            const double z = z0 + k * (decimas ? 0.1 : 0.01);
            // Tenths records store (area − 0.4999) × 10000 to keep the digits. For z = 4, the area
            // 0.49996833 is stored as about 0.6833.
            const double esperado = decimas ? (Area(z) - 0.4999) * 10000 : Area(z);
            // The allowed error is half a unit in the last written decimal, so 5 decimals allow
            // 5e-6.
            EXPECT_NEAR(v, esperado, 0.5 * std::pow(10.0, -Decimales(campo)) + 1e-9)
                << "record " << r << " field " << k;
            EXPECT_GE(Decimales(campo), 5);
        }
        // Field 10 reaches z0 + 0.10, the next record's start. This does not hold for record 40,
        // whose next record is in the tenths scale, or for record 43, the last.
        if (r != 40 && r != 43) { // field 10 repeats the next record's first field
            EXPECT_EQ(reg.mid(84, 8), rs[r].mid(4, 8)) << r;
        }
    }
}

TEST_F(Datos, CuantilesFRegistroPorRegistro)
{
    // F975.VDK is paired with the 0.025 quantile and F025.VDK with the 0.975 quantile.
    for (const auto& [archivo, probabilidad] : {std::pair{"F975.VDK", 0.025}, std::pair{"F025.VDK", 0.975}}) {
        // 51 records of 409 bytes each: fields of 7 characters at offset 8j, each followed by a
        // blank. Field 50 is followed by CR instead, since 8·50 + 7 = 407, and CRLF fills bytes
        // 407 and 408.
        const QList<QByteArray> rs = registros(QLatin1String(archivo), 409);
        ASSERT_EQ(rs.size(), 51) << archivo;
        for (int r = 1; r <= 51; ++r) {
            ASSERT_EQ(rs[r - 1].size(), 409) << archivo << " " << r;
            ASSERT_TRUE(rs[r - 1].endsWith("\r\n")) << archivo << " " << r;
        }
        for (int r = 2; r <= 51; ++r) {
            // Record r holds df1 = 2(r − 1), so record 2 holds 2 and record 51 holds 100. Field j
            // holds df2 = 2j, from 2 to 100.
            const int df1 = 2 * (r - 1);
            for (int j = 1; j <= 50; ++j) {
                const QByteArray campo = rs[r - 1].mid(8 * j, 7); // characters 1 + 8j .. 7 + 8j
                EXPECT_EQ(rs[r - 1].at(8 * j + 7), j < 50 ? ' ' : '\r');
                bool ok = false;
                const double v = campo.trimmed().toDouble(&ok);
                ASSERT_TRUE(ok) << campo.constData();
                const double q = boost::math::quantile(boost::math::fisher_f(df1, 2 * j), probabilidad);
                EXPECT_NEAR(v, q, 0.5 * std::pow(10.0, -Decimales(campo)) + 1e-9)
                    << archivo << " df1 " << df1 << " df2 " << 2 * j;
                EXPECT_GE(Decimales(campo), 4);
            }
        }
    }
}

TEST_F(Datos, NormInvEnLosPuntosConocidos)
{
    // p = 0.5 must give exactly 0, and the two tails must be mirror images.
    ValorArchivo medio = Stat_NormInv(0.5, vdk());
    ASSERT_TRUE(medio.ok()) << medio.error.descripcion.toStdString();
    EXPECT_EQ(medio.valor, 0);
    ValorArchivo alto = Stat_NormInv(0.975, vdk());
    ValorArchivo bajo = Stat_NormInv(0.025, vdk());
    ASSERT_TRUE(alto.ok() && bajo.ok());
    EXPECT_NEAR(alto.valor, 1.96, 1e-4);
    EXPECT_NEAR(bajo.valor, -alto.valor, 1e-12);

    // Over the hundredths records the result is the quantile, up to the interpolation and the six
    // decimals of the areas.
    for (double p = 0.5005; p < 0.99996; p += 0.0173) {
        for (double q : {p, 1 - p}) {
            ValorArchivo z = Stat_NormInv(q, vdk());
            ASSERT_TRUE(z.ok()) << z.error.descripcion.toStdString();
            const double exacto = boost::math::quantile(kNormal, q);
            EXPECT_NEAR(z.valor, exacto, 6e-7 / boost::math::pdf(kNormal, exacto) + 6e-5) << q;
        }
    }
}

TEST_F(Datos, NormInvEnLaRegionDeDecimas)
{
    // b above 0.499968: records 41 and 42, interpolated in tenths of z.
    for (double p : {0.99997, 0.99999, 0.9999995, 1 - 2e-8, 1 - 1.5e-9}) {
        const double b = p - 0.5;
        double z0 = 4, c = 0, d = 0;
        int i = 1;
        // Walks through intervals of 0.1 in z from 4. When i reaches 10 it moves to the next whole
        // z, and because of the ++ it starts again at i = 1. It stops at the first interval whose
        // upper area reaches b.
        for (;; ++i) {
            c = Area(z0 + (i - 1) / 10.0);
            d = Area(z0 + i / 10.0);
            if (b <= d)
                break;
            if (i == 10) {
                z0 += 1;
                i = 0;
            }
        }
        // Example: for p = 0.99997, b = 0.49997 lies between the areas at 4.0 and 4.1, so z ≈ 4 +
        // (0.0000017 / 0.000011) × 0.1 ≈ 4.015.
        const double esperado = z0 + (i - 1) / 10.0 + (b - c) / (d - c) * 0.1;
        // The stored areas carry 1e-10; far out that moves the interpolated z noticeably.
        const double tolerancia = 0.1 * 1.1e-10 / (d - c) + 1e-9;
        for (double signo : {1.0, -1.0}) {
            ValorArchivo z = Stat_NormInv(signo > 0 ? p : 1 - p, vdk());
            ASSERT_TRUE(z.ok()) << z.error.descripcion.toStdString();
            EXPECT_NEAR(z.valor, signo * esperado, tolerancia) << p;
            // Linear interpolation over steps of 0.1 stays within 0.03 of the exact quantile.
            EXPECT_NEAR(z.valor, signo * boost::math::quantile(kNormal, p), 0.03) << p;
        }
    }
}

TEST(NormInv, ExtremosSinAbrirElArchivo)
{
    CarpetaPrueba vacia(false);
    // p within 1e-10 of 0 or 1, or outside [0, 1], returns −6 or 6 without reading the file.
    const std::pair<double, double> casos[] = {{0, -6},        {1, 6},   {1e-10, -6},
                                               {1 - 1e-10, 6}, {-3, -6}, {7, 6}};
    for (auto [p, z] : casos) {
        ValorArchivo r = Stat_NormInv(p, vacia.vdk());
        EXPECT_TRUE(r.ok()) << p;
        EXPECT_EQ(r.valor, z) << p;
    }
    // Any other p needs the file; without it the result is kErrNoEncontrado naming SCacnt.VDK, and
    // valor is 0.
    ValorArchivo r = Stat_NormInv(0.3, vacia.vdk());
    EXPECT_EQ(r.error.numero, kErrNoEncontrado);
    EXPECT_EQ(r.error.descripcion, "File not found: " + vacia.vdk() + "SCacnt.VDK");
    EXPECT_EQ(r.valor, 0);
    // NaN is refused as an argument error.
    EXPECT_EQ(Stat_NormInv(std::nan(""), vacia.vdk()).error.numero, kErrArgumento);
}

TEST_F(Datos, NormInvConArchivoDanado)
{
    const QByteArray bueno = carpeta.lee("SCacnt.VDK");
    // Overwrites field k of the given record, using the same 94-byte record and 8-byte field
    // offsets as above.
    auto conCampo = [&](int registro, int k, const char* texto) {
        QByteArray t = bueno;
        t.replace((registro - 1) * 94 + 4 + 8 * k, 8, texto);
        return t;
    };
    const struct
    {
        const char* caso;
        QByteArray contenido;
        double p;
        long error;
    } casos[] = {
        {"empty", QByteArray(), 0.7, kErrFinDeArchivo},
        {"cut after record 20", bueno.left(20 * 94), 0.99, kErrFinDeArchivo},
        {"cut inside record 2", bueno.left(94 + 50), 0.55, kErrFinDeArchivo},
        {"no tenths records", bueno.left(40 * 94), 0.99999, kErrFinDeArchivo},
        {"LF line ends", QByteArray(bueno).replace("\r\n", "\n"), 0.7, kErrLargoRegistro},
        {"letters in a field", conCampo(3, 10, " abcdefg"), 0.6, kErrTipo},
        {"blank field", conCampo(3, 4, "        "), 0.6, kErrTipo},
        {"areas too small", conCampo(40, 10, " .400000"), 0.99996, kErrTipo},
    };
    // Every failure names the file in its description and leaves valor at 0.
    for (const auto& c : casos) {
        carpeta.escribe("SCacnt.VDK", c.contenido);
        ValorArchivo r = Stat_NormInv(c.p, vdk());
        EXPECT_EQ(r.error.numero, c.error) << c.caso << ": " << r.error.descripcion.toStdString();
        EXPECT_TRUE(r.error.descripcion.contains(vdk() + "SCacnt.VDK")) << c.caso;
        EXPECT_EQ(r.valor, 0) << c.caso;
    }
}

// FCritica clamps df1 and df2 in the caller's variables to 2..100. The cases pin both the clamped
// values and the df1 of the record actually read, which for odd df1 differs from df1.
TEST_F(Datos, FCriticaRecortaLosGradosDelLlamador)
{
    const struct
    {
        const char* codigo;
        int df1, df2;       // passed
        int leido1, leido2; // left in the caller's variables
        int fila;           // df1 of the record read
    } casos[] = {
        {"975", 0, 10, 2, 10, 2}, {"975", 10, 120, 10, 100, 10}, {"025", 120, 120, 100, 100, 100},
        {"025", -5, 1, 2, 2, 2},  {"975", 50, 30, 50, 30, 50},   {"025", 3, 8, 3, 8, 2}, // CInt(2.5) = 2
        {"975", 5, 8, 5, 8, 6},   {"025", 100, 2, 100, 2, 100},
    };
    for (const auto& c : casos) {
        int df1 = c.df1, df2 = c.df2;
        ValorArchivo f = FCritica(QLatin1String(c.codigo), df1, df2, vdk());
        ASSERT_TRUE(f.ok()) << f.error.descripcion.toStdString();
        EXPECT_EQ(df1, c.leido1);
        EXPECT_EQ(df2, c.leido2);
        const double prob = QLatin1String(c.codigo) == QLatin1String("975") ? 0.025 : 0.975;
        const double q = boost::math::quantile(boost::math::fisher_f(c.fila, c.leido2), prob);
        // The relative tolerance keeps large quantiles from failing on their last decimal.
        EXPECT_NEAR(f.valor, q, 5e-6 * std::max(1.0, q)) << c.codigo << " " << c.df1 << " " << c.df2;
    }
}

TEST_F(Datos, FCriticaSinArchivoODatoImposible)
{
    // The clamping happens even when the file is missing: 0 becomes 2 and 400 becomes 100.
    int df1 = 0, df2 = 400;
    ValorArchivo f = FCritica(QStringLiteral("500"), df1, df2, vdk());
    EXPECT_EQ(f.error.numero, kErrNoEncontrado);
    EXPECT_EQ(f.error.descripcion, "File not found: " + vdk() + "F500.VDK");
    EXPECT_EQ(f.valor, 0);
    EXPECT_EQ(df1, 2);
    EXPECT_EQ(df2, 100);

    // An odd df2 points between two fields: refused, not read as a number.
    df1 = 4;
    df2 = 7;
    f = FCritica(QStringLiteral("975"), df1, df2, vdk());
    EXPECT_EQ(f.error.numero, kErrTipo);

    // Keeping 10 records means df1 = 40, which needs record 21, runs past the end.
    QByteArray corto = carpeta.lee("F025.VDK").left(409 * 10);
    carpeta.escribe("F025.VDK", corto);
    df1 = 40;
    df2 = 4;
    EXPECT_EQ(FCritica(QStringLiteral("025"), df1, df2, vdk()).error.numero, kErrFinDeArchivo);
}

TEST_F(Datos, IntervaloBinomialExacto)
{
    using boost::math::ibeta_inv;
    const struct
    {
        int x, n;
        double inferior, superior;
    } casos[] = {
        {0, 10, 0, ibeta_inv(1.0, 10.0, 0.975)},
        {10, 10, ibeta_inv(10.0, 1.0, 0.025), 1},
        {7, 10, ibeta_inv(7.0, 4.0, 0.025), ibeta_inv(8.0, 3.0, 0.975)},
        {1, 30, ibeta_inv(1.0, 30.0, 0.025), ibeta_inv(2.0, 29.0, 0.975)},
        {0, 0, 0, 1},
        {1, 1, ibeta_inv(1.0, 1.0, 0.025), 1},
    };
    for (const auto& c : casos) {
        Intervalo95 r = IntervaloBinomial95(c.x, c.n, vdk());
        ASSERT_TRUE(r.ok()) << r.error.descripcion.toStdString();
        EXPECT_NEAR(r.inferior, c.inferior, 2e-6) << c.x << "/" << c.n;
        EXPECT_NEAR(r.superior, c.superior, 2e-6) << c.x << "/" << c.n;
        if (c.x == 0) {
            EXPECT_EQ(r.inferior, 0);
        }
        if (c.x == c.n) {
            EXPECT_EQ(r.superior, 1);
        }
    }

    // Degrees of freedom above 100 are clamped and the clamped values enter the formula.
    Intervalo95 r = IntervaloBinomial95(60, 70, vdk());
    ASSERT_TRUE(r.ok());
    const double f1 = boost::math::quantile(boost::math::fisher_f(100, 22), 0.025);
    const double f2 = boost::math::quantile(boost::math::fisher_f(100, 20), 0.975);
    EXPECT_NEAR(r.inferior, 100 * f1 / (22 + 100 * f1), 2e-6);
    EXPECT_NEAR(r.superior, 100 * f2 / (20 + 100 * f2), 2e-6);
}

TEST(IntervaloBinomial, ErroresDelArchivoYDelArgumento)
{
    CarpetaPrueba vacia(false);
    // Without the tables the error names F975.VDK, while 0/0 still succeeds. x above n or below 0
    // is an argument error.
    Intervalo95 r = IntervaloBinomial95(3, 10, vacia.vdk());
    EXPECT_EQ(r.error.numero, kErrNoEncontrado);
    EXPECT_TRUE(r.error.descripcion.endsWith("F975.VDK"));
    EXPECT_TRUE(IntervaloBinomial95(0, 0, vacia.vdk()).ok()); // no file needed
    EXPECT_EQ(IntervaloBinomial95(11, 10, vacia.vdk()).error.numero, kErrArgumento);
    EXPECT_EQ(IntervaloBinomial95(-1, 10, vacia.vdk()).error.numero, kErrArgumento);
}
