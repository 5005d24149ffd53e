#include "HojaEstudio.h"

#include "BloquesOperador.h"
#include "CuadroGrafica.h"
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
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTabWidget>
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

} // namespace

DefinicionHoja DefinicionEstudioRR(const QString& nombre, const QString& metodo, int entradaMetodo)
{
    DefinicionHoja d;
    d.nombre = nombre;
    d.metodo = metodo;
    d.entradaMetodo = entradaMetodo;
    d.cabecera = {
        {0, 1, 10, {}, QStringLiteral("ESTUNUMER")},
        {3, 4, 20, {}, QStringLiteral("ESTUREALI")},
        {4, 5, 30, {}, QStringLiteral("ESTUPRODU")},
        {5, 6, 30, {}, QStringLiteral("ESTUCARAC")},
        {6, 7, 8, {}, QStringLiteral("ESTUUNIDA")},
        {7, 9, 8, QStringLiteral("1.0"), QStringLiteral("ESTUTOLER")},
        {8, 10, 8, QStringLiteral("5.15"), QStringLiteral("ESTUNSIGM")},
        {14, 13, 1, QStringLiteral("2"), QStringLiteral("ESTUNOPER")},
        {15, 14, 2, QStringLiteral("1"), QStringLiteral("ESTUNMUES")},
        {16, 15, 1, QStringLiteral("2"), QStringLiteral("ESTUNINTE")},
        {17, 19, 255, {}, QStringLiteral("ESTUOBSER")},
        {18, 8, 1, QStringLiteral("4"), QStringLiteral("ESTUDECIM")},
    };
    d.cuentas = {{14, 1, 3, 1, 3}, {15, 1, 10, 1, 10}, {16, 2, 3, 2, 3}, {18, 0, 0, 0, 6}};
    return d;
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

HojaEstudio::HojaEstudio(EstadoGlobal& estado, QSqlDatabase db, DefinicionHoja def, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db)), def_(std::move(def))
{
    setObjectName(def_.nombre);
    consulta_ = estado_.ModoHoja == u"Consulta";
    azar_ = [] { return QRandomGenerator::global()->generateDouble(); };
    construye();
}

HojaEstudio::~HojaEstudio() = default;

QString HojaEstudio::Texto1(int i) const
{
    if (i == 17)
        return Text1Obser->toPlainText();
    const auto it = Text1.find(i);
    return it == Text1.end() ? QString() : (*it)->text();
}

void HojaEstudio::PonTexto1(int i, const QString& t)
{
    if (i == 17)
        Text1Obser->setPlainText(t);
    else if (Text1.contains(i))
        Text1[i]->setText(t);
}

void HojaEstudio::construye()
{
    setWindowTitle(Texto(def_.seccion, def_.entradaTitulo));
    setSizeGripEnabled(true);
    auto* principal = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (int i = 0; i < 4; ++i) {
        paginas_[i] = new QWidget(SSTab1);
        SSTab1->addTab(paginas_[i], Texto(def_.seccion, def_.entradasPestanas[i]));
    }
    principal->addWidget(SSTab1, 1);

    // Header.
    auto* g = new QGridLayout(paginas_[0]);
    construyeCabecera(g);

    // Readings.
    auto* v = new QVBoxLayout(paginas_[1]);
    Table2 = new RejillaHoja(celdas_, paginas_[1]);
    Table2->setObjectName(QStringLiteral("Table2"));
    v->addWidget(Table2, 1);
    filaBajoRejilla_ = new QHBoxLayout;
    BAleaPrev = new QPushButton(Texto(2, 13), paginas_[1]);
    BAleaProx = new QPushButton(Texto(2, 14), paginas_[1]);
    BCalculo = new QPushButton(Texto(2, 15), paginas_[1]);
    BAleaPrev->setObjectName(QStringLiteral("BAleaPrev"));
    BAleaProx->setObjectName(QStringLiteral("BAleaProx"));
    BCalculo->setObjectName(QStringLiteral("BCalculo"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(BAleaPrev);
    fila->addWidget(BAleaProx);
    fila->addLayout(filaBajoRejilla_, 1);
    fila->addWidget(BCalculo);
    v->addLayout(fila);
    connect(BAleaPrev, &QPushButton::clicked, this, [this] { BAleaPrev_Click(); });
    connect(BAleaProx, &QPushButton::clicked, this, [this] { BAleaProx_Click(); });
    connect(BCalculo, &QPushButton::clicked, this, [this] { BCalculo_Click(); });
    connect(Table2, &RejillaHoja::antesDeEditar, this,
            [this](int f, int c, const QString&, bool& cancelar) { cancelar = !CeldaEditable(f, c); });
    connect(Table2, &RejillaHoja::celdaCambiada, this, [this](int, int) {
        if (!cargando_)
            PrenderBotones(false);
    });
    Table2->modelo()->PonColorTexto([this](int f, int c) { return ColorCelda(f, c); });

    Diagnostico = new QLabel(this);
    Diagnostico->setObjectName(QStringLiteral("Diagnostico"));
    Diagnostico->setAlignment(Qt::AlignCenter);
    QFont fd = Diagnostico->font();
    fd.setBold(true);
    fd.setPointSizeF(fd.pointSizeF() * 1.4);
    Diagnostico->setFont(fd);

    // Charts.
    auto* vg = new QVBoxLayout(paginas_[3]);
    filaGraficas_ = new QHBoxLayout;
    BFuente = new QPushButton(Texto(2, 11), paginas_[3]);
    BColor = new QPushButton(Texto(2, 12), paginas_[3]);
    BFuente->setObjectName(QStringLiteral("BFuente"));
    BColor->setObjectName(QStringLiteral("BColor"));
    auto* fg = new QHBoxLayout;
    fg->addLayout(filaGraficas_, 1);
    fg->addWidget(BFuente);
    fg->addWidget(BColor);
    vg->addLayout(fg);
    G1 = new CuadroGrafica(paginas_[3]);
    G1->setObjectName(QStringLiteral("G1"));
    vg->addWidget(G1, 1);
    connect(BFuente, &QPushButton::clicked, this, [this] { BFuente_Click(); });
    connect(BColor, &QPushButton::clicked, this, [this] { BColor_Click(); });

    // Buttons under the tabs.
    BGuardar = new QPushButton(Texto(2, 8), this);
    BImpreForm = new QPushButton(Texto(2, 9), this);
    BSalir = new QPushButton(Texto(2, 10), this);
    BGuardar->setObjectName(QStringLiteral("BGuardar"));
    BImpreForm->setObjectName(QStringLiteral("BImpreForm"));
    BSalir->setObjectName(QStringLiteral("BSalir"));
    BGuardar->setAutoDefault(false);
    BImpreForm->setAutoDefault(false);
    BSalir->setAutoDefault(false);
    principal->addLayout(FilaBotones({BGuardar, BImpreForm, BSalir}));
    connect(BGuardar, &QPushButton::clicked, this, [this] { BGuardar_Click(); });
    connect(BImpreForm, &QPushButton::clicked, this, [this] { BImpreForm_Click(); });
    connect(BSalir, &QPushButton::clicked, this, [this] { BSalir_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!cargando_)
            SSTab1_Click(i);
    });
    for (QPushButton* b : {BCalculo, BAleaPrev, BAleaProx, BFuente, BColor})
        b->setAutoDefault(false);
}

void HojaEstudio::construyeCabecera(QGridLayout* g)
{
    auto etiqueta = [this](int clave, const QString& texto) {
        auto* l = new QLabel(texto + u':', paginas_[0]);
        if (clave >= 0)
            Label1[clave] = l;
        return l;
    };
    auto barraDe = [this](int indice) -> int {
        for (int i = 0; i < def_.cuentas.size(); ++i)
            if (def_.cuentas[i].indice == indice)
                return i + 1;
        return 0;
    };

    int fila = 0;
    lblMetodo = new QLabel(Texto(def_.seccion, def_.entradaMetodo), paginas_[0]);
    lblMetodo->setObjectName(QStringLiteral("lblMetodo"));
    QFont fm = lblMetodo->font();
    fm.setBold(true);
    lblMetodo->setFont(fm);
    g->addWidget(lblMetodo, fila++, 0, 1, 4);

    // Number and date.
    dtpFecha = new SelectorFecha(paginas_[0]);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    dtpFecha->setDate(QDate::currentDate());
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (consulta_ && !cargando_ && fechaGuardada_.isValid() && dtpFecha->date() != fechaGuardada_) {
            QSignalBlocker b(dtpFecha);
            dtpFecha->setDate(fechaGuardada_);
        }
    });

    CInstr = new QComboBox(paginas_[0]);
    CInstr->setObjectName(QStringLiteral("CInstr"));
    CInstr->setEditable(true);
    CInstr->setInsertPolicy(QComboBox::NoInsert);
    CInstr->installEventFilter(this);
    CInstr->lineEdit()->installEventFilter(this);
    CInstr->lineEdit()->setMaxLength(120);
    QFont fijo(QStringLiteral("Liberation Mono"));
    fijo.setStyleHint(QFont::Monospace);
    CInstr->setFont(fijo);
    connect(CInstr, &QComboBox::activated, this, [this](int) { TraeInstDescr(); });

    for (const CampoCabecera& c : def_.cabecera) {
        if (c.indice == 17) {
            Text1Obser = new QPlainTextEdit(paginas_[0]);
            Text1Obser->setObjectName(QStringLiteral("Text1_17"));
            Text1Obser->setTabChangesFocus(true);
            connect(Text1Obser, &QPlainTextEdit::textChanged, this, [this, c] {
                const QString t = Text1Obser->toPlainText();
                if (t.size() > c.largo) {
                    Text1Obser->setPlainText(t.left(c.largo));
                    Text1Obser->moveCursor(QTextCursor::End);
                }
            });
            continue;
        }
        auto* t = new QLineEdit(paginas_[0]);
        t->setObjectName(QStringLiteral("Text1_%1").arg(c.indice));
        t->setMaxLength(c.largo);
        SeleccionaAlEntrar(t);
        Text1[c.indice] = t;
        if (barraDe(c.indice)) {
            connect(t, &QLineEdit::textChanged, this, [this, i = c.indice] {
                if (!cargando_)
                    LimitaCampo(i);
            });
        }
    }

    auto entradaDe = [this](int indice) {
        for (const CampoCabecera& c : def_.cabecera)
            if (c.indice == indice)
                return c.entrada;
        return 0;
    };
    // Two columns of fields: the identification on the left, the study counts on the right.
    auto pon = [&](int indice, int f, int col) {
        if (!Text1.contains(indice))
            return;
        g->addWidget(etiqueta(indice, Texto(def_.seccion, entradaDe(indice))), f, col);
        const int b = barraDe(indice);
        if (b == 0) {
            g->addWidget(Text1[indice], f, col + 1);
            return;
        }
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        Text1[indice]->setMaximumWidth(Twips(900));
        Text1[indice]->setAlignment(Qt::AlignCenter);
        h->addWidget(Text1[indice]);
        auto* barra = new QScrollBar(Qt::Vertical, paginas_[0]);
        barra->setObjectName(QStringLiteral("VScroll_%1").arg(b));
        barra->setRange(def_.cuentas[b - 1].barraMin, def_.cuentas[b - 1].barraMax);
        barra->setPageStep(1);
        barra->setFixedSize(Twips(255), Text1[indice]->sizeHint().height());
        VScroll[b] = barra;
        connect(barra, &QScrollBar::valueChanged, this, [this, b](int valor) { cambiaBarra(b, valor); });
        h->addWidget(barra);
        h->addStretch(1);
        g->addLayout(h, f, col + 1);
    };

    g->addWidget(etiqueta(0, Texto(def_.seccion, entradaDe(0))), fila, 0);
    g->addWidget(Text1[0], fila, 1);
    g->addWidget(etiqueta(2, Texto(def_.seccion, def_.entradaFecha)), fila, 2);
    g->addWidget(dtpFecha, fila++, 3);
    g->addWidget(etiqueta(1, Texto(def_.seccion, def_.entradaInstr)), fila, 0);
    g->addWidget(CInstr, fila++, 1, 1, 3);

    const int izquierda[] = {3, 4, 5, 6, 7, 8};
    const int derecha[] = {14, 15, 16, 18};
    const int inicio = fila;
    for (int i : izquierda)
        if (Text1.contains(i))
            pon(i, fila++, 0);
    int f2 = inicio;
    for (int i : derecha)
        pon(i, f2++, 2);
    g->addWidget(etiqueta(-1, Texto(def_.seccion, def_.entradaCaptura)), f2, 2);
    auto* captura = new QLabel(Texto(0, 19), paginas_[0]);
    captura->setObjectName(QStringLiteral("Label1_25"));
    captura->setFrameShape(QFrame::Panel);
    captura->setFrameShadow(QFrame::Sunken);
    Label1[25] = captura;
    g->addWidget(captura, f2++, 3);
    fila = qMax(fila, f2);
    if (Text1Obser) {
        g->addWidget(etiqueta(17, Texto(def_.seccion, entradaDe(17))), fila, 0, Qt::AlignTop);
        g->addWidget(Text1Obser, fila++, 1, 1, 3);
    }
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(fila, 1);
}

void HojaEstudio::Inicia()
{
    cargando_ = true;
    try {
        carga();
    } catch (const ErrorDatos& e) {
        if (e.numero() != 94 && e.numero() != 3021)
            avisaError(QStringLiteral("Form Load"), e.numero(), e.descripcion());
    }
    cargando_ = false;
    if (consulta_)
        bloquea();
    SSTab1->setCurrentIndex(0);
    resize(Twips(13200), Twips(8400));
}

void HojaEstudio::carga()
{
    estado_.JuegoColor = def_.juegoColor;

    // The instrument list.
    {
        Recordset inst(db_, QStringLiteral("INST"));
        inst.Abre();
        for (inst.Primero(); !inst.EOF_(); inst.Siguiente())
            CInstr->addItem(ClaveRellena(inst.Texto(QStringLiteral("INSTCLAVE"))) + u' ' +
                            inst.Texto(QStringLiteral("INSTDESCR")) + u' ' +
                            inst.Texto(QStringLiteral("INSTSERIE")));
    }

    if (estado_.ModoHoja != u"Alta") {
        Recordset rs(db_, def_.tabla);
        rs.Abre(Filtro::Clave(def_.campoClave, estado_.ClaveActual));
        if (rs.EOF_())
            throw ErrorDatos(3021, QStringLiteral("No current record."));
        const QVariant f = rs.Valor(def_.campoFecha);
        const QDate fecha = f.typeId() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
        dtpFecha->setDate(fecha.isValid() ? fecha : QDate::currentDate());
        for (const CampoCabecera& c : def_.cabecera)
            PonTexto1(c.indice, rs.Texto(c.campo));
        CInstr->setEditText(rs.Texto(def_.campoInstr));
        TraeInstDescr();
        const int n = Operadores();
        const int t = Intentos();
        DimensionaTabla(n, t);
        CargaLecturas([&rs](const QString& campo) { return rs.Valor(campo); });
        AjustaTabla(n, t);
        Table2->Reenlaza();
        Recalcular();
        PrenderBotones(true);
    } else {
        for (const CampoCabecera& c : def_.cabecera)
            PonTexto1(c.indice, c.omision);
        dtpFecha->setDate(QDate::currentDate());
        CInstr->setEditText(QStringLiteral(" "));
        const int n = Operadores();
        const int t = Intentos();
        DimensionaTabla(n, t);
        AjustaTabla(n, t);
        Table2->Reenlaza();
        PrenderBotones(false);
    }
    for (const CuentaCabecera& c : def_.cuentas)
        LimitaCampo(c.indice);
    SincroBarras();
    fechaGuardada_ = dtpFecha->date();
}

void HojaEstudio::bloquea()
{
    for (QLineEdit* t : std::as_const(Text1))
        t->setReadOnly(true);
    if (Text1Obser)
        Text1Obser->setReadOnly(true);
    CInstr->lineEdit()->setReadOnly(true);
    CInstr->setEnabled(false);
    Table2->PonSoloLectura(true);
    fechaGuardada_ = dtpFecha->date();
}

int HojaEstudio::Cuenta(int indice) const
{
    int v = CuentaTecleada(Texto1(indice));
    for (const CuentaCabecera& c : def_.cuentas)
        if (c.indice == indice && c.maximo > 0)
            v = qBound(c.minimo, v, c.maximo);
    return v;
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

void HojaEstudio::PonColumnasLecturas(const std::optional<QString>& ultima, int anchoIzquierdaTwips)
{
    using namespace bloques;
    QVector<ColumnaHoja> cols(kColParte1 + kMaxPartes + (ultima ? 1 : 0));
    auto columna = [](const QString& titulo, int ancho) {
        ColumnaHoja c;
        c.titulo = titulo;
        c.anchoTwips = ancho;
        c.centrada = true;
        return c;
    };
    cols[kColLetra] = columna(QString(), 0);
    cols[kColRotulo] = columna(QStringLiteral("Op"), 390);
    cols[kColIntento] = columna(QStringLiteral("I"), 270);
    for (int p = 1; p <= kMaxPartes; ++p)
        cols[kColParte1 + p - 1] = columna(QString::number(p), 1050);
    if (ultima)
        cols.last() = columna(*ultima, 1200);
    Table2->PonColumnas(cols, kColParte1);
    Table2->OcultaEnIzquierda(kColLetra, true);
    Table2->PonAnchoIzquierdaTwips(anchoIzquierdaTwips);
}

void HojaEstudio::MuestraCalculo(const CalculoMostrado& c)
{
    using namespace bloques;
    if (c.lecturasInvalidas > 0)
        Dialogos::Muestra(this, objectName() + QStringLiteral(". Recalcular.\n") + Texto(0, 17),
                          Icono::Aviso);
    for (const QString& aviso : c.avisos)
        Dialogos::Muestra(this, aviso, Icono::Aviso);
    if (c.criterios.hay() && c.criterios.numero != kErrNoEncontrado)
        avisaError(QStringLiteral("Recalcular"), c.criterios.numero, c.criterios.descripcion);
    if (c.decimales)
        PonTexto1(18, *c.decimales);

    Table2->modelo()->Repinta();
    for (int p = 1; p <= kMaxPartes; ++p)
        Table2->OcultaEnDerecha(kColParte1 + p - 1, p > c.partes);
    for (int col : {kColLetra, kColRotulo, kColIntento})
        Table2->OcultaEnDerecha(col, true);

    for (auto it = c.textos.cbegin(); it != c.textos.cend(); ++it) {
        if (it.key() == u"Diagnostico")
            Diagnostico->setText(it.value());
        else if (QLabel* l = etiquetas.value(it.key()))
            l->setText(it.value());
    }

    const QPalette normal = QApplication::palette();
    for (auto it = c.fondos.cbegin(); it != c.fondos.cend(); ++it) {
        QLabel* l = etiquetas.value(it.key());
        if (!l)
            continue;
        QPalette p = l->palette();
        p.setColor(QPalette::Window, *it ? QColor::fromRgb(**it) : normal.color(QPalette::Window));
        p.setColor(QPalette::WindowText, *it ? QColor(Qt::black) : normal.color(QPalette::WindowText));
        l->setPalette(p);
    }
    // The class colours are light: the disposition is written in them on a dark band.
    QPalette pd = Diagnostico->palette();
    pd.setColor(QPalette::WindowText, c.colorDiagnostico ? QColor::fromRgb(*c.colorDiagnostico)
                                                         : normal.color(QPalette::WindowText));
    pd.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    Diagnostico->setAutoFillBackground(c.colorDiagnostico.has_value());
    Diagnostico->setPalette(pd);
}

int HojaEstudio::Operadores() const
{
    return Cuenta(def_.indiceOperadores);
}

int HojaEstudio::Partes() const
{
    return Cuenta(15);
}

int HojaEstudio::Intentos() const
{
    return Cuenta(def_.indiceIntentos);
}

void HojaEstudio::LimitaCampo(int indice)
{
    for (const CuentaCabecera& c : def_.cuentas) {
        if (c.indice != indice || c.maximo == 0)
            continue;
        const QString t = Texto1(indice);
        const QString limitado = LimitaTexto(t, c.minimo, c.maximo);
        if (limitado != t)
            PonTexto1(indice, limitado);
    }
}

void HojaEstudio::SincroBarras()
{
    for (int b = 1; b <= 4; ++b) {
        if (!VScroll[b] || b > def_.cuentas.size())
            continue;
        const CuentaCabecera& c = def_.cuentas[b - 1];
        QSignalBlocker bloqueo(VScroll[b]);
        VScroll[b]->setValue(c.barraMax + c.barraMin - CuentaTecleada(Texto1(c.indice)));
    }
}

void HojaEstudio::cambiaBarra(int b, int valor)
{
    const CuentaCabecera& c = def_.cuentas[b - 1];
    if (consulta_) {
        SincroBarras();
        return;
    }
    PonTexto1(c.indice, QString::number(c.barraMax + c.barraMin - valor));
}

void HojaEstudio::PrenderBotones(bool valor)
{
    BImpreForm->setEnabled(valor);
    BGuardar->setEnabled(valor);
    SSTab1->setTabEnabled(2, valor);
    SSTab1->setTabEnabled(3, valor);
}

bool HojaEstudio::CeldaEditable(int fila, int col) const
{
    if (col >= celdas_.ColMax())
        return false;
    return !celdas_.Celda(fila, 2).isEmpty();
}

QColor HojaEstudio::ColorCelda(int fila, int col) const
{
    if (col == celdas_.ColMax())
        return Qt::black;
    const QString t = celdas_.Celda(fila, 2);
    if (t == u"1" || t == u"2" || t == u"3")
        return QColor(0, 0, 255);
    return Qt::black;
}

void HojaEstudio::TraeInstDescr()
{
    try {
        const QString clave = ClaveCombo(CInstr->currentText());
        const InstrumentoEstudio inst = LeeInstrumentoEstudio(db_, clave);
        QString conexion;
        int puerto = 0;
        if (inst.existe) {
            Recordset rs(db_, QStringLiteral("INST"));
            rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), inst.clave));
            if (!rs.EOF_()) {
                CInstr->setEditText(ClaveRellena(clave) + u' ' + rs.Texto(QStringLiteral("INSTDESCR")) +
                                    u' ' + rs.Texto(QStringLiteral("INSTSERIE")));
                conexion = rs.Texto(QStringLiteral("INSTCONEX"));
                puerto = int(rs.Valor(QStringLiteral("INSTPUERT")).toDouble());
            }
        } else {
            CInstr->setEditText(ClaveRellena(clave) + u' ' + Texto(0, 18));
        }
        if (abridorPuerto())
            Label1[25]->setText(abridorPuerto()(*this, conexion.trimmed(), puerto));
        else
            Label1[25]->setText(Texto(0, 19));
    } catch (const ErrorDatos& e) {
        if (e.numero() != 94)
            avisaError(QStringLiteral("TraeInstDescr"), e.numero(), e.descripcion());
    }
}

bool HojaEstudio::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (o == CInstr || o == CInstr->lineEdit()) && !consulta_) {
        auto* fe = static_cast<QFocusEvent*>(e);
        // Leaving the box for its own list or between the box and its editor is not leaving it.
        QWidget* siguiente = QApplication::focusWidget();
        if (fe->reason() != Qt::PopupFocusReason && siguiente != CInstr && siguiente != CInstr->lineEdit())
            TraeInstDescr();
    }
    return QDialog::eventFilter(o, e);
}

void HojaEstudio::AleaL()
{
    orden_ = OrdenAleatorio(Operadores(), Partes(), Intentos(), azar_);
}

void HojaEstudio::MueveCursor()
{
    if (paso_ < 1 || paso_ > orden_.size())
        return;
    const QPoint celda = CeldaDePaso(orden_[paso_ - 1]);
    Table2->PonCelda(celda.x(), celda.y());
}

void HojaEstudio::BAleaPrev_Click()
{
    if (paso_ <= 1) {
        QApplication::beep();
        paso_ = 1;
    } else {
        --paso_;
    }
    MueveCursor();
}

void HojaEstudio::BAleaProx_Click()
{
    if (paso_ >= orden_.size()) {
        QApplication::beep();
        paso_ = int(orden_.size());
    } else {
        ++paso_;
    }
    MueveCursor();
}

bool HojaEstudio::RecibeLectura(const QString& valor)
{
    const int fila = Table2->FilaActual(), col = Table2->ColumnaActual();
    if (consulta_ || fila < celdas_.FilaMin() || !CeldaEditable(fila, col))
        return false;
    ModeloCeldas* m = Table2->modelo();
    m->setData(m->index(fila - celdas_.FilaMin(), col - celdas_.ColMin()), valor, Qt::EditRole);
    if (paso_ < orden_.size()) {
        ++paso_;
        MueveCursor();
    }
    return true;
}

void HojaEstudio::BCalculo_Click()
{
    Table2->Confirma();
    Recalcular();
    PrenderBotones(true);
    Table2->setFocus();
}

void HojaEstudio::SSTab1_Click(int pestana)
{
    if (pestana == 1) {
        AjustaTabla(Operadores(), Intentos());
        Table2->Reenlaza();
        Recalcular();
        PrenderBotones(true);
        Table2->setFocus();
        AleaL();
        paso_ = 1;
        MueveCursor();
    } else if (pestana == 3) {
        Redibuja();
    }
}

void HojaEstudio::Redibuja()
{
    const JuegoColores colores = LeeColores(estado_.RutaConfig + kArchivoColores, estado_.JuegoColor);
    G1->PonDibujo([this](LienzoGraf& l) { DibujaGrafica(l); }, colores, estado_.FuenteGraf);
}

QImage HojaEstudio::ImagenGrafica(const QSize& tamano) const
{
    return G1->Imagen(tamano);
}

void HojaEstudio::BFuente_Click()
{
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
}

void HojaEstudio::BColor_Click()
{
    KemColor k(estado_.RutaConfig + kArchivoColores, estado_.JuegoColor, this);
    k.exec();
    Redibuja();
}

void HojaEstudio::BImpreForm_Click()
{
    ImprimeHojaEstudio(*this);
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
    Dialogos::Error(this, def_.nombre, rutina, numero, descripcion);
}

void HojaEstudio::BGuardar_Click()
{
    if (consulta_)
        return;
    const QString numero = Texto1(0);
    if (numero.trimmed().isEmpty()) {
        Dialogos::Muestra(this, Texto(0, 8), Icono::Aviso);
        return;
    }
    bool fallo = false;
    try {
        const bool existe = ExisteRegistro(db_, def_.tabla, def_.campoClave, numero);
        switch (PreguntaAlGuardar(estado_.ModoHoja, existe, numero, estado_.ClaveActual)) {
        case PreguntaGuardado::Ninguna:
            break;
        case PreguntaGuardado::Agregar:
            if (Dialogos::Muestra(this, numero + u'\n' + Texto(0, 9) + QStringLiteral("\n\n") + Texto(0, 10),
                                  Icono::Pregunta, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok) != QMessageBox::Ok)
                return;
            break;
        case PreguntaGuardado::Reemplazar:
            if (Dialogos::Muestra(this, numero + u'\n' + Texto(0, 11) + QStringLiteral("\n\n") + Texto(0, 12),
                                  Icono::Pregunta, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok) != QMessageBox::Ok)
                return;
            break;
        }

        // The instrument: asked before anything is written, so the save stays one transaction.
        const QDate fecha = dtpFecha->date();
        std::optional<ActualizacionInstrumento> actualizacion;
        if (def_.actualizaInstrumento) {
            const InstrumentoEstudio inst = LeeInstrumentoEstudio(db_, ClaveCombo(CInstr->currentText()));
            bool cambia = inst.existe;
            if (inst.existe && inst.ultimoEstudio.isValid() && inst.ultimoEstudio > fecha) {
                const QString pregunta = Texto(0, 21) + FormatoFecha(fecha) + Texto(0, 22) +
                                         FormatoFecha(inst.ultimoEstudio) + QStringLiteral(").\n") +
                                         Texto(0, 23);
                cambia =
                    Dialogos::Muestra(this, pregunta, Icono::Pregunta, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Yes) != QMessageBox::Yes;
            }
            if (cambia)
                actualizacion = ActualizacionPorEstudio(inst, fecha, Diagnostico->text());
        }

        CursorEspera espera;
        CamposRegistro campos;
        campos.append({def_.campoClave, numero});
        for (const CampoCabecera& c : def_.cabecera)
            if (c.indice != 0)
                campos.append({c.campo, Texto1(c.indice)});
        campos.append({def_.campoMetodo, def_.metodo});
        campos.append({def_.campoInstr, ClaveCombo(CInstr->currentText()).trimmed()});
        campos.append({def_.campoFecha, fecha});
        campos += CamposGuardados();
        GuardaEstudio(db_, def_.tabla, def_.campoClave, campos, actualizacion);
    } catch (const ErrorDatos& e) {
        if (e.numero() == kErrActualizacion && def_.avisoGuardadoAlFinal) {
            fallo = true;
        } else {
            QString texto =
                def_.nombre + QStringLiteral(". BGuardar.\n\n") +
                (db_.driverName() == u"QPSQL" ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")) +
                u'\n' + QString::number(e.numero()) + QStringLiteral(".- ") + e.descripcion() + u'\n';
            if (e.numero() == kErrActualizacion)
                texto += QStringLiteral("Los datos no fueron guardados.");
            Dialogos::Muestra(this, texto, Icono::Aviso);
            return;
        }
    }
    if (fallo) {
        Dialogos::Muestra(this, Texto(0, 40), Icono::Aviso);
        return;
    }
    estado_.ClaveActual = numero;
}

} // namespace kem
