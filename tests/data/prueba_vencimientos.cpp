// Due-date reminders: the query on both engines, the groups, the indexes and the settings file.
#include "BaseDatos.h"
#include "Recordset.h"
#include "Vencimientos.h"

#include "BasePrueba.h"
#include "ImprimeQt.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kem;

namespace {

// A fixed day keeps the groups independent of when the tests run.
const QDate kHoy(2026, 12, 13);

TEST(Vencimientos, GruposDeUnaFecha)
{
    // Earlier than hoy is overdue, hoy through the end of its month is this month, and later dates
    // in these cases fall in the next group, including one 30 days after the end of January.
    const std::tuple<QDate, QDate, GrupoVencimiento> casos[] = {
        {QDate(2001, 5, 5), kHoy, GrupoVencimiento::Vencido},
        {kHoy.addDays(-1), kHoy, GrupoVencimiento::Vencido},
        {kHoy, kHoy, GrupoVencimiento::EsteMes},
        {QDate(2026, 12, 31), kHoy, GrupoVencimiento::EsteMes},
        {QDate(2027, 1, 1), kHoy, GrupoVencimiento::MesSiguiente},
        {QDate(2027, 1, 12), kHoy, GrupoVencimiento::MesSiguiente},
        // 30 days after the last of January reach into March: still the next group.
        {QDate(2027, 3, 2), QDate(2027, 1, 31), GrupoVencimiento::MesSiguiente},
        {QDate(2026, 12, 1), QDate(2027, 12, 13), GrupoVencimiento::Vencido}, // same month, other year
    };
    for (auto [fecha, hoy, grupo] : casos)
        EXPECT_EQ(GrupoDe(fecha, hoy), grupo) << fecha.toString(Qt::ISODate).toStdString();
}

// Each parameterised test runs once per database engine.
class LecturaVencimientos : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override { KEM_BASE_O_SALTA(base); }
    BasePrueba base{GetParam()};

    // Description and location are built from the key so the checks can rebuild them for every
    // entry.
    void agrega(const QString& clave, const QVariant& prcal, const QVariant& prkem)
    {
        Recordset rs(base.db(), "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", clave);
        rs.Pon("INSTDESCR", "Descr " + clave);
        rs.Pon("INSTLOCAL", "Lab " + clave);
        rs.Pon("INSTPRCAL", prcal);
        rs.Pon("INSTPRKEM", prkem);
        rs.Actualiza();
    }
};

TEST_P(LecturaVencimientos, UnaConsultaPorFechaConSusGrupos)
{
    agrega("H", QDate(2001, 5, 5), QVariant());
    agrega("A", kHoy.addDays(-1), kHoy.addDays(200));
    agrega("B", QVariant(), kHoy);
    agrega("C", QDate(2026, 12, 31), QDate(2027, 1, 1));
    agrega("D", kHoy.addDays(30), kHoy.addDays(31)); // the 31st day is left out
    // A time of day on the 30th day still counts as that day.
    agrega("F", QDateTime(kHoy.addDays(30), QTime(15, 30)), QVariant());
    agrega("E", QVariant(), QVariant());
    if (GetParam() == Motor::SQLite)
        QSqlQuery(base.db()).exec("UPDATE INST SET INSTPRCAL = '', INSTPRKEM = '' WHERE INSTCLAVE = 'E'");

    using G = GrupoVencimiento;
    using T = TipoVencimiento;
    // A record gives one entry per date in range, so C appears twice; H's missing Kem date and D's
    // Kem date on day 31 give none, and the entries are expected in this order.
    const std::tuple<const char*, T, QDate, G> esperados[] = {
        {"H", T::Calibracion, QDate(2001, 5, 5), G::Vencido},
        {"A", T::Calibracion, kHoy.addDays(-1), G::Vencido},
        {"B", T::Kem, kHoy, G::EsteMes},
        {"C", T::Calibracion, QDate(2026, 12, 31), G::EsteMes},
        {"C", T::Kem, QDate(2027, 1, 1), G::MesSiguiente},
        {"D", T::Calibracion, kHoy.addDays(30), G::MesSiguiente},
        {"F", T::Calibracion, kHoy.addDays(30), G::MesSiguiente},
    };
    const QVector<Vencimiento> r = LeeVencimientos(base.db(), kHoy);
    ASSERT_EQ(r.size(), std::size(esperados));
    for (int i = 0; i < r.size(); ++i) {
        auto [clave, tipo, fecha, grupo] = esperados[i];
        EXPECT_EQ(r[i].clave, clave) << i;
        EXPECT_EQ(r[i].tipo, tipo) << i;
        EXPECT_EQ(r[i].fecha, fecha) << i;
        EXPECT_EQ(r[i].grupo, grupo) << i;
        EXPECT_EQ(r[i].descripcion, QStringLiteral("Descr ") + clave);
        EXPECT_EQ(r[i].localizacion, QStringLiteral("Lab ") + clave);
    }
    // Fewer days ahead narrow the list; overdue dates stay.
    EXPECT_EQ(LeeVencimientos(base.db(), kHoy, 0).size(), 3);
}

// The name generator gives each instance a readable engine name.
INSTANTIATE_TEST_SUITE_P(Motores, LecturaVencimientos, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Motor::SQLite ? "SQLite" : "PostgreSQL";
                         });

// A local file that lacks the date indexes gets them at start-up, and the query reads through them.
TEST(Vencimientos, IndicesDeFechaAlAbrir)
{
    BasePrueba base(Motor::SQLite);
    // Crea builds the full schema, and the two date indexes are then dropped to leave a file
    // without them.
    ASSERT_TRUE(base.Crea());
    {
        QSqlQuery q(base.db());
        ASSERT_TRUE(q.exec("DROP INDEX IX_INST_INSTPRCAL"));
        ASSERT_TRUE(q.exec("DROP INDEX IX_INST_INSTPRKEM"));
    }
    // Closing the connection lets AseguraIndices meet the file as it would at start-up; it reports
    // two indexes created.
    CierraBaseDatos(base.cadena());
    QSqlDatabase db = base.db();
    EXPECT_EQ(AseguraIndices(db), 2);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT count(*) FROM sqlite_master WHERE name IN "
                       "('IX_INST_INSTPRCAL', 'IX_INST_INSTPRKEM')"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);

    // The plan of a two-branch range query must name both indexes; on SQLite column 3 of each plan
    // row holds its detail text.
    ASSERT_TRUE(q.exec("EXPLAIN QUERY PLAN SELECT INSTCLAVE FROM INST WHERE INSTPRCAL >= '0100-01-01' AND "
                       "INSTPRCAL < '2027-01-13' UNION ALL SELECT INSTCLAVE FROM INST WHERE INSTPRKEM >= "
                       "'0100-01-01' AND INSTPRKEM < '2027-01-13'"));
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + u'\n';
    EXPECT_TRUE(plan.contains("IX_INST_INSTPRCAL") && plan.contains("IX_INST_INSTPRKEM"))
        << plan.toStdString();
}

TEST(Vencimientos, ArchivoDeAvisos)
{
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/" + kArchivoAvisos;
    // Before any save there is no file, and the reminders still show.
    EXPECT_TRUE(LeeMostrarAvisos(ruta)); // no file yet
    // Each save writes "0" or "1" as the file's line; the last case goes back to false to show the
    // file being overwritten.
    const std::pair<bool, const char*> casos[] = {{false, "0"}, {true, "1"}, {false, "0"}};
    for (auto [mostrar, linea] : casos) {
        ASSERT_TRUE(GuardaMostrarAvisos(ruta, mostrar));
        EXPECT_EQ(LeeMostrarAvisos(ruta), mostrar);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().trimmed(), QByteArray(linea));
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\n");
    f.close();
    EXPECT_TRUE(LeeMostrarAvisos(ruta)); // anything but "0" shows the window
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(GuardaMostrarAvisos(dir.path() + "/no/existe/" + kArchivoAvisos, false));
}

} // namespace
