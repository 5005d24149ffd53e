#include "KemLine2.h"

#include "Linealidad.h"
#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

namespace {
constexpr int kSeccion = 75;

QLabel* Negrita(QLabel* l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

KemLine2::KemLine2(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoLinealidad().Piezas(), std::move(apertura), padre)
{
    construyeResultados();
    Inicia();
    setWindowTitle(Texto(kSeccion, 44));
}

void KemLine2::construyeResultados()
{
    // On the left the fitted line, its tests and the linearity, each under a heading; on the right
    // the bias of each part and their average. The verdict under both.
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    h->setSpacing(Twips(480));
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(120));
    g->setVerticalSpacing(Twips(30));
    const struct
    {
        int entrada; // caption; a heading when 'caja' is null
        const char* caja;
    } filas[] = {{15, nullptr},      {51, "lblLnPendiente"}, {52, "lblLnOrdenada"},   {53, "lblLnS"},
                 {54, "lblLnR2"},    {20, nullptr},          {55, "lblLnTPend"},      {56, "lblLnTOrd"},
                 {57, "lblLnTCrit"}, {16, nullptr},          {58, "lblLnLinealidad"}, {59, "lblLnPctLin"}};
    int f = 0;
    for (const auto& fila : filas) {
        if (!fila.caja) {
            if (f > 0)
                g->setRowMinimumHeight(f++, Twips(90));
            g->addWidget(Negrita(Rotulo(Texto(kSeccion, fila.entrada), p)), f++, 0, 1, 2);
            continue;
        }
        g->addWidget(Rotulo(Texto(kSeccion, fila.entrada) + u':', p), f, 0);
        g->addWidget(CajaResultado(QLatin1String(fila.caja), p, 1500, derecha), f++, 1);
    }
    h->addLayout(g);

    // The biases: one box per part (those beyond the parts used stay blank), then the average.
    auto* s = new QGridLayout;
    s->setHorizontalSpacing(Twips(120));
    s->setVerticalSpacing(Twips(30));
    s->addWidget(Negrita(Rotulo(Texto(kSeccion, 61), p)), 0, 0, 1, 2);
    for (int i = 0; i < lin::kMaxPartes; ++i) {
        s->addWidget(Rotulo(Texto(kSeccion, 1) + u' ' + QString::number(i + 1) + u':', p), i + 1, 0);
        s->addWidget(CajaResultado(QStringLiteral("lblLnSesgo(%1)").arg(i), p, 1500, derecha), i + 1, 1);
    }
    s->setRowMinimumHeight(lin::kMaxPartes + 1, Twips(90));
    s->addWidget(Rotulo(Texto(kSeccion, 60) + u':', p), lin::kMaxPartes + 2, 0);
    s->addWidget(CajaResultado(QStringLiteral("lblLnSesgoProm"), p, 1500, derecha), lin::kMaxPartes + 2, 1);
    h->addLayout(s);
    h->addStretch(1);
    v->addLayout(h);
    v->addSpacing(Twips(120));
    ColocaDiagnostico(v, p);
    v->addStretch(1);
}

} // namespace kem
