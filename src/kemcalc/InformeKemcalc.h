#pragma once

#include "EstudioJson.h"

#include <QString>

namespace kem {

// What --informe prints: 1 report, 2 chart, 3 both, as the worksheet's print choice; 0 when the
// name is none of "reporte", "grafica", "ambos" (any case).
int EleccionInforme(const QString& nombre);

// Prints a study record as its worksheet prints it, into a PDF file: the record (and its instrument,
// the object "INST" of the record, when given) is stored in a temporary database with the schema,
// the method's worksheet is opened on it in "Consulta" mode with the settings of the program folder
// (language texts, criteria, colours, company name, chart print options), and its pages of the
// choice are printed. Needs a QApplication. Throws ErrorKemcalc when the record cannot be stored
// or opened, or the file cannot be written (regular files only, replaced atomically).
void ImprimeInforme(const RegistroJson& registro, int eleccion, const QString& programa,
                    const QString& salida);

} // namespace kem
