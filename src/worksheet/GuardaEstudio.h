#pragma once

#include "DefinicionHoja.h"
#include "ErrorDatos.h"
#include "Recordset.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <optional>
#include <QDate>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace kem {

bool ExisteRegistro(QSqlDatabase db, const QString& tabla, const QString& campoClave,
                    const QVariant& clave); // throws ErrorDatos

// How a study save merges with another user's changes to the record since it was loaded.
struct FusionEstudio
{
    ResuelveConflictos resuelve = ResuelveConflictos::Pregunta;
    // The result columns among the fields: computed from the record, never merged nor asked about.
    QStringList resultados;
    // Computes a record merged with another user's values again; without it those results are
    // saved null.
    std::function<ResultadoEstudio(const QVariantMap& registro)> recalcula;
    // The instrument's disposition of a merged record and its computation; without it, the
    // computation's "Diagnostico".
    std::function<QString(const QVariantMap& registro, const ResultadoEstudio& calculo)> disposicion;
    bool tomoSuyos = false; // out: the record stored keeps another user's values
};

// Writes a study in one transaction: the record with the key of 'campoClave' (added when missing;
// otherwise only the columns that change), then the instrument update when given. Nothing is
// written when any step fails: throws ErrorDatos. False when the study was written but the
// instrument to update no longer exists.
// cargado is the record as the worksheet loaded it (Recordset::Instantanea; empty map: it had none);
// the fields are merged with the stored record as EscribeRegistro merges them, settled by
// fusion->resuelve: columns only another user changed keep their values and the results are then
// computed again (fusion->recalcula; the instrument takes that disposition); columns both changed
// stop the save (ErrorConflicto) unless settled. A record deleted or added meanwhile throws
// kErrRegistroEliminado or kErrRegistroCambiado unless Mios. nullopt writes without comparing.
// guardado, when given, receives the record as stored, to compare with at the next save.
bool GuardaEstudio(QSqlDatabase db, const QString& tabla, const QString& campoClave,
                   const CamposRegistro& campos, const std::optional<ActualizacionInstrumento>& inst,
                   const std::optional<QVariantMap>& cargado = std::nullopt, QVariantMap* guardado = nullptr,
                   FusionEstudio* fusion = nullptr);

// The box of a save that threw: the error, why when the database is locked or read-only, and that
// nothing was written. motor names the engine ("SQLite", "PostgreSQL").
QString AvisoNoGuardado(const QString& hoja, const QString& motor, const ErrorDatos& e);

// The record of a study as a save writes it: the key, the header fields, the method, the instrument
// key (the first 15 characters of its box, trimmed), the date, then the results and the readings.
CamposRegistro CamposEstudio(const DefinicionHoja& def, const EntradaHoja& cabecera,
                             const QString& instrumento, const QDate& fecha, const CamposRegistro& resultados,
                             const CamposRegistro& lecturas);

} // namespace kem
