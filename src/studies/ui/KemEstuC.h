#pragma once

#include "HojaEstudio.h"

namespace kem {

// Worksheet of the range R&R method: the formula lines of the results tab.
class KemEstuC : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuC(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

private:
    void construyeResultados();
};

} // namespace kem
