#include "ArregloCeldas.h"

#include "ErrorDatos.h"

namespace kem {

namespace {
constexpr long kErrSubindice = 9;
}

void ArregloCeldas::Dimensiona(int filaMin, int filaMax, int colMin, int colMax)
{
    filaMin_ = filaMin;
    colMin_ = colMin;
    colMax_ = std::max(colMax, colMin - 1);
    celdas_ = QVector<QVector<QString>>(std::max(0, filaMax - filaMin + 1), QVector<QString>(Columnas()));
}

void ArregloCeldas::exigeDentro(int fila, int col) const
{
    if (fila < filaMin_ || fila > FilaMax() || col < colMin_ || col > colMax_)
        throw ErrorDatos(kErrSubindice, QStringLiteral("(%1, %2)").arg(fila).arg(col));
}

QString ArregloCeldas::Celda(int fila, int col) const
{
    exigeDentro(fila, col);
    return celdas_[fila - filaMin_][col - colMin_];
}

void ArregloCeldas::PonCelda(int fila, int col, const QString& texto)
{
    exigeDentro(fila, col);
    celdas_[fila - filaMin_][col - colMin_] = texto;
}

void ArregloCeldas::InsertaFilas(int en, int cuantas)
{
    if (en < filaMin_ || en > FilaMax() + 1 || cuantas < 0)
        throw ErrorDatos(kErrSubindice, QStringLiteral("%1").arg(en));
    celdas_.insert(en - filaMin_, cuantas, QVector<QString>(Columnas()));
}

void ArregloCeldas::EliminaFilas(int en, int cuantas)
{
    if (en < filaMin_ || cuantas < 0 || en + cuantas - 1 > FilaMax())
        throw ErrorDatos(kErrSubindice, QStringLiteral("%1").arg(en));
    celdas_.remove(en - filaMin_, cuantas);
}

} // namespace kem
