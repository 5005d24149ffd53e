#pragma once

#include "Mensajes.h"
#include "Recordset.h"

#include <functional>
#include <QMessageBox>

class QWidget;

namespace kem {

// Every message box of the program goes through here, so tests can answer them.
class Dialogos
{
public:
    struct Peticion
    {
        QString texto;
        Icono icono;
        QMessageBox::StandardButtons botones;
        QMessageBox::StandardButton porOmision;
    };
    using Respondedor = std::function<QMessageBox::StandardButton(const Peticion&)>;

    static QMessageBox::StandardButton
    Muestra(QWidget* padre, const QString& texto, Icono icono,
            QMessageBox::StandardButtons botones = QMessageBox::Ok,
            QMessageBox::StandardButton porOmision = QMessageBox::NoButton);
    // Shows the error report of a routine.
    static void Error(QWidget* padre, const QString& modulo, const QString& rutina, long numero,
                      const QString& descripcion);

    // Tests install an answerer; every box is then answered without showing.
    static void PonRespondedor(Respondedor r);

    // Boxes open right now (shown or being answered): windows that receive instrument readings
    // hold them back meanwhile.
    static int Abiertos();
};

// How a save that compares with the loaded record ended.
enum class FinGuardado
{
    Escrito,  // written (merged with the other user's changes, or overwritten on the user's word)
    Recargar, // the user keeps the other user's version: the window shows it again
    Cancelado,
};

// Runs escribe(Pregunta), which merges with the stored record and writes, or throws having written
// nothing: ErrorConflicto for fields both users changed, kErrRegistroEliminado or
// kErrRegistroCambiado for a record deleted or added meanwhile. The user is then asked: Yes writes
// with escribe(Mios); No keeps the other user's fields (escribe(Suyos) writes this user's other
// changes; a deleted or added record is left as it is) and the window shows the record again;
// Cancel does nothing. A record locked by another user is said (nothing written, Cancelado).
// Other errors pass through.
FinGuardado GuardaComparando(QWidget* padre, const QString& clave,
                             const std::function<void(ResuelveConflictos)>& escribe);

// The line a window shows after a successful save: "Guardado: <clave> (hh:mm:ss)".
QString LineaGuardado(const QString& clave);

// Message channel of the windows: a box per message.
class CanalVentanas : public CanalMensajes
{
public:
    explicit CanalVentanas(QWidget* padre = nullptr) : padre_(padre) {}
    void avisa(const QString& texto, Icono icono) override { Dialogos::Muestra(padre_, texto, icono); }

private:
    QWidget* padre_;
};

} // namespace kem
