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

} // namespace kem
