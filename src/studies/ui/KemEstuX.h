#pragma once

#include "SelectorMetodo.h"

namespace kem {

// The choice of method for a new R&R study, variables and attributes in two groups.
class KemEstuX : public SelectorMetodo
{
    Q_OBJECT
public:
    KemEstuX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QRadioButton *OpCorto, *OpLargo, *OpAnova, *OpAtrCorto, *OpAtrRisk, *OpAtrAnali;
};

} // namespace kem
