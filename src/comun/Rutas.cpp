#include "Rutas.h"

namespace kem {

QString CompletaRuta(const QString& ruta)
{
    QString r = ruta.trimmed();
    if (!r.endsWith(u'/'))
        r.append(u'/');
    return r;
}

} // namespace kem
