#pragma once

#include "ErrorArchivo.h"

#include <array>
#include <QString>

namespace kem {

inline const QString kArchivoColores = QStringLiteral("ColoresV.VDK");

// The 21 chart colours of a set, as 0xRRGGBB, indices 0..20 (roles in Lienzo.h).
using JuegoColores = std::array<quint32, 21>;

// Set 0: every colour black. Otherwise record 'juego' (1-based) of the colour file: 189
// characters, 21 colours of three 3-digit components (red, green, blue). A missing record, or
// missing or non-digit characters, read as component 0.
JuegoColores LeeColores(const QString& ruta, int juego);

// Writes the colours as record 'juego' (1-based, 1 or more), replacing the file atomically and
// leaving every other record as it was; records missing before it are filled with blanks.
ErrorArchivo GuardaColor(const QString& ruta, int juego, const JuegoColores& colores);

// The chart font: name, size in points, bold, italic. At start-up Arial 8 bold.
struct FuenteGrafica
{
    QString nombre = QStringLiteral("Arial");
    double tamano = 8;
    bool negrita = true;
    bool cursiva = false;
};

} // namespace kem
