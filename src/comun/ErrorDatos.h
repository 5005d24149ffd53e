#pragma once

#include <exception>
#include <QString>

namespace kem {

// Error numbers the windows treat.
inline constexpr long kErrSinRegistroActual = 3021;
inline constexpr long kErrActualizacion = -2147217864; // 80040E38: the update failed
inline constexpr long kErrColumnaNoEncontrada = 3265;
inline constexpr long kErrObjetoInvalido = 3420;
inline constexpr long kErrRegistroBloqueado = 3186;
inline constexpr long kErrRegistroCambiado = 3197;  // another user changed the record after it was loaded
inline constexpr long kErrRegistroEliminado = 3167; // another user deleted the record after it was loaded
inline constexpr long kErrSoloLectura = 3027;       // the database or table cannot be written
inline constexpr long kErrArchivoNoEncontrado = 3024;
inline constexpr long kErrFormatoNoReconocido = 3343;
inline constexpr long kErrConexion = -2147467259; // 80004005: cannot reach the database
inline constexpr long kErrTipoDato = -2147217913; // 80040E07: a value that does not fit the column
inline constexpr long kErrConsulta = -2147217900; // 80040E14: the statement failed

// An error of the data layer: a number the windows know and a description for the user.
// Descriptions name the table, file or server, never a password.
class ErrorDatos : public std::exception
{
public:
    ErrorDatos(long numero, QString descripcion) : numero_(numero), descripcion_(std::move(descripcion))
    {
        texto_ = descripcion_.toUtf8();
    }
    long numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return texto_.constData(); }

private:
    long numero_;
    QString descripcion_;
    QByteArray texto_;
};

} // namespace kem
