#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace kem {

// Which date of the instrument falls due.
enum class TipoVencimiento
{
    Calibracion, // INSTPRCAL
    Kem          // INSTPRKEM, the next R&R study
};

// Overdue: before today. Este mes: from today to the last day of the current month. Mes siguiente:
// after this month, up to today + the days ahead (with 30 days this may reach one or two days into
// the month after a short February).
enum class GrupoVencimiento
{
    Vencido,
    EsteMes,
    MesSiguiente
};

struct Vencimiento
{
    QString clave;
    QString descripcion;
    QString localizacion;
    TipoVencimiento tipo;
    QDate fecha;
    GrupoVencimiento grupo;
};

GrupoVencimiento GrupoDe(const QDate& fecha, const QDate& hoy);

// Every calibration or R&R date of INST before today + dias (both dates of a record count
// separately), by date, then key; empty dates are left out. One query; on the local file it streams
// through the two date indexes without a sort.
// Throws ErrorDatos.
QVector<Vencimiento> LeeVencimientos(QSqlDatabase db, const QDate& hoy, int dias = 30);

// The settings file of the reminder window, in the settings folder: one line, "1" shows the window at
// start-up, "0" does not.
inline const QString kArchivoAvisos = QStringLiteral("AVISOS.VDK");
// True unless the file says "0" (a missing or unreadable file shows the window).
bool LeeMostrarAvisos(const QString& ruta);
// Replaces the file; false when it cannot be written.
bool GuardaMostrarAvisos(const QString& ruta, bool mostrar);

} // namespace kem
