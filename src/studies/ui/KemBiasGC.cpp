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
    : HojaBias(estado, std::move(db), MetodoBiasGC().Piezas(), std::move(apertura), padre)
{
    construyeLecturas({{26, QStringLiteral("lblXAvg")}, {27, QStringLiteral("lblRAvg")}});
    construyeResultados(true);
    Inicia();
    setWindowTitle(Texto(kSeccion, 20) + QStringLiteral(". ") + Texto(kSeccion, 49) + u'.');
}

KemBiasMI::KemBiasMI(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaBias(estado, std::move(db), MetodoBiasMI().Piezas(), std::move(apertura), padre)
{
    construyeLecturas(
        {{17, QStringLiteral("lblXAvg")}, {44, QStringLiteral("lblBAvg")}, {46, QStringLiteral("lblSumSq")}});
    construyeResultados(false);
    Inicia();
    setWindowTitle(Texto(kSeccion, 20) + QStringLiteral(". ") + Texto(kSeccion, 48) + u'.');
}

void HojaBias::construyeLecturas(const QVector<QPair<int, QString>>& filas)
{
    QWidget* p = Pagina(RolPestana::Lecturas);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(90));
    g->setVerticalSpacing(Twips(30));
    for (int f = 0; f < filas.size(); ++f) {
        g->addWidget(Rotulo(Texto(kSeccion, filas[f].first) + u':', p, Qt::AlignRight | Qt::AlignVCenter), f,
                     0);
        g->addWidget(CajaResultado(filas[f].second, p, 1500, Qt::AlignRight | Qt::AlignVCenter), f, 1);
    }
    auto* h = FilaBajoRejilla();
    h->addSpacing(Twips(150));
    h->addLayout(g);
    h->addStretch(1);
}

void HojaBias::construyeResultados(bool conRango)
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
        if (!conRango && QLatin1String(fila.rotulo) == QLatin1String("lblRange"))
            continue;
        // The independent-sample method heads its mean as the readings tab does.
        const int entrada = !conRango && fila.entrada == 26 ? 17 : fila.entrada;
        const QString inicial = entrada ? Texto(kSeccion, entrada) : QLatin1String(fila.inicial);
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
