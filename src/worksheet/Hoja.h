#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kem {

// A reading cell as a number: blank gives 0. 'valido' becomes false when the text is not a
// number (the value is then 0). The decimal separator is always ".".
double ValCelda(const QString& texto, bool* valido = nullptr);

// Whether a number may enter a computation as a reading: finite, and its square finite too
// (|v| up to about 1.3e154). The capture and the typing of readings refuse any other number.
bool LecturaAceptable(double v);

// What a reading cell holds.
enum class ClaseLectura
{
    Numero,      // a number LecturaAceptable takes
    Vacia,       // blank
    NoNumerica,  // a text that is not a number
    FueraDeRango // a number that is not finite or too large (inf, nan, 1e160)
};

// A reading cell as a number and what it holds: the number for Numero, 0 otherwise.
double LeeLectura(const QString& texto, ClaseLectura& clase);

// The readings of a computation as it takes them: the names of the blank cells and of the cells
// that are not usable numbers. Any of them makes the results not computable.
struct CuentaLecturas
{
    QStringList vacias;      // cell names ("A2 parte 3"), in reading order
    QStringList noNumericas; // likewise
    bool fueraDeRango = false;

    // The value of a reading cell of operator k, trial t, part p (1-based); 'valida' receives
    // whether it is a number or blank (the cell's text may then be rewritten).
    double Lee(const QString& texto, int k, int t, int p, bool* valida = nullptr);
};

// Cell names for a warning: all of them up to twelve; past that the first twelve and how many more,
// so a box stays within the screen.
QString ListaCeldas(const QStringList& nombres);

// The name of the cell of operator k, trial t, part p (1-based) in the language of the texts:
// the operator letter, the trial, the word for part and its number ("A2 parte 3").
QString NombreLectura(int k, int t, int p);

// Watches the intermediate results of a computation: a value that is not finite makes the whole
// result not computable.
class VigiaFinitos
{
public:
    double operator()(double v)
    {
        if (!std::isfinite(v))
            calculable_ = false;
        return v;
    }
    void Invalida() { calculable_ = false; }
    bool Calculable() const { return calculable_; }

private:
    bool calculable_ = true;
};

// Copies the reading counts into a computation's result and starts its watch of finite values.
template <class Resultado> VigiaFinitos ApuntaLecturas(const CuentaLecturas& l, Resultado& r)
{
    r.lecturasInvalidas = int(l.noNumericas.size());
    r.lecturasVacias = l.vacias;
    r.lecturasNoNumericas = l.noNumericas;
    VigiaFinitos vigia;
    // A missing or unusable reading is not a zero: nothing is computed until every cell holds a
    // usable number.
    if (!l.vacias.isEmpty() || !l.noNumericas.isEmpty())
        vigia.Invalida();
    return vigia;
}

// A header value a result is divided by (tolerance, process variation, n sigma): the number when
// it is a finite number above 0, none otherwise.
std::optional<double> DivisorPositivo(const QString& texto);

// The text a result shows when it cannot be computed.
QString TextoNoCalculable();

// Result labels of a computation that cannot be computed: every label but those of 'fijas' (which
// do not depend on the readings) shows TextoNoCalculable(); "Diagnostico" is emptied.
void MarcaNoCalculable(QMap<QString, QString>& etiquetas, const QStringList& fijas);

// The default text of a stored reading: empty for null, plain notation, the shortest text that
// reads back the same number.
QString TextoLectura(const QVariant& v);

// Square root of x when x > 0, else 0; NaN stays NaN, so a failed computation is not hidden.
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
