/*
 * Reads and raises the schema version of a SQLite or PostgreSQL database. The version lives in a
 * one-row table. Without that table, any version-1 table means version 1, and none means an empty
 * database. ActualizaEsquema builds an empty database whole at the last version. Otherwise it runs
 * each later step in its own transaction: on PostgreSQL it takes an advisory lock, re-reads the
 * version so concurrent sessions do each step once, and writes the new version in the same
 * transaction. Each step's statements come from SentenciasVersion, which compares the schema
 * description with the catalogue.
 */
#include "VersionEsquema.h"

#include "BaseDatos.h"
#include "Textos.h"

#include <optional>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace kem {

namespace {

// Entry of the general text table, or the Spanish text when that entry is empty.
QString textoGeneral(int entrada, const char* espanol)
{
    QString t = Texto(0, entrada);
    return t.isEmpty() ? QString::fromUtf8(espanol) : t;
}

QSqlQuery consulta(QSqlDatabase& db, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // PostgreSQL prepares no DDL: a statement without values runs as it is.
    bool ok = valores.isEmpty() ? q.exec(sql) : q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!ok || (!valores.isEmpty() && !q.exec()))
        throw ErrorDeSql(q.lastError(), kErrConsulta, sql.left(80));
    return q;
}

// The columns of a table as the catalogue lists them (upper case); none when it does not exist.
// Only the catalogue is read: a failed statement would abort a PostgreSQL transaction.
std::optional<QSet<QString>> columnasDe(QSqlDatabase& db, const QString& tabla)
{
    QSqlQuery q = MotorDe(db) == Motor::PostgreSQL
                      ? consulta(db,
                                 QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                "table_schema = ANY (current_schemas(false)) AND "
                                                "upper(table_name) = upper(?)"),
                                 {tabla})
                      : consulta(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla});
    QSet<QString> r;
    while (q.next())
        r.insert(q.value(0).toString().toUpper());
    // No columns means no table.
    if (r.isEmpty())
        return std::nullopt;
    return r;
}

bool existeTabla(QSqlDatabase& db, const QString& tabla)
{
    QSqlQuery q = MotorDe(db) == Motor::PostgreSQL
                      ? consulta(db,
                                 QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = ANY "
                                                "(current_schemas(false)) AND upper(tablename) = upper(?)"),
                                 {tabla})
                      : consulta(db,
                                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                                "upper(name) = upper(?)"),
                                 {tabla});
    return q.next() && q.value(0).toInt() > 0;
}

void escribeVersion(QSqlDatabase& db, int version)
{
    // The table is emptied before the insert, so it holds one row and the max that
    // LeeVersionEsquema reads is this version.
    if (!existeTabla(db, kTablaVersion))
        consulta(db, QStringLiteral("CREATE TABLE ") + kTablaVersion + QStringLiteral(" (") +
                         kColumnaVersion + QStringLiteral(" INTEGER NOT NULL)"));
    consulta(db, QStringLiteral("DELETE FROM ") + kTablaVersion);
    consulta(db,
             QStringLiteral("INSERT INTO ") + kTablaVersion + QStringLiteral(" (") + kColumnaVersion +
                 QStringLiteral(") VALUES (?)"),
             {version});
}

// Two sessions upgrading a server database at once: the second waits and then finds it done.
void esperaTurno(QSqlDatabase& db)
{
    // The lock lasts until the transaction ends; other engines take none here.
    if (MotorDe(db) == Motor::PostgreSQL)
        consulta(db, QStringLiteral("SELECT pg_advisory_xact_lock(2018031)"));
}

// Keeps the number of the failure and adds which version was sought and which one the database
// stays at.
ErrorDatos errorPaso(const ErrorDatos& e, int version, int actual)
{
    const QString texto = textoGeneral(192, "No se pudo actualizar la base de datos a la versión %1 del "
                                            "esquema; se deshizo el cambio y la base de datos sigue en la "
                                            "versión %2.")
                              .arg(version)
                              .arg(actual);
    return ErrorDatos(e.numero(), texto + u'\n' + e.descripcion());
}

} // namespace

QString TextoVersionPosterior(int version, int conocida)
{
    return textoGeneral(191, "La base de datos es de una versión más reciente del programa (esquema %1; "
                             "este programa conoce hasta el %2). No se abre: use una versión del programa "
                             "igual o más reciente que la que la actualizó.")
        .arg(version)
        .arg(conocida);
}

// For step 'version', tables of later versions are skipped, and a missing table is created only by
// the step that introduces it. An existing table gets every column of this or an earlier version
// it lacks, plus the indexes whose version is exactly this one. For instance, a version-2 table
// with a version-4 column gets that column in step 4.
QStringList SentenciasVersion(QSqlDatabase& db, int version)
{
    const Motor motor = MotorDe(db);
    QStringList sql;
    for (const TablaEsquema& t : EsquemaKem()) {
        if (t.version > version)
            continue;
        const std::optional<QSet<QString>> hay = columnasDe(db, t.nombre);
        if (!hay) {
            // A missing table of an earlier version is not this step's: the windows offer it.
            if (t.version == version)
                sql += SqlCreaTabla(t, motor, version);
            continue;
        }
        for (const ColumnaEsquema& c : t.columnas)
            if (c.version <= version && !hay->contains(c.nombre.toUpper()))
                sql.append(SqlAgregaColumna(t, c, motor));
        for (const QStringList& indice : t.indices)
            if (VersionIndice(t, indice) == version)
                sql.append(SqlCreaIndice(t, indice));
    }
    return sql;
}

QVector<PasoEsquema> PasosEsquema()
{
    QVector<PasoEsquema> pasos;
    // Version 1 is the base, so steps start at 2; each step captures its number and builds its
    // statements only when run, against the database as it is then.
    for (int v = 2; v <= kVersionEsquema; ++v)
        pasos.append({v, [v](QSqlDatabase& db) { return SentenciasVersion(db, v); }});
    return pasos;
}

int LeeVersionEsquema(QSqlDatabase& db)
{
    if (existeTabla(db, kTablaVersion)) {
        QSqlQuery q = consulta(db, QStringLiteral("SELECT max(") + kColumnaVersion +
                                       QStringLiteral(") FROM ") + kTablaVersion);
        // A null maximum, no row, or a value below 1 reads as 1.
        return q.next() && !q.value(0).isNull() ? std::max(1, q.value(0).toInt()) : 1;
    }
    // Without the version table, any table of version 1 marks an old database at 1; none means 0.
    for (const TablaEsquema& t : EsquemaKem())
        if (t.version == 1 && existeTabla(db, t.nombre))
            return 1;
    return 0;
}

int ActualizaEsquema(QSqlDatabase& db, const QVector<PasoEsquema>& pasos)
{
    // Without steps, the last version is 1.
    const int ultima = pasos.isEmpty() ? 1 : pasos.last().version;
    const int encontrada = LeeVersionEsquema(db);
    if (encontrada > ultima)
        throw ErrorDatos(kErrFormatoNoReconocido, TextoVersionPosterior(encontrada, ultima));
    int actual = encontrada;
    if (actual == 0) {
        // A new database: every table as the last version has it, in one transaction.
        try {
            Transaccion tr(db);
            esperaTurno(db);
            // Checked again under the lock: when another session created the tables meanwhile, its
            // version is read below and the steps continue from there.
            if (LeeVersionEsquema(db) == 0) {
                for (const TablaEsquema& t : EsquemaKem())
                    if (t.version <= ultima)
                        for (const QString& s : SqlCreaTabla(t, MotorDe(db), ultima))
                            consulta(db, s);
                escribeVersion(db, ultima);
                tr.confirma();
                // Returns the version found, 0, not the one reached.
                return encontrada;
            }
        } catch (const ErrorDatos& e) {
            throw errorPaso(e, ultima, 0);
        }
        actual = LeeVersionEsquema(db);
    }
    for (const PasoEsquema& paso : pasos) {
        // Steps at or below the known version are skipped without opening a transaction.
        if (paso.version <= actual)
            continue;
        try {
            Transaccion tr(db);
            esperaTurno(db);
            // Another session may have run it meanwhile.
            actual = LeeVersionEsquema(db);
            if (actual > ultima)
                throw ErrorDatos(kErrFormatoNoReconocido, TextoVersionPosterior(actual, ultima));
            if (paso.version <= actual)
                continue;
            for (const QString& s : paso.sentencias(db))
                consulta(db, s);
            escribeVersion(db, paso.version);
            tr.confirma();
            actual = paso.version;
        } catch (const ErrorDatos& e) {
            // A newer version is reported as it is, not as a failed step.
            if (e.numero() == kErrFormatoNoReconocido)
                throw;
            // 'actual' is the last version confirmed, which the database keeps.
            throw errorPaso(e, paso.version, actual);
        }
    }
    // The version found at the start is returned even after upgrading.
    return encontrada;
}

} // namespace kem
