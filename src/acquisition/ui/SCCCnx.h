#pragma once

#include "Perfiles.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSqlDatabase>
#include <QVariant>

class QLabel;
class QTableView;

namespace kem {

struct EstadoGlobal;

// The rows of CONE as the profile grid edits them. The changes of a row stay here until the
// window stores the row; when editing is allowed a blank last row starts a new profile.
class ModeloPerfiles : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloPerfiles(QObject* padre = nullptr);

    struct Fila
    {
        QVector<QVariant> valores;
        QVector<QVariant> original; // as stored; empty for a new row
        bool cambiada = false;
    };

    void PonFilas(QVector<QVector<QVariant>> filas);
    void PonEditable(bool si);
    bool Editable() const { return editable_; }
    int Filas() const { return int(filas_.size()); } // without the blank row
    const Fila& fila(int i) const { return filas_[i]; }
    QString Clave(int fila) const;
    int FilaPendiente() const { return pendiente_; } // the row with unstored changes, or -1
    void Almacenada(int fila, const QVector<QVariant>& valores);
    void DeshazPendiente();
    void QuitaFila(int fila);

    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

private:
    QVector<Fila> filas_;
    QStringList campos_;
    bool editable_ = false;
    int pendiente_ = -1;
};

// Connection profiles (table CONE): the profile grid; a double click on a row chooses its key.
class SCCCnx : public QDialog
{
    Q_OBJECT
public:
    SCCCnx(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QTableView* DBGrid1;
    QLabel* lblGuardado;
    ModeloPerfiles* modelo() const { return modelo_; }
    const OrdenPerfil& Orden() const { return orden_; }

    // Reloads the grid in the current order and makes column ColumnaFinal current.
    void FormatoGrid(int ColumnaFinal);
    // Stores the row with pending changes; false (after the message) when it cannot be stored.
    bool GuardaPendiente();
    // Deletes the current row after the question.
    void EliminaFila();

    void done(int r) override;

Q_SIGNALS:
    // The key of the profile chosen with a double click (for the instrument window).
    void claveElegida(const QString& clave);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void encabezadoPulsado(int columna);
    void filaCambiada(const QModelIndex& actual, const QModelIndex& anterior);
    void dobleClic(const QModelIndex& indice);
    void cargaFilas();

    EstadoGlobal& estado_;
    QSqlDatabase db_;
    ModeloPerfiles* modelo_;
    OrdenPerfil orden_;
    bool volviendo_ = false;
};

} // namespace kem
