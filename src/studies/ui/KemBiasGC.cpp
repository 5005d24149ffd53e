#include "KemBiasGC.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

namespace {
constexpr int kSeccion = 25;
}

KemBiasGC::KemBiasGC(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoBiasGC().Piezas(), std::move(apertura), padre)
{
    construyeLecturas();
    construyeResultados();
    Inicia();
    setWindowTitle(Texto(kSeccion, 20) + QStringLiteral(". ") + Texto(kSeccion, 49) + u'.');
}

void KemBiasGC::construyeLecturas()
{
    // The grand average and the average range under the grid.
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

void KemBiasGC::construyeResultados()
{
    // A caption built by each computation beside its value; the captions show their plain texts
    // until then.
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(150));
    g->setVerticalSpacing(Twips(45));
    auto rotulo = [&](const char* nombre, const QString& inicial) {
        QLabel* l = Rotulo(inicial, p);
        l->setObjectName(QLatin1String(nombre));
        etiquetas[QLatin1String(nombre)] = l;
        return l;
    };
    const struct
    {
        const char* rotulo;
        int entrada; // its text before the first computation; 0: 'inicial'
        const char* inicial;
        const char* valor; // null: a caption alone
    } filas[] = {{"lblN", 0, "n", "lblXN"},
                 {"lblMean", 26, nullptr, "lblXMean"},
                 {"lblRange", 27, nullptr, "lblXRange"},
                 {"lblRefVal", 10, nullptr, "lblXRefVal"},
                 {"lblStdDev", 28, nullptr, "lblXStdDev"},
                 {"lblBias", 0, "Bias", "lblXBias"},
                 {"lblEqV", 29, nullptr, "lblXEqV"},
                 {"lblStdErr", 30, nullptr, "lblXStdErr"},
                 {"lblT", 31, nullptr, "lblXT"},
                 {"lblDF", 32, nullptr, "lblXDF"},
                 {"lblTValue", 33, nullptr, "lblXTValue"},
                 {"lblHalf", 34, nullptr, "lblXHalf"},
                 {"lblInterval", 35, nullptr, nullptr},
                 {"lblLower", 36, nullptr, "lblXLower"},
                 {"lblUpper", 37, nullptr, "lblXUpper"}};
    int f = 0;
    for (const auto& fila : filas) {
        const QString inicial = fila.entrada ? Texto(kSeccion, fila.entrada) : QLatin1String(fila.inicial);
        QLabel* l = rotulo(fila.rotulo, inicial);
        if (fila.valor) {
            g->addWidget(l, f, 0);
            g->addWidget(CajaResultado(QLatin1String(fila.valor), p, 1700, Qt::AlignRight | Qt::AlignVCenter),
                         f, 1);
        } else {
            g->addWidget(l, f, 0, 1, 2, Qt::AlignLeft);
        }
        ++f;
    }
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addSpacing(Twips(150));
    // The verdict, in its colour.
    QLabel* veredicto = CajaResultado(QStringLiteral("lblBiasDiag"), p, 5000);
    QFont fuente = veredicto->font();
    fuente.setBold(true);
    veredicto->setFont(fuente);
    v->addWidget(veredicto, 0, Qt::AlignLeft);
    v->addStretch(1);
    // The verdict is the only disposition: the frame's criteria label stays out of sight.
    Diagnostico->hide();
}

} // namespace kem
