/*
 * Runs the password-change dialog. The menu sets Archivo and Algor, Prepara reads the stored
 * password into actual_, and only then is the window shown. Accept stays disabled until the new
 * password, trimmed, has kLargoClave characters. cmdAceptar_Click then checks the old password
 * against actual_ and the new one against the confirmation, and writes the new one with
 * EscribeContra.
 */
#include "FrmClave.h"

#include "Contrasenas.h"
#include "Dialogos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kem {

FrmClave::FrmClave(CanalMensajes& canal, QWidget* padre) : QDialog(padre), canal_(canal)
{
    setObjectName(QStringLiteral("FrmClave"));
    // Every box gets the password look, the 8-character limit and select-on-focus, so typing
    // replaces the whole preset text.
    auto caja = [this](const char* nombre, const QString& texto) {
        auto* c = new QLineEdit(texto, this);
        c->setObjectName(QLatin1String(nombre));
        ConfiguraCajaClave(c);
        SeleccionaAlEntrar(c);
        return c;
    };
    txtAnterior = caja("txtAnterior", {});
    txtNueva = caja("txtNueva", QStringLiteral("12345678"));
    txtConfirm = caja("txtConfirm", QStringLiteral("87654321"));
    Label1 = new QLabel(Texto(21, 2), this);
    Label2 = new QLabel(Texto(21, 3), this);
    Label3 = new QLabel(Texto(21, 4), this);
    cmdAceptar = new QPushButton(Texto(2, 5), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    // Only the textChanged handler below enables it, and txtNueva's initial text was set before
    // that connection, so the button starts disabled.
    cmdAceptar->setEnabled(false);
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(Texto(2, 6), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* capa = new QVBoxLayout(this);
    for (auto [etiqueta, c] : {std::pair{Label1, txtAnterior}, {Label2, txtNueva}, {Label3, txtConfirm}}) {
        capa->addWidget(etiqueta);
        capa->addWidget(c);
    }
    capa->addStretch();
    capa->addLayout(FilaBotones({cmdAceptar, cmdCancelar}));

    connect(txtNueva, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdAceptar->setEnabled(t.trimmed().size() == kLargoClave); });
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmClave::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FijaTamano(this, 3750, 3300);
}

bool FrmClave::Prepara()
{
    actual_ = LeeContra(Archivo, Algor, canal_);
    // kLeeContraErr marks a failed read; any other value, empty included, is taken as the current
    // password.
    return actual_ != kLeeContraErr;
}

void FrmClave::cmdAceptar_Click()
{
    // The comparison is exact: nothing is trimmed and case counts.
    if (txtAnterior->text() != actual_) {
        Dialogos::Muestra(this, Texto(21, 5), Icono::Aviso);
        return;
    }
    if (txtNueva->text() != txtConfirm->text()) {
        Dialogos::Muestra(this, Texto(21, 6), Icono::Aviso);
        return;
    }
    // On a failed write the dialog stays open and shows no box of its own.
    if (!EscribeContra(Archivo, txtNueva->text(), Algor, canal_))
        return;
    Dialogos::Muestra(this, Texto(21, 7), Icono::Informacion);
    accept();
}

} // namespace kem
