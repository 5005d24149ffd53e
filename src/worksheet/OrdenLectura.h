#pragma once

#include "Hoja.h"

#include <functional>
#include <QVector>

namespace kem {

// The reading order of a worksheet and its current step (1-based). Random: every trial pass
// measures all operators, each in a fresh random order of the parts. In order: operator by
// operator, trial by trial, part by part; or, by part, operator by operator, part by part, trial by
// trial (every reading of a standard before the next standard).
class OrdenLectura
{
public:
    explicit OrdenLectura(bool aleatorio = true, bool porParte = false);

    void PonAzar(std::function<double()> azar) { azar_ = std::move(azar); }
    // Draws the order for the counts and goes to step 1.
    void Sortea(int operadores, int partes, int intentos);
    // One step back or forward; false (and the step stays) at the ends.
    bool Anterior();
    bool Siguiente();
    // Goes to a step (1-based); false (and the step stays) outside the order.
    bool IrA(int paso);

    const QVector<PasoLectura>& Pasos() const { return pasos_; }
    int Paso() const { return paso_; }
    bool HayPaso() const { return paso_ >= 1 && paso_ <= pasos_.size(); }
    const PasoLectura& Actual() const { return pasos_[paso_ - 1]; }

private:
    bool aleatorio_;
    bool porParte_;
    std::function<double()> azar_;
    QVector<PasoLectura> pasos_;
    int paso_ = 0;
};

} // namespace kem
