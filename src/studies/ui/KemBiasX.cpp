#include "KemBiasX.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kem {

KemBiasX::KemBiasX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : SelectorMetodo(estado, std::move(db), QStringLiteral("KemBiasX"), padre)
{
    setWindowTitle(QStringLiteral("Seleccionar Método de Estudio del Bias"));
    auto* v = new QVBoxLayout(this);
    // The option texts are those of the worksheets' captions.
    for (const MetodoEstudio* m : Ofrecidos()) {
        const int entrada = m->definicion ? m->definicion().entradaMetodo : -1;
        v->addWidget(AgregaOpcion(*m, entrada >= 0 ? Texto(25, entrada) : m->textoOpcion, this));
    }
    OpMI = findChild<QRadioButton*>(QStringLiteral("OpMI"));
    OpGC = findChild<QRadioButton*>(QStringLiteral("OpGC"));
    OpT1 = findChild<QRadioButton*>(QStringLiteral("OpT1"));
    if (OpGC)
        OpGC->setChecked(true);
    v->addSpacing(Twips(120));
    v->addLayout(FilaBotones({CreaAceptar(QStringLiteral("Aceptar"))}));
    FijaTamano(this, 4800, 2600);
}

} // namespace kem
