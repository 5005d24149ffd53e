#include "DisenoRejilla.h"

namespace kem {

QVector<int> DisenoRejilla::ColumnasOcultas() const
{
    return {};
}

bool DisenoRejilla::ColumnaVisible(int, const CuentasHoja&) const
{
    return true;
}

} // namespace kem
