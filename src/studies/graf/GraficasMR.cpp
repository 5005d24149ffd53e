#include "GraficasMR.h"

namespace kem {
} // namespace kem
