#include "KemColor.h"

namespace kem {

void KemColor::paintEvent(QPaintEvent*) {}
void KemColor::closeEvent(QCloseEvent*) {}

} // namespace kem
