#include "KemEstuA.h"

#include "Anova.h"
#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

KemEstuA::KemEstuA(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoAnova().Piezas(), std::move(apertura), padre)
{
    construyeResultados();
    Inicia();
}

void KemEstuA::construyeResultados()
{
    QWidget* p = Pagina(RolPestana::Resultados);
    for (int i = 0; i < 22; ++i) {
        Label3[i] = Rotulo(Texto(9, 51 + i), p, Qt::AlignCenter);
        Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
    }
    auto* v = new QVBoxLayout(p);

    // The ANOVA table: source, degrees of freedom, sums of squares, mean squares, F.
    auto* ga = new QGridLayout;
    ga->setHorizontalSpacing(Twips(120));
    ga->setVerticalSpacing(Twips(45));
    Label3[0]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    ga->addWidget(Label3[0], 0, 0, 2, 1);
    ga->addWidget(Label3[1], 0, 1);
    ga->addWidget(Label3[2], 1, 1);
    ga->addWidget(Label3[3], 0, 2);
    ga->addWidget(Label3[4], 1, 2);
    Label3[5]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Label3[6]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    ga->addWidget(Label3[5], 0, 3, 2, 1);
    ga->addWidget(Label3[6], 0, 4, 2, 1);
    for (int i = 0; i < 5; ++i) {
        Label3[7 + i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ga->addWidget(Label3[7 + i], i + 2, 0);
        ga->addWidget(CajaResultado(ControlAnova("lblGL", i), p, 900, Qt::AlignRight | Qt::AlignVCenter),
                      i + 2, 1);
        ga->addWidget(CajaResultado(ControlAnova("lblSS", i), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                      i + 2, 2);
        if (i < 4)
            ga->addWidget(CajaResultado(ControlAnova("lblMS", i), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                          i + 2, 3);
    }
    ga->addWidget(CajaResultado(QStringLiteral("lblF"), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                  kFuenteInteraccion + 2, 4);
    ga->setColumnStretch(5, 1);
    v->addLayout(ga);
    v->addSpacing(Twips(240));

    // The variance components.
    auto* gc = new QGridLayout;
    gc->setHorizontalSpacing(Twips(120));
    gc->setVerticalSpacing(Twips(45));
    auto* nSigma = Rotulo(Texto(9, 73), p, Qt::AlignCenter);
    nSigma->setObjectName(QStringLiteral("lblNsig"));
    etiquetas[QStringLiteral("lblNsig")] = nSigma;
    gc->addWidget(Label3[12], 0, 1);
    gc->addWidget(Label3[13], 0, 2);
    gc->addWidget(nSigma, 0, 3);
    gc->addWidget(Label3[14], 0, 4);
    gc->addWidget(Label3[15], 0, 5);
    for (int i = 0; i < 5; ++i) {
        Label3[16 + i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        gc->addWidget(Label3[16 + i], i + 1, 0);
        int c = 1;
        for (const char* nombre : {"lblVar", "lblDE", "lblNDE"})
            gc->addWidget(CajaResultado(ControlAnova(nombre, i), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                          i + 1, c++);
        gc->addWidget(CajaResultado(ControlAnova("lblPV", i), p, 1100, Qt::AlignRight | Qt::AlignVCenter),
                      i + 1, c++);
        gc->addWidget(CajaResultado(ControlAnova("lblPC", i), p, 1100, Qt::AlignRight | Qt::AlignVCenter),
                      i + 1, c++);
    }
    // Total variation under the deviations, the distinct categories beside it.
    Label3[21]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gc->addWidget(Label3[21], 7, 0, 1, 2);
    gc->addWidget(CajaResultado(QStringLiteral("lblTV"), p, 1400, Qt::AlignRight | Qt::AlignVCenter), 7, 2);
    gc->addWidget(CajaResultado(QStringLiteral("lblNTV"), p, 1400, Qt::AlignRight | Qt::AlignVCenter), 7, 3);
    gc->addWidget(Rotulo(Texto(9, 79), p, Qt::AlignRight | Qt::AlignVCenter), 7, 4);
    gc->addWidget(CajaResultado(QStringLiteral("lblNDC"), p, 1100, Qt::AlignRight | Qt::AlignVCenter), 7, 5);
    gc->setRowMinimumHeight(6, Twips(120));
    gc->setColumnStretch(6, 1);
    v->addLayout(gc);
    v->addStretch(1);

    ColocaDiagnostico(v, p);
}

} // namespace kem
