/*
 * Asks for the password at login. On Accept it reloads the read and write passwords into the
 * shared EstadoGlobal, then sets NivelAcceso from the typed text. If the passwords cannot be
 * loaded, the dialog ends with FaltaArchivo. An unknown password keeps it open with a warning and
 * the text selected for retyping; Cancel rejects.
 */
#include "FrmContra.h"

#include "Arranque.h"
#include "Contrasenas.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kem {

FrmContra::FrmContra(EstadoGlobal& estado, CanalMensajes& canal, QWidget* padre)
    : QDialog(padre), estado_(estado), canal_(canal)
{
    setObjectName(QStringLiteral("FrmContra"));
    setWindowTitle(Texto(21, 8));
    Label1 = new QLabel(Texto(21, 9), this);
    txtContra = new QLineEdit(this);
    txtContra->setObjectName(QStringLiteral("txtContra"));
    ConfiguraCajaClave(txtContra);
    cmdAceptar = new QPushButton(Texto(2, 5), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(Texto(2, 6), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Label1);
    capa->addWidget(txtContra);
    capa->addStretch();
    capa->addLayout(FilaBotones({cmdAceptar, cmdCancelar}));

    connect(cmdAceptar, &QPushButton::clicked, this, &FrmContra::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijaTamano(this, 3195, 1800);
    CentraEnPantalla(this);
}

void FrmContra::cmdAceptar_Click()
{
    // The passwords are read again on every click, so changes to the file are picked up without
    // reopening the dialog.
    if (!LeeClaves(estado_, canal_)) {
        done(FaltaArchivo);
        return;
    }
    // NivelAcceso is written before it is checked, so an unknown password leaves it empty in the
    // shared state.
    estado_.NivelAcceso = NivelDeClave(txtContra->text(), estado_.ClaveLectura, estado_.ClaveEscritura);
    if (estado_.NivelAcceso.isEmpty()) {
        Dialogos::Muestra(this, Texto(21, 10), Icono::Aviso);
        // Focus and selection let the user type straight over the wrong password.
        txtContra->setFocus();
        txtContra->selectAll();
        return;
    }
    accept();
}

} // namespace kem
