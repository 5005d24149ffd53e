#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the bias study by the control-chart method: subgroups of readings of one reference
// part, the bias with its t test and confidence interval, the X-R chart and the histogram.
class KemBiasGC : public HojaEstudio
{
    Q_OBJECT
public:
    KemBiasGC(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeLecturas();
    void construyeResultados();
};

} // namespace kem
