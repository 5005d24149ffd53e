#pragma once

#include "ErrorDatos.h"

#include <functional>
#include <QByteArray>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kem {

// The fixed-width data files of version 2.x. Record r (from 0) starts at byte r * longitud and
// ends in CR LF. Record 0 holds the number of records + 1 in its first six characters; a data
// record is in use when its first character is "A". Texts are Windows-1252, trimmed.
enum class ArchivoV2
{
    Inst,
    Estu,
    Cali,
    Perfiles
};

enum class TipoCampoV2
{
    Texto,
    Numero, // blank: empty
    Fecha   // YYMMDD; blank or 000000: empty; years 00-29 are 2000-2029, 30-99 are 1930-1999
};

struct CampoV2
{
    int posicion; // 1-based
    int largo;
    QString destino;
    TipoCampoV2 tipo;
};

struct DisenoV2
{
    ArchivoV2 archivo;
    QString nombreArchivo; // "INST.DAT"
    QString tabla;         // target table
    QString clave;         // target key column; its field is the first of 'campos'
    int longitud;          // record length with CR LF
    QVector<CampoV2> campos;
    QVector<QPair<QString, QVariant>> constantes; // columns written with a fixed value
};

const DisenoV2& DisenoArchivoV2(ArchivoV2 archivo);

struct RegistroV2
{
    int numero; // record number in the file
    QString clave;
    QVector<QPair<QString, QVariant>> campos; // target column, value (null for empty)
};

// A record (or record 0) that is not imported, and why.
struct FalloV2
{
    enum Tipo
    {
        Incompleto, // shorter than the record length, or its line ends elsewhere
        Fecha,
        Numero,
        SinClave,
        Conteo,  // record 0: the count is not a number, or says more records than the file holds
        Lecturas // the reading counts of the record do not fit the record or the target table
    };
    int registro;
    Tipo tipo;
    int posicion = 0; // of the field, 1-based
    QString texto;    // the field's characters, or the count
};

// A number field its column cannot hold ("inf", "nan", 1e300): left empty, its record imported.
struct ValorNoCabeV2
{
    int registro;
    int posicion; // 1-based
    QString columna;
    QString texto;
};

struct LecturaV2
{
    bool longitudErronea = false; // record 0 does not end in CR LF at the record length: nothing read
    int cuenta = 0;               // data records the file holds and the count allows
    int sinUso = 0;               // records not in use, passed over
    QVector<RegistroV2> registros;
    QVector<FalloV2> fallos;
    QVector<ValorNoCabeV2> noCaben; // of the records read
};

// Reads a whole file; never throws. A faulty record is reported and left out whole.
LecturaV2 LeeArchivoV2(const QByteArray& datos, const DisenoV2& diseno);

struct ResumenV2
{
    int agregados = 0;
    int reemplazados = 0;
    bool cancelado = false; // nothing written
};

// Writes the records read in one transaction: a record whose key the table holds overwrites the
// columns of the layout, others are added. avance(record number, key) is called for each; returning
// false cancels and undoes everything. Throws ErrorDatos when a write fails (nothing stays written).
ResumenV2 ImportaArchivoV2(QSqlDatabase db, const DisenoV2& diseno, const LecturaV2& lectura,
                           const std::function<bool(int, const QString&)>& avance = {});

} // namespace kem
