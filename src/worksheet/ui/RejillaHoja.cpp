/*
 * Shows a cell array in a two-split spreadsheet grid. ModeloCeldas maps model indexes to array
 * coordinates by adding FilaMin()/ColMin(), formats numeric texts, and takes edits through the
 * column descriptions and an optional validator. VistaHoja emits antesDeEditar before an editor
 * opens, so the owner can cancel it, and moves down to the next editable cell on Enter.
 * RejillaHoja puts two VistaHoja over one model with one selection model and linked vertical
 * scroll bars: the left split shows the first columnasIzquierda_ columns and the right split shows
 * the rest. PonColumnas lays the grid out, and Reenlaza must follow any resize of the array.
 */
#include "RejillaHoja.h"

#include "Dialogos.h"
#include "ErrorDatos.h"
#include "Formatos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace kem {

ModeloCeldas::ModeloCeldas(ArregloCeldas& celdas, QObject* padre)
    : QAbstractTableModel(padre), celdas_(celdas)
{
}

void ModeloCeldas::Reenlaza()
{
    // An empty reset makes the views ask again for the row and column counts, after the caller has
    // resized the array or changed its rows.
    beginResetModel();
    endResetModel();
}

void ModeloCeldas::PonColumnas(const QVector<ColumnaHoja>& columnas)
{
    columnas_ = columnas;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ModeloCeldas::Repinta()
{
    // With no rows or columns, index(0, 0) would be invalid, so no change is signalled.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ModeloCeldas::rowCount(const QModelIndex& p) const
{
    // A valid parent asks for children, and a flat table has none.
    return p.isValid() ? 0 : celdas_.Filas();
}
int ModeloCeldas::columnCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : celdas_.Columnas();
}

QString ModeloCeldas::TextoMostrado(int fila, int col) const
{
    const QString t = celdas_.Celda(fila, col);
    // Takes array coordinates, but the description is looked up by model column. With ColMin() 1,
    // array column 3 uses columnas_[2]; columns past the descriptions show their raw text.
    const int c = col - celdas_.ColMin();
    if (c < columnas_.size() && !columnas_[c].formato.isEmpty()) {
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        // Only text that parses as a number after trimming is formatted; anything else is shown as
        // stored.
        if (ok)
            return FormatoNumero(v, columnas_[c].formato);
    }
    return t;
}

namespace {

// The colour a colour function gives a cell; nothing when it gives none.
QVariant ColorDe(const ModeloCeldas::ColorTexto& f, int fila, int col)
{
    if (!f)
        return {};
    const QColor c = f(fila, col);
    return c.isValid() ? QVariant(c) : QVariant();
}

} // namespace

QVariant ModeloCeldas::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid())
        return {};
    // Model row 0 with FilaMin() 1 is array row 1; every callback and signal below uses these
    // array coordinates.
    const int fila = celdas_.FilaMin() + i.row(), col = celdas_.ColMin() + i.column();
    switch (rol) {
    case Qt::DisplayRole:
        return TextoMostrado(fila, col);
    case Qt::EditRole:
        // The editor opens on the stored text, not on the formatted one shown in the cell.
        return celdas_.Celda(fila, col);
    case Qt::TextAlignmentRole:
        if (i.column() < columnas_.size() && columnas_[i.column()].centrada)
            return int(Qt::AlignCenter);
        return {};
    case Qt::ForegroundRole:
        return ColorDe(color_, fila, col);
    case Qt::BackgroundRole:
        return ColorDe(fondo_, fila, col);
    default:
        return {};
    }
}

bool ModeloCeldas::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    // Refuses any role but editing, and columns that flags() makes read-only, so a paste routed
    // through here cannot fill a locked column either.
    if (!i.isValid() || rol != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable))
        return false;
    const int fila = celdas_.FilaMin() + i.row(), col = celdas_.ColMin() + i.column();
    QString texto = valor.toString();
    // Truncates before comparing and validating: with largoMax 4, "12345" is handled as "1234".
    if (i.column() < columnas_.size() && columnas_[i.column()].largoMax > 0)
        texto.truncate(columnas_[i.column()].largoMax);
    // An unchanged text counts as accepted without calling the validator or emitting, so
    // confirming an editor untouched raises no celdaCambiada.
    if (texto == celdas_.Celda(fila, col))
        return true;
    // A refusal leaves the stored text as it was and reports the edit as failed to the view.
    if (validador_ && !validador_(fila, col, texto))
        return false;
    celdas_.PonCelda(fila, col, texto);
    Q_EMIT dataChanged(i, i);
    Q_EMIT celdaCambiada(fila, col);
    return true;
}

Qt::ItemFlags ModeloCeldas::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool bloqueada = i.column() < columnas_.size() && columnas_[i.column()].bloqueada;
    // Editable only when the grid is not read-only and the column is not locked.
    if (!soloLectura_ && !bloqueada)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloCeldas::headerData(int s, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s < columnas_.size())
        return columnas_[s].titulo;
    // Vertical headers get no display text; horizontal sections past the descriptions fall back to
    // the base class.
    if (o == Qt::Vertical && rol == Qt::DisplayRole)
        return QVariant();
    return QAbstractTableModel::headerData(s, o, rol);
}

bool VistaHoja::edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento)
{
    // NoEditTriggers and CurrentChanged go straight to the base class without asking; so do cells
    // that cannot be edited.
    if (disparo != NoEditTriggers && disparo != CurrentChanged && indice.isValid() &&
        (model()->flags(indice) & Qt::ItemIsEditable)) {
        QString tecla;
        if (evento && evento->type() == QEvent::KeyPress)
            tecla = static_cast<QKeyEvent*>(evento)->text();
        bool cancelar = false;
        // Relies on the model being a ModeloCeldas, which is the model RejillaHoja gives both
        // splits.
        auto* m = static_cast<ModeloCeldas*>(model());
        Q_EMIT antesDeEditar(m->celdas().FilaMin() + indice.row(), m->celdas().ColMin() + indice.column(),
                             tecla, cancelar);
        if (cancelar)
            return false;
    }
    return QTableView::edit(indice, disparo, evento);
}

void VistaHoja::Confirma()
{
    QWidget* editor = QApplication::focusWidget();
    // Acts only when an editor with focus lies inside this view's viewport. commitData writes it
    // through setData, and NoHint keeps closeEditor from moving down.
    if (state() == EditingState && editor && viewport()->isAncestorOf(editor)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void VistaHoja::BajaAEditable()
{
    // Down to the next cell of the column that takes input (readings skip the rows of results),
    // or one row down when none below does.
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return;
    auto* m = static_cast<ModeloCeldas*>(model());
    // Asks each editable cell below with an empty text and stops at the first one not cancelled.
    // If every cell is refused, it falls back to plain one-row movement, even onto a cell that
    // takes no input.
    for (int r = i.row() + 1; r < m->rowCount(); ++r) {
        const QModelIndex j = m->index(r, i.column());
        if (!(m->flags(j) & Qt::ItemIsEditable))
            continue;
        bool cancelar = false;
        Q_EMIT antesDeEditar(m->celdas().FilaMin() + r, m->celdas().ColMin() + i.column(), QString(),
                             cancelar);
        if (!cancelar) {
            setCurrentIndex(j);
            return;
        }
    }
    if (i.row() + 1 < m->rowCount())
        setCurrentIndex(m->index(i.row() + 1, i.column()));
}

void VistaHoja::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class closes the editor first, so the current index moves only after the cell is
    // committed.
    QTableView::closeEditor(editor, hint);
    // Enter in an editor commits the cell and moves down, as in a spreadsheet.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        BajaAEditable();
}

void VistaHoja::keyPressEvent(QKeyEvent* e)
{
    // While an editor is open, Enter is left to the delegate, which closes it with
    // SubmitModelCache and so reaches closeEditor.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
        BajaAEditable();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        // The paste goes to the owning grid, which starts from the shared current cell. The key is
        // consumed even when the parent is not a RejillaHoja.
        if (auto* rejilla = qobject_cast<RejillaHoja*>(parentWidget()))
            rejilla->PegaBloque(QApplication::clipboard()->text());
        return;
    }
    QTableView::keyPressEvent(e);
}

RejillaHoja::RejillaHoja(ArregloCeldas& celdas, QWidget* padre) : QWidget(padre)
{
    modelo_ = new ModeloCeldas(celdas, this);
    izq_ = new VistaHoja(this);
    der_ = new VistaHoja(this);
    // Both splits show the same model. Rows are sized from the font height, and each split's
    // antesDeEditar is forwarded as the grid's own.
    for (VistaHoja* v : {izq_, der_}) {
        v->setModel(modelo_);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
        v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(v, &VistaHoja::antesDeEditar, this, &RejillaHoja::antesDeEditar);
    }
    // Both splits share one selection and scroll together.
    der_->setSelectionModel(izq_->selectionModel());
    // The left split shows no scroll bars; the right split's vertical bar drives it through the
    // links below. setValue emits only on a real change, so the two links do not loop.
    izq_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    izq_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(izq_->verticalScrollBar(), &QScrollBar::valueChanged, der_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(der_->verticalScrollBar(), &QScrollBar::valueChanged, izq_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(modelo_, &ModeloCeldas::celdaCambiada, this, &RejillaHoja::celdaCambiada);

    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(izq_);
    // Only the right split stretches; the left one keeps the fixed width that Reenlaza gives it.
    capa->addWidget(der_, 1);
}

void RejillaHoja::PonColumnas(const QVector<ColumnaHoja>& columnas, int columnasIzquierda)
{
    modelo_->PonColumnas(columnas);
    columnasIzquierda_ = columnasIzquierda;
    Reenlaza();
}

void RejillaHoja::Reenlaza()
{
    modelo_->Reenlaza();
    const auto& cols = modelo_->columnas();
    int anchoIzq = 0;
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        // Columns without a description get 60 pixels.
        const int ancho = c < cols.size() ? Twips(cols[c].anchoTwips) : 60;
        izq_->setColumnWidth(c, ancho);
        der_->setColumnWidth(c, ancho);
        const bool izquierda = c < columnasIzquierda_;
        // Each column shows in just one split: a left column appears on the left unless it is in
        // ocultasIzq_, and every other column appears on the right.
        izq_->setColumnHidden(c, !izquierda || ocultasIzq_.contains(c));
        der_->setColumnHidden(c, izquierda);
        if (izquierda && !ocultasIzq_.contains(c))
            anchoIzq += ancho;
    }
    // The frame counts on both sides. Two left columns of 60 and 80 pixels with a 1-pixel frame
    // make the left split 142 pixels wide.
    izq_->setFixedWidth(anchoIzq + 2 * izq_->frameWidth());
    izq_->setVisible(columnasIzquierda_ > 0);
}

void RejillaHoja::OcultaEnIzquierda(int col, bool oculta)
{
    // Kept, so laying the grid out again leaves it hidden.
    const int c = col - modelo_->celdas().ColMin();
    if (oculta)
        ocultasIzq_.insert(c);
    else
        ocultasIzq_.remove(c);
    izq_->setColumnHidden(c, oculta);
}

void RejillaHoja::OcultaEnDerecha(int col, bool oculta)
{
    // Not stored: Reenlaza shows every right-split column again.
    der_->setColumnHidden(col - modelo_->celdas().ColMin(), oculta);
}

void RejillaHoja::PonAnchoIzquierdaTwips(int twips)
{
    // Holds only until the next Reenlaza, which computes the width from the columns.
    izq_->setFixedWidth(Twips(twips));
}

bool RejillaHoja::Editando() const
{
    return izq_->Editando() || der_->Editando();
}

int RejillaHoja::FilaActual() const
{
    // The left split's selection model is the one both splits share, so this is the current cell
    // wherever focus is.
    const QModelIndex i = izq_->selectionModel()->currentIndex();
    return modelo_->celdas().FilaMin() + (i.isValid() ? i.row() : -1);
}

int RejillaHoja::ColumnaActual() const
{
    const QModelIndex i = izq_->selectionModel()->currentIndex();
    return modelo_->celdas().ColMin() + (i.isValid() ? i.column() : 0);
}

void RejillaHoja::PonCelda(int fila, int col)
{
    const ArregloCeldas& c = modelo_->celdas();
    const QModelIndex i = modelo_->index(fila - c.FilaMin(), col - c.ColMin());
    if (!i.isValid())
        return;
    // Focus goes to the split where that column is shown.
    VistaHoja* v = (col - c.ColMin()) < columnasIzquierda_ ? izq_ : der_;
    v->setCurrentIndex(i);
    v->scrollTo(i);
    v->setFocus();
}

void RejillaHoja::Confirma()
{
    izq_->Confirma();
    der_->Confirma();
}

QVector<int> RejillaHoja::FilasMostradas() const
{
    QVector<int> filas;
    // rowAt gives -1 past the last row. When the rows end inside the viewport, the range runs to
    // the last model row; with no row at the top, the result is empty.
    const int primera = der_->rowAt(0), ultima = der_->rowAt(der_->viewport()->height() - 1);
    if (primera < 0)
        return filas;
    const int fin = ultima < 0 ? modelo_->rowCount() - 1 : ultima;
    for (int r = primera; r <= fin; ++r)
        filas.append(modelo_->celdas().FilaMin() + r);
    return filas;
}

bool RejillaHoja::ColumnaMostrada(int c) const
{
    return c < columnasIzquierda_ ? !izq_->isColumnHidden(c) : !der_->isColumnHidden(c);
}

bool RejillaHoja::TomaPegado(int r, int c) const
{
    const QModelIndex i = modelo_->index(r, c);
    // Works in model coordinates; the entrada_ filter is then asked in array coordinates.
    if (!i.isValid() || !(modelo_->flags(i) & Qt::ItemIsEditable) || !ColumnaMostrada(c))
        return false;
    const ArregloCeldas& celdas = modelo_->celdas();
    return !entrada_ || entrada_(celdas.FilaMin() + r, celdas.ColMin() + c);
}

void RejillaHoja::PegaBloque(const QString& texto)
{
    const QModelIndex inicio = izq_->selectionModel()->currentIndex();
    // A read-only grid, or one with no current cell, ignores the paste.
    if (!inicio.isValid() || modelo_->soloLectura())
        return;
    QStringList lineas = texto.split(u'\n');
    // Drops the empty piece a trailing newline leaves. "1\t2\n3\t4\n" gives 2 lines of 2 fields
    // each.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    if (lineas.isEmpty())
        return;
    QVector<QStringList> bloque;
    qsizetype columnas = 0;
    for (QString linea : lineas) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        bloque.append(linea.split(u'\t'));
        columnas = std::max(columnas, bloque.last().size());
    }

    // Lines go to the rows below that take input, in order, past separators and results; fields to
    // the columns on the right up to the first that takes none.
    QVector<int> filas, cols;
    // Rows need not be contiguous: every row below that takes input in the start column counts,
    // and the others are skipped.
    for (int r = inicio.row(); r < modelo_->rowCount(); ++r)
        if (TomaPegado(r, inicio.column()))
            filas.append(r);
    const int primera = filas.isEmpty() ? inicio.row() : filas.first();
    // Columns are probed on the first usable row and stop at the first one that refuses input.
    for (int c = inicio.column(); c < modelo_->columnCount() && TomaPegado(primera, c); ++c)
        cols.append(c);
    // The width checked is the widest line. Three lines of 2 fields against 5 rows and 1 column
    // are refused whole, and nothing is written.
    if (bloque.size() > filas.size() || columnas > cols.size()) {
        QApplication::beep();
        Dialogos::Muestra(this,
                          Texto(0, 78).arg(bloque.size()).arg(columnas).arg(filas.size()).arg(cols.size()),
                          Icono::Aviso);
        return;
    }

    for (int r = 0; r < bloque.size(); ++r) {
        for (int c = 0; c < bloque[r].size(); ++c) {
            const QModelIndex i = modelo_->index(filas[r], cols[c]);
            // Checked again for each cell, because the columns were probed on one row only.
            if (!TomaPegado(i.row(), i.column()))
                continue;
            // A pasted text starts the edit as if it were typed.
            const QString campo = bloque[r][c].trimmed();
            bool cancelar = false;
            Q_EMIT antesDeEditar(modelo_->celdas().FilaMin() + i.row(),
                                 modelo_->celdas().ColMin() + i.column(), campo, cancelar);
            if (!cancelar)
                modelo_->setData(i, campo, Qt::EditRole);
        }
    }
}

} // namespace kem
