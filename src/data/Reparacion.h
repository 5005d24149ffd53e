#pragma once

#include <QString>

namespace kem {

inline const QString kArchivoBDCompacta = QStringLiteral("KemNVA.db");

// Compacts the local database of the connection text into KemNVA.db beside it, brings the copy's
// schema up to date, checks it (integrity, every table, the same row counts) and only then puts it
// in place of Kem2018.db.
// Throws ErrorDatos; on failure the database is left as it was.
void ReparaBaseLocal(const QString& cadena);

} // namespace kem
