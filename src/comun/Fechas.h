#pragma once

#include <QDate>
#include <QString>

namespace kem {

// The due-date rule: the date plus whole months (the day clamped to the end of a shorter month),
// then plus whole days; counts are rounded half to even. A null date gives a null date.
QDate Futuro(const QDate& fecha, double meses, double dias);

// Reads a date typed or shown as "d/mmm/yyyy" (month by name, Spanish or English), "d/M/yyyy"
// or "yyyy-MM-dd"; a null date when it is none of them.
QDate LeeFecha(const QString& texto);

} // namespace kem
