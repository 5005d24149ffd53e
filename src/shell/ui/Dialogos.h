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
