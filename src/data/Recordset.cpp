/*
 * Loads every matching row of a schema table into memory, moves a cursor over them and writes
 * single records back by key. Abre or AbreParaActualizar replaces the rows. Primero, Siguiente and
 * Busca move actual_. The first Pon copies the current row into an edit buffer and marks columns
 * as changed, or AgregaNuevo starts an empty one. Actualiza then sends an INSERT or an UPDATE of
 * the changed columns only. FusionaRegistro compares the record as the user loaded it, as it is
 * now, and as the user changed it, column by column. EscribeRegistro connects these steps: it
 * reopens the row, merges, writes, and optionally reads the stored values back.
 */
#include "Recordset.h"

#include "BaseDatos.h"
#include "Textos.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace kem {

namespace {

const TablaEsquema& tablaDe(const QString& nombre)
{
    // An unknown table name throws at construction, so every other member can rely on tabla_.
    const TablaEsquema* t = TablaKem(nombre);
    if (!t)
        throw ErrorDatos(kErrConsulta, nombre);
    return *t;
}

QString listaColumnas(const TablaEsquema& t)
{
    QStringList c;
    for (const ColumnaEsquema& col : t.columnas)
        c.append(col.nombre);
    // The columns keep schema order, so position i of a query result matches columnas[i] and the
    // row vectors.
    return c.join(QStringLiteral(", "));
}

} // namespace

Recordset::Recordset(QSqlDatabase db, const QString& tabla)
    : db_(std::move(db)), tabla_(&tablaDe(tabla)), motor_(MotorDe(db_))
{
}

void Recordset::Abre(const Filtro& filtro, const QStringList& orden)
{
    abre(filtro, orden, false);
}

void Recordset::AbreParaActualizar(const Filtro& filtro)
{
    abre(filtro, {}, true);
}

void Recordset::abre(const Filtro& filtro, const QStringList& orden, bool bloquea)
{
    SqlConParametros donde = SqlDeFiltro(filtro, *tabla_, motor_);
    QStringList columnasOrden;
    // With no order given, rows are sorted by the key. Each name is mapped through the schema, and
    // an unknown column throws before any SQL is sent.
    for (const QString& c : orden.isEmpty() ? QStringList{tabla_->clave} : orden) {
        const ColumnaEsquema* col = tabla_->columna(c);
        if (!col)
            throw ErrorDatos(kErrColumnaNoEncontrada, tabla_->nombre + QStringLiteral(".") + c);
        columnasOrden.append(col->nombre);
    }
    QString sql =
        QStringLiteral("SELECT ") + listaColumnas(*tabla_) + QStringLiteral(" FROM ") + tabla_->nombre;
    if (!donde.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + donde.sql;
    sql += QStringLiteral(" ORDER BY ") + columnasOrden.join(QStringLiteral(", "));
    // The row lock is added only for PostgreSQL. On other engines, AbreParaActualizar reads
    // exactly as Abre does.
    if (bloquea && motor_ == Motor::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");

    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!Ejecuta(db_, q, sql, donde.parametros))
        throw ErrorDeSql(q.lastError(), kErrConsulta, tabla_->nombre);
    QVector<QVector<QVariant>> filas;
    const int n = int(tabla_->columnas.size());
    while (q.next()) {
        QVector<QVariant> fila(n);
        for (int i = 0; i < n; ++i)
            fila[i] = ValorLeido(tabla_->columnas[i], q.value(i));
        filas.append(std::move(fila));
    }
    // The saved filter, order, rows and cursor change only after all rows have been read. If the
    // query fails, the previous contents and position remain.
    filtro_ = filtro;
    orden_ = orden;
    filas_ = std::move(filas);
    modo_ = Modo::Ninguno;
    actualBorrado_ = false;
    actual_ = filas_.isEmpty() ? -1 : 0;
}

bool Recordset::Busca(const Filtro& filtro)
{
    // The search always starts at the first row, not at the current one.
    for (int i = 0; i < filas_.size(); ++i) {
        // With no conditions, an "and" filter matches the first row and an "or" filter matches
        // none.
        bool todas = !filtro.unionO, alguna = false;
        for (const Condicion& c : filtro.partes) {
            const QVariant v = filas_[i][posicion(c.columna)];
            const ColumnaEsquema& col = tabla_->columnas[posicion(c.columna)];
            const QString a = TextoDeValor(v),
                          b = TextoDeValor(ValorLeido(col, ValorParaColumna(col, c.valor, Motor::SQLite)));
            bool cumple = false;
            switch (c.comparacion) {
            case Comparacion::Igual:
                cumple = a == b;
                break;
            case Comparacion::IgualNumero:
                cumple = v.toDouble() == c.valor.toString().toDouble();
                break;
            case Comparacion::Como:
                cumple = a.compare(c.valor.toString(), Qt::CaseInsensitive) == 0;
                break;
            case Comparacion::Empieza:
                cumple = a.startsWith(c.valor.toString(), Qt::CaseInsensitive);
                break;
            case Comparacion::Contiene:
                cumple = a.contains(c.valor.toString(), Qt::CaseInsensitive);
                break;
            }
            todas = todas && cumple;
            alguna = alguna || cumple;
        }
        if (filtro.unionO ? alguna : todas) {
            actual_ = i;
            actualBorrado_ = false;
            return true;
        }
    }
    // When nothing matches, the cursor is placed one past the last row.
    actual_ = int(filas_.size());
    return false;
}

void Recordset::Primero()
{
    actual_ = filas_.isEmpty() ? -1 : 0;
    actualBorrado_ = false;
}

void Recordset::Ultimo()
{
    actual_ = int(filas_.size()) - 1;
    actualBorrado_ = false;
}

void Recordset::Siguiente()
{
    // Reaching the end again is an error, not a no-op.
    if (EOF_())
        throw ErrorDatos(kErrSinRegistroActual, tabla_->nombre);
    // After a delete the next record has moved into the current position.
    if (!actualBorrado_)
        ++actual_;
    actualBorrado_ = false;
}

void Recordset::Anterior()
{
    if (BOF())
        throw ErrorDatos(kErrSinRegistroActual, tabla_->nombre);
    --actual_;
    actualBorrado_ = false;
}

int Recordset::posicion(const QString& columna) const
{
    // Column names match without regard to case. An unknown name throws, and so does Busca when a
    // condition names one.
    for (int i = 0; i < tabla_->columnas.size(); ++i)
        if (tabla_->columnas[i].nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return i;
    throw ErrorDatos(kErrColumnaNoEncontrada, tabla_->nombre + QStringLiteral(".") + columna);
}

void Recordset::exigeActual() const
{
    // A new record has a buffer but no row, so it counts as current.
    if (modo_ == Modo::Nuevo)
        return;
    if (BOF() || EOF_() || actualBorrado_)
        throw ErrorDatos(kErrSinRegistroActual, tabla_->nombre);
}

QVariant Recordset::Valor(const QString& columna) const
{
    return Valor(posicion(columna));
}

QVariant Recordset::Valor(int i) const
{
    if (i < 0 || i >= tabla_->columnas.size())
        throw ErrorDatos(kErrColumnaNoEncontrada, tabla_->nombre + QStringLiteral(".") + QString::number(i));
    exigeActual();
    // During an edit, reads return the buffer, so values put earlier are visible before Actualiza.
    return modo_ != Modo::Ninguno ? edicion_[i] : filas_[actual_][i];
}

int Recordset::TipoColumna(const QString& columna) const
{
    return tabla_->columnas[posicion(columna)].codigoTipo();
}

QVector<QVariant>& Recordset::buffer()
{
    // The buffer is created on the first Pon, from the current row. Until Actualiza or
    // CancelaEdicion, later Pon calls reuse it.
    if (modo_ == Modo::Ninguno) {
        exigeActual();
        edicion_ = filas_[actual_];
        cambiada_ = QVector<bool>(edicion_.size(), false);
        modo_ = Modo::Edicion;
    }
    return edicion_;
}

void Recordset::Pon(const QString& columna, const QVariant& valor)
{
    Pon(posicion(columna), valor);
}

void Recordset::Pon(int i, const QVariant& valor)
{
    if (i < 0 || i >= tabla_->columnas.size())
        throw ErrorDatos(kErrColumnaNoEncontrada, tabla_->nombre + QStringLiteral(".") + QString::number(i));
    const ColumnaEsquema& col = tabla_->columnas[i];
    // Converted now so that a wrong value is reported where it is typed.
    QVariant v = ValorLeido(col, ValorParaColumna(col, valor, Motor::SQLite));
    buffer()[i] = v;
    // A column is marked as changed even when the new value equals the old one, so Actualiza still
    // writes it.
    cambiada_[i] = true;
}

void Recordset::AgregaNuevo()
{
    // The buffer starts with all columns null and the cursor unchanged. Only columns that are then
    // put are inserted.
    edicion_ = QVector<QVariant>(tabla_->columnas.size());
    cambiada_ = QVector<bool>(edicion_.size(), false);
    modo_ = Modo::Nuevo;
}

void Recordset::CancelaEdicion()
{
    // The buffer is discarded only in effect: Valor reads rows again, and the next Pon copies the
    // row afresh.
    modo_ = Modo::Ninguno;
}

void Recordset::Actualiza()
{
    if (modo_ == Modo::Ninguno)
        return;
    const int iClave = posicion(tabla_->clave);
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < edicion_.size(); ++i)
        if (cambiada_[i]) {
            columnas.append(tabla_->columnas[i].nombre);
            valores.append(ValorParaColumna(tabla_->columnas[i], edicion_[i], motor_));
        }
    // A new record needs its key put, because an empty key throws before any SQL. An edit keeps
    // the key copied from its row.
    if (edicion_[iClave].toString().isEmpty())
        throw ErrorDatos(kErrActualizacion, tabla_->nombre + QStringLiteral(".") + tabla_->clave);

    QSqlQuery q(db_);
    QString sql;
    if (modo_ == Modo::Nuevo) {
        QStringList marcas(columnas.size(), QStringLiteral("?"));
        sql = (QStringLiteral("INSERT INTO ") + tabla_->nombre + QStringLiteral(" (") +
               columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));
    } else {
        if (columnas.isEmpty()) {
            modo_ = Modo::Ninguno;
            return;
        }
        QStringList asignaciones;
        for (const QString& c : columnas)
            asignaciones.append(c + QStringLiteral(" = ?"));
        sql = (QStringLiteral("UPDATE ") + tabla_->nombre + QStringLiteral(" SET ") +
               asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + tabla_->clave +
               QStringLiteral(" = ?"));
        // The WHERE clause uses the key as loaded. Putting a new key therefore renames the stored
        // row instead of adding one.
        valores.append(filas_[actual_][iClave]);
    }
    if (!Ejecuta(db_, q, sql, valores))
        throw ErrorDeSql(q.lastError(), kErrActualizacion, tabla_->nombre);
    // No affected row means the row vanished or its key changed since loading. This is reported
    // rather than passing silently.
    if (modo_ == Modo::Edicion && q.numRowsAffected() == 0)
        throw ErrorDatos(kErrActualizacion,
                         tabla_->nombre + QStringLiteral(": ") + filas_[actual_][iClave].toString());

    if (modo_ == Modo::Nuevo) {
        // A new row goes at the end of the in-memory rows, whatever the sort order, and becomes
        // current.
        filas_.append(edicion_);
        actual_ = int(filas_.size()) - 1;
    } else {
        filas_[actual_] = edicion_;
    }
    actualBorrado_ = false;
    modo_ = Modo::Ninguno;
}

void Recordset::Elimina()
{
    exigeActual();
    const int iClave = posicion(tabla_->clave);
    QSqlQuery q(db_);
    const QString sql = (QStringLiteral("DELETE FROM ") + tabla_->nombre + QStringLiteral(" WHERE ") +
                         tabla_->clave + QStringLiteral(" = ?"));
    if (!Ejecuta(db_, q, sql, {ValorParaColumna(tabla_->columnas[iClave], filas_[actual_][iClave], motor_)}))
        throw ErrorDeSql(q.lastError(), kErrActualizacion, tabla_->nombre);
    // actual_ is left as it is, so it now points to the following row. actualBorrado_ tells
    // Siguiente not to skip that row.
    filas_.remove(actual_);
    actualBorrado_ = true;
    modo_ = Modo::Ninguno;
}

QVariantMap Recordset::Instantanea() const
{
    QVariantMap m;
    // The snapshot is of the row as loaded, never the edit buffer. It is empty when there is no
    // current row.
    if (actual_ < 0 || actual_ >= filas_.size() || actualBorrado_)
        return m;
    for (int i = 0; i < tabla_->columnas.size(); ++i)
        m.insert(tabla_->columnas[i].nombre, filas_[actual_][i]);
    return m;
}

namespace {
bool mismoValor(const ColumnaEsquema& col, const QVariant& a, const QVariant& b)
{
    // Null and blank text count as the same value.
    const bool nulaA = a.isNull() || TextoDeValor(a).trimmed().isEmpty(),
               nulaB = b.isNull() || TextoDeValor(b).trimmed().isEmpty();
    if (nulaA || nulaB)
        return nulaA == nulaB;
    switch (col.tipo) {
    case TipoColumna::Numero:
        // Adding 1 lets values near zero compare: 0 and 1e-15 count as equal, while qFuzzyCompare
        // alone would call them different.
        return qFuzzyCompare(1.0 + a.toDouble(), 1.0 + b.toDouble());
    case TipoColumna::Fecha: {
        const auto fecha = [](const QVariant& v) {
            // A date is taken at midnight, so a date equals a date-time at 00:00 of the same day.
            return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime(v.toDate(), QTime(0, 0));
        };
        return fecha(a) == fecha(b);
    }
    default:
        return TextoDeValor(a).trimmed() == TextoDeValor(b).trimmed();
    }
}
} // namespace

EstadoCargado ComparaConCargado(const Recordset& releido, const std::optional<QVariantMap>& cargado)
{
    if (!cargado)
        return EstadoCargado::Igual;
    const QVariantMap ahora = releido.Instantanea();
    // An empty loaded map means the record did not exist at load time. If it exists now, it has
    // been added by someone else.
    if (cargado->isEmpty())
        return ahora.isEmpty() ? EstadoCargado::Igual : EstadoCargado::Cambiado;
    if (ahora.isEmpty())
        return EstadoCargado::Borrado;
    // Only columns present in the loaded map are compared. Columns it lacks are never reported as
    // changed.
    for (const ColumnaEsquema& col : releido.tabla().columnas) {
        const auto antes = cargado->constFind(col.nombre);
        if (antes != cargado->cend() && !mismoValor(col, *antes, ahora.value(col.nombre)))
            return EstadoCargado::Cambiado;
    }
    return EstadoCargado::Igual;
}

FusionRegistro FusionaRegistro(const TablaEsquema& tabla, const std::optional<QVariantMap>& cargado,
                               const QVariantMap& actual, const CamposRegistroDatos& mios,
                               ResuelveConflictos resuelve)
{
    using Estado = FusionRegistro::Estado;
    FusionRegistro f;
    // Not compared, nothing to compare with, or the user's word to write it whole.
    if (!cargado || (actual.isEmpty() && cargado->isEmpty()) ||
        ((actual.isEmpty() || cargado->isEmpty()) && resuelve == ResuelveConflictos::Mios)) {
        f.escribe = mios;
        return f;
    }
    if (actual.isEmpty() || cargado->isEmpty()) {
        // Borrado when the record was deleted since loading, Agregado when it appeared since.
        // Nothing is written in either case.
        f.estado = actual.isEmpty() ? Estado::Borrado : Estado::Agregado;
        return f;
    }
    const auto valor = [](const QVariantMap& m, const QString& columna) {
        for (auto i = m.cbegin(); i != m.cend(); ++i)
            if (i.key().compare(columna, Qt::CaseInsensitive) == 0)
                return std::optional<QVariant>(i.value());
        return std::optional<QVariant>();
    };
    // A three-way merge per column, with the loaded value as the base. For example, with base "A"
    // and mine "B": theirs "A" or "B" writes B, and theirs "C" is a conflict unless resuelve
    // decides. Columns unknown to the schema or absent from the base are written as given.
    for (const auto& [columna, dado] : mios) {
        const ColumnaEsquema* col = tabla.columna(columna);
        const std::optional<QVariant> base = valor(*cargado, columna);
        if (!col || !base) {
            f.escribe.append({columna, dado});
            continue;
        }
        // As the column stores it, as Pon converts it.
        const QVariant mio = ValorLeido(*col, ValorParaColumna(*col, dado, Motor::SQLite));
        const QVariant suyo = valor(actual, columna).value_or(QVariant());
        const bool cambieYo = !mismoValor(*col, mio, *base), cambioOtro = !mismoValor(*col, suyo, *base);
        if (!cambieYo) {
            // The column is not written. tomaSuyos tells derived columns that another user's
            // values are now part of the record.
            f.tomaSuyos = f.tomaSuyos || cambioOtro;
            continue;
        }
        if (!cambioOtro || mismoValor(*col, mio, suyo)) {
            f.escribe.append({columna, dado});
            continue;
        }
        switch (resuelve) {
        case ResuelveConflictos::Mios:
            f.escribe.append({columna, dado});
            break;
        case ResuelveConflictos::Suyos:
            f.tomaSuyos = true;
            break;
        case ResuelveConflictos::Pregunta:
            f.conflictos.append({col->nombre, mio, suyo});
            break;
        }
    }
    if (!f.conflictos.isEmpty()) {
        f.estado = Estado::Conflicto;
        // Any conflict clears escribe, so nothing from a partly merged record is written.
        f.escribe.clear();
    }
    return f;
}

void ExigeEscribible(const FusionRegistro& fusion, const QString& registro)
{
    switch (fusion.estado) {
    case FusionRegistro::Estado::Escribe:
        return;
    case FusionRegistro::Estado::Conflicto:
        throw ErrorConflicto(registro, fusion.conflictos);
    case FusionRegistro::Estado::Borrado:
        throw ErrorDatos(kErrRegistroEliminado, registro);
    case FusionRegistro::Estado::Agregado:
        // A record that appeared since loading is reported as changed, not with a separate error.
        throw ErrorDatos(kErrRegistroCambiado, registro);
    }
}

void EscribeRegistro(QSqlDatabase db, const QString& tabla, const QString& campoClave,
                     const CamposRegistroDatos& campos, const std::optional<QVariantMap>& cargado,
                     QVariantMap* guardado, ResuelveConflictos resuelve, const CamposDerivados& derivados)
{
    QVariant clave;
    // The key is looked up without regard to case, and the last matching field wins. Without one,
    // the filter receives a null key.
    for (const auto& c : campos)
        if (c.first.compare(campoClave, Qt::CaseInsensitive) == 0)
            clave = c.second;
    Recordset rs(db, tabla);
    rs.AbreParaActualizar(Filtro::Clave(campoClave, clave));
    // The snapshot is taken right after reopening; on PostgreSQL that reopening also locks the
    // row. The merge compares against this snapshot.
    const QVariantMap actual = rs.Instantanea();
    FusionRegistro fusion = FusionaRegistro(rs.tabla(), cargado, actual, campos, resuelve);
    ExigeEscribible(fusion, tabla + QStringLiteral(": ") + clave.toString());
    // When no row matches the key, the merged fields start a new record.
    if (rs.EOF_())
        rs.AgregaNuevo();
    for (const auto& c : fusion.escribe)
        rs.Pon(c.first, c.second);
    if (derivados) {
        // The record as it will be stored, for the columns computed from it.
        QVariantMap fusionado = actual;
        for (const auto& c : fusion.escribe)
            if (const ColumnaEsquema* col = rs.tabla().columna(c.first))
                fusionado.insert(col->nombre,
                                 ValorLeido(*col, ValorParaColumna(*col, c.second, Motor::SQLite)));
        // Derived values are put after the merged fields, so they override a field of the same
        // column.
        for (const auto& c : derivados(fusionado, fusion.tomaSuyos))
            rs.Pon(c.first, c.second);
    }
    rs.Actualiza();
    if (guardado) {
        rs.Requery(); // as stored, not as typed
        *guardado = rs.Instantanea();
    }
}

QString AvisoRegistroCambiado(const QString& clave, long error)
{
    // Text 101 is used only for a deleted record, text 100 for every other error code.
    return clave + u'\n' + Texto(0, error == kErrRegistroEliminado ? 101 : 100) + QStringLiteral("\n\n") +
           Texto(0, 102) + u'\n' + Texto(0, 103) + u'\n' + Texto(0, 104);
}

QString AvisoConflicto(const QString& clave, const QVector<CampoEnConflicto>& campos)
{
    QString texto = clave + u'\n' + Texto(0, 185) + u'\n';
    const auto muestra = [](const QVariant& v) {
        QString t = TextoDeValor(v).trimmed();
        // Long values are cut to 57 characters plus "...", so a shown value never exceeds 60
        // characters. For example, a 75-character text shows its first 57 characters.
        if (t.size() > 60)
            t = t.left(57) + QStringLiteral("...");
        return QStringLiteral("\u00ab") + t + QStringLiteral("\u00bb");
    };
    for (const CampoEnConflicto& c : campos)
        texto += QStringLiteral("\n    ") + c.columna + QStringLiteral("\n        ") + Texto(0, 186) +
                 QStringLiteral(": ") + muestra(c.mio) + QStringLiteral("\n        ") + Texto(0, 187) +
                 QStringLiteral(": ") + muestra(c.suyo);
    return texto + QStringLiteral("\n\n") + Texto(0, 188) + u'\n' + Texto(0, 189) + u'\n' + Texto(0, 104);
}

QString AvisoRegistroBloqueado(const QString& clave)
{
    // The key followed by the locked-record text.
    return clave + u'\n' + Texto(0, 190);
}

} // namespace kem
