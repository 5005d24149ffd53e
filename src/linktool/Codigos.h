#pragma once

#include <QByteArray>
#include <QString>

namespace kem {

// The escape notation: "/" and three decimal digits stand for the byte with that code.
// A code below 32, from 127 to 255, or 47 becomes its byte and the three characters are skipped;
// any other "/" (printable codes, codes above 255, negative numbers) is copied as it is.
// Other characters are sent in Windows-1252.
QByteArray TraduceCodigos(const QString& texto);

// Data view, raw to code notation: bytes above 126, below 32 and "/" become "/" and three digits.
QByteArray ACodigos(const QByteArray& crudo);
// Code notation to raw: "/" and the three characters after it become the byte of their value;
// a value with no byte (negative, above 255) leaves the four characters as they are.
QByteArray DeCodigos(const QByteArray& codigos);

// Takes one message from the pending bytes: up to and including the first byte equal to
// 'terminador', then "<T>" CR LF; without one, everything pending.
QByteArray TomaMensaje(QByteArray& pendiente, int terminador);

// A message as the data view shows it: a NUL byte becomes the six characters "chr(0)".
QByteArray TextoVista(const QByteArray& bytes);
// Bytes of the data view as a text box shows them: CR LF and a lone CR as line breaks.
QString TextoEnCaja(const QByteArray& bytes);
// Bytes as one character each (Latin-1).
QString BytesATexto(const QByteArray& bytes);

// Trailing blanks removed.
QString QuitaBlancosFinales(QString texto);

// A log line: "h:mm:ss ", the text, CR LF.
QString LineaBitacora(const QString& texto);

} // namespace kem
