// The data layer on both engines: the same cases against SQLite and PostgreSQL.
#include "BaseDatos.h"
#include "ConsultaLista.h"
#include "Instrumentos.h"
#include "Recordset.h"
#include "Reparacion.h"
#include "VersionEsquema.h"

#include "BasePrueba.h"
#include "ImprimeQt.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <thread>

using namespace kem;

namespace {

// Parameterised over the engine, so each TEST_P runs once on SQLite and once on PostgreSQL; the
// BasePrueba member is built from the parameter in the constructor, before SetUp hands it to
// KEM_BASE_O_SALTA.
class Datos : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override { KEM_BASE_O_SALTA(base); }
    BasePrueba base{GetParam()};

    // Adds instruments with the given keys and descriptions.
    void agregaInstrumentos(const QList<std::pair<QString, QString>>& filas)
    {
        // One record set serves every row: each pair goes through AgregaNuevo, Pon and Actualiza,
        // the order every insert in these tests keeps.
        Recordset rs(base.db(), "INST");
        rs.Abre();
        for (const auto& [clave, descr] : filas) {
            rs.AgregaNuevo();
            rs.Pon("InstClave", clave);
            rs.Pon("INSTDESCR", descr);
            rs.Actualiza();
        }
    }

    // Returns the number of the ErrorDatos that f throws, or 0 when it throws none; any other
    // exception passes on to the test.
    long numeroDeError(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ErrorDatos& e) {
            return e.numero();
        }
        return 0;
    }
};

TEST_P(Datos, TablasCreadasYNombresSinMayusculas)
{
    QSqlDatabase db = base.db();
    // A fresh base must hold every table of the catalogue.
    EXPECT_TRUE(TablasQueFaltan(db).isEmpty());

    // The table is named in lower case and the columns in mixed case, so names must match
    // regardless of case.
    Recordset rs(db, "bias");
    rs.Abre();
    EXPECT_EQ(rs.Cuenta(), 0);
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    rs.AgregaNuevo();
    rs.Pon("BiasNUMER", "B-1");
    rs.Pon("biasfecha", QDate(2026, 12, 13));
    rs.Pon("BIAS011", "0.25"); // typed text becomes a number
    rs.Pon("BiasTOLER", "");   // empty typed text becomes null
    rs.Actualiza();

    // Opening again with a key filter replaces the set with the matching rows only.
    rs.Abre(Filtro::Clave("BIASNUMER", "B-1"));
    ASSERT_EQ(rs.Cuenta(), 1);
    EXPECT_EQ(rs.Valor("BiasNUMER").toString(), "B-1");
    EXPECT_EQ(rs.Valor("BIASFECHA").toDate(), QDate(2026, 12, 13));
    EXPECT_DOUBLE_EQ(rs.Valor("bias011").toDouble(), 0.25);
    EXPECT_EQ(rs.Texto("BiasTOLER"), "");
    EXPECT_EQ(rs.Texto("Bias255"), ""); // untouched reading columns stay null
    EXPECT_EQ(rs.Texto("BiasOBSER"), "");
    // The first column, read by position, holds the key written above.
    EXPECT_EQ(rs.Valor(0).toString(), "B-1");
}

TEST_P(Datos, FechasNulasYConHora)
{
    Recordset rs(base.db(), "INST");
    rs.Abre();
    rs.AgregaNuevo();
    rs.Pon("INSTCLAVE", "I1");
    // A date typed as day/month/year text is stored as a date.
    rs.Pon("INSTULCAL", "13/12/2026");
    rs.Pon("INSTPRCAL", QDateTime(QDate(2027, 1, 2), QTime(8, 30)));
    rs.Actualiza();
    // Requery reads the stored row back, so the checks see what the engine kept and not what was
    // set.
    rs.Requery();
    EXPECT_EQ(rs.Valor("INSTULCAL").toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(rs.Valor("INSTPRCAL").toDateTime(), QDateTime(QDate(2027, 1, 2), QTime(8, 30)));
    EXPECT_EQ(rs.Texto("INSTULKEM"), "");
    // An untouched date column reads as empty text and as a null value.
    EXPECT_TRUE(rs.Valor("INSTPRKEM").isNull());
}

TEST_P(Datos, FiltrosTomanElTextoLiteralmente)
{
    // Each key holds one character that SQL or a LIKE pattern treats specially: a quote, %, _ or a
    // backslash, plus two keys differing only in case.
    agregaInstrumentos({{"O'Brien", "comilla"},
                        {"50%", "por ciento"},
                        {"A_B", "guion bajo"},
                        {"AXB", "sin guion"},
                        {"C:\\x", "diagonal"},
                        {"abc", "minusculas"},
                        {"ABCD", "mayusculas"}});
    Recordset rs(base.db(), "INST");
    // Filter values match as literal text: Como ignores case and treats _ and % as themselves,
    // Empieza and Contiene match a case-insensitive prefix and substring, and a value written as
    // SQL syntax matches no row.
    const struct
    {
        Comparacion comp;
        const char* valor;
        QStringList claves;
    } casos[] = {
        {Comparacion::Igual, "O'Brien", {"O'Brien"}},
        {Comparacion::Igual, "' OR '1'='1", {}},
        {Comparacion::Como, "50%", {"50%"}},
        {Comparacion::Como, "a_b", {"A_B"}}, // like ignores case, "_" is not a wildcard
        {Comparacion::Como, "C:\\x", {"C:\\x"}},
        {Comparacion::Empieza, "abc", {"abc", "ABCD"}},
        {Comparacion::Empieza, "5", {"50%"}},
        {Comparacion::Contiene, "%", {"50%"}},
        {Comparacion::Contiene, "\\", {"C:\\x"}},
        {Comparacion::Contiene, "b", {"A_B", "abc", "ABCD", "AXB", "O'Brien"}},
    };
    // Both lists are sorted case-insensitively, since the set's order is not what is checked.
    for (const auto& c : casos) {
        // A filter is a list of parts, each a column, a comparison and the text.
        rs.Abre({{{"INSTCLAVE", c.comp, QString::fromUtf8(c.valor)}}});
        QStringList claves;
        for (rs.Primero(); !rs.EOF_(); rs.Siguiente())
            claves.append(rs.Texto("INSTCLAVE"));
        claves.sort(Qt::CaseInsensitive);
        QStringList esperadas = c.claves;
        esperadas.sort(Qt::CaseInsensitive);
        EXPECT_EQ(claves, esperadas) << c.valor;
    }
    // Parts joined with "or".
    rs.Abre({{{"INSTCLAVE", Comparacion::Igual, "abc"}, {"INSTDESCR", Comparacion::Empieza, "comi"}}, true});
    EXPECT_EQ(rs.Cuenta(), 2);
    // An unknown column in a filter fails when the set is opened, with kErrColumnaNoEncontrada.
    EXPECT_EQ(numeroDeError([&] {
                  rs.Abre({{{"INSTNADA", Comparacion::Igual, "x"}}});
              }),
              kErrColumnaNoEncontrada);
}

TEST_P(Datos, MoverAgregarCambiarEliminar)
{
    agregaInstrumentos({{"A", "uno"}, {"B", "dos"}, {"C", "tres"}});
    Recordset rs(base.db(), "INST");
    // Opening places the set on its first row.
    rs.Abre();
    ASSERT_EQ(rs.Cuenta(), 3);
    EXPECT_EQ(rs.Texto("INSTCLAVE"), "A");
    rs.Siguiente();
    rs.Siguiente();
    EXPECT_EQ(rs.Texto("INSTCLAVE"), "C");
    rs.Siguiente();
    EXPECT_TRUE(rs.EOF_());
    // Past the last row, reading a field or moving further raises kErrSinRegistroActual instead of
    // wrapping round.
    EXPECT_EQ(numeroDeError([&] { rs.Texto("INSTCLAVE"); }), kErrSinRegistroActual);
    EXPECT_EQ(numeroDeError([&] { rs.Siguiente(); }), kErrSinRegistroActual);
    rs.Ultimo();
    rs.Anterior();
    EXPECT_EQ(rs.Texto("INSTCLAVE"), "B");
    rs.Primero();
    rs.Anterior();
    // Moving back from the first row sets BOF without raising.
    EXPECT_TRUE(rs.BOF());

    // Busca moves to the row that matches the filter within the open set and says whether one was
    // found.
    ASSERT_TRUE(rs.Busca(Filtro::Clave("InstClave", "B")));
    rs.Pon("INSTDESCR", "cambiada");
    // A plain integer is accepted for a numeric column.
    rs.Pon("INSTRCALM", 6);
    rs.Actualiza();
    rs.Elimina();
    // After a delete: back one record, then forward one, as the lists do.
    rs.Anterior();
    EXPECT_EQ(rs.Texto("INSTCLAVE"), "A");
    rs.Siguiente();
    EXPECT_EQ(rs.Texto("INSTCLAVE"), "C");

    // Requery shows the delete reached the table: two rows left, and B is not found.
    rs.Requery();
    EXPECT_EQ(rs.Cuenta(), 2);
    EXPECT_FALSE(rs.Busca(Filtro::Clave("INSTCLAVE", "B")));
    EXPECT_EQ(numeroDeError([&] { rs.Pon("INSTNOEXISTE", 1); }), kErrColumnaNoEncontrada);
    rs.Primero();
    // A text that is no number fails in Pon itself, before any Actualiza, with kErrTipoDato.
    EXPECT_EQ(numeroDeError([&] { rs.Pon("INSTRCALM", "doce"); }), kErrTipoDato);

    // A second record with the same key fails as an update.
    rs.AgregaNuevo();
    rs.Pon("INSTCLAVE", "A");
    // The duplicate key is refused by the table's unique key when written, so the error comes from
    // Actualiza.
    EXPECT_EQ(numeroDeError([&] { rs.Actualiza(); }), kErrActualizacion);
}

TEST_P(Datos, TransaccionTodoONada)
{
    QSqlDatabase db = base.db();
    {
        // The Transaccion is never confirmed, so leaving the block drops the first insert too,
        // although its Actualiza had succeeded.
        Transaccion tr(db);
        Recordset rs(db, "TIPO");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("TIPO", "CAL");
        rs.Actualiza();
        rs.AgregaNuevo();
        rs.Pon("TIPO", "CAL"); // fails: the whole transaction is dropped
        EXPECT_THROW(rs.Actualiza(), ErrorDatos);
    }
    Recordset rs(db, "TIPO");
    rs.Abre();
    EXPECT_EQ(rs.Cuenta(), 0);
}

TEST_P(Datos, ConsultaDeLista)
{
    Recordset rs(base.db(), "ESTU");
    rs.Abre();
    // Keys run from E001 to E025; multiples of 3 get one realizer name and the rest the other;
    // ESTUNOPER is 3 for odd i and 2 for even i.
    for (int i = 1; i <= 25; ++i) {
        rs.AgregaNuevo();
        rs.Pon("ESTUNUMER", QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')));
        rs.Pon("ESTUREALI", i % 3 == 0 ? QStringLiteral("Ana") : QStringLiteral("Juan"));
        rs.Pon("ESTUNOPER", i % 2 + 2);
        rs.Actualiza();
    }
    // Each row holds the named columns plus the key at the end, so a row of three columns has four
    // values.
    ConsultaLista lista(base.db(), "ESTU", {"ESTUNUMER", "ESTUREALI", "ESTUNOPER"});
    lista.Refresca({}, {});
    EXPECT_EQ(lista.Cuenta(), 25);
    // Filas takes a start row and a count: from row 20, asking 10, gives only the 5 left, starting
    // at E021.
    auto pagina = lista.Filas(20, 10);
    ASSERT_EQ(pagina.size(), 5);
    EXPECT_EQ(pagina[0][0].toString(), "E021");
    EXPECT_EQ(pagina[0][3].toString(), "E021"); // the key closes every row

    // Both names contain an n, so all 25 rows stay; each order part with true sorts descending,
    // first by realizer, then by number.
    lista.Refresca({{{"ESTUREALI", Comparacion::Contiene, "n"}}}, {{"ESTUREALI", true}, {"ESTUNUMER", true}});
    EXPECT_EQ(lista.Cuenta(), 25);
    EXPECT_EQ(lista.Filas(0, 1)[0][0].toString(), "E025"); // Juan first, descending
    // FilaDeClave gives a key's index in the current order, or -1: the 17 rows not divisible by 3
    // come first (0 to 16), so E024 opens the other group at 17.
    EXPECT_EQ(lista.FilaDeClave("E024"), 17);
    EXPECT_EQ(lista.FilaDeClave("E999"), -1);

    // All parts must hold: ESTUNOPER 3 means odd i, and the name starting an, compared without
    // case, means multiples of 3, leaving 3, 9, 15 and 21.
    lista.Refresca(
        {{{"ESTUNOPER", Comparacion::IgualNumero, "3"}, {"ESTUREALI", Comparacion::Empieza, "an"}}}, {});
    EXPECT_EQ(lista.Cuenta(), 4); // 3, 9, 15, 21
    // IgualNumero with a text that is no number throws, and the list keeps its last good filter.
    EXPECT_THROW(lista.Refresca({{{"ESTUNOPER", Comparacion::IgualNumero, "tres"}}}, {}), ErrorDatos);
    EXPECT_EQ(lista.Cuenta(), 4); // a failed filter keeps the previous one
}

// Two users save one instrument on two connections: a field only one of them changed is kept, a
// field both changed stops the save, naming it with both values, until the user settles it.
TEST_P(Datos, DosUsuariosGuardanUnInstrumento)
{
    QSqlDatabase db = base.db();
    GuardaInstrumento(db, {{"INSTCLAVE", "INS-01"}, {"INSTMARCA", "Acme"}, {"INSTMODEL", "M1"}});
    // carga takes the record as one connection reads it now; a later save compares its fields
    // against that snapshot.
    const auto carga = [](QSqlDatabase d) {
        Recordset rs(d, "INST");
        rs.Abre(Filtro::Clave("INSTCLAVE", "INS-01"));
        return rs.Instantanea();
    };
    // campo reads a column back on the first connection, to see what was really stored.
    const auto campo = [&](const char* columna) {
        Recordset rs(db, "INST");
        rs.Abre(Filtro::Clave("INSTCLAVE", "INS-01"));
        return rs.Texto(columna);
    };
    {
        // A clone is a second connection to the same database, standing for the other user; it is
        // closed inside the block so that removeDatabase after the block finds no handle still in
        // use.
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(db, "kem-otro-usuario");
        ASSERT_TRUE(otra.open());
        // A changes Marca; B, who loaded it before, changes Modelo: both stay, B is asked nothing.
        const QVariantMap deA = carga(db), deB = carga(otra);
        GuardaInstrumento(db, {{"INSTCLAVE", "INS-01"}, {"INSTMARCA", "Marca A"}, {"INSTMODEL", "M1"}}, deA);
        // B's Marca still equals B's snapshot, so B did not change it, and A's stored value
        // survives B's save.
        GuardaInstrumento(otra, {{"INSTCLAVE", "INS-01"}, {"INSTMARCA", "Acme"}, {"INSTMODEL", "Modelo B"}},
                          deB);
        EXPECT_EQ(campo("INSTMARCA"), "Marca A");
        EXPECT_EQ(campo("INSTMODEL"), "Modelo B");

        // Both change Marca; B changes Modelo too.
        const QVariantMap deA2 = carga(db), deB2 = carga(otra);
        GuardaInstrumento(db, {{"INSTCLAVE", "INS-01"}, {"INSTMARCA", "Marca A2"}, {"INSTMODEL", "Modelo B"}},
                          deA2);
        const CamposInstrumento deLaB{
            {"INSTCLAVE", "INS-01"}, {"INSTMARCA", "Marca B"}, {"INSTMODEL", "Modelo B2"}};
        try {
            // B's Marca differs from both B's snapshot and the stored value, so the save must
            // throw ErrorConflicto naming that column only, with B's value as mio and the stored
            // one as suyo; Modelo, changed by B alone, is not a conflict.
            GuardaInstrumento(otra, deLaB, deB2);
            ADD_FAILURE() << "written unasked";
        } catch (const ErrorConflicto& e) {
            EXPECT_EQ(e.numero(), kErrRegistroCambiado);
            ASSERT_EQ(e.campos().size(), 1);
            EXPECT_EQ(e.campos()[0].columna, "INSTMARCA");
            EXPECT_EQ(e.campos()[0].mio.toString(), "Marca B");
            EXPECT_EQ(e.campos()[0].suyo.toString(), "Marca A2");
        }
        // A refused save writes nothing, not even B's uncontested Modelo.
        EXPECT_EQ(campo("INSTMARCA"), "Marca A2");
        EXPECT_EQ(campo("INSTMODEL"), "Modelo B");
        // Keeping theirs writes B's other change; taking B's overwrites Marca only.
        GuardaInstrumento(otra, deLaB, deB2, nullptr, ResuelveConflictos::Suyos);
        EXPECT_EQ(campo("INSTMARCA"), "Marca A2");
        EXPECT_EQ(campo("INSTMODEL"), "Modelo B2");
        GuardaInstrumento(otra, deLaB, deB2, nullptr, ResuelveConflictos::Mios);
        EXPECT_EQ(campo("INSTMARCA"), "Marca B");
        otra.close();
    }
    // Called once 'otra' has left scope, so no copy of the connection remains.
    QSqlDatabase::removeDatabase("kem-otro-usuario");
}

// A save behind another session's lock gives up within a few seconds and says the record is locked.
TEST_P(Datos, GuardadoTrasUnBloqueoNoEsperaSinFin)
{
    QSqlDatabase db = base.db();
    GuardaInstrumento(db, {{"INSTCLAVE", "INS-01"}});
    // bloqueado tells the test that the lock is held; terminado tells the other thread to let it
    // go.
    std::promise<void> bloqueado, terminado;
    const QString conexion = db.connectionName();
    // PostgreSQL locks the rows with SELECT ... FOR UPDATE inside a transaction; on SQLite, BEGIN
    // IMMEDIATE alone takes the write lock of the whole file.
    const bool servidor = GetParam() == Motor::PostgreSQL;
    // The lock is held on another thread with its own cloned connection, since a Qt connection may
    // only be used from the thread that created it.
    std::thread otro([&] {
        {
            QSqlDatabase o = QSqlDatabase::cloneDatabase(conexion, "kem-bloqueo");
            EXPECT_TRUE(o.open());
            QSqlQuery q(o);
            EXPECT_TRUE(q.exec(servidor ? "BEGIN" : "BEGIN IMMEDIATE"));
            if (servidor)
                EXPECT_TRUE(q.exec("SELECT * FROM INST FOR UPDATE"));
            bloqueado.set_value();
            // The holder waits at most 20 seconds, so the test ends even if the save never gives
            // up.
            terminado.get_future().wait_for(std::chrono::seconds(20));
            q.exec("ROLLBACK");
            o.close();
        }
        QSqlDatabase::removeDatabase("kem-bloqueo");
    });
    bloqueado.get_future().wait();
    QElapsedTimer reloj;
    reloj.start();
    const long numero = numeroDeError([&] {
        // std::nullopt gives the save no snapshot to compare against, so it writes every field
        // given.
        GuardaInstrumento(db, {{"INSTCLAVE", "INS-01"}, {"INSTMARCA", "X"}}, std::nullopt);
    });
    const qint64 ms = reloj.elapsed();
    // Released before join, or the other thread would hold the lock for its full 20 seconds.
    terminado.set_value();
    otro.join();
    EXPECT_EQ(numero, kErrRegistroBloqueado);
    // The save has to give up within kEsperaBloqueoMs plus 3 seconds of slack.
    EXPECT_LT(ms, kEsperaBloqueoMs + 3000);
    // Free again, the same save goes through.
    GuardaInstrumento(db, {{"INSTCLAVE", "INS-01"}, {"INSTMARCA", "X"}}, std::nullopt);
}

// The indexes the catalogue lacks are created, and only those; none for a user who does not own the
// tables; with every index present opening the database waits for nobody.
TEST_P(Datos, IndicesSoloLosQueFaltan)
{
    QSqlDatabase db = base.db();
    // A fresh base lacks no index.
    EXPECT_EQ(IndicesQueFaltan(db), QStringList());
    // Finds the INST index whose first column is INSTPRCAL.
    const TablaEsquema& inst = *TablaKem("INST");
    QStringList prcal;
    for (const QStringList& indice : inst.indices)
        if (indice.first() == "INSTPRCAL")
            prcal = indice;
    ASSERT_FALSE(prcal.isEmpty());
    {
        QSqlQuery q(db);
        // NombreIndice gives the name the catalogue uses, so exactly that index is removed.
        ASSERT_TRUE(q.exec("DROP INDEX " + NombreIndice(inst, prcal)));
    }
    // A missing index is reported as the statement that would create it.
    EXPECT_EQ(IndicesQueFaltan(db), QStringList{SqlCreaIndice(inst, prcal)});
    if (GetParam() == Motor::PostgreSQL) {
        // A user who may only read: nothing to create, no "must be owner".
        const QString rol = "kem_lector_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE ROLE " + rol + " LOGIN"));
        // The role gets read access only, so it owns none of the tables.
        ASSERT_TRUE(q.exec("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + rol));
        // The same connection parameters, with only the user changed.
        ParametrosConexion p = LeeCadenaConexion(base.cadena());
        p.usuario = rol;
        const QString cadena = ArmaCadenaConexion(p);
        {
            QSqlDatabase lector = AbreBaseDatos(cadena);
            EXPECT_EQ(IndicesQueFaltan(lector), QStringList());
            // Not owning the tables, the reader is shown no missing index and creates none.
            EXPECT_EQ(AseguraIndices(lector), 0);
        }
        CierraBaseDatos(cadena);
        // DROP OWNED also revokes the grant made above, without which DROP ROLE would fail.
        EXPECT_TRUE(q.exec("DROP OWNED BY " + rol));
        EXPECT_TRUE(q.exec("DROP ROLE " + rol));
    }
    // Only the one dropped index is created.
    EXPECT_EQ(AseguraIndices(db), 1);
    EXPECT_EQ(IndicesQueFaltan(db), QStringList());

    if (GetParam() != Motor::PostgreSQL)
        return;
    // Another session writes the studies table: any CREATE INDEX would wait behind it (here for a
    // second per statement, as the server is told for these connections).
    QSqlDatabase otra = QSqlDatabase::cloneDatabase(db, "kem-escritor");
    ASSERT_TRUE(otra.open());
    {
        QSqlQuery q(otra);
        ASSERT_TRUE(q.exec("BEGIN"));
        // The open insert holds a lock on ESTU that a CREATE INDEX on that table would have to
        // wait for.
        ASSERT_TRUE(q.exec("INSERT INTO ESTU (ESTUNUMER) VALUES ('E-1')"));
    }
    const QByteArray opciones = qgetenv("PGOPTIONS");
    // PGOPTIONS is read by libpq when a connection opens, so the lock timeout only reaches
    // connections opened after this point.
    qputenv("PGOPTIONS", "-c lock_timeout=1000");
    // Closed first so that base.db() below opens a new connection, one that reads the option.
    CierraBaseDatos(base.cadena());
    QElapsedTimer reloj;
    reloj.start();
    // Every index exists now, so AseguraIndices must send no CREATE INDEX; had it sent one, the
    // one-second lock timeout per statement would show in the elapsed time.
    const int creados = [&] {
        QSqlDatabase nueva = base.db();
        return AseguraIndices(nueva);
    }();
    const qint64 ms = reloj.elapsed();
    // The earlier value is put back for the tests that follow.
    qputenv("PGOPTIONS", opciones);
    EXPECT_EQ(creados, 0);
    EXPECT_LT(ms, 3000);
    QSqlQuery(otra).exec("ROLLBACK");
    otra.close();
    // The handle is cleared before removeDatabase, so no copy of the connection remains.
    otra = QSqlDatabase();
    QSqlDatabase::removeDatabase("kem-escritor");
}

// The name generator labels each instance by engine instead of by index.
INSTANTIATE_TEST_SUITE_P(Motores, Datos, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Motor::SQLite ? "SQLite" : "PostgreSQL";
                         });

// The three-way merge of a save: the record as loaded, as stored now and as this user has it.
TEST(Fusion, TresVias)
{
    const TablaEsquema& inst = *TablaKem("INST");
    using Estado = FusionRegistro::Estado;
    // The record as this user loaded it.
    const QVariantMap base{{"INSTCLAVE", "V-1"},
                           {"INSTMARCA", "Acme"},
                           {"INSTMODEL", "M1"},
                           {"INSTRCALM", 6.0},
                           {"INSTULCAL", QDate(2026, 1, 10)}};
    // Builds the record as stored now: the loaded one with the given columns changed.
    const auto con = [&](const QVariantMap& cambios) {
        QVariantMap m = base;
        for (auto i = cambios.cbegin(); i != cambios.cend(); ++i)
            m.insert(i.key(), i.value());
        return m;
    };
    // This user's window as a save gives it: texts as typed, numbers as texts.
    const CamposRegistroDatos mismos{{"INSTCLAVE", "V-1"},
                                     {"instmarca", "Acme "},
                                     {"INSTMODEL", "M1"},
                                     {"INSTRCALM", "6"},
                                     {"INSTULCAL", QDate(2026, 1, 10)}};
    // This user's fields with one column changed; the column is found regardless of case.
    const auto mios = [&](const QString& columna, const QVariant& v) {
        CamposRegistroDatos c = mismos;
        for (auto& [n, valor] : c)
            if (n.compare(columna, Qt::CaseInsensitive) == 0)
                valor = v;
        return c;
    };
    const struct
    {
        const char* caso;
        // nullopt skips the comparison, so every field is written; an empty map means the user was
        // adding a new record.
        std::optional<QVariantMap> cargado;
        // Empty when no stored record is found, as after another user deletes it.
        QVariantMap actual;
        CamposRegistroDatos mios;
        // Pregunta leaves a clash as a conflict; Mios and Suyos settle it in favour of one side.
        ResuelveConflictos resuelve;
        Estado estado;
        QStringList escribe;
        QStringList conflictos;
        // True when the result keeps changes that the other user stored.
        bool tomaSuyos;
    } casos[] = {
        {"nobody changed it",
         base,
         base,
         mismos,
         ResuelveConflictos::Pregunta,
         Estado::Escribe,
         {},
         {},
         false},
        {"only mine",
         base,
         base,
         mios("INSTMODEL", "M2"),
         ResuelveConflictos::Pregunta,
         Estado::Escribe,
         {"INSTMODEL"},
         {},
         false},
        {"only theirs",
         base,
         con({{"INSTMARCA", "Otra"}}),
         mismos,
         ResuelveConflictos::Pregunta,
         Estado::Escribe,
         {},
         {},
         true},
        {"they Marca, I Modelo",
         base,
         con({{"INSTMARCA", "Otra"}}),
         mios("INSTMODEL", "M2"),
         ResuelveConflictos::Pregunta,
         Estado::Escribe,
         {"INSTMODEL"},
         {},
         true},
        {"both the same value",
         base,
         con({{"INSTRCALM", 12.0}}),
         mios("INSTRCALM", "12.0"),
         ResuelveConflictos::Pregunta,
         Estado::Escribe,
         {"INSTRCALM"},
         {},
         false},
        {"both Marca",
         base,
         con({{"INSTMARCA", "Otra"}}),
         mios("INSTMARCA", "Mia"),
         ResuelveConflictos::Pregunta,
         Estado::Conflicto,
         {},
         {"INSTMARCA"},
         false},
        {"both a date",
         base,
         con({{"INSTULCAL", QDate(2026, 2, 1)}}),
         mios("INSTULCAL", QDate(2026, 3, 1)),
         ResuelveConflictos::Pregunta,
         Estado::Conflicto,
         {},
         {"INSTULCAL"},
         false},
        {"both Marca, mine",
         base,
         con({{"INSTMARCA", "Otra"}, {"INSTMODEL", "M3"}}),
         mios("INSTMARCA", "Mia"),
         ResuelveConflictos::Mios,
         Estado::Escribe,
         {"instmarca"},
         {},
         true},
        {"both Marca, theirs",
         base,
         con({{"INSTMARCA", "Otra"}}),
         mios("INSTMARCA", "Mia"),
         ResuelveConflictos::Suyos,
         Estado::Escribe,
         {},
         {},
         true},
        {"emptied by them",
         base,
         con({{"INSTRCALM", QVariant()}}),
         mios("INSTRCALM", "7"),
         ResuelveConflictos::Pregunta,
         Estado::Conflicto,
         {},
         {"INSTRCALM"},
         false},
        {"not compared",
         std::nullopt,
         con({{"INSTMARCA", "Otra"}}),
         mismos,
         ResuelveConflictos::Pregunta,
         Estado::Escribe,
         {"INSTCLAVE", "instmarca", "INSTMODEL", "INSTRCALM", "INSTULCAL"},
         {},
         false},
        {"new record",
         QVariantMap(),
         {},
         mismos,
         ResuelveConflictos::Pregunta,
         Estado::Escribe,
         {"INSTCLAVE", "instmarca", "INSTMODEL", "INSTRCALM", "INSTULCAL"},
         {},
         false},
        {"added by them",
         QVariantMap(),
         base,
         mismos,
         ResuelveConflictos::Pregunta,
         Estado::Agregado,
         {},
         {},
         false},
        {"deleted by them",
         base,
         {},
         mios("INSTMODEL", "M2"),
         ResuelveConflictos::Pregunta,
         Estado::Borrado,
         {},
         {},
         false},
        {"deleted by them, mine",
         base,
         {},
         mios("INSTMODEL", "M2"),
         ResuelveConflictos::Mios,
         Estado::Escribe,
         {"INSTCLAVE", "instmarca", "INSTMODEL", "INSTRCALM", "INSTULCAL"},
         {},
         false},
    };
    // The lists compare in order and in this user's spelling: a value that matches once blanks and
    // number form are set aside counts as unchanged, so Acme with a trailing blank and 6 written
    // as text are not written, while the Marca that is written keeps the lower-case name
    // instmarca.
    for (const auto& c : casos) {
        const FusionRegistro f = FusionaRegistro(inst, c.cargado, c.actual, c.mios, c.resuelve);
        QStringList escribe, conflictos;
        for (const auto& e : f.escribe)
            escribe.append(e.first);
        for (const CampoEnConflicto& e : f.conflictos)
            conflictos.append(e.columna);
        EXPECT_EQ(f.estado, c.estado) << c.caso;
        EXPECT_EQ(escribe, c.escribe) << c.caso;
        EXPECT_EQ(conflictos, c.conflictos) << c.caso;
        EXPECT_EQ(f.tomaSuyos, c.tomaSuyos) << c.caso;
    }
    // A conflict carries both values for the question.
    const FusionRegistro f = FusionaRegistro(inst, base, con({{"INSTMARCA", "Otra"}}),
                                             mios("INSTMARCA", "Mia"), ResuelveConflictos::Pregunta);
    // A conflict carries both values, and AvisoConflicto must put the column and both values into
    // the question.
    ASSERT_EQ(f.conflictos.size(), 1);
    EXPECT_EQ(f.conflictos[0].mio.toString(), "Mia");
    EXPECT_EQ(f.conflictos[0].suyo.toString(), "Otra");
    const QString pregunta = AvisoConflicto("V-1", f.conflictos);
    EXPECT_TRUE(pregunta.contains("INSTMARCA") && pregunta.contains("Mia") && pregunta.contains("Otra"))
        << pregunta.toStdString();
}

TEST(Conexion, FallasConMensajeClaro)
{
    BasePrueba base(Motor::SQLite);
    // A local connection to the test folder, which holds no database file yet; the fields left
    // empty are the ones only a server connection uses.
    ParametrosConexion p{kConexionLocal, base.carpeta(), {}, {}, {}, {}};
    try {
        AbreBaseDatos(ArmaCadenaConexion(p));
        FAIL() << "opened a missing file";
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.numero(), kErrArchivoNoEncontrado);
        // The message names the full path expected: the folder plus Kem2018.db.
        EXPECT_TRUE(e.descripcion().contains(base.carpeta() + "Kem2018.db"));
    }
    QFile basura(base.carpeta() + "Kem2018.db");
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    // 4096 bytes of a single letter are no database file, so opening must fail with
    // kErrFormatoNoReconocido.
    basura.write(QByteArray(4096, 'x'));
    basura.close();
    try {
        AbreBaseDatos(ArmaCadenaConexion(p));
        FAIL() << "opened a damaged file";
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.numero(), kErrFormatoNoReconocido);
        EXPECT_TRUE(e.descripcion().contains("Kem2018.db"));
    }

    // A server that does not answer: named in the message, the password never.
    ParametrosConexion s{kConexionServidor, {}, "127.0.0.1:1", "KEM2018", "kem", "Secreto9"};
    try {
        // Port 1 on this machine is expected to refuse the connection.
        AbreBaseDatos(ArmaCadenaConexion(s));
        FAIL() << "reached a closed port";
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.numero(), kErrConexion);
        // The description starts with the program's own text for an unreachable server and then
        // names the server.
        EXPECT_TRUE(e.descripcion().startsWith(TextoFalloConexion(FalloConexion::Inalcanzable)));
        EXPECT_TRUE(e.descripcion().contains("127.0.0.1:1"));
        EXPECT_FALSE(e.descripcion().contains("Secreto9"));
    }
}

TEST(Conexion, ClasificaLosFallos)
{
    struct Caso
    {
        const char* texto;
        const char* codigo;
        FalloConexion fallo;
    };
    // The driver's text is classified in English or in Spanish, with the SQL state code where one
    // is given: 57P01 is a lost connection, while 23505 is not a connection failure.
    const Caso casos[] = {
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused", "",
         FalloConexion::Inalcanzable},
        {"could not translate host name \"nadie\" to address", "", FalloConexion::Inalcanzable},
        {"FATAL:  password authentication failed for user \"kem\"", "", FalloConexion::AccesoNegado},
        {"FATAL:  role \"nadie\" does not exist", "", FalloConexion::AccesoNegado},
        {"FATAL:  la autentificación password falló para el usuario «kem»", "", FalloConexion::AccesoNegado},
        {"FATAL:  database \"x\" does not exist", "", FalloConexion::BaseInexistente},
        {"FATAL:  no existe la base de datos «x»", "", FalloConexion::BaseInexistente},
        {"server closed the connection unexpectedly", "", FalloConexion::Perdida},
        {"terminating connection due to administrator command", "57P01", FalloConexion::Perdida},
        {"no connection to the server", "", FalloConexion::Perdida},
        {"duplicate key value violates unique constraint", "23505", FalloConexion::Otro},
    };
    for (const Caso& c : casos) {
        // Each text is wrapped as a connection error carrying its code.
        const QSqlError e(QString(), QString::fromUtf8(c.texto), QSqlError::ConnectionError, c.codigo);
        EXPECT_EQ(ClasificaFalloConexion(e), c.fallo) << c.texto;
    }
    const QSqlError relacion({}, "relation \"inst\" does not exist", QSqlError::StatementError, "42P01");
    const QSqlError tabla({}, "no such table: INST", QSqlError::StatementError, "1");
    const QSqlError caida({}, "server closed the connection unexpectedly", QSqlError::StatementError, "");
    // Both engines' wording for a missing table is recognised, and a dropped connection is neither
    // taken for a missing table nor the reverse.
    EXPECT_TRUE(TablaInexistente(relacion));
    EXPECT_TRUE(TablaInexistente(tabla));
    EXPECT_FALSE(TablaInexistente(caida));
    EXPECT_TRUE(ConexionPerdida(caida));
    EXPECT_FALSE(ConexionPerdida(relacion));
    EXPECT_FALSE(ConexionPerdida(tabla));

    // The driver's words follow ours without its indentation and without an empty code "()".
    const QSqlError libpq({},
                          "server closed the connection unexpectedly\n\tThis probably means the server "
                          "terminated abnormally\n\tbefore or while processing the request.\n()",
                          QSqlError::StatementError, "");
    // The program's text for a lost connection comes first, then the table and the driver's lines
    // with their tabs removed and the empty code dropped.
    EXPECT_EQ(ErrorDeSql(libpq, kErrConsulta, "INST").descripcion(),
              TextoFalloConexion(FalloConexion::Perdida) +
                  "\nINST: server closed the connection unexpectedly\nThis probably means the server "
                  "terminated abnormally\nbefore or while processing the request.");
    const QSqlError duplicada({}, "ERROR:  duplicate key value\n(23505)", QSqlError::StatementError, "23505");
    // This is no connection failure, so nothing is put first; the driver's doubled blank becomes
    // one, and the code in parentheses is dropped.
    EXPECT_EQ(ErrorDeSql(duplicada, kErrActualizacion, "INST").descripcion(),
              "INST: ERROR: duplicate key value");
}

// Connects to the test server as its administrator and runs one statement.
bool EnServidor(const QString& sql)
{
    // Uses a named connection of its own, removed only once the handle has gone out of scope.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "kem-admin-prueba");
        // BasePrueba::servidor() holds host and port joined by a colon.
        db.setHostName(BasePrueba::servidor().section(u':', 0, 0));
        db.setPort(BasePrueba::servidor().section(u':', 1, 1).toInt());
        db.setUserName("postgres");
        db.setDatabaseName("postgres");
        // False when either the login or the statement fails.
        ok = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase("kem-admin-prueba");
    return ok;
}

TEST(Conexion, ServidorDiceQueFalla)
{
    BasePrueba base(Motor::PostgreSQL);
    KEM_BASE_O_SALTA(base);
    const ParametrosConexion p = LeeCadenaConexion(base.cadena());
    struct Caso
    {
        ParametrosConexion p;
        FalloConexion fallo;
    };
    // An unknown user is a refused login; the right user with a catalogue that does not exist is a
    // missing database.
    const Caso casos[] = {
        {{kConexionServidor, {}, p.servidor, p.catalogo, "nadie_kem", "x"}, FalloConexion::AccesoNegado},
        {{kConexionServidor, {}, p.servidor, "no_existe_kem", p.usuario, p.claveBD},
         FalloConexion::BaseInexistente},
    };
    for (const Caso& c : casos) {
        try {
            AbreBaseDatos(ArmaCadenaConexion(c.p));
            ADD_FAILURE() << "opened " << c.p.catalogo.toStdString();
        } catch (const ErrorDatos& e) {
            EXPECT_EQ(e.numero(), kErrConexion);
            EXPECT_TRUE(e.descripcion().startsWith(TextoFalloConexion(c.fallo)))
                << e.descripcion().toStdString();
        }
    }
}

// The server drops this connection, as a restart does.
void Corta(QSqlDatabase db)
{
    QSqlQuery q(db);
    // pg_backend_pid gives the server process behind this connection; an administrator connection
    // then ends it, waiting up to 5000 ms.
    ASSERT_TRUE(q.exec("SELECT pg_backend_pid()"));
    ASSERT_TRUE(q.next());
    const QString pid = q.value(0).toString();
    // The query is released before the connection it runs on is cut.
    q.finish();
    ASSERT_TRUE(EnServidor("SELECT pg_terminate_backend(" + pid + ", 5000)"));
}

// A connection the server dropped is not taken for missing tables, and opening it again
// revives every copy a window holds.
TEST(Conexion, ConexionCaidaSeReabre)
{
    BasePrueba base(Motor::PostgreSQL);
    KEM_BASE_O_SALTA(base);
    QSqlDatabase db = base.db();
    Corta(db);
    try {
        // On a dead connection TablasQueFaltan must throw a connection error instead of listing
        // every table as missing.
        const QStringList faltan = TablasQueFaltan(db);
        ADD_FAILURE() << "a dead connection reported missing tables: " << faltan.join(",").toStdString();
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.numero(), kErrConexion);
        EXPECT_TRUE(e.descripcion().startsWith(TextoFalloConexion(FalloConexion::Perdida)))
            << e.descripcion().toStdString();
    }

    base.db(); // what a window does when it opens
    // db is the same handle as before the reopening, so it must work again too.
    QSqlQuery otra(db);
    EXPECT_TRUE(otra.exec("SELECT count(*) FROM INST")) << otra.lastError().text().toStdString();
    EXPECT_TRUE(TablasQueFaltan(db).isEmpty());
}

// A record set left open across a restart reads and writes again: each operation re-opens a lost
// connection once. Inside a transaction the loss is reported instead, the work being gone.
TEST(Conexion, CadaOperacionReabreUnaVez)
{
    BasePrueba base(Motor::PostgreSQL);
    KEM_BASE_O_SALTA(base);
    QSqlDatabase db = base.db();
    Recordset rs(db, "INST");
    rs.Abre();
    Corta(db);
    // An open set reopens the cut connection when it is opened again.
    ASSERT_NO_THROW(rs.Abre());

    Corta(db);
    {
        // The transaction begins after the cut, so it starts on a connection opened again, and the
        // insert is committed.
        Transaccion tr(db);
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", "V-1");
        rs.Actualiza();
        tr.confirma();
    }
    Corta(db);
    rs.AgregaNuevo();
    rs.Pon("INSTCLAVE", "V-2");
    // A plain write after a cut reopens the connection, outside any transaction.
    ASSERT_NO_THROW(rs.Actualiza());

    {
        Transaccion tr(db);
        Corta(db);
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", "V-3");
        try {
            // The cut falls inside the transaction, so the insert cannot be redone; it must throw
            // a lost-connection error instead of reopening.
            rs.Actualiza();
            ADD_FAILURE() << "wrote into a transaction the server dropped";
        } catch (const ErrorDatos& e) {
            EXPECT_EQ(e.numero(), kErrConexion);
            EXPECT_TRUE(e.descripcion().startsWith(TextoFalloConexion(FalloConexion::Perdida)))
                << e.descripcion().toStdString();
        }
    }
    rs.Abre();
    // V-1 and V-2 were stored; V-3 went with the transaction.
    ASSERT_EQ(rs.Cuenta(), 2);
}

TEST(Conexion, SoloFaltaLaTablaQueNoExiste)
{
    for (Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        BasePrueba base(motor);
        // An engine whose base cannot be created is skipped instead of failing.
        if (!base.Crea())
            continue;
        QSqlDatabase db = base.db();
        ASSERT_TRUE(QSqlQuery(db).exec("DROP TABLE ESTU"));
        // Only the dropped table is reported, not the rest of the catalogue.
        EXPECT_EQ(TablasQueFaltan(db), QStringList{"ESTU"});
    }
}

TEST(Conexion, BaseLocalNuevaTieneTodasLasTablas)
{
    BasePrueba base(Motor::SQLite);
    EXPECT_TRUE(PreparaBaseLocal(base.carpeta()));
    // The first call creates the file and returns true; the second finds it and returns false.
    EXPECT_FALSE(PreparaBaseLocal(base.carpeta())); // an existing file is left alone
    ParametrosConexion p{kConexionLocal, base.carpeta(), {}, {}, {}, {}};
    QSqlDatabase db = AbreBaseDatos(ArmaCadenaConexion(p));
    EXPECT_TRUE(TablasQueFaltan(db).isEmpty());
    // A new base records the current schema version.
    EXPECT_EQ(LeeVersionEsquema(db), kVersionEsquema);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA journal_mode"));
    ASSERT_TRUE(q.next());
    // The new file uses write-ahead logging.
    EXPECT_EQ(q.value(0).toString(), "wal");
    CierraBaseDatos(ArmaCadenaConexion(p));
}

} // namespace

namespace {

TEST(Reparacion, CompactaYConservaCadaFila)
{
    BasePrueba base(Motor::SQLite);
    ASSERT_TRUE(base.Crea());
    {
        Recordset rs(base.db(), "ESTU");
        rs.Abre();
        // ESTUA101 holds i * 0.5, so the row with key 250 must still read 125 after the repair.
        for (int i = 0; i < 300; ++i) {
            rs.AgregaNuevo();
            rs.Pon("ESTUNUMER", QString::number(i));
            rs.Pon("ESTUOBSER", QString(200, u'x'));
            rs.Pon("ESTUA101", i * 0.5);
            rs.Actualiza();
        }
        // Free pages for the compaction to drop.
        for (rs.Primero(); rs.Cuenta() > 100;)
            rs.Elimina(), rs.Siguiente();
    }
    const qint64 antes = QFileInfo(base.carpeta() + "Kem2018.db").size();
    // The repair must leave neither the KemNVA.db copy nor a Kem2018.db.anterior behind, and the
    // file must not grow.
    ReparaBaseLocal(base.cadena());
    EXPECT_FALSE(QFile::exists(base.carpeta() + "KemNVA.db"));
    EXPECT_FALSE(QFile::exists(base.carpeta() + "Kem2018.db.anterior"));
    EXPECT_LE(QFileInfo(base.carpeta() + "Kem2018.db").size(), antes);

    Recordset rs(base.db(), "ESTU");
    rs.Abre();
    // The 100 rows that were not deleted all survive.
    EXPECT_EQ(rs.Cuenta(), 100);
    ASSERT_TRUE(rs.Busca(Filtro::Clave("ESTUNUMER", "250")));
    EXPECT_DOUBLE_EQ(rs.Valor("ESTUA101").toDouble(), 125);
}

TEST(Reparacion, UnaCopiaFallidaNoTocaLaBase)
{
    BasePrueba base(Motor::SQLite);
    ASSERT_TRUE(base.Crea());
    {
        Recordset rs(base.db(), "TIPO");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("TIPO", "CAL");
        rs.Actualiza();
    }
    // Closed so that the bytes on disk can be read and compared afterwards.
    CierraBaseDatos(base.cadena());
    QFile f(base.carpeta() + "Kem2018.db");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    // The copy cannot be written: a folder stands where it would go.
    ASSERT_TRUE(QDir().mkpath(base.carpeta() + "KemNVA.db"));
    try {
        ReparaBaseLocal(base.cadena());
        FAIL() << "repaired without a copy";
    } catch (const ErrorDatos& e) {
        // The message must end by saying the database was not changed.
        EXPECT_TRUE(e.descripcion().endsWith("La base de datos no se modificó."))
            << e.descripcion().toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are unchanged and the row is still there.
    EXPECT_EQ(f.readAll(), original);
    Recordset rs(base.db(), "TIPO");
    rs.Abre();
    EXPECT_EQ(rs.Cuenta(), 1);

    ParametrosConexion s{kConexionServidor, {}, "srv", "KEM2018", "kem", "x"};
    // A server connection string is refused, because only a local base is repaired.
    EXPECT_THROW(ReparaBaseLocal(ArmaCadenaConexion(s)), ErrorDatos);
}

} // namespace

// On a server of their own (tests/data/servidor_propio.sh), with password logins: a real restart
// and a real wrong password.
class ServidorPropio : public ::testing::Test
{
protected:
    // Takes the server and the password from the environment and skips the test when no server is
    // given; as administrator it creates a database under a random name and closes that
    // connection, then opens the new database and creates every table it lacks.
    void SetUp() override
    {
        servidor = qEnvironmentVariable("KEM_PRUEBA_PG_PROPIO");
        clave = qEnvironmentVariable("KEM_PRUEBA_PG_CLAVE");
        if (servidor.isEmpty())
            GTEST_SKIP() << "run by servidor_propio.sh";
        ParametrosConexion admin{kConexionServidor, {}, servidor, "postgres", "postgres", clave};
        {
            QSqlDatabase db = AbreBaseDatos(ArmaCadenaConexion(admin));
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE DATABASE " + nombre)) << q.lastError().text().toStdString();
        }
        CierraBaseDatos(ArmaCadenaConexion(admin));
        p = {kConexionServidor, {}, servidor, nombre, "postgres", clave};
        QSqlDatabase db = AbreBaseDatos(ArmaCadenaConexion(p));
        CreaTablas(db, TablasQueFaltan(db));
    }
    static void Servidor(const char* orden)
    {
        // Runs the shell command held in the named environment variable and requires it to exit
        // with 0.
        ASSERT_EQ(std::system(qEnvironmentVariable(orden).toLocal8Bit().constData()), 0) << orden;
    }
    static void Reinicia() { Servidor("KEM_PRUEBA_PG_REINICIA"); }

    QString servidor, clave;
    // A random name, so each test gets a database of its own.
    const QString nombre = "kem_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    ParametrosConexion p;
};

// A list and a record window left open across server restarts work again without being closed:
// the tables are still there, a save succeeds, the list reads it.
TEST_F(ServidorPropio, ReinicioDelServidorNoPierdeElGuardado)
{
    QSqlDatabase db = AbreBaseDatos(ArmaCadenaConexion(p));
    Recordset lista(db, "INST");
    lista.Abre();
    Reinicia();
    try {
        // After a restart TablasQueFaltan may either reopen and find every table or report a lost
        // connection; both are accepted, but listing tables as missing is not.
        EXPECT_EQ(TablasQueFaltan(db), QStringList());
    } catch (const ErrorDatos& e) {
        EXPECT_TRUE(e.descripcion().startsWith(TextoFalloConexion(FalloConexion::Perdida)))
            << e.descripcion().toStdString();
    }
    Reinicia();
    // A save across a restart succeeds on the same handle.
    ASSERT_NO_THROW(GuardaInstrumento(db, {{"INSTCLAVE", "V-1"}, {"INSTDESCR", "Calibrador"}}));
    Reinicia();
    ASSERT_NO_THROW(lista.Abre());
    ASSERT_EQ(lista.Cuenta(), 1);
    // The list opened before the restarts reads the saved record.
    EXPECT_EQ(lista.Texto("INSTDESCR"), "Calibrador");
}

// While the server is down every operation says so in our words, the second one too (the
// connection is then closed), and the same window works again once it is back.
TEST_F(ServidorPropio, ServidorApagadoSeExplicaCadaVez)
{
    QSqlDatabase db = AbreBaseDatos(ArmaCadenaConexion(p));
    Recordset lista(db, "INST");
    lista.Abre();
    // Stops the server.
    Servidor("KEM_PRUEBA_PG_PARA");
    for (int vez = 0; vez < 2; ++vez) {
        try {
            lista.Abre();
            ADD_FAILURE() << "read from a server that is down";
        } catch (const ErrorDatos& e) {
            EXPECT_EQ(e.numero(), kErrConexion) << vez;
            // Our text for an unreachable server comes first, then server and catalogue on the
            // next line.
            EXPECT_TRUE(e.descripcion().startsWith(TextoFalloConexion(FalloConexion::Inalcanzable) + "\n" +
                                                   servidor + " / " + nombre))
                << vez << ": " << e.descripcion().toStdString();
        }
    }
    Servidor("KEM_PRUEBA_PG_ARRANCA");
    EXPECT_NO_THROW(lista.Abre());
}

// A wrong password is said as a refused login, in our words first, and never shows the password.
TEST_F(ServidorPropio, ClaveEquivocada)
{
    ParametrosConexion mala = p;
    mala.claveBD = "NoEsLaClave7";
    try {
        AbreBaseDatos(ArmaCadenaConexion(mala));
        FAIL() << "logged in with a wrong password";
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.numero(), kErrConexion);
        EXPECT_TRUE(e.descripcion().startsWith(TextoFalloConexion(FalloConexion::AccesoNegado)))
            << e.descripcion().toStdString();
        EXPECT_FALSE(e.descripcion().contains("NoEsLaClave7"));
    }
    // The right password still opens the database.
    EXPECT_NO_THROW(AbreBaseDatos(ArmaCadenaConexion(p)));
}
