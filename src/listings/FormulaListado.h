#pragma once

#include <optional>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// The three listings, by the first seven characters of the report name.
enum class Listado
{
    Instrumentos,  // KEMRINS
    Estudios,      // KEMREST
    Calibraciones, // KEMRCAL
};

std::optional<Listado> ListadoDeReporte(const QString& reporte);
// The report name of a listing in a language: "KEMRINS" + language.
QString NombreReporte(Listado listado, int idioma);
// The table a listing is about (INST, ESTU, CALI); the others are joined to it.
QString TablaDeListado(Listado listado);

// A field a listing offers: qualified name, type letter (T, N, F) and the language text of its heading.
struct CampoListado
{
    QString nombre; // TABLE.COLUMN
    QChar tipo;
    int seccion = 0;
    int entrada = 0;

    QString titulo() const; // the heading without a closing colon
    QString rotulo() const; // heading + " (" + type + ")", as the combos show it
};

const QVector<CampoListado>& CamposDeListado(Listado listado);
const CampoListado* CampoPorNombre(Listado listado, const QString& nombre); // case-insensitive

// The range the boxes of a first sort field start with: text "" to "ZZZZ", number 0 to 999999,
// date 1/1/2000 to 31/12/2999. Left as it is, it selects nothing out.
struct RangoListado
{
    QString inicial, final;
};
RangoListado RangoPorOmision(QChar tipo);

// The engine's date literal "Date(y,m,d)" of a d/m/yyyy text; empty when the text is not a date.
QString FechaCrystal(const QString& texto);
// The template of a report: RutaReportes + name + ".RPT", or + "S.RPT" for a server connection.
QString RutaPlantillaListado(const QString& rutaReportes, const QString& reporte,
                             const QString& tipoConexion);

// A text as a formula literal between single quotes, a quote inside doubled.
QString LiteralFormula(const QString& texto);
// A text as a formula value between double quotes, a double quote inside doubled.
QString ValorFormula(const QString& texto);

inline const QStringList kComparaciones{"=", "<", ">", "<=", ">=", "<>"};

struct CondicionListado
{
    int campo = -1; // index in the listing's fields; -1 none
    QString comparacion;
    QString valor;
};

// What the listing window's controls hold.
struct EntradaListado
{
    QString reporte; // "KEMRINS1"
    QString empresa;
    QString titulo1, titulo2;
    int campo1 = 0;
    bool ascendente1 = true;
    QString claIni, claFin;
    // The range boxes still hold what choosing the field put there: every record is listed,
    // empty values included, and the boxes are not read.
    bool rangoPorOmision = false;
    int campo2 = -1; // -1: none
    bool ascendente2 = true;
    CondicionListado condiciones[2];
    bool unionY = true; // conditions joined with "and", else "or"
};

struct ValorFormulaListado
{
    QString nombre; // "{@TITU1}"
    QString valor;  // between double quotes
};

// What the listing hands to the viewer.
struct PreparacionListado
{
    QString formula; // the record-selection formula
    QString sortCampo1, sortDir1, sortCampo2, sortDir2;
    QString descOrden, descSeleccion;
    QVector<ValorFormulaListado> valores; // nine, the unused ones empty
    // Why the choices cannot be listed ("Fecha incorrecta 31/2/2018", ...); nothing is listed then.
    QStringList errores;
};

PreparacionListado PreparaListado(const EntradaListado& entrada);

} // namespace kem
