#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the average-and-range R&R method: the boxes beside the grid and the results tab.
class KemEstuL : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuL(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeLecturas();
    void construyeResultados();
};

} // namespace kem
