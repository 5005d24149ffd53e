#include "MediasRangos.h"

namespace kem {
} // namespace kem
