#pragma once

#include "ArregloCeldas.h"

#include <functional>
#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QTableView>
#include <QWidget>

namespace kem {

struct ColumnaHoja
{
    QString titulo;
    int anchoTwips = 900;
    bool centrada = false;
    QString formato;  // number format ("##", "0.000") applied to numeric texts; empty shows the text
    int largoMax = 0; // longest input, 0 for any
    bool bloqueada = false;
};

// A cell array seen as a table; row r and column c of the model are row FilaMin()+r and
// column ColMin()+c of the array.
class ModeloCeldas : public QAbstractTableModel
{
    Q_OBJECT
public:
    using ColorTexto = std::function<QColor(int fila, int col)>; // array coordinates

    explicit ModeloCeldas(ArregloCeldas& celdas, QObject* padre = nullptr);

    ArregloCeldas& celdas() { return celdas_; }
    void Reenlaza(); // after the array was dimensioned or rows inserted/deleted
    void PonColumnas(const QVector<ColumnaHoja>& columnas);
    const QVector<ColumnaHoja>& columnas() const { return columnas_; }
    void PonSoloLectura(bool si) { soloLectura_ = si; }
    bool soloLectura() const { return soloLectura_; }
    void PonColorTexto(ColorTexto f) { color_ = std::move(f); }
    // The background of a cell; an invalid colour leaves the view's own.
    void PonFondo(ColorTexto f) { fondo_ = std::move(f); }
    // Decides whether a text typed or pasted into a cell is taken (array coordinates).
    using Validador = std::function<bool(int fila, int col, const QString& texto)>;
    void PonValidador(Validador f) { validador_ = std::move(f); }
    void Repinta();

    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

    // The shown text of a cell (format applied).
    QString TextoMostrado(int fila, int col) const;

Q_SIGNALS:
    void celdaCambiada(int fila, int col); // array coordinates

private:
    ArregloCeldas& celdas_;
    QVector<ColumnaHoja> columnas_;
    bool soloLectura_ = false;
    ColorTexto color_;
    ColorTexto fondo_;
    Validador validador_;
};

// One split of a worksheet grid: asks before an edit starts, moves on Enter, pastes blocks.
class VistaHoja : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

    void Confirma(); // commits the cell being edited
    void BajaAEditable();
    bool Editando() const { return state() == EditingState; }

Q_SIGNALS:
    // Before an edit starts; 'tecla' is the typed text that starts it (empty for a double click,
    // the pasted text for a paste).
    void antesDeEditar(int fila, int col, const QString& tecla, bool& cancelar);

protected:
    bool edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

// The worksheet grid: a locked left split with the label columns and a scrolling right split
// with the data columns, over one cell array.
class RejillaHoja : public QWidget
{
    Q_OBJECT
public:
    explicit RejillaHoja(ArregloCeldas& celdas, QWidget* padre = nullptr);

    ModeloCeldas* modelo() const { return modelo_; }
    VistaHoja* izquierda() const { return izq_; }
    VistaHoja* derecha() const { return der_; }

    void PonColumnas(const QVector<ColumnaHoja>& columnas, int columnasIzquierda);
    void Reenlaza();
    void OcultaEnIzquierda(int col, bool oculta); // array column
    void OcultaEnDerecha(int col, bool oculta);
    void PonAnchoIzquierdaTwips(int twips);
    void PonSoloLectura(bool si) { modelo_->PonSoloLectura(si); }

    int FilaActual() const;           // array row, or FilaMin()-1 without one
    int ColumnaActual() const;        // array column
    void PonCelda(int fila, int col); // makes a cell current
    void Confirma();                  // commits the cell being edited
    bool Editando() const;            // a cell editor is open

    // For printing: the rows shown (array rows) and the shown text of a cell.
    QVector<int> FilasMostradas() const;
    QString TextoMostrado(int fila, int col) const { return modelo_->TextoMostrado(fila, col); }

    // Which cells a paste fills (array coordinates); without it, every cell of an editable column.
    void PonEntrada(std::function<bool(int fila, int col)> f) { entrada_ = std::move(f); }
    // Writes a tab-separated block from the current cell: line after line into the rows below that
    // take input, field after field into the columns on the right. A block that does not fit is
    // refused whole with a message; a cell whose edit is refused keeps its text.
    void PegaBloque(const QString& texto);

Q_SIGNALS:
    void antesDeEditar(int fila, int col, const QString& tecla, bool& cancelar);
    void celdaCambiada(int fila, int col);

private:
    bool ColumnaMostrada(int c) const;   // model column
    bool TomaPegado(int r, int c) const; // model row and column

    ModeloCeldas* modelo_;
    VistaHoja* izq_;
    VistaHoja* der_;
    int columnasIzquierda_ = 0;
    QSet<int> ocultasIzq_; // model columns hidden in the left split
    std::function<bool(int, int)> entrada_;
};

} // namespace kem
