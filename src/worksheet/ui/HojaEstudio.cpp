#include "HojaEstudio.h"

#include "CuadroGrafica.h"
#include "GuardadoHoja.h"
#include "ParteGrafica.h"
#include "ParteRejilla.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "ImpresionHoja.h"
#include "Instrumentos.h"
#include "KemColor.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include <climits>
#include <cmath>
#include <exception>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kem {

namespace {

HojaEstudio::AbridorPuerto& abridorPuerto()
{
    static HojaEstudio::AbridorPuerto f;
    return f;
}

// The key part of an instrument combo text: its first 15 characters.
QString ClaveCombo(const QString& texto)
{
    return texto.left(15);
}

QString ClaveRellena(const QString& clave)
{
    return clave.left(15).leftJustified(15, u' ');
}

class CursorEspera
{
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

// Error numbers a routine passes over without a box.
bool Silencioso(const QString& rutina, long numero)
{
    if (rutina == u"Form Load")
        return numero == 94 || numero == 3021;
    if (rutina == u"TraeInstDescr")
        return numero == 94;
    if (rutina == u"Recalcular")
        return numero == 3021 || numero == kErrActualizacion;
    return false;
}

} // namespace

AperturaHoja AperturaDe(const EstadoGlobal& estado)
{
    return {estado.ModoHoja, estado.ClaveActual};
}

QLabel* Rotulo(const QString& texto, QWidget* padre, Qt::Alignment a)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(a);
    return l;
}

void HojaEstudio::PonAbridorPuerto(AbridorPuerto f)
{
    abridorPuerto() = std::move(f);
}

HojaEstudio::HojaEstudio(EstadoGlobal& estado, QSqlDatabase db, PiezasHoja piezas, AperturaHoja apertura,
                         QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db)), piezas_(std::move(piezas)),
      apertura_(std::move(apertura)), orden_(piezas_.definicion.ordenAleatorio)
{
    setObjectName(piezas_.definicion.nombre);
    consulta_ = apertura_.modo == u"Consulta";
    guardado_ = std::make_unique<GuardadoHoja>(this, db_, piezas_.definicion);
    construye();
}

HojaEstudio::~HojaEstudio() = default;

ArregloCeldas& HojaEstudio::celdas()
{
    return rejilla_->Celdas();
}

void HojaEstudio::Protege(const QString& rutina, const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorDatos& e) {
        if (!Silencioso(rutina, e.numero()))
            avisaError(rutina, e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        avisaError(rutina, 0, QString::fromLocal8Bit(e.what()));
    }
}

QString HojaEstudio::Texto1(int i) const
{
    if (i == 17)
        return Text1Obser ? Text1Obser->toPlainText() : QString();
    const auto it = Text1.find(i);
    return it == Text1.end() ? QString() : (*it)->text();
}

void HojaEstudio::PonTexto1(int i, const QString& t)
{
    if (i == 17 && Text1Obser)
        Text1Obser->setPlainText(t);
    else if (Text1.contains(i))
        Text1[i]->setText(t);
}

QWidget* HojaEstudio::Pagina(RolPestana rol) const
{
    return paginas_.value(piezas_.definicion.IndicePestana(rol));
}

QVector<PestanaImpresa> HojaEstudio::PestanasImpresas() const
{
    QVector<PestanaImpresa> p;
    for (int i = 0; i < piezas_.definicion.pestanas.size(); ++i) {
        p.append({piezas_.definicion.pestanas[i].rol, paginas_[i], {}});
        if (p.last().rol == RolPestana::Graficas)
            p.last().grafica = [this](LienzoGraf& l) { return DibujaGraficaActual(l); };
        else if (ParteGrafica* g = otrasGraficas_.value(i))
            p.last().grafica = [g](LienzoGraf& l) { return g->Dibuja(l); };
    }
    return p;
}

int HojaEstudio::PestanaActual() const
{
    return SSTab1->currentIndex();
}

void HojaEstudio::SeleccionaPestana(int indice)
{
    const QSignalBlocker bloqueo(SSTab1);
    SSTab1->setCurrentIndex(indice);
}

void HojaEstudio::ProtegeImpresion(const std::function<void()>& f)
{
    Protege(QStringLiteral("BImpreForm"), f);
}

void HojaEstudio::construye()
{
    const DefinicionHoja& def = piezas_.definicion;
    setWindowTitle(Texto(def.seccion, def.entradaTitulo));
    setSizeGripEnabled(true);
    auto* principal = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (const PestanaHoja& p : def.pestanas) {
        paginas_.append(new QWidget(SSTab1));
        SSTab1->addTab(paginas_.last(), Texto(def.seccion, p.entrada));
    }
    principal->addWidget(SSTab1, 1);

    // Header.
    QWidget* cabecera = Pagina(RolPestana::Cabecera);
    auto* g = new QGridLayout(cabecera);
    construyeCabecera(g);

    // Readings.
    QWidget* lecturas = Pagina(RolPestana::Lecturas);
    auto* v = new QVBoxLayout(lecturas);
    const ParteRejilla::Guardia guardia = [this](const QString& rutina, const std::function<void()>& f) {
        Protege(rutina, f);
    };
    rejilla_ = new ParteRejilla(std::move(piezas_.diseno), QStringLiteral("Table2"), resultado_, lecturas, guardia);
    Table2 = rejilla_->Tabla();
    v->addWidget(Table2, 1);
    filaBajoRejilla_ = new QHBoxLayout;
    BAleaPrev = new QPushButton(Texto(2, 13), lecturas);
    BAleaProx = new QPushButton(Texto(2, 14), lecturas);
    BCalculo = new QPushButton(Texto(2, 15), lecturas);
    BAleaPrev->setObjectName(QStringLiteral("BAleaPrev"));
    BAleaProx->setObjectName(QStringLiteral("BAleaProx"));
    BCalculo->setObjectName(QStringLiteral("BCalculo"));
    BAleaPrev->setVisible(def.ordenAleatorio);
    BAleaProx->setVisible(def.ordenAleatorio);
    lblEstadoCaptura = new QLabel(lecturas);
    lblEstadoCaptura->setObjectName(QStringLiteral("lblEstadoCaptura"));
    lblEstadoCaptura->setWordWrap(true);
    lblEstadoCaptura->hide();
    v->addWidget(lblEstadoCaptura);
    auto* fila = new QHBoxLayout;
    fila->addWidget(BAleaPrev);
    fila->addWidget(BAleaProx);
    fila->addLayout(filaBajoRejilla_, 1);
    fila->addWidget(BCalculo);
    v->addLayout(fila);
    connect(BAleaPrev, &QPushButton::clicked, this, [this] { BAleaPrev_Click(); });
    connect(BAleaProx, &QPushButton::clicked, this, [this] { BAleaProx_Click(); });
    connect(BCalculo, &QPushButton::clicked, this, [this] { BCalculo_Click(); });
    const auto cambiada = [this](int, int) {
        if (cargando_)
            return;
        PrenderBotones(false);
        marcaModificada();
    };
    connect(rejilla_, &ParteRejilla::cambiada, this, cambiada);
    // Typing the cursor somewhere else is the user's choice of the cell the next reading takes.
    for (QAbstractItemView* vista : {static_cast<QAbstractItemView*>(Table2->izquierda()),
                                     static_cast<QAbstractItemView*>(Table2->derecha())}) {
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
    }
    reintento_ = new QTimer(this);
    reintento_->setInterval(150);
    connect(reintento_, &QTimer::timeout, this, [this] { ColocaPendientes(); });
    cola_.PonRejilla(rejillaCaptura());

    // Further grids, each on its tab.
    for (const RejillaParte& r : piezas_.rejillas) {
        QWidget* pagina = paginas_.value(r.pestana);
        auto* parte = new ParteRejilla(r.diseno(), r.nombre, resultado_, pagina, guardia);
        CapaDe(pagina)->addWidget(parte->Tabla(), 1);
        connect(parte, &ParteRejilla::cambiada, this, cambiada);
        otrasRejillas_.append(parte);
    }

    Diagnostico = new QLabel(this);
    Diagnostico->setObjectName(QStringLiteral("Diagnostico"));
    Diagnostico->setAlignment(Qt::AlignCenter);
    QFont fd = Diagnostico->font();
    fd.setBold(true);
    fd.setPointSizeF(fd.pointSizeF() * 1.4);
    Diagnostico->setFont(fd);

    // Charts. A worksheet without a chart tab keeps its chart controls hidden.
    QWidget* graficas = Pagina(RolPestana::Graficas);
    if (!graficas) {
        graficas = new QWidget(this);
        graficas->hide();
    }
    const auto datos = [this] {
        textosGrafica_ = Entrada().texto1;
        return DatosGrafica{&rejilla_->Celdas(), &resultado_, Encabezado(QString()), &textosGrafica_};
    };
    const auto conecta = [this](ParteGrafica* g) {
        connect(g, &ParteGrafica::graficaElegida, this, [this] { Redibuja(); });
        connect(g, &ParteGrafica::fuentePedida, this, [this] { BFuente_Click(); });
        connect(g, &ParteGrafica::colorPedido, this, [this] { BColor_Click(); });
    };
    grafica_ = new ParteGrafica(piezas_.graficas, piezas_.graficaPorOmision, QString(), graficas, datos);
    G1 = grafica_->G1;
    Combo1 = grafica_->Combo1;
    BFuente = grafica_->BFuente;
    BColor = grafica_->BColor;
    conecta(grafica_);
    // Further chart surfaces, each on its tab.
    for (const SuperficieGrafica& sg : piezas_.superficies) {
        auto* g = new ParteGrafica(sg.graficas, sg.graficaPorOmision, u'_' + sg.nombre, paginas_.value(sg.pestana),
                                   datos);
        conecta(g);
        otrasGraficas_.insert(sg.pestana, g);
    }
    construyeCampos();

    // Buttons under the tabs.
    BGuardar = new QPushButton(Texto(2, 8), this);
    BImpreForm = new QPushButton(Texto(2, 9), this);
    BSalir = new QPushButton(Texto(2, 10), this);
    BGuardar->setObjectName(QStringLiteral("BGuardar"));
    BImpreForm->setObjectName(QStringLiteral("BImpreForm"));
    BSalir->setObjectName(QStringLiteral("BSalir"));
    auto* filaBotones = FilaBotones({BGuardar, BImpreForm, BSalir});
    lblGuardado = new QLabel(this); // the last save, said without a box
    lblGuardado->setObjectName(QStringLiteral("lblGuardado"));
    filaBotones->insertWidget(0, lblGuardado);
    principal->addLayout(filaBotones);
    connect(BGuardar, &QPushButton::clicked, this, [this] { BGuardar_Click(); });
    connect(BImpreForm, &QPushButton::clicked, this, [this] { BImpreForm_Click(); });
    connect(BSalir, &QPushButton::clicked, this, [this] { BSalir_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!cargando_)
            SSTab1_Click(i);
    });
    for (QPushButton* b : {BCalculo, BAleaPrev, BAleaProx, BGuardar, BImpreForm, BSalir})
        b->setAutoDefault(false);

    // The arrays are laid out before anything is read, so the grids are usable whatever the load does.
    const CuentasHoja cuentas = Cuentas();
    rejilla_->Diseno().Dimensiona(rejilla_->Celdas(), cuentas);
    Table2->Reenlaza();
    for (ParteRejilla* r : std::as_const(otrasRejillas_))
        r->Dimensiona(cuentas);
}

QBoxLayout* HojaEstudio::CapaDe(QWidget* pagina)
{
    if (auto* capa = qobject_cast<QBoxLayout*>(pagina->layout()))
        return capa;
    return new QVBoxLayout(pagina);
}

void HojaEstudio::construyeCampos()
{
    // Fields on a tab of their own: a form of labels and boxes; on a chart tab, the chart's controls.
    const DefinicionHoja& def = piezas_.definicion;
    const int cabecera = def.IndicePestana(RolPestana::Cabecera);
    QMap<int, QGridLayout*> formas;
    for (const CampoCabecera& c : def.cabecera) {
        if (c.pestana < 0 || c.pestana == cabecera || !Text1.contains(c.indice))
            continue;
        QWidget* pagina = paginas_.value(c.pestana);
        if (!pagina)
            continue;
        auto* etiqueta = new QLabel(Texto(def.seccion, c.entrada) + u':', pagina);
        Label1[c.indice] = etiqueta;
        if (ParteGrafica* g = otrasGraficas_.value(c.pestana, c.pestana == def.IndicePestana(RolPestana::Graficas)
                                                                    ? grafica_
                                                                    : nullptr)) {
            g->ControlesGrafica()->addWidget(etiqueta);
            g->ControlesGrafica()->addWidget(Text1[c.indice]);
            Text1[c.indice]->setMaximumWidth(Twips(900));
            // A control redraws its chart; it is not part of the study unless it is stored.
            connect(Text1[c.indice], &QLineEdit::textChanged, this, [this] {
                if (!cargando_)
                    Redibuja();
            });
            continue;
        }
        QGridLayout*& forma = formas[c.pestana];
        if (!forma) {
            forma = new QGridLayout;
            CapaDe(pagina)->addLayout(forma);
        }
        const int fila = forma->rowCount();
        const int col = c.lugar == LugarCampo::Derecha ? 2 : 0;
        forma->addWidget(etiqueta, fila, col);
        forma->addWidget(Text1[c.indice], fila, col + 1);
    }
    for (QGridLayout* forma : std::as_const(formas))
        if (auto* capa = qobject_cast<QBoxLayout*>(forma->parentWidget() ? forma->parentWidget()->layout() : nullptr))
            capa->addStretch(1);
}

void HojaEstudio::construyeCabecera(QGridLayout* g)
{
    const DefinicionHoja& def = piezas_.definicion;
    QWidget* pagina = Pagina(RolPestana::Cabecera);
    auto etiqueta = [this, pagina](int clave, const QString& texto) {
        auto* l = new QLabel(texto + u':', pagina);
        if (clave >= 0)
            Label1[clave] = l;
        return l;
    };
    auto barraDe = [&def](int indice) -> int {
        for (int i = 0; i < def.cuentas.size(); ++i)
            if (def.cuentas[i].indice == indice)
                return i + 1;
        return 0;
    };

    int fila = 0;
    lblMetodo = new QLabel(Texto(def.seccion, def.entradaMetodo), pagina);
    lblMetodo->setObjectName(QStringLiteral("lblMetodo"));
    QFont fm = lblMetodo->font();
    fm.setBold(true);
    lblMetodo->setFont(fm);
    g->addWidget(lblMetodo, fila++, 0, 1, 4);

    dtpFecha = new SelectorFecha(pagina);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    dtpFecha->setDate(QDate::currentDate());
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (!cargando_ && !consulta_)
            marcaModificada();
        if (consulta_ && !cargando_ && fechaGuardada_.isValid() && dtpFecha->date() != fechaGuardada_) {
            QSignalBlocker b(dtpFecha);
            dtpFecha->setDate(fechaGuardada_);
        }
    });

    CInstr = new QComboBox(pagina);
    CInstr->setObjectName(QStringLiteral("CInstr"));
    CInstr->setEditable(true);
    CInstr->setInsertPolicy(QComboBox::NoInsert);
    CInstr->installEventFilter(this);
    CInstr->lineEdit()->installEventFilter(this);
    CInstr->lineEdit()->setMaxLength(120);
    QFont fijo(QStringLiteral("Liberation Mono"));
    fijo.setStyleHint(QFont::Monospace);
    CInstr->setFont(fijo);
    connect(CInstr, &QComboBox::activated, this, [this](int) {
        marcaModificada();
        TraeInstDescr();
    });
    connect(CInstr->lineEdit(), &QLineEdit::textEdited, this, [this] { marcaModificada(); });

    const int pestanaCabecera = def.IndicePestana(RolPestana::Cabecera);
    const auto enCabecera = [pestanaCabecera](const CampoCabecera& c) {
        return c.pestana < 0 || c.pestana == pestanaCabecera;
    };
    for (const CampoCabecera& c : def.cabecera) {
        if (c.lugar == LugarCampo::Notas && enCabecera(c)) {
            Text1Obser = new QPlainTextEdit(pagina);
            Text1Obser->setObjectName(QStringLiteral("Text1_%1").arg(c.indice));
            Text1Obser->setTabChangesFocus(true);
            Text1Obser->setReadOnly(c.bloqueado);
            connect(Text1Obser, &QPlainTextEdit::textChanged, this, [this, c] {
                if (!cargando_)
                    marcaModificada();
                const QString t = Text1Obser->toPlainText();
                if (t.size() > c.largo) {
                    Text1Obser->setPlainText(t.left(c.largo));
                    Text1Obser->moveCursor(QTextCursor::End);
                }
            });
            continue;
        }
        auto* t = new QLineEdit(enCabecera(c) ? pagina : paginas_.value(c.pestana, pagina));
        t->setObjectName(c.control.isEmpty() ? QStringLiteral("Text1_%1").arg(c.indice) : c.control);
        // A field that is not stored (a chart's control) changes nothing to save.
        if (!c.campo.isEmpty())
            connect(t, &QLineEdit::textEdited, this, [this] { marcaModificada(); });
        t->setMaxLength(c.largo);
        t->setReadOnly(c.bloqueado);
        SeleccionaAlEntrar(t);
        Text1[c.indice] = t;
        if (def.Divisor(c.indice))
            connect(t, &QLineEdit::editingFinished, this, [this, i = c.indice] { CompruebaDivisor(i); });
        if (barraDe(c.indice)) {
            // While the user types, a value below the minimum may be the start of a longer one
            // ("2" of "25" when the minimum is 10): only the maximum is kept until the field is left.
            connect(t, &QLineEdit::textChanged, this, [this, t, i = c.indice] {
                if (cargando_)
                    return;
                const CuentaCabecera* cuenta = piezas_.definicion.Cuenta(i);
                if (t->hasFocus() && cuenta && cuenta->maximo > 0) {
                    const QString limitado = LimitaTexto(t->text(), INT_MIN, cuenta->maximo);
                    if (limitado != t->text())
                        t->setText(limitado);
                    return;
                }
                LimitaCampo(i);
            });
            connect(t, &QLineEdit::editingFinished, this, [this, i = c.indice] {
                if (!cargando_)
                    LimitaCampo(i);
            });
        }
    }

    // A field with its label; counts get their spin bar.
    auto pon = [&](const CampoCabecera& c, int f, int col) {
        g->addWidget(etiqueta(c.indice, Texto(def.seccion, c.entrada)), f, col);
        const int b = barraDe(c.indice);
        if (b == 0 || def.cuentas[b - 1].barraMax == 0) {
            g->addWidget(Text1[c.indice], f, col + 1);
            return;
        }
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        Text1[c.indice]->setMaximumWidth(Twips(900));
        Text1[c.indice]->setAlignment(Qt::AlignCenter);
        h->addWidget(Text1[c.indice]);
        auto* barra = new QScrollBar(Qt::Vertical, pagina);
        barra->setObjectName(QStringLiteral("VScroll_%1").arg(b));
        barra->setRange(def.cuentas[b - 1].barraMin, def.cuentas[b - 1].barraMax);
        barra->setPageStep(1);
        barra->setFixedSize(Twips(255), Text1[c.indice]->sizeHint().height());
        barra->setEnabled(!c.bloqueado);
        VScroll[b] = barra;
        connect(barra, &QScrollBar::valueChanged, this, [this, b](int valor) { cambiaBarra(b, valor); });
        h->addWidget(barra);
        h->addStretch(1);
        g->addLayout(h, f, col + 1);
    };

    for (const CampoCabecera& c : def.cabecera)
        if (c.lugar == LugarCampo::Numero && enCabecera(c)) {
            g->addWidget(etiqueta(c.indice, Texto(def.seccion, c.entrada)), fila, 0);
            g->addWidget(Text1[c.indice], fila, 1);
        }
    g->addWidget(etiqueta(2, Texto(def.seccion, def.entradaFecha)), fila, 2);
    g->addWidget(dtpFecha, fila++, 3);
    g->addWidget(etiqueta(1, Texto(def.seccion, def.entradaInstr)), fila, 0);
    g->addWidget(CInstr, fila++, 1, 1, 3);
    if (def.indiceUbicacion >= 0) {
        g->addWidget(etiqueta(-1, Texto(def.seccion, def.entradaUbicacion)), fila, 0);
        auto* ubicacion = new QLabel(pagina);
        ubicacion->setObjectName(QStringLiteral("Label1_%1").arg(def.indiceUbicacion));
        ubicacion->setFrameShape(QFrame::Panel);
        ubicacion->setFrameShadow(QFrame::Sunken);
        Label1[def.indiceUbicacion] = ubicacion;
        g->addWidget(ubicacion, fila++, 1, 1, 3);
    }

    // Two columns of fields: the identification on the left, the study counts on the right.
    const int inicio = fila;
    int f2 = inicio;
    for (const CampoCabecera& c : def.cabecera) {
        if (!enCabecera(c))
            continue;
        if (c.lugar == LugarCampo::Izquierda)
            pon(c, fila++, 0);
        else if (c.lugar == LugarCampo::Derecha)
            pon(c, f2++, 2);
    }
    g->addWidget(etiqueta(-1, Texto(def.seccion, def.entradaCaptura)), f2, 2);
    auto* captura = new QLabel(Texto(0, 19), pagina);
    captura->setObjectName(QStringLiteral("Label1_25"));
    captura->setFrameShape(QFrame::Panel);
    captura->setFrameShadow(QFrame::Sunken);
    captura->setWordWrap(true);
    captura->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // At most four lines (the port and the capture status); the whole text is its tooltip.
    captura->setMaximumHeight(captura->fontMetrics().lineSpacing() * 4 + 2 * captura->frameWidth() + 2);
    Label1[25] = captura;
    g->addWidget(captura, f2++, 3);
    fila = qMax(fila, f2);
    for (const CampoCabecera& c : def.cabecera)
        if (c.lugar == LugarCampo::Notas && enCabecera(c)) {
            g->addWidget(etiqueta(c.indice, Texto(def.seccion, c.entrada)), fila, 0, Qt::AlignTop);
            g->addWidget(Text1Obser, fila++, 1, 1, 3);
        }
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(fila, 1);
}

void HojaEstudio::Inicia()
{
    cargando_ = true;
    Protege(QStringLiteral("Form Load"), [this] { carga(); });
    cargando_ = false;
    modificado_ = false;
    if (consulta_)
        bloquea();
    SSTab1->setCurrentIndex(0);
    resize(Twips(13200), Twips(8400));
}

void HojaEstudio::recarga(const QString& numero)
{
    apertura_.modo = QStringLiteral("Cambio");
    apertura_.clave = numero;
    cargando_ = true;
    CInstr->clear();
    Protege(QStringLiteral("Form Load"), [this] { carga(); });
    cargando_ = false;
    modificado_ = false;
}

void HojaEstudio::carga()
{
    const DefinicionHoja& def = piezas_.definicion;
    estado_.JuegoColor = def.juegoColor;
    for (const CampoCabecera& c : def.cabecera)
        PonTexto1(c.indice, c.omision);
    dtpFecha->setDate(QDate::currentDate());
    CInstr->setEditText(QStringLiteral(" "));
    PrenderBotones(false);
    fechaGuardada_ = dtpFecha->date();

    // The instrument list. Filling it makes its first entry current: no instrument is chosen until
    // the user does.
    CInstr->addItems(ElementosInstrumento(db_));
    CInstr->setCurrentIndex(-1);
    CInstr->setEditText(QStringLiteral(" "));

    if (apertura_.modo != u"Alta") {
        Recordset rs(db_, def.tabla);
        rs.Abre(Filtro::Clave(def.campoClave, apertura_.clave));
        if (rs.EOF_()) {
            // Deleted by another user after the list showed it: said, not passed over.
            avisaError(QStringLiteral("Form Load"), 3021,
                       apertura_.clave + QStringLiteral(": ") + Texto(0, 43));
            return;
        }
        guardado_->Cargado(rs.Instantanea(), rs.Texto(def.campoClave));
        const QVariant f = rs.Valor(def.campoFecha);
        const QDate fecha = f.typeId() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
        dtpFecha->setDate(fecha.isValid() ? fecha : QDate::currentDate());
        // Fields that are not stored (a chart's control) keep their defaults.
        for (const CampoCabecera& c : def.cabecera)
            if (!c.campo.isEmpty())
                PonTexto1(c.indice, rs.Texto(c.campo));
        CInstr->setEditText(rs.Texto(def.campoInstr));
        TraeInstDescr();
        const CuentasHoja cuentas = Cuentas();
        const LeeCampo campo = [&rs](const QString& c) { return rs.Valor(c); };
        rejilla_->Carga(campo, cuentas);
        for (ParteRejilla* r : std::as_const(otrasRejillas_))
            r->Carga(campo, cuentas);
        Recalcular();
        PrenderBotones(true);
    } else {
        const CuentasHoja cuentas = Cuentas();
        rejilla_->Dimensiona(cuentas);
        for (ParteRejilla* r : std::as_const(otrasRejillas_))
            r->Dimensiona(cuentas);
    }
    // A fixed count shows the method's value whatever the record holds.
    for (const CuentaCabecera& c : def.cuentas)
        if (c.maximo > 0 && c.minimo == c.maximo)
            PonTexto1(c.indice, QString::number(c.minimo));
        else
            LimitaCampo(c.indice);
    SincroBarras();
    fechaGuardada_ = dtpFecha->date();
}

void HojaEstudio::bloquea()
{
    // A chart's controls are not part of the study: they stay usable.
    for (const CampoCabecera& c : piezas_.definicion.cabecera)
        if (QLineEdit* t = Text1.value(c.indice); t && !c.campo.isEmpty())
            t->setReadOnly(true);
    if (Text1Obser)
        Text1Obser->setReadOnly(true);
    CInstr->lineEdit()->setReadOnly(true);
    CInstr->setEnabled(false);
    rejilla_->Bloquea();
    for (ParteRejilla* r : std::as_const(otrasRejillas_))
        r->Bloquea();
    fechaGuardada_ = dtpFecha->date();
}

int HojaEstudio::Cuenta(int indice) const
{
    int v = CuentaTecleada(Texto1(indice));
    if (const CuentaCabecera* c = piezas_.definicion.Cuenta(indice); c && c->maximo > 0)
        v = qBound(c->minimo, v, c->maximo);
    return v;
}

CuentasHoja HojaEstudio::Cuentas() const
{
    const DefinicionHoja& d = piezas_.definicion;
    auto cuenta = [&](int indice) { return d.Campo(indice) ? Cuenta(indice) : 1; };
    return {cuenta(d.indiceOperadores), cuenta(d.indicePartes), cuenta(d.indiceIntentos)};
}

ResultadoEstudio HojaEstudio::calculaRegistro(const QVariantMap& registro) const
{
    if (!piezas_.otroDiseno)
        return {};
    const auto valor = [&registro](const QString& campo) {
        for (auto i = registro.cbegin(); i != registro.cend(); ++i)
            if (i.key().compare(campo, Qt::CaseInsensitive) == 0)
                return i.value();
        return QVariant();
    };
    const DefinicionHoja& def = piezas_.definicion;
    EntradaHoja entrada;
    for (const CampoCabecera& c : def.cabecera)
        entrada.texto1.insert(c.indice, c.campo.isEmpty() ? Texto1(c.indice) : TextoDeValor(valor(c.campo)));
    entrada.rutaConfig = estado_.RutaConfig;
    // The counts as the header of that record gives them, within their limits.
    const auto cuenta = [&](int indice) {
        if (!def.Campo(indice))
            return 1;
        int v = CuentaTecleada(entrada.Texto(indice));
        if (const CuentaCabecera* c = def.Cuenta(indice); c && c->maximo > 0)
            v = c->minimo == c->maximo ? c->minimo : qBound(c->minimo, v, c->maximo);
        return v;
    };
    const CuentasHoja cuentas{cuenta(def.indiceOperadores), cuenta(def.indicePartes),
                              cuenta(def.indiceIntentos)};
    const std::unique_ptr<DisenoRejilla> diseno = piezas_.otroDiseno();
    ArregloCeldas celdas;
    diseno->Dimensiona(celdas, cuentas);
    diseno->CargaLecturas(celdas, valor);
    diseno->Ajusta(celdas, cuentas);
    for (const RejillaParte& r : piezas_.rejillas) {
        const std::unique_ptr<DisenoRejilla> d = r.diseno();
        ArregloCeldas& otras = entrada.rejillas[r.nombre];
        d->Dimensiona(otras, cuentas);
        d->CargaLecturas(otras, valor);
        d->Ajusta(otras, cuentas);
    }
    Criterios criterios;
    const ErrorArchivo e = LeeCriteriosDe(estado_, criterios);
    return piezas_.calcula(celdas, entrada, e.hay() ? nullptr : &criterios,
                           BaseVigente(estado_, criterios, e));
}

EntradaHoja HojaEstudio::Entrada() const
{
    EntradaHoja e;
    for (const CampoCabecera& c : piezas_.definicion.cabecera)
        e.texto1.insert(c.indice, Texto1(c.indice));
    e.rutaConfig = estado_.RutaConfig;
    for (const ParteRejilla* r : otrasRejillas_)
        e.rejillas.insert(r->Nombre(), r->Celdas());
    return e;
}

QLabel* HojaEstudio::CajaResultado(const QString& nombre, QWidget* padre, int anchoTwips,
                                   Qt::Alignment alineacion)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(alineacion);
    l->setMinimumWidth(Twips(anchoTwips));
    l->setAutoFillBackground(true);
    etiquetas[nombre] = l;
    return l;
}

void HojaEstudio::ColocaDiagnostico(QBoxLayout* v, QWidget* pagina)
{
    Diagnostico->setParent(pagina);
    Diagnostico->setFrameShape(QFrame::Panel);
    Diagnostico->setFrameShadow(QFrame::Sunken);
    Diagnostico->setMinimumHeight(Twips(500));
    v->addWidget(Diagnostico);
}

void HojaEstudio::Recalcular()
{
    Protege(QStringLiteral("Recalcular"), [this] {
        const CuentasHoja cuentas = Cuentas();
        const CuentasHoja dispuestas = rejilla_->Diseno().Dispuestas();
        if (dispuestas.operadores != cuentas.operadores || dispuestas.intentos != cuentas.intentos)
            rejilla_->Ajusta(cuentas);
        for (ParteRejilla* r : std::as_const(otrasRejillas_))
            if (!(r->Diseno().Dispuestas() == cuentas))
                r->Ajusta(cuentas);
        Criterios criterios;
        const ErrorArchivo e = LeeCriteriosDe(estado_, criterios);
        {
            CursorEspera espera;
            const EntradaHoja entrada = Entrada();
            resultado_ = piezas_.calcula(rejilla_->Celdas(), entrada, e.hay() ? nullptr : &criterios,
                                         BaseVigente(estado_, criterios, e));
            cabeceraCalculada_ = entrada.texto1;
        }
        muestraCalculo(e);
    });
}

void HojaEstudio::muestraCalculo(const ErrorArchivo& criterios)
{
    const ResultadoEstudio& r = resultado_;
    // The warnings of a computation, shown under this worksheet's name; the same ones again
    // (entering the readings tab) are not repeated unless the user asks for the computation.
    QVector<AvisoCalculo> avisos;
    // Blank cells are said only once some reading is in: a new study starts blank.
    const int lecturas =
        r.celdasLectura > 0 ? r.celdasLectura : r.cuentas.operadores * r.cuentas.partes * r.cuentas.intentos;
    if (!r.lecturasVacias.isEmpty() && r.lecturasVacias.size() < lecturas)
        avisos << Texto(0, 17) + u'\n' + ListaCeldas(r.lecturasVacias);
    if (!r.lecturasNoNumericas.isEmpty())
        avisos << Texto(0, 51) + u'\n' + ListaCeldas(r.lecturasNoNumericas);
    avisos += r.avisos;
    if (criterios.hay() && criterios.numero != kErrNoEncontrado)
        avisos << AvisoCalculo(criterios.descripcion, criterios.numero);
    if (calculoPedido_ || avisos != avisosMostrados_)
        for (const AvisoCalculo& aviso : avisos)
            Dialogos::Muestra(this, TextoAviso(aviso, objectName()), Icono::Aviso);
    avisosMostrados_ = avisos;
    if (r.decimalesCorregidos)
        PonTexto1(piezas_.definicion.indiceDecimales, *r.decimalesCorregidos);

    rejilla_->MuestraCalculo(r.cuentas);
    for (ParteRejilla* o : std::as_const(otrasRejillas_))
        o->MuestraCalculo(r.cuentas);

    for (auto it = r.etiquetas.cbegin(); it != r.etiquetas.cend(); ++it) {
        if (it.key() == u"Diagnostico")
            Diagnostico->setText(it.value());
        else if (QLabel* l = etiquetas.value(it.key()))
            l->setText(it.value());
    }

    const QPalette normal = QApplication::palette();
    for (auto it = r.fondos.cbegin(); it != r.fondos.cend(); ++it) {
        QLabel* l = etiquetas.value(it.key());
        if (!l)
            continue;
        QPalette p = l->palette();
        p.setColor(QPalette::Window, *it ? QColor::fromRgb(**it) : normal.color(QPalette::Window));
        p.setColor(QPalette::WindowText, *it ? QColor(Qt::black) : normal.color(QPalette::WindowText));
        l->setPalette(p);
    }
    for (auto it = r.colorTexto.cbegin(); it != r.colorTexto.cend(); ++it) {
        if (QLabel* l = etiquetas.value(it.key())) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor::fromRgb(*it));
            l->setPalette(p);
        }
    }
    // The class colours are light: the disposition is written in them on a dark band.
    QPalette pd = Diagnostico->palette();
    pd.setColor(QPalette::WindowText, r.colorDiagnostico ? QColor::fromRgb(*r.colorDiagnostico)
                                                         : normal.color(QPalette::WindowText));
    pd.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    Diagnostico->setAutoFillBackground(r.colorDiagnostico.has_value());
    Diagnostico->setPalette(pd);
}

void HojaEstudio::LimitaCampo(int indice)
{
    const CuentaCabecera* c = piezas_.definicion.Cuenta(indice);
    if (!c || c->maximo == 0)
        return;
    const QString t = Texto1(indice);
    const QString limitado = LimitaTexto(t, c->minimo, c->maximo);
    if (limitado != t)
        PonTexto1(indice, limitado);
}

void HojaEstudio::CompruebaDivisor(int indice)
{
    QLineEdit* t = Text1.value(indice);
    if (!t || cargando_ || consulta_ || revisandoDivisor_ || t->isReadOnly() || !t->isModified() ||
        DivisorPositivo(t->text()))
        return;
    const CampoCabecera* c = piezas_.definicion.Campo(indice);
    revisandoDivisor_ = true;
    const auto fin = qScopeGuard([this] { revisandoDivisor_ = false; });
    Dialogos::Muestra(this, Texto(piezas_.definicion.seccion, c->entrada) + u' ' + Texto(0, 170),
                      Icono::Aviso);
    SSTab1->setCurrentIndex(piezas_.definicion.IndicePestana(RolPestana::Cabecera));
    t->setFocus();
    t->selectAll();
}

void HojaEstudio::SincroBarras()
{
    const DefinicionHoja& def = piezas_.definicion;
    for (int b = 1; b <= 4; ++b) {
        if (!VScroll[b] || b > def.cuentas.size())
            continue;
        const CuentaCabecera& c = def.cuentas[b - 1];
        QSignalBlocker bloqueo(VScroll[b]);
        VScroll[b]->setValue(c.barraMax + c.barraMin - CuentaTecleada(Texto1(c.indice)));
    }
}

void HojaEstudio::cambiaBarra(int b, int valor)
{
    const CuentaCabecera& c = piezas_.definicion.cuentas[b - 1];
    if (consulta_) {
        SincroBarras();
        return;
    }
    PonTexto1(c.indice, QString::number(c.barraMax + c.barraMin - valor));
    marcaModificada();
}

void HojaEstudio::PrenderBotones(bool valor)
{
    BImpreForm->setEnabled(valor);
    BGuardar->setEnabled(valor);
    const QVector<PestanaHoja>& p = piezas_.definicion.pestanas;
    for (int i = 0; i < p.size(); ++i)
        if (p[i].rol == RolPestana::Resultados || p[i].rol == RolPestana::Graficas ||
            p[i].rol == RolPestana::Histograma)
            SSTab1->setTabEnabled(i, valor);
}

void HojaEstudio::TraeInstDescr()
{
    Protege(QStringLiteral("TraeInstDescr"), [this] {
        const QString clave = ClaveCombo(CInstr->currentText());
        const FichaInstrumento inst = LeeFichaInstrumento(db_, clave);
        const QString conexion = inst.conexion;
        const int puerto = inst.puerto;
        if (inst.existe) {
            FichaInstrumento mostrada = inst;
            mostrada.clave = clave; // as typed
            CInstr->setEditText(TextoInstrumento(mostrada));
        } else {
            CInstr->setEditText(ClaveRellena(clave) + u' ' + Texto(0, 18));
        }
        if (QLabel* l = Label1.value(piezas_.definicion.indiceUbicacion))
            l->setText(inst.existe ? inst.asignado.trimmed() + QStringLiteral(" / ") + inst.ubicacion.trimmed()
                                   : QString());
        // Its entry in the list becomes the current one, or leaving the box would choose it again.
        if (const int i = CInstr->findText(CInstr->currentText()); i >= 0 && i != CInstr->currentIndex()) {
            const QSignalBlocker b(CInstr);
            CInstr->setCurrentIndex(i);
        }
        instrTraido_ = CInstr->currentText();
        // What waits from one instrument is never placed in a study of another.
        if (cola_.CambiaInstrumento(inst.existe ? inst.clave : clave, !conexion.trimmed().isEmpty())) {
            reintento_->stop();
            Q_EMIT instrumentoCambiado();
        }
        cola_.PonEtiquetaPuerto(abridorPuerto() ? abridorPuerto()(*this, conexion.trimmed(), puerto)
                                                : Texto(0, 19));
        muestraEstadoCaptura();
    });
}

bool HojaEstudio::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (o == CInstr || o == CInstr->lineEdit()) && !consulta_) {
        auto* fe = static_cast<QFocusEvent*>(e);
        // Leaving the box for its own list, between the box and its editor, or for another window (a
        // message box among them) is not leaving it; nor is leaving it with the instrument unchanged,
        // which would open the port again.
        QWidget* siguiente = QApplication::focusWidget();
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason &&
            siguiente != CInstr && siguiente != CInstr->lineEdit() && CInstr->currentText() != instrTraido_)
            TraeInstDescr();
    }
    if ((e->type() == QEvent::MouseButtonPress &&
         (o == Table2->izquierda()->viewport() || o == Table2->derecha()->viewport())) ||
        (e->type() == QEvent::KeyPress && (o == Table2->izquierda() || o == Table2->derecha())))
        cola_.PonNavegado(true);
    return QDialog::eventFilter(o, e);
}

void HojaEstudio::AleaL()
{
    const CuentasHoja c = Cuentas();
    orden_.Sortea(c.operadores, c.partes, c.intentos);
}

void HojaEstudio::MueveCursor()
{
    if (!orden_.HayPaso())
        return;
    const QPoint celda = rejilla_->Diseno().CeldaDePaso(orden_.Actual());
    Table2->PonCelda(celda.x(), celda.y());
}

void HojaEstudio::BAleaPrev_Click()
{
    Protege(QStringLiteral("BAleaPrev"), [this] {
        cola_.PonNavegado(true);
        if (!orden_.Anterior())
            QApplication::beep();
        MueveCursor();
    });
}

void HojaEstudio::BAleaProx_Click()
{
    Protege(QStringLiteral("BAleaProx"), [this] {
        cola_.PonNavegado(true);
        if (!orden_.Siguiente())
            QApplication::beep();
        MueveCursor();
    });
}

bool HojaEstudio::rejillaDisponible() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return SSTab1->currentWidget() == Pagina(RolPestana::Lecturas) && Dialogos::Abiertos() == 0 &&
           (!modal || modal == this) && !Table2->Editando();
}

RejillaCaptura HojaEstudio::rejillaCaptura()
{
    using Cursor = RejillaCaptura::Cursor;
    // The cell under the cursor as a model index; invalid outside the array.
    auto indice = [this](int fila, int col) {
        ModeloCeldas* m = Table2->modelo();
        return m->index(fila - rejilla_->Celdas().FilaMin(), col - rejilla_->Celdas().ColMin());
    };
    RejillaCaptura r;
    r.disponible = [this] { return rejillaDisponible(); };
    r.pasos = [this] { return int(orden_.Pasos().size()); };
    r.paso = [this] { return orden_.Paso(); };
    r.porLlenar = [this](int paso) {
        const QPoint c = rejilla_->Diseno().CeldaDePaso(orden_.Pasos()[paso - 1]);
        return rejilla_->Diseno().PorLlenar(rejilla_->Celdas(), c.x(), c.y());
    };
    r.irA = [this](int paso) {
        orden_.IrA(paso);
        MueveCursor();
    };
    r.cursor = [this] {
        const int fila = Table2->FilaActual(), col = Table2->ColumnaActual();
        if (fila < rejilla_->Celdas().FilaMin() || fila > rejilla_->Celdas().FilaMax() ||
            !rejilla_->Diseno().Editable(rejilla_->Celdas(), fila, col))
            return Cursor::FueraDeLecturas;
        return rejilla_->Diseno().PorLlenar(rejilla_->Celdas(), fila, col) ? Cursor::PorLlenar : Cursor::Llena;
    };
    r.escribe = [this, indice](const QString& valor) {
        return Table2->modelo()->setData(indice(Table2->FilaActual(), Table2->ColumnaActual()), valor,
                                         Qt::EditRole);
    };
    r.columnaUno = [this, indice](const QString& valor) {
        const int fila = Table2->FilaActual();
        if (fila < rejilla_->Celdas().FilaMin() || fila > rejilla_->Celdas().FilaMax() || rejilla_->Celdas().ColMin() > 1 ||
            rejilla_->Celdas().ColMax() < 1)
            return false;
        return Table2->modelo()->setData(indice(fila, 1), valor, Qt::EditRole);
    };
    r.pita = [] { QApplication::beep(); };
    return r;
}

bool HojaEstudio::RecibeLectura(const QString& valor, bool columnaUno)
{
    bool tomada = false;
    Protege(QStringLiteral("RecibeLectura"), [&] {
        if (consulta_)
            return;
        tomada = cola_.Recibe(valor, columnaUno);
        muestraEstadoCaptura();
    });
    return tomada;
}

void HojaEstudio::ColocaPendientes()
{
    Protege(QStringLiteral("RecibeLectura"), [this] {
        cola_.ColocaPendientes();
        muestraEstadoCaptura();
    });
}

void HojaEstudio::PonRechazosCaptura(int rechazos, const QString& ultimo)
{
    cola_.PonRechazosPuerto(rechazos, ultimo);
    muestraEstadoCaptura();
}

void HojaEstudio::muestraEstadoCaptura()
{
    if (cola_.EnEspera() == 0)
        reintento_->stop();
    else if (!reintento_->isActive())
        reintento_->start();
    // The last refusal goes where there is room: under the grid and in the tooltip. A long port
    // error wraps; the whole text on hover.
    Label1[25]->setText(cola_.Etiqueta());
    Label1[25]->setToolTip(cola_.EtiquetaDetallada());
    lblEstadoCaptura->setText(cola_.Detalle());
    lblEstadoCaptura->setVisible(!cola_.Estado().isEmpty());
}

QString HojaEstudio::EstadoCaptura() const
{
    return Label1[25]->text();
}

void HojaEstudio::marcaModificada()
{
    if (!cargando_ && !consulta_)
        modificado_ = true;
}

void HojaEstudio::reject()
{
    bool cierra = true;
    Protege(QStringLiteral("BSalir"), [&] {
        Table2->Confirma();
        if (consulta_ || !modificado_)
            return;
        switch (Dialogos::Muestra(this, Texto(0, 45), Icono::Pregunta,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
        case QMessageBox::Save:
            cierra = false;
            cierra = guarda();
            break;
        case QMessageBox::Discard:
            break;
        default:
            cierra = false;
            break;
        }
    });
    if (cierra)
        QDialog::reject();
}

void HojaEstudio::BCalculo_Click()
{
    Protege(QStringLiteral("BCalculo"), [this] {
        Table2->Confirma();
        calculoPedido_ = true;
        const auto fin = qScopeGuard([this] { calculoPedido_ = false; });
        Recalcular();
        PrenderBotones(true);
        Table2->setFocus();
    });
}

void HojaEstudio::SSTab1_Click(int pestana)
{
    Protege(QStringLiteral("SSTab1"), [this, pestana] {
        const QVector<PestanaHoja>& p = piezas_.definicion.pestanas;
        if (pestana < 0 || pestana >= p.size())
            return;
        if (p[pestana].rol == RolPestana::Lecturas) {
            const int fila = Table2->FilaActual(), col = Table2->ColumnaActual();
            const CuentasHoja cuentas = Cuentas();
            rejilla_->Ajusta(cuentas);
            Recalcular();
            PrenderBotones(true);
            Table2->setFocus();
            // A new order only for new counts; the readings taken stay in their cells and the
            // cursor goes to the first empty one. Otherwise the order and the cursor stay.
            if (!(cuentas == cuentasOrden_)) {
                AleaL();
                cuentasOrden_ = cuentas;
                cola_.PonNavegado(false);
                if (!cola_.VaASiguienteVacia(1))
                    MueveCursor();
            } else {
                Table2->PonCelda(fila, col);
            }
            ColocaPendientes();
        } else if (p[pestana].rol == RolPestana::Graficas || otrasGraficas_.contains(pestana)) {
            Redibuja();
        } else {
            // A further grid is laid out for the counts of the header.
            for (ParteRejilla* r : std::as_const(otrasRejillas_))
                if (r->Tabla()->parentWidget() == paginas_.value(pestana))
                    r->Ajusta(Cuentas());
        }
    });
}

bool HojaEstudio::DibujaGraficaActual(LienzoGraf& l) const
{
    return grafica_->Dibuja(l);
}

void HojaEstudio::Redibuja()
{
    Protege(QStringLiteral("Redibuja"), [this] {
        const ColoresLeidos leidos =
            LeeJuegoColores(estado_.RutaConfig + kArchivoColores, estado_.JuegoColor);
        // A colour set that cannot be read: the built-in colours, said once under the chart.
        const QString aviso =
            leidos.porOmision ? Texto(0, 71) + QStringLiteral(" (") + leidos.motivo + u')' : QString();
        grafica_->Redibuja(leidos.colores, estado_.FuenteGraf, aviso);
        for (ParteGrafica* g : std::as_const(otrasGraficas_))
            g->Redibuja(leidos.colores, estado_.FuenteGraf, aviso);
    });
}

QImage HojaEstudio::ImagenGrafica(const QSize& tamano) const
{
    return G1->Imagen(tamano);
}

void HojaEstudio::BFuente_Click()
{
    Protege(QStringLiteral("BFuente"), [this] {
        const FuenteGrafica& f = estado_.FuenteGraf;
        QFont inicial(f.nombre.trimmed());
        inicial.setPointSizeF(f.tamano);
        inicial.setBold(f.negrita);
        inicial.setItalic(f.cursiva);
        bool ok = false;
        const QFont elegida = QFontDialog::getFont(&ok, inicial, this, QString(), QFontDialog::ScalableFonts);
        if (!ok)
            return;
        estado_.FuenteGraf.nombre = elegida.family().left(25);
        estado_.FuenteGraf.tamano = elegida.pointSizeF();
        estado_.FuenteGraf.negrita = elegida.bold();
        estado_.FuenteGraf.cursiva = elegida.italic();
        Redibuja();
    });
}

void HojaEstudio::BColor_Click()
{
    Protege(QStringLiteral("BColor"), [this] {
        KemColor k(estado_.RutaConfig + kArchivoColores, estado_.JuegoColor, this);
        k.exec();
        Redibuja();
    });
}

void HojaEstudio::BImpreForm_Click()
{
    Protege(QStringLiteral("BImpreForm"), [this] { ImprimeHojaEstudio(*this); });
}

QDate HojaEstudio::Fecha() const
{
    return dtpFecha->date();
}

EncabezadoDatos HojaEstudio::Encabezado(const QString& titulo) const
{
    EncabezadoDatos e;
    e.titulo = titulo;
    e.empresa = estado_.NombreEmpresa;
    e.instrumento = CInstr->currentText();
    e.producto = Texto1(4);
    e.caracteristica = Texto1(5);
    e.unidades = Texto1(6);
    e.fecha = dtpFecha->date();
    e.numero = Texto1(0);
    return e;
}

void HojaEstudio::avisaError(const QString& rutina, long numero, const QString& descripcion)
{
    Dialogos::Error(this, piezas_.definicion.nombre, rutina, numero, descripcion);
}

void HojaEstudio::BGuardar_Click()
{
    Protege(QStringLiteral("BGuardar"), [this] { guarda(); });
}

bool HojaEstudio::guarda()
{
    if (consulta_)
        return false;
    const QString numero = Texto1(0);
    if (numero.trimmed().isEmpty()) {
        Dialogos::Muestra(this, Texto(0, 8), Icono::Aviso);
        return false;
    }
    // A header changed since the computation (the tolerance, say) is computed again first: the
    // results saved are always those of what is shown.
    if (Entrada().texto1 != cabeceraCalculada_)
        Recalcular();
    const EstudioAGuardar estudio{numero, dtpFecha->date(), CInstr->currentText(), Entrada(), resultado_,
                                  [this] { return camposRejillas(); }};
    if (guardado_->Guarda(
            estudio, apertura_.modo, apertura_.clave,
            [this](const QVariantMap& registro) { return calculaRegistro(registro); },
            [this](const QString& clave) { recarga(clave); }) != GuardadoHoja::Fin::Guardado)
        return false;
    estado_.ClaveActual = numero;
    modificado_ = false;
    lblGuardado->setText(LineaGuardado(numero));
    return true;
}

CamposRegistro HojaEstudio::camposRejillas() const
{
    const CuentasHoja cuentas = Cuentas();
    CamposRegistro r = rejilla_->Campos(cuentas);
    for (const ParteRejilla* o : otrasRejillas_)
        r += o->Campos(cuentas);
    return r;
}

} // namespace kem
