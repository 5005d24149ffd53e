/*
 * Lists the rows of a query in a read-only table with a filter box above each column. ModeloLista
 * asks the query for its row count once per reset and reads rows in pages of kPagina as the view
 * needs them, keeping the pages it has read. A failed read makes it report the error once and
 * empty itself on the next event-loop pass. RejillaLista lays the filter boxes over the header
 * sections and repositions them whenever the sections move, resize or scroll. The boxes emit
 * filtroCambiado only when the user types in them.
 */
#include "RejillaLista.h"

#include "ErrorDatos.h"
#include "Filtro.h"
#include "Formatos.h"

#include "Ventanas.h"
#include <QDate>
#include <QDateTime>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace kem {

namespace {

QString textoLista(const QVariant& v)
{
    // A date-time shows its date in the date format followed by " HH:mm".
    if (v.typeId() == QMetaType::QDate)
        return FormatoFecha(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return FormatoFecha(v.toDateTime().date()) + v.toDateTime().toString(QStringLiteral(" HH:mm"));
    return TextoDeValor(v);
}

} // namespace

void ModeloLista::PonConsulta(std::shared_ptr<ConsultaLista> consulta)
{
    // Drops the cached pages and any earlier failure; a null query gives no rows and no columns.
    beginResetModel();
    consulta_ = std::move(consulta);
    paginas_.clear();
    fallo_ = false;
    cuenta_ = consulta_ ? consulta_->Cuenta() : 0;
    endResetModel();
}

void ModeloLista::Recarga()
{
    beginResetModel();
    paginas_.clear();
    fallo_ = false;
    // While suspended, the model has no rows, so the view reads nothing from the query.
    cuenta_ = consulta_ && !suspendido_ ? consulta_->Cuenta() : 0;
    endResetModel();
}

void ModeloLista::Suspende(bool si)
{
    suspendido_ = si;
    Recarga();
}

QVector<QVariant> ModeloLista::Fila(int fila) const
{
    if (!consulta_ || fila < 0 || fila >= cuenta_)
        return {};
    // Row fila lies in page fila / kPagina at offset fila % kPagina. With a page size of 100, row
    // 250 would be offset 50 of page 2.
    const int pagina = fila / kPagina;
    auto it = paginas_.find(pagina);
    if (it == paginas_.end()) {
        QVector<QVector<QVariant>> filas;
        try {
            filas = consulta_->Filas(pagina * kPagina, kPagina);
        } catch (const ErrorDatos& e) {
            // The failed page is not cached, and the row comes back empty.
            fallaLectura(e.numero(), e.descripcion());
            return {};
        }
        if (paginas_.size() > 50)
            paginas_.clear();
        it = paginas_.insert(pagina, filas);
    }
    const int i = fila % kPagina;
    // A short page, near the end or after the count changed, yields an empty row past its end.
    return i < it->size() ? it->at(i) : QVector<QVariant>();
}

void ModeloLista::fallaLectura(long numero, const QString& descripcion) const
{
    // Reports only once until PonConsulta or Recarga clears the flag.
    if (fallo_)
        return;
    fallo_ = true;
    // Called while the view paints: the reset and the report wait for the event loop.
    auto* modelo = const_cast<ModeloLista*>(this);
    QMetaObject::invokeMethod(
        modelo,
        [modelo, numero, descripcion] {
            modelo->beginResetModel();
            modelo->paginas_.clear();
            // With a count of 0, the view stops asking for rows until the next reload.
            modelo->cuenta_ = 0;
            modelo->endResetModel();
            Q_EMIT modelo->errorLectura(numero, descripcion);
        },
        Qt::QueuedConnection);
}

QString ModeloLista::Clave(int fila) const
{
    const QVector<QVariant> f = Fila(fila);
    // The key is the row's last field as text, and empty when the row cannot be read.
    return f.isEmpty() ? QString() : f.last().toString();
}

int ModeloLista::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : cuenta_;
}

int ModeloLista::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() || !consulta_ ? 0 : int(consulta_->columnas().size());
}

QVariant ModeloLista::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    // Only these roles fetch the row. Other roles get nothing and do not touch the query.
    if (rol == Qt::DisplayRole || rol == Qt::BackgroundRole || rol == Qt::TextAlignmentRole) {
        const QVector<QVariant> f = Fila(indice.row());
        if (f.isEmpty())
            return {};
        const QVariant& v = f[indice.column()];
        if (rol == Qt::DisplayRole)
            return textoLista(v);
        if (rol == Qt::TextAlignmentRole)
            return v.typeId() == QMetaType::Double ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        if (color_) {
            // The colour function gets the column and the whole row, so a cell can be coloured by
            // other fields.
            QColor c = color_(indice.column(), f);
            if (c.isValid())
                return c;
        }
    }
    return {};
}

QVariant ModeloLista::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole) {
        // Titles that were set take precedence over the query's column names; sections past both
        // fall back to the base class.
        if (seccion < titulos_.size())
            return titulos_[seccion];
        if (consulta_ && seccion < consulta_->columnas().size())
            return consulta_->columnas()[seccion]->nombre;
    }
    return QAbstractTableModel::headerData(seccion, o, rol);
}

RejillaLista::RejillaLista(QWidget* padre) : QWidget(padre)
{
    modelo_ = new ModeloLista(this);
    barra_ = new QWidget(this);
    vista_ = new QTableView(this);
    vista_->setModel(modelo_);
    vista_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list cannot be edited, only selected.
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->verticalHeader()->setDefaultSectionSize(vista_->fontMetrics().height() + 6);
    vista_->horizontalHeader()->setSectionsClickable(true);
    vista_->horizontalHeader()->setHighlightSections(false);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(barra_);
    capa->addWidget(vista_);
    // The bar is as tall as a default line edit, so the filter boxes fit it.
    barra_->setFixedHeight(QLineEdit().sizeHint().height());

    // Each of these moves the header sections, so the boxes are laid out again.
    connect(vista_->horizontalHeader(), &QHeaderView::sectionResized, this, &RejillaLista::colocaFiltros);
    connect(vista_->horizontalHeader(), &QHeaderView::geometriesChanged, this, &RejillaLista::colocaFiltros);
    connect(vista_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &RejillaLista::colocaFiltros);
    connect(vista_->horizontalHeader(), &QHeaderView::sectionClicked, this, &RejillaLista::encabezadoPulsado);
    connect(vista_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Q_EMIT dobleClic(i.row()); });
}

RejillaLista::~RejillaLista()
{
    // Closing the children moves the header once more; the filter boxes are gone by then.
    disconnect(vista_->horizontalHeader(), nullptr, this, nullptr);
    disconnect(vista_->horizontalScrollBar(), nullptr, this, nullptr);
}

void RejillaLista::creaFiltros()
{
    const int n = modelo_->columnCount();
    // Extra boxes are removed from the end; new ones are appended, each capturing its own column
    // number.
    while (filtros_.size() > n)
        delete filtros_.takeLast();
    while (filtros_.size() < n) {
        auto* caja = new QLineEdit(barra_);
        const int columna = int(filtros_.size());
        caja->setObjectName(QStringLiteral("filtro%1").arg(columna));
        // textEdited fires only on user typing, so setText and clear raise no filtroCambiado;
        // silencio_ mutes typing too.
        connect(caja, &QLineEdit::textEdited, this, [this, columna] {
            if (!silencio_)
                Q_EMIT filtroCambiado(columna);
        });
        filtros_.append(caja);
    }
    colocaFiltros();
}

void RejillaLista::colocaFiltros()
{
    QHeaderView* h = vista_->horizontalHeader();
    // Section positions are relative to the viewport, which starts after the vertical header and
    // the frame.
    const int x0 = vista_->verticalHeader()->width() + vista_->frameWidth();
    for (int i = 0; i < filtros_.size(); ++i) {
        const bool visible = !h->isSectionHidden(i);
        const int x = h->sectionViewportPosition(i);
        // A box is hidden when its column is hidden or wholly scrolled out. A section at x -30
        // with size 80 still shows, cut off by the left edge.
        filtros_[i]->setVisible(visible && x + h->sectionSize(i) > 0 && x < h->width());
        filtros_[i]->setGeometry(x0 + x, 0, h->sectionSize(i), barra_->height());
    }
}

void RejillaLista::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    colocaFiltros();
}

void RejillaLista::PonConsulta(std::shared_ptr<ConsultaLista> consulta)
{
    modelo_->PonConsulta(std::move(consulta));
    creaFiltros();
}

void RejillaLista::Refresca()
{
    // Remembers the position before the reload resets the view.
    const int fila = FilaActual(), columna = ColumnaActual(), primera = PrimeraColumnaVisible();
    modelo_->Recarga();
    // The row is clamped to the new count; with no rows, -1 is passed and ignored.
    PonFilaActual(std::min(fila, modelo_->rowCount() - 1));
    PonColumnaActual(columna);
    PonPrimeraColumnaVisible(primera);
}

void RejillaLista::PonTitulos(const QStringList& titulos)
{
    modelo_->PonTitulos(titulos);
    // The model is reset nowhere here, so the view must be told the titles changed.
    Q_EMIT modelo_->headerDataChanged(Qt::Horizontal, 0, modelo_->columnCount() - 1);
}

void RejillaLista::PonAnchoTwips(int columna, int twips)
{
    vista_->setColumnWidth(columna, Twips(twips));
}

void RejillaLista::PonVisible(int columna, bool visible)
{
    vista_->setColumnHidden(columna, !visible);
    colocaFiltros();
}

QString RejillaLista::TextoFiltro(int columna) const
{
    // Columns without a box give an empty text.
    return columna >= 0 && columna < filtros_.size() ? filtros_[columna]->text() : QString();
}

void RejillaLista::PonTextoFiltro(int columna, const QString& texto)
{
    if (columna >= 0 && columna < filtros_.size())
        filtros_[columna]->setText(texto);
}

void RejillaLista::LimpiaFiltros()
{
    for (QLineEdit* f : filtros_)
        f->clear();
}

int RejillaLista::FilaActual() const
{
    return vista_->currentIndex().isValid() ? vista_->currentIndex().row() : -1;
}

void RejillaLista::PonFilaActual(int fila)
{
    if (fila < 0 || fila >= modelo_->rowCount())
        return;
    // Keeps the current column, or column 0 when there is none.
    const int columna = std::max(0, ColumnaActual());
    vista_->setCurrentIndex(modelo_->index(fila, columna));
    vista_->scrollTo(modelo_->index(fila, columna));
}

int RejillaLista::ColumnaActual() const
{
    return vista_->currentIndex().isValid() ? vista_->currentIndex().column() : 0;
}

void RejillaLista::PonColumnaActual(int columna)
{
    // With no current row, row 0 is used, and only if the model has rows.
    const int fila = std::max(0, FilaActual());
    if (columna >= 0 && columna < modelo_->columnCount() && fila < modelo_->rowCount())
        vista_->setCurrentIndex(modelo_->index(fila, columna));
}

int RejillaLista::PrimeraColumnaVisible() const
{
    // The column at the viewport's left edge, or -1 when there is none.
    return vista_->columnAt(0);
}

void RejillaLista::PonPrimeraColumnaVisible(int columna)
{
    if (columna < 0)
        return;
    vista_->horizontalScrollBar()->setValue(vista_->columnViewportPosition(columna) +
                                            vista_->horizontalScrollBar()->value());
}

QString RejillaLista::ClaveActual() const
{
    return modelo_->Clave(FilaActual());
}

void RejillaLista::Libera()
{
    // Suspends the model, which then shows no rows and reads nothing until Reanexa reloads it.
    modelo_->Suspende(true);
}

void RejillaLista::Reanexa()
{
    modelo_->Suspende(false);
}

} // namespace kem
