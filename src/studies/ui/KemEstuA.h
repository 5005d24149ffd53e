#pragma once

#include "HojaEstudio.h"

class QLabel;

namespace kem {

// Worksheet of the ANOVA R&R method: the ANOVA table and the variance components.
class KemEstuA : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuA(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

    QLabel* Label3[22] = {}; // captions of the two tables

private:
    void construyeResultados();
};

} // namespace kem
