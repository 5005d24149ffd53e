#pragma once

#include "DefinicionHoja.h"
#include "GuardaEstudio.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <optional>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace kem {

// A study as the worksheet shows it at the moment of saving.
struct EstudioAGuardar
{
    QString numero;
    QDate fecha;
    QString instrumento; // the instrument box's text
    EntradaHoja entrada; // the fields
    ResultadoEstudio resultado;
    // The columns of every part (the header's key, fields, method, instrument and date first);
    // throws ErrorDatos naming a cell that cannot be stored.
    std::function<CamposRegistro()> campos;
};

// The save of a worksheet: the questions before it writes (add, replace, a later study of the
// instrument), the one transaction that writes the record and the instrument's dates, the merge with
// another user's changes since the record was loaded, and the box when nothing was written. It
// remembers the record as loaded or last saved, to compare with at the next save.
class GuardadoHoja
{
public:
    GuardadoHoja(QWidget* ventana, QSqlDatabase db, const DefinicionHoja& def);

    // The record as loaded under its key.
    void Cargado(const QVariantMap& registro, const QString& clave);

    // What a save ended in.
    enum class Fin
    {
        Guardado,
        NoGuardado, // refused, cancelled or failed (said in a box)
    };
    // Writes the study. modo and clave are those the worksheet was opened with; recalcula computes a
    // stored record again (a merge with another user's values); recarga shows the record of a key
    // as stored (after such a merge).
    Fin Guarda(const EstudioAGuardar& e, const QString& modo, const QString& claveApertura,
               const std::function<ResultadoEstudio(const QVariantMap&)>& recalcula,
               const std::function<void(const QString&)>& recarga);

private:
    // The instrument's update, asked about before anything is written; none when it stays as it is.
    std::optional<ActualizacionInstrumento> actualizacion(const EstudioAGuardar& e, bool sinResultados) const;

    QWidget* ventana_;
    QSqlDatabase db_;
    const DefinicionHoja& def_;
    std::optional<QVariantMap> cargado_;
    QString claveCargada_;
};

} // namespace kem
