#include "HojaEstudio.h"

#include "CuadroGrafica.h"
#include "GuardadoHoja.h"
#include "ParteCabecera.h"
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
        ParteCabecera::CapaDe(pagina)->addWidget(parte->Tabla(), 1);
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
    cabecera_->ColocaCampos([this](int pestana) -> QHBoxLayout* {
        if (ParteGrafica* g = otrasGraficas_.value(pestana))
            return g->ControlesGrafica();
        return pestana == piezas_.definicion.IndicePestana(RolPestana::Graficas) ? grafica_->ControlesGrafica()
                                                                                  : nullptr;
    });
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

void HojaEstudio::Inicia()
{
    cargando_ = true;
    cabecera_->PonCargando(true);
    Protege(QStringLiteral("Form Load"), [this] { carga(); });
    cargando_ = false;
    cabecera_->PonCargando(false);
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
    for (const CampoCabecera& c : def.cabecera)
        PonTexto1(c.indice, c.omision);
    dtpFecha->setDate(QDate::currentDate());
    CInstr->setEditText(QStringLiteral(" "));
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
    cabecera_->PonFechaGuardada(dtpFecha->date());
}

void HojaEstudio::bloquea()
{
    cabecera_->Bloquea();
    rejilla_->Bloquea();
    for (ParteRejilla* r : std::as_const(otrasRejillas_))
        r->Bloquea();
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
        cabecera_->PonInstrumentoTraido(CInstr->currentText());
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
