#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "Lienzo.h"
#include "MediasRangos.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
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

    bool Tiene(const QString& campo) const;
    // A header value as typed: a text as is, a number as its shortest text, empty when missing or
    // null. Anything else throws.
    QString TextoDe(const QString& campo) const;
    // A reading: a number, or null when missing or null. Anything else throws.
    QVariant LecturaDe(const QString& campo) const;

private:
    QHash<QString, QJsonValue> campos_; // upper-case name -> value
};

// A computed average-and-range study.
struct EstudioMR
{
    ArregloCeldas celdas;
    ResultadoMR resultado;
    EncabezadoDatos encabezado; // the chart header band (title set by the chart)
};

// Lays the grid out for the record's counts, loads its readings and computes it ('criterios' null:
// no disposition). Throws ErrorKemcalc for an unknown or unsupported method (a missing method is
// "L"), counts that are not numbers or out of range, readings that are not numbers and a date that
// cannot be read.
EstudioMR EvaluaMR(const RegistroJson& r, const Criterios* criterios);

// The output object: every result label by control name and "Tabla", the grid's cell texts.
QByteArray SalidaJson(const EstudioMR& e);

} // namespace kem
