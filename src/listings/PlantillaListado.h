#pragma once

#include "FormulaListado.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// A column of a listing template: a qualified field, its heading, its width in millimetres and
// its format ("" the value as it is, "fecha" d/mmm/yyyy, or a number pattern such as "0.00").
struct ColumnaPlantilla
{
    QString campo;
    QString titulo;
    double ancho = 20;
    QString formato;
    bool suma = false; // a numeric column totalled per group and at the end
    bool derecha() const { return !formato.isEmpty() && formato != u"fecha"; }
};

// A listing template of CrystalRPT/: a text file, one line per item, fields separated by tabs:
//   orientacion  vertical|horizontal
//   letra        <points>
//   titulo       <text with formula names such as {@TITU1}>
//   columna      <TABLE.COLUMN>  <heading>  <width mm>  [format]  [suma]
//   grupo        <TABLE.COLUMN>  <heading>
//   total        <text shown before the count of records>
//   pie          <text; {@FORMULA} is the selection formula, {@PAGINA} the page number>
//   seleccion    <a selection formula of the template's own, combined with the listing's>
// Lines starting with "#" and empty lines are ignored.
struct PlantillaListado
{
    bool horizontal = false;
    double letra = 8;
    QStringList titulos;
    QVector<ColumnaPlantilla> columnas;
    QString grupo, tituloGrupo;
    QString total;
    QStringList pies;
    QString seleccion;
};

// Reads a template; throws ErrorDatos (kErrArchivoNoEncontrado, kErrFormatoNoReconocido).
PlantillaListado LeePlantilla(const QString& ruta);
PlantillaListado LeePlantillaDe(const QString& texto, const QString& ruta);

// The file of a template: the server kind's name (ending "S.RPT") falls back to the same name
// without the "S" when there is no file of its own. The path as given when neither exists.
QString ArchivoPlantilla(const QString& ruta);

} // namespace kem
