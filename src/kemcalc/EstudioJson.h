#pragma once

#include "Metodos.h"

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "Lienzo.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QVariant>

namespace kem {

// Bad input: the one-line message kemcalc prints before it ends with status 2.
struct ErrorKemcalc
{
    QString mensaje;
};

// One stored study record given as a JSON object; column names are compared without regard to case.
class RegistroJson
{
public:
    // Throws ErrorKemcalc when the text is not JSON or not an object.
    static RegistroJson Lee(const QByteArray& json);
    static RegistroJson DeObjeto(const QJsonObject& o);

    bool Tiene(const QString& campo) const;
    // A header value as typed: a text as is, a number as its shortest text, empty when missing or
    // null. Anything else throws.
    QString TextoDe(const QString& campo) const;
    // A reading: a number, or null when missing or null. Anything else throws.
    // 'nombre' says which reading the column holds, in messages.
    QVariant LecturaDe(const QString& campo, const QString& nombre = {}) const;
    // Every value by its upper-case name.
    const QHash<QString, QJsonValue>& Campos() const { return campos_; }

private:
    QHash<QString, QJsonValue> campos_; // upper-case name -> value
};

struct EstudioEvaluado;
// Draws a chart of a study by its name; nullopt when the name is no chart of the method, false
// when there is nothing to draw.
using DibujoKemcalc =
    std::function<std::optional<bool>(LienzoGraf& l, const QString& nombre, const EstudioEvaluado& e)>;

// A computed study of any method: what kemcalc prints and draws.
struct EstudioEvaluado
{
    ArregloCeldas celdas;
    QMap<QString, QString> etiquetas; // result labels by control name
    EncabezadoDatos encabezado;       // the chart header band (title set by the chart)
    QMap<int, QString> campos;        // the texts of the worksheet's fields, by index
    DibujoKemcalc dibuja;
    int juegoColor = 2; // colour set of the method's worksheet
};

// The row of the method table a record is of: its table is the first whose key column the record
// has (none: the table of the method for records without a code), its method the code in the
// table's method column (missing: the table's method for records without one). Throws ErrorKemcalc
// for an unknown or unsupported method.
const MetodoEstudio& MetodoDelRegistro(const RegistroJson& r);

// Computes the study of a record by the row of its method in the method table: its header and counts, its
// grid design and its computation, with the criteria ('criterios' null: no disposition). Throws ErrorKemcalc
// for an unknown or unsupported method, counts that are not numbers or out of range, readings that are not
// numbers or out of range (LecturaAceptable), results that would not be finite (naming the largest reading)
// and a date that cannot be read. 'rutaConfig' is the settings folder whose data files the computation reads
// (normal areas, F quantiles).
EstudioEvaluado Evalua(const RegistroJson& r, const Criterios* criterios, const QString& rutaConfig = {});

// Shared by the evaluators.
[[noreturn]] void FallaKemcalc(const QString& mensaje);
// A count of the header as a typed number within its limits, rounded as the worksheet rounds it.
int CuentaKemcalc(const RegistroJson& r, const QString& campo, const QString& nombre, int minimo, int maximo);
// A date column: "yyyy-MM-dd", alone or as the start of an ISO date-time; invalid when empty.
QDate FechaKemcalc(const QString& campo, const QString& texto);
// The header band of a study record: its instrument, number and date columns and the header fields
// of product (4), characteristic (5) and units (6) of its definition.
EncabezadoDatos EncabezadoKemcalc(const RegistroJson& r, const DefinicionHoja& def);

// The output object: every result label by control name and "Tabla", the grid's cell texts.
QByteArray SalidaJson(const EstudioEvaluado& e);

} // namespace kem
