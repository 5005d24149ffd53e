/*
 * Keeps a worksheet's reading order as a list of steps and a 1-based cursor into it. Sortea fills
 * the list and sets the cursor to step 1. When the order is random it calls OrdenAleatorio with
 * the stored azar_; otherwise it uses nested loops. Anterior, Siguiente and IrA then move the
 * cursor, and HayPaso tells whether Actual may be read.
 */
#include "OrdenLectura.h"

#include <QRandomGenerator>

namespace kem {

// By default azar_ draws from Qt's global generator in [0, 1); PonAzar can replace it, for example
// with a seeded source.
OrdenLectura::OrdenLectura(bool aleatorio, bool porParte)
    : aleatorio_(aleatorio), porParte_(porParte),
      azar_([] { return QRandomGenerator::global()->generateDouble(); })
{
}

void OrdenLectura::Sortea(int operadores, int partes, int intentos)
{
    if (aleatorio_) {
        pasos_ = OrdenAleatorio(operadores, partes, intentos, azar_);
    } else if (porParte_) {
        pasos_.clear();
        for (int k = 1; k <= operadores; ++k)
            for (int p = 1; p <= partes; ++p)
                for (int t = 1; t <= intentos; ++t)
                    pasos_.push_back({k, t, p});
    } else {
        pasos_.clear();
        for (int k = 1; k <= operadores; ++k)
            for (int t = 1; t <= intentos; ++t)
                for (int p = 1; p <= partes; ++p)
                    pasos_.push_back({k, t, p});
    }
    // Step 1 is set even for an empty order, and HayPaso is then false.
    paso_ = 1;
}

bool OrdenLectura::Anterior()
{
    if (paso_ <= 1) {
        paso_ = 1;
        return false;
    }
    --paso_;
    return true;
}

bool OrdenLectura::Siguiente()
{
    if (paso_ >= pasos_.size()) {
        // On an empty order this puts the step at 0.
        paso_ = int(pasos_.size());
        return false;
    }
    ++paso_;
    return true;
}

bool OrdenLectura::IrA(int paso)
{
    if (paso < 1 || paso > pasos_.size())
        return false;
    paso_ = paso;
    return true;
}

} // namespace kem
