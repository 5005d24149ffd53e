/*
 * Builds the program's single connection text: a SQLite source naming the local file, or a
 * PostgreSQL text with user, password, catalogue and server.
 */
#include "CadenaConexion.h"

namespace kem {

QString ArmaCadenaConexion(const ParametrosConexion& p)
{
    // rutaBD gets no separator added, so it must already end in one.
    if (p.tipo == kConexionLocal)
        return QStringLiteral("Provider=SQLite;") + QStringLiteral("Data Source=") + p.rutaBD +
               kArchivoBDLocal + QStringLiteral(";");
    if (p.tipo == kConexionServidor)
        return QStringLiteral("Provider=PostgreSQL;") + QStringLiteral("Persist Security Info=False;") +
               QStringLiteral("User ID=") + p.usuario + QStringLiteral(";") + QStringLiteral("Password=") +
               p.claveBD + QStringLiteral(";") + QStringLiteral("Initial Catalog=") + p.catalogo +
               QStringLiteral(";") + QStringLiteral("Data Source=") + p.servidor;
    return {};
}

} // namespace kem
