#include "KemStab2.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

namespace {
constexpr int kSeccion = 19;
}

KemStab2::KemStab2(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoEstabilidad().Piezas(), std::move(apertura), padre)
{
    construyeLecturas();
    construyeResultados();
    Inicia();
    setWindowTitle(Texto(kSeccion, 20));
}

void KemStab2::construyeLecturas()
{
    QWidget* p = Pagina(RolPestana::Lecturas);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(90));
    g->setVerticalSpacing(Twips(30));
    g->addWidget(Rotulo(Texto(kSeccion, 26) + u':', p, Qt::AlignRight | Qt::AlignVCenter), 0, 0);
    g->addWidget(CajaResultado(QStringLiteral("lblXAvg"), p, 1500, Qt::AlignRight | Qt::AlignVCenter), 0, 1);
    g->addWidget(Rotulo(Texto(kSeccion, 27) + u':', p, Qt::AlignRight | Qt::AlignVCenter), 1, 0);
    g->addWidget(CajaResultado(QStringLiteral("lblRAvg"), p, 1500, Qt::AlignRight | Qt::AlignVCenter), 1, 1);
    auto* h = FilaBajoRejilla();
    h->addSpacing(Twips(150));
    h->addLayout(g);
    h->addStretch(1);
}

void KemStab2::construyeResultados()
{
    // Each chart: its heading, the two limits (caption, formula, value) and its verdict; then sigma
    // and its per cent of the tolerance.
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(120));
    g->setVerticalSpacing(Twips(45));
    auto rotulo = [&](const char* nombre, const QString& texto) {
        QLabel* l = Rotulo(texto, p);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    auto negrita = [](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    int f = 0;
    const struct
    {
        const char* titulo;
        int entradaTitulo;
        const char* limites[2][4]; // caption, its entry as text, formula, value
        const char* veredicto;
    } graficas[] = {
        {"lblX",
         28,
         {{"lblXLICFor", "29", "lblXLICFor2", "lblXLIC"}, {"lblXLSCFor", "30", "lblXLSCFor2", "lblXLSC"}},
         "lblXDiag"},
        {"lblR",
         31,
         {{"lblRLICFor", "32", "lblRLICFor2", "lblRLIC"}, {"lblRLSCFor", "33", "lblRLSCFor2", "lblRLSC"}},
         "lblRDiag"}};
    for (const auto& gr : graficas) {
        g->addWidget(negrita(rotulo(gr.titulo, Texto(kSeccion, gr.entradaTitulo))), f++, 0, 1, 3);
        for (const auto& lim : gr.limites) {
            g->addWidget(rotulo(lim[0], Texto(kSeccion, QString::fromLatin1(lim[1]).toInt())), f, 0);
            g->addWidget(CajaResultado(QLatin1String(lim[2]), p, 3600), f, 1);
            g->addWidget(CajaResultado(QLatin1String(lim[3]), p, 1500, Qt::AlignRight | Qt::AlignVCenter), f,
                         2);
            ++f;
        }
        QLabel* veredicto = negrita(CajaResultado(QLatin1String(gr.veredicto), p, 4000));
        g->addWidget(veredicto, f++, 0, 1, 3, Qt::AlignLeft);
        g->setRowMinimumHeight(f++, Twips(120));
    }
    g->addWidget(rotulo("lblRDSFor", Texto(kSeccion, 35)), f, 0);
    g->addWidget(CajaResultado(QStringLiteral("lblRDSFor2"), p, 3600), f, 1);
    g->addWidget(CajaResultado(QStringLiteral("lblRDS"), p, 1500, Qt::AlignRight | Qt::AlignVCenter), f, 2);
    ++f;
    g->addWidget(rotulo("Label3_28", QStringLiteral("% / TOL")), f, 0);
    g->addWidget(CajaResultado(QStringLiteral("lblRDSTol"), p, 1500, Qt::AlignRight | Qt::AlignVCenter), f,
                 2);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    v->addStretch(1);
    // The two verdicts are the disposition: the frame's criteria label stays out of sight.
    Diagnostico->hide();
}

} // namespace kem
