#pragma once

#include "Esquema.h"

#include <QVariant>
#include <QVector>

namespace kem {

// How a column is compared with a value. Every value is bound as a parameter; the
// text comparisons other than Igual ignore case and take the value literally.
enum class Comparacion
{
    Igual,       // column = value
    Como,        // like the value, literally (case-insensitive equality)
    Empieza,     // begins with the value
    Contiene,    // contains the value
    IgualNumero, // numeric column equal to a typed number
};

struct Condicion
{
    QString columna;
    Comparacion comparacion = Comparacion::Igual;
    QVariant valor;
};

struct Filtro
{
    QVector<Condicion> partes;
    bool unionO = false; // parts joined with "or" instead of "and"

    bool vacio() const { return partes.isEmpty(); }
    static Filtro Clave(const QString& columna, const QVariant& valor)
    {
        return {{{columna, Comparacion::Igual, valor}}, false};
    }
};

struct SqlConParametros
{
    QString sql;
    QVariantList parametros;
};

// The "where" condition of a filter over a table (without the word "where"); empty for an empty
// filter. Column names are checked against the table. Throws ErrorDatos.
SqlConParametros SqlDeFiltro(const Filtro& filtro, const TablaEsquema& tabla, Motor motor);

// Escapes the wildcards of a literal text for "like ... escape '\'".
QString EscapaComo(const QString& texto);

// A value as it is stored in a column (typed text converted to number or date); null for empty.
QVariant ValorParaColumna(const ColumnaEsquema& columna, const QVariant& valor, Motor motor);
// A value as read from the engine, with dates as QDate (or QDateTime when they carry a time).
QVariant ValorLeido(const ColumnaEsquema& columna, const QVariant& valor);
// The text of a value: empty for null; dates as yyyy-MM-dd; numbers in general format with ".".
QString TextoDeValor(const QVariant& valor);

} // namespace kem
