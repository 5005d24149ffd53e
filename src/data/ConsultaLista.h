#pragma once

#include "Esquema.h"
#include "Filtro.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QVector>

namespace kem {

struct OrdenLista
{
    QString columna;
    bool descendente = false;
};

// What a list shows of a table: a count and pages of the shown columns, never whole rows.
// The last value of every page row is the key.
class ConsultaLista
{
public:
    ConsultaLista(QSqlDatabase db, const QString& tabla, const QStringList& columnas);

    const TablaEsquema& tabla() const { return *tabla_; }
    const QVector<const ColumnaEsquema*>& columnas() const { return columnas_; }

    // Sets the filter and the order, counts the records and checks that the rows can be read;
    // throws ErrorDatos and keeps the previous filter and order.
    void Refresca(const Filtro& filtro, const QVector<OrdenLista>& orden);
    const Filtro& filtro() const { return filtro_; }
    const QVector<OrdenLista>& orden() const { return orden_; }

    int Cuenta() const { return cuenta_; }
    QVector<QVector<QVariant>> Filas(int desde, int cuantas) const;
    // Row of a key in the current order and filter; -1 when absent.
    int FilaDeClave(const QString& clave) const;

private:
    QString desde() const; // " FROM t WHERE ..."
    QString ordenSql() const;

    QSqlDatabase db_;
    const TablaEsquema* tabla_;
    Motor motor_;
    QVector<const ColumnaEsquema*> columnas_;
    Filtro filtro_;
    QVector<OrdenLista> orden_;
    SqlConParametros donde_;
    int cuenta_ = 0;
};

} // namespace kem
