#include "ConsultaListado.h"

#include "BaseDatos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kem {

ConsultaListado::ConsultaListado(QSqlDatabase db, SentenciaListado sentencia, int bloque)
    : db_(std::move(db)), s_(std::move(sentencia)), bloque_(std::max(bloque, 1))
{
    leeBloque(0);
}

void ConsultaListado::leeBloque(int desde)
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    const QString sql =
        s_.columnas + s_.orden + QStringLiteral(" LIMIT %1 OFFSET %2").arg(bloque_).arg(desde);
    if (!Ejecuta(db_, q, sql, s_.parametros))
        throw ErrorDeSql(q.lastError(), kErrConsulta, sql);
    filas_.clear();
    const int n = int(s_.tipos.size());
    while (q.next()) {
        QVector<QVariant> fila(n);
        for (int i = 0; i < n; ++i)
            fila[i] = ValorLeido(*s_.tipos[i], q.value(i));
        filas_.append(std::move(fila));
    }
    desde_ = desde;
    if (filas_.size() < bloque_ && cuenta_ < 0)
        cuenta_ = desde + int(filas_.size()); // the end is known: no count needed
}

int ConsultaListado::Cuenta()
{
    if (cuenta_ >= 0)
        return cuenta_;
    QSqlQuery q(db_);
    if (!Ejecuta(db_, q, s_.cuenta, s_.parametros) || !q.next())
        throw ErrorDeSql(q.lastError(), kErrConsulta, s_.cuenta);
    cuenta_ = q.value(0).toInt();
    return cuenta_;
}

const QVector<QVariant>* ConsultaListado::Fila(int indice)
{
    if (indice < 0 || (cuenta_ >= 0 && indice >= cuenta_))
        return nullptr;
    if (indice < desde_ || indice >= desde_ + filas_.size()) {
        if (indice >= desde_ && indice == desde_ + filas_.size() && filas_.size() < bloque_)
            return nullptr; // past the end of a short block
        leeBloque(indice - indice % bloque_);
    }
    const int i = indice - desde_;
    return i < filas_.size() ? &filas_[i] : nullptr;
}

} // namespace kem
