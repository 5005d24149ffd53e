#pragma once

#include "ErrorArchivo.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace kem {

// One entry of a device field table (<device code>.TID in the program folder).
struct EntradaTablaCampos
{
    QString marca;   // text searched for in a message; empty: the start of the message
    int desplaz = 0; // position of the value counted from the end of the mark
    int longitud = 0;
    QString descripcion;
};

// The shared acquisition state: the worksheet that opened its port last owns it.
struct EstadoAdquisicion
{
    QString ConexActual;    // INSTCONEX: profile key in characters 1-8, channel in 10-11
    int PuertoActual = 0;   // INSTPUERT
    int CodTerminador = 13; // CONE.TERMI
    int ColInicio = 1;      // CONE.INICI, at least 1
    QString ModoTabla;      // CONE.TABLA; "S": decode by field table
    QVector<EntradaTablaCampos> TablaCampos;
};

// Characters 1 to 8 of the connection, trimmed: the device code (compared case-sensitively).
QString CodigoDispositivo(const QString& conexActual);
// Characters 10 and 11 of the connection: the instrument channel (blank accepts every channel).
QString CanalInstrumento(const QString& conexActual);

// The text without any character of that code.
QString QuitaCaracter(const QString& texto, int codigo);

// Reads a field table file: a title field, then entries of mark, offset, length, description as
// delimited fields. Entries read before a failure stay in 'tabla'.
ErrorArchivo LeeTablaCampos(const QString& ruta, QVector<EntradaTablaCampos>& tabla);

// A value the parser writes into the grid.
struct EscrituraLectura
{
    QString valor;
    bool columnaUno = false; // into column 1 of the current row instead of the current column
};

struct ResultadoLectura
{
    QVector<EscrituraLectura> escrituras; // in order
    QStringList avisos;                   // one text for every message refused: its reading is not a number
    int mensajesUsados = 0;               // how many of the messages given were consumed (at least 1)
    bool cierraPuerto = false;            // the device sent its end marker
};

// Every device code that has a rule of its own.
QStringList CodigosDispositivos();

// The device parser. 'mensajes' are the complete messages received so far and not yet used, in
// order, each without its terminator and without characters of code 31 or less; the first is the
// one to read, the others are the messages "waiting" that devices which read further messages take.
// A device that wants a further message when none is left reads an empty one. 'hora' is the time
// of day (one device only accepts readings in a window of each ten minutes).
// What a rule takes from a message is written only when it is a number the statistics can hold
// (finite, and so is its square), exactly as it was checked: blanks may surround the number, never
// split it. Devices that send their own text (whole-message devices, codes without a rule, field
// tables) may add a label or a unit. A value taken from a fixed window of the message is refused
// when a number of the message runs on past the window. A message that fails is not written and
// gives one text in 'avisos'; the empty text is written as it is.
ResultadoLectura LeeInstrumento(const EstadoAdquisicion& estado, const QStringList& mensajes,
                                const QTime& hora);

} // namespace kem
