#pragma once

#include "Esquema.h"

#include <functional>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

namespace kem {

// The table that holds a database's schema version, in one row.
inline const QString kTablaVersion = QStringLiteral("ESQUEMA");
inline const QString kColumnaVersion = QStringLiteral("ESQUVERSI");

// One upgrade step: the statements that take a database from version - 1 to version. They are
// read inside the step's transaction, so they may look at the catalogue.
struct PasoEsquema
{
    int version;
    std::function<QStringList(QSqlDatabase&)> sentencias;
};

// The steps of the schema description, one per version after the first: the tables, columns and
// indexes that version added, those the database already has passed over.
QVector<PasoEsquema> PasosEsquema();
// The statements of the step to a version, for this database.
QStringList SentenciasVersion(QSqlDatabase& db, int version);

// A database's schema version: 0 when it has no table of the system (a new one), 1 when it has
// tables and no version. Throws ErrorDatos when the catalogue cannot be read.
int LeeVersionEsquema(QSqlDatabase& db);

// Brings a database to the last version of the steps. A new one gets every table at once; an older
// one runs each later step in a transaction of its own together with its version number. Throws
// ErrorDatos when the database is newer than the steps (nothing touched), or when a step fails (it
// is rolled back: the database stays at the last version reached). Returns the version found.
int ActualizaEsquema(QSqlDatabase& db, const QVector<PasoEsquema>& pasos = PasosEsquema());

// The refusal of a database of a later version, in the interface's language.
QString TextoVersionPosterior(int version, int conocida);

} // namespace kem
