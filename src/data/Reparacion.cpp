/*
 * Compacts the local SQLite database into a new file and puts it in place only after the copy
 * proves sound. ReparaBaseLocal first closes the program's own connection. On a private connection
 * it checkpoints the log, counts each table's rows inside an exclusive transaction and writes the
 * compacted copy with VACUUM INTO. A second private connection checks the copy's integrity,
 * upgrades its schema and compares tables and counts before the files are renamed. Any ErrorDatos
 * on the way removes the copy and is rethrown with a line saying the database was not modified.
 */
#include "Reparacion.h"

#include "BaseDatos.h"
#include "Textos.h"
#include "VersionEsquema.h"

#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace kem {

namespace {

// Entry of text table 69, or the Spanish text when that entry is empty.
QString mensaje(int entrada, const char* espanol)
{
    QString t = Texto(69, entrada);
    return t.isEmpty() ? QString::fromUtf8(espanol) : t;
}

// Runs f on a private connection to a database file.
template <typename F> void conArchivo(const QString& archivo, F&& f)
{
    // One fixed connection name, so calls run one after another: each removes the name before the
    // next one adds it.
    const QString nombre = QStringLiteral("kem-repara");
    // The error is held so the database object leaves scope before removeDatabase runs, and it is
    // rethrown only after that cleanup.
    std::exception_ptr error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        // Waits up to five seconds for a lock held by another connection instead of failing at
        // once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        try {
            if (!db.open())
                throw ErrorDeSql(db.lastError(), kErrFormatoNoReconocido, archivo);
            f(db);
        } catch (...) {
            error = std::current_exception();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    if (error)
        std::rethrow_exception(error);
}

QSqlQuery ejecuta(QSqlDatabase& db, const QString& sql, const QVariantList& parametros = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : parametros)
        q.addBindValue(v);
    // The context is the first two words of the statement, for instance "SELECT count(*)" for a
    // count.
    if (!q.exec())
        throw ErrorDeSql(q.lastError(), kErrActualizacion, sql.section(u' ', 0, 1));
    return q;
}

// Rows of each table of the system the database has.
QMap<QString, qint64> cuentas(QSqlDatabase& db)
{
    QMap<QString, qint64> r;
    // Tables the database lacks are left out, so they are never compared; -1 marks a count that
    // returned no row.
    const QStringList faltan = TablasQueFaltan(db);
    for (const TablaEsquema& t : EsquemaKem()) {
        if (faltan.contains(t.nombre))
            continue;
        QSqlQuery q = ejecuta(db, QStringLiteral("SELECT count(*) FROM ") + t.nombre);
        r.insert(t.nombre, q.next() ? q.value(0).toLongLong() : -1);
    }
    return r;
}

} // namespace

void ReparaBaseLocal(const QString& cadena)
{
    const ParametrosConexion p = LeeCadenaConexion(cadena);
    if (p.tipo != kConexionLocal)
        throw ErrorDatos(kErrConexion, mensaje(8, "La reparación se aplica solo a la base de datos local."));
    const QString original = p.rutaBD + kArchivoBDLocal;
    const QString nueva = p.rutaBD + kArchivoBDCompacta;
    if (!QFile::exists(original))
        throw ErrorDatos(kErrArchivoNoEncontrado,
                         mensaje(1, "No se encontró la base de datos") + u' ' + original);

    // The program's own connection is closed first, so none of it is open while the file is copied
    // and replaced.
    CierraBaseDatos(cadena);
    // A copy left by an earlier attempt is removed so VACUUM INTO finds no file in its way.
    QFile::remove(nueva);
    try {
        QMap<QString, qint64> antes;
        conArchivo(original, [&](QSqlDatabase& db) {
            // Moves the log's pages into the main file and truncates the log, so the counts and
            // the copy see every committed change.
            ejecuta(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            // An exclusive transaction proves nobody else is writing; the copy is made right after.
            ejecuta(db, QStringLiteral("BEGIN EXCLUSIVE"));
            antes = cuentas(db);
            ejecuta(db, QStringLiteral("COMMIT"));
            ejecuta(db, QStringLiteral("VACUUM INTO ?"), {nueva});
        });
        conArchivo(nueva, [&](QSqlDatabase& db) {
            QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA integrity_check"));
            const QString integridad = q.next() ? q.value(0).toString() : QString();
            if (integridad != u"ok")
                throw ErrorDatos(kErrActualizacion,
                                 mensaje(11, "La copia compactada no pasó la revisión:") + u' ' + integridad);
            // An older database is brought up to date; a table an upgrade does not add stays missing.
            ActualizaEsquema(db);
            const QStringList faltan = TablasQueFaltan(db);
            if (!faltan.isEmpty())
                throw ErrorDatos(kErrActualizacion, mensaje(11, "La copia compactada no pasó la revisión:") +
                                                        u' ' + faltan.join(QStringLiteral(", ")));
            // Only tables counted before are compared; a table the upgrade adds has no earlier
            // count to match.
            const QMap<QString, qint64> despues = cuentas(db);
            for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                if (despues.value(it.key()) != it.value())
                    throw ErrorDatos(kErrActualizacion,
                                     mensaje(11, "La copia compactada no pasó la revisión:") + u' ' +
                                         it.key());
        });

        // The old file moves aside until the new one is in place; a stale log of the old file
        // must not be applied to the new one.
        const QString anterior = original + QStringLiteral(".anterior");
        QFile::remove(anterior);
        if (!QFile::rename(original, anterior))
            throw ErrorDatos(kErrActualizacion, original);
        for (const char* sufijo : {"-wal", "-shm"})
            QFile::remove(original + QLatin1String(sufijo));
        if (!QFile::rename(nueva, original)) {
            // The old file takes its name back when the new one cannot be moved into place.
            QFile::rename(anterior, original);
            throw ErrorDatos(kErrActualizacion, original);
        }
        QFile::remove(anterior);
    } catch (const ErrorDatos& e) {
        // The copy is removed, and the error keeps its number with a line added.
        QFile::remove(nueva);
        throw ErrorDatos(e.numero(), e.descripcion() + QStringLiteral("\n") +
                                         mensaje(9, "La base de datos no se modificó."));
    }
}

} // namespace kem
