#pragma once

#include "Recordset.h"

#include <optional>
#include <QDate>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace kem {

// The leading number of a typed text ("12 m" gives 12, "" and "x" give 0).
double ValorTexto(const QString& texto);

// Type combo texts: the key padded to 8 characters, a blank and the description, so that the
// first 8 characters are always the type key.
QString TextoTipo(const QString& clave, const QString& descripcion);
QString ClaveDeTextoTipo(const QString& texto);
// One combo item per type, in key order. Throws ErrorDatos.
QStringList ElementosTipo(QSqlDatabase db);
// The combo text for the key in the first 8 characters of a text: the type's description when it
// exists, else the text for an unknown type; empty for an empty key. Throws ErrorDatos.
QString TraeTipoDescr(QSqlDatabase db, const QString& textoCombo, const QString& textoDesconocido);

// An instrument type as the calibration worksheet shows it: its description and the names of its
// checklist attributes (ATR01..ATR10) and uncertainty sources (FUE01..FUE10), empty where null.
struct FichaTipo
{
    bool existe = false;
    QString descripcion;            // DESCR, trimmed
    QStringList atributos, fuentes; // ten each when the type exists
};
// The type of a key (trimmed, compared without regard to case, taken literally). Throws ErrorDatos.
FichaTipo LeeFichaTipo(QSqlDatabase db, const QString& tipo);

// Next due date shown in the window: Futuro of the last date and the typed counts, as d/mmm/yyyy.
QString ProximaFecha(const QDate& ultima, const QString& meses, const QString& dias);
// A next-date box as stored: its date, or null when the text is not a date.
QVariant FechaDeCaja(const QString& texto);

// The question a save asks before it writes.
enum class PreguntaGuardado
{
    Ninguna,
    Agregar,   // the key does not exist (outside "Alta"): add it as a new record?
    Reemplazar // the key exists and is not the record being changed: replace it?
};
// modo is ModoHoja; claveOriginal the key the window was opened on ("Cambio").
PreguntaGuardado PreguntaAlGuardar(const QString& modo, bool existe, const QString& clave,
                                   const QString& claveOriginal);

// The columns of INST in the order a save writes them.
using CamposInstrumento = QVector<QPair<QString, QVariant>>;
bool ExisteInstrumento(QSqlDatabase db, const QString& clave); // throws ErrorDatos
// Writes the record with the key of INSTCLAVE (added when missing) in one transaction; nothing is
// written when it fails. Throws ErrorDatos. cargado, guardado and resuelve as for EscribeRegistro:
// merged with another user's changes since the record was loaded.
void GuardaInstrumento(QSqlDatabase db, const CamposInstrumento& campos,
                       const std::optional<QVariantMap>& cargado = std::nullopt,
                       QVariantMap* guardado = nullptr,
                       ResuelveConflictos resuelve = ResuelveConflictos::Pregunta);

// What a save writes into the instrument besides the study: the dates of the last and next study
// of its kind and the disposition, with the interval the next date is computed from. The columns
// are the inventory's (PoliticaRyR, PoliticaCalibracion).
struct PoliticaInstrumento
{
    QString campoUltimo;      // last study date; a later one asks before it is replaced
    QString campoProximo;     // next date due: Futuro of the interval
    QString campoDisposicion; // the disposition
    QString campoMeses, campoDias;
    // The header field whose text is the disposition; -1: the computation's "Diagnostico".
    int indiceDisposicion = -1;
};
PoliticaInstrumento PoliticaRyR();         // INSTULKEM, INSTPRKEM, INSTDISPO; INSTRKEMM, INSTRKEMD
PoliticaInstrumento PoliticaCalibracion(); // INSTULCAL, INSTPRCAL, INSTDISPC; INSTRCALM, INSTRCALD

// An instrument as a worksheet's lookup shows it.
struct FichaInstrumento
{
    bool existe = false;
    QString clave; // as stored
    QString descripcion, serie;
    QString conexion; // device code of its capture; empty: none
    int puerto = 0;
    QString asignado, ubicacion;
    QString tipo; // INSTCLASI
};
// The instrument of a key (the first 15 characters, trimmed, compared without regard to case,
// taken literally). Throws ErrorDatos.
FichaInstrumento LeeFichaInstrumento(QSqlDatabase db, const QString& clave);
// The text of an instrument in a worksheet's list: the key padded to 15 characters, its
// description and serial number.
QString TextoInstrumento(const FichaInstrumento& f);
// Every instrument's text, in the order of the table. Throws ErrorDatos.
QStringList ElementosInstrumento(QSqlDatabase db);

// The instrument a study names, as the save needs it: the dates of its policy.
struct InstrumentoEstudio
{
    bool existe = false;
    QString clave;       // as stored
    QDate ultimoEstudio; // the policy's last date
    double meses = 0;    // its interval
    double dias = 0;
    PoliticaInstrumento politica = PoliticaRyR();
};

// The instrument of a key (compared without regard to case, taken literally). Throws ErrorDatos.
InstrumentoEstudio LeeInstrumentoEstudio(QSqlDatabase db, const QString& clave,
                                         const PoliticaInstrumento& politica = PoliticaRyR());

// What a save writes into the instrument: the last and next dates and the disposition.
struct ActualizacionInstrumento
{
    QString clave;
    QDate ultimo;
    QDate proximo;
    QString disposicion;
    PoliticaInstrumento politica = PoliticaRyR();
};

// The update of an instrument for a study date: the next date is Futuro of its interval.
ActualizacionInstrumento ActualizacionPorEstudio(const InstrumentoEstudio& inst, const QDate& fecha,
                                                 const QString& disposicion);

// Writes an update in the caller's transaction. False when the instrument no longer exists.
// Throws ErrorDatos.
bool EscribeActualizacion(QSqlDatabase db, const ActualizacionInstrumento& a);

} // namespace kem
