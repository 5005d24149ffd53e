#pragma once

#include <QString>

namespace kem {

// A number shown with a format pattern of digits: "0" a digit always shown, "#" a digit shown
// when significant, "." the decimal point (always "."), a final "%" multiplies by 100.
// Rounding is half away from zero on the 15-digit decimal value, so 2.675 with "0.00" gives
// "2.68". Examples: "#######0.0000", "0.0%", "##0.0", "###0.##", "0.##", "##".
QString FormatoNumero(double valor, const QString& patron);

} // namespace kem
