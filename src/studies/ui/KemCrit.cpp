#include "KemCrit.h"

#include "Criterios.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kem {

namespace {

const QString kModulo = QStringLiteral("KemCrit");

void PintaFondo(QLineEdit* caja, quint32 rgb)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(QRgb(0xFF000000u | rgb)));
    p.setColor(QPalette::Text, Qt::black);
    caja->setPalette(p);
}

} // namespace

KemCrit::KemCrit(EstadoGlobal& estado, QWidget* padre) : QWidget(padre, Qt::Window), estado_(estado)
{
    setObjectName(kModulo);
    setWindowTitle(Texto(11, 0));

    opTol = new QRadioButton(Texto(11, 1), this);
    opTol->setObjectName(QStringLiteral("opTol"));
    opVT = new QRadioButton(Texto(11, 2), this);
    opVT->setObjectName(QStringLiteral("opVT"));
    opVT->setChecked(true);

    Label1 = new QLabel(Texto(11, 3), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = new QLabel(Texto(11, 4), this);
    Label2->setAlignment(Qt::AlignCenter);

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(Label1, 0, 0);
    rejilla->addWidget(Label2, 0, 1);
    // Row colours: good, doubtful, then bad.
    const quint32 colores[4] = {kColorBueno, kColorDudoso, kColorMalo, kColorMalo};
    for (int i = 0; i < 4; ++i) {
        txtPorc[i] = new QLineEdit(this);
        txtPorc[i]->setObjectName(QStringLiteral("txtPorc%1").arg(i));
        txtPorc[i]->setMaxLength(7);
        txtDisp[i] = new QLineEdit(this);
        txtDisp[i]->setObjectName(QStringLiteral("txtDisp%1").arg(i));
        txtDisp[i]->setMaxLength(15);
        for (QLineEdit* caja : {txtPorc[i], txtDisp[i]}) {
            caja->setAlignment(Qt::AlignCenter);
            PintaFondo(caja, colores[i]);
        }
        rejilla->addWidget(txtPorc[i], i + 1, 0);
        rejilla->addWidget(txtDisp[i], i + 1, 1);
    }
    rejilla->setColumnStretch(0, 2);
    rejilla->setColumnStretch(1, 3);

    bAceptar = new QPushButton(Texto(2, 5), this);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    bAceptar->setDefault(true);
    connect(bAceptar, &QPushButton::clicked, this, &KemCrit::bAceptar_Click);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(opTol);
    capa->addWidget(opVT);
    capa->addSpacing(Twips(120));
    capa->addLayout(rejilla);
    capa->addStretch();
    capa->addLayout(FilaBotones({bAceptar}));
    FijaTamano(this, 4800, 3600);
}

void KemCrit::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Read the file each time the window is opened, not when it comes back from the taskbar.
    if (!evento->spontaneous())
        Form_Activate();
}

void KemCrit::Form_Activate()
{
    Criterios c;
    const ErrorArchivo e = LeeCriterios(estado_.RutaConfig + kArchivoCriterios, c);
    if (e.numero == kErrNoEncontrado)
        return;
    if (e.hay()) {
        Dialogos::Error(this, kModulo, QStringLiteral("Form_Activate"), e.numero, e.descripcion);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const bool hay = i < c.filas.size();
        txtPorc[i]->setText(hay ? c.filas[i].textoLimite : QString());
        txtDisp[i]->setText(hay ? c.filas[i].disposicion : QString());
    }
    (c.base == kBaseTolerancia ? opTol : opVT)->setChecked(true);
}

void KemCrit::bAceptar_Click()
{
    Criterios c;
    for (int i = 0; i < 4; ++i)
        c.filas.append({LimiteTecleado(txtPorc[i]->text()), QString(), txtDisp[i]->text()});
    c.base = opTol->isChecked() ? kBaseTolerancia : kBaseVariacionTotal;
    const ErrorArchivo e = GuardaCriterios(estado_.RutaConfig + kArchivoCriterios, c);
    if (e.hay()) {
        Dialogos::Error(this, kModulo, QStringLiteral("bAceptar"), e.numero, e.descripcion);
        return;
    }
    close();
}

} // namespace kem
