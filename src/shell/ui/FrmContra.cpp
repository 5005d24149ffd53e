#include "FrmContra.h"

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

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Label1);
    capa->addWidget(txtContra);
    capa->addStretch();
    capa->addLayout(botones);

    connect(cmdAceptar, &QPushButton::clicked, this, &FrmContra::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijaTamano(this, 3195, 1800);
    CentraEnPantalla(this);
}

void FrmContra::cmdAceptar_Click()
{
    struct
    {
        const QString& archivo;
        int algoritmo;
        QString& destino;
    } claves[] = {{kArchivoClaveBD, 1, estado_.ClaveBD},
                  {kArchivoClaveLectura, 1, estado_.ClaveLectura},
                  {kArchivoClaveEscritura, 2, estado_.ClaveEscritura}};
    for (auto& c : claves) {
        c.destino = LeeContra(estado_.RutaConfig + c.archivo, c.algoritmo, canal_);
        if (c.destino == kLeeContraErr) {
            done(FaltaArchivo);
            return;
        }
    }
    estado_.NivelAcceso = NivelDeClave(txtContra->text(), estado_.ClaveLectura, estado_.ClaveEscritura);
    if (estado_.NivelAcceso.isEmpty()) {
        Dialogos::Muestra(this, Texto(21, 10), Icono::Aviso);
        txtContra->setFocus();
        txtContra->selectAll();
        return;
    }
    accept();
}

} // namespace kem
