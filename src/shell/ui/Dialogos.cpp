/*
 * Sends every message box through Dialogos::Muestra, which counts the boxes open and, when a test
 * answerer is installed, returns its answer instead of showing a window. GuardaComparando builds
 * the save-conflict flow on top of that. It first writes with Pregunta and turns a field conflict,
 * a changed record or a deleted record into a Yes/No/Cancel question, then writes again with Mios
 * or Suyos according to the answer. escribeSinBloqueo turns a locked record into a warning at each
 * attempt. LineaGuardado gives the status text shown after a save.
 */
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
// Shared by every call of Muestra; nested boxes each add one.
int abiertos = 0;

Dialogos::Respondedor& respondedor()
{
    // Constructed on first use and empty until PonRespondedor installs an answerer.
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
    // The destructor lowers the count on every exit: the answerer's return, the box's return and
    // any exception.
    const struct Cuenta
    {
        ~Cuenta() { --abiertos; }
    } cuenta;
    // With an answerer no window is built; the buttons and the default are passed along for the
    // test to choose from.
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
    // NoButton leaves the choice of default button to QMessageBox.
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

namespace {
// A save that found the record locked by another user is said, never left waiting.
bool escribeSinBloqueo(QWidget* padre, const QString& clave,
                       const std::function<void(ResuelveConflictos)>& escribe, ResuelveConflictos r)
{
    // Every other error reaches the caller untouched, including other ErrorDatos numbers.
    try {
        escribe(r);
        return true;
    } catch (const ErrorDatos& e) {
        if (e.numero() != kErrRegistroBloqueado)
            throw;
        Dialogos::Muestra(padre, AvisoRegistroBloqueado(clave), Icono::Aviso);
        return false;
    }
}
} // namespace

// conflicto tells a field conflict, where No still writes with Suyos, from a changed or deleted
// record, where No writes nothing and only reloads.
FinGuardado GuardaComparando(QWidget* padre, const QString& clave,
                             const std::function<void(ResuelveConflictos)>& escribe)
{
    bool conflicto = false;
    QString pregunta;
    try {
        // A locked record on this first attempt ends as Cancelado without asking anything.
        return escribeSinBloqueo(padre, clave, escribe, ResuelveConflictos::Pregunta)
                   ? FinGuardado::Escrito
                   : FinGuardado::Cancelado;
    } catch (const ErrorConflicto& e) {
        pregunta = AvisoConflicto(clave, e.campos());
        conflicto = true;
    } catch (const ErrorDatos& e) {
        // Other error numbers are rethrown before any question is shown.
        if (e.numero() != kErrRegistroCambiado && e.numero() != kErrRegistroEliminado)
            throw;
        pregunta = AvisoRegistroCambiado(clave, e.numero());
    }
    // Cancel is the default button, and any answer other than Yes or No ends as Cancelado.
    switch (Dialogos::Muestra(padre, pregunta, Icono::Pregunta,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return escribeSinBloqueo(padre, clave, escribe, ResuelveConflictos::Mios) ? FinGuardado::Escrito
                                                                                  : FinGuardado::Cancelado;
    case QMessageBox::No:
        // Fields both changed keep the other user's values; this user's other changes are written.
        if (conflicto && !escribeSinBloqueo(padre, clave, escribe, ResuelveConflictos::Suyos))
            return FinGuardado::Cancelado;
        return FinGuardado::Recargar;
    default:
        return FinGuardado::Cancelado;
    }
}

QString LineaGuardado(const QString& clave)
{
    // For clave "A12" at 14:05:09 this gives language text 160 of section 0, then ": A12
    // (14:05:09)".
    return Texto(0, 160) + QStringLiteral(": ") + clave + QStringLiteral(" (") +
           QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + u')';
}

} // namespace kem
