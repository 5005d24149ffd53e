/*
 * Decides where a run keeps its settings and local database, and prepares them. Carpetas picks
 * portable or installed mode by probing whether the program's Vdk folder takes a new file, unless
 * KEM_INSTALADO forces the choice. In installed mode PreparaCarpetaUsuario then creates the
 * per-user folders and copies the missing templates. Until the settings folder exists,
 * CarpetaConfigLectura falls back to the templates. DestinoArchivoRegular checks where an output
 * may go and reports through ErrorAccesoArchivo.
 */
#include "Rutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kem {

QString CompletaRuta(const QString& ruta)
{
    // An empty or blank text gives "/".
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
        // canonicalFilePath follows every link to the final target and is empty when that target
        // does not exist.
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

namespace {

bool seEscribe(const QString& carpeta)
{
    if (!QFileInfo(carpeta).isDir())
        return true; // no templates to run from: the start-up reports the missing files
    // The file is removed when prueba goes out of scope, so the probe leaves nothing behind.
    QTemporaryFile prueba(carpeta + QStringLiteral(".escritura-XXXXXX"));
    return prueba.open();
}

QString carpetaDatosUsuario()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset, empty or relative XDG_DATA_HOME falls back to ~/.local/share.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return CompletaRuta(base) + QStringLiteral("Kem2018/");
}

} // namespace

CarpetasPrograma Carpetas(const QString& rutaPrograma)
{
    CarpetasPrograma c;
    c.rutaPrograma = CompletaRuta(rutaPrograma);
    const QString forzado = qEnvironmentVariable("KEM_INSTALADO");
    // Any KEM_INSTALADO value other than "1" or "0" leaves the choice to the probe.
    c.instalado = forzado == u"1" || (forzado != u"0" && !seEscribe(c.rutaPrograma + QStringLiteral("Vdk/")));
    if (c.instalado) {
        c.rutaBaseLocal = carpetaDatosUsuario();
        c.rutaConfig = c.rutaBaseLocal + QStringLiteral("Vdk/");
    } else {
        c.rutaBaseLocal = c.rutaPrograma;
        c.rutaConfig = c.rutaPrograma + QStringLiteral("Vdk/");
    }
    return c;
}

QString CarpetaPlantillas(const CarpetasPrograma& c)
{
    return c.rutaPrograma + QStringLiteral("Vdk/");
}

QString CarpetaConfigLectura(const CarpetasPrograma& c)
{
    return QFileInfo(c.rutaConfig).isDir() ? c.rutaConfig : CarpetaPlantillas(c);
}

bool PreparaCarpetaUsuario(const CarpetasPrograma& c, QString* error)
{
    if (!c.instalado)
        return true;
    const auto falla = [error](const QString& motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    const QFile::Permissions privada = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString& carpeta : {c.rutaBaseLocal, c.rutaConfig}) {
        if (QFileInfo(carpeta).isDir())
            continue;
        // Only folders created here get owner-only rights; an existing folder keeps its own.
        if (!QDir().mkpath(carpeta) || !QFile::setPermissions(carpeta, privada))
            return falla(QStringLiteral("cannot create the folder"));
    }
    const QDir plantillas(CarpetaPlantillas(c));
    const QStringList archivos = plantillas.entryList(QDir::Files | QDir::Hidden);
    for (const QString& nombre : archivos) {
        const QString destino = c.rutaConfig + nombre;
        // Lock files, files already present and links, even dangling ones, are skipped, so nothing
        // of the user's is overwritten.
        if (nombre.endsWith(QStringLiteral(".lock")) || QFileInfo::exists(destino) ||
            QFileInfo(destino).isSymLink())
            continue;
        // The copy goes to a side name and is then renamed into place, so a failed copy never
        // leaves a partial settings file under the real name. The side name is removed first
        // because QFile::copy does not overwrite.
        const QString temporal = destino + QStringLiteral(".copia");
        QFile::remove(temporal);
        QFile origen(plantillas.filePath(nombre));
        if (!origen.copy(temporal))
            return falla(nombre + QStringLiteral(": ") + origen.errorString());
        QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner);
        if (!QFile::rename(temporal, destino)) {
            QFile::remove(temporal);
            return falla(nombre + QStringLiteral(": cannot copy"));
        }
    }
    return true;
}

} // namespace kem
