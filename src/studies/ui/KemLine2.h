#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the linearity study: the readings of reference parts across the operating range,
// the straight line fitted to their biases with its tests, the linearity, the bias of each part and
// the verdict, and the linearity chart.
class KemLine2 : public HojaEstudio
{
    Q_OBJECT
public:
    KemLine2(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeResultados();
};

} // namespace kem
