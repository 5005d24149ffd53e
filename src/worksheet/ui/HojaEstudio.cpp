/*
 * Builds and runs a study worksheet dialog from a definition and its pieces: a header part, the
 * main readings grid, further grids and chart surfaces, all kept in partes_ and driven together to
 * load, start blank, lock, gather the entry and collect the columns to store. construye creates
 * the widgets once; Inicia and recarga then fill them through carga with cargando_ set, which
 * silences change marks and tab handlers. Every handler runs inside Protege, which turns thrown
 * faults into error boxes. Edits set modificado_, which makes closing ask about saving; guarda
 * computes again when the header changed and hands the study to GuardadoHoja.
 */
#include "HojaEstudio.h"

#include "CuadroGrafica.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "GuardadoHoja.h"
#include "ImpresionHoja.h"
#include "Instrumentos.h"
#include "KemColor.h"
#include "ParteCabecera.h"
#include "ParteGrafica.h"
#include "ParteRejilla.h"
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

// Error numbers a routine passes over without a box.
bool Silencioso(const QString& rutina, long numero)
{
    // Per routine: Form Load passes over 94 and 3021, TraeInstDescr 94, Recalcular 3021 and
    // kErrActualizacion; every other routine shows all. A missing record in carga still gets a box
    // because it calls avisaError directly.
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
    // The mode and key the shared state holds when the worksheet opens.
    return {estado.ModoHoja, estado.ClaveActual};
}

QLabel* Rotulo(const QString& texto, QWidget* padre, Qt::Alignment a)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(a);
    return l;
}

HojaEstudio::HojaEstudio(EstadoGlobal& estado, QSqlDatabase db, PiezasHoja piezas, AperturaHoja apertura,
                         QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db)), piezas_(std::move(piezas)),
      apertura_(std::move(apertura)),
      orden_(piezas_.definicion.ordenAleatorio, piezas_.definicion.ordenPorParte)
{
    setObjectName(piezas_.definicion.nombre);
    // consulta_ and guardado_ are set before construye, which hands consulta_ to the header and
    // builds every part; nothing is loaded until Inicia.
    consulta_ = apertura_.modo == u"Consulta";
    guardado_ = std::make_unique<GuardadoHoja>(this, db_, piezas_.definicion);
    construye();
}

HojaEstudio::~HojaEstudio() = default;

ArregloCeldas& HojaEstudio::celdas()
{
    return rejilla_->Celdas();
}

// An ErrorDatos is shown unless Silencioso passes it over for this routine; any other
// std::exception is shown with number 0; exceptions of other types are not caught here.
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
    return cabecera_->Texto1(i);
}

void HojaEstudio::PonTexto1(int i, const QString& t)
{
    cabecera_->PonTexto1(i, t);
}

CuentasHoja HojaEstudio::Cuentas() const
{
    return cabecera_->Cuentas();
}

void HojaEstudio::LimitaCampo(int indice)
{
    cabecera_->LimitaCampo(indice);
}

void HojaEstudio::SincroBarras()
{
    cabecera_->SincroBarras();
}

QWidget* HojaEstudio::Pagina(RolPestana rol) const
{
    // Null when the definition has no tab of that role, since QVector::value gives a default for
    // an index out of range.
    return paginas_.value(piezas_.definicion.IndicePestana(rol));
}

QVector<PestanaImpresa> HojaEstudio::PestanasImpresas() const
{
    QVector<PestanaImpresa> p;
    for (int i = 0; i < piezas_.definicion.pestanas.size(); ++i) {
        if (!piezas_.definicion.pestanas[i].impresa)
            continue;
        p.append({piezas_.definicion.pestanas[i].rol, paginas_[i], {}});
        // A printed tab carries the drawing of a part on that tab; with several, the last in
        // partes_ wins.
        for (const ParteHoja* parte : partes_)
            if (parte->Pestana() == i && parte->Dibujo())
                p.last().grafica = parte->Dibujo();
    }
    return p;
}

int HojaEstudio::PestanaActual() const
{
    return SSTab1->currentIndex();
}

void HojaEstudio::SeleccionaPestana(int indice)
{
    // Signals are blocked, so SSTab1_Click neither computes nor redraws for this change.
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

    // Header and fields.
    cabecera_ = new ParteCabecera(def, paginas_, consulta_, this);
    Text1 = cabecera_->Text1;
    Text1Obser = cabecera_->Text1Obser;
    CInstr = cabecera_->CInstr;
    dtpFecha = cabecera_->dtpFecha;
    Label1 = cabecera_->Label1;
    std::copy(std::begin(cabecera_->VScroll), std::end(cabecera_->VScroll), std::begin(VScroll));
    lblMetodo = cabecera_->lblMetodo;
    connect(cabecera_, &ParteCabecera::cambiada, this, [this] { marcaModificada(); });
    connect(cabecera_, &ParteCabecera::instrumentoElegido, this, [this] { TraeInstDescr(); });
    connect(cabecera_, &ParteCabecera::divisorDejado, this, [this](int i) { CompruebaDivisor(i); });
    connect(cabecera_, &ParteCabecera::controlCambiado, this, [this] { Redibuja(); });
    partes_.append(cabecera_);

    // Readings.
    QWidget* lecturas = Pagina(RolPestana::Lecturas);
    auto* v = new QVBoxLayout(lecturas);
    // Grid handlers run through Protege, so their faults reach this worksheet's error box.
    const ParteRejilla::Guardia guardia = [this](const QString& rutina, const std::function<void()>& f) {
        Protege(rutina, f);
    };
    // The main design is moved into the grid part; calculaRegistro builds its own designs from
    // otroDiseno instead.
    rejilla_ =
        new ParteRejilla(std::move(piezas_.diseno), QStringLiteral("Table2"),
                         def.IndicePestana(RolPestana::Lecturas), false, resultado_, lecturas, guardia);
    partes_.append(rejilla_);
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
    // Edits during a load are ignored; any other edit disables saving, printing and the result
    // tabs until a computation, and marks the study modified.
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
    // Retries waiting readings every 150 ms; muestraEstadoCaptura runs it only while some wait.
    reintento_ = new QTimer(this);
    reintento_->setInterval(150);
    connect(reintento_, &QTimer::timeout, this, [this] { ColocaPendientes(); });
    // The queue gets the grid's callbacks once; they read the live state at each call.
    cola_.PonRejilla(rejillaCaptura());

    // Further grids, each on its tab.
    for (const RejillaParte& r : piezas_.rejillas) {
        QWidget* pagina = paginas_.value(r.pestana);
        auto* parte = new ParteRejilla(r.diseno(), r.nombre, r.pestana, true, resultado_, pagina, guardia);
        ParteCabecera::CapaDe(pagina)->addWidget(parte->Tabla(), 1);
        connect(parte, &ParteRejilla::cambiada, this, cambiada);
        otrasRejillas_.append(parte);
        partes_.append(parte);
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
        // A hidden parent, so the chart part and its controls exist even without a chart tab.
        graficas = new QWidget(this);
        graficas->hide();
    }
    const auto datos = [this] {
        // The header texts are gathered again at each draw into a member, so the pointer given to
        // the chart stays valid after the lambda returns.
        textosGrafica_ = Entrada().texto1;
        return DatosGrafica{&rejilla_->Celdas(), &resultado_, Encabezado(QString()), &textosGrafica_};
    };
    const auto conecta = [this](ParteGrafica* g) {
        connect(g, &ParteGrafica::graficaElegida, this, [this] { Redibuja(); });
        connect(g, &ParteGrafica::fuentePedida, this, [this] { BFuente_Click(); });
        connect(g, &ParteGrafica::colorPedido, this, [this] { BColor_Click(); });
    };
    grafica_ = new ParteGrafica(piezas_.graficas, piezas_.graficaPorOmision, QString(),
                                def.IndicePestana(RolPestana::Graficas), graficas, datos);
    partes_.append(grafica_);
    G1 = grafica_->G1;
    Combo1 = grafica_->Combo1;
    BFuente = grafica_->BFuente;
    BColor = grafica_->BColor;
    conecta(grafica_);
    // Further chart surfaces, each on its tab.
    for (const SuperficieGrafica& sg : piezas_.superficies) {
        // Further surfaces are named by '_' and their name; the main one has no suffix.
        auto* g = new ParteGrafica(sg.graficas, sg.graficaPorOmision, u'_' + sg.nombre, sg.pestana,
                                   paginas_.value(sg.pestana), datos);
        conecta(g);
        otrasGraficas_.insert(sg.pestana, g);
        partes_.append(g);
    }
    cabecera_->ColocaCampos([this](int pestana) -> QHBoxLayout* {
        // The row for a tab's chart controls: a further surface's, the main chart's on the chart
        // tab, or none.
        if (ParteGrafica* g = otrasGraficas_.value(pestana))
            return g->ControlesGrafica();
        return pestana == piezas_.definicion.IndicePestana(RolPestana::Graficas)
                   ? grafica_->ControlesGrafica()
                   : nullptr;
    });
    // Read again after the fields are placed, so it holds what ColocaCampos leaves in the header's
    // labels.
    Label1 = cabecera_->Label1;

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
        // Tab changes made while loading neither compute nor redraw.
        if (!cargando_)
            SSTab1_Click(i);
    });
    for (QPushButton* b : {BCalculo, BAleaPrev, BAleaProx, BGuardar, BImpreForm, BSalir})
        b->setAutoDefault(false);

    // The arrays are laid out before anything is read, so the grids are usable whatever the load does.
    const CuentasHoja cuentas = Cuentas();
    // Only the main array is sized here; further grids are made new for the counts.
    rejilla_->Diseno().Dimensiona(rejilla_->Celdas(), cuentas);
    Table2->Reenlaza();
    for (ParteRejilla* r : std::as_const(otrasRejillas_))
        r->Nueva(cuentas);
}

void HojaEstudio::Inicia()
{
    // cargando_ and the header's loading flag silence change marks, tab clicks and divisor checks;
    // Protege keeps a failed load from skipping their reset.
    cargando_ = true;
    cabecera_->PonCargando(true);
    Protege(QStringLiteral("Form Load"), [this] { carga(); });
    cargando_ = false;
    cabecera_->PonCargando(false);
    // Whatever the load set, the study starts unmodified; a consultation then locks every part.
    modificado_ = false;
    if (consulta_)
        bloquea();
    SSTab1->setCurrentIndex(0);
    resize(Twips(13200), Twips(8400));
}

void HojaEstudio::recarga(const QString& numero)
{
    // The worksheet becomes a change of the given key, so the next save replaces that record. The
    // instrument list is cleared since carga adds its entries again.
    apertura_.modo = QStringLiteral("Cambio");
    apertura_.clave = numero;
    cargando_ = true;
    cabecera_->PonCargando(true);
    CInstr->clear();
    Protege(QStringLiteral("Form Load"), [this] { carga(); });
    cargando_ = false;
    cabecera_->PonCargando(false);
    modificado_ = false;
}

void HojaEstudio::carga()
{
    const DefinicionHoja& def = piezas_.definicion;
    estado_.JuegoColor = def.juegoColor;
    // The header is cleared and the buttons and result tabs disabled before anything is read.
    cabecera_->Nueva({});
    PrenderBotones(false);
    cabecera_->PonFechaGuardada(dtpFecha->date());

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
        // The record as read and its key are kept before any part loads, for the save to compare
        // with.
        guardado_->Cargado(rs.Instantanea(), rs.Texto(def.campoClave));
        // The header first: the other parts are laid out for its counts.
        const LeeCampo campo = [&rs](const QString& c) { return rs.Valor(c); };
        cabecera_->Carga(campo, {});
        TraeInstDescr();
        const CuentasHoja cuentas = Cuentas();
        for (ParteHoja* p : std::as_const(partes_))
            if (p != cabecera_)
                p->Carga(campo, cuentas);
        // The loaded study is computed and its buttons enabled, so saved results show without a
        // click.
        Recalcular();
        PrenderBotones(true);
    } else {
        const CuentasHoja cuentas = Cuentas();
        for (ParteHoja* p : std::as_const(partes_))
            if (p != cabecera_)
                p->Nueva(cuentas);
    }
    // A fixed count shows the method's value whatever the record holds.
    for (const CuentaCabecera& c : def.cuentas)
        if (c.maximo > 0 && c.minimo == c.maximo)
            PonTexto1(c.indice, QString::number(c.minimo));
        else
            LimitaCampo(c.indice);
    // Runs after the fixed counts are written, so SincroBarras and PonFechaGuardada act on the
    // header as finally set.
    SincroBarras();
    cabecera_->PonFechaGuardada(dtpFecha->date());
}

void HojaEstudio::bloquea()
{
    for (ParteHoja* p : std::as_const(partes_))
        p->Bloquea();
}

void HojaEstudio::CompruebaDivisor(int indice)
{
    QLineEdit* t = Text1.value(indice);
    // Checks only a field the user edited, in an editable worksheet outside a load, whose text
    // DivisorPositivo refuses; revisandoDivisor_ stops a second check while the first one's box is
    // open.
    if (!t || cargando_ || consulta_ || revisandoDivisor_ || t->isReadOnly() || !t->isModified() ||
        DivisorPositivo(t->text()))
        return;
    const CampoCabecera* c = piezas_.definicion.Campo(indice);
    revisandoDivisor_ = true;
    const auto fin = qScopeGuard([this] { revisandoDivisor_ = false; });
    Dialogos::Muestra(this, Texto(piezas_.definicion.seccion, c->entrada) + u' ' + Texto(0, 170),
                      Icono::Aviso);
    // The field's tab, or the header tab when pestana is below 0, is shown and the field selected
    // for retyping.
    SSTab1->setCurrentIndex(c->pestana >= 0 ? c->pestana
                                            : piezas_.definicion.IndicePestana(RolPestana::Cabecera));
    t->setFocus();
    t->selectAll();
}

void HojaEstudio::PrenderBotones(bool valor)
{
    BImpreForm->setEnabled(valor);
    BGuardar->setEnabled(valor);
    const QVector<PestanaHoja>& p = piezas_.definicion.pestanas;
    // Tabs of results, charts and histogram follow valor unless marked siempreActiva.
    for (int i = 0; i < p.size(); ++i)
        if ((p[i].rol == RolPestana::Resultados || p[i].rol == RolPestana::Graficas ||
             p[i].rol == RolPestana::Histograma) &&
            !p[i].siempreActiva)
            SSTab1->setTabEnabled(i, valor);
}

void HojaEstudio::marcaModificada()
{
    // Nothing is marked during a load or in a consultation, so closing then never asks.
    if (!cargando_ && !consulta_)
        modificado_ = true;
}

// Runs for Esc and the close box. It asks only about an editable, modified study; Save closes only
// if the save succeeds, Cancel keeps the worksheet open.
void HojaEstudio::reject()
{
    bool cierra = true;
    Protege(QStringLiteral("BSalir"), [&] {
        // A cell being edited is committed first so its change counts as a modification.
        Table2->Confirma();
        if (consulta_ || !modificado_)
            return;
        switch (Dialogos::Muestra(this, Texto(0, 45), Icono::Pregunta,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
        case QMessageBox::Save:
            // Set before the save so that a fault thrown by guarda, caught by Protege, leaves the
            // worksheet open.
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

void HojaEstudio::SSTab1_Click(int pestana)
{
    Protege(QStringLiteral("SSTab1"), [this, pestana] {
        const QVector<PestanaHoja>& p = piezas_.definicion.pestanas;
        if (pestana < 0 || pestana >= p.size())
            return;
        if (p[pestana].rol == RolPestana::Lecturas) {
            // The cursor is read before the grid is laid out for the header's counts, to put it
            // back afterwards.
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
                // When VaASiguienteVacia(1) returns false, the cursor goes to the order's current
                // step instead.
                if (!cola_.VaASiguienteVacia(1))
                    MueveCursor();
            } else {
                Table2->PonCelda(fila, col);
            }
            // Readings that waited while the tab was hidden are placed now that the cursor is set.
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

void HojaEstudio::BImpreForm_Click()
{
    Protege(QStringLiteral("BImpreForm"), [this] { ImprimeHojaEstudio(*this); });
}

QDate HojaEstudio::Fecha() const
{
    return dtpFecha->date();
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
    // Returns true only when the study was written; a consultation, a blank number or a refused
    // save return false.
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
    // Columns are gathered only when GuardadoHoja calls campos, so an ErrorDatos for a cell that
    // cannot be stored arises inside the save.
    const EstudioAGuardar estudio{numero,    dtpFecha->date(), CInstr->currentText(),
                                  Entrada(), resultado_,       [this] { return camposPartes(); }};
    // The stored record's computation and the reload of a key are passed in for a merge with
    // another user's values.
    if (guardado_->Guarda(
            estudio, apertura_.modo, apertura_.clave,
            [this](const QVariantMap& registro) { return calculaRegistro(registro); },
            [this](const QString& clave) { recarga(clave); }) != GuardadoHoja::Fin::Guardado)
        return false;
    // The saved number becomes the shared current key, the study unmodified, and the label tells
    // of the save.
    estado_.ClaveActual = numero;
    modificado_ = false;
    lblGuardado->setText(LineaGuardado(numero));
    return true;
}

CamposRegistro HojaEstudio::camposPartes() const
{
    const CuentasHoja cuentas = Cuentas();
    CamposRegistro r;
    // The header's columns come first, then each part's in the order of partes_.
    for (const ParteHoja* p : partes_)
        r += p->Campos(cuentas);
    return r;
}

} // namespace kem
