#pragma once

#include "ErrorDatos.h"
#include "Esquema.h"
#include "Filtro.h"

#include <functional>
#include <optional>
#include <QPair>
#include <QSqlDatabase>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace kem {

// Columns and values of a record to write.
using CamposRegistroDatos = QVector<QPair<QString, QVariant>>;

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

// How a save settles the columns that both this user and another one changed since it was loaded.
enum class ResuelveConflictos
{
    Pregunta, // nothing is written while there is any: the user is asked
    Mios,     // this user's values are written
    Suyos,    // the other user's values stay
};

// A column that both users changed, to different values, since the record was loaded.
struct CampoEnConflicto
{
    QString columna;
    QVariant mio;  // as this user has it
    QVariant suyo; // as the other user stored it
};

// The three-way merge of a save with the record as it is stored now.
struct FusionRegistro
{
    enum class Estado
    {
        Escribe,   // write 'escribe'
        Conflicto, // 'conflictos' wait for the user's word
        Borrado,   // another user deleted the record
        Agregado,  // another user added the record this window was adding
    } estado = Estado::Escribe;
    CamposRegistroDatos escribe;
    QVector<CampoEnConflicto> conflictos;
    // Some column given keeps another user's value that differs from this user's.
    bool tomaSuyos = false;
};

// Merges what a save writes ('mios') with the stored record ('actual', empty when there is none)
// against the record as loaded ('cargado': nullopt writes every column given; an empty map means
// the window had no record). A column only this user changed is written; one only the other user
// changed keeps its value; one both changed to different values is a conflict, settled by
// 'resuelve'. A record deleted or added meanwhile is written whole only with Mios. Values compare
// as ComparaConCargado compares them.
FusionRegistro FusionaRegistro(const TablaEsquema& tabla, const std::optional<QVariantMap>& cargado,
                               const QVariantMap& actual, const CamposRegistroDatos& mios,
                               ResuelveConflictos resuelve);

// A save stopped by columns that both users changed (number kErrRegistroCambiado).
class ErrorConflicto : public ErrorDatos
{
public:
    ErrorConflicto(const QString& descripcion, QVector<CampoEnConflicto> campos)
        : ErrorDatos(kErrRegistroCambiado, descripcion), campos_(std::move(campos))
    {
    }
    const QVector<CampoEnConflicto>& campos() const { return campos_; }

private:
    QVector<CampoEnConflicto> campos_;
};

// Throws what stops a merge from being written (ErrorConflicto, or ErrorDatos kErrRegistroEliminado
// or kErrRegistroCambiado for a record deleted or added meanwhile), naming 'registro'.
void ExigeEscribible(const FusionRegistro& fusion, const QString& registro);

// The columns a save computes from the others (a study's results): never merged nor asked about.
// Given the record as it will be stored and whether it keeps another user's values, returns them.
using CamposDerivados = std::function<CamposRegistroDatos(const QVariantMap& fusionado, bool tomaSuyos)>;

// Inside a save's transaction: re-reads the record of the key in campos (locked) and merges campos
// with it (FusionaRegistro against cargado, conflicts settled by resuelve; ExigeEscribible throws
// before anything is written), then writes the merge (added when missing; otherwise only the
// columns that change). derivados, when given, adds its columns to what is written.
// guardado, when given, receives the record as stored, for the next save to compare with; the
// caller keeps it only once the transaction is confirmed.
void EscribeRegistro(QSqlDatabase db, const QString& tabla, const QString& campoClave,
                     const CamposRegistroDatos& campos, const std::optional<QVariantMap>& cargado,
                     QVariantMap* guardado = nullptr,
                     ResuelveConflictos resuelve = ResuelveConflictos::Pregunta,
                     const CamposDerivados& derivados = {});
// The question of a save that EscribeRegistro stopped for a record deleted or added meanwhile
// (error kErrRegistroEliminado or kErrRegistroCambiado), after the key: Yes overwrites, No keeps
// theirs and reloads, Cancel leaves it.
QString AvisoRegistroCambiado(const QString& clave, long error);
// The question of a save stopped by conflicts: each column with both values, then the answers (Yes
// writes this user's values, No keeps the other user's, Cancel leaves it).
QString AvisoConflicto(const QString& clave, const QVector<CampoEnConflicto>& campos);
// The line a window shows when a save found the record locked by another user.
QString AvisoRegistroBloqueado(const QString& clave);

} // namespace kem
