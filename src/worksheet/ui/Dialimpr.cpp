#include "Dialimpr.h"

#include "Arranque.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "LectorCampos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <algorithm>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace kem {

namespace {

// The number a field holds, read by its leading number.
double NumeroCampo(const QLineEdit* campo)
{
    return std::clamp(ValorNumerico(campo->text()), -1000.0, 1000.0);
}

// Writes a value back into a field. The field being typed in keeps its text while it holds the value
// ("33." on the way to "33.5").
void PonNumero(QLineEdit* campo, float valor, bool reescribe)
{
    const QString texto = QString::number(double(valor));
    if (campo->text() == texto)
        return;
    if (reescribe || !campo->hasFocus() || float(NumeroCampo(campo)) != valor)
        campo->setText(texto);
}

QLineEdit* Campo(QWidget* padre, const QString& nombre)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setFixedWidth(Twips(900));
    c->setAlignment(Qt::AlignRight);
    SeleccionaAlEntrar(c);
    return c;
}

} // namespace

VistaPagina::VistaPagina(QWidget* padre) : QWidget(padre)
{
    // Room for the page in either orientation.
    const int lado = 11 * kPixelesPorUnidad + 2;
    setFixedSize(lado, lado);
}

void VistaPagina::Pon(const QSizeF& pagina, const QVector<QRectF>& ranuras, int elegida)
{
    pagina_ = pagina;
    ranuras_ = ranuras;
    elegida_ = elegida;
    update();
}

QRect VistaPagina::Pagina() const
{
    const QSize tamano(qRound(pagina_.width() * kPixelesPorUnidad),
                       qRound(pagina_.height() * kPixelesPorUnidad));
    return {QPoint((width() - tamano.width()) / 2, (height() - tamano.height()) / 2), tamano};
}

void VistaPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect pagina = Pagina();
    p.fillRect(pagina, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(pagina.adjusted(0, 0, -1, -1));
    auto enPixeles = [&pagina](const QRectF& r) {
        return QRectF(pagina.left() + r.left() * kPixelesPorUnidad,
                      pagina.top() + r.top() * kPixelesPorUnidad, r.width() * kPixelesPorUnidad,
                      r.height() * kPixelesPorUnidad)
            .toRect();
    };
    for (int i = 0; i < ranuras_.size(); ++i) {
        const QRect r = enPixeles(ranuras_[i]);
        if (i == elegida_)
            p.fillRect(r, QColor(128, 128, 128));
        else
            p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

Dialimpr::Dialimpr(EstadoGlobal& estado, QPrinter& impresora, QWidget* padre)
    : QDialog(padre), estado_(estado), impresora_(impresora)
{
    setObjectName(QStringLiteral("Dialimpr"));
    setWindowTitle(Texto(14, 0));
    setModal(true);

    Frame1 = new QGroupBox(Texto(14, 1), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    bConfImpre = new QPushButton(Texto(14, 2), Frame1);
    bConfImpre->setObjectName(QStringLiteral("bConfImpre"));
    bConfImpre->setAutoDefault(false);
    Avanzar = new QCheckBox(Texto(14, 3), Frame1);
    Avanzar->setObjectName(QStringLiteral("Avanzar"));
    Avanzar->setChecked(true);
    auto* h1 = new QHBoxLayout(Frame1);
    h1->addWidget(bConfImpre);
    h1->addStretch();
    h1->addWidget(Avanzar);

    auto* etiquetaTGra = new QLabel(Texto(14, 10), this);
    TGra = Campo(this, QStringLiteral("TGra"));
    TGra->setFixedWidth(Twips(600));
    TGra->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), TGra));
    etiquetaTGra->setBuddy(TGra);
    auto* filaOpciones = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        opnP[size_t(i)] = new QRadioButton(Texto(14, 11 + i), this);
        opnP[size_t(i)]->setObjectName(QStringLiteral("opnP_%1").arg(i + 1));
        filaOpciones->addWidget(opnP[size_t(i)]);
    }
    filaOpciones->addStretch();

    Frame2 = new QGroupBox(Texto(14, 4), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g = new QGridLayout(Frame2);
    const std::array<std::array<QLineEdit*, 4>*, 5> campos{&Alto, &MargSup, &Ancho, &MargIzq, &Lineas};
    const char* nombres[5] = {"Alto", "MargSup", "Ancho", "MargIzq", "Lineas"};
    for (int f = 0; f < 5; ++f) {
        g->addWidget(new QLabel(Texto(14, 5 + f), Frame2), f, 0);
        for (int i = 0; i < 4; ++i) {
            QLineEdit* c = Campo(Frame2, QStringLiteral("%1_%2").arg(QLatin1String(nombres[f])).arg(i + 1));
            (*campos[size_t(f)])[size_t(i)] = c;
            g->addWidget(c, f, 1);
        }
    }
    for (int i = 0; i < 4; ++i) {
        ByN[size_t(i)] = new QCheckBox(Texto(14, 15), Frame2);
        ByN[size_t(i)]->setObjectName(QStringLiteral("ByN_%1").arg(i + 1));
        Fondos[size_t(i)] = new QCheckBox(Texto(14, 16), Frame2);
        Fondos[size_t(i)]->setObjectName(QStringLiteral("Fondos_%1").arg(i + 1));
        g->addWidget(ByN[size_t(i)], 5, 0, 1, 2);
        g->addWidget(Fondos[size_t(i)], 6, 0, 1, 2);
    }
    g->setColumnStretch(2, 1);

    Picture1 = new VistaPagina(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));

    bAceptar = new QPushButton(Texto(2, 5), this);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    bAceptar->setDefault(true);

    auto* filaTGra = new QHBoxLayout;
    filaTGra->addWidget(etiquetaTGra);
    filaTGra->addWidget(TGra);
    filaTGra->addStretch();
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Frame1);
    izquierda->addLayout(filaTGra);
    izquierda->addLayout(filaOpciones);
    izquierda->addWidget(Frame2);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Picture1);
    derecha->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addLayout(derecha);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addLayout(FilaBotones({bAceptar}));

    // The record of the run.
    const OpcionesImpresion& o = estado_.OpcImpresion;
    cuenta_ = LimitaCuenta(o.cuenta);
    TGra->setText(QString::number(cuenta_));
    Avanzar->setChecked(o.avanzar != 0);
    for (int i = 0; i < 4; ++i) {
        PonRanura(i, i < cuenta_ ? o.ranuras[size_t(i)] : OpcionesImpresion::Ranura{});
        opnP[size_t(i)]->setEnabled(i < cuenta_);
    }

    connect(bConfImpre, &QPushButton::clicked, this, [this] { bConfImpre_Click(); });
    connect(TGra, &QLineEdit::textEdited, this, [this] { TGra_Change(); });
    connect(TGra, &QLineEdit::editingFinished, this, [this] {
        if (TGra->text().trimmed().isEmpty())
            TGra->setText(QString::number(cuenta_));
    });
    for (int i = 0; i < 4; ++i) {
        connect(opnP[size_t(i)], &QRadioButton::clicked, this, [this, i] { opnP_Click(i); });
        for (QLineEdit* c : {Alto[size_t(i)], Ancho[size_t(i)]})
            connect(c, &QLineEdit::textEdited, this, [this, i, c] { CampoCambiado(i, c, 20); });
        for (QLineEdit* c : {MargSup[size_t(i)], MargIzq[size_t(i)]})
            connect(c, &QLineEdit::textEdited, this, [this, i, c] { CampoCambiado(i, c, 0); });
    }
    connect(bAceptar, &QPushButton::clicked, this, [this] { bAceptar_Click(); });

    MuestraRanura(0);
    DibujaVista();
    FijaTamano(this, 6300, 4500);
}

OpcionesImpresion::Ranura Dialimpr::Ranura(int i) const
{
    const size_t k = size_t(i);
    OpcionesImpresion::Ranura r;
    r.alto = float(NumeroCampo(Alto[k]));
    r.margenSup = float(NumeroCampo(MargSup[k]));
    r.ancho = float(NumeroCampo(Ancho[k]));
    r.margenIzq = float(NumeroCampo(MargIzq[k]));
    r.anchoLineas = LimitaAnchoLineas(ValorNumerico(Lineas[k]->text()));
    r.blancoYNegro = ByN[k]->isChecked() ? 1 : 0;
    r.fondos = Fondos[k]->isChecked() ? 1 : 0;
    return r;
}

void Dialimpr::PonRanura(int i, const OpcionesImpresion::Ranura& r)
{
    const size_t k = size_t(i);
    Alto[k]->setText(QString::number(double(r.alto)));
    MargSup[k]->setText(QString::number(double(r.margenSup)));
    Ancho[k]->setText(QString::number(double(r.ancho)));
    MargIzq[k]->setText(QString::number(double(r.margenIzq)));
    Lineas[k]->setText(QString::number(r.anchoLineas));
    ByN[k]->setChecked(r.blancoYNegro != 0);
    Fondos[k]->setChecked(r.fondos != 0);
}

void Dialimpr::MuestraRanura(int i)
{
    elegida_ = std::clamp(i, 0, cuenta_ - 1);
    for (int j = 0; j < 4; ++j) {
        const size_t k = size_t(j);
        for (QWidget* w : std::initializer_list<QWidget*>{Alto[k], MargSup[k], Ancho[k], MargIzq[k],
                                                          Lineas[k], ByN[k], Fondos[k]})
            w->setVisible(j == elegida_);
    }
    opnP[size_t(elegida_)]->setChecked(true);
}

void Dialimpr::TGra_Change()
{
    const QString texto = TGra->text().trimmed();
    if (texto.isEmpty())
        return; // waits for a number
    const double valor = ValorNumerico(texto);
    cuenta_ = LimitaCuenta(valor);
    if (valor < 1 || valor > 4)
        TGra->setText(QString::number(cuenta_));
    const OpcionesImpresion preset = OpcionesImpresion::Predeterminadas(cuenta_);
    for (int i = 0; i < 4; ++i) {
        opnP[size_t(i)]->setEnabled(i < cuenta_);
        PonRanura(i, preset.ranuras[size_t(i)]);
    }
    MuestraRanura(0);
    DibujaVista();
}

void Dialimpr::opnP_Click(int ranura)
{
    if (ranura < 0 || ranura >= cuenta_)
        return;
    MuestraRanura(ranura);
    DibujaVista();
}

// Heights and widths redraw from 20 to 100, margins from 0 to 80; other values wait for more typing.
void Dialimpr::CampoCambiado(int i, QLineEdit* campo, double minimo)
{
    if (i >= cuenta_)
        return;
    const double v = ValorNumerico(campo->text());
    if (v >= minimo && v <= minimo + 80)
        DibujaVista();
}

void Dialimpr::DibujaVista(bool reescribeTodo)
{
    const bool horizontal = impresora_.pageLayout().orientation() == QPageLayout::Landscape;
    const QSizeF pagina = horizontal ? QSizeF(11, 8.5) : QSizeF(8.5, 11);
    QVector<QRectF> rectangulos;
    for (int i = 0; i < cuenta_; ++i) {
        const size_t k = size_t(i);
        const OpcionesImpresion::Ranura r = LimitaRanura(Ranura(i));
        PonNumero(Alto[k], r.alto, reescribeTodo);
        PonNumero(MargSup[k], r.margenSup, reescribeTodo);
        PonNumero(Ancho[k], r.ancho, reescribeTodo);
        PonNumero(MargIzq[k], r.margenIzq, reescribeTodo);
        rectangulos.append(RectanguloRanura(r, pagina));
    }
    Picture1->Pon(pagina, rectangulos, elegida_);
}

void Dialimpr::bConfImpre_Click()
{
    // Cancelling leaves the printer as it was; the preview is redrawn either way.
    if (configura_) {
        configura_(impresora_);
    } else {
        QPageSetupDialog d(&impresora_, this);
        d.exec();
    }
    DibujaVista();
}

void Dialimpr::bAceptar_Click()
{
    DibujaVista(true);
    OpcionesImpresion& o = estado_.OpcImpresion;
    if (cuenta_ != o.cuenta)
        o.actual = 0;
    o.cuenta = cuenta_;
    o.avanzar = Avanzar->isChecked() ? 1 : 0;
    for (int i = 0; i < cuenta_; ++i)
        o.ranuras[size_t(i)] = Ranura(i);

    const QString ruta = estado_.RutaConfig + kArchivoImpresion;
    QString error;
    if (!GuardaOpcionesImpresion(ruta, o, &error))
        Dialogos::Muestra(
            this, Texto(14, 20) + u'\n' + ruta + u'\n' + error + QStringLiteral("\n\n") + Texto(14, 21),
            Icono::Error);
    accept();
}

} // namespace kem
