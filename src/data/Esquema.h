#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

enum class Motor
{
    SQLite,
    PostgreSQL
};

enum class TipoColumna
{
    Texto,
    Memo,
    Numero,
    Fecha
};

// Type codes of the record layer: numeric columns sort and filter by value; 12 cannot be sorted.
inline constexpr int kTipoEntero16 = 2;
inline constexpr int kTipoEntero32 = 3;
inline constexpr int kTipoDoble = 5;
inline constexpr int kTipoFecha = 7;
inline constexpr int kTipoNoOrdenable = 12;
inline constexpr int kTipoTexto = 202;

struct ColumnaEsquema
{
    QString nombre; // as the program spells it
    TipoColumna tipo;
    int ancho = 0;   // longest text, for Texto
    int version = 1; // the schema version that added it

    int codigoTipo() const;
    // Whether a number column holds v: finite, and small enough that its square is too, since any
    // stored number may be squared in a computation.
    bool NumeroCabe(double v) const;
};

struct TablaEsquema
{
    QString nombre;
    QString clave; // key column
    QVector<ColumnaEsquema> columnas;
    QVector<QStringList> indices; // extra indexes, each a list of columns
    int version = 1;              // the schema version that added it

    const ColumnaEsquema* columna(const QString& nombre) const; // case-insensitive
};

// The schema version this program knows: 1 is the seven tables, 2 adds LINE.
inline constexpr int kVersionEsquema = 2;

// The tables of the system, and any added to them.
const QVector<TablaEsquema>& EsquemaKem();
// Adds a table to the schema of this run (a test's own study table); one already there is kept.
void AgregaTablaEsquema(const TablaEsquema& tabla);
const TablaEsquema* TablaKem(const QString& nombre); // case-insensitive

// SQL that creates a table and its indexes on one engine, as they are at a schema version.
QStringList SqlCreaTabla(const TablaEsquema& tabla, Motor motor, int version = kVersionEsquema);
// SQL that adds a column to an existing table.
QString SqlAgregaColumna(const TablaEsquema& tabla, const ColumnaEsquema& columna, Motor motor);
// The version that added an index: the latest of its table's and its columns'.
int VersionIndice(const TablaEsquema& tabla, const QStringList& indice);
// The name of an extra index of a table ("IX_<table>_<first column>") and its CREATE statement.
QString NombreIndice(const TablaEsquema& tabla, const QStringList& indice);
QString SqlCreaIndice(const TablaEsquema& tabla, const QStringList& indice);

} // namespace kem
