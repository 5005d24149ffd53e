#pragma once

#include "Vencimientos.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QPushButton;
class QTreeView;

namespace kem {

struct EstadoGlobal;

// The due dates in three groups (overdue, this month, next month), each row one date of an instrument.
class ModeloAvisos : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ModeloAvisos(QVector<Vencimiento> lista, QObject* padre = nullptr);

    // The reminder of a row; null for a group row.
    const Vencimiento* De(const QModelIndex& indice) const;
    QModelIndex Grupo(GrupoVencimiento grupo) const;

    QModelIndex index(int fila, int columna, const QModelIndex& padre = {}) const override;
    QModelIndex parent(const QModelIndex& indice) const override;
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
    QVector<Vencimiento> lista_; // by date, so each group is one run
    int inicio_[4] = {};         // first row of each group, and the end
};

// Due-date reminders: double-click opens the instrument record for viewing; the check box turns the
// window off at start-up.
class KemAvisos : public QDialog
{
    Q_OBJECT
public:
    KemAvisos(EstadoGlobal& estado, QSqlDatabase db, QVector<Vencimiento> lista, QWidget* padre = nullptr);

    QTreeView* Lista;
    QCheckBox* chkNoMostrar;
    QPushButton* bCerrar;
    ModeloAvisos* Modelo() const { return modelo_; }

    void Lista_DblClick(const QModelIndex& indice);
    void chkNoMostrar_Click(bool marcado);

private:
    EstadoGlobal& estado_;
    QSqlDatabase db_;
    ModeloAvisos* modelo_;
};

} // namespace kem
