#pragma once

#include <array>
#include <QRectF>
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

// A slot kept on the page: height and width 20..100 %, margins 0..80 %, then the top margin reduced
// so that top + height <= 100 and the left margin so that left + width <= 100.
OpcionesImpresion::Ranura LimitaRanura(OpcionesImpresion::Ranura r);

// Charts per page from a typed number: below 1 gives 1, above 4 gives 4.
int LimitaCuenta(double valor);
// A line width from a typed number, 1..99 (widths below 2 print as 1 anyway).
int LimitaAnchoLineas(double valor);

// A slot's rectangle on a page of the given size, inside a border of 0.25 units on every side.
QRectF RectanguloRanura(const OpcionesImpresion::Ranura& r, const QSizeF& pagina);

// Reads the options file; a missing file gives the defaults. A field read by its leading number;
// a field without one, or a missing field, takes the preset of the count; slots are kept on the page.
OpcionesImpresion LeeOpcionesImpresion(const QString& ruta);
bool GuardaOpcionesImpresion(const QString& ruta, const OpcionesImpresion& opciones,
                             QString* error = nullptr);

// A number as the print-to-file statement writes it: blank or sign, digits, blank.
QString NumeroImpreso(double valor);

} // namespace kem
