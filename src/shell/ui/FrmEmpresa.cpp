/*
 * Edits the company name held in EstadoGlobal. The box starts with the current name and takes at
 * most 80 characters. On Accept the name loses its trailing blanks and is saved under the
 * configuration path, and only after a successful save does it replace NombreEmpresa. A failed
 * save reports error 75 with the file path and keeps the dialog open.
 */
#include "FrmEmpresa.h"

#include "Arranque.h"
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

FrmEmpresa::FrmEmpresa(EstadoGlobal& estado, QWidget* padre) : QDialog(padre), estado_(estado)
{
    setObjectName(QStringLiteral("FrmEmpresa"));
    setWindowTitle(Texto(70, 0));
    Label1 = new QLabel(Texto(70, 1), this);
    Label1->setWordWrap(true);
    txtEmpresa = new QLineEdit(estado.NombreEmpresa, this);
    txtEmpresa->setObjectName(QStringLiteral("txtEmpresa"));
    txtEmpresa->setMaxLength(80);
    cmdAceptar = new QPushButton(Texto(2, 5), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(Texto(2, 6), this);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Label1);
    capa->addWidget(txtEmpresa);
    capa->addLayout(FilaBotones({cmdAceptar, cmdCancelar}));
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmEmpresa::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijaTamano(this, 6000, 1800);
}

void FrmEmpresa::cmdAceptar_Click()
{
    QString nombre = txtEmpresa->text();
    // Only trailing spaces go; leading blanks stay, so " Sur  " is saved as " Sur".
    while (nombre.endsWith(u' '))
        nombre.chop(1);
    QString error;
    // Saving before touching estado_ leaves the shared name unchanged when the file cannot be
    // written.
    if (!GuardaNombreEmpresa(estado_.RutaConfig, nombre, &error)) {
        Dialogos::Error(this, QStringLiteral("FrmEmpresa"), QStringLiteral("cmdAceptar"), 75,
                        estado_.RutaConfig + kArchivoEmpresa + QStringLiteral(": ") + error);
        return;
    }
    estado_.NombreEmpresa = nombre;
    accept();
}

} // namespace kem
