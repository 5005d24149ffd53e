#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the short attribute method: two operators judge twenty parts twice, "A" or "R".
class KemEstuAC : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuAC(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeResultados();
};

} // namespace kem
