#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the Type-1 gauge study: one operator reads one reference part n times; the average,
// standard deviation, bias with its t test, Cg, Cgk, the percentages of the tolerance band and the
// verdict, the run chart of the readings and their histogram.
class KemBiasT1 : public HojaEstudio
{
    Q_OBJECT
public:
    KemBiasT1(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeResultados();
};

} // namespace kem
