#include "KemColor.h"

#include "Dialogos.h"
#include "Lienzo.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace kem {

namespace {

const QString kModulo = QStringLiteral("KemColor");

// Form geometry in twips.
constexpr int kAnchoForma = 4140;
constexpr int kAltoForma = 5400;
constexpr int kBotonX[2] = {240, 960}; // two columns of nine buttons
constexpr int kBotonAncho = 600;
constexpr int kBotonAlto = 405;
constexpr int kBotonPaso = 480;
constexpr int kVistaX0 = 1800;
constexpr int kVistaX1 = 3900;
constexpr int kVistaCentro = 2850;
constexpr int kFilaY0 = 205;
constexpr int kFilaPaso = 540;
constexpr int kFilaAlto = 405;

// A preview row: the role name (section 16, entry fila + 1) in colour 'texto' on colour 'fondo'.
struct FilaVista
{
    int fondo;
    int texto;
};
constexpr FilaVista kFilas[8] = {
    {kColFondo, kColRotulos},              // background, with the scale labels written on it
    {kColEncabezado, kColTextoEncabezado}, // header band
    {kColArea, kColMarco},                 // plot area
    {kColZonaControl, kColCentro},         // control zone: limit lines at its edges
    {kColArea, kColBordeMarca},            // markers
    {kColFondoTexto, kColTextoBloque},     // text block
    {kColArea, kColMarco},                 // frame and scale: an inner frame with ticks
    {kColArea, kColOperador1},             // series: samples of 12..14 and 15..17
};

} // namespace

KemColor::KemColor(const QString& ruta, int juego, QWidget* padre)
    : QDialog(padre), ruta_(ruta), juego_(juego), colores_(LeeColores(ruta, juego))
{
    setObjectName(QStringLiteral("KemColor"));
    setWindowTitle(Texto(16, 0));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    for (int i = 0; i < 18; ++i) {
        auto* b = new QPushButton(QString::number(i), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setGeometry(Twips(kBotonX[i / 9]), Twips(kFilaY0 + kBotonPaso * (i % 9)), Twips(kBotonAncho),
                       Twips(kBotonAlto));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1[i] = b;
    }
    Command3 = new QPushButton(Texto(2, 5), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(Twips(kVistaX1 - 1215), Twips(4680), Twips(1215), Twips(kBotonAlto));
    Command3->setDefault(true);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    PintaBotones();
    setFixedSize(TamanoTwips(kAnchoForma, kAltoForma));
}

QColor KemColor::color(int indice) const
{
    return QColor::fromRgb(QRgb(0xff000000u | colores_[size_t(indice)]));
}

// Each button carries a swatch of its colour.
void KemColor::PintaBotones()
{
    for (int i = 0; i < 18; ++i) {
        QPixmap muestra(12, 12);
        muestra.fill(color(i));
        QPainter p(&muestra);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 11, 11);
        p.end();
        Command1[i]->setIcon(QIcon(muestra));
    }
}

void KemColor::Command1_Click(int indice)
{
    if (indice < 0 || indice >= 18)
        return;
    const QColor inicial = color(indice);
    const QColor elegido = elige_ ? elige_(inicial) : QColorDialog::getColor(inicial, this);
    if (!elegido.isValid())
        return;
    colores_[size_t(indice)] = elegido.rgb() & 0xffffffu;
    PintaBotones();
    update();
}

void KemColor::Command3_Click()
{
    const ErrorArchivo e = GuardaColor(ruta_, juego_, colores_);
    if (e.hay())
        Dialogos::Error(this, kModulo, QStringLiteral("Command3"), e.numero, e.descripcion);
    aceptado_ = true;
    accept();
}

void KemColor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const int x0 = Twips(kVistaX0), ancho = Twips(kVistaX1 - kVistaX0), alto = Twips(kFilaAlto);

    for (int fila = 0; fila < 8; ++fila) {
        const int y = Twips(kFilaY0 + kFilaPaso * fila);
        const QRect caja(x0, y, ancho, alto);
        p.fillRect(caja, color(kFilas[fila].fondo));

        switch (fila) {
        case 3: // limit lines and centre line of the control zone
            p.setPen(QPen(color(kColLimites), 1, Qt::DotLine));
            p.drawLine(x0 + 2, y + 3, x0 + ancho - 2, y + 3);
            p.drawLine(x0 + 2, y + alto - 3, x0 + ancho - 2, y + alto - 3);
            break;
        case 4: // a marker at each side
            p.setPen(QPen(color(kColBordeMarca), 1));
            p.setBrush(color(kColRellenoMarca));
            for (int x : {x0 + 12, x0 + ancho - 12})
                p.drawEllipse(QPointF(x, y + alto / 2.0), 3.5, 3.5);
            p.setBrush(Qt::NoBrush);
            break;
        case 6: // frame with ticks
            p.setPen(QPen(color(kColMarco), 1));
            p.drawRect(caja.adjusted(4, 4, -5, -5));
            for (int x = x0 + 4 + 15; x < x0 + ancho - 8; x += 15) {
                p.drawLine(x, y + 4, x, y + 7);
                p.drawLine(x, y + alto - 5, x, y + alto - 8);
            }
            break;
        case 7: // series samples: ANOVA at the left, operators at the right
            for (int k = 0; k < 3; ++k) {
                const int ys = y + 6 + k * (alto - 12) / 2;
                p.setPen(QPen(color(kColSerieAnova1 + k), 2));
                p.drawLine(x0 + 6, ys, x0 + 30, ys);
                p.setPen(QPen(color(kColOperador1 + k), 2));
                p.drawLine(x0 + ancho - 30, ys, x0 + ancho - 6, ys);
            }
            break;
        default:
            break;
        }

        p.setPen(color(kFilas[fila].texto));
        p.drawText(QRect(Twips(kVistaCentro) - ancho / 2, y, ancho, alto), Qt::AlignCenter,
                   Texto(16, fila + 1));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(caja.adjusted(0, 0, -1, -1));
    }
}

void KemColor::closeEvent(QCloseEvent* e)
{
    // No close box: the only way out is "Aceptar".
    if (aceptado_)
        e->accept();
    else
        e->ignore();
}

void KemColor::reject()
{
    if (aceptado_)
        QDialog::reject();
}

} // namespace kem
