#pragma once

#include <optional>
#include <QPair>
#include <QString>
#include <QVector>

namespace kem {

// Layout of one profile column in the grid: width, heading text entry (section 24) with its
// width mark, and the longest text the user may type.
struct FormatoColumnaPerfil
{
    QString campo;
    int anchoTwips;
    int entrada;
    QString marca; // " (8)"
    int largo;
};

// The fourteen CONE columns in the order of the table.
const QVector<FormatoColumnaPerfil>& FormatosPerfil();
// Case-insensitive; null for a column the grid leaves as it is.
const FormatoColumnaPerfil* FormatoDePerfil(const QString& campo);

// The first character of a profile key outside A-Z, 0-9, "_" and "-" (compared upper-cased).
struct CaracterInvalido
{
    int posicion;
    QChar caracter;
    int codigo; // decimal code of the character
};
std::optional<CaracterInvalido> RevisaClavePerfil(const QString& clave);
// "[ c ] (code) <text> <key>"
QString TextoClaveInvalida(const CaracterInvalido& falla, const QString& texto, const QString& clave);

// Column and value given to a new profile row (the key is left to the user).
QVector<QPair<QString, QString>> ValoresPerfilNuevo();

// Sort order of the profile grid: a click on the sorted column flips the direction, a click on
// another column sorts it ascending.
struct OrdenPerfil
{
    QString campo = QStringLiteral("CLAVE");
    bool descendente = false;

    QString Clausula() const; // " order by CLAVE ASC"
};
OrdenPerfil OrdenTrasClic(const OrdenPerfil& actual, const QString& campo);

} // namespace kem
