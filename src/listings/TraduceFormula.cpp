/*
 * Turns a listing's selection formula into a parameterized SQL condition and builds the listing's
 * SELECT, count and ORDER BY around it. Traductor tokenizes the whole formula in its constructor,
 * then traduce parses it by recursive descent (condicion, termino, factor), and each comparison
 * appends its value to parametros_ in the same order as the placeholders it writes. Limits on
 * length, comparisons and nesting throw ErrorDatos before any SQL is returned. ArmaSentencia
 * resolves every shown column through ColumnaDeCampo, joins INST for the non-instrument listings,
 * and reads the translator's usaInstrumento to decide whether the count needs that join.
 */
#include "TraduceFormula.h"

#include "ErrorDatos.h"
#include "Textos.h"

#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>

namespace kem {

namespace {

// The tables a listing's fields may name: its own table plus INST, or INST alone for the
// instrument listing; names are compared uppercase by ColumnaDeCampo.
QStringList tablasDe(Listado listado)
{
    const QString t = TablaDeListado(listado);
    return t == u"INST" ? QStringList{t} : QStringList{t, QStringLiteral("INST")};
}

// The column that links a study or calibration to its instrument.
QString enlaceInstrumento(Listado listado)
{
    // The table name, a dot, then the table name again followed by INSTR.
    return TablaDeListado(listado) + QStringLiteral(".") + TablaDeListado(listado) + QStringLiteral("INSTR");
}

bool esTexto(const ColumnaEsquema& c)
{
    // Memo counts as text, so both "in" tests and text comparisons accept it.
    return c.tipo == TipoColumna::Texto || c.tipo == TipoColumna::Memo;
}

// A field the listing offers as a number may be kept as the text the worksheet showed; it is
// compared and sorted by its value. Text that is not a number reads as null.
QString expresionNumero(const QString& col, Motor motor)
{
    // SQLite: blank or all-space text becomes NULL through NULLIF before the cast.
    if (motor == Motor::SQLite)
        return QStringLiteral("CAST(NULLIF(trim(") + col + QStringLiteral("), '') AS REAL)");
    // PostgreSQL fails a cast of non-numeric text, so the regular expression guards it and the
    // CASE without ELSE yields NULL; " 12.5 " matches and is cast, "12a" gives NULL.
    return QStringLiteral("(CASE WHEN ") + col +
           QStringLiteral(" ~ '^ *[-+]{0,1}([0-9]+[.]{0,1}[0-9]*|[.][0-9]+)([eE][-+]{0,1}[0-9]+){0,1} *$'"
                          " THEN CAST(") +
           col + QStringLiteral(" AS double precision) END)");
}

// What a selection formula may hold: the window writes a range and two conditions, a template
// adds a few; anything far beyond is refused before it reaches the database.
constexpr qsizetype kLargoMaximo = 4000;
// Checked by cuentaComparacion once per comparison or "in" test.
constexpr int kComparacionesMaximas = 100;
// Checked by factor on entry, so each "not" and each parenthesized group adds one level.
constexpr int kProfundidadMaxima = 32;

// posicion is the character offset in the formula where the token starts; falla quotes around it.
struct Token
{
    enum Tipo
    {
        Campo,
        Texto,
        Numero,
        Operador,
        Palabra,
        Simbolo,
        // Ends the token list and also marks where tokenizing failed.
        Fin
    } tipo;
    QString texto;
    qsizetype posicion;
};

// Used once: construct (which tokenizes and may throw), call traduce, then read usaInstrumento.
class Traductor
{
public:
    Traductor(const QString& formula, Listado listado, Motor motor, const QString& origen)
        : formula_(formula), listado_(listado), motor_(motor), origen_(origen)
    {
        // Checked before tokenizing, so an over-long formula is never scanned.
        if (formula_.size() > kLargoMaximo)
            excede();
        divide();
    }

    SqlConParametros traduce()
    {
        SqlConParametros r;
        // tokens_ always ends with Fin, so one token means the formula held only spaces: empty sql
        // and no parameters, which ArmaSentencia reads as no WHERE.
        if (tokens_.size() == 1)
            return r; // empty formula: every record
        r.sql = condicion();
        // Whatever follows a complete condition, such as a stray ")", is refused.
        if (actual().tipo != Token::Fin)
            falla();
        r.parametros = parametros_;
        return r;
    }

private:
    QString prefijo() const { return origen_.isEmpty() ? Texto(0, 143) : Texto(0, 147).arg(origen_); }

    [[noreturn]] void excede() const
    {
        throw ErrorDatos(
            kErrConsulta,
            prefijo() + Texto(0, 148).arg(kLargoMaximo).arg(kComparacionesMaximas).arg(kProfundidadMaxima));
    }

    // Quotes where the formula stops making sense, a few words either side.
    [[noreturn]] void falla(const QString& porque = {})
    {
        constexpr qsizetype kContexto = 60;
        // p is the current token's offset, so pos_ must point at the offending token before the
        // call.
        const qsizetype p = actual().posicion;
        QString detalle = porque.isEmpty() ? QString() : porque + QStringLiteral(": ");
        // Up to 60 characters either side, with an ellipsis where cut; at offset 100 this quotes
        // "…" plus characters 40 to 99, then " >>> " and the next 60.
        const QString antes =
            p > kContexto ? u'…' + formula_.mid(p - kContexto, kContexto) : formula_.left(p);
        const QString despues =
            formula_.size() - p > kContexto ? formula_.mid(p, kContexto) + u'…' : formula_.mid(p);
        throw ErrorDatos(kErrConsulta, prefijo() + detalle + antes + QStringLiteral(" >>> ") + despues);
    }

    // Counts a comparison; refuses past the limit.
    void cuentaComparacion()
    {
        // Pre-increment: the 101st comparison throws.
        if (++comparaciones_ > kComparacionesMaximas)
            excede();
    }

    // Splits the formula into tokens. On a bad character it appends a Fin token at that spot and
    // points pos_ at it, so falla quotes the exact place.
    void divide()
    {
        // \G anchors the match at i; the sign belongs to the number, and since operators are read
        // first, "{A.B}>-3" gives ">" then "-3".
        static const QRegularExpression numero(
            QStringLiteral(R"(\G[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?)"));
        static const QRegularExpression palabra(QStringLiteral(R"(\G[A-Za-z]+)"));
        qsizetype i = 0;
        const qsizetype n = formula_.size();
        while (i < n) {
            const QChar ch = formula_[i];
            if (ch.isSpace()) {
                ++i;
                continue;
            }
            const qsizetype inicio = i;
            if (ch == u'{') {
                const qsizetype fin = formula_.indexOf(u'}', i);
                if (fin < 0) {
                    pos_ = tokens_.size();
                    tokens_.append({Token::Fin, {}, i});
                    falla();
                }
                // The field is the trimmed text between the braces; a "}" always closes it.
                tokens_.append({Token::Campo, formula_.mid(i + 1, fin - i - 1).trimmed(), inicio});
                i = fin + 1;
            } else if (ch == u'\'') {
                QString t;
                ++i;
                bool cerrado = false;
                while (i < n) {
                    if (formula_[i] == u'\'') {
                        // A doubled quote inside text stands for one quote: 'O''Brien' reads as
                        // O'Brien.
                        if (i + 1 < n && formula_[i + 1] == u'\'') {
                            t.append(u'\'');
                            i += 2;
                            continue;
                        }
                        cerrado = true;
                        ++i;
                        break;
                    }
                    t.append(formula_[i++]);
                }
                // An unclosed quote fails at the opening quote's position.
                if (!cerrado) {
                    pos_ = tokens_.size();
                    tokens_.append({Token::Fin, {}, inicio});
                    falla();
                }
                tokens_.append({Token::Texto, t, inicio});
            } else if (ch == u'<' || ch == u'>' || ch == u'=') {
                QString op(ch);
                // A following "=" joins "<", ">" or "=", and ">" joins "<"; "<>" is one operator.
                if (i + 1 < n && (formula_[i + 1] == u'=' || (ch == u'<' && formula_[i + 1] == u'>')))
                    op.append(formula_[i + 1]);
                i += op.size();
                tokens_.append({Token::Operador, op, inicio});
            } else if (QStringLiteral("()[],").contains(ch)) {
                tokens_.append({Token::Simbolo, QString(ch), inicio});
                ++i;
            } else if (auto m = numero.match(formula_, i); m.hasMatch()) {
                tokens_.append({Token::Numero, m.captured(), inicio});
                i += m.capturedLength();
            } else if (auto w = palabra.match(formula_, i); w.hasMatch()) {
                // Words are lowercased, so AND, Or and Date match the lowercase checks; letters
                // only, so "abc1" gives the word "abc" and then the number "1".
                tokens_.append({Token::Palabra, w.captured().toLower(), inicio});
                i += w.capturedLength();
            } else {
                pos_ = tokens_.size();
                tokens_.append({Token::Fin, {}, inicio});
                falla();
            }
        }
        // Final Fin at the formula's length, so an error at the end quotes the tail.
        tokens_.append({Token::Fin, {}, n});
    }

    const Token& actual() const { return tokens_[pos_]; }
    // With no texto, any token of that type matches.
    bool es(Token::Tipo t, const char* texto = nullptr) const
    {
        return actual().tipo == t && (!texto || actual().texto == QLatin1String(texto));
    }
    // Consumes the token only when it matches; otherwise fails there.
    void espera(Token::Tipo t, const char* texto)
    {
        if (!es(t, texto))
            falla();
        ++pos_;
    }

    // "or" binds loosest: "a or b and c" gives "(a OR (b AND c))"; a single part gets no
    // parentheses.
    QString condicion()
    {
        QStringList partes{termino()};
        while (es(Token::Palabra, "or")) {
            ++pos_;
            partes.append(termino());
        }
        return partes.size() == 1 ? partes[0] : u'(' + partes.join(QStringLiteral(" OR ")) + u')';
    }

    QString termino()
    {
        QStringList partes{factor()};
        while (es(Token::Palabra, "and")) {
            ++pos_;
            partes.append(factor());
        }
        return partes.size() == 1 ? partes[0] : u'(' + partes.join(QStringLiteral(" AND ")) + u')';
    }

    QString factor()
    {
        // profundidad_ counts nested factors; the scope guard undoes the increment on every exit,
        // throws included.
        if (++profundidad_ > kProfundidadMaxima)
            excede();
        const auto sube = qScopeGuard([this] { --profundidad_; });
        if (es(Token::Palabra, "not")) {
            ++pos_;
            return QStringLiteral("NOT ") + factor();
        }
        if (es(Token::Simbolo, "(")) {
            ++pos_;
            const QString c = condicion();
            espera(Token::Simbolo, ")");
            return u'(' + c + u')';
        }
        // A factor starting with quoted text can only be an "in" test.
        if (es(Token::Texto))
            return contiene();
        if (es(Token::Campo))
            return comparacion();
        falla();
    }

    // The schema column of the current field token.
    const ColumnaEsquema& campo(QString& sql)
    {
        if (!es(Token::Campo))
            falla();
        const ColumnaEsquema* c = ColumnaDeCampo(listado_, actual().texto);
        if (!c)
            falla(Texto(0, 144) + actual().texto);
        sql = actual().texto.section(u'.', 0, 0).trimmed().toUpper() + u'.' + c->nombre;
        if (sql.startsWith(QStringLiteral("INST.")))
            usaInstrumento = true;
        ++pos_;
        return *c;
    }

    // 'v' in {T.C} becomes a pattern match with the value anywhere; "[a to b]" limits it to
    // characters a..b counted from 1. 'AB' in {T.C}[1 to 2] becomes "AB%" on the whole column; [3
    // to 5] becomes substr(col, 3, 3) matched against "%AB%".
    QString contiene()
    {
        cuentaComparacion();
        const QString valor = actual().texto;
        ++pos_;
        espera(Token::Palabra, "in");
        QString col;
        const ColumnaEsquema& c = campo(col);
        if (!esTexto(c))
            falla(col);
        QString patron = QStringLiteral("%") + EscapaComo(valor) + u'%';
        if (es(Token::Simbolo, "[")) {
            ++pos_;
            const int a = entero();
            espera(Token::Palabra, "to");
            const int b = entero();
            espera(Token::Simbolo, "]");
            if (a < 1 || b < a)
                falla();
            if (a == 1 && b == valor.size())
                patron = EscapaComo(valor) + u'%'; // the field begins with the value
            else
                col = QStringLiteral("substr(") + col + QStringLiteral(", %1, %2)").arg(a).arg(b - a + 1);
        }
        parametros_.append(patron);
        // PostgreSQL's ILIKE ignores case; SQLite's LIKE ignores case for ASCII letters by
        // default. Backslash is the escape for what EscapaComo writes.
        return col + (motor_ == Motor::PostgreSQL ? QStringLiteral(" ILIKE ? ESCAPE '\\'")
                                                  : QStringLiteral(" LIKE ? ESCAPE '\\'"));
    }

    // Only an integer token is accepted: "2.5" or a word fails here.
    int entero()
    {
        bool ok = false;
        const int v = actual().texto.toInt(&ok);
        if (!es(Token::Numero) || !ok)
            falla();
        ++pos_;
        return v;
    }

    // {T.C} op value: number, text or Date(y,m,d). The operator text goes into the SQL as
    // tokenized.
    QString comparacion()
    {
        cuentaComparacion();
        QString col;
        const ColumnaEsquema& c = campo(col);
        if (!es(Token::Operador))
            falla();
        const QString op = actual().texto;
        ++pos_;
        if (es(Token::Palabra, "date"))
            return comparaFecha(c, col, op);
        if (es(Token::Numero)) {
            bool ok = false;
            const double v = actual().texto.toDouble(&ok);
            // A number against a date column is refused, naming the column.
            if (!ok || c.tipo == TipoColumna::Fecha)
                falla(col);
            ++pos_;
            parametros_.append(v);
            // A numeric column compares directly; any other goes through expresionNumero. On
            // SQLite, {T.C} >= 10 on text gives "CAST(NULLIF(trim(T.C), '') AS REAL) >= ?" with
            // 10.0 bound.
            return (c.tipo == TipoColumna::Numero ? col : expresionNumero(col, motor_)) + u' ' + op +
                   QStringLiteral(" ?");
        }
        if (es(Token::Texto)) {
            if (!esTexto(c))
                falla(col);
            // Both sides lowercased, so text comparisons ignore case.
            QString v = actual().texto.toLower();
            if (v.isNull())
                v = QString::fromLatin1("", 0); // empty, not null: '' is a value
            parametros_.append(v);
            ++pos_;
            return QStringLiteral("lower(") + col + QStringLiteral(") ") + op + QStringLiteral(" ?");
        }
        falla();
    }

    // Date(y,m,d) becomes half-open day ranges: "> D" is ">= D+1", "<= D" is "< D+1", "=" is ">= D
    // AND < D+1", and any other operator is NOT of that range.
    QString comparaFecha(const ColumnaEsquema& c, const QString& col, const QString& op)
    {
        ++pos_;
        espera(Token::Simbolo, "(");
        if (es(Token::Simbolo, ")"))
            falla(Texto(0, 140).trimmed());
        const int a = entero();
        espera(Token::Simbolo, ",");
        const int m = entero();
        espera(Token::Simbolo, ",");
        const int d = entero();
        // QDate rejects impossible dates such as month 13, which then fail with the date message.
        const QDate fecha(a, m, d);
        if (!fecha.isValid())
            falla(Texto(0, 140).trimmed());
        espera(Token::Simbolo, ")");
        // The column type is checked only after the whole Date(...) is read, so the error points
        // past it.
        if (c.tipo != TipoColumna::Fecha)
            falla(col);
        // A date compares with the whole day, whatever time the column holds.
        auto valor = [this](const QDate& f) -> QVariant {
            // SQLite receives yyyy-MM-dd text, which orders like the dates when compared as text;
            // PostgreSQL receives the date itself.
            return motor_ == Motor::SQLite ? QVariant(f.toString(Qt::ISODate)) : QVariant(f);
        };
        const QDate siguiente = fecha.addDays(1);
        auto menor = [&](const QDate& f) {
            parametros_.append(valor(f));
            return col + QStringLiteral(" < ?");
        };
        auto mayorIgual = [&](const QDate& f) {
            parametros_.append(valor(f));
            return col + QStringLiteral(" >= ?");
        };
        if (op == u">=")
            return mayorIgual(fecha);
        if (op == u">")
            return mayorIgual(siguiente);
        if (op == u"<")
            return menor(fecha);
        if (op == u"<=")
            return menor(siguiente);
        QString dia = u'(' + mayorIgual(fecha);
        dia += QStringLiteral(" AND ") + menor(siguiente) + u')';
        return op == u"=" ? dia : QStringLiteral("NOT ") + dia;
    }

public:
    // Becomes true once any INST field is parsed; meaningful only after traduce.
    bool usaInstrumento = false;

private:
    QString formula_;
    Listado listado_;
    Motor motor_;
    QString origen_;
    QVector<Token> tokens_;
    int profundidad_ = 0, comparaciones_ = 0;
    qsizetype pos_ = 0;
    // One value per "?", in the order they appear in the SQL.
    QVariantList parametros_;
};

// The SQL expression a sort field sorts by.
QString expresionOrden(Listado listado, const QString& campo, Motor motor)
{
    const ColumnaEsquema* c = ColumnaDeCampo(listado, campo);
    if (!c)
        throw ErrorDatos(kErrColumnaNoEncontrada, Texto(0, 144) + campo);
    const QString col = campo.section(u'.', 0, 0).trimmed().toUpper() + u'.' + c->nombre;
    const CampoListado* f = CampoPorNombre(listado, campo);
    // A field the listing calls numeric ('N') but kept in a non-numeric column sorts by value, so
    // "10" follows "9".
    if (f && f->tipo == u'N' && c->tipo != TipoColumna::Numero)
        return expresionNumero(col, motor);
    return col;
}

} // namespace

const ColumnaEsquema* ColumnaDeCampo(Listado listado, const QString& campo)
{
    // Split at the first dot: "inst.X" gives table "inst" and column "X"; with no dot the column
    // is empty and the result null.
    const QString tabla = campo.section(u'.', 0, 0).trimmed();
    const QString columna = campo.section(u'.', 1).trimmed();
    if (columna.isEmpty() || !tablasDe(listado).contains(tabla.toUpper()))
        return nullptr;
    const TablaEsquema* t = TablaKem(tabla);
    return t ? t->columna(columna) : nullptr;
}

SqlConParametros TraduceFormula(const QString& formula, Listado listado, Motor motor, const QString& origen)
{
    // A plain translation; usaInstrumento is discarded here.
    return Traductor(formula, listado, motor, origen).traduce();
}

SentenciaListado ArmaSentencia(Listado listado, const QStringList& columnas, const QString& formula,
                               const QVector<OrdenListado>& orden, Motor motor, const QString& origen)
{
    SentenciaListado s;
    const QString tabla = TablaDeListado(listado);
    s.nombre = origen.isEmpty() ? tabla : origen;
    QStringList lista;
    for (const QString& campo : columnas) {
        const ColumnaEsquema* c = ColumnaDeCampo(listado, campo);
        if (!c)
            throw ErrorDatos(kErrColumnaNoEncontrada, Texto(0, 144) + campo);
        lista.append(campo.section(u'.', 0, 0).trimmed().toUpper() + u'.' + c->nombre);
        s.tipos.append(c);
    }
    // No shown columns is refused, naming the table.
    if (lista.isEmpty())
        throw ErrorDatos(kErrColumnaNoEncontrada, Texto(0, 144) + tabla);
    QString desde = QStringLiteral(" FROM ") + tabla;
    if (listado != Listado::Instrumentos)
        desde += QStringLiteral(" LEFT JOIN INST ON INST.INSTCLAVE = ") + enlaceInstrumento(listado);
    // Kept as a named object so usaInstrumento can be read after traduce.
    Traductor traductor(formula, listado, motor, origen);
    const SqlConParametros donde = traductor.traduce();
    if (!donde.sql.isEmpty())
        desde += QStringLiteral(" WHERE ") + donde.sql;
    s.parametros = donde.parametros;
    s.columnas = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + desde;
    // Counting needs the instrument only when the formula names it.
    QString desdeCuenta = desde;
    // When the formula names no INST column, the count runs on the listing's table alone.
    if (listado != Listado::Instrumentos && !traductor.usaInstrumento)
        desdeCuenta =
            QStringLiteral(" FROM ") + tabla + (donde.sql.isEmpty() ? QString() : " WHERE " + donde.sql);
    s.cuenta = QStringLiteral("SELECT count(*)") + desdeCuenta;

    QStringList partes;
    bool descendente = false;
    for (const OrdenListado& o : orden) {
        if (o.campo.isEmpty())
            continue;
        // Keeps the direction of the last non-empty sort field, later given to the key.
        descendente = o.descendente;
        // Empty values sort first going up and last going down, on both engines.
        QString nulos;
        // SQLite already puts NULLs first going up and last going down; PostgreSQL does the
        // opposite by default, hence the explicit clause.
        if (motor == Motor::PostgreSQL)
            nulos = descendente ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        partes.append(expresionOrden(listado, o.campo, motor) +
                      (descendente ? QStringLiteral(" DESC") : QString()) + nulos);
    }
    const TablaEsquema* t = TablaKem(tabla);
    // The table's key goes last, descending when the last sort field was, ascending when there are
    // none.
    partes.append(tabla + u'.' + t->clave + (descendente ? QStringLiteral(" DESC") : QString()));
    s.orden = QStringLiteral(" ORDER BY ") + partes.join(QStringLiteral(", "));
    return s;
}

} // namespace kem
