#pragma once

#include "Mensajes.h"
#include "Textos.h"

#include <functional>
#include <QString>

namespace kem {

inline constexpr int kLargoClave = 8;
inline const QString kLeeContraErr = QStringLiteral("LeeContraErr");

// Password files: one line with the scrambled password between double quotes.
inline const QString kArchivoClaveBD = QStringLiteral("KEMPASS.VDK");
inline const QString kArchivoClaveLectura = QStringLiteral("KEMPASSR.VDK");
inline const QString kArchivoClaveEscritura = QStringLiteral("KEMPASSW.VDK");

bool CaracterAdmitido(QChar c); // codes 33 to 126

// Scrambling of variant 1 or 2, position by position.
QChar RevuelveCaracter(QChar c, int posicion, int algoritmo);
QChar DesenredaCaracter(QChar c, int posicion, int algoritmo);
QString Revuelve(const QString& clave, int algoritmo);
QString Desenreda(const QString& guardada, int algoritmo);

// What reading a password file found.
struct ResultadoClave
{
    enum Estado
    {
        Ok,
        Falta,    // no such file
        NoSeLee,  // the system refused to read it (detalle)
        Vacio,    // nothing but blanks
        Formato,  // not one line with the password between double quotes
        Largo,    // the stored password is not 8 characters (cuenta)
        Caracter, // a character outside 33..126 (cuenta = its position from 1)
    };
    Estado estado = Ok;
    QString clave; // the unscrambled password, only when Ok
    QString detalle;
    int cuenta = 0;
    bool ok() const { return estado == Ok; }
};

// Reads and checks a password file; a damaged file never gives a password.
ResultadoClave LeeArchivoClave(const QString& arch, int algoritmo);

// The one message for a password file that cannot be used; texto gives the language texts.
QString MensajeClave(const QString& arch, const ResultadoClave& r,
                     const std::function<QString(int, int)>& texto = Texto);

// The password stored in arch, or kLeeContraErr when the file is missing or damaged (after one
// message to the user).
QString LeeContra(const QString& arch, int algoritmo, CanalMensajes& canal);

// Writes a new password; false (after telling the user) when it is not 8 admitted characters
// or the file cannot be written.
bool EscribeContra(const QString& arch, const QString& nueva, int algoritmo, CanalMensajes& canal);

// The access level a typed password gives: "W", "R" or empty.
QString NivelDeClave(const QString& tecleada, const QString& claveLectura, const QString& claveEscritura);

} // namespace kem
