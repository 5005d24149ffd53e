#pragma once

#include <QString>
#include <QVector>

namespace kem {

// The two-dimensional text array behind a worksheet grid, with its own bounds.
// Reading or writing outside the bounds throws ErrorDatos number 9.
class ArregloCeldas
{
public:
    void Dimensiona(int filaMin, int filaMax, int colMin, int colMax); // clears every cell
    QString Celda(int fila, int col) const;
    void PonCelda(int fila, int col, const QString& texto);
    // Inserts empty rows before row 'en' (en = FilaMax() + 1 appends).
    void InsertaFilas(int en, int cuantas);
    void EliminaFilas(int en, int cuantas);

    int FilaMin() const { return filaMin_; }
    int FilaMax() const { return filaMin_ + int(celdas_.size()) - 1; }
    int ColMin() const { return colMin_; }
    int ColMax() const { return colMax_; }
    int Filas() const { return int(celdas_.size()); }
    int Columnas() const { return colMax_ - colMin_ + 1; }

private:
    void exigeDentro(int fila, int col) const;
    int filaMin_ = 0;
    int colMin_ = 0;
    int colMax_ = -1;
    QVector<QVector<QString>> celdas_;
};

} // namespace kem
