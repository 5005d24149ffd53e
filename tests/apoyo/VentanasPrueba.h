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
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTabWidget>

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

// Shows every tab of a worksheet in turn: the first visible, unwrapped label whose text does not fit,
// as "tab t, name "line": p pixels in w", or empty when every label shows its whole text. With a
// folder in 'capturas', a picture of each tab is kept there as <window>-<idioma>-<tab>.png.
inline QString TextoQueNoCabe(kem::HojaEstudio& h, const QString& capturas = {}, int idioma = 0)
{
    for (int t = 0; t < h.SSTab1->count(); ++t) {
        h.SSTab1->setCurrentIndex(t);
        QApplication::processEvents();
        QWidget* pagina = h.SSTab1->widget(t);
        if (!capturas.isEmpty())
            h.grab().save(QDir(capturas).filePath(
                QStringLiteral("%1-%2-%3.png").arg(h.objectName()).arg(idioma).arg(t)));
        for (QLabel* l : pagina->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(pagina) || l->wordWrap() || l->text().isEmpty())
                continue;
            const QFontMetrics fm(l->font());
            const int ancho = l->contentsRect().width() - 2 * l->margin();
            for (const QString& linea : l->text().split(u'\n'))
                if (fm.horizontalAdvance(linea) > ancho)
                    return QStringLiteral("tab %1, %2 \"%3\": %4 pixels in %5")
                        .arg(t)
                        .arg(l->objectName(), linea)
                        .arg(fm.horizontalAdvance(linea))
                        .arg(ancho);
        }
    }
    return {};
}
