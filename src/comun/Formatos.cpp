/*
 * Turns numbers, dates and free text into the strings the program shows. FormatoNumero splits a
 * digit pattern, rounds through redondea, then trims and pads the digits. redondea and
 * FormatoGeneral both work on the value's 15-significant-digit scientific text rather than on
 * binary arithmetic, so the digits match the value as written. FormatoFecha and NumeroMes share
 * the two month tables, and FormatoFecha picks one by the installed text language. LineasTexto
 * re-flows the remaining text with AjustaTexto and cuts one line at a time.
 */
#include "Formatos.h"

#include "Textos.h"

#include <cmath>

namespace kem {

namespace {

// Decimal digits of |v| rounded half away from zero at 'decimales' places, as an integer text
// and a fraction text.
void redondea(double v, int decimales, QString& entera, QString& fraccion)
{
    // 15 significant digits, as the value would be written.
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±XX
    // The mantissa's digits without its point: 2.675 gives "267500000000000" with exponente 0.
    QString digitos = e.left(1) + e.mid(2, 14);
    const int exponente = e.mid(e.indexOf(u'e') + 1).toInt();
    // Position of the decimal point within digitos: after exponente + 1 digits.
    int punto = exponente + 1;
    // A value below 1 gets leading zeros so the point sits at 0: 0.005 has exponente -3, so "00"
    // is prepended and punto becomes 0.
    if (punto < 0) {
        digitos = QString(-punto, u'0') + digitos;
        punto = 0;
    }
    // Zeros are appended when the cut lies past the 15 digits, as for 1e20 or for many decimals.
    if (digitos.size() < punto + decimales + 1)
        digitos += QString(punto + decimales + 1 - digitos.size(), u'0');
    QString corte = digitos.left(punto + decimales);
    // Worked: 2.675 at 2 places cuts "267"; the next digit is '5', so it rises to "268", giving
    // "2" and "68".
    const bool sube = digitos.at(punto + decimales) >= u'5';
    if (sube) {
        // The carry runs through nines: 9.995 at 2 places turns "999" into "000", then prepends
        // "1" and moves the point, giving "10" and "00".
        int i = int(corte.size()) - 1;
        while (i >= 0 && corte.at(i) == u'9') {
            corte[i] = u'0';
            --i;
        }
        if (i >= 0)
            corte[i] = QChar(corte.at(i).unicode() + 1);
        else {
            corte.prepend(u'1');
            ++punto;
        }
    }
    entera = corte.left(punto);
    fraccion = corte.mid(punto);
    // Drops the padding zeros but keeps one: 0.005 at 2 places ends as "0" and "01".
    while (entera.size() > 1 && entera.startsWith(u'0'))
        entera.remove(0, 1);
    if (entera.isEmpty())
        entera = QStringLiteral("0");
}

} // namespace

QString FormatoNumero(double valor, const QString& patronOriginal)
{
    QString patron = patronOriginal;
    // The percent sign scales the value before the checks: 0.125 with "0.0%" formats 12.5 and
    // gives "12.5%".
    const bool porciento = patron.endsWith(u'%');
    if (porciento) {
        patron.chop(1);
        valor *= 100;
    }
    if (std::isnan(valor))
        return QStringLiteral("nan");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    const qsizetype punto = patron.indexOf(u'.');
    const QString pEntera = punto < 0 ? patron : patron.left(punto);
    const QString pFraccion = punto < 0 ? QString() : patron.mid(punto + 1);
    // Zeros set the minimum digits. Every character after the point, "0" or "#", counts toward the
    // maximum decimals, so "###0.##" means at least one integer digit and 0 to 2 decimals.
    const int minEnteros = int(pEntera.count(u'0'));
    const int minDecimales = int(pFraccion.count(u'0'));
    const int maxDecimales = int(pFraccion.size());

    QString entera, fraccion;
    redondea(valor, maxDecimales, entera, fraccion);
    // 2.5 with "###0.##" rounds to "2" and "50", then loses the optional zero: "2.5". With "0.##",
    // the value 3 loses every decimal but still keeps the point: "3.".
    while (fraccion.size() > minDecimales && fraccion.endsWith(u'0'))
        fraccion.chop(1);
    // With no required integer digit, a lone zero vanishes: 0.4 with "#.##" gives ".4".
    if (entera == u"0" && minEnteros == 0)
        entera.clear();
    if (entera.size() < minEnteros)
        entera = QString(minEnteros - entera.size(), u'0') + entera;

    // A result made only of zeros gets no minus sign, so -0.001 with "0.00" gives "0.00".
    const bool cero =
        (entera.isEmpty() || entera.count(u'0') == entera.size()) && fraccion.count(u'0') == fraccion.size();
    QString r = (valor < 0 && !cero ? QStringLiteral("-") : QString()) + entera;
    if (punto >= 0)
        r += u'.' + fraccion;
    if (porciento)
        r += u'%';
    return r;
}

namespace {
const char* const kMesesEs[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                "jul", "ago", "sep", "oct", "nov", "dic"};
const char* const kMesesEn[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                "jul", "aug", "sep", "oct", "nov", "dec"};
} // namespace

QString FormatoFecha(const QDate& fecha)
{
    if (!fecha.isValid())
        return {};
    // Only language 1 uses the Spanish names.
    const char* const* meses = IdiomaTextos() == 1 ? kMesesEs : kMesesEn;
    return QString::number(fecha.day()) + u'/' + QLatin1String(meses[fecha.month() - 1]) + u'/' +
           QString::number(fecha.year());
}

int NumeroMes(const QString& texto)
{
    // Only the first three letters are compared, so "Diciembre" and "December" both give 12;
    // shorter or empty texts give 0.
    const QString t = texto.trimmed().toLower().left(3);
    for (int m = 0; m < 12; ++m)
        if (t == QLatin1String(kMesesEs[m]) || t == QLatin1String(kMesesEn[m]))
            return m + 1;
    return 0;
}

QString AjustaTexto(const QString& texto, int n)
{
    if (n < 1 || texto.size() <= n)
        return texto;
    QString t = texto;
    // p is 1-based: the last character of each line.
    for (qsizetype p = n; p <= t.size(); p += n) {
        if (t[p - 1] == u' ')
            continue;
        // The word crosses the line end: the last blank of this line, if any, comes before it.
        qsizetype b = p - 1;
        // The search stops at the start of this line. With no blank there, the word fills the
        // whole line and is left as it is.
        while (b >= 2 && b > p - n && t[b - 1] != u' ')
            --b;
        if (b >= 2 && b > p - n && t[b - 1] == u' ')
            t.insert(b, QString(p - b, u' '));
    }
    return t;
}

QStringList LineasTexto(const QString& texto, int n)
{
    QStringList lineas;
    // An n below 1 is taken as 1, which also makes every round cut at least one character.
    n = qMax(1, n);
    for (const QString& parrafo : texto.split(u'\n')) {
        QString t = parrafo;
        t.remove(u'\r');
        while (!t.isEmpty()) {
            // The remainder is re-flowed each round because cutting a line shifts every later line
            // end.
            t = AjustaTexto(t, n);
            qsizetype corte = qMin<qsizetype>(n, t.size());
            // Still inside a word at the line end: the word is longer than a line and stays whole.
            if (corte < t.size() && t[corte - 1] != u' ' && t[corte] != u' ') {
                corte = t.indexOf(u' ', corte);
                if (corte < 0)
                    corte = t.size();
            }
            // Trimming removes the padding blanks. A line of only blanks, and so an empty
            // paragraph, adds nothing.
            const QString linea = t.left(corte).trimmed();
            if (!linea.isEmpty())
                lineas.append(linea);
            t = t.mid(corte);
        }
    }
    return lineas;
}

QString FormatoGeneral(double v)
{
    if (!std::isfinite(v))
        return {};
    if (v == 0)
        return QStringLiteral("0");
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±XX
    QString digitos = e.left(1) + e.mid(2, 14);
    const int exponente = e.mid(e.indexOf(u'e') + 1).toInt();
    // Trailing zeros are dropped, so n counts the significant digits: 123.45 gives "12345", n 5,
    // exponente 2.
    while (digitos.size() > 1 && digitos.endsWith(u'0'))
        digitos.chop(1);
    const int n = int(digitos.size());
    QString r;
    // The exponent form is used for 16 or more integer digits, or when the zeros after the point
    // plus the digits exceed 15. 1/30000 has 15 digits and exponente -5, so 4 + 15 = 19 and it
    // prints 3.33333333333333E-05; 0.00015 (3 + 2) prints plainly.
    if (exponente >= 15 || (exponente < 0 && -exponente - 1 + n > 15)) {
        r = digitos.left(1);
        if (n > 1)
            r += u'.' + digitos.mid(1);
        const int a = std::abs(exponente);
        // The exponent keeps at least two digits: "E+15", "E-05".
        r += (exponente < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
             (a < 10 ? QStringLiteral("0") : QString()) + QString::number(a);
    } else if (exponente < 0) {
        r = QStringLiteral("0.") + QString(-exponente - 1, u'0') + digitos;
    } else if (n <= exponente + 1) {
        // Whole numbers are padded with zeros: 1.5e14 gives "15" followed by 13 zeros.
        r = digitos + QString(exponente + 1 - n, u'0');
    } else {
        // 123.45 gives the first exponente + 1 = 3 digits, the point, then "45".
        r = digitos.left(exponente + 1) + u'.' + digitos.mid(exponente + 1);
    }
    return v < 0 ? u'-' + r : r;
}

} // namespace kem
