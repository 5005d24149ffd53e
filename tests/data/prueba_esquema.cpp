/*
 * Tests the table descriptions, the connection-string round trip and the schema upgrade on SQLite
 * and PostgreSQL. CreaVersion1 builds a database with only the version-1 tables and fills them.
 * Filas takes a text snapshot of those tables, so a test can compare the rows before and after
 * AseguraIndices, ActualizaEsquema, an import or ReparaBaseLocal. The parameterised fixture
 * VersionesEsquema gives each test a fresh database per engine. The tests also check that a later
 * version, or a step that fails, leaves the database unchanged.
 */
#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "Esquema.h"
#include "Importacion.h"
#include "Recordset.h"
#include "Reparacion.h"
#include "VersionEsquema.h"

#include "BasePrueba.h"
#include "ImprimeQt.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace kem;

// Each count is the header columns plus the reading columns; for example ESTU is 18 + 90 + 20 + 9
// + 1 = 138 and LINE is 13 + 10 + 250 + 8 = 281.
TEST(Esquema, ColumnasPorTabla)
{
    // Header columns plus every reading column of the patterns at their largest counts.
    const std::pair<const char*, int> cuentas[] = {
        {"TIPO", 2 + 20},
        {"INST", 26},
        {"CONE", 14},
        {"ESTU", 18 + 3 * 3 * 10 + 2 * 10 + 9 + 1},
        {"BIAS", 15 + 25 * 5},
        {"STAB", 16 + 25 + 25 * 5},
        {"CALI", 21 + 10 + 10 * 12 + 10 + 10},
        {"LINE", 13 + 10 + 10 * 25 + 8},
    };
    // Eight tables in all, of which seven are at version 1; later tests check that count through
    // Filas.
    ASSERT_EQ(EsquemaKem().size(), 8);
    for (auto [nombre, n] : cuentas) {
        const TablaEsquema* t = TablaKem(QString::fromLatin1(nombre));
        ASSERT_TRUE(t) << nombre;
        EXPECT_EQ(t->columnas.size(), n) << nombre;
        QSet<QString> vistos;
        // Names are compared in upper case, so two columns that differ only in case also count as
        // a repeat. The comma expression adds each name to the set only after the check.
        for (const ColumnaEsquema& c : t->columnas)
            EXPECT_TRUE(!vistos.contains(c.nombre.toUpper()) && (vistos.insert(c.nombre.toUpper()), true))
                << nombre << " repeats " << c.nombre.toStdString();
        // Every table needs a key column that exists and is text, because Filas orders by it and
        // the rows are found by it.
        ASSERT_TRUE(t->columna(t->clave)) << nombre;
        EXPECT_EQ(t->columna(t->clave)->tipo, TipoColumna::Texto);
        // PostgreSQL takes at most 1600 columns in a table, SQLite 2000.
        EXPECT_LE(t->columnas.size(), 1600) << nombre;
        // Nothing newer than the program knows, and no column older than its table.
        EXPECT_LE(t->version, kVersionEsquema) << nombre;
        // A column may be added in a later version than its table, but never before the table or
        // beyond the program's version.
        for (const ColumnaEsquema& c : t->columnas)
            EXPECT_TRUE(c.version >= t->version && c.version <= kVersionEsquema) << c.nombre.toStdString();
    }
    // LINE is the one table above version 1, so CreaVersion1 and Filas leave it out.
    EXPECT_EQ(TablaKem("LINE")->version, 2);
    EXPECT_EQ(TablaKem("ESTU")->version, 1);
}

TEST(Esquema, NombresYTipos)
{
    // ancho is the expected width; it is 0 for number, date and memo columns, which have no width.
    const struct
    {
        const char *tabla, *columna;
        TipoColumna tipo;
        int ancho;
    } casos[] = {
        {"ESTU", "estuA101", TipoColumna::Numero, 0},  {"ESTU", "ESTUE110", TipoColumna::Numero, 0},
        {"ESTU", "ESTUC310", TipoColumna::Numero, 0},  {"ESTU", "ESTUACC3", TipoColumna::Texto, 50},
        {"ESTU", "ESTUACRE", TipoColumna::Texto, 50},  {"ESTU", "ESTUOBSER", TipoColumna::Memo, 0},
        {"BIAS", "BIASNUMER", TipoColumna::Texto, 10}, {"BIAS", "Bias255", TipoColumna::Numero, 0},
        {"STAB", "STABFEC25", TipoColumna::Fecha, 0},  {"STAB", "STAB011", TipoColumna::Numero, 0},
        {"CALI", "CaliR1012", TipoColumna::Numero, 0}, {"CALI", "CALIU10", TipoColumna::Texto, 14},
        {"CALI", "CaliA01", TipoColumna::Texto, 1},    {"INST", "InstClave", TipoColumna::Texto, 15},
        {"LINE", "LINENUMER", TipoColumna::Texto, 10}, {"LINE", "LINEFECHA", TipoColumna::Fecha, 0},
        {"LINE", "LINEINSTR", TipoColumna::Texto, 15}, {"LINE", "LINEREALI", TipoColumna::Texto, 20},
        {"LINE", "LINEPRODU", TipoColumna::Texto, 30}, {"LINE", "LINECARAC", TipoColumna::Texto, 30},
        {"LINE", "LINEUNIDA", TipoColumna::Texto, 8},  {"LINE", "LINEOBSER", TipoColumna::Memo, 0},
        {"LINE", "LINEMETOD", TipoColumna::Texto, 2},  {"LINE", "LINENPART", TipoColumna::Numero, 0},
        {"LINE", "LINENLECT", TipoColumna::Numero, 0}, {"LINE", "LINEVPROC", TipoColumna::Numero, 0},
        {"LINE", "LINEDECIM", TipoColumna::Numero, 0}, {"LINE", "LINEP10", TipoColumna::Numero, 0},
        {"LINE", "LINER0101", TipoColumna::Numero, 0}, {"LINE", "LINER1025", TipoColumna::Numero, 0},
        {"INST", "INSTULKEM", TipoColumna::Fecha, 0},  {"INST", "INSTCONEX", TipoColumna::Texto, 11},
        {"TIPO", "FUE10", TipoColumna::Texto, 50},     {"CONE", "TABLA", TipoColumna::Texto, 1},
    };
    for (const auto& c : casos) {
        const ColumnaEsquema* col =
            TablaKem(QString::fromLatin1(c.tabla))->columna(QString::fromLatin1(c.columna));
        ASSERT_TRUE(col) << c.tabla << "." << c.columna;
        EXPECT_EQ(col->tipo, c.tipo) << c.columna;
        EXPECT_EQ(col->ancho, c.ancho) << c.columna;
    }
    EXPECT_FALSE(TablaKem("ESTU")->columna("ESTUD201")); // appraisers D and E have one trial
    // Each name one step past the last generated index must not exist.
    EXPECT_FALSE(TablaKem("ESTU")->columna("ESTUA111"));
    // LINE readings run to 10 and 25 in their two index ranges, as in the 10 * 25 of its count.
    EXPECT_FALSE(TablaKem("LINE")->columna("LINER1026"));
    // The linearity's results are saved as the texts shown.
    for (const char* c : {"LINEPENDI", "LINEORDEN", "LINEDESVE", "LINEDETER", "LINELINEA", "LINEPCLIN",
                          "LINESESGO", "LINEDIAGN"}) {
        const ColumnaEsquema* col = TablaKem("LINE")->columna(QString::fromLatin1(c));
        ASSERT_TRUE(col) << c;
        EXPECT_EQ(col->tipo, TipoColumna::Texto) << c;
        EXPECT_EQ(col->ancho, 255) << c;
    }
    EXPECT_FALSE(TablaKem("LINE")->columna("LINER1101"));
    QStringList indicesLine;
    // Each index is a list of column names; only the first column of each is compared.
    for (const QStringList& i : TablaKem("LINE")->indices)
        indicesLine.append(i.first());
    EXPECT_EQ(indicesLine, QStringList({"LINEFECHA", "LINEINSTR"}));
    // codigoTipo maps a memo column to the non-sortable code and a number column to double.
    EXPECT_EQ(TablaKem("ESTU")->columna("ESTUOBSER")->codigoTipo(), kTipoNoOrdenable);
    EXPECT_EQ(TablaKem("ESTU")->columna("ESTUNOPER")->codigoTipo(), kTipoDoble);
}

TEST(Esquema, CadenaDeConexionIdaYVuelta)
{
    // The local path holds a semicolon, which checks that ArmaCadenaConexion escapes its separator
    // so LeeCadenaConexion can split the string again.
    const ParametrosConexion casos[] = {
        {kConexionLocal, "/datos/con;punto y coma/", "", "", "", "x"},
        {kConexionServidor, "", "db.planta:5433", "KEM2018", "kem", "Kem2018!"},
    };
    for (const ParametrosConexion& p : casos) {
        ParametrosConexion r = LeeCadenaConexion(ArmaCadenaConexion(p));
        EXPECT_EQ(r.tipo, p.tipo);
        EXPECT_EQ(r.rutaBD, p.rutaBD);
        EXPECT_EQ(r.servidor, p.servidor);
        EXPECT_EQ(r.catalogo, p.catalogo);
        EXPECT_EQ(r.usuario, p.usuario);
        // The password is only required to survive for a server connection.
        if (p.tipo == kConexionServidor)
            EXPECT_EQ(r.claveBD, p.claveBD);
    }
}

namespace {

// A database as the builds before schema versions made it: the seven tables, no version, two rows
// in each table with every column filled.
void CreaVersion1(QSqlDatabase& db)
{
    for (const TablaEsquema& t : EsquemaKem()) {
        if (t.version != 1)
            continue;
        // SqlCreaTabla may return several statements for one table; each must succeed before any
        // row is inserted.
        for (const QString& sql : SqlCreaTabla(t, MotorDe(db), 1))
            ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
    }
    for (const TablaEsquema& t : EsquemaKem()) {
        if (t.version != 1)
            continue;
        for (int fila = 1; fila <= 2; ++fila) {
            QStringList nombres, marcas;
            QVariantList valores;
            for (int i = 0; i < t.columnas.size(); ++i) {
                const ColumnaEsquema& c = t.columnas[i];
                nombres.append(c.nombre);
                marcas.append("?");
                switch (c.tipo) {
                case TipoColumna::Texto:
                    // The key is K1 or K2, so ORDER BY key in Filas gives a fixed order. Other
                    // texts carry an ñ to test the encoding, and they are cut to the column width.
                    valores.append(
                        (c.nombre == t.clave ? QString("K%1").arg(fila) : QString("ñ%1-%2").arg(fila).arg(i))
                            .left(c.ancho));
                    break;
                case TipoColumna::Memo:
                    valores.append(QString("Línea %1\nsegunda").arg(fila));
                    break;
                case TipoColumna::Numero:
                    // Row 2, column 5 gives 2005.125; the fraction .125 is exact in binary, so the
                    // value compares equal after the round trip.
                    valores.append(fila * 1000 + i + 0.125);
                    break;
                case TipoColumna::Fecha:
                    // The month is the row number and the day is 1 + i % 28, which is valid in any
                    // month; for example i = 30 gives day 3 and minute 30.
                    valores.append(QDateTime(QDate(2024, fila, 1 + i % 28), QTime(10, i % 60, 5)));
                    break;
                }
            }
            QSqlQuery q(db);
            // Positional markers are bound in column order by the loop below.
            ASSERT_TRUE(q.prepare("INSERT INTO " + t.nombre + " (" + nombres.join(", ") + ") VALUES (" +
                                  marcas.join(", ") + ")"));
            for (const QVariant& v : valores)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << t.nombre.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
}

// Every row of every version-1 table, as text, by table.
QMap<QString, QStringList> Filas(QSqlDatabase& db)
{
    QMap<QString, QStringList> r;
    for (const TablaEsquema& t : EsquemaKem()) {
        if (t.version != 1)
            continue;
        QSqlQuery q(db);
        // If the SELECT fails, the error text becomes the table's only entry, so a later
        // comparison fails and shows the reason.
        if (!q.exec("SELECT * FROM " + t.nombre + " ORDER BY " + t.clave)) {
            r.insert(t.nombre, {q.lastError().text()});
            continue;
        }
        QStringList filas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos.append(q.record().fieldName(i).toUpper() + "=" + q.value(i).toString());
            filas.append(campos.join("|"));
        }
        r.insert(t.nombre, filas);
    }
    return r;
}

bool TieneTabla(QSqlDatabase& db, const QString& tabla)
{
    // The match ignores case for the same reason.
    for (const QString& t : db.tables())
        if (t.compare(tabla, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class VersionesEsquema : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // If the database cannot be created, the test fails in CI and is skipped elsewhere.
        if (!base.Crea(false)) {
            if (BasePrueba::enCI())
                FAIL() << "no PostgreSQL server for the tests (KEM_PRUEBA_PG)";
            GTEST_SKIP() << "no PostgreSQL server (KEM_PRUEBA_PG)";
        }
        // For SQLite, an empty Kem2018.db is created in the test folder. The handle is cleared
        // before removeDatabase so the connection is no longer in use when it is removed.
        if (GetParam() == Motor::SQLite) {
            // An empty file where the program looks for it.
            QSqlDatabase vacia = QSqlDatabase::addDatabase("QSQLITE", "kem-vacia");
            vacia.setDatabaseName(base.carpeta() + "Kem2018.db");
            ASSERT_TRUE(vacia.open());
            vacia.close();
            vacia = QSqlDatabase();
            QSqlDatabase::removeDatabase("kem-vacia");
        }
    }
    // The member is built with the engine parameter before SetUp runs.
    BasePrueba base{GetParam()};
};

TEST_P(VersionesEsquema, UnaBaseAnteriorSeActualizaSinPerderFilas)
{
    QSqlDatabase db = base.db();
    CreaVersion1(db);
    const QMap<QString, QStringList> antes = Filas(db);
    ASSERT_EQ(antes.size(), 7);
    ASSERT_EQ(antes.value("ESTU").size(), 2);
    EXPECT_EQ(LeeVersionEsquema(db), 1);
    // Before the upgrade, only the version-2 table LINE is missing.
    EXPECT_EQ(TablasQueFaltan(db), QStringList{"LINE"});

    // What the start-up runs for a user who may write.
    AseguraIndices(db);
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema);
    // The upgrade must keep every value of every row, field by field.
    EXPECT_EQ(Filas(db), antes);
    EXPECT_TRUE(TablasQueFaltan(db).isEmpty());
    EXPECT_TRUE(IndicesQueFaltan(db).isEmpty());
    // ActualizaEsquema returns the version it found, so a second call reports the current one and
    // has nothing to do.
    EXPECT_EQ(ActualizaEsquema(db), kVersionEsquema); // once is enough

    // The new table takes a whole study.
    {
        // The inner block ends the writing recordset before a new one reads the row back.
        Recordset rs(db, "LINE");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("LINENUMER", "L-1");
        rs.Pon("LINEMETOD", "LN");
        rs.Pon("LINENPART", 10);
        rs.Pon("LINEP10", 12.5);
        rs.Pon("LINER1025", 12.75);
        rs.Actualiza();
    }
    Recordset rs(db, "LINE");
    rs.Abre();
    ASSERT_TRUE(rs.Busca(Filtro::Clave("LINENUMER", "L-1")));
    EXPECT_EQ(rs.Valor("LINEMETOD").toString(), "LN");
    EXPECT_DOUBLE_EQ(rs.Valor("LINER1025").toDouble(), 12.75);
}

TEST_P(VersionesEsquema, UnaTablaIncompletaRecibeLasColumnasQueLeFaltan)
{
    // A version-1 database where the new table was made with two of its columns.
    QSqlDatabase db = base.db();
    CreaVersion1(db);
    ASSERT_TRUE(QSqlQuery(db).exec(
        "CREATE TABLE LINE (LINENUMER VARCHAR(10) NOT NULL PRIMARY KEY, LINEINSTR VARCHAR(15))"));
    ASSERT_TRUE(QSqlQuery(db).exec("INSERT INTO LINE (LINENUMER, LINEINSTR) VALUES ('L-0', 'CAL-7')"));
    // The partial LINE table does not raise the version read, so the upgrade starts from 1 and
    // completes the table.
    EXPECT_EQ(ActualizaEsquema(db), 1);
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema);
    EXPECT_TRUE(IndicesQueFaltan(db).isEmpty());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT * FROM LINE WHERE 1 = 0"));
    // Every missing column has been added next to the two that were there.
    EXPECT_EQ(q.record().count(), TablaKem("LINE")->columnas.size());
    ASSERT_TRUE(q.exec("SELECT LINEINSTR, LINER1025 FROM LINE WHERE LINENUMER = 'L-0'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "CAL-7");
    // The row that was already there keeps its value, and the new columns are null in it.
    EXPECT_TRUE(q.value(1).isNull());
}

TEST_P(VersionesEsquema, UnaBaseNuevaNaceEnLaVersionActual)
{
    QSqlDatabase db = base.db();
    // A blank database reads as version 0, and the upgrade creates everything directly at the
    // current version.
    EXPECT_EQ(LeeVersionEsquema(db), 0);
    EXPECT_EQ(ActualizaEsquema(db), 0);
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema);
    EXPECT_TRUE(TablasQueFaltan(db).isEmpty());
    EXPECT_TRUE(IndicesQueFaltan(db).isEmpty());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT count(*) FROM " + kTablaVersion));
    ASSERT_TRUE(q.next());
    // The version table holds exactly one row.
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_P(VersionesEsquema, UnaVersionPosteriorSeRechazaSinTocarla)
{
    QSqlDatabase db = base.db();
    ActualizaEsquema(db);
    // The stored version is set one above what the program knows.
    ASSERT_TRUE(QSqlQuery(db).exec("UPDATE " + kTablaVersion + " SET " + kColumnaVersion + " = " +
                                   QString::number(kVersionEsquema + 1)));
    // A row is inserted so that the before-and-after snapshot has data to compare.
    ASSERT_TRUE(QSqlQuery(db).exec("INSERT INTO INST (INSTCLAVE) VALUES ('I-1')"));
    const QMap<QString, QStringList> antes = Filas(db);
    const QString mensaje = TextoVersionPosterior(kVersionEsquema + 1, kVersionEsquema);
    EXPECT_TRUE(mensaje.contains(QString::number(kVersionEsquema + 1)));
    // Both entry points must throw ErrorDatos with the same message, and neither may change the
    // version or the rows.
    for (const auto& intento : {std::function<void()>([&] { ActualizaEsquema(db); }),
                                std::function<void()>([&] { AseguraIndices(db); })}) {
        try {
            intento();
            ADD_FAILURE() << "a later version was accepted";
        } catch (const ErrorDatos& e) {
            EXPECT_EQ(e.descripcion(), mensaje);
        }
    }
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema + 1);
    EXPECT_EQ(Filas(db), antes);
    // Nobody opens it afterwards.
    CierraBaseDatos(base.cadena());
    try {
        base.db();
        ADD_FAILURE() << "a later version was opened";
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.numero(), kErrFormatoNoReconocido);
        EXPECT_EQ(e.descripcion(), mensaje);
    }
}

TEST_P(VersionesEsquema, UnPasoFallidoDejaLaVersionYLasTablas)
{
    QSqlDatabase db = base.db();
    CreaVersion1(db);
    const QMap<QString, QStringList> antes = Filas(db);
    // The step creates the new table and then fails.
    QVector<PasoEsquema> pasos = PasosEsquema();
    // Only one upgrade step exists, from version 1 to 2.
    ASSERT_EQ(pasos.size(), 1);
    const auto real = pasos[0].sentencias;
    // The wrapped step runs the real statements and then one on a table that does not exist. The
    // table is created first, so the test can see it removed again.
    pasos[0].sentencias = [real](QSqlDatabase& d) {
        return real(d) + QStringList{"INSERT INTO NO_EXISTE VALUES (1)"};
    };
    try {
        ActualizaEsquema(db, pasos);
        ADD_FAILURE() << "the failed step was not reported";
    } catch (const ErrorDatos& e) {
        // The version tried and the one kept, then the engine's reason.
        const QString primera = e.descripcion().section('\n', 0, 0);
        // The first line of the message names both versions, and the engine's own error follows
        // it.
        EXPECT_TRUE(primera.contains("2") && primera.contains("1")) << primera.toStdString();
        EXPECT_TRUE(e.descripcion().contains("NO_EXISTE", Qt::CaseInsensitive))
            << e.descripcion().toStdString();
    }
    EXPECT_EQ(LeeVersionEsquema(db), 1);
    // Neither LINE nor the version table remains, so the statements of the step are undone
    // together.
    EXPECT_FALSE(TieneTabla(db, "LINE"));
    EXPECT_FALSE(TieneTabla(db, kTablaVersion));
    EXPECT_EQ(Filas(db), antes);
    // The next start-up tries again.
    EXPECT_EQ(ActualizaEsquema(db), 1);
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema);
}

TEST_P(VersionesEsquema, LaImportacionActualizaElDestino)
{
    QSqlDatabase db = base.db();
    CreaVersion1(db);
    // The source is an in-memory SQLite database with a single INST row.
    QSqlDatabase vacia = QSqlDatabase::addDatabase("QSQLITE", "kem-fuente");
    vacia.setDatabaseName(":memory:");
    ASSERT_TRUE(vacia.open());
    ASSERT_TRUE(QSqlQuery(vacia).exec("CREATE TABLE INST (INSTCLAVE VARCHAR(15), INSTDESCR VARCHAR(40))"));
    ASSERT_TRUE(QSqlQuery(vacia).exec("INSERT INTO INST VALUES ('NUEVO', 'Calibrador')"));
    {
        auto fuente = FuenteSql(vacia, "KEM2018.MDB");
        // r.detenida tells whether the import stopped; r.error holds the reason.
        const ResumenImportacion r = ImportaBase(db, *fuente, MapasImportacion(VersionOrigen::Windows2018));
        EXPECT_FALSE(r.detenida) << r.error.toStdString();
    }
    // The handle is cleared before removeDatabase so the connection is no longer in use.
    vacia.close();
    vacia = QSqlDatabase();
    QSqlDatabase::removeDatabase("kem-fuente");
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema);
    EXPECT_TRUE(TablasQueFaltan(db).isEmpty());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT count(*) FROM INST"));
    ASSERT_TRUE(q.next());
    // The expected 3 is the two rows from CreaVersion1 plus the one imported row.
    EXPECT_EQ(q.value(0).toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Motores, VersionesEsquema, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Motor::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST(VersionesEsquema, LaReparacionActualizaUnaBaseSinLine)
{
    // This test runs on SQLite only, on a file at the path the program uses.
    BasePrueba base(Motor::SQLite);
    ASSERT_TRUE(base.Crea(false));
    QMap<QString, QStringList> antes;
    {
        // The version-1 file is built over its own connection, which is closed and removed before
        // ReparaBaseLocal opens the file.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "kem-v1");
        db.setDatabaseName(base.carpeta() + "Kem2018.db");
        ASSERT_TRUE(db.open());
        CreaVersion1(db);
        antes = Filas(db);
        db.close();
    }
    QSqlDatabase::removeDatabase("kem-v1");
    ReparaBaseLocal(base.cadena());
    QSqlDatabase db = base.db();
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema);
    EXPECT_TRUE(TablasQueFaltan(db).isEmpty());
    // The repair must upgrade to the current version and keep every row.
    EXPECT_EQ(Filas(db), antes);
}

} // namespace
