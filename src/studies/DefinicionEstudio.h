#pragma once

#include "DefinicionHoja.h"
#include "Metodos.h"

namespace kem {

// The study table ESTU of the R&R and attribute methods: key, date, instrument and method columns,
// and the R&R dates of the instrument a save writes.
DefinicionHoja DefinicionTablaEstudios();

// The header fields every study of ESTU starts with, on labels 1, 4, 5 and 6: number, performer,
// product and characteristic.
QVector<CampoCabecera> CamposIdentificacion();

// The header of the variables R&R worksheets: number, performer, product, characteristic, units,
// tolerance and n sigma (both divisors), operators 1..3, parts 1..10, trials 2..3, remarks, decimals,
// with their defaults in "Alta".
DefinicionHoja DefinicionEstudioRR(const QString& nombre, const QString& metodo, int entradaMetodo);

// A row of the method table for ESTU: listed by KemEstu1, offered by the selector KemEstuX in a
// group (0 variables, 1 attributes).
MetodoEstudio FilaEstudios(const char* codigo, const char* ventana, const char* opcion, int grupo,
                           const QString& textoOpcion, const char* ayuda);

} // namespace kem
