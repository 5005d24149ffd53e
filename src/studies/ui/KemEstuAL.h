#pragma once

#include "HojaEstudio.h"

class QLabel;

namespace kem {

// Worksheet of the analytic attribute method: the gauge performance curve of eight parts judged
// twenty times, its bias, repeatability and t statistic.
class KemEstuAL : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuAL(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

    QLabel* Label2 = nullptr;   // "% / TOL"
    QLabel* Label3_3 = nullptr; // caption of the bias verdict

private:
    void construyeResultados();
};

} // namespace kem
