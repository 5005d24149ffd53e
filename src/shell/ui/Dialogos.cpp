#include "Dialogos.h"

#include "ErrorDatos.h"
#include "Recordset.h"
#include "Textos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTime>
#include <tuple>

namespace kem {

namespace {
int abiertos = 0;

Dialogos::Respondedor& respondedor()
{
    static Dialogos::Respondedor r;
    return r;
}
} // namespace

int Dialogos::Abiertos()
{
    return abiertos;
}

void Dialogos::PonRespondedor(Respondedor r)
{
    respondedor() = std::move(r);
}

QMessageBox::StandardButton Dialogos::Muestra(QWidget* padre, const QString& texto, Icono icono,
                                              QMessageBox::StandardButtons botones,
                                              QMessageBox::StandardButton porOmision)
{
    ++abiertos;
    const struct Cuenta
    {
        ~Cuenta() { --abiertos; }
    } cuenta;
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
    // Buttons the language texts name.
    for (const auto& [boton, seccion, entrada] :
         {std::tuple{QMessageBox::Save, 0, 46}, std::tuple{QMessageBox::Discard, 0, 47},
          std::tuple{QMessageBox::Cancel, 2, 6}})
        if (QAbstractButton* b = caja.button(boton))
            b->setText(Texto(seccion, entrada));
    return QMessageBox::StandardButton(caja.exec());
}

void Dialogos::Error(QWidget* padre, const QString& modulo, const QString& rutina, long numero,
                     const QString& descripcion)
{
    Muestra(padre, TextoError(modulo, rutina, numero, descripcion), Icono::Aviso);
}

FinGuardado GuardaComparando(QWidget* padre, const QString& clave, const std::function<void(bool)>& escribe)
{
    try {
        escribe(true);
        return FinGuardado::Escrito;
    } catch (const ErrorDatos& e) {
        if (e.numero() != kErrRegistroCambiado && e.numero() != kErrRegistroEliminado)
            throw;
        switch (Dialogos::Muestra(padre, AvisoRegistroCambiado(clave, e.numero()), Icono::Pregunta,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            escribe(false);
            return FinGuardado::Escrito;
        case QMessageBox::No:
            return FinGuardado::Recargar;
        default:
            return FinGuardado::Cancelado;
        }
    }
}

QString LineaGuardado(const QString& clave)
{
    return Texto(0, 160) + QStringLiteral(": ") + clave + QStringLiteral(" (") +
           QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + u')';
}

} // namespace kem
