/*
 * Opens, checks and closes the program's database connections, either a local SQLite file or a
 * PostgreSQL server, and turns driver failures into ErrorDatos messages. AbreBaseDatos parses the
 * connection string with LeeCadenaConexion and names the Qt connection from a hash of that string,
 * so repeated opens and CierraBaseDatos reach the same connection, which is reused, re-opened in
 * place or built again. A database whose schema version is later than this program's is refused.
 * Ejecuta and Transaccion retry once after re-opening a lost server connection, but the shared set
 * of connection names with an open Transaccion blocks re-opening under a live transaction. Helpers
 * list and create missing tables and indices, and texts come from the language file with a Spanish
 * fallback.
 */
#include "BaseDatos.h"

#include "Textos.h"
#include "VersionEsquema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace kem {

namespace {

// Texts of the data layer (section 69 of the language file).
QString mensaje(int entrada, const char* espanol)
{
    // Texto gives an empty string when the language file lacks the entry; the built-in Spanish
    // text is used then.
    QString t = Texto(69, entrada);
    return t.isEmpty() ? QString::fromUtf8(espanol) : t;
}

// Target named in server error messages: servidor "db:5433", catalogo "kem" and usuario "admin"
// give "db:5433 / kem (admin)". The password is not part of it.
QString destinoServidor(const ParametrosConexion& p)
{
    return p.servidor + QStringLiteral(" / ") + p.catalogo + QStringLiteral(" (") + p.usuario +
           QStringLiteral(")");
}

// Same fallback as mensaje, but from section 0 of the language file.
QString textoGeneral(int entrada, const char* espanol)
{
    QString t = Texto(0, entrada);
    return t.isEmpty() ? QString::fromUtf8(espanol) : t;
}

// The engine's own words for a failure, each line without the driver's indentation.
QString textoDelMotor(const QSqlError& error)
{
    // The engine's own text is preferred; error.text() is used only when that is empty.
    QString texto = error.databaseText().trimmed();
    // The PostgreSQL driver appends the error code in parentheses, "()" when there is none.
    if (const QString codigo = u'(' + error.nativeErrorCode() + u')'; texto.endsWith(codigo))
        texto = texto.chopped(codigo.size()).trimmed();
    if (texto.isEmpty())
        texto = error.text().trimmed();
    // simplified() removes the driver's indentation and inner runs of spaces, and blank lines are
    // dropped.
    QStringList lineas;
    for (const QString& l : texto.split(u'\n'))
        if (const QString s = l.simplified(); !s.isEmpty())
            lineas.append(s);
    return lineas.join(u'\n');
}

// Plain case-sensitive substring test, so callers lower-case the text before passing it.
bool contieneAlguno(const QString& texto, std::initializer_list<const char*> partes)
{
    for (const char* p : partes)
        if (texto.contains(QString::fromUtf8(p)))
            return true;
    return false;
}

// A server connection that still answers; an aborted transaction answers too.
bool responde(QSqlDatabase& db)
{
    // A SQLite file is local and is not probed.
    if (MotorDe(db) != Motor::PostgreSQL)
        return true;
    QSqlQuery q(db);
    // 25P02 means a failed transaction that rejects statements; the session itself is still alive,
    // so it counts as answering.
    return q.exec(QStringLiteral("SELECT 1")) || q.lastError().nativeErrorCode() == u"25P02";
}

ErrorDatos errorServidor(const QSqlError& error, const ParametrosConexion& p)
{
    // The password is masked wherever it appears in the engine's text, so it is not shown in the
    // message.
    QString porque = textoDelMotor(error);
    if (!p.claveBD.isEmpty())
        porque.replace(p.claveBD, QStringLiteral("********"));
    const FalloConexion fallo = ClasificaFalloConexion(error);
    QString texto = TextoFalloConexion(fallo) + QStringLiteral("\n");
    // Only classified failures get the general "cannot connect" line before the target; Otro
    // already is that line.
    if (fallo != FalloConexion::Otro)
        texto += mensaje(3, "No se puede conectar con el servidor") + QStringLiteral(" ");
    return ErrorDatos(kErrConexion, texto + destinoServidor(p) + QStringLiteral("\n") + porque);
}

// Connections with a Transaccion open: a lost one is not re-opened under it.
QSet<QString>& enTransaccion()
{
    // Function-local static set, created on first use and keyed by Qt connection name.
    static QSet<QString> nombres;
    return nombres;
}

// Re-opens a server connection in place after a failure that lost it.
bool reabrePerdida(QSqlDatabase& db, const QSqlError& error)
{
    // Re-opening during a transaction would start a new session without the statements already run
    // in it, so that case returns false.
    if (MotorDe(db) != Motor::PostgreSQL || enTransaccion().contains(db.connectionName()))
        return false;
    // An open connection is re-opened only when its error classifies as lost or unreachable; a
    // closed one is always tried.
    if (db.isOpen() && !ConexionPerdida(error))
        return false;
    // close() then open() keeps the same QSqlDatabase name and parameters, so the copies that
    // share this connection use the new session.
    db.close();
    return db.open();
}

QString nombreConexion(const QString& cadena)
{
    // The same string always gives the same name, so the text itself, with its password, is never
    // the connection name.
    return QStringLiteral("kem-") + QString::number(qHash(cadena), 16);
}

void ejecuta(QSqlDatabase& db, const QString& sql)
{
    // Any failure throws, with the first 80 characters of the statement as context.
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErrorDeSql(q.lastError(), kErrConsulta, sql.left(80));
}

} // namespace

ParametrosConexion LeeCadenaConexion(const QString& cadena)
{
    // p keeps its defaults when the provider is neither SQLite nor PostgreSQL; AbreBaseDatos then
    // reports the connection as not configured.
    ParametrosConexion p;
    // "Data Source" comes last in both texts and is the only value that may hold a ';' (a folder).
    const qsizetype fuente = cadena.indexOf(QStringLiteral("Data Source="));
    QString antes = fuente >= 0 ? cadena.left(fuente) : cadena;
    // 12 is the length of "Data Source="; everything after it, semicolons included, becomes the
    // folder or the server.
    QString origen = fuente >= 0 ? cadena.mid(fuente + 12) : QString();
    QHash<QString, QString> valores;
    for (const QString& par : antes.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(u'=');
        // igual > 0 skips pairs with no '=' or an empty name; names are trimmed and lower-cased,
        // values are kept untrimmed.
        if (igual > 0)
            valores.insert(par.left(igual).trimmed().toLower(), par.mid(igual + 1));
    }
    const QString proveedor = valores.value(QStringLiteral("provider"));
    if (proveedor.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0) {
        p.tipo = kConexionLocal;
        // A trailing ';' closes the string and is not part of the folder.
        if (origen.endsWith(u';'))
            origen.chop(1);
        // A source that ends in the database file name is cut back to its folder, since
        // kArchivoBDLocal is appended again when opening.
        if (origen.endsWith(kArchivoBDLocal))
            origen.chop(kArchivoBDLocal.size());
        p.rutaBD = origen;
    } else if (proveedor.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        p.tipo = kConexionServidor;
        // May carry ":port", which AbreBaseDatos splits off.
        p.servidor = origen;
        p.catalogo = valores.value(QStringLiteral("initial catalog"));
        p.usuario = valores.value(QStringLiteral("user id"));
        p.claveBD = valores.value(QStringLiteral("password"));
    }
    return p;
}

QStringList IndicesQueFaltan(QSqlDatabase& db)
{
    // Names are compared upper-cased on both sides, since PostgreSQL folds unquoted names to lower
    // case.
    const bool servidor = MotorDe(db) == Motor::PostgreSQL;
    QSet<QString> indices, tablas;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // PostgreSQL: only the tables this user may index (their owner's); the names fold to lower case.
    const bool leido = servidor
                           ? q.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ANY "
                                                   "(current_schemas(false))"))
                           : q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    // A catalogue that cannot be read gives an empty list, so nothing is created.
    if (!leido)
        return {};
    while (q.next())
        indices.insert(q.value(0).toString().toUpper());
    if (!(servidor ? q.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ANY "
                                           "(current_schemas(false)) AND pg_has_role(tableowner, 'MEMBER')"))
                   : q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))))
        return {};
    while (q.next())
        tablas.insert(q.value(0).toString().toUpper());
    QStringList faltan;
    // Indices of a table that is absent, or on the server not owned by this user's roles, are not
    // listed.
    for (const TablaEsquema& t : EsquemaKem())
        if (tablas.contains(t.nombre.toUpper()))
            for (const QStringList& indice : t.indices)
                if (!indices.contains(NombreIndice(t, indice).toUpper()))
                    faltan.append(SqlCreaIndice(t, indice));
    return faltan;
}

int AseguraIndices(QSqlDatabase& db)
{
    // The schema update runs first, so the missing indices are computed against the updated
    // tables.
    ActualizaEsquema(db);
    int creados = 0;
    for (const QString& sql : IndicesQueFaltan(db)) {
        // One at a time, each waiting for other sessions at most as a save waits; a file or user
        // that cannot write keeps the database as it is.
        try {
            // Transaccion starts with BEGIN IMMEDIATE on SQLite and a lock timeout on PostgreSQL,
            // so each index waits at most kEsperaBloqueoMs for other sessions.
            Transaccion t(db);
            QSqlQuery q(db);
            // A failed CREATE INDEX is skipped and the Transaccion destructor rolls it back;
            // errors thrown by begin or commit are swallowed, so one failure does not stop the
            // rest.
            if (!q.exec(sql))
                continue;
            t.confirma();
            ++creados;
        } catch (const ErrorDatos&) {
        }
    }
    // 0 when nothing was missing or nothing could be created.
    return creados;
}

namespace {

// A database of a later schema version is not opened: this program would misread it.
void rechazaPosterior(QSqlDatabase& db, const QString& nombre)
{
    // A version that cannot be read is not grounds for refusing the database.
    int version = 0;
    try {
        version = LeeVersionEsquema(db);
    } catch (const ErrorDatos&) {
        return; // the first statement that needs the catalogue reports it
    }
    if (version <= kVersionEsquema)
        return;
    // The caller's handle is reset before removeDatabase, so no copy of the named connection is
    // left in use.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre);
    throw ErrorDatos(kErrFormatoNoReconocido, TextoVersionPosterior(version, kVersionEsquema));
}

} // namespace

QSqlDatabase AbreBaseDatos(const QString& cadena)
{
    const QString nombre = nombreConexion(cadena);
    const ParametrosConexion p = LeeCadenaConexion(cadena);
    // A connection of this name exists from an earlier call.
    if (QSqlDatabase::contains(nombre)) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        // Reused only when open and, on a server, still answering.
        if (db.isOpen() && responde(db))
            return db;
        // Server connections are re-opened in place rather than removed and added again.
        if (MotorDe(db) == Motor::PostgreSQL) {
            // Re-opened in place: the windows holding copies of this connection work again.
            db.close();
            if (db.open())
                return db;
            throw errorServidor(db.lastError(), p);
        }
        // A closed or failing SQLite connection is removed and rebuilt below.
        QSqlDatabase::removeDatabase(nombre);
    }

    if (p.tipo == kConexionLocal) {
        const QString archivo = p.rutaBD + kArchivoBDLocal;
        QString porque;
        // SQLite creates a missing file on open, so checking first keeps a wrong path from
        // producing an empty database.
        if (!QFileInfo(archivo).isFile())
            throw ErrorDatos(kErrArchivoNoEncontrado,
                             mensaje(1, "No se encontró la base de datos") + QStringLiteral(" ") + archivo);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(archivo);
            // With the busy timeout, a file locked by another writer is waited on for
            // kEsperaBloqueoMs before failing.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaBloqueoMs));
            bool ok = db.open();
            porque = db.lastError().text();
            if (ok) {
                // Reading the catalogue proves the file is a database. A read-only file stays
                // in its journal mode.
                QSqlQuery q(db);
                // Result ignored: a file that cannot switch to WAL still opens in its current
                // journal mode.
                q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                // SQLite's open succeeds even on a file that is not a database; the first
                // catalogue read is what fails.
                ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
                porque = q.lastError().databaseText();
            }
            if (ok) {
                // Throws, after removing the connection, when the schema version is later than
                // this program's.
                rechazaPosterior(db, nombre);
                return db;
            }
            db.close();
        }
        // The inner block has ended, so no QSqlDatabase copy of this name is still in use when it
        // is removed.
        QSqlDatabase::removeDatabase(nombre);
        throw ErrorDatos(kErrFormatoNoReconocido, mensaje(2, "No se puede abrir la base de datos") +
                                                      QStringLiteral(" ") + archivo + QStringLiteral("\n") +
                                                      porque);
    }
    if (p.tipo == kConexionServidor) {
        QSqlError fallo;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
            QString host = p.servidor.trimmed();
            // "db.local:5433" gives port 5433 and host "db.local"; a colon at position 0 is left
            // in the host, and a non-numeric port gives 0.
            const qsizetype dosPuntos = host.lastIndexOf(u':');
            if (dosPuntos > 0) {
                db.setPort(host.mid(dosPuntos + 1).toInt());
                host.truncate(dosPuntos);
            }
            db.setHostName(host);
            db.setDatabaseName(p.catalogo);
            db.setUserName(p.usuario);
            db.setPassword(p.claveBD);
            // Each attempt to reach the server is limited to five seconds.
            db.setConnectOptions(QStringLiteral("connect_timeout=5"));
            if (db.open()) {
                rechazaPosterior(db, nombre);
                return db;
            }
            fallo = db.lastError();
        }
        QSqlDatabase::removeDatabase(nombre);
        // The error was copied out before the connection was removed, since it is read from the
        // connection.
        throw errorServidor(fallo, p);
    }
    // Reached when the provider is missing or unknown.
    throw ErrorDatos(kErrConexion, mensaje(4, "La conexión a la base de datos no está configurada."));
}

void CierraBaseDatos(const QString& cadena)
{
    const QString nombre = nombreConexion(cadena);
    if (!QSqlDatabase::contains(nombre))
        return;
    {
        // The handle lives only in this block, so it is released before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

Motor MotorDe(const QSqlDatabase& db)
{
    // Any driver other than QPSQL counts as SQLite.
    return db.driverName() == QLatin1String("QPSQL") ? Motor::PostgreSQL : Motor::SQLite;
}

FalloConexion ClasificaFalloConexion(const QSqlError& error)
{
    // Native codes and English or Spanish fragments are tested in order, and the first match wins:
    // code "08006" with "could not connect" in its text is Perdida, because the lost test comes
    // before the unreachable one.
    const QString codigo = error.nativeErrorCode();
    const QString texto = (error.databaseText() + u' ' + error.driverText()).toLower();
    // 28P01 and 28000 are PostgreSQL's authentication and authorization failures.
    if (codigo == u"28P01" || codigo == u"28000" ||
        contieneAlguno(texto, {"authentication failed", "pg_hba.conf", "no password supplied", "role \"",
                               "autentificación", "autenticación", "no existe el rol"}))
        return FalloConexion::AccesoNegado;
    if (codigo == u"3D000" ||
        (texto.contains(QStringLiteral("database \"")) && texto.contains(QStringLiteral("does not exist"))) ||
        texto.contains(QStringLiteral("no existe la base de datos")))
        return FalloConexion::BaseInexistente;
    // 57P0x (server shutdown family) and class 08 (connection exceptions) count as lost.
    if (contieneAlguno(texto, {"server closed the connection", "no connection to the server",
                               "terminating connection", "connection to server was lost", "cerró la conexión",
                               "no hay conexión", "terminando la conexión"}) ||
        codigo.startsWith(QStringLiteral("57P0")) || codigo.startsWith(QStringLiteral("08")))
        return FalloConexion::Perdida;
    if (contieneAlguno(texto, {"could not connect", "connection refused", "could not translate host",
                               "timeout expired", "no route to host", "network is unreachable",
                               "no se pudo conectar", "no se pudo traducir", "conexión rehusada"}))
        return FalloConexion::Inalcanzable;
    return FalloConexion::Otro;
}

QString TextoFalloConexion(FalloConexion fallo)
{
    switch (fallo) {
    case FalloConexion::Inalcanzable:
        return textoGeneral(110, "No se puede llegar al servidor de la base de datos: está apagado, o su "
                                 "nombre o su puerto no son correctos.");
    case FalloConexion::AccesoNegado:
        return textoGeneral(111, "El servidor rechazó el usuario o la contraseña de la base de datos.");
    case FalloConexion::BaseInexistente:
        return textoGeneral(112, "La base de datos no existe en el servidor.");
    case FalloConexion::Perdida:
        return textoGeneral(113, "Se perdió la conexión con la base de datos.");
    case FalloConexion::Otro:
        break;
    }
    // Otro gets only the general "cannot connect" line.
    return mensaje(3, "No se puede conectar con el servidor");
}

bool ConexionPerdida(const QSqlError& error)
{
    // An empty error never means a lost connection.
    if (!error.isValid())
        return false;
    const FalloConexion f = ClasificaFalloConexion(error);
    return f == FalloConexion::Perdida || f == FalloConexion::Inalcanzable;
}

bool TablaInexistente(const QSqlError& error)
{
    // 42P01 is PostgreSQL's undefined table; SQLite gives it only as text.
    return error.nativeErrorCode() == u"42P01" ||
           error.databaseText().trimmed().startsWith(QStringLiteral("no such table"), Qt::CaseInsensitive);
}

QStringList TablasQueFaltan(const QSqlDatabase& db)
{
    // This list may come back empty after a failed read, so an absent name is checked with a query
    // below.
    const QStringList hay = db.tables(QSql::Tables);
    QStringList faltan;
    for (const TablaEsquema& t : EsquemaKem()) {
        bool esta = false;
        for (const QString& h : hay)
            esta = esta || h.compare(t.nombre, Qt::CaseInsensitive) == 0;
        if (esta)
            continue;
        // An empty catalogue may be a failed read: only the engine's "no such table" counts.
        QSqlQuery q(db);
        // WHERE 1=0 reads no rows; success proves the table exists although the catalogue did not
        // list it.
        if (q.exec(QStringLiteral("SELECT 1 FROM ") + t.nombre + QStringLiteral(" WHERE 1=0")))
            continue;
        // Any other failure cannot tell whether the table is missing, so it throws instead of
        // listing the table.
        if (!TablaInexistente(q.lastError())) {
            const QSqlError e = q.lastError();
            const QString porque = textoDelMotor(e);
            const QString causa = (!db.isOpen() || ConexionPerdida(e))
                                      ? TextoFalloConexion(FalloConexion::Perdida)
                                      : textoGeneral(114, "No se pudo comprobar qué tablas "
                                                          "tiene la base de datos.");
            throw ErrorDatos(kErrConexion, causa + QStringLiteral("\n") + porque);
        }
        faltan.append(t.nombre);
    }
    return faltan;
}

void CreaTablas(QSqlDatabase& db, const QStringList& tablas)
{
    // All tables are created in one transaction: a failing statement throws from ejecuta and the
    // destructor rolls back every one. Unknown names are skipped.
    Transaccion tr(db);
    for (const QString& nombre : tablas)
        if (const TablaEsquema* t = TablaKem(nombre))
            for (const QString& sql : SqlCreaTabla(*t, MotorDe(db)))
                ejecuta(db, sql);
    tr.confirma();
}

bool PreparaBaseLocal(const QString& rutaBD)
{
    // Returns false when the file already exists, true when it was created here.
    const QString archivo = rutaBD + kArchivoBDLocal;
    if (QFileInfo::exists(archivo))
        return false;
    // Built under a temporary name and renamed, so a failure never leaves half a database.
    const QString temporal = archivo + QStringLiteral(".nueva");
    // Clears what an earlier failed attempt may have left.
    QFile::remove(temporal);
    const QString nombre = QStringLiteral("kem-nueva");
    QString porque;
    bool ok = false;
    {
        // The fixed name "kem-nueva" is removed again before this function returns.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(temporal);
        if (db.open()) {
            try {
                ActualizaEsquema(db);
                ok = true;
            } catch (const ErrorDatos& e) {
                porque = e.descripcion();
            }
        } else {
            porque = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    // QFile::rename does not overwrite, so a file that appeared meanwhile makes this fail and the
    // temporary is deleted.
    if (ok && !QFile::rename(temporal, archivo)) {
        ok = false;
        porque = archivo;
    }
    if (!ok) {
        QFile::remove(temporal);
        throw ErrorDatos(kErrActualizacion, mensaje(5, "No se puede crear la base de datos") +
                                                QStringLiteral(" ") + archivo + QStringLiteral("\n") +
                                                porque);
    }
    return true;
}

// At most two attempts: the second only after reabrePerdida re-opened the connection.
bool Ejecuta(QSqlDatabase db, QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    for (int intento = 0;; ++intento) {
        if (intento > 0) {
            // The old query belongs to the closed session, so a new one is made, keeping its
            // forward-only setting.
            const bool soloAdelante = q.isForwardOnly();
            q = QSqlQuery(db);
            q.setForwardOnly(soloAdelante);
        }
        // A lost connection may fail already at prepare (the server prepares it).
        bool ok = q.prepare(sql);
        if (ok) {
            // Values are bound by position, in the order of valores.
            for (const QVariant& v : valores)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (ok)
            return true;
        // A second failure returns false; the caller reads the reason from q.lastError().
        if (intento > 0)
            return false;
        if (!reabrePerdida(db, q.lastError())) {
            // Lost and not re-opened: the reason is the failed opening, not the statement's.
            if (!db.isOpen() && MotorDe(db) == Motor::PostgreSQL) {
                const QSqlError e = db.lastError();
                FalloConexion fallo = ClasificaFalloConexion(e);
                // An unclassified opening failure still follows a lost connection, so it is
                // reported as lost.
                if (fallo == FalloConexion::Otro)
                    fallo = FalloConexion::Perdida;
                QString texto = TextoFalloConexion(fallo) + QStringLiteral("\n") + db.hostName();
                if (db.port() > 0)
                    texto += u':' + QString::number(db.port());
                texto += QStringLiteral(" / ") + db.databaseName();
                if (const QString porque = textoDelMotor(e); !porque.isEmpty())
                    texto += QStringLiteral("\n") + porque;
                throw ErrorDatos(kErrConexion, texto);
            }
            return false;
        }
    }
}

namespace {

// SQLite takes the write lock at BEGIN: a second writer waits (busy timeout) and then reads what the
// first wrote, instead of failing on its first write after both have read.
bool empiezaTransaccion(QSqlDatabase& db, QSqlError& error)
{
    if (db.driverName() == u"QSQLITE") {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        error = q.lastError();
        return false;
    }
    // PostgreSQL uses an ordinary BEGIN.
    if (!db.transaction()) {
        error = db.lastError();
        return false;
    }
    // A row another session holds is waited for a few seconds, not for as long as it holds it.
    QSqlQuery q(db);
    // SET LOCAL lasts only until this transaction ends.
    if (q.exec(QStringLiteral("SET LOCAL lock_timeout = %1").arg(kEsperaBloqueoMs)))
        return true;
    error = q.lastError();
    // Ends the transaction already begun, so it is not left open on failure.
    db.rollback();
    return false;
}

} // namespace

// On failure, a lost connection is re-opened once and the begin retried; this connection is not
// yet in enTransaccion, so reabrePerdida allows it.
Transaccion::Transaccion(QSqlDatabase& db) : db_(db)
{
    QSqlError error;
    if (!empiezaTransaccion(db_, error) && !(reabrePerdida(db_, error) && empiezaTransaccion(db_, error))) {
        // The driver closes a connection the server dropped, and then gives no reason.
        if (!db_.isOpen())
            throw ErrorDatos(kErrConexion,
                             TextoFalloConexion(FalloConexion::Perdida) + QStringLiteral("\nBEGIN"));
        throw ErrorDeSql(error, kErrActualizacion, QStringLiteral("BEGIN"));
    }
    // Registered only after a successful begin.
    abierta_ = true;
    enTransaccion().insert(db_.connectionName());
}

Transaccion::~Transaccion()
{
    // A transaction not confirmed is rolled back when the object leaves scope, exceptions
    // included.
    if (abierta_)
        db_.rollback();
    enTransaccion().remove(db_.connectionName());
}

void Transaccion::confirma()
{
    // After a failed commit the state is marked closed, so the destructor does not roll back a
    // second time.
    if (!db_.commit()) {
        QSqlError e = db_.lastError();
        db_.rollback();
        abierta_ = false;
        enTransaccion().remove(db_.connectionName());
        throw ErrorDeSql(e, kErrActualizacion, QStringLiteral("COMMIT"));
    }
    abierta_ = false;
    enTransaccion().remove(db_.connectionName());
}

ErrorDatos ErrorDeSql(const QSqlError& error, long numeroPorOmision, const QString& contexto)
{
    const QString codigo = error.nativeErrorCode();
    QString texto = textoDelMotor(error);
    // SQLite codes are numbers below 10000, maybe extended (the primary code is the low byte);
    // PostgreSQL's are five characters.
    bool numerico = false;
    // SQLite's extended code 517 gives 517 & 0xff = 5, read as locked data.
    const int primario = codigo.toInt(&numerico) & 0xff;
    // An all-digit PostgreSQL code such as "23505" parses as a number; its five characters keep it
    // from being read as a SQLite code.
    numerico = numerico && codigo.size() < 5;
    // SQLite 5/6 and PostgreSQL 55P03/40P01: another user holds the data.
    if ((numerico && (primario == 5 || primario == 6)) || codigo == u"55P03" || codigo == u"40P01")
        return ErrorDatos(kErrRegistroBloqueado, texto);
    // SQLite 8 and PostgreSQL 25006/42501: the database, or this user, may not write.
    if ((numerico && primario == 8) || codigo == u"25006" || codigo == u"42501")
        return ErrorDatos(kErrSoloLectura, texto);
    // Only non-numeric codes are classified, so a SQLite error is never reported as a lost
    // connection.
    if (!numerico && ConexionPerdida(error))
        return ErrorDatos(kErrConexion,
                          TextoFalloConexion(FalloConexion::Perdida) + QStringLiteral("\n") +
                              (contexto.isEmpty() ? texto : contexto + QStringLiteral(": ") + texto));
    if (!contexto.isEmpty())
        texto = contexto + QStringLiteral(": ") + texto;
    return ErrorDatos(numeroPorOmision, texto);
}

} // namespace kem
