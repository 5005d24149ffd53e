#pragma once

#include "Lienzo.h"

#include <QPair>
#include <QVector>

namespace kem {

// What the gauge performance curve reads: the eight points (reference value, adjusted probability
// of acceptance), the fitted line z = c + b x and the values read from it.
struct DatosCurvaAL
{
    EncabezadoDatos encabezado;
    QVector<QPair<double, double>> puntos;
    double pendiente = 0, ordenada = 0;
    double xt005 = 0, xt05 = 0, xt995 = 0, limite = 0;
};

// Probability of acceptance against the reference value: the points, the fitted normal curve, the
// lower limit and Xt(0.005), Xt(0.5), Xt(0.995). False when there is no fit to draw.
bool CurvaDesempenoAL(LienzoGraf& l, const DatosCurvaAL& d);

} // namespace kem
