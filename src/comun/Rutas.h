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

} // namespace kem
