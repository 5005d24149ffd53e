#pragma once

#include "Mensajes.h"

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
    Escrito,  // written (as loaded, or overwritten on the user's word)
    Recargar, // the user keeps the other user's version: the window shows it again
    Cancelado,
};

// Runs escribe(true), which writes only while the stored record still equals what was loaded and
// otherwise throws kErrRegistroCambiado or kErrRegistroEliminado having written nothing. The user
// is then asked: Yes overwrites (escribe(false)), No keeps the other version, Cancel does nothing.
// Other errors pass through.
FinGuardado GuardaComparando(QWidget* padre, const QString& clave, const std::function<void(bool)>& escribe);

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
