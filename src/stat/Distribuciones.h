#pragma once

#include "ErrorArchivo.h"

#include <QString>

namespace kem {

// Distribution functions that read their numbers from the data files of the settings folder.
// Each call opens its file, reads the records it needs and closes it before returning.

inline const QString kArchivoNormal = QStringLiteral("SCacnt.VDK");
// "F" + code + ".VDK"; code "975" (lower 2.5% points) or "025" (upper 2.5% points).
QString ArchivoF(const QString& codigo);

struct ValorArchivo
{
    double valor = 0;
    ErrorArchivo error;
    bool ok() const { return !error.hay(); }
};

// z with P(Z <= z) = p for the standard normal Z, interpolated in SCacnt.VDK; +-6 at the extremes
// (beyond 0.5 +- 0.499999999), without opening the file.
[[nodiscard]] ValorArchivo Stat_NormInv(double p, const QString& rutaConfig);

// F value for (df1, df2) from "F" + codigo + ".VDK". df1 and df2 are first clamped to 2..100 in the
// caller's variables; the caller's formula uses the clamped values. Callers pass even degrees of freedom.
[[nodiscard]] ValorArchivo FCritica(const QString& codigo, int& df1, int& df2, const QString& rutaConfig);

// Exact 95% bounds of the proportion x / n (Clopper-Pearson through FCritica, so degrees of freedom
// above 100 are taken as 100). The lower bound is 0 when x = 0 and the upper bound 1 when x = n.
struct Intervalo95
{
    double inferior = 0;
    double superior = 0;
    ErrorArchivo error;
    bool ok() const { return !error.hay(); }
};
[[nodiscard]] Intervalo95 IntervaloBinomial95(int x, int n, const QString& rutaConfig);

} // namespace kem
