#pragma once

#include "DisenoRejilla.h"
#include "Lienzo.h"
#include "ResultadoEstudio.h"

#include <functional>

namespace kem {

// A part of a worksheet on a tab of its plan: the header and its fields, a grid, a chart surface.
// The frame goes over its parts to start a new study, load a stored one, save, lock, compute and
// print; each part says when the user changed it (its own signal) and a merge with another user's
// change compares the columns its Campos() writes.
class ParteHoja
{
public:
    virtual ~ParteHoja() = default;

    // The tab it stands on (index in the plan).
    virtual int Pestana() const = 0;
    // A new study ("Alta"): defaults, laid out for the counts.
    virtual void Nueva(const CuentasHoja& cuentas) = 0;
    // A stored record ('campo' gives a column by name, null when absent).
    virtual void Carga(const LeeCampo& campo, const CuentasHoja& cuentas) = 0;
    // The columns a save writes.
    virtual CamposRegistro Campos(const CuentasHoja& cuentas) const = 0;
    // Read-only ("Consulta").
    virtual void Bloquea() = 0;
    // Adds what the computation reads of it.
    virtual void Entrada(EntradaHoja& entrada) const = 0;
    // A chart surface's drawing of what it shows; empty: the tab prints its controls.
    virtual std::function<bool(LienzoGraf&)> Dibujo() const { return {}; }
};

} // namespace kem
