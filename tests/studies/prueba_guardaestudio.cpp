// Saving a study on both engines: one transaction for the record and the instrument.
#include "GuardaEstudio.h"
#include "Recordset.h"

#include "BasePrueba.h"
#include "ImprimeQt.h"
#include "TextosPrueba.h"

#include <future>
#include <gtest/gtest.h>
#include <QSqlQuery>
#include <thread>

using namespace kem;

namespace {

class Guardado : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        KEM_BASE_O_SALTA(base);
        Recordset rs(base.db(), "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", "V-001");
        rs.Pon("INSTRKEMM", 6);
        rs.Pon("INSTRKEMD", 2);
        rs.Pon("INSTULKEM", QDate(2026, 1, 10));
        rs.Pon("INSTDISPO", "Previa");
        rs.Actualiza();
    }
    QVariant estudio(const QString& numero, const QString& columna)
    {
        Recordset rs(base.db(), "ESTU");
        rs.Abre(Filtro::Clave("ESTUNUMER", numero));
        return rs.EOF_() ? QVariant("<ninguno>") : rs.Valor(columna);
    }
    QVariant instrumento(const QString& columna)
    {
        Recordset rs(base.db(), "INST");
        rs.Abre(Filtro::Clave("INSTCLAVE", "V-001"));
        return rs.Valor(columna);
    }
    BasePrueba base{GetParam()};
};

TEST_P(Guardado, RegistroEInstrumentoJuntos)
{
    const InstrumentoEstudio inst = LeeInstrumentoEstudio(base.db(), "v-001        ");
    ASSERT_TRUE(inst.existe);
    EXPECT_EQ(inst.clave, u"V-001");
    EXPECT_EQ(inst.ultimoEstudio, QDate(2026, 1, 10));
    EXPECT_FALSE(LeeInstrumentoEstudio(base.db(), "X%").existe);

    const auto act = ActualizacionPorEstudio(inst, QDate(2026, 8, 31), " Aceptable ");
    EXPECT_EQ(act.proximo, QDate(2027, 3, 2)); // Feb 28 + 2 days
    GuardaEstudio(base.db(), "ESTU", "ESTUNUMER",
                  {{"ESTUNUMER", "E-1"}, {"ESTUTOLER", "0.50"}, {"ESTUA101", 1.25}, {"ESTUA102", 2.5}}, act);
    EXPECT_DOUBLE_EQ(estudio("E-1", "ESTUTOLER").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(estudio("E-1", "ESTUA102").toDouble(), 2.5);
    EXPECT_EQ(instrumento("INSTULKEM").toDate(), QDate(2026, 8, 31));
    EXPECT_EQ(instrumento("INSTPRKEM").toDate(), QDate(2027, 3, 2));
    EXPECT_EQ(instrumento("INSTDISPO").toString(), u"Aceptable");

    // Overwriting changes only the columns given: a reading of a part no longer studied stays.
    GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "E-1"}, {"ESTUA101", 3.0}}, std::nullopt);
    EXPECT_DOUBLE_EQ(estudio("E-1", "ESTUA101").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(estudio("E-1", "ESTUA102").toDouble(), 2.5);
    EXPECT_TRUE(ExisteRegistro(base.db(), "ESTU", "ESTUNUMER", "E-1"));
    EXPECT_FALSE(ExisteRegistro(base.db(), "ESTU", "ESTUNUMER", "e-1%"));
}

// A failing instrument update leaves the study unwritten too.
TEST_P(Guardado, TodoONada)
{
    QSqlQuery q(base.db());
    if (GetParam() == Motor::SQLite) {
        ASSERT_TRUE(q.exec(
            "CREATE TRIGGER falla BEFORE UPDATE ON INST BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
    } else {
        ASSERT_TRUE(
            q.exec("CREATE FUNCTION falla() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'sin espacio'; END "
                   "$$ LANGUAGE plpgsql"));
        ASSERT_TRUE(
            q.exec("CREATE TRIGGER falla BEFORE UPDATE ON inst FOR EACH ROW EXECUTE FUNCTION falla()"));
    }
    const InstrumentoEstudio inst = LeeInstrumentoEstudio(base.db(), "V-001");
    const auto act = ActualizacionPorEstudio(inst, QDate(2026, 8, 31), "Aceptable");
    EXPECT_THROW(
        GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "E-2"}, {"ESTUA101", 1.0}}, act),
        ErrorDatos);
    EXPECT_EQ(estudio("E-2", "ESTUA101").toString(), u"<ninguno>");
    EXPECT_EQ(instrumento("INSTDISPO").toString(), u"Previa");
    EXPECT_EQ(instrumento("INSTULKEM").toDate(), QDate(2026, 1, 10));
}

// An instrument deleted after the worksheet read it: the study is saved and the caller is told.
TEST_P(Guardado, InstrumentoBorradoEntreTanto)
{
    const auto act =
        ActualizacionPorEstudio(LeeInstrumentoEstudio(base.db(), "V-001"), QDate(2026, 8, 31), "");
    QSqlQuery q(base.db());
    ASSERT_TRUE(q.exec("DELETE FROM INST"));
    EXPECT_FALSE(GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "E-3"}}, act));
    EXPECT_EQ(estudio("E-3", "ESTUNUMER").toString(), u"E-3");
    EXPECT_TRUE(GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "E-4"}}, std::nullopt));
}

// A locked or read-only database: nothing is written, and the box says why and that the study
// was not saved.
TEST_P(Guardado, BaseBloqueadaOSoloLecturaNoGuarda)
{
    if (GetParam() != Motor::SQLite)
        GTEST_SKIP() << "a second SQLite connection stands for the other user";
    TablaTextos textos;
    ASSERT_TRUE(InstalaTextosPrueba(textos));
    const auto act =
        ActualizacionPorEstudio(LeeInstrumentoEstudio(base.db(), "V-001"), QDate(2026, 8, 31), "Ok");
    const struct
    {
        const char* conexion;
        const char* opciones;
        bool bloqueada;
        long numero;
        int motivo;
    } casos[] = {
        {"kem-bloqueada", "QSQLITE_BUSY_TIMEOUT=50", true, kErrRegistroBloqueado, 67},
        {"kem-lectura", "QSQLITE_OPEN_READONLY", false, kErrSoloLectura, 68},
    };
    for (const auto& c : casos) {
        {
            QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "kem-otra");
            otra.setDatabaseName(base.carpeta() + kArchivoBDLocal);
            ASSERT_TRUE(otra.open());
            QSqlQuery bloqueo(otra);
            if (c.bloqueada)
                ASSERT_TRUE(bloqueo.exec("BEGIN IMMEDIATE")); // the other user is writing
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", c.conexion);
            db.setDatabaseName(base.carpeta() + kArchivoBDLocal);
            db.setConnectOptions(c.opciones);
            ASSERT_TRUE(db.open());
            try {
                GuardaEstudio(db, "ESTU", "ESTUNUMER", {{"ESTUNUMER", "E-5"}, {"ESTUA101", 1.0}}, act);
                ADD_FAILURE() << c.conexion << " saved";
            } catch (const ErrorDatos& e) {
                EXPECT_EQ(e.numero(), c.numero) << e.descripcion().toStdString();
                const QString aviso = AvisoNoGuardado("KemEstuC", "SQLite", e);
                EXPECT_TRUE(
                    aviso.startsWith("KemEstuC. BGuardar.\n\nSQLite\n" + QString::number(c.numero) + ".- "))
                    << aviso.toStdString();
                EXPECT_TRUE(aviso.endsWith("\n\n" + Texto(0, c.motivo) + "\n" + Texto(0, 66)))
                    << aviso.toStdString();
            }
            db.close();
            if (c.bloqueada)
                bloqueo.exec("ROLLBACK");
            otra.close();
        }
        QSqlDatabase::removeDatabase(c.conexion);
        QSqlDatabase::removeDatabase("kem-otra");
        EXPECT_EQ(estudio("E-5", "ESTUNUMER").toString(), u"<ninguno>") << c.conexion;
        EXPECT_EQ(instrumento("INSTDISPO").toString(), u"Previa") << c.conexion;
    }
    // Any other failure names no reason but says the same.
    const QString aviso = AvisoNoGuardado("KemEstuL", "SQLite", ErrorDatos(kErrActualizacion, "INST: x"));
    EXPECT_EQ(aviso, "KemEstuL. BGuardar.\n\nSQLite\n" + QString::number(kErrActualizacion) +
                         ".- INST: x\n\n" + Texto(0, 66));
}

// Two saves of one reading at the same moment: the second waits for the first to end and is then
// told of its change, instead of failing on a locked database or comparing with what was there before.
TEST_P(Guardado, GuardadosSimultaneosSeOrdenan)
{
    GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "RR-002"}, {"ESTUA101", 9.933}},
                  std::nullopt);
    Recordset rs(base.db(), "ESTU");
    rs.Abre(Filtro::Clave("ESTUNUMER", "RR-002"));
    const QVariantMap cargada = rs.Instantanea();

    std::promise<void> empezo;
    std::future<void> empezado = empezo.get_future();
    const QString conexion = base.db().connectionName();
    std::thread primero([&] {
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(conexion, "kem-primero");
            EXPECT_TRUE(db.open());
            try {
                Transaccion t(db);
                QSqlQuery q(db);
                EXPECT_TRUE(q.exec("UPDATE ESTU SET ESTUA101 = 9.999"));
                empezo.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                t.confirma();
            } catch (const ErrorDatos& e) {
                ADD_FAILURE() << e.descripcion().toStdString();
                empezo.set_value();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("kem-primero");
    });
    empezado.wait();
    try {
        GuardaEstudio(base.db(), "ESTU", "ESTUNUMER",
                      {{"ESTUNUMER", "RR-002"}, {"ESTUA101", 1.0}, {"ESTUB101", 9.9}}, std::nullopt, cargada);
        ADD_FAILURE() << "the second save overwrote the first";
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.numero(), kErrRegistroCambiado) << e.descripcion().toStdString();
    }
    primero.join();
    EXPECT_DOUBLE_EQ(estudio("RR-002", "ESTUA101").toDouble(), 9.999);
    EXPECT_FALSE(estudio("RR-002", "ESTUB101").toDouble() == 9.9);
}

// Two copies of one study open on two connections: a save keeps the readings only the other changed
// and computes the results again from the merge; a reading both changed stops it, named with both
// values, until the user settles it.
TEST_P(Guardado, OtroUsuarioCambioElRegistro)
{
    GuardaEstudio(base.db(), "ESTU", "ESTUNUMER",
                  {{"ESTUNUMER", "RR-001"},
                   {"ESTUTOLER", "0.5 "},
                   {"ESTUA101", 1.11},
                   {"ESTUB101", 9.8},
                   {"ESTURRERR", 10.0}},
                  std::nullopt);
    const auto carga = [](QSqlDatabase db, const QString& numero) {
        Recordset rs(db, "ESTU");
        rs.Abre(Filtro::Clave("ESTUNUMER", numero));
        return rs.Instantanea();
    };
    {
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(base.db(), "kem-otro-usuario");
        ASSERT_TRUE(otra.open());
        const QVariantMap primera = carga(base.db(), "RR-001"), segunda = carga(otra, "RR-001");
        ASSERT_FALSE(primera.isEmpty());

        // The first changes reading A1 (1.11 -> 1.91), the second reading B1 and the tolerance.
        FusionEstudio deLaPrimera;
        deLaPrimera.resultados = {"ESTURRERR"};
        QVariantMap guardada;
        GuardaEstudio(base.db(), "ESTU", "ESTUNUMER",
                      {{"ESTUNUMER", "RR-001"},
                       {"ESTUTOLER", "0.5"},
                       {"ESTUA101", 1.91},
                       {"ESTUB101", 9.8},
                       {"ESTURRERR", 20.0}},
                      std::nullopt, primera, &guardada, &deLaPrimera);
        EXPECT_FALSE(deLaPrimera.tomoSuyos);
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTURRERR").toDouble(), 20.0);

        FusionEstudio deLaSegunda;
        deLaSegunda.resultados = {"ESTURRERR"};
        QVariantMap calculado;
        deLaSegunda.recalcula = [&](const QVariantMap& r) {
            calculado = r;
            ResultadoEstudio x;
            x.guardados = {{"ESTURRERR", r.value("ESTUA101").toDouble() + r.value("ESTUB101").toDouble()}};
            x.etiquetas["Diagnostico"] = "Fusionado";
            return x;
        };
        const ActualizacionInstrumento act{"V-001", QDate(2026, 8, 31), QDate(2027, 3, 2), "Suya"};
        GuardaEstudio(otra, "ESTU", "ESTUNUMER",
                      {{"ESTUNUMER", "RR-001"},
                       {"ESTUTOLER", "0.7"},
                       {"ESTUA101", 1.11},
                       {"ESTUB101", 9.9},
                       {"ESTURRERR", 30.0}},
                      act, segunda, nullptr, &deLaSegunda);
        EXPECT_TRUE(deLaSegunda.tomoSuyos);
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTUA101").toDouble(), 1.91);
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTUB101").toDouble(), 9.9);
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTUTOLER").toDouble(), 0.7);
        // The results and the instrument's disposition are those of the merged readings.
        EXPECT_DOUBLE_EQ(calculado.value("ESTUTOLER").toDouble(), 0.7);
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTURRERR").toDouble(), 1.91 + 9.9);
        EXPECT_EQ(instrumento("INSTDISPO").toString(), u"Fusionado");

        // Both change reading A1: told with both values, nothing written.
        const QVariantMap tercera = carga(base.db(), "RR-001"), cuarta = carga(otra, "RR-001");
        GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "RR-001"}, {"ESTUA101", 2.5}},
                      std::nullopt, tercera, &guardada);
        const CamposRegistro deLaCuarta = {{"ESTUNUMER", "RR-001"}, {"ESTUA101", 3.5}};
        try {
            GuardaEstudio(otra, "ESTU", "ESTUNUMER", deLaCuarta, std::nullopt, cuarta);
            ADD_FAILURE() << "the second save overwrote the first";
        } catch (const ErrorConflicto& e) {
            EXPECT_EQ(e.numero(), kErrRegistroCambiado);
            ASSERT_EQ(e.campos().size(), 1);
            EXPECT_EQ(e.campos()[0].columna, u"ESTUA101");
            EXPECT_DOUBLE_EQ(e.campos()[0].mio.toDouble(), 3.5);
            EXPECT_DOUBLE_EQ(e.campos()[0].suyo.toDouble(), 2.5);
        }
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTUA101").toDouble(), 2.5);
        // Saving again what it saved itself is no conflict: the record as stored compares equal.
        GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "RR-001"}, {"ESTUA101", 2.5}},
                      std::nullopt, guardada, &guardada);
        // Told to take its own value, the second writes it.
        FusionEstudio mios;
        mios.resuelve = ResuelveConflictos::Mios;
        GuardaEstudio(otra, "ESTU", "ESTUNUMER", deLaCuarta, std::nullopt, cuarta, nullptr, &mios);
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTUA101").toDouble(), 3.5);
        EXPECT_DOUBLE_EQ(estudio("RR-001", "ESTUB101").toDouble(), 9.9);

        // Deleted by the other user: not written back unasked. Added by the other user while this
        // window had a new one: told too.
        const QVariantMap antes = carga(base.db(), "RR-001");
        QSqlQuery q(otra);
        ASSERT_TRUE(q.exec("DELETE FROM ESTU"));
        const struct
        {
            QVariantMap cargado;
            long numero;
        } casos[] = {{antes, kErrRegistroEliminado}, {{}, kErrRegistroCambiado}};
        for (const auto& c : casos) {
            try {
                GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "RR-001"}, {"ESTUA101", 1.0}},
                              std::nullopt, c.cargado);
                ADD_FAILURE() << c.numero << ": written unasked";
            } catch (const ErrorDatos& e) {
                EXPECT_EQ(e.numero(), c.numero) << e.descripcion().toStdString();
            }
            EXPECT_NE(estudio("RR-001", "ESTUA101").toString(), u"1") << c.numero;
            GuardaEstudio(otra, "ESTU", "ESTUNUMER", {{"ESTUNUMER", "RR-001"}}, std::nullopt);
        }
        otra.close();
    }
    QSqlDatabase::removeDatabase("kem-otro-usuario");
}

// PostgreSQL: the row re-read by a save stays locked until it ends, so a second save waits (a few
// seconds at most, then it fails).
TEST_P(Guardado, FilaBloqueadaDuranteElGuardado)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "SQLite lets one transaction write at a time";
    GuardaEstudio(base.db(), "ESTU", "ESTUNUMER", {{"ESTUNUMER", "RR-002"}}, std::nullopt);
    {
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(base.db(), "kem-otro-usuario");
        ASSERT_TRUE(otra.open());
        QSqlDatabase db = base.db();
        ASSERT_TRUE(db.transaction());
        Recordset rs(db, "ESTU");
        rs.AbreParaActualizar(Filtro::Clave("ESTUNUMER", "RR-002"));
        ASSERT_FALSE(rs.EOF_());
        EXPECT_THROW(GuardaEstudio(otra, "ESTU", "ESTUNUMER", {{"ESTUNUMER", "RR-002"}, {"ESTUA101", 2.0}},
                                   std::nullopt),
                     ErrorDatos);
        db.rollback();
        otra.close();
    }
    QSqlDatabase::removeDatabase("kem-otro-usuario");
}

INSTANTIATE_TEST_SUITE_P(Motores, Guardado, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Motor::SQLite ? "SQLite" : "PostgreSQL";
                         });

} // namespace
