#pragma once

#include "Importacion.h"

namespace kem {

// An Access (Jet 3, Jet 4) database file read through mdbtools, never written. Throws ErrorDatos,
// naming the file, when it is not an Access database or is cut short or damaged. The database
// password is not asked: the library reads protected files without it.
std::unique_ptr<FuenteImportacion> AbreFuenteAccess(const QString& archivo);

} // namespace kem
