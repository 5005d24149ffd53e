#pragma once

#include "ErrorArchivo.h"

#include <array>
#include <QString>

namespace kem {

inline const QString kArchivoColores = QStringLiteral("ColoresV.VDK");

// The 21 chart colours of a set, as 0xRRGGBB, indices 0..20 (roles in Lienzo.h).
using JuegoColores = std::array<quint32, 21>;

// A colour set as read from the colour file.
struct ColoresLeidos
{
    JuegoColores colores{};
    bool porOmision = false; // the record could not be read: the built-in set stands in
    QString motivo;          // why, with the file's path, when porOmision
};

// Set 0: every colour black. Otherwise record 'juego' (1-based) of the colour file: 189
// characters, 21 colours of three 3-digit components (red, green, blue; above 255 reads as 255).
// A missing or unreadable file, a missing or short record, or a character that is not a digit
// gives the built-in set instead, with porOmision set and the reason.
ColoresLeidos LeeJuegoColores(const QString& ruta, int juego);

// LeeJuegoColores without the report.
JuegoColores LeeColores(const QString& ruta, int juego);

// The built-in sets 1..4 (those of the delivered colour file); any other set number gives set 2.
JuegoColores ColoresIncorporados(int juego);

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
