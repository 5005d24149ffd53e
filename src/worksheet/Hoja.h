#pragma once

#include <functional>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kem {

// A reading cell as a number: blank gives 0. 'valido' becomes false when the text is not a
// number (the value is then 0). The decimal separator is always ".".
double ValCelda(const QString& texto, bool* valido = nullptr);

// The default text of a stored reading: empty for null, plain notation, the shortest text that
// reads back the same number.
QString TextoLectura(const QVariant& v);

// Square root of x when x > 0, else 0.
double RaizCuad(double x);

// A count field clamped to [minimo, maximo]: the text to put back, or the text itself when it is
// inside (a text that is not a number is left alone).
QString LimitaTexto(const QString& texto, int minimo, int maximo);

// The typed count as a whole number (rounded half to even), 0 when it is not a number.
int CuentaTecleada(const QString& texto);

// Decimals clamped to 1..6; 'texto' receives the corrected field when it changed.
int LimitaDecimales(QString& texto);

// The three formats of the worksheets for d decimals (d already clamped):
// the 10 characters of "#######0.00000000" from position d, d + 1 and d + 2 (1-based).
QString FormatoDecimales(int d, int extra = 0);

// One step of the random reading order.
struct PasoLectura
{
    int operador = 0; // 1-based
    int intento = 0;  // 1-based
    int parte = 0;    // 1-based
};

// The random reading order: for every trial (outer), for every operator, all parts in a fresh
// random order. 'azar' returns a number in [0, 1); it is reseeded by the caller.
QVector<PasoLectura> OrdenAleatorio(int operadores, int partes, int intentos,
                                    const std::function<double()>& azar);

} // namespace kem
