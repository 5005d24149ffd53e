#include "KemEstuAC.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

KemEstuAC::KemEstuAC(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoAtributosCorto().Piezas(), std::move(apertura), padre)
{
    construyeResultados();
    Inicia();
}

void KemEstuAC::construyeResultados()
{
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(240));
    g->setVerticalSpacing(Twips(120));
    int fila = 0;
    for (const auto& [nombre, entrada] :
         {std::pair{"lblRepetiA", 24}, {"lblRepetiB", 25}, {"lblConcuerda", 26}}) {
        g->addWidget(Rotulo(Texto(17, entrada), p), fila, 0);
        g->addWidget(CajaResultado(QLatin1String(nombre), p, 1500), fila, 1);
        g->addWidget(Rotulo(QStringLiteral("%"), p), fila++, 2);
    }
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    v->addSpacing(Twips(240));
    v->addWidget(Rotulo(Texto(17, 27), p));
    ColocaDiagnostico(v, p);
    v->addStretch(1);
}

} // namespace kem
