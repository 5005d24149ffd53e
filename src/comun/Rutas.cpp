#include "Rutas.h"

#include <QFileInfo>

namespace kem {

QString CompletaRuta(const QString& ruta)
{
    QString r = ruta.trimmed();
    if (!r.endsWith(u'/'))
        r.append(u'/');
    return r;
}

QString ErrorAccesoArchivo(const QString& archivo, const QString& causa)
{
    return QStringLiteral("Path/File access error: ") + archivo + QStringLiteral(": ") + causa;
}

bool DestinoArchivoRegular(const QString& archivo, const QString& que, QString* destino, QString* error)
{
    auto falla = [&](const QString& causa) {
        if (error)
            *error = ErrorAccesoArchivo(archivo, causa + QStringLiteral("; ") + que +
                                                     QStringLiteral(" are written to regular files only"));
        return false;
    };
    QString d = archivo;
    const QFileInfo nodo(archivo);
    if (nodo.isSymLink()) {
        d = nodo.canonicalFilePath();
        if (d.isEmpty() || !QFileInfo(d).isFile())
            return falla(QStringLiteral("a symbolic link to something that is not a regular file"));
    } else if (nodo.exists() && !nodo.isFile()) {
        return falla(QStringLiteral("not a regular file (a FIFO, device or folder)"));
    }
    if (destino)
        *destino = d;
    return true;
}

} // namespace kem
