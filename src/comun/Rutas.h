#pragma once

#include <QString>

namespace kem {

// Trims blanks at both ends and appends "/" unless the text already ends in "/".
QString CompletaRuta(const QString& ruta);

} // namespace kem
