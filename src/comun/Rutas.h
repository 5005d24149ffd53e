#pragma once

#include <QString>

namespace kem {

// Trims blanks at both ends and appends "/" unless the text already ends in "/".
QString CompletaRuta(const QString& ruta);

// "Path/File access error: " + file + ": " + cause.
QString ErrorAccesoArchivo(const QString& archivo, const QString& causa);

// The file an output named 'archivo' replaces, when it is a regular file: the name itself, or the
// target of a symbolic link to a regular file. A FIFO, a device or a folder, or a link to one or
// to nothing, is refused: false with a message that says 'que' ("charts", ...) are written to
// regular files only.
bool DestinoArchivoRegular(const QString& archivo, const QString& que, QString* destino, QString* error);

// The folders of a run. Portable: the settings live in <program>/Vdk and the local database next
// to the program. Installed (the program's Vdk cannot be written): both live per user under
// $XDG_DATA_HOME/Kem2018 (default ~/.local/share/Kem2018), the program's Vdk holds the templates.
// KEM_INSTALADO=1 forces installed mode and KEM_INSTALADO=0 portable mode (root writes anywhere).
struct CarpetasPrograma
{
    QString rutaPrograma;  // ends in "/"
    QString rutaConfig;    // settings folder, ends in "/"
    QString rutaBaseLocal; // folder of the local database written at first run, ends in "/"
    bool instalado = false;
};

CarpetasPrograma Carpetas(const QString& rutaPrograma);

// The settings folder of the program folder: the templates in installed mode.
QString CarpetaPlantillas(const CarpetasPrograma& c);

// Where a tool that only reads settings looks: the per-user folder once it exists, else the templates.
QString CarpetaConfigLectura(const CarpetasPrograma& c);

// Installed mode: creates the per-user settings folder (0700) and copies into it every template
// it lacks; a user's file is never replaced. Portable mode: nothing to do. False with the reason.
bool PreparaCarpetaUsuario(const CarpetasPrograma& c, QString* error);

} // namespace kem
