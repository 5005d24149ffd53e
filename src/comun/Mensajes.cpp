/*
 * Joins the parts unchecked, so an empty module or routine still leaves its ". " separator.
 */
#include "Mensajes.h"

namespace kem {

QString TextoError(const QString& modulo, const QString& rutina, long numero, const QString& descripcion)
{
    return modulo + QStringLiteral(". ") + rutina + QStringLiteral(".\n\n") + QString::number(numero) +
           QStringLiteral(".- ") + descripcion;
}

} // namespace kem
