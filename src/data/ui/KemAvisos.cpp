/*
 * A two-level tree model of due-date reminders and the dialog that shows it. The model sorts the
 * reminders by group and records in inicio_ where each group's run starts, so a child row maps to
 * a list position by offset. Internal ids mark the level: kRaiz marks a group row, and any other
 * id is the row of the parent group. Top rows are the three groups, shown bold with their counts,
 * and the children are the reminders. The dialog opens the instrument record for a double-clicked
 * reminder and stores the do-not-show choice in a file in the configuration folder.
 */
#include "KemAvisos.h"

#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "KemInst2.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kem {

namespace {

// Group rows carry this internal id; a reminder row carries its group's number.
constexpr quintptr kRaiz = 3;

// Columns in display order; kColumnas is their count and sizes the width table.
enum Columna
{
    ColClave,
    ColDescripcion,
    ColLocalizacion,
    ColTipo,
    ColFecha,
    kColumnas
};

// A label text ending in ':' loses that one character so it can serve as a column header.
QString sinDosPuntos(QString t)
{
    if (t.endsWith(u':'))
        t.chop(1);
    return t;
}

} // namespace

ModeloAvisos::ModeloAvisos(QVector<Vencimiento> lista, QObject* padre)
    : QAbstractItemModel(padre), lista_(std::move(lista))
{
    // The stable sort keeps the incoming order within each group.
    std::stable_sort(lista_.begin(), lista_.end(),
                     [](const Vencimiento& a, const Vencimiento& b) { return a.grupo < b.grupo; });
    // Each pass walks one group's run. For group sizes 2, 0 and 3 this gives inicio_ = {0, 2, 2,
    // 5}, with inicio_[0] left at 0 by its initializer.
    for (int g = 0; g < 3; ++g) {
        int i = inicio_[g];
        while (i < lista_.size() && int(lista_[i].grupo) == g)
            ++i;
        inicio_[g + 1] = i;
    }
}

const Vencimiento* ModeloAvisos::De(const QModelIndex& indice) const
{
    if (!indice.isValid() || indice.internalId() == kRaiz)
        return nullptr;
    // With inicio_ = {0, 2, 2, 5}, row 1 under group 2 is lista_[2 + 1], the fourth reminder.
    return &lista_[inicio_[indice.internalId()] + indice.row()];
}

QModelIndex ModeloAvisos::Grupo(GrupoVencimiento grupo) const
{
    return index(int(grupo), 0);
}

QModelIndex ModeloAvisos::index(int fila, int columna, const QModelIndex& padre) const
{
    if (!hasIndex(fila, columna, padre))
        return {};
    // Group rows get kRaiz, and a reminder row gets its group's row number, which for rows 0 to 2
    // never equals kRaiz.
    return createIndex(fila, columna, padre.isValid() ? quintptr(padre.row()) : kRaiz);
}

QModelIndex ModeloAvisos::parent(const QModelIndex& indice) const
{
    // Group rows have no parent; a reminder's parent is the group row its id names, in column 0.
    if (!indice.isValid() || indice.internalId() == kRaiz)
        return {};
    return createIndex(int(indice.internalId()), 0, kRaiz);
}

int ModeloAvisos::rowCount(const QModelIndex& padre) const
{
    if (!padre.isValid())
        return 3;
    // Reminders have no children, and neither does any column of a group row other than 0.
    if (padre.internalId() != kRaiz || padre.column() != 0)
        return 0;
    return inicio_[padre.row() + 1] - inicio_[padre.row()];
}

int ModeloAvisos::columnCount(const QModelIndex&) const
{
    return kColumnas;
}

QVariant ModeloAvisos::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    const Vencimiento* v = De(indice);
    // Group rows are bold; reminder rows use the view's font.
    if (rol == Qt::FontRole && !v) {
        QFont negrita;
        negrita.setBold(true);
        return negrita;
    }
    if (rol != Qt::DisplayRole)
        return {};
    if (!v) {
        if (indice.column() != 0)
            return {};
        // The group title comes from Texto(0, 86 + row) followed by its count, for example row 1
        // with no reminders gives text 87 followed by " (0)".
        return Texto(0, 86 + indice.row()) +
               QStringLiteral(" (%1)").arg(inicio_[indice.row() + 1] - inicio_[indice.row()]);
    }
    switch (indice.column()) {
    case ColClave:
        return v->clave;
    case ColDescripcion:
        return v->descripcion;
    case ColLocalizacion:
        return v->localizacion;
    case ColTipo:
        return Texto(0, v->tipo == TipoVencimiento::Calibracion ? 92 : 93);
    case ColFecha:
        return FormatoFecha(v->fecha);
    }
    return {};
}

QVariant ModeloAvisos::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return {};
    switch (seccion) {
    case ColClave:
        return Texto(0, 89);
    case ColDescripcion:
        return sinDosPuntos(Texto(7, 3));
    case ColLocalizacion:
        return sinDosPuntos(Texto(7, 9));
    case ColTipo:
        return Texto(0, 90);
    case ColFecha:
        return Texto(0, 91);
    }
    return {};
}

KemAvisos::KemAvisos(EstadoGlobal& estado, QSqlDatabase db, QVector<Vencimiento> lista, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(db)
{
    setObjectName(QStringLiteral("KemAvisos"));
    setWindowTitle(Texto(0, 85));
    QFont letra(QStringLiteral("Carlito"));
    letra.setPointSizeF(9.75);
    setFont(letra);

    modelo_ = new ModeloAvisos(std::move(lista), this);
    Lista = new QTreeView(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setUniformRowHeights(true);
    Lista->setAlternatingRowColors(true);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setExpandsOnDoubleClick(false);
    Lista->setModel(modelo_);
    // The three group rows span every column, so their titles are not cut off at the first
    // column's width.
    Lista->setFirstColumnSpanned(0, {}, true);
    Lista->setFirstColumnSpanned(1, {}, true);
    Lista->setFirstColumnSpanned(2, {}, true);
    Lista->expandAll();
    const int anchos[kColumnas] = {1800, 3600, 2200, 1800, 1400};
    for (int c = 0; c < kColumnas; ++c)
        Lista->setColumnWidth(c, TamanoTwips(anchos[c], 0).width());

    chkNoMostrar = new QCheckBox(Texto(0, 94), this);
    chkNoMostrar->setObjectName(QStringLiteral("chkNoMostrar"));
    // The stored setting says whether to show the window, so the box shows its inverse.
    chkNoMostrar->setChecked(!LeeMostrarAvisos(estado_.RutaConfig + kArchivoAvisos));
    bCerrar = new QPushButton(Texto(0, 95), this);
    bCerrar->setObjectName(QStringLiteral("bCerrar"));

    auto* pie = new QHBoxLayout;
    pie->addWidget(chkNoMostrar);
    pie->addStretch();
    pie->addWidget(bCerrar);
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(Lista);
    capas->addLayout(pie);

    connect(Lista, &QTreeView::doubleClicked, this, &KemAvisos::Lista_DblClick);
    // Connected after the initial setChecked, so opening the dialog never writes the file.
    connect(chkNoMostrar, &QCheckBox::toggled, this, &KemAvisos::chkNoMostrar_Click);
    connect(bCerrar, &QPushButton::clicked, this, &QDialog::close);

    resize(TamanoTwips(11400, 6000));
    CentraEnPantalla(this);
}

void KemAvisos::Lista_DblClick(const QModelIndex& indice)
{
    const Vencimiento* v = modelo_->De(indice);
    if (!v)
        return;
    // The record window reads its mode, key and column from the shared state, so these are set
    // before it opens; it runs modally.
    estado_.ModoHoja = QStringLiteral("Consulta");
    estado_.ClaveActual = v->clave;
    estado_.ColumnaActual = 0;
    KemInst2 f(estado_, db_, this);
    f.exec();
}

void KemAvisos::chkNoMostrar_Click(bool marcado)
{
    // Stores the inverse of the box; a failed write is reported with code 75 and the file's path.
    if (!GuardaMostrarAvisos(estado_.RutaConfig + kArchivoAvisos, !marcado))
        Dialogos::Error(this, objectName(), QStringLiteral("chkNoMostrar_Click"), 75,
                        estado_.RutaConfig + kArchivoAvisos);
}

} // namespace kem
