#include "KemBiasT1.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

namespace {
constexpr int kSeccion = 25;
}

KemBiasT1::KemBiasT1(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoBiasT1().Piezas(), std::move(apertura), padre)
{
    construyeResultados();
    Inicia();
    setWindowTitle(Texto(kSeccion, 20) + QStringLiteral(". ") + Texto(kSeccion, 60) + u'.');
}

void KemBiasT1::construyeResultados()
{
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(150));
    g->setVerticalSpacing(Twips(45));
    const struct
    {
        int entrada;       // caption
        const char* valor; // result control
    } filas[] = {{62, "lblT1N"},          {10, "lblT1Ref"},   {9, "lblT1Tol"},  {17, "lblT1Media"},
                 {63, "lblT1DE"},         {64, "lblT1Sesgo"}, {65, "lblT1T"},   {32, "lblT1GL"},
                 {66, "lblT1P"},          {67, "lblT1Cg"},    {68, "lblT1Cgk"}, {73, "lblT1PctRep"},
                 {74, "lblT1PctRepSesgo"}};
    int f = 0;
    for (const auto& fila : filas) {
        g->addWidget(Rotulo(Texto(kSeccion, fila.entrada), p), f, 0);
        g->addWidget(CajaResultado(QLatin1String(fila.valor), p, 1700, Qt::AlignRight | Qt::AlignVCenter), f,
                     1);
        ++f;
    }
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addSpacing(Twips(150));
    // The verdict, in its colour.
    QLabel* veredicto = CajaResultado(QStringLiteral("lblT1Diag"), p, 6000);
    QFont fuente = veredicto->font();
    fuente.setBold(true);
    veredicto->setFont(fuente);
    v->addWidget(veredicto, 0, Qt::AlignLeft);
    v->addStretch(1);
    // The verdict is the only disposition: the frame's criteria label stays out of sight.
    Diagnostico->hide();
}

} // namespace kem
