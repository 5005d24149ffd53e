#include "CuadroGrafica.h"

namespace kem {

CuadroGrafica::CuadroGrafica(QWidget* padre)
    : QWidget(padre)
{
}

void CuadroGrafica::paintEvent(QPaintEvent*) {}

} // namespace kem
