/*
 * Turns a list filter into a parameterised WHERE clause, and converts values between their user
 * form and their stored form for a schema column. SqlDeFiltro emits one placeholder per condition
 * and binds the values in the same order, using ValorParaColumna for equality. ValorLeido
 * normalises what the driver returns. Dates are kept as ISO text in SQLite and as timestamps on
 * PostgreSQL.
 */
#include "Filtro.h"

#include "ErrorDatos.h"

#include <QDate>
#include <QDateTime>

namespace kem {

namespace {

// Throws kErrColumnaNoEncontrada, naming table.column, when the filter names a column the table
// lacks.
const ColumnaEsquema& columnaDe(const TablaEsquema& tabla, const QString& nombre)
{
    const ColumnaEsquema* c = tabla.columna(nombre);
    if (!c)
        throw ErrorDatos(kErrColumnaNoEncontrada, tabla.nombre + QStringLiteral(".") + nombre);
    return *c;
}

// Tries the date-only formats first, then the date-time ones, and returns the first that parses; a
// text that does not parse gives an invalid QVariant.
QVariant fechaDeTexto(const QString& t)
{
    const QString s = t.trimmed();
    for (const char* f : {"yyyy-MM-dd", "d/M/yyyy", "d/M/yy", "yyyy/MM/dd"}) {
        QDate d = QDate::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    for (const char* f :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz", "d/M/yyyy H:mm:ss"}) {
        QDateTime d = QDateTime::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// Puts a backslash before each backslash, % and _ so that LIKE with ESCAPE '\' matches them
// literally: 50%_off becomes 50\%\_off.
QString EscapaComo(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r.append(u'\\');
        r.append(c);
    }
    return r;
}

// PostgreSQL's LIKE is case-sensitive, so ILIKE is used there; SQLite's LIKE already ignores ASCII
// case.
SqlConParametros SqlDeFiltro(const Filtro& filtro, const TablaEsquema& tabla, Motor motor)
{
    SqlConParametros r;
    const QString como = motor == Motor::PostgreSQL ? QStringLiteral(" ILIKE ? ESCAPE '\\'")
                                                    : QStringLiteral(" LIKE ? ESCAPE '\\'");
    QStringList partes;
    for (const Condicion& c : filtro.partes) {
        const ColumnaEsquema& col = columnaDe(tabla, c.columna);
        const QString texto = c.valor.toString();
        switch (c.comparacion) {
        case Comparacion::Igual:
            partes.append(col.nombre + QStringLiteral(" = ?"));
            r.parametros.append(ValorParaColumna(col, c.valor, motor));
            break;
        case Comparacion::IgualNumero: {
            bool ok = false;
            double v = texto.trimmed().toDouble(&ok);
            if (!ok)
                throw ErrorDatos(kErrTipoDato, col.nombre + QStringLiteral(" = ") + texto);
            partes.append(col.nombre + QStringLiteral(" = ?"));
            r.parametros.append(v);
            break;
        }
        case Comparacion::Como:
        case Comparacion::Empieza:
        // Contiene wraps the escaped text in %, Empieza appends one, and Como keeps it bare, so it
        // must match the whole text.
        case Comparacion::Contiene: {
            QString patron = EscapaComo(texto);
            if (c.comparacion == Comparacion::Contiene)
                patron = u'%' + patron + u'%';
            else if (c.comparacion == Comparacion::Empieza)
                patron += u'%';
            // Dates and numbers are compared by their text.
            QString expr = col.tipo == TipoColumna::Texto || col.tipo == TipoColumna::Memo
                               ? col.nombre
                               : QStringLiteral("CAST(") + col.nombre + QStringLiteral(" AS TEXT)");
            partes.append(expr + como);
            r.parametros.append(patron);
            break;
        }
        }
    }
    // Parentheses are added only when there are several parts. No parts give an empty clause,
    // which ConsultaLista treats as no WHERE. Two parts joined by OR read (A = ?) OR (B LIKE ?
    // ESCAPE '\').
    if (partes.size() > 1)
        for (QString& p : partes)
            p = u'(' + p + u')';
    r.sql = partes.join(filtro.unionO ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
    return r;
}

// Null or invalid input yields a null value for every column type.
QVariant ValorParaColumna(const ColumnaEsquema& columna, const QVariant& valor, Motor motor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    const int tipo = valor.typeId();
    switch (columna.tipo) {
    case TipoColumna::Texto:
    case TipoColumna::Memo: {
        QString t = valor.toString();
        // A double becomes text through TextoDeValor, with at most 15 significant digits.
        if (tipo == QMetaType::Double)
            t = TextoDeValor(valor);
        return t;
    }
    case TipoColumna::Numero: {
        if (tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::LongLong)
            return valor.toDouble();
        // Text is trimmed and blank text gives null; a comma decimal is retried with a dot, so
        // "3,5" becomes 3.5.
        const QString t = valor.toString().trimmed();
        if (t.isEmpty())
            return {};
        bool ok = false;
        double v = t.toDouble(&ok);
        if (!ok)
            v = QString(t).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            throw ErrorDatos(kErrTipoDato, columna.nombre + QStringLiteral(": ") + t);
        return v;
    }
    case TipoColumna::Fecha: {
        QVariant f =
            tipo == QMetaType::QDate || tipo == QMetaType::QDateTime ? valor : fechaDeTexto(valor.toString());
        // Blank text gives null. On SQLite a midnight value is written as a date only, and
        // anything else with its time.
        if (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty())
            return {};
        if (!f.isValid())
            throw ErrorDatos(kErrTipoDato, columna.nombre + QStringLiteral(": ") + valor.toString());
        QDateTime dt = f.typeId() == QMetaType::QDate ? f.toDate().startOfDay() : f.toDateTime();
        if (motor == Motor::PostgreSQL)
            return dt;
        // Stored as sortable text in the local file.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    }
    return valor;
}

// SQLite gives dates back as text, which is parsed here; a midnight date-time becomes a QDate,
// matching how dates are written. Number values of any other type become double.
QVariant ValorLeido(const ColumnaEsquema& columna, const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (columna.tipo == TipoColumna::Fecha) {
        QVariant f = valor.typeId() == QMetaType::QString ? fechaDeTexto(valor.toString()) : valor;
        if (f.typeId() == QMetaType::QDateTime && f.toDateTime().time() == QTime(0, 0))
            return f.toDateTime().date();
        return f;
    }
    if (columna.tipo == TipoColumna::Numero && valor.typeId() != QMetaType::Double)
        return valor.toDouble();
    return valor;
}

// Doubles use 'g' with 15 digits: 1.5 gives "1.5" and 1e20 gives "1e+20".
QString TextoDeValor(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return valor.toString();
    }
}

} // namespace kem
