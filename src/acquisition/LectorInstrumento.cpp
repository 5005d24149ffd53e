#include "LectorInstrumento.h"

namespace kem {
} // namespace kem
