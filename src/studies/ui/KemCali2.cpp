#include "KemCali2.h"

#include "Calibracion.h"
#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kem {

namespace {
constexpr int kSeccion = 12;
constexpr int kPestanaAtributos = 3, kPestanaIncertidumbre = 4;

QLabel* Negrita(QLabel* l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

KemCali2::KemCali2(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoCalibracion().Piezas(), std::move(apertura), padre)
{
    construyeLecturas();
    construyeAtributos();
    construyeIncertidumbre();
    muestraTipo(FichaTipo());
    // Entering the budget computes it; typing a component asks for the computation again.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == kPestanaIncertidumbre && iniciada_)
            Recalcular();
    });
    for (int i = 0; i <= cali::kComponentes; ++i)
        if (QLineEdit* t = Text5(i))
            connect(t, &QLineEdit::textEdited, this, [this] { PrenderBotones(false); });
    Inicia();
    iniciada_ = true;
    setWindowTitle(Texto(kSeccion, 16));
}

QLineEdit* KemCali2::Text4(int i) const
{
    return Text1.value(cali::kCampoAtributo + i);
}

QLineEdit* KemCali2::Text5(int i) const
{
    return Text1.value(cali::kCampoIncertidumbre + i);
}

void KemCali2::construyeLecturas()
{
    // The summary under the grid: a heading per column and the rows that apply to each.
    QWidget* p = Pagina(RolPestana::Lecturas);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(90));
    g->setVerticalSpacing(Twips(30));
    for (int c = 0; c < 4; ++c)
        g->addWidget(Rotulo(Texto(kSeccion, 37 + c), p, Qt::AlignCenter), 0, c + 1);
    const struct
    {
        int entrada;
        const char* cajas[4]; // under the four headings; null where none applies
    } filas[] = {{50, {"lblAvgPA", "lblAvgME", "lblAvgEX", "lblAvgPC"}},
                 {24, {nullptr, nullptr, "lblAbsDF", "lblAbsPC"}},
                 {25, {nullptr, nullptr, "lblMaxDF", "lblMaxPC"}}};
    int f = 1;
    for (const auto& fila : filas) {
        g->addWidget(Rotulo(Texto(kSeccion, fila.entrada), p, Qt::AlignRight | Qt::AlignVCenter), f, 0);
        for (int c = 0; c < 4; ++c)
            if (fila.cajas[c])
                g->addWidget(
                    CajaResultado(QLatin1String(fila.cajas[c]), p, 1215, Qt::AlignRight | Qt::AlignVCenter),
                    f, c + 1);
        ++f;
    }
    auto* h = FilaBajoRejilla();
    h->addSpacing(Twips(150));
    h->addLayout(g);
    h->addStretch(1);
}

void KemCali2::construyeAtributos()
{
    // The title, each attribute with its judgement box under "A/R", and the general disposition.
    QWidget* p = PaginaPestana(kPestanaAtributos);
    auto* v = new QVBoxLayout(p);
    Label4[0] = Negrita(Rotulo(Texto(0, 7), p));
    v->addWidget(Label4[0]);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(120));
    g->setVerticalSpacing(Twips(30));
    g->addWidget(Rotulo(Texto(kSeccion, 51), p, Qt::AlignCenter), 0, 1);
    for (int i = 1; i <= cali::kComponentes; ++i) {
        Label4[i] = Rotulo(QString(), p);
        g->addWidget(Label4[i], i, 0);
        if (QLineEdit* t = Text4(i)) {
            t->setFixedWidth(Twips(450));
            t->setAlignment(Qt::AlignCenter);
            g->addWidget(t, i, 1);
        }
    }
    g->setColumnMinimumWidth(0, Twips(3600));
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addSpacing(Twips(120));
    // The disposition under its caption.
    auto* rotulo = Rotulo(Texto(kSeccion, 44), p);
    rotulo->setObjectName(QStringLiteral("lblDisposicion"));
    v->addWidget(rotulo);
    if (QLineEdit* t = Text4(0)) {
        t->setFixedWidth(Twips(2400));
        v->addWidget(t);
    }
    v->addStretch(1);
    for (int i = 0; i <= cali::kComponentes; ++i)
        Label4[i]->setObjectName(QStringLiteral("Label4(%1)").arg(i));
}

void KemCali2::construyeIncertidumbre()
{
    // The title, each component with its value under "U" and its contribution under "% (U²)"; the
    // coverage factor and the expanded uncertainty; the button that computes them.
    QWidget* p = PaginaPestana(kPestanaIncertidumbre);
    auto* v = new QVBoxLayout(p);
    Label5[0] = Negrita(Rotulo(Texto(0, 7), p));
    Label5[0]->setObjectName(QStringLiteral("Label5(0)"));
    v->addWidget(Label5[0]);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(120));
    g->setVerticalSpacing(Twips(30));
    g->addWidget(Rotulo(Texto(kSeccion, 52), p, Qt::AlignCenter), 0, 1);
    g->addWidget(Rotulo(Texto(kSeccion, 53), p, Qt::AlignCenter), 0, 2);
    for (int i = 1; i <= cali::kComponentes; ++i) {
        Label5[i] = Rotulo(QString(), p);
        Label5[i]->setObjectName(QStringLiteral("Label5(%1)").arg(i));
        g->addWidget(Label5[i], i, 0);
        if (QLineEdit* t = Text5(i)) {
            t->setFixedWidth(Twips(1500));
            t->setAlignment(Qt::AlignRight);
            g->addWidget(t, i, 1);
        }
        Label5[10 + i] = CajaResultado(QStringLiteral("Label5(%1)").arg(10 + i), p, 1200,
                                       Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(Label5[10 + i], i, 2);
    }
    g->setColumnMinimumWidth(0, Twips(3600));
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    v->addSpacing(Twips(120));
    // The factor and the expanded uncertainty, each under its caption, and the button.
    auto* k = new QGridLayout;
    k->setHorizontalSpacing(Twips(240));
    k->setVerticalSpacing(Twips(30));
    k->addWidget(Rotulo(Texto(kSeccion, 31), p), 0, 0, 1, 2);
    if (QLineEdit* t = Text5(0)) {
        t->setFixedWidth(Twips(1500));
        t->setAlignment(Qt::AlignRight);
        k->addWidget(t, 1, 0);
    }
    k->setRowMinimumHeight(2, Twips(60));
    k->addWidget(Rotulo(Texto(kSeccion, 32), p), 3, 0, 1, 2);
    Label5[21] = CajaResultado(QStringLiteral("Label5(21)"), p, 1500, Qt::AlignRight | Qt::AlignVCenter);
    k->addWidget(Label5[21], 4, 0);
    CmdCalcIn = new QPushButton(Texto(2, 15), p);
    CmdCalcIn->setObjectName(QStringLiteral("CmdCalcIn"));
    CmdCalcIn->setAutoDefault(false);
    k->addWidget(CmdCalcIn, 4, 1, Qt::AlignLeft);
    k->setColumnStretch(2, 1);
    v->addLayout(k);
    v->addStretch(1);
    connect(CmdCalcIn, &QPushButton::clicked, this, [this] { CmdCalcIn_Click(); });
}

void KemCali2::CmdCalcIn_Click()
{
    Protege(QStringLiteral("CmdCalcIn"), [this] {
        Recalcular();
        PrenderBotones(true);
    });
}

void KemCali2::InstrumentoTraido(const FichaInstrumento& ficha)
{
    muestraTipo(ficha.existe ? LeeFichaTipo(db_, ficha.tipo) : FichaTipo());
}

void KemCali2::muestraTipo(const FichaTipo& tipo)
{
    // The checklist and the budget take the names of the instrument's type, else numbered defaults.
    const QString titulo = tipo.existe ? tipo.descripcion : Texto(0, 7);
    Label4[0]->setText(titulo);
    Label5[0]->setText(titulo);
    for (int i = 1; i <= cali::kComponentes; ++i) {
        Label4[i]->setText(tipo.existe ? tipo.atributos.value(i - 1)
                                       : Texto(kSeccion, 33) + u' ' + QString::number(i));
        Label5[i]->setText(tipo.existe ? tipo.fuentes.value(i - 1)
                                       : Texto(kSeccion, 34) + u' ' + QString::number(i));
    }
}

} // namespace kem
