#pragma once

#include <QString>

namespace kem {

inline const QString kConexionLocal = QStringLiteral("JET4");         // local SQLite file
inline const QString kConexionServidor = QStringLiteral("SQLSERVER"); // PostgreSQL server
inline const QString kArchivoBDLocal = QStringLiteral("Kem2018.db");

struct ParametrosConexion
{
    QString tipo; // kConexionLocal or kConexionServidor
    QString rutaBD;
    QString servidor;
    QString catalogo;
    QString usuario;
    QString claveBD;
};

// The one connection text of the program, built in a fixed order; empty for an unknown kind.
QString ArmaCadenaConexion(const ParametrosConexion& p);

} // namespace kem
