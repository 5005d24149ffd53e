/*
 * Serves a paged list over one schema table. The constructor resolves the shown columns against
 * the schema. Refresca stores a WHERE clause built from a filter and an ORDER BY, then counts the
 * matching rows. Filas and FilaDeClave reuse that stored clause and order to fetch a page or find
 * a key's position. Failed statements are thrown as ErrorDatos.
 */
#include "ConsultaLista.h"

#include "BaseDatos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kem {

namespace {

// Forward-only because each caller reads the result once; a failure throws with the table name as
// context.
QSqlQuery ejecuta(const QSqlDatabase& db, const QString& sql, const QVariantList& parametros,
                  const QString& tabla)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Ejecuta(db, q, sql, parametros))
        throw ErrorDeSql(q.lastError(), kErrConsulta, tabla);
    return q;
}

} // namespace

// Starts with no filter, a zero count and key-ascending order, so Filas works before any Refresca;
// an unknown table or column throws here.
ConsultaLista::ConsultaLista(QSqlDatabase db, const QString& tabla, const QStringList& columnas)
    : db_(std::move(db)), tabla_(TablaKem(tabla)), motor_(MotorDe(db_))
{
    if (!tabla_)
        throw ErrorDatos(kErrConsulta, tabla);
    for (const QString& c : columnas) {
        const ColumnaEsquema* col = tabla_->columna(c);
        if (!col)
            throw ErrorDatos(kErrColumnaNoEncontrada, tabla_->nombre + QStringLiteral(".") + c);
        columnas_.append(col);
    }
    orden_ = {{tabla_->clave, false}};
}

QString ConsultaLista::desde() const
{
    return QStringLiteral(" FROM ") + tabla_->nombre +
           (donde_.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde_.sql);
}

QString ConsultaLista::ordenSql() const
{
    QStringList partes;
    for (const OrdenLista& o : orden_)
        partes.append(tabla_->columna(o.columna)->nombre +
                      (o.descendente ? QStringLiteral(" DESC") : QString()));
    return QStringLiteral(" ORDER BY ") + partes.join(QStringLiteral(", "));
}

// Checks the order columns before changing any state, then installs the new clause and order and
// runs the count plus an empty page; on any exception both are restored. An empty order means key
// ascending.
void ConsultaLista::Refresca(const Filtro& filtro, const QVector<OrdenLista>& orden)
{
    SqlConParametros donde = SqlDeFiltro(filtro, *tabla_, motor_);
    QVector<OrdenLista> o = orden.isEmpty() ? QVector<OrdenLista>{{tabla_->clave, false}} : orden;
    for (const OrdenLista& parte : o)
        if (!tabla_->columna(parte.columna))
            throw ErrorDatos(kErrColumnaNoEncontrada, tabla_->nombre + QStringLiteral(".") + parte.columna);
    const SqlConParametros anterior = donde_;
    const QVector<OrdenLista> ordenAnterior = orden_;
    donde_ = donde;
    orden_ = o;
    try {
        QSqlQuery q =
            ejecuta(db_, QStringLiteral("SELECT count(*)") + desde(), donde_.parametros, tabla_->nombre);
        const int cuenta = q.next() ? q.value(0).toInt() : 0;
        // The count reads no column: a table that lacks a shown one fails here, not row by row.
        Filas(0, 0);
        cuenta_ = cuenta;
    } catch (...) {
        donde_ = anterior;
        orden_ = ordenAnterior;
        throw;
    }
    filtro_ = filtro;
}

// Each row holds the shown columns, converted by ValorLeido, then the key as read. Example:
// desdeFila 40 and cuantas 20 give LIMIT 20 OFFSET 40.
QVector<QVector<QVariant>> ConsultaLista::Filas(int desdeFila, int cuantas) const
{
    QStringList nombres;
    for (const ColumnaEsquema* c : columnas_)
        nombres.append(c->nombre);
    nombres.append(tabla_->clave);
    const QString sql = QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) + desde() +
                        ordenSql() + QStringLiteral(" LIMIT %1 OFFSET %2").arg(cuantas).arg(desdeFila);
    QSqlQuery q = ejecuta(db_, sql, donde_.parametros, tabla_->nombre);
    QVector<QVector<QVariant>> filas;
    const int n = int(columnas_.size());
    while (q.next()) {
        QVector<QVariant> fila(n + 1);
        for (int i = 0; i < n; ++i)
            fila[i] = ValorLeido(*columnas_[i], q.value(i));
        fila[n] = q.value(n);
        filas.append(std::move(fila));
    }
    return filas;
}

// ROW_NUMBER over the current order numbers the filtered rows from 1, so the first row gives 0.
// The filter's values come before the key because their placeholders come first in the text.
int ConsultaLista::FilaDeClave(const QString& clave) const
{
    const ColumnaEsquema* c = tabla_->columna(tabla_->clave);
    const QString sql = QStringLiteral("SELECT n FROM (SELECT ") + c->nombre +
                        QStringLiteral(" AS k, ROW_NUMBER() OVER (") + ordenSql().trimmed() +
                        QStringLiteral(") AS n") + desde() + QStringLiteral(") numeradas WHERE k = ?");
    QVariantList parametros = donde_.parametros;
    parametros.append(clave);
    QSqlQuery q = ejecuta(db_, sql, parametros, tabla_->nombre);
    return q.next() ? q.value(0).toInt() - 1 : -1;
}

} // namespace kem
