#pragma once

#include <QString>

namespace kem {

// File error numbers, as the worksheets' error boxes show them.
enum ErrorNumero : long
{
    kErrArgumento = 5,      // invalid argument
    kErrTipo = 13,          // a field does not hold a number
    kErrNoEncontrado = 53,  // file not found
    kErrLargoRegistro = 59, // a record does not have its length
    kErrFinDeArchivo = 62,  // a record or field is missing
    kErrAcceso = 75,        // the file cannot be opened, read or written
};

// Why a file could not be used: its error number and a description with the file's path.
struct ErrorArchivo
{
    long numero = 0;
    QString descripcion;
    bool hay() const { return numero != 0; }
};

} // namespace kem
