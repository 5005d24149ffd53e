#pragma once

// Sample messages of the devices the parser knows, for the instrument simulator.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kem::simula {

// What a device sends for one reading (messages sent back to back, without terminator) and
// what the parser writes from them.
struct Lote
{
    QList<QByteArray> mensajes;
    QStringList lecturas;
    bool columnaUno = false; // the readings go to column 1 of the current row
};

struct Dispositivo
{
    const char* codigo;
    const char* descripcion;
    int canales; // channels a sample can carry; 0: the device has no channel
    Lote (*genera)(double valor, int canal);
    const char* fin; // sent after the last reading (end marker), or null
};

// A line feed, the terminator a new connection profile starts with.
constexpr int kTerminador = 10;

// Every device with built-in samples, in the parser's order.
const QList<Dispositivo>& Dispositivos();
// Null for a code without samples (the generic rule applies: the message is the value).
const Dispositivo* BuscaDispositivo(const QString& codigo);
// The sample of a device, or of the generic rule when 'd' is null. 'valor' from 0.5 to 99; a
// channel beyond the device's is taken as its last.
Lote Genera(const Dispositivo* d, double valor, int canal);

} // namespace kem::simula
