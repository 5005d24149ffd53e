#include "Colores.h"

namespace kem {
} // namespace kem
