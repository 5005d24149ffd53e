#pragma once

namespace kem {
} // namespace kem
