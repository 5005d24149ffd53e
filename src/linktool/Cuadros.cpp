/*
 * Every message box and text prompt goes through one shared Respondedor: once PonRespondedor
 * installs one, Muestra and PideTexto hand it a Peticion and return its answer without showing a
 * window; while it is empty they show a real dialog titled "Comprobe".
 */
#include "Cuadros.h"

#include <QInputDialog>

namespace kem {

namespace {
Cuadros::Respondedor& Actual()
{
    // Function-local static, created on first use and shared by all calls.
    static Cuadros::Respondedor r;
    return r;
}
} // namespace

QMessageBox::StandardButton Cuadros::Muestra(QWidget* padre, const QString& texto, QMessageBox::Icon icono,
                                             QMessageBox::StandardButtons botones)
{
    if (Actual())
        return Actual()(Peticion{texto, icono, botones, false, {}}).boton;
    QMessageBox caja(icono, QStringLiteral("Comprobe"), texto, botones, padre);
    return QMessageBox::StandardButton(caja.exec());
}

QString Cuadros::PideTexto(QWidget* padre, const QString& indicacion, const QString& porOmision)
{
    if (Actual())
        return Actual()(Peticion{indicacion, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
                                 true, porOmision})
            .texto;
    bool ok = false;
    const QString t = QInputDialog::getText(padre, QStringLiteral("Comprobe"), indicacion, QLineEdit::Normal,
                                            porOmision, &ok);
    // Cancel gives an empty string.
    return ok ? t : QString();
}

void Cuadros::PonRespondedor(Respondedor r)
{
    Actual() = std::move(r);
}

} // namespace kem
