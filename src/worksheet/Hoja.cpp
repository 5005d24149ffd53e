/*
 * Turns the typed texts of a worksheet into numbers, cell names and formats, and builds the random
 * reading order. LeeLectura sorts a reading cell into blank, non-numeric, out of range or usable.
 * CuentaLecturas::Lee runs each cell of a computation through it and collects the names
 * NombreLectura builds into the lists that ApuntaLecturas later copies into a result. The other
 * functions parse header fields (divisors, counts, decimals) and format stored readings and result
 * labels. OrdenAleatorio draws the order that OrdenLectura keeps.
 */
#include "Hoja.h"

#include "Estadistica.h"
#include "Textos.h"

#include <cmath>
#include <QLocale>
#include <QtMath>

namespace kem {

double ValCelda(const QString& texto, bool* valido)
{
    const QString t = texto.trimmed();
    // valido is set to true before any check, so a blank cell counts as valid and gives 0; only a
    // failed or non-finite parse turns it false.
    if (valido)
        *valido = true;
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        if (valido)
            *valido = false;
        return 0;
    }
    return v;
}

bool LecturaAceptable(double v)
{
    // The square is tested too: 1e160 is finite, but 1e160 * 1e160 overflows to infinity, so that
    // number is refused.
    return std::isfinite(v) && std::isfinite(v * v);
}

double LeeLectura(const QString& texto, ClaseLectura& clase)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        clase = ClaseLectura::Vacia;
        return 0;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    // An overflowing number ("1e400") is a number out of range, not a text.
    if (!ok && !std::isinf(v)) {
        clase = ClaseLectura::NoNumerica;
        return 0;
    }
    // At this point !ok can only mean an overflow to infinity; that case, nan, inf and numbers
    // whose square overflows are all out of range.
    if (!ok || !LecturaAceptable(v)) {
        clase = ClaseLectura::FueraDeRango;
        return 0;
    }
    clase = ClaseLectura::Numero;
    return v;
}

double CuentaLecturas::Lee(const QString& texto, int k, int t, int p, bool* valida)
{
    ClaseLectura clase;
    const double v = LeeLectura(texto, clase);
    // Blank cells go to vacias. Non-numeric and out-of-range cells both go to noNumericas, and
    // only out-of-range cells also set fueraDeRango.
    if (clase == ClaseLectura::Vacia)
        vacias << NombreLectura(k, t, p);
    else if (clase != ClaseLectura::Numero)
        noNumericas << NombreLectura(k, t, p);
    if (clase == ClaseLectura::FueraDeRango)
        fueraDeRango = true;
    if (valida)
        *valida = clase == ClaseLectura::Numero || clase == ClaseLectura::Vacia;
    return v;
}

QString ListaCeldas(const QStringList& nombres)
{
    constexpr int kNombradas = 12;
    // With 15 names, the first 12 are joined and the remaining count, 3, fills the argument of
    // Texto(0, 172).
    if (nombres.size() <= kNombradas)
        return nombres.join(QStringLiteral(", "));
    return nombres.mid(0, kNombradas).join(QStringLiteral(", ")) + u' ' +
           Texto(0, 172).arg(nombres.size() - kNombradas);
}

QString NombreLectura(int k, int t, int p)
{
    // The operator number becomes a letter counted from A: k = 1, t = 2, p = 3 gives A2, the part
    // word, then 3.
    return QChar(u'A' + k - 1) + QString::number(t) + u' ' + Texto(0, 52) + u' ' + QString::number(p);
}

std::optional<double> DivisorPositivo(const QString& texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    // !(v > 0) rejects zero and negatives, so a zero tolerance never becomes a divisor.
    if (!ok || !std::isfinite(v) || !(v > 0))
        return std::nullopt;
    return v;
}

QString TextoNoCalculable()
{
    return Texto(0, 50);
}

void MarcaNoCalculable(QMap<QString, QString>& etiquetas, const QStringList& fijas)
{
    // Diagnostico is tested first, so it is emptied even when fijas lists it.
    for (auto it = etiquetas.begin(); it != etiquetas.end(); ++it)
        if (it.key() == u"Diagnostico")
            it->clear();
        else if (!fijas.contains(it.key()))
            *it = TextoNoCalculable();
}

QString TextoLectura(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return v.toString();
    // Negative zero compares equal to 0, so it also shows as 0.
    if (d == 0)
        return QStringLiteral("0");
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

double RaizCuad(double x)
{
    if (std::isnan(x))
        return x;
    // Negative inputs, including tiny negatives left by rounding, give 0 instead of NaN.
    return x > 0 ? std::sqrt(x) : 0.0;
}

int CuentaTecleada(const QString& texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return int(RedondeoPar(v));
}

QString LimitaTexto(const QString& texto, int minimo, int maximo)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok)
        return texto;
    if (v < minimo)
        return QString::number(minimo);
    if (v > maximo)
        return QString::number(maximo);
    return texto;
}

int LimitaDecimales(QString& texto)
{
    int d = CuentaTecleada(texto);
    // A text that is not a number counts as 0 and becomes 1, and 9 becomes 6; texto is rewritten
    // only in these two cases.
    if (d < 1) {
        d = 1;
        texto = QStringLiteral("1");
    } else if (d > 6) {
        d = 6;
        texto = QStringLiteral("6");
    }
    return d;
}

QString FormatoDecimales(int d, int extra)
{
    static const QString f = QStringLiteral("#######0.00000000");
    // For d = 4 this takes ####0.0000 (four decimals); extra = 1 starts one place further right
    // and gives five.
    return f.mid(d + extra - 1, 10);
}

QVector<PasoLectura> OrdenAleatorio(int operadores, int partes, int intentos,
                                    const std::function<double()>& azar)
{
    QVector<PasoLectura> pasos;
    if (partes < 1)
        return pasos;
    // Each operator in each trial adds exactly partes steps, so the total is operadores x partes x
    // intentos.
    pasos.reserve(operadores * partes * intentos);
    for (int i = 1; i <= intentos; ++i) {
        for (int j = 1; j <= operadores; ++j) {
            QVector<bool> hecho(partes, false);
            int faltan = partes;
            while (faltan > 0) {
                // A part that was already taken is drawn again until all are used. With partes = 3
                // and azar() = 0.5, s = int(2.5) = 2. qBound keeps s within 1..partes if azar
                // returns 1 or more.
                int s = int(partes * azar() + 1);
                s = qBound(1, s, partes);
                if (!hecho[s - 1]) {
                    hecho[s - 1] = true;
                    --faltan;
                    pasos.push_back({j, i, s});
                }
            }
        }
    }
    return pasos;
}

} // namespace kem
