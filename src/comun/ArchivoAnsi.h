#pragma once

#include <QString>
#include <QStringList>

// Settings files are Windows-1252 text with CR LF line ends; readers also accept LF.
namespace kem {

struct ResultadoArchivo
{
    bool ok = false;
    QString error; // why the file could not be read or written
};

// Decodes Windows-1252 bytes.
QString DecodificaAnsi(const QByteArray& bytes);
// Encodes to Windows-1252; characters without a code become '?' and set *perdida.
QByteArray CodificaAnsi(const QString& texto, bool* perdida = nullptr);

// Reads a whole Windows-1252 file.
ResultadoArchivo LeeArchivoAnsi(const QString& ruta, QString& contenido);

// Splits text into lines at CR LF, LF or a lone CR; a final line end gives no empty line.
QStringList PartirLineas(const QString& contenido);

struct OpcionesEscritura
{
    bool soloPropietario = false; // rw for the owner only (password files)
};

// Replaces the file atomically with the lines, each ended by CR LF.
ResultadoArchivo GuardaArchivoAnsi(const QString& ruta, const QStringList& lineas,
                                   OpcionesEscritura opciones = {});

} // namespace kem
