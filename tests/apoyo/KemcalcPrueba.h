#pragma once
// A stored study handed to kemcalc, as the worksheet tests compare its output with their labels.
// The test target defines KEM_KEMCALC, the path of the program.
#include "Recordset.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>

// A stored study as the record kemcalc reads: column names, numbers as numbers, empty values left out.
inline QJsonObject RegistroJson(QSqlDatabase db, const QString& numero,
                                const QString& tabla = QStringLiteral("ESTU"),
                                const QString& clave = QStringLiteral("ESTUNUMER"))
{
    kem::Recordset rs(db, tabla);
    rs.Abre(kem::Filtro::Clave(clave, numero));
    QJsonObject registro;
    for (int i = 0; i < rs.tabla().columnas.size(); ++i) {
        const QVariant v = rs.Valor(i);
        if (v.isNull() || v.toString().isEmpty())
            continue;
        const QString n = rs.tabla().columnas[i].nombre;
        registro[n] = v.typeId() == QMetaType::Double ? QJsonValue(v.toDouble()) : QJsonValue(rs.Texto(n));
    }
    return registro;
}

struct SalidaKemcalc
{
    int estado = -1;    // exit code; -1 when it did not start or end
    QJsonObject salida; // standard output
    QString error;      // standard error
};

// Runs kemcalc with the program folder and further options on one record.
inline SalidaKemcalc EjecutaKemcalc(const QString& programa, const QJsonObject& registro,
                                    const QStringList& extra = {})
{
    SalidaKemcalc r;
    QProcess p;
    p.start(QStringLiteral(KEM_KEMCALC), QStringList{QStringLiteral("--programa"), programa} + extra);
    if (!p.waitForStarted())
        return r;
    p.write(QJsonDocument(registro).toJson());
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        return r;
    r.estado = p.exitCode();
    r.salida = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    r.error = QString::fromUtf8(p.readAllStandardError());
    return r;
}
