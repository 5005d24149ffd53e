#pragma once

#include "HojaEstudio.h"

namespace kem {

// What the two bias worksheets share: the labels under the readings grid and the results tab, with
// each caption built by the computation beside its value and the verdict in its colour.
class HojaBias : public HojaEstudio
{
    Q_OBJECT
public:
    using HojaEstudio::HojaEstudio;

protected:
    // Labels under the grid: (caption entry, result control) pairs.
    void construyeLecturas(const QVector<QPair<int, QString>>& filas);
    // The results tab; the control-chart method adds the average-range row.
    void construyeResultados(bool conRango);
};

// Worksheet of the bias study by the control-chart method: subgroups of readings of one reference
// part, the bias with its t test and confidence interval, the X-R chart and the histogram.
class KemBiasGC : public HojaBias
{
    Q_OBJECT
public:
    KemBiasGC(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);
};

// Worksheet of the bias study by the independent-sample method: n readings of one reference part,
// each with its bias, the t test and confidence interval of the average bias, and the histogram.
class KemBiasMI : public HojaBias
{
    Q_OBJECT
public:
    KemBiasMI(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);
};

} // namespace kem
