#include "Dialogos.h"

#include <QApplication>

namespace kem {

namespace {
Dialogos::Respondedor& respondedor()
{
    static Dialogos::Respondedor r;
    return r;
}
} // namespace

void Dialogos::PonRespondedor(Respondedor r)
{
    respondedor() = std::move(r);
}

QMessageBox::StandardButton Dialogos::Muestra(QWidget* padre, const QString& texto, Icono icono,
                                              QMessageBox::StandardButtons botones,
                                              QMessageBox::StandardButton porOmision)
{
    if (respondedor())
        return respondedor()({texto, icono, botones, porOmision});

    QMessageBox caja(padre);
    switch (icono) {
    case Icono::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    case Icono::Aviso:
        caja.setIcon(QMessageBox::Warning);
        break;
    case Icono::Error:
        caja.setIcon(QMessageBox::Critical);
        break;
    case Icono::Pregunta:
        caja.setIcon(QMessageBox::Question);
        break;
    case Icono::Ninguno:
        break;
    }
    caja.setWindowTitle(QApplication::applicationName());
    caja.setText(texto);
    caja.setStandardButtons(botones);
    if (porOmision != QMessageBox::NoButton)
        caja.setDefaultButton(porOmision);
    return QMessageBox::StandardButton(caja.exec());
}

void Dialogos::Error(QWidget* padre, const QString& modulo, const QString& rutina, long numero,
                     const QString& descripcion)
{
    Muestra(padre, TextoError(modulo, rutina, numero, descripcion), Icono::Aviso);
}

} // namespace kem
