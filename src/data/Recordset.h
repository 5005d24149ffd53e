#pragma once

#include "ErrorDatos.h"
#include "Esquema.h"
#include "Filtro.h"

#include <optional>
#include <QPair>
#include <QSqlDatabase>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace kem {

// The records of one table that meet a filter, in memory, with a current record, an edit
// buffer and the moves of a classic recordset. Record windows and worksheets read and write
// through it; lists use ConsultaLista, which never loads whole rows.
// Every failure throws ErrorDatos with the number the windows treat.
class Recordset
{
public:
    Recordset(QSqlDatabase db, const QString& tabla);

    const TablaEsquema& tabla() const { return *tabla_; }

    // Loads the records meeting the filter, in the order of the columns given (key when empty).
    void Abre(const Filtro& filtro = {}, const QStringList& orden = {});
    // As Abre, inside a save's transaction: PostgreSQL locks the rows read (FOR UPDATE) until it
    // ends; SQLite lets only one transaction write, so a reader that writes later waits or fails.
    void AbreParaActualizar(const Filtro& filtro);
    void Requery() { Abre(filtro_, orden_); }
    void Filtra(const Filtro& filtro) { Abre(filtro, orden_); }
    void QuitaFiltro() { Abre({}, orden_); }
    // Makes current the first record meeting the filter among those loaded; false when none.
    bool Busca(const Filtro& filtro);

    int Cuenta() const { return int(filas_.size()); }
    bool BOF() const { return actual_ < 0 || filas_.isEmpty(); }
    bool EOF_() const { return actual_ >= filas_.size() || filas_.isEmpty(); }
    void Primero();
    void Ultimo();
    void Siguiente();
    void Anterior();
    int Posicion() const { return actual_; }

    // Column by name (any case) or by position. Null reads as an empty text.
    QVariant Valor(const QString& columna) const;
    QVariant Valor(int posicion) const;
    QString Texto(const QString& columna) const { return TextoDeValor(Valor(columna)); }
    void Pon(const QString& columna, const QVariant& valor);
    void Pon(int posicion, const QVariant& valor);
    int TipoColumna(const QString& columna) const;
    // The current record column by column as read (empty when there is none): what a window
    // loaded, kept to tell at save time whether another user changed it meanwhile.
    QVariantMap Instantanea() const;

    void AgregaNuevo(); // starts a new record; Actualiza stores it
    void Actualiza();   // stores the new or changed record
    void CancelaEdicion();
    void Elimina(); // deletes the current record
    bool Editando() const { return modo_ != Modo::Ninguno; }

private:
    enum class Modo
    {
        Ninguno,
        Edicion,
        Nuevo
    };
    void abre(const Filtro& filtro, const QStringList& orden, bool bloquea);
    int posicion(const QString& columna) const;
    void exigeActual() const;
    QVector<QVariant>& buffer();

    QSqlDatabase db_;
    const TablaEsquema* tabla_;
    Motor motor_;
    Filtro filtro_;
    QStringList orden_;
    QVector<QVector<QVariant>> filas_;
    int actual_ = -1;
    bool actualBorrado_ = false;
    Modo modo_ = Modo::Ninguno;
    QVector<QVariant> edicion_;
    QVector<bool> cambiada_;
};

// A record as a window loaded it, compared at save time with the record re-read inside the save's
// transaction (the current one of a recordset opened with AbreParaActualizar).
enum class EstadoCargado
{
    Igual,    // nobody changed it (or no comparison was asked)
    Cambiado, // another user changed it, or added it when the window had none
    Borrado,  // another user deleted it
};
// cargado: nullopt saves without comparing; an empty map means the record did not exist at load.
// Numbers compare as numbers, dates as dates, texts without the spaces around them.
EstadoCargado ComparaConCargado(const Recordset& releido, const std::optional<QVariantMap>& cargado);

// Inside a save's transaction: re-reads the record of the key in campos (locked), throws ErrorDatos
// kErrRegistroCambiado or kErrRegistroEliminado before writing when it is not the one loaded (see
// ComparaConCargado), else writes it (added when missing; otherwise only the columns given change).
// guardado, when given, receives the record as stored, for the next save to compare with; the
// caller keeps it only once the transaction is confirmed.
void EscribeRegistro(QSqlDatabase db, const QString& tabla, const QString& campoClave,
                     const QVector<QPair<QString, QVariant>>& campos,
                     const std::optional<QVariantMap>& cargado, QVariantMap* guardado = nullptr);
// The question of a save that EscribeRegistro stopped (error kErrRegistroCambiado or
// kErrRegistroEliminado), after the key: Yes overwrites, No keeps theirs and reloads, Cancel leaves it.
QString AvisoRegistroCambiado(const QString& clave, long error);

} // namespace kem
