#include "KemEstuX.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kem {

KemEstuX::KemEstuX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : SelectorMetodo(estado, std::move(db), QStringLiteral("KemEstuX"), padre)
{
    setWindowTitle(QStringLiteral("Seleccionar Método de Estudio Kem."));
    auto* v = new QVBoxLayout(this);
    QGroupBox* grupos[2] = {new QGroupBox(QStringLiteral("Variables"), this),
                            new QGroupBox(QStringLiteral("Atributos"), this)};
    QVBoxLayout* capas[2] = {new QVBoxLayout(grupos[0]), new QVBoxLayout(grupos[1])};
    // One choice across both groups: each group box alone would keep its own option checked.
    auto* exclusivas = new QButtonGroup(this);
    for (const MetodoEstudio* m : Ofrecidos()) {
        const int grupo = m->grupo == 0 ? 0 : 1;
        QRadioButton* o = AgregaOpcion(*m, m->textoOpcion, grupos[grupo]);
        capas[grupo]->addWidget(o);
        exclusivas->addButton(o);
    }
    auto opcion = [this](const char* nombre) { return findChild<QRadioButton*>(QLatin1String(nombre)); };
    OpCorto = opcion("OpCorto");
    OpLargo = opcion("OpLargo");
    OpAnova = opcion("OpAnova");
    OpAtrCorto = opcion("OpAtrCorto");
    OpAtrRisk = opcion("OpAtrRisk");
    OpAtrAnali = opcion("OpAtrAnali");
    OpLargo->setChecked(true);
    v->addWidget(grupos[0]);
    v->addWidget(grupos[1]);
    v->addLayout(FilaBotones({CreaAceptar(Texto(2, 5))}));
    FijaTamano(this, 4800, 4300);
}

} // namespace kem
