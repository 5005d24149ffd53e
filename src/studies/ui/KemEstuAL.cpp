#include "KemEstuAL.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

KemEstuAL::KemEstuAL(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoAtributosAnalitico().Piezas(), std::move(apertura), padre)
{
    construyeResultados();
    Inicia();
}

void KemEstuAL::construyeResultados()
{
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(120));
    g->setVerticalSpacing(Twips(90));
    // A formula line: a plain label kept with the results.
    auto formula = [&](const char* nombre) {
        auto* l = Rotulo(QString(), p);
        l->setObjectName(QLatin1String(nombre));
        etiquetas[QLatin1String(nombre)] = l;
        return l;
    };
    auto caja = [&](const char* nombre) {
        return CajaResultado(QLatin1String(nombre), p, 1600, Qt::AlignRight | Qt::AlignVCenter);
    };
    int f = 0;
    g->addWidget(formula("lblExacFor1"), f++, 0, 1, 4);
    g->addWidget(formula("lblExacFor2"), f, 0);
    g->addWidget(caja("lblExac"), f++, 1);
    g->addWidget(formula("lblRepeFor1"), f++, 0, 1, 4);
    g->addWidget(formula("lblRepeFor2"), f, 0);
    g->addWidget(caja("lblRepe"), f, 1);
    Label2 = Rotulo(QStringLiteral("% / TOL"), p, Qt::AlignRight | Qt::AlignVCenter);
    Label2->setObjectName(QStringLiteral("Label2"));
    g->addWidget(Label2, f, 2);
    g->addWidget(CajaResultado(QStringLiteral("lblRepeTol"), p, 1200), f++, 3);
    g->addWidget(formula("lblSigma"), f++, 0, 1, 4);
    g->addWidget(formula("lblTestFor1"), f++, 0, 1, 4);
    g->addWidget(formula("lblTestFor2"), f, 0);
    g->addWidget(caja("lblTest"), f, 1);
    g->addWidget(formula("lblTestFor3"), f++, 2, 1, 2);
    Label3_3 = Rotulo(Texto(18, 27), p, Qt::AlignRight | Qt::AlignVCenter);
    Label3_3->setObjectName(QStringLiteral("Label3_3"));
    g->addWidget(Label3_3, f, 0);
    g->addWidget(CajaResultado(QStringLiteral("Diagnostico2"), p, 3000), f++, 1, 1, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    v->addSpacing(Twips(120));
    ColocaDiagnostico(v, p);
    v->addStretch(1);
}

} // namespace kem
