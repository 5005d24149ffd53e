#pragma once

#include <array>
#include <QString>

namespace kem {

// Chart print options: up to four chart slots per page.
struct OpcionesImpresion
{
    struct Ranura
    {
        float alto = 100;     // percent of the page
        float margenSup = 0;  // percent
        float ancho = 100;    // percent
        float margenIzq = 0;  // percent
        int blancoYNegro = 1; // check value
        int fondos = 0;       // check value
        int anchoLineas = 1;
    };

    int cuenta = 1;  // charts per page, 1..4
    int actual = 0;  // slot of the last chart printed; not stored
    int avanzar = 1; // "advance page" check value
    std::array<Ranura, 4> ranuras{};
    double factorTexto = 0.9;

    // The preset layout for a number of charts per page (1..4).
    static OpcionesImpresion Predeterminadas(int cuenta = 1);
};

// Reads the options file; a missing file gives the defaults, a damaged number its leading value.
OpcionesImpresion LeeOpcionesImpresion(const QString& ruta);
bool GuardaOpcionesImpresion(const QString& ruta, const OpcionesImpresion& opciones,
                             QString* error = nullptr);

// A number as the print-to-file statement writes it: blank or sign, digits, blank.
QString NumeroImpreso(double valor);

} // namespace kem
