#include "KemEstuAHT.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

namespace {

QString Control(const char* nombre, int i)
{
    return QLatin1String(nombre) + u'(' + QString::number(i) + u')';
}

QLabel* Titulo(const QString& texto, QWidget* padre)
{
    QLabel* l = Rotulo(texto, padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

KemEstuAHT::KemEstuAHT(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoRiesgo().Piezas(), std::move(apertura), padre)
{
    lblMetodo->setText(Texto(23, 15));
    construyeResultados();
    Inicia();
}

void KemEstuAHT::construyeResultados()
{
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    v->addLayout(h);
    auto caja = [&](const QString& nombre, int ancho = 1000) {
        return CajaResultado(nombre, p, ancho, Qt::AlignCenter);
    };
    auto rotulo = [&](int entrada, int tip = 0) {
        QLabel* l = Rotulo(Texto(23, entrada), p);
        if (tip)
            l->setToolTip(Texto(23, tip));
        return l;
    };

    // Each appraiser within himself and against the reference.
    auto* ga = new QGridLayout;
    ga->setHorizontalSpacing(Twips(90));
    ga->setVerticalSpacing(Twips(30));
    for (int k = 0; k < 3; ++k)
        ga->addWidget(Rotulo(Texto(23, 2 + k), p, Qt::AlignCenter), 0, 1 + k);
    int fila = 1;
    const char* dentro[3] = {"lblA", "lblB", "lblC"};
    const char* contra[3] = {"lblAR", "lblBR", "lblCR"};
    ga->addWidget(Titulo(Texto(23, 16), p), fila++, 0, 1, 4);
    const int filasDentro[4] = {5, 11, 12, 13};
    for (int i = 0; i < 4; ++i, ++fila) {
        ga->addWidget(rotulo(filasDentro[i], i == 0 ? 31 : 0), fila, 0);
        for (int k = 0; k < 3; ++k) {
            QLabel* l = caja(Control(dentro[k], i + 1));
            if (i == 0)
                l->setToolTip(Texto(23, 22));
            ga->addWidget(l, fila, 1 + k);
        }
    }
    ga->setRowMinimumHeight(fila++, Twips(120));
    ga->addWidget(Titulo(Texto(23, 17), p), fila++, 0, 1, 4);
    const int filasContra[9] = {5, 11, 12, 13, 6, 7, 8, 9, 10};
    const int tipsRotulo[9] = {31, 0, 0, 0, 32, 33, 0, 0, 0};
    const int tipsCaja[9] = {23, 0, 0, 0, 24, 25, 26, 27, 28};
    for (int i = 0; i < 9; ++i, ++fila) {
        ga->addWidget(rotulo(filasContra[i], tipsRotulo[i]), fila, 0);
        for (int k = 0; k < 3; ++k) {
            QLabel* l = caja(Control(contra[k], i + 1));
            if (tipsCaja[i])
                l->setToolTip(Texto(23, tipsCaja[i]));
            ga->addWidget(l, fila, 1 + k);
        }
    }
    h->addLayout(ga);
    h->addSpacing(Twips(360));

    // All appraisers, the kappas and the signal detection.
    auto* d = new QVBoxLayout;
    auto* gt = new QHBoxLayout;
    gt->addWidget(rotulo(1));
    gt->addWidget(caja(QStringLiteral("lblTotInsp"), 800));
    gt->addStretch(1);
    d->addLayout(gt);
    d->addSpacing(Twips(90));
    auto* gs = new QGridLayout;
    gs->setHorizontalSpacing(Twips(90));
    gs->setVerticalSpacing(Twips(30));
    gs->addWidget(Titulo(Texto(23, 18), p), 0, 0);
    gs->addWidget(Rotulo(Texto(23, 19), p, Qt::AlignCenter), 0, 1);
    gs->addWidget(Rotulo(Texto(23, 17), p, Qt::AlignCenter), 0, 2);
    const int filasSistema[4] = {14, 11, 12, 13};
    for (int i = 0; i < 4; ++i) {
        gs->addWidget(rotulo(filasSistema[i]), i + 1, 0);
        QLabel* s = caja(Control("lblS", i + 1), 1100);
        QLabel* sr = caja(Control("lblSR", i + 1), 1100);
        if (i == 0) {
            s->setToolTip(Texto(23, 29));
            sr->setToolTip(Texto(23, 30));
        }
        gs->addWidget(s, i + 1, 1);
        gs->addWidget(sr, i + 1, 2);
    }
    d->addLayout(gs);
    d->addSpacing(Twips(150));

    d->addWidget(Titulo(Texto(23, 20), p));
    auto* gk = new QGridLayout;
    gk->setHorizontalSpacing(Twips(90));
    gk->setVerticalSpacing(Twips(30));
    const char* kappas[6] = {"lblKAB", "lblKBC", "lblKAC", "lblKAR", "lblKBR", "lblKCR"};
    const char* nombres[6] = {"Kappa A - B",   "Kappa B - C",   "Kappa A - C",
                              "Kappa A - Ref", "Kappa B - Ref", "Kappa C - Ref"};
    for (int i = 0; i < 6; ++i) {
        gk->addWidget(Rotulo(QLatin1String(nombres[i]), p), i % 3, (i / 3) * 2);
        gk->addWidget(caja(QLatin1String(kappas[i]), 800), i % 3, (i / 3) * 2 + 1);
    }
    d->addLayout(gk);
    d->addSpacing(Twips(150));

    d->addWidget(Titulo(Texto(23, 21), p));
    const char* formulas[3] = {"dLSL =", "dUSL =", "%GRR ="};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = Rotulo(QLatin1String(formulas[i]), p);
        l->setObjectName(Control("Label4", i));
        etiquetas[Control("Label4", i)] = l;
        if (i < 2) {
            d->addWidget(l);
        } else {
            l->setWordWrap(true);
            auto* hg = new QHBoxLayout;
            hg->addWidget(l, 1);
            QLabel* grr = caja(QStringLiteral("lblGRR"), 1000);
            QFont f = grr->font();
            f.setBold(true);
            grr->setFont(f);
            hg->addWidget(grr, 0, Qt::AlignTop);
            d->addLayout(hg);
        }
    }
    d->addStretch(1);
    h->addLayout(d, 1);
    v->addStretch(1);
    ColocaDiagnostico(v, p);
}

} // namespace kem
