/*
 * Reads typed dates and moves a date forward by counts of months and days, rounding each count
 * first. Futuro returns an invalid date for an invalid start. LeeFecha accepts day/month/year,
 * with the month as a name or a number, and otherwise tries ISO format.
 */
#include "Fechas.h"

#include "Formatos.h"

#include <cmath>
#include <QStringList>

namespace kem {

namespace {
int entero(double x)
{
    // Half to even, as the counts typed in the boxes are rounded.
    return int(std::nearbyint(x));
}
} // namespace

QDate Futuro(const QDate& fecha, double meses, double dias)
{
    if (!fecha.isValid())
        return {};
    // Months are added first, clamped to the last day of the month, and then days.
    return fecha.addMonths(entero(meses)).addDays(entero(dias));
}

QDate LeeFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QStringList partes = t.split(u'/');
    if (partes.size() == 3) {
        bool okD = false, okA = false;
        const int d = partes[0].toInt(&okD);
        int a = partes[2].toInt(&okA);
        int m = NumeroMes(partes[1]);
        // NumeroMes returns 0 for a non-name; a failed number also gives 0, which the range check
        // rejects.
        if (m == 0)
            m = partes[1].toInt();
        if (okD && okA && m >= 1 && m <= 12) {
            if (partes[2].size() <= 2)
                a += a < 50 ? 2000 : 1900;
            // A day the month lacks gives an invalid date.
            return QDate(a, m, d);
        }
        return {};
    }
    return QDate::fromString(t, Qt::ISODate);
}

} // namespace kem
