#pragma once

#include "ArregloCeldas.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kem {

// A column of a worksheet grid.
struct ColumnaRejilla
{
    QString titulo;
    int anchoTwips = 1050;
    bool centrada = true;
};

using LeeCampo = std::function<QVariant(const QString&)>;

// The shape of a worksheet's grid: its columns, its layout for the header counts, which cells take
// readings, their colours, the cell of each step of the reading order and the stored reading
// columns. A design remembers the counts the array is laid out for.
class DisenoRejilla
{
public:
    virtual ~DisenoRejilla() = default;

    virtual QVector<ColumnaRejilla> Columnas() const = 0;
    virtual int ColumnasFijas() const = 0;        // label columns frozen on the left
    virtual QVector<int> ColumnasOcultas() const; // hidden in the left part
    virtual int AnchoIzquierdaTwips() const = 0;

    // Dimensions the array for the counts (every cell blank) and labels it.
    virtual void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas) = 0;
    // Lays the array out for new counts keeping the readings of surviving cells.
    virtual void Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas) = 0;
    // The counts the array is laid out for.
    virtual CuentasHoja Dispuestas() const = 0;

    virtual bool Editable(const ArregloCeldas& celdas, int fila, int col) const = 0;
    // Text colour of a cell as 0xRRGGBB.
    virtual quint32 Color(const ArregloCeldas& celdas, int fila, int col,
                          const ResultadoEstudio& r) const = 0;
    // Whether a data column shows for the counts a computation used.
    virtual bool ColumnaVisible(int col, const CuentasHoja& usadas) const;
    // Whether an edit may start on a cell with the typed text 'tecla' (empty: no key, as a double
    // click); by default every editable cell.
    virtual bool EdicionPermitida(const ArregloCeldas& celdas, int fila, int col, const QString& tecla) const;
    // Whether a text typed, pasted or captured may stand in a cell.
    virtual bool TextoAceptable(int fila, int col, const QString& texto) const;
    // What the user is told when TextoAceptable refuses a typed text; empty: a beep alone.
    virtual QString Rechazo(int, int, const QString&) const { return {}; }
    // Whether a reading cell still waits for its reading (the capture fills these in order).
    virtual bool PorLlenar(const ArregloCeldas& celdas, int fila, int col) const;
    // The stored reading columns are texts, not numbers.
    virtual bool LecturasDeTexto() const { return false; }
    // The cells of a column hold text (a date, a name), not numbers: typed text is checked by
    // TextoAceptable only. By default those of a grid of text readings.
    virtual bool ColumnaDeTexto(int) const { return LecturasDeTexto(); }

    // The cell (row, column) of a step of the reading order.
    virtual QPoint CeldaDePaso(const PasoLectura& paso) const = 0;
    // Fills the reading cells from a stored record ('campo' gives a column by name, null when absent).
    virtual void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const = 0;
    // The reading columns a save writes for the counts of the header.
    virtual CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const = 0;
    // Whether a stored column the grid loads holds text (joined decisions) rather than a number.
    virtual bool CampoTexto(const QString&) const { return false; }
};

} // namespace kem
