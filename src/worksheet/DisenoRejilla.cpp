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

bool DisenoRejilla::EdicionPermitida(const ArregloCeldas& celdas, int fila, int col, const QString&) const
{
    return Editable(celdas, fila, col);
}

bool DisenoRejilla::TextoAceptable(int, int, const QString&) const
{
    return true;
}

bool DisenoRejilla::PorLlenar(const ArregloCeldas& celdas, int fila, int col) const
{
    return celdas.Celda(fila, col).trimmed().isEmpty();
}

} // namespace kem
