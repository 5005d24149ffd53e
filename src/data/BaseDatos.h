#pragma once

#include "CadenaConexion.h"
#include "ErrorDatos.h"
#include "Esquema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace kem {

// Reads back the parameters of a connection text built by ArmaCadenaConexion.
ParametrosConexion LeeCadenaConexion(const QString& cadena);

// The database of a connection text, opened once and shared by every window. A server
// connection that no longer answers is re-opened in place, so every copy works again.
// Throws ErrorDatos when the file or the server cannot be reached, or when the database is of a
// later schema version than this program knows.
QSqlDatabase AbreBaseDatos(const QString& cadena);
// The statements that create the indexes of the schema a database lacks, read from its catalogue;
// on PostgreSQL only for the tables this user owns (nobody else may index them).
QStringList IndicesQueFaltan(QSqlDatabase& db);
// At start-up, by a user who may write: brings the schema up to date (ActualizaEsquema, which throws
// ErrorDatos when it cannot), then creates the missing indexes, each in a transaction of its own;
// failures of those are ignored. Returns how many indexes were created.
int AseguraIndices(QSqlDatabase& db);
// Closes the shared connection of a text (before the file is replaced, for example).
void CierraBaseDatos(const QString& cadena);

Motor MotorDe(const QSqlDatabase& db);

// Why a connection could not be made or was lost.
enum class FalloConexion
{
    Inalcanzable,    // no server answered: down, wrong name or port
    AccesoNegado,    // the server refused the user or the password
    BaseInexistente, // the server has no database of that name
    Perdida,         // an open connection stopped answering
    Otro
};
// Classifies a failed open or statement by the server's code, or by the driver's text when
// the driver gives no code (libpq reports failed logins only as text).
FalloConexion ClasificaFalloConexion(const QSqlError& error);
// The user's sentence for a failure, in the interface's language.
QString TextoFalloConexion(FalloConexion fallo);
// True when a statement failed because the connection is gone, not because of the statement.
bool ConexionPerdida(const QSqlError& error);
// True when the engine answered that a table does not exist.
bool TablaInexistente(const QSqlError& error);

// Tables of the system the database lacks: only those the engine says do not exist.
// Throws ErrorDatos (kErrConexion) when the catalogue cannot be read.
QStringList TablasQueFaltan(const QSqlDatabase& db);
// Creates the missing tables in one transaction (all of them or none).
void CreaTablas(QSqlDatabase& db, const QStringList& tablas);

// Creates Kem2018.db with every table, at the current schema version, in the folder when it does
// not exist yet.
// Returns true when the file was created.
bool PreparaBaseLocal(const QString& rutaBD);

// Prepares and runs a statement with its bound values. When a server connection was lost (a
// restart) and no transaction is open on it, re-opens it once in place and runs the statement
// again; false when that fails too, with the error in q. Throws ErrorDatos (kErrConexion, saying
// why it could not be opened) when the connection is lost and cannot be opened again.
bool Ejecuta(QSqlDatabase db, QSqlQuery& q, const QString& sql, const QVariantList& valores = {});

// How long a write waits for a row or file another session holds before it fails with
// kErrRegistroBloqueado (SQLite's busy timeout; PostgreSQL's lock_timeout in every transaction).
inline constexpr int kEsperaBloqueoMs = 5000;

// A transaction that rolls back unless committed; it waits for another session's locks at most
// kEsperaBloqueoMs.
class Transaccion
{
public:
    explicit Transaccion(QSqlDatabase& db);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void confirma(); // throws ErrorDatos

private:
    QSqlDatabase& db_;
    bool abierta_ = false;
};

// An ErrorDatos from a failed statement, with the number the windows expect.
ErrorDatos ErrorDeSql(const QSqlError& error, long numeroPorOmision, const QString& contexto);

} // namespace kem
