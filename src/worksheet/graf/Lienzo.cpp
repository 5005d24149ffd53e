#include "Lienzo.h"

namespace kem {
} // namespace kem
