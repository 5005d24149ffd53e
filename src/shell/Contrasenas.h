#pragma once

#include "Mensajes.h"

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

// The password stored in arch, or kLeeContraErr when the file is missing (after telling the user).
QString LeeContra(const QString& arch, int algoritmo, CanalMensajes& canal);

// Writes a new password; false (after telling the user) when a character is not admitted
// or the file cannot be written.
bool EscribeContra(const QString& arch, const QString& nueva, int algoritmo, CanalMensajes& canal);

// The access level a typed password gives: "W", "R" or empty.
QString NivelDeClave(const QString& tecleada, const QString& claveLectura, const QString& claveEscritura);

} // namespace kem
