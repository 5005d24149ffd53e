#pragma once

#include "ErrorDatos.h"

#include <functional>
#include <memory>
#include <QPair>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kem {

// One table of a source database, read row by row.
class LectorTabla
{
public:
    virtual ~LectorTabla() = default;
    virtual QStringList Columnas() const = 0;
    // Moves to the next row; false after the last. Throws ErrorDatos when the data cannot be read.
    virtual bool Siguiente() = 0;
    // Value of a column of the current row: null, text, number or date and time.
    virtual QVariant Valor(int columna) const = 0;
};

// A database of an earlier edition, read only.
class FuenteImportacion
{
public:
    virtual ~FuenteImportacion() = default;
    // File or database name, for messages.
    virtual QString Nombre() const = 0;
    // Opens a table (name compared without regard to case); null when the source has none of that
    // name. Throws ErrorDatos when the table exists but cannot be read.
    virtual std::unique_ptr<LectorTabla> AbreTabla(const QString& tabla) = 0;
};

// A Qt SQL database as a source (tests, and databases already converted to SQLite).
std::unique_ptr<FuenteImportacion> FuenteSql(QSqlDatabase db, const QString& nombre);

// One target column and where its value comes from.
struct MapaColumna
{
    QString origen;
    QString destino;
    // Copied only when each count column of the source row is at least the number given
    // (reading n of a study with fewer parts, trials or appraisers is not copied).
    QVector<QPair<QString, int>> requisitos;
};

// One source table copied into the target table of the same name.
struct MapaTabla
{
    QString tabla;
    int textoEtiqueta = 0; // language text (section 22) shown while copying
    QString clave;         // key column, same name in source and target
    QVector<MapaColumna> columnas;
};

enum class VersionOrigen
{
    V3x,        // KEM.MDB of versions 3.x and 2002
    V2004,      // KEM2004.MDB
    Windows2018 // KEM2018.MDB of the Windows edition: every column of the current schema
};

// The source tables of a version in the order they are copied, with their columns.
QVector<MapaTabla> MapasImportacion(VersionOrigen version);
// The file name of a version's database.
QString ArchivoDeVersion(VersionOrigen version);

// A value that could not be written as read.
struct AvisoImportacion
{
    enum Tipo
    {
        TipoNoConvertible, // left empty
        TextoRecortado     // cut to the column's width
    };
    Tipo tipo;
    QString tabla;
    QString clave;
    QString columna;
    QString valor;
    int ancho = 0;
};

struct ResumenTabla
{
    QString tabla;
    int textoEtiqueta = 0;
    bool encontrada = false;
    int leidas = 0;
    int agregadas = 0;
    int existentes = 0; // key already in the target (or twice in the source): the target's record kept
    int sinClave = 0;
};

struct ResumenImportacion
{
    QVector<ResumenTabla> tablas;
    QVector<AvisoImportacion> avisos;
    bool detenida = false; // an error or a cancel ended it; 'error' says which
    long numeroError = 0;
    QString error;         // empty when it ran to the end
    QString tablaDetenida; // the table whose copy was undone
    bool cancelada = false;
};

struct AvanceImportacion
{
    int textoEtiqueta = 0; // table in progress
    bool leyendo = false;  // reading the source (before anything is written)
    QString clave;         // key in progress
    int hechas = 0;        // rows written or passed over so far, every table
    int total = 0;         // rows to copy, every table (0 while reading)
};
// Called for every row; returning false cancels (the table in progress is undone).
using FuncionAvance = std::function<bool(const AvanceImportacion&)>;

// Copies the source tables into the database, once its schema is up to date (a target that cannot be
// brought up to date, or a later one, ends it before anything is read): every table is read whole first (a
// source that cannot be read writes nothing), then each one is added in its own transaction. A key the target
// already holds is kept and counted; a missing source table is passed over, a missing source column
// too. A failed write undoes that table's copy and ends the import.
ResumenImportacion ImportaBase(QSqlDatabase db, FuenteImportacion& fuente, const QVector<MapaTabla>& mapas,
                               const FuncionAvance& avance = {});

} // namespace kem
