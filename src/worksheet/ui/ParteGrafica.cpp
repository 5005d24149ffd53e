#include "ParteGrafica.h"

#include "CuadroGrafica.h"
#include "Textos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kem {

ParteGrafica::ParteGrafica(QVector<GraficaEstudio> graficas, int porOmision, const QString& sufijo,
                           int pestana, QWidget* pagina, std::function<DatosGrafica()> datos)
    : QObject(pagina), graficas_(std::move(graficas)), porOmision_(porOmision), pestana_(pestana),
      datos_(std::move(datos))
{
    auto* vg = new QVBoxLayout(pagina);
    controles_ = new QHBoxLayout;
    auto* fila = new QHBoxLayout;
    BFuente = new QPushButton(Texto(2, 11), pagina);
    BColor = new QPushButton(Texto(2, 12), pagina);
    BFuente->setObjectName(QStringLiteral("BFuente") + sufijo);
    BColor->setObjectName(QStringLiteral("BColor") + sufijo);
    BFuente->setAutoDefault(false);
    BColor->setAutoDefault(false);
    fila->addLayout(controles_);
    if (graficas_.size() > 1) {
        Combo1 = new QComboBox(pagina);
        Combo1->setObjectName(QStringLiteral("Combo1") + sufijo);
        for (const GraficaEstudio& gr : std::as_const(graficas_))
            Combo1->addItem(gr.nombre);
        Combo1->setCurrentIndex(-1);
        Combo1->setMinimumContentsLength(18);
        fila->addWidget(Combo1);
        connect(Combo1, &QComboBox::activated, this, [this](int) { Q_EMIT graficaElegida(); });
    }
    lblColores = new QLabel(pagina);
    lblColores->setObjectName(QStringLiteral("lblColores") + sufijo);
    lblColores->hide();
    fila->addWidget(lblColores);
    fila->addStretch(1);
    auto* fg = new QHBoxLayout;
    fg->addLayout(fila, 1);
    fg->addWidget(BFuente);
    fg->addWidget(BColor);
    vg->addLayout(fg);
    G1 = new CuadroGrafica(pagina);
    G1->setObjectName(QStringLiteral("G1") + sufijo);
    vg->addWidget(G1, 1);
    connect(BFuente, &QPushButton::clicked, this, &ParteGrafica::fuentePedida);
    connect(BColor, &QPushButton::clicked, this, &ParteGrafica::colorPedido);
}

bool ParteGrafica::Dibuja(LienzoGraf& l) const
{
    if (graficas_.isEmpty())
        return false;
    int i = Combo1 ? Combo1->currentIndex() : -1;
    if (i < 0 || i >= graficas_.size())
        i = porOmision_;
    return graficas_[i].dibuja(l, datos_());
}

void ParteGrafica::Redibuja(const JuegoColores& colores, const FuenteGrafica& fuente,
                            const QString& avisoColores)
{
    lblColores->setText(avisoColores);
    lblColores->setVisible(!avisoColores.isEmpty());
    // Painting must never fail: a chart that cannot be drawn leaves the surface blank.
    G1->PonDibujo(
        [this](LienzoGraf& l) {
            try {
                Dibuja(l);
            } catch (...) {
            }
        },
        colores, fuente);
}

} // namespace kem
