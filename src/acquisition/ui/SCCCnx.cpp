/*
 * Shows the connection profiles of table CONE in a grid, lets a user with write access edit, add
 * and delete them, and writes each edited row back to the database. ModeloPerfiles keeps each
 * loaded row with its current and loaded values, and allows at most one row with unstored changes
 * at a time. SCCCnx loads the rows through a Recordset in the chosen order and stores the pending
 * row by merging it with the record as loaded. The pending row is stored when the user leaves it,
 * clicks a heading, double clicks it or closes the window. If it cannot be stored, the user stays
 * on it; Escape drops its changes instead.
 */
#include "SCCCnx.h"

#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Recordset.h"
#include "Textos.h"
#include "Ventanas.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kem {

namespace {

// The one table every Recordset here opens and whose schema gives the model its columns.
const QString kTabla = QStringLiteral("CONE");

// Editors that take no more characters than the column allows.
class DelegadoPerfiles : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override
    {
        // The field name comes from the heading's UserRole data, not from the shown heading text.
        // Editors that are not line edits, and fields without a layout format, keep no length
        // limit.
        QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (auto* caja = qobject_cast<QLineEdit*>(editor)) {
            const QString campo =
                indice.model()->headerData(indice.column(), Qt::Horizontal, Qt::UserRole).toString();
            if (const FormatoColumnaPerfil* f = FormatoDePerfil(campo))
                caja->setMaxLength(f->largo);
        }
        return editor;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
ModeloPerfiles::ModeloPerfiles(QObject* padre) : QAbstractTableModel(padre)
{
    // Columns follow CONE's schema order. Clave and GuardaPendiente read column 0 as the profile
    // key.
    for (const ColumnaEsquema& c : TablaKem(kTabla)->columnas)
        campos_.append(c.nombre);
}

void ModeloPerfiles::PonFilas(QVector<QVector<QVariant>> filas)
{
    // A reset, because the whole row set is replaced.
    beginResetModel();
    filas_.clear();
    // Each loaded row starts with its values also kept as its original. This lets DeshazPendiente
    // restore it, and lets GuardaPendiente merge against it.
    for (QVector<QVariant>& f : filas)
        filas_.append({f, f, false});
    // Any unstored change is dropped with the old rows, so callers store or undo the pending row
    // before reloading.
    pendiente_ = -1;
    endResetModel();
}

void ModeloPerfiles::PonEditable(bool si)
{
    // A reset, because rowCount gains or loses the blank row and every cell's flags change.
    beginResetModel();
    editable_ = si;
    endResetModel();
}

QString ModeloPerfiles::Clave(int fila) const
{
    // The blank row and out-of-range rows give an empty key. The key is read from the current
    // values, so it includes an unstored edit.
    return fila >= 0 && fila < filas_.size() ? TextoDeValor(filas_[fila].valores[0]) : QString();
}

void ModeloPerfiles::Almacenada(int fila, const QVector<QVariant>& valores)
{
    // The values read back become the new original as well, so the next store merges against what
    // was just written.
    filas_[fila] = {valores, valores, false};
    if (pendiente_ == fila)
        pendiente_ = -1;
    Q_EMIT dataChanged(index(fila, 0), index(fila, columnCount() - 1));
    // Refreshes the row's selector in the vertical header, which no longer shows the pending mark.
    Q_EMIT headerDataChanged(Qt::Vertical, fila, fila);
}

void ModeloPerfiles::DeshazPendiente()
{
    const int f = pendiente_;
    if (f < 0)
        return;
    pendiente_ = -1;
    // A row with no original was never stored, so undoing it removes it rather than restoring it.
    if (filas_[f].original.isEmpty()) {
        QuitaFila(f);
        return;
    }
    filas_[f].valores = filas_[f].original;
    filas_[f].cambiada = false;
    Q_EMIT dataChanged(index(f, 0), index(f, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, f, f);
}

void ModeloPerfiles::QuitaFila(int fila)
{
    // The pending index follows the removal. For example, pending row 5 with row 2 removed becomes
    // row 4.
    beginRemoveRows({}, fila, fila);
    filas_.remove(fila);
    if (pendiente_ == fila)
        pendiente_ = -1;
    else if (pendiente_ > fila)
        --pendiente_;
    endRemoveRows();
}

int ModeloPerfiles::rowCount(const QModelIndex& p) const
{
    // When editable, one blank row follows the loaded rows: 3 loaded rows give a count of 4.
    return p.isValid() ? 0 : int(filas_.size()) + (editable_ ? 1 : 0);
}

int ModeloPerfiles::columnCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : int(campos_.size());
}

QVariant ModeloPerfiles::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return {};
    // Every cell of the blank row shows empty text.
    if (i.row() >= filas_.size())
        return QString();
    return TextoDeValor(filas_[i.row()].valores[i.column()]);
}

bool ModeloPerfiles::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!editable_ || !i.isValid() || rol != Qt::EditRole)
        return false;
    int f = i.row();
    // A change to another row is refused until the pending row is stored or undone.
    if (pendiente_ >= 0 && pendiente_ != f)
        return false; // one row is edited at a time
    // The index just past the loaded rows is the blank row. For example, with 3 rows, typing in
    // row 3 makes it a real row, and the blank row appears again as row 4.
    const bool nueva = f == filas_.size();
    if (nueva) {
        // Start of a new row: the defaults, then what the user typed.
        if (valor.toString().isEmpty())
            return false;
        // An empty original marks the row as never stored. The defaults are placed by field name,
        // and the first typed value is then written over them below.
        Fila fila{QVector<QVariant>(campos_.size()), {}, true};
        for (const auto& [campo, v] : ValoresPerfilNuevo())
            fila.valores[int(campos_.indexOf(campo))] = v;
        beginInsertRows({}, f + 1, f + 1); // the blank row moves one down
        filas_.append(fila);
        endInsertRows();
    }
    Fila& fila = filas_[f];
    // Closing an editor without changing an existing row's value does not make the row pending.
    if (!nueva && TextoDeValor(fila.valores[i.column()]) == valor.toString())
        return true;
    fila.valores[i.column()] = valor.toString();
    fila.cambiada = true;
    pendiente_ = f;
    // The whole row and its selector are refreshed, because the pending mark moves to this row.
    Q_EMIT dataChanged(index(f, 0), index(f, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, f, f);
    return true;
}

Qt::ItemFlags ModeloPerfiles::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    // The blank row is editable too; that is how a new profile starts.
    if (editable_ && i.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloPerfiles::headerData(int s, Qt::Orientation o, int rol) const
{
    if (o == Qt::Vertical) {
        if (rol != Qt::DisplayRole)
            return {};
        // Record selectors: the blank row for a new profile and the row being edited.
        if (s == filas_.size())
            return QStringLiteral("*");
        // Rows other than the blank and the pending one show no mark.
        return s == pendiente_ ? QStringLiteral("\u270E") : QString();
    }
    if (s < 0 || s >= campos_.size())
        return {};
    if (rol == Qt::UserRole)
        return campos_[s];
    // The full heading also as a tip: narrow columns cut it.
    if (rol != Qt::DisplayRole && rol != Qt::ToolTipRole)
        return {};
    if (const FormatoColumnaPerfil* f = FormatoDePerfil(campos_[s]))
        return Texto(24, f->entrada) + f->marca;
    return campos_[s];
}

// ---------------------------------------------------------------------------------------------
SCCCnx::SCCCnx(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
    setObjectName(QStringLiteral("SCCCnx"));
    setWindowTitle(Texto(24, 0));
    setSizeGripEnabled(true);

    modelo_ = new ModeloPerfiles(this);
    // Must be set before the edit triggers and the delete action below, which both read
    // Editable().
    modelo_->PonEditable(estado_.NivelAcceso == QLatin1String("W"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo_);
    DBGrid1->setItemDelegate(new DelegadoPerfiles(DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is not an edit trigger, because a double click chooses the profile
    // (dobleClic).
    DBGrid1->setEditTriggers(modelo_->Editable()
                                 ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    // Leaves room in the vertical header for the row selector marks.
    DBGrid1->verticalHeader()->setMinimumWidth(Twips(270));
    // Lets eventFilter see Escape on the grid itself.
    DBGrid1->installEventFilter(this);

    if (modelo_->Editable()) {
        // The Delete key acts only while the grid has focus. The same action appears in the grid's
        // context menu.
        auto* eliminar = new QAction(Texto(2, 2), DBGrid1);
        eliminar->setShortcut(QKeySequence::Delete);
        eliminar->setShortcutContext(Qt::WidgetShortcut);
        connect(eliminar, &QAction::triggered, this, &SCCCnx::EliminaFila);
        DBGrid1->addAction(eliminar);
        DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(Twips(60), Twips(60), Twips(60), Twips(60));
    capa->addWidget(DBGrid1);
    lblGuardado = new QLabel(this); // the last row saved
    lblGuardado->setObjectName(QStringLiteral("lblGuardado"));
    capa->addWidget(lblGuardado);

    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &SCCCnx::encabezadoPulsado);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SCCCnx::filaCambiada);
    connect(DBGrid1, &QTableView::doubleClicked, this, &SCCCnx::dobleClic);

    resize(TamanoTwips(8580, 4200));
    CentraEnPantalla(this);
    // Loads the rows only after the model, grid and connections exist, so the current-row signal
    // reaches filaCambiada.
    FormatoGrid(0);
}

void SCCCnx::cargaFilas()
{
    Recordset rs(db_, kTabla);
    // The key is added as a second sort field unless it is already the chosen one, so rows with
    // equal values keep a fixed order.
    QStringList orden{orden_.campo};
    if (orden_.campo.compare(rs.tabla().clave, Qt::CaseInsensitive) != 0)
        orden.append(rs.tabla().clave);
    rs.Abre({}, orden);
    QVector<QVector<QVariant>> filas;
    const int n = int(rs.tabla().columnas.size());
    // Values are copied by column index, which matches the model's columns, since both follow the
    // schema order.
    for (rs.Primero(); !rs.EOF_(); rs.Siguiente()) {
        QVector<QVariant> f(n);
        for (int i = 0; i < n; ++i)
            f[i] = rs.Valor(i);
        filas.append(std::move(f));
    }
    // The recordset sorts ascending; the descending order is the same rows reversed.
    if (orden_.descendente)
        std::reverse(filas.begin(), filas.end());
    modelo_->PonFilas(std::move(filas));
}

void SCCCnx::FormatoGrid(int ColumnaFinal)
{
    // Before each message box below, the wait cursor is restored, and it is set again afterwards.
    // This keeps exactly one override to undo at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool repetido = false;
    for (;;) {
        try {
            cargaFilas();
            break;
        } catch (const ErrorDatos& e) {
            const QString texto = QStringLiteral("SCCCnx. FormatoGrid.\n") +
                                  (MotorDe(db_) == Motor::PostgreSQL ? QStringLiteral("PostgreSQL")
                                                                     : QStringLiteral("SQLite")) +
                                  u'\n' + QString::number(e.numero()) + QStringLiteral(".- ") +
                                  e.descripcion();
            QApplication::restoreOverrideCursor();
            // A locked record offers Retry and Cancel. Retry reloads without counting as a
            // failure. Cancel, like any other error, falls through to the single repeat below.
            if (e.numero() == kErrRegistroBloqueado) {
                const auto r =
                    Dialogos::Muestra(this, texto, Icono::Aviso, QMessageBox::Retry | QMessageBox::Cancel);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                if (r == QMessageBox::Retry)
                    continue;
            } else {
                Dialogos::Muestra(this, texto, Icono::Aviso);
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
            // The step is repeated once; a second failure ends the rebuild with an empty grid.
            if (repetido) {
                modelo_->PonFilas({});
                break;
            }
            repetido = true;
        }
    }
    // A column is as wide as its layout says, or as its heading needs when that is wider.
    const QHeaderView* cabecera = DBGrid1->horizontalHeader();
    // Only columns with a layout format get a width; the rest keep the view's default.
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        const QString campo = modelo_->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        if (const FormatoColumnaPerfil* f = FormatoDePerfil(campo))
            DBGrid1->setColumnWidth(c, std::max(Twips(f->anchoTwips), cabecera->sectionSizeHint(c)));
    }
    // Rows that include the blank one count here. ColumnaFinal is clamped: for example, 9 with 6
    // columns selects column 5.
    if (modelo_->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo_->index(0, std::clamp(ColumnaFinal, 0, modelo_->columnCount() - 1)));
    QApplication::restoreOverrideCursor();
}

bool SCCCnx::GuardaPendiente()
{
    // A box still open is committed first.
    if (QWidget* f = QApplication::focusWidget(); f && f != DBGrid1 && DBGrid1->isAncestorOf(f))
        DBGrid1->setFocus();
    const int f = modelo_->FilaPendiente();
    if (f < 0)
        return true;
    // A copy, because Almacenada and DeshazPendiente replace the model's row during the store.
    const ModeloPerfiles::Fila fila = modelo_->fila(f);
    const QString clave = TextoDeValor(fila.valores[0]);
    // A missing or invalid key shows a message and leaves the row pending.
    if (clave.trimmed().isEmpty()) {
        Dialogos::Muestra(this, Texto(0, 8), Icono::Aviso);
        return false;
    }
    if (const auto falla = RevisaClavePerfil(clave)) {
        Dialogos::Muestra(this, TextoClaveInvalida(*falla, Texto(24, 15), clave), Icono::Aviso);
        return false;
    }
    // A stored row is merged with the record as loaded or last stored, to keep another user's
    // changes; a new row is added, and the database refuses a key already taken.
    const auto escribe = [&](ResuelveConflictos resuelve) {
        // The writes are confirmed only at t.confirma, after the values are read back. An
        // ErrorDatos thrown earlier leaves without confirming.
        Transaccion t(db_);
        Recordset rs(db_, kTabla);
        const int n = int(fila.valores.size());
        CamposRegistroDatos campos;
        // Values are paired with schema columns by position, up to the shorter of the two.
        for (int i = 0; i < n && i < rs.tabla().columnas.size(); ++i)
            campos.append({rs.tabla().columnas[i].nombre, fila.valores[i]});
        FusionRegistro fusion;
        fusion.escribe = campos;
        if (!fila.original.isEmpty()) {
            // The record is found by its key as loaded, so a key edited in the grid still finds
            // its old record.
            rs.AbreParaActualizar(Filtro::Clave(rs.tabla().clave, fila.original[0]));
            QVariantMap cargado;
            for (int i = 0; i < fila.original.size() && i < rs.tabla().columnas.size(); ++i)
                cargado.insert(rs.tabla().columnas[i].nombre, fila.original[i]);
            // Three versions are merged: the values as loaded, the record as it is now, and the
            // grid's values. The conflict resolver comes from GuardaComparando.
            fusion = FusionaRegistro(rs.tabla(), cargado, rs.Instantanea(), campos, resuelve);
            ExigeEscribible(fusion, kTabla + QStringLiteral(": ") + TextoDeValor(fila.original[0]));
        }
        // This is the path for a new row, or when the key filter found no record; the values then
        // go to a new record.
        if (rs.EOF_())
            rs.AgregaNuevo();
        for (const auto& [columna, valor] : fusion.escribe)
            rs.Pon(columna, valor);
        rs.Actualiza();
        // Reading the values back lets the grid show what the database actually holds.
        QVector<QVariant> guardados(n);
        for (int i = 0; i < n; ++i)
            guardados[i] = rs.Valor(i);
        t.confirma();
        modelo_->Almacenada(f, guardados);
    };
    try {
        // Recargar drops the row's changes and reloads every row from the database. Like
        // Cancelado, it returns false, so the caller does not go ahead.
        switch (GuardaComparando(this, clave, escribe)) {
        case FinGuardado::Escrito:
            break;
        case FinGuardado::Recargar:
            modelo_->DeshazPendiente();
            FormatoGrid(0);
            return false;
        case FinGuardado::Cancelado:
            return false;
        }
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, QStringLiteral("SCCCnx"), QStringLiteral("GuardaFila"), e.numero(),
                        e.descripcion());
        return false;
    }
    // The label is updated only after a successful store.
    lblGuardado->setText(LineaGuardado(clave));
    return true;
}

void SCCCnx::EliminaFila()
{
    if (!modelo_->Editable())
        return;
    const int f = DBGrid1->currentIndex().row();
    // The blank row has no record to delete.
    if (f < 0 || f >= modelo_->Filas())
        return;
    const ModeloPerfiles::Fila fila = modelo_->fila(f);
    if (fila.original.isEmpty()) {
        // A row never stored is simply dropped.
        modelo_->DeshazPendiente();
        return;
    }
    const QString clave = TextoDeValor(fila.original[0]);
    // No is the default answer.
    if (Dialogos::Muestra(this, clave + QStringLiteral("\n\n") + Texto(0, 16) + u'\n', Icono::Pregunta,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        Transaccion t(db_);
        Recordset rs(db_, kTabla);
        // Deleted by the key as loaded. If the record is already gone, nothing is deleted, and the
        // row still leaves the grid.
        rs.Abre(Filtro::Clave(rs.tabla().clave, fila.original[0]));
        if (rs.Cuenta() > 0)
            rs.Elimina();
        t.confirma();
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, QStringLiteral("SCCCnx"), QStringLiteral("EliminaFila"), e.numero(),
                        e.descripcion());
        return;
    }
    // The row leaves the grid only after a confirmed delete; an error keeps it.
    modelo_->QuitaFila(f);
}

void SCCCnx::encabezadoPulsado(int columna)
{
    // The pending row must be stored first, because reloading resets the model and would drop its
    // changes.
    if (!GuardaPendiente())
        return;
    orden_ = OrdenTrasClic(orden_, modelo_->headerData(columna, Qt::Horizontal, Qt::UserRole).toString());
    // The clicked column becomes current after the reload in the new order.
    FormatoGrid(columna);
}

void SCCCnx::filaCambiada(const QModelIndex& actual, const QModelIndex& anterior)
{
    const int p = modelo_->FilaPendiente();
    // volviendo_ ignores the row changes that happen while the deferred move back is pending.
    if (volviendo_ || p < 0 || actual.row() == p)
        return;
    if (GuardaPendiente())
        return;
    // The row is not stored: the user stays on it.
    volviendo_ = true;
    const int columna = anterior.isValid() ? anterior.column() : 0;
    // Deferred to the event loop, so the selection model finishes its current change before the
    // current cell is moved back.
    QTimer::singleShot(0, this, [this, p, columna] {
        DBGrid1->setCurrentIndex(modelo_->index(p, columna));
        volviendo_ = false;
    });
}

void SCCCnx::dobleClic(const QModelIndex& indice)
{
    if (!indice.isValid() || indice.row() >= modelo_->Filas())
        return;
    // The pending row is stored before its key is sent, so the key chosen is one the database
    // holds.
    if (indice.row() == modelo_->FilaPendiente() && !GuardaPendiente())
        return;
    Q_EMIT claveElegida(modelo_->Clave(indice.row()));
}

bool SCCCnx::eventFilter(QObject* objeto, QEvent* evento)
{
    // Escape outside a box (an open box takes its own keys) drops the changes of the row.
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape && modelo_->FilaPendiente() >= 0) {
        modelo_->DeshazPendiente();
        // Consuming the key keeps Escape on the grid from going on to close the dialog.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void SCCCnx::done(int r)
{
    // The row being edited is stored before the window closes; a row that cannot be stored keeps it open.
    if (!GuardaPendiente())
        return;
    // Reached only when nothing is pending or the pending row was stored.
    QDialog::done(r);
}

} // namespace kem
