#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace kem {

// A number shown with a format pattern of digits: "0" a digit always shown, "#" a digit shown
// when significant, "." the decimal point (always "."), a final "%" multiplies by 100.
// Rounding is half away from zero on the 15-digit decimal value, so 2.675 with "0.00" gives
// "2.68". Examples: "#######0.0000", "0.0%", "##0.0", "###0.##", "0.##", "##".
// A value that is not finite gives "inf", "-inf" or "nan" whatever the pattern (a percentage
// pattern adds no "%"): computations check their results before formatting, so these only show
// a fault, never a number.
QString FormatoNumero(double valor, const QString& patron);

// A number in general format: up to 15 significant digits, no trailing zeros, "." as the decimal
// point; an exponent ("1.5E+15", "3.33333333333333E-05") only when the plain digits would not fit.
// Empty for a value that is not finite.
QString FormatoGeneral(double v);

// A date as "d/mmm/yyyy" (13/dic/2026), with the month abbreviations of the language of the texts
// (Spanish ene..dic for language 1, English jan..dec otherwise); empty for a null date.
QString FormatoFecha(const QDate& fecha);
// The month number (1..12) of an abbreviation or name in Spanish or English; 0 when none.
int NumeroMes(const QString& texto);

// Re-flows a text for lines of n characters: when a line would end inside a word, blanks are
// inserted before that word so that it starts the next line. A word longer than a line is left
// where it is. Text not longer than n is returned unchanged.
QString AjustaTexto(const QString& texto, int n);
// The lines a text box prints for n characters a line: each paragraph re-flowed by AjustaTexto,
// cut every n characters except inside a word longer than a line (kept whole on its line),
// trimmed, empty lines left out.
QStringList LineasTexto(const QString& texto, int n);

} // namespace kem
