#pragma once

// Helpers of the window tests: a started program folder and answered message boxes.
#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "HojaEstudio.h"
#include "Recordset.h"
#include "RejillaHoja.h"

#include "CarpetaPrueba.h"

#include <memory>

// Starts a temporary program folder as the program does and installs its texts; with the local
// database when asked.
inline bool ArrancaPrueba(CarpetaPrueba& c, kem::EstadoGlobal& g, bool conBase = false)
{
    kem::MensajesGuardados canal;
    if (!kem::Arranca(c.programa(), g, canal))
        return false;
    kem::InstalaTextos(&g.Textos, g.IdiomaActual);
    if (conBase)
        kem::PreparaBaseLocal(g.RutaBD);
    return true;
}

// A fresh started folder with its local database open, for the tests of windows that take a database.
inline bool AbreProgramaPrueba(std::unique_ptr<CarpetaPrueba>& carpeta, kem::EstadoGlobal& g,
                               QSqlDatabase& db)
{
    carpeta = std::make_unique<CarpetaPrueba>();
    g = kem::EstadoGlobal();
    if (!ArrancaPrueba(*carpeta, g, true))
        return false;
    db = kem::AbreBaseDatos(g.CadenaConexion);
    return true;
}

inline void CierraProgramaPrueba(std::unique_ptr<CarpetaPrueba>& carpeta, kem::EstadoGlobal& g,
                                 QSqlDatabase& db)
{
    kem::Dialogos::PonRespondedor({});
    db = {};
    kem::CierraBaseDatos(g.CadenaConexion);
    carpeta.reset();
}

// Answers every message box with 'respuesta' and keeps its text in 'mensajes'.
inline void RespondeMensajes(QStringList& mensajes, const QMessageBox::StandardButton& respuesta)
{
    mensajes.clear();
    kem::Dialogos::PonRespondedor([&mensajes, &respuesta](const kem::Dialogos::Peticion& p) {
        mensajes.append(p.texto);
        return respuesta;
    });
}

inline void RespondeMensajes(QStringList& mensajes)
{
    static const QMessageBox::StandardButton ok = QMessageBox::Ok;
    RespondeMensajes(mensajes, ok);
}

// Adds one record with the values given to a table.
inline void AgregaRegistro(QSqlDatabase db, const QString& tabla,
                           const QVector<QPair<QString, QVariant>>& campos)
{
    kem::Recordset rs(db, tabla);
    rs.Abre();
    rs.AgregaNuevo();
    for (const auto& c : campos)
        rs.Pon(c.first, c.second);
    rs.Actualiza();
}

// Four-row acceptance criteria (10 / 30 / 100 %) judged on 'base' ("VT" or "TOL"), written to
// the program folder.
inline void EscribeCriteriosPrueba(CarpetaPrueba& carpeta, const char* base)
{
    carpeta.escribe("KEMCRITE.VDK", QByteArray("4\r\n10,\"Aceptable\"\r\n30,\"Condicional\"\r\n100,\"No "
                                               "aceptable\"\r\n9999999,\"No aceptable\"\r\n\"") +
                                        base + "\"\r\n");
}

// Whether the worksheet's grid lets a cell be edited, started with 'tecla'.
inline bool PuedeEditar(kem::HojaEstudio& h, int fila, int col, const QString& tecla = {})
{
    bool cancelar = false;
    Q_EMIT h.Table2->antesDeEditar(fila, col, tecla, cancelar);
    return !cancelar;
}
