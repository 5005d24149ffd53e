#pragma once

#include "SelectorMetodo.h"

namespace kem {

// The choice of method for a new bias study.
class KemBiasX : public SelectorMetodo
{
    Q_OBJECT
public:
    KemBiasX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QRadioButton *OpMI = nullptr, *OpGC = nullptr, *OpT1 = nullptr;
};

} // namespace kem
