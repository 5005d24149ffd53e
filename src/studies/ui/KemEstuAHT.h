#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the attribute risk-analysis method: agreement tables with their exact bounds,
// kappas, miss and false-alarm rates and the signal-detection %GRR on the results tab.
class KemEstuAHT : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuAHT(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeResultados();
};

} // namespace kem
