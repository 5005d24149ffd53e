#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the stability study: dated subgroups of readings of one reference part, the control
// limits of the averages and ranges with a verdict for each chart, sigma and its per cent of the
// tolerance, and the X-R chart.
class KemStab2 : public HojaEstudio
{
    Q_OBJECT
public:
    KemStab2(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeLecturas();
    void construyeResultados();
};

} // namespace kem
