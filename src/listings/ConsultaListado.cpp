#include "ConsultaListado.h"

#include "BaseDatos.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kem {

namespace {

// An engine's error as the user sees it: the listing named, never the statement. Only the engine's
// first line is kept; the server quotes the statement on the lines after it.
ErrorDatos errorDeConsulta(const QSqlError& e, const QString& nombre)
{
    const QSqlError corto(e.driverText(), e.databaseText().section(u'\n', 0, 0), e.type(),
                          e.nativeErrorCode());
    return ErrorDeSql(corto, kErrConsulta, nombre);
}

} // namespace

ConsultaListado::ConsultaListado(QSqlDatabase db, SentenciaListado sentencia, int bloque)
    : db_(std::move(db)), s_(std::move(sentencia)), bloque_(std::max(bloque, 1))
{
    leeBloque(0);
}

QVector<QVariant> ConsultaListado::convierte(const QSqlQuery& q) const
{
    const int n = int(s_.tipos.size());
    QVector<QVariant> fila(n);
    for (int i = 0; i < n; ++i) {
        const QVariant v = q.value(i);
        // Dates of the local file are ISO text: read without the general parser.
        if (s_.tipos[i]->tipo == TipoColumna::Fecha && v.typeId() == QMetaType::QString &&
            v.toString().size() == 10)
            fila[i] = QDate::fromString(v.toString(), Qt::ISODate);
        else
            fila[i] = ValorLeido(*s_.tipos[i], v);
    }
    return fila;
}

void ConsultaListado::Secuencial(bool si)
{
    if (MotorDe(db_) != Motor::SQLite)
        return;
    secuencial_ = std::max(0, secuencial_ + (si ? 1 : -1));
    if (secuencial_ == 0)
        cursor_.reset();
}

void ConsultaListado::leeBloque(int desde)
{
    if (secuencial_ > 0) {
        if (!cursor_ || siguienteCursor_ != desde) {
            cursor_ = std::make_unique<QSqlQuery>(db_);
            cursor_->setForwardOnly(true);
            const QString sql = s_.columnas + s_.orden + QStringLiteral(" LIMIT -1 OFFSET %1").arg(desde);
            if (!Ejecuta(db_, *cursor_, sql, s_.parametros))
                throw errorDeConsulta(cursor_->lastError(), s_.nombre);
            siguienteCursor_ = desde;
        }
        filas_.clear();
        while (filas_.size() < bloque_ && cursor_->next())
            filas_.append(convierte(*cursor_));
        siguienteCursor_ += int(filas_.size());
        desde_ = desde;
        if (filas_.size() < bloque_) {
            cursor_.reset();
            if (cuenta_ < 0)
                cuenta_ = desde + int(filas_.size());
        }
        return;
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    const QString sql =
        s_.columnas + s_.orden + QStringLiteral(" LIMIT %1 OFFSET %2").arg(bloque_).arg(desde);
    if (!Ejecuta(db_, q, sql, s_.parametros))
        throw errorDeConsulta(q.lastError(), s_.nombre);
    filas_.clear();
    while (q.next())
        filas_.append(convierte(q));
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
        throw errorDeConsulta(q.lastError(), s_.nombre);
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
