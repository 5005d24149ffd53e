#include "KemEstuL.h"

#include "Hoja.h"
#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

KemEstuL::KemEstuL(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoMediasRangos().Piezas(), std::move(apertura), padre)
{
    construyeLecturas();
    construyeResultados();
    Inicia();
}

void KemEstuL::construyeLecturas()
{
    // The three ranges in two rows beside the step buttons, each box wide enough for its caption
    // and a number of five whole digits and eight decimals.
    QWidget* p = Pagina(RolPestana::Lecturas);
    const QString numero = QStringLiteral(" -00000.00000000");
    // Before the first computation a box shows 'inicial'; after it, 'rotulo' and the number.
    auto caja = [&](const char* nombre, int inicial, int rotulo) {
        QLabel* l = CajaResultado(QLatin1String(nombre), p, 1500);
        l->setText(Texto(9, inicial));
        AnchoParaTextos(l, {Texto(9, rotulo) + numero, Texto(9, rotulo) + u' ' + TextoNoCalculable()});
        return l;
    };
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(150));
    g->setVerticalSpacing(Twips(30));
    g->addWidget(caja("lblRM", 35, 77), 0, 0);
    g->addWidget(caja("lblRP", 75, 75), 0, 1, 1, 2);
    g->addWidget(caja("lblRO", 34, 76), 1, 0);
    g->addWidget(Rotulo(Texto(9, 36) + u':', p, Qt::AlignRight | Qt::AlignVCenter), 1, 1);
    QLabel* lc = CajaResultado(QStringLiteral("lblLC"), p, 1200);
    AnchoParaTextos(lc, {numero, TextoNoCalculable()});
    g->addWidget(lc, 1, 2);
    auto* h = FilaBajoRejilla();
    h->addSpacing(Twips(150));
    h->addLayout(g);
    h->addStretch(1);
}

void KemEstuL::construyeResultados()
{
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(150));
    g->addWidget(Rotulo(Texto(9, 47), p, Qt::AlignCenter), 0, 2);
    g->addWidget(Rotulo(Texto(9, 48), p, Qt::AlignCenter), 0, 3);
    const struct
    {
        int entrada;
        const char* base;
    } filas[] = {{37, "lblRepe"}, {38, "lblRepro"}, {39, "lblKem"}, {40, "lblVarPro"}, {41, "lblVarTot"}};
    int f = 1;
    for (const auto& fila : filas) {
        const QString base = QLatin1String(fila.base);
        g->addWidget(Rotulo(Texto(9, fila.entrada), p), f, 0);
        g->addWidget(CajaResultado(base, p, 1500), f, 1);
        g->addWidget(CajaResultado(base + QStringLiteral("Tol"), p, 1500), f, 2);
        g->addWidget(CajaResultado(base + QStringLiteral("Var"), p, 1500), f, 3);
        ++f;
    }
    g->setColumnStretch(0, 1);
    v->addLayout(g);
    v->addSpacing(Twips(200));

    // The formulas with their operands.
    auto* fg = new QGridLayout;
    fg->setHorizontalSpacing(Twips(90));
    QFont fijo(QStringLiteral("Liberation Mono"));
    fijo.setStyleHint(QFont::Monospace);
    int r = 0;
    auto formula = [&](const QString& texto, std::initializer_list<const char*> partes) {
        auto* t = Rotulo(texto, p);
        t->setFont(fijo);
        fg->addWidget(t, r++, 0, 1, 9);
        int c = 0;
        for (const char* parte : partes) {
            const QString s = QLatin1String(parte);
            if (s.size() <= 2)
                fg->addWidget(Rotulo(s, p, Qt::AlignCenter), r, c++);
            else
                fg->addWidget(CajaResultado(s, p, 1500), r, c++);
        }
        ++r;
    };
    formula(Texto(9, 42), {"=", "LRepeR", "x", "LRepeK1"});
    formula(Texto(9, 43) + u' ' + Texto(9, 80),
            {"=", "LReproX2", "x", "LReproK22", "-", "LReproVE2", "/", "LRepronxr"});
    formula(Texto(9, 44), {"=", "LKemVE2", "+", "LKemVO2"});
    formula(Texto(9, 45), {"=", "LVPR", "x", "LVPK3"});
    formula(Texto(9, 46), {"=", "LVTKem2", "+", "LVTVP2"});
    auto* ndc = Rotulo(Texto(9, 78), p);
    ndc->setFont(fijo);
    fg->addWidget(ndc, r++, 0, 1, 9);
    fg->addWidget(Rotulo(QStringLiteral("1.41   x"), p, Qt::AlignCenter), r, 1);
    fg->addWidget(CajaResultado(QStringLiteral("LVTVP3"), p, 1500), r, 2);
    fg->addWidget(Rotulo(QStringLiteral("/"), p, Qt::AlignCenter), r, 3);
    fg->addWidget(CajaResultado(QStringLiteral("LVTKem3"), p, 1500), r, 4);
    fg->addWidget(Rotulo(QStringLiteral("="), p, Qt::AlignCenter), r, 5);
    fg->addWidget(CajaResultado(QStringLiteral("lblNDC"), p, 900), r, 6);
    fg->setColumnStretch(8, 1);
    v->addLayout(fg);
    v->addStretch(1);
    ColocaDiagnostico(v, p);
}

} // namespace kem
