/*
 * Reads the calibration and R&R due dates of instruments up to some days ahead and sorts each one
 * into a group relative to today. It also reads and writes the one-line file that says whether the
 * reminder window shows at start-up. LeeVencimientos runs one query whose two halves each select
 * one date column within the same bounds. It then converts each date and hands it to GrupoDe.
 */
#include "Vencimientos.h"

#include "BaseDatos.h"
#include "Esquema.h"
#include "Filtro.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace kem {

// Today and the later days of this month are EsteMes; any later date is MesSiguiente, however far
// ahead, since LeeVencimientos bounds the range.
GrupoVencimiento GrupoDe(const QDate& fecha, const QDate& hoy)
{
    if (fecha < hoy)
        return GrupoVencimiento::Vencido;
    if (fecha.year() == hoy.year() && fecha.month() == hoy.month())
        return GrupoVencimiento::EsteMes;
    return GrupoVencimiento::MesSiguiente;
}

QVector<Vencimiento> LeeVencimientos(QSqlDatabase db, const QDate& hoy, int dias)
{
    const TablaEsquema& inst = *TablaKem(QStringLiteral("INST"));
    const ColumnaEsquema& prcal = *inst.columna(QStringLiteral("INSTPRCAL"));
    const Motor motor = MotorDe(db);
    // The lower bound leaves out empty texts a local file may hold; each half reads its date index.
    const QVariant desde = ValorParaColumna(prcal, QDate(100, 1, 1), motor);
    // The upper bound is exclusive, so with 30 days hoy + 30 is still read and hoy + 31 is not.
    const QVariant hasta = ValorParaColumna(prcal, hoy.addDays(dias + 1), motor);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql(
        QStringLiteral("SELECT INSTCLAVE, INSTDESCR, INSTLOCAL, 0 AS TIPO, INSTPRCAL AS FECHA FROM INST "
                       "WHERE INSTPRCAL >= ? AND INSTPRCAL < ? "
                       "UNION ALL "
                       "SELECT INSTCLAVE, INSTDESCR, INSTLOCAL, 1 AS TIPO, INSTPRKEM AS FECHA FROM INST "
                       "WHERE INSTPRKEM >= ? AND INSTPRKEM < ? "
                       "ORDER BY FECHA, INSTCLAVE"));
    // Each half binds its own copy of the same two bounds, in placeholder order.
    if (!Ejecuta(db, q, sql, {desde, hasta, desde, hasta}))
        throw ErrorDeSql(q.lastError(), kErrConsulta, inst.nombre);
    QVector<Vencimiento> r;
    while (q.next()) {
        const QVariant valor = q.value(4);
        QDate fecha;
        // The local file keeps "yyyy-MM-dd": read directly, the other forms through the data layer.
        if (valor.typeId() == QMetaType::QString && valor.toString().size() == 10)
            fecha = QDate::fromString(valor.toString(), Qt::ISODate);
        if (!fecha.isValid()) {
            const QVariant f = ValorLeido(prcal, valor);
            fecha = f.typeId() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
        }
        // A row whose date cannot be read in any form is skipped.
        if (!fecha.isValid())
            continue;
        r.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                  q.value(3).toInt() == 0 ? TipoVencimiento::Calibracion : TipoVencimiento::Kem, fecha,
                  GrupoDe(fecha, hoy)});
    }
    return r;
}

bool LeeMostrarAvisos(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    // Only the first line counts, trimmed; any text but "0" shows the window.
    return f.readLine().trimmed() != "0";
}

bool GuardaMostrarAvisos(const QString& ruta, bool mostrar)
{
    // QSaveFile writes a temporary file and replaces the target only on commit; a short write is
    // cancelled, leaving the old file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray linea = mostrar ? "1\r\n" : "0\r\n";
    if (f.write(linea) != linea.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace kem
