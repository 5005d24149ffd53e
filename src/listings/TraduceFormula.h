#pragma once

#include "Esquema.h"
#include "Filtro.h"
#include "FormulaListado.h"

#include <QVariant>
#include <QVector>

namespace kem {

// The subset of the engine's formula language the listing window writes:
//   condition := term { "or" term };  term := factor { "and" factor }
//   factor    := "not" factor | "(" condition ")" | {T.C} op value | 'text' in {T.C} [ "[" a "to" b "]" ]
//   value     := 'text' (quote doubled inside) | number | Date(y,m,d);  op := = <> < > <= >=
// Fields are the columns of the listing's tables. Anything else is refused with ErrorDatos
// (kErrConsulta) and a message that quotes where the formula stopped making sense; so is a formula
// too long, with too many comparisons or nested too deep. The message names origen (the template)
// when given. Every value becomes a bound parameter; text comparisons ignore case, as the lists do.
SqlConParametros TraduceFormula(const QString& formula, Listado listado, Motor motor,
                                const QString& origen = {});

struct OrdenListado
{
    QString campo; // TABLE.COLUMN
    bool descendente = false;
};

// One statement for a listing: the shown columns of its table joined with INST, the translated
// formula and the sort fields (the key of the table last, so that pages are stable).
struct SentenciaListado
{
    QString columnas; // "SELECT a, b ... FROM ... [WHERE ...]" without the order
    QString orden;    // " ORDER BY ..."
    QString cuenta;   // "SELECT count(*) FROM ... [WHERE ...]"
    QVariantList parametros;
    QVector<const ColumnaEsquema*> tipos; // schema of each selected column
    QString nombre;                       // what an error of the engine names: the template, else the table
};

// Throws ErrorDatos: a formula outside the subset, a column unknown to the listing's tables.
SentenciaListado ArmaSentencia(Listado listado, const QStringList& columnas, const QString& formula,
                               const QVector<OrdenListado>& orden, Motor motor, const QString& origen = {});

// The schema column of a qualified field of a listing; null when the field is not one of its tables.
const ColumnaEsquema* ColumnaDeCampo(Listado listado, const QString& campo);

} // namespace kem
