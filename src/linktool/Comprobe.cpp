/*
 * Builds a three-tab window that drives a serial session, a TCP client and a TCP server, each held
 * as a member and wired to the widgets in the constructor. Button handlers read the widgets, call
 * the session or link objects and report failures through Cuadros; signals from those objects come
 * back as log lines, counters, lamps and received data. Serial messages read with Leer accumulate
 * in DatosVista, which CmdHexa switches between raw bytes and "/nnn" codes and MuestraVista
 * redraws. Labels and default lists are set in the constructor and once more on first show. Each
 * log is a string kept newest line first and redrawn whole on every entry.
 */
#include "Comprobe.h"
#include "Rutas.h"

#include "Codigos.h"
#include "Cuadros.h"
#include "LectorCampos.h"
#include "Mensajes.h"
#include "Textos.h"

#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kem {

namespace {
// 15 twips are one pixel.
constexpr int Px(int twips)
{
    // Integer division truncates: 225 twips give 15 pixels, 6550 give 436.
    return twips / 15;
}

QLabel* Rotulo(const QString& texto, QWidget* padre)
{
    return new QLabel(texto, padre);
}

QLineEdit* Caja(const char* nombre, const QString& texto, int largo, QWidget* padre)
{
    auto* c = new QLineEdit(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    if (largo > 0)
        c->setMaxLength(largo);
    return c;
}

QPushButton* Boton(const char* nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    return b;
}

QPlainTextEdit* Bitacora(const char* nombre, QWidget* padre)
{
    auto* t = new QPlainTextEdit(padre);
    t->setObjectName(QLatin1String(nombre));
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont f = t->font();
    // Log boxes use the default font at 85 % of its size, are read-only and wrap at the box width.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    t->setFont(f);
    return t;
}

QPlainTextEdit* VistaDatos(const char* nombre, QWidget* padre)
{
    auto* t = new QPlainTextEdit(padre);
    t->setObjectName(QLatin1String(nombre));
    // No wrapping and a fixed-pitch font, so each received line stays one row and characters line
    // up.
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return t;
}

QLabel* Lampara(const char* nombre, const char* color, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    // A fixed 18 by 18 square with a 9-pixel radius draws a round lamp; it stays hidden until
    // ponLampara shows it.
    l->setFixedSize(18, 18);
    l->setStyleSheet(
        QStringLiteral("background:%1; border:1px solid #444; border-radius:9px;").arg(QLatin1String(color)));
    l->hide();
    return l;
}

void Columna(QGridLayout* g, int col, QLabel* rotulo, QWidget* control)
{
    // Caption in row 0 and its control in row 1 of the same column.
    g->addWidget(rotulo, 0, col);
    g->addWidget(control, 1, col);
}
} // namespace

Comprobe::Comprobe(const QString& rutaPrograma, QWidget* padre)
    : QWidget(padre), sesion_(this), cliente_(this), servidor_(this)
{
    // Installed: the ports Kem2018 saved per user, and the user's data folder for the log.
    const CarpetasPrograma carpetas = Carpetas(rutaPrograma);
    // Falls back to the home folder when the local base folder is not a directory;
    // CmdGuardar_Click offers this folder for the saved file.
    rutaDatos_ = QFileInfo(carpetas.rutaBaseLocal).isDir() ? carpetas.rutaBaseLocal : QDir::homePath() + u'/';
    setObjectName(QStringLiteral("Comprobe"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The serial session takes its saved port list from the configuration folder.
    sesion_.puerto().ponArchivoPuertos(CarpetaConfigLectura(carpetas) + QLatin1String(kArchivoPuertos));
    terminaPrograma = [this] {
        close();
        // Exit code 1 after the window closes.
        QCoreApplication::exit(1);
    };
    eligeImpresora = [this](QPrinter& p) {
        QPrintDialog d(&p, this);
        return d.exec() == QDialog::Accepted;
    };

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Tab order matters: PonTextos titles tabs 0 to 2 and SSTab1_Click treats index 2 as the
    // server tab.
    SSTab1->addTab(creaPestanaSerie(), Texto(72, 21));
    SSTab1->addTab(creaPestanaCliente(), Texto(72, 22));
    SSTab1->addTab(creaPestanaServidor(), Texto(72, 23));
    auto* capa = new QVBoxLayout(this);
    // 225 twips give a 15-pixel margin on each side.
    capa->setContentsMargins(Px(225), Px(225), Px(225), Px(225));
    capa->addWidget(SSTab1);
    connect(SSTab1, &QTabWidget::currentChanged, this, &Comprobe::SSTab1_Click);

    // pendiente goes to lblLeido and memoria to lblMemLeido.
    connect(&sesion_, &SesionSerie::contadores, this, [this](qint64 pendiente, qint64 memoria) {
        lblLeido->setText(QString::number(pendiente));
        lblMemLeido->setText(QString::number(memoria));
    });
    connect(&sesion_, &SesionSerie::bitacora, this,
            [this](const QString& t) { Registra(bitacoraSerie, txtMsg, t); });
    connect(&sesion_, &SesionSerie::cambioCts, this,
            [this](bool cts) { Text7->setText(cts ? QStringLiteral("True") : QStringLiteral("False")); });
    connect(&sesion_, &SesionSerie::eventoImprevisto, this, &Comprobe::EventoImprevisto);
    // A lost port puts the serial tab back in its closed state: settings and Abrir enabled, the
    // other buttons disabled.
    connect(&sesion_, &SesionSerie::puertoPerdido, this, [this] { ponEstadoAbierto(false); });

    connect(&cliente_, &ClienteTcp::bitacora, this,
            [this](const QString& t) { Registra(bitacoraCliente, txtIPMsg, t); });
    connect(&cliente_, &ClienteTcp::cambioLampara, this, &Comprobe::ponLampara);
    // The received-data box stays hidden until the client first reaches a server.
    connect(&cliente_, &ClienteTcp::conectadoAlServidor, this, [this] { txtIPClient->show(); });
    connect(&cliente_, &ClienteTcp::datos, this, [this](const QByteArray& b) {
        // Each block is prepended, so the newest is on top; the whole buffer is redrawn every
        // time, NUL shown as "chr(0)" and CR as a line break.
        recibidoCliente_.prepend(b);
        txtIPClient->setPlainText(TextoEnCaja(TextoVista(recibidoCliente_)));
    });
    connect(&servidor_, &ServidorTcp::bitacora, this,
            [this](const QString& t) { Registra(bitacoraServidor, txtServerMsg, t); });
    connect(&servidor_, &ServidorTcp::conexiones, this,
            [this](int n) { txtConnections->setText(QString::number(n)); });

    // Needs every tab built first: PonTextos writes into their widgets and calls
    // txtComando_Change, which reads txtComando and relabels CmdEnviar.
    PonTextos();
    ListasPorOmision();
    // The stated limits, or larger where the controls need it (they would overlap otherwise).
    setMinimumSize(QSize(Px(6550), Px(5400)).expandedTo(minimumSizeHint()));
    // Example: Px(10350) by Px(7875) is 690 by 525 pixels, grown to the layout's minimum hint
    // where that is larger.
    resize(QSize(Px(10350), Px(7875)).expandedTo(minimumSizeHint()));
}

QWidget* Comprobe::creaPestanaSerie()
{
    auto* p = new QWidget;
    Frame1 = new QGroupBox(p);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    Label1 = Rotulo(QStringLiteral("Puerto"), Frame1);
    // A port number, or a device path such as /dev/ttyUSB0.
    Text3 = Caja("Text3", QStringLiteral("1"), 64, Frame1);
    Label8 = Rotulo(QStringLiteral("Baudios"), Frame1);
    cbBaudios = new QComboBox(Frame1);
    cbBaudios->setObjectName(QStringLiteral("cbBaudios"));
    Label2 = Rotulo(QStringLiteral("Parámetros"), Frame1);
    cbParam = new QComboBox(Frame1);
    cbParam->setObjectName(QStringLiteral("cbParam"));
    cbParam->setEditable(true);
    Label9 = Rotulo(QStringLiteral("Protocolo"), Frame1);
    cbProto = new QComboBox(Frame1);
    cbProto->setObjectName(QStringLiteral("cbProto"));
    Label3 = Rotulo(QStringLiteral("Nivel"), Frame1);
    txtNivel = Caja("txtNivel", QStringLiteral("1"), 0, Frame1);
    Label5 = Rotulo(QStringLiteral("Buffer"), Frame1);
    // The buffer size is kept as text, at most five characters, and handed to the session on
    // Abrir.
    Buff = Caja("Buff", QStringLiteral("1024"), 5, Frame1);
    Check1 = new QCheckBox(QStringLiteral("Rts"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    // Rts and Dtr both start checked.
    Check1->setChecked(true);
    Check2 = new QCheckBox(QStringLiteral("Dtr"), Frame1);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    CmdAbrir = Boton("CmdAbrir", QStringLiteral("Abrir"), Frame1);
    Columna(g, 0, Label1, Text3);
    Columna(g, 1, Label8, cbBaudios);
    Columna(g, 2, Label2, cbParam);
    Columna(g, 3, Label9, cbProto);
    Columna(g, 4, Label3, txtNivel);
    Columna(g, 5, Label5, Buff);
    g->addWidget(Check1, 0, 6);
    g->addWidget(Check2, 1, 6);
    g->addWidget(CmdAbrir, 1, 7);
    Text3->setMinimumWidth(Px(900));
    cbParam->setMinimumWidth(Px(1200));
    cbProto->setMinimumWidth(Px(1650));
    txtNivel->setMaximumWidth(Px(700));
    Buff->setMaximumWidth(Px(800));

    Label4 = Rotulo(QStringLiteral("Terminador"), p);
    cbTerm = new QComboBox(p);
    cbTerm->setObjectName(QStringLiteral("cbTerm"));
    cbTerm->setEditable(true);
    Label7 = Rotulo(QStringLiteral("Comando"), p);
    txtComando = Caja("txtComando", QString(), 0, p);
    CmdEnviar = Boton("CmdEnviar", QStringLiteral("Enviar"), p);
    CmdEnviar->setMinimumWidth(Px(1300));
    CmdCerrar = Boton("CmdCerrar", QStringLiteral("Cerrar"), p);
    Label6 = Rotulo(QStringLiteral("Cts"), p);
    Text7 = Caja("Text7", QString(), 0, p);
    Text7->setReadOnly(true);
    Text7->setMaximumWidth(Px(800));
    auto* fila = new QGridLayout;
    fila->addWidget(Label7, 0, 0);
    fila->addWidget(txtComando, 1, 0);
    fila->addWidget(CmdEnviar, 1, 1);
    fila->addWidget(CmdCerrar, 1, 2);
    fila->addWidget(Label4, 0, 3);
    fila->addWidget(cbTerm, 1, 3);
    fila->addWidget(Label6, 0, 4);
    fila->addWidget(Text7, 1, 4);
    // Only the command column stretches, so buttons and small boxes keep their width.
    fila->setColumnStretch(0, 1);

    txtMsg = Bitacora("txtMsg", p);
    txtMsg->setMaximumHeight(Px(1800));
    Text2 = VistaDatos("Text2", p);
    Text2->setReadOnly(true);
    // Hidden until a port opens in CmdAbrir_Click.
    Text2->hide();

    Frame2 = new QGroupBox(p);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // 1800 twips give a fixed side panel 120 pixels wide.
    Frame2->setFixedWidth(Px(1800));
    auto* v = new QVBoxLayout(Frame2);
    Label10 = Rotulo(QStringLiteral("Read"), Frame2);
    lblMemLeido = Rotulo(QStringLiteral("0"), Frame2);
    lblMemLeido->setObjectName(QStringLiteral("lblMemLeido"));
    CmdLeer = Boton("CmdLeer", QStringLiteral("Leer"), Frame2);
    lblLeido = Rotulo(QStringLiteral("0"), Frame2);
    lblLeido->setObjectName(QStringLiteral("lblLeido"));
    CmdHexa = Boton("CmdHexa", QStringLiteral("ASCII"), Frame2);
    CmdImprimir = Boton("CmdImprimir", QStringLiteral("Print"), Frame2);
    CmdGuardar = Boton("CmdGuardar", QStringLiteral("Guardar"), Frame2);
    // Counters are drawn as sunken panels so they read as values, not captions.
    for (QLabel* l : {lblMemLeido, lblLeido})
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, lblMemLeido, CmdLeer, lblLeido, CmdHexa})
        v->addWidget(w);
    v->addStretch(1);
    v->addWidget(CmdImprimir);
    v->addWidget(CmdGuardar);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Frame1);
    izquierda->addLayout(fila);
    izquierda->addWidget(txtMsg);
    // When shown, the data view takes the spare height (stretch 1).
    izquierda->addWidget(Text2, 1);
    izquierda->addStretch(0);
    auto* h = new QHBoxLayout(p);
    h->addLayout(izquierda, 1);
    h->addWidget(Frame2);

    connect(CmdAbrir, &QPushButton::clicked, this, &Comprobe::CmdAbrir_Click);
    connect(CmdCerrar, &QPushButton::clicked, this, &Comprobe::CmdCerrar_Click);
    connect(CmdEnviar, &QPushButton::clicked, this, &Comprobe::CmdEnviar_Click);
    connect(CmdLeer, &QPushButton::clicked, this, &Comprobe::CmdLeer_Click);
    connect(CmdHexa, &QPushButton::clicked, this, &Comprobe::CmdHexa_Click);
    connect(CmdImprimir, &QPushButton::clicked, this, &Comprobe::CmdImprimir_Click);
    connect(CmdGuardar, &QPushButton::clicked, this, &Comprobe::CmdGuardar_Click);
    connect(txtComando, &QLineEdit::textChanged, this, &Comprobe::txtComando_Change);
    // Needs all serial buttons and Frame1 created; the tab starts with only Abrir and the settings
    // enabled.
    ponEstadoAbierto(false);
    return p;
}

QWidget* Comprobe::creaPestanaCliente()
{
    auto* p = new QWidget;
    Label18 = Rotulo(QStringLiteral("IP Remota"), p);
    txtRemoteHost = Caja("txtRemoteHost", QStringLiteral("192.168.1.100"), 15, p);
    Label12 = Rotulo(QStringLiteral("TCP Remoto"), p);
    txtRemotePort = Caja("txtRemotePort", QStringLiteral("23"), 5, p);
    txtRemotePort->setMaximumWidth(Px(1000));
    cmdIPConectar = Boton("cmdIPConectar", QStringLiteral("Conectar"), p);
    // The three colours match Verde, Amarilla and Roja in ponLampara.
    shpGo = Lampara("shpGo", "#20c020", p);
    shpWait = Lampara("shpWait", "#f0d000", p);
    shpError = Lampara("shpError", "#e02020", p);
    cmdIPCerrar = Boton("cmdIPCerrar", QStringLiteral("Cerrar"), p);
    Label11 = Rotulo(QStringLiteral("Mensaje"), p);
    txtIPEnviar = Caja("txtIPEnviar", QString(), 0, p);
    cmdIPEnviar = Boton("cmdIPEnviar", QStringLiteral("Enviar"), p);
    txtIPMsg = Bitacora("txtIPMsg", p);
    txtIPMsg->setMaximumHeight(Px(1800));
    txtIPClient = VistaDatos("txtIPClient", p);
    txtIPClient->setReadOnly(true);
    // Shown by the conectadoAlServidor signal.
    txtIPClient->hide();

    auto* g = new QGridLayout;
    g->addWidget(Label18, 0, 0);
    g->addWidget(txtRemoteHost, 1, 0);
    g->addWidget(Label12, 0, 1);
    g->addWidget(txtRemotePort, 1, 1);
    g->addWidget(cmdIPConectar, 1, 2);
    auto* lamparas = new QHBoxLayout;
    lamparas->addWidget(shpGo);
    lamparas->addWidget(shpWait);
    lamparas->addWidget(shpError);
    lamparas->addStretch(1);
    g->addLayout(lamparas, 1, 3);
    g->addWidget(cmdIPCerrar, 1, 4);
    // The lamp column takes the spare width, which pushes Cerrar to the right.
    g->setColumnStretch(3, 1);
    auto* envio = new QGridLayout;
    envio->addWidget(Label11, 0, 0);
    envio->addWidget(txtIPEnviar, 1, 0);
    envio->addWidget(cmdIPEnviar, 1, 1);
    auto* v = new QVBoxLayout(p);
    v->addLayout(g);
    v->addLayout(envio);
    v->addWidget(txtIPMsg);
    v->addWidget(txtIPClient, 1);
    v->addStretch(0);

    connect(cmdIPConectar, &QPushButton::clicked, this, &Comprobe::cmdIPConectar_Click);
    connect(cmdIPEnviar, &QPushButton::clicked, this, &Comprobe::cmdIPEnviar_Click);
    connect(cmdIPCerrar, &QPushButton::clicked, this, &Comprobe::cmdIPCerrar_Click);
    return p;
}

QWidget* Comprobe::creaPestanaServidor()
{
    auto* p = new QWidget;
    Label16 = Rotulo(QStringLiteral("Host"), p);
    txtHost = Caja("txtHost", QString(), 0, p);
    // Host name and local IP are read-only; SSTab1_Click fills them.
    txtHost->setReadOnly(true);
    Label14 = Rotulo(QStringLiteral("IP Local"), p);
    txtIPLocal = Caja("txtIPLocal", QString(), 15, p);
    txtIPLocal->setReadOnly(true);
    Label13 = Rotulo(QStringLiteral("TCP Local"), p);
    txtTCPLocal = Caja("txtTCPLocal", QStringLiteral("23"), 5, p);
    cmdEscuchar = Boton("cmdEscuchar", QStringLiteral("Escuchar"), p);
    label20 = Rotulo(QStringLiteral("Conexiones"), p);
    // Set from the conexiones signal.
    txtConnections = Caja("txtConnections", QStringLiteral("0"), 5, p);
    txtConnections->setReadOnly(true);
    Label15 = Rotulo(QStringLiteral("Respuesta a Cliente"), p);
    txtResponse = Caja("txtResponse", QString(), 0, p);
    Label17 = Rotulo(QStringLiteral("Socket"), p);
    // Socket number, at most two characters, read by cmdSrvEnviar_Click.
    txtSocket = Caja("txtSocket", QStringLiteral("1"), 2, p);
    txtSocket->setMaximumWidth(Px(600));
    cmdSrvEnviar = Boton("cmdSrvEnviar", QStringLiteral("Enviar"), p);
    txtServerMsg = Bitacora("txtServerMsg", p);
    for (QLineEdit* c : {txtTCPLocal, txtConnections})
        c->setMaximumWidth(Px(1000));

    auto* g = new QGridLayout;
    Columna(g, 0, Label16, txtHost);
    Columna(g, 1, Label14, txtIPLocal);
    Columna(g, 2, Label13, txtTCPLocal);
    g->addWidget(cmdEscuchar, 1, 3);
    Columna(g, 4, label20, txtConnections);
    auto* r = new QGridLayout;
    Columna(r, 0, Label15, txtResponse);
    Columna(r, 1, Label17, txtSocket);
    r->addWidget(cmdSrvEnviar, 1, 2);
    r->setColumnStretch(0, 1);
    auto* v = new QVBoxLayout(p);
    v->addLayout(g);
    v->addLayout(r);
    v->addWidget(txtServerMsg, 1);

    connect(cmdEscuchar, &QPushButton::clicked, this, &Comprobe::cmdEscuchar_Click);
    connect(cmdSrvEnviar, &QPushButton::clicked, this, &Comprobe::cmdSrvEnviar_Click);
    // Every edit goes to the server at once, so its reply text always matches the box.
    connect(txtResponse, &QLineEdit::textChanged, this,
            [this](const QString& t) { servidor_.ponRespuesta(t); });
    return p;
}

void Comprobe::PonTextos()
{
    // Catalog entry 72/0 followed by the major and minor version, e.g. "  v.3.1" for 3 and 1.
    setWindowTitle(Texto(72, 0) + QStringLiteral("  v.%1.%2").arg(KEM_VERSION_MAJOR).arg(KEM_VERSION_MINOR));
    // Same entries 21 to 23 the constructor used.
    for (int i = 0; i < 3; ++i)
        SSTab1->setTabText(i, Texto(72, 21 + i));
    const std::pair<QLabel*, int> rotulos[] = {
        {Label1, 1},   {Label2, 2},   {Label3, 3},   {Label4, 4},   {Label5, 5},   {Label6, 6},
        {Label7, 7},   {Label8, 8},   {Label9, 9},   {Label10, 20}, {Label11, 7},  {Label18, 24},
        {Label12, 25}, {Label16, 26}, {Label14, 27}, {Label13, 28}, {label20, 29}, {Label15, 30}};
    // Label11 reuses entry 7 of Label7 and Label10 takes entry 20.
    for (const auto& [l, e] : rotulos)
        l->setText(Texto(72, e));
    Check1->setText(Texto(72, 10));
    Check2->setText(Texto(72, 11));
    cbBaudios->setToolTip(Texto(72, 12));
    cbParam->setToolTip(Texto(72, 13));
    cbTerm->setToolTip(Texto(72, 14));
    txtNivel->setToolTip(Texto(72, 15));
    Buff->setToolTip(Texto(72, 16));
    lblMemLeido->setToolTip(Texto(72, 17));
    lblLeido->setToolTip(Texto(72, 18));
    CmdHexa->setToolTip(Texto(72, 19));
    const std::pair<QPushButton*, int> botones[] = {
        {CmdAbrir, 0},       {CmdLeer, 2},     {CmdCerrar, 3},   {CmdImprimir, 4},  {CmdGuardar, 8},
        {cmdIPConectar, 10}, {cmdIPCerrar, 3}, {cmdIPEnviar, 1}, {cmdEscuchar, 11}, {cmdSrvEnviar, 1}};
    // Buttons with the same action share an entry (Enviar 1, Cerrar 3); CmdEnviar is not listed
    // because txtComando_Change labels it.
    for (const auto& [b, e] : botones)
        b->setText(Texto(73, e));
    // Same pairing as CmdHexa_Click: 7 while the view shows codes, 5 while it shows raw bytes.
    CmdHexa->setText(Texto(73, VistaCodigos ? 7 : 5));
    // Last, so the byte-count label is the one left on CmdEnviar.
    txtComando_Change();
}

void Comprobe::ListasPorOmision()
{
    // Every list is cleared first, so the second call from showEvent does not duplicate items.
    cbBaudios->clear();
    cbBaudios->addItems(
        {"150", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    cbBaudios->setCurrentText(QStringLiteral("9600"));
    cbParam->clear();
    cbParam->addItems({"N,8,1", "N,8,2", "N,7,1", "N,7,2", "E,8,1", "E,7,1", "E,7,2", "S,7,1", "O,7,1"});
    cbParam->setCurrentIndex(0);
    cbProto->clear();
    cbProto->addItems({"0 None", "1 Xon/Xoff", "2 Rts/Cts", "3 Both"});
    cbProto->setCurrentIndex(0);
    cbTerm->clear();
    // Byte codes for LF and CR; the box is editable so any code can be typed, and CmdLeer_Click
    // rounds it.
    cbTerm->addItems({"10", "13"});
    cbTerm->setCurrentIndex(0);
}

void Comprobe::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Once, when the window first appears; later activations keep what the user chose.
    if (!textosPuestos_) {
        textosPuestos_ = true;
        PonTextos();
        ListasPorOmision();
    }
}

void Comprobe::Registra(QString& bitacora, QPlainTextEdit* caja, const QString& texto)
{
    // Newest first; LineaBitacora adds the time and CR LF.
    bitacora.prepend(LineaBitacora(texto));
    // A copy is converted to LF for the box, so the stored log keeps CR LF; the whole log is
    // redrawn on each entry.
    caja->setPlainText(QString(bitacora).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Comprobe::ponEstadoAbierto(bool abierto)
{
    // Sending, reading, closing, switching the view and saving work only on an open port.
    for (QPushButton* b : {CmdEnviar, CmdLeer, CmdCerrar, CmdHexa, CmdGuardar})
        b->setEnabled(abierto);
    CmdAbrir->setEnabled(!abierto);
    // Settings cannot change on an open port: the whole group is disabled until it closes.
    Frame1->setEnabled(!abierto);
}

void Comprobe::CmdAbrir_Click()
{
    // Every setting goes as the text its control shows; sesion_.abre interprets them.
    AjustesSerie a;
    a.puerto = Text3->text();
    a.baudios = cbBaudios->currentText();
    a.parametros = cbParam->currentText();
    a.protocolo = cbProto->currentText();
    a.nivel = txtNivel->text();
    a.buffer = Buff->text();
    a.rts = Check1->isChecked();
    a.dtr = Check2->isChecked();
    // A FallaSerie that tests true means the port did not open, and the window stays in its closed
    // state.
    if (FallaSerie f = sesion_.abre(a)) {
        Cuadros::Muestra(this,
                         TextoFallaSerie(f) + QStringLiteral(" ") + QString::number(f.numero) + u'\n' +
                             Texto(74, 16),
                         QMessageBox::Warning);
        return;
    }
    // On success the data view appears and the memory counter restarts at 0.
    Text2->show();
    Text2->setEnabled(true);
    ponEstadoAbierto(true);
    lblMemLeido->setText(QStringLiteral("0"));
}

void Comprobe::CmdCerrar_Click()
{
    // Besides closing the port, empties the serial log and data view, hides the view and resets
    // the read counter.
    sesion_.cierra();
    lblLeido->setText(QStringLiteral("0"));
    bitacoraSerie.clear();
    txtMsg->clear();
    DatosVista.clear();
    Text2->clear();
    Text2->hide();
    ponEstadoAbierto(false);
}

void Comprobe::txtComando_Change()
{
    // Computed as CmdEnviar_Click does, so the count is what would be sent: "AT/013  " loses its
    // trailing blanks and gives "AT" and byte 13, labelled 3.
    const QByteArray b = TraduceCodigos(QuitaBlancosFinales(txtComando->text()));
    CmdEnviar->setText(QString::number(b.size()) + u' ' + Texto(73, 1));
}

void Comprobe::CmdEnviar_Click()
{
    // Nothing is shown on success; a failure shows its number and text.
    if (FallaSerie f = sesion_.envia(TraduceCodigos(QuitaBlancosFinales(txtComando->text()))))
        Cuadros::Muestra(
            this,
            TextoError(QStringLiteral("Comprobe"), QStringLiteral("CmdEnviar"), f.numero, TextoFallaSerie(f)),
            QMessageBox::Warning);
}

void Comprobe::CmdLeer_Click()
{
    // The terminator box text rounded to a byte code: "10" gives 10.
    const int t = int(std::nearbyint(ValorNumerico(cbTerm->currentText())));
    // One message per click, NUL bytes written as "chr(0)", appended to what the view already
    // holds.
    DatosVista += TextoVista(sesion_.tomaMensaje(t));
    MuestraVista();
    // Ends at the bottom so the latest message is visible.
    Text2->moveCursor(QTextCursor::End);
}

void Comprobe::MuestraVista()
{
    // The box shows CR and CR LF as breaks while DatosVista keeps the bytes themselves.
    Text2->setPlainText(TextoEnCaja(DatosVista));
}

void Comprobe::CmdHexa_Click()
{
    if (VistaCodigos) {
        // Example: "A/013" becomes "A" and byte 13 again.
        DatosVista = DeCodigos(DatosVista);
        VistaCodigos = false;
        CmdHexa->setText(Texto(73, 5));
    } else {
        // Example: "A" and byte 13 become "A/013".
        DatosVista = ACodigos(DatosVista);
        VistaCodigos = true;
        CmdHexa->setText(Texto(73, 7));
    }
    MuestraVista();
}

bool Comprobe::imprimeEn(QPrinter& impresora)
{
    // A snapshot of the window as it is drawn now is printed, not its text.
    const QPixmap imagen = grab();
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    const QRect pagina = p.viewport();
    QSize tam = imagen.size();
    // Example: an 800 by 600 image on a 4800 by 6600 page becomes 4800 by 3600, placed at the top
    // left.
    tam.scale(pagina.size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRect(pagina.topLeft(), tam), imagen);
    // False when the painter cannot start on the printer or the job fails to end.
    return p.end();
}

void Comprobe::CmdImprimir_Click()
{
    QPrinter impresora(QPrinter::HighResolution);
    // A window wider than tall prints in landscape.
    impresora.setPageOrientation(width() > height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Cancel ends quietly.
    if (!eligeImpresora(impresora))
        return;
    if (!imprimeEn(impresora))
        Cuadros::Muestra(this,
                         TextoError(QStringLiteral("Comprobe"), QStringLiteral("CmdImprimir"), 482,
                                    QStringLiteral("Printer error")),
                         QMessageBox::Warning);
}

void Comprobe::CmdGuardar_Click()
{
    const QString ruta = Cuadros::PideTexto(this, Texto(73, 9), rutaDatos_ + QStringLiteral("Comprobe.DAT"));
    // Cancel returns an empty string, as does an all-blank answer; both end here.
    if (ruta.trimmed().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile f(ruta);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        // Saves the session's memory buffer followed by CR LF, not the data view.
        f.write(sesion_.BufferMemoria + "\r\n");
        ok = f.commit();
    }
    // The normal cursor comes back before any message box.
    QApplication::restoreOverrideCursor();
    if (!ok)
        Cuadros::Muestra(this,
                         TextoError(QStringLiteral("Comprobe"), QStringLiteral("CmdGuardar"), 75,
                                    ruta + QStringLiteral(": ") + f.errorString()),
                         QMessageBox::Warning);
}

void Comprobe::EventoImprevisto(int codigo)
{
    // Ok continues; Cancel ends the program through terminaPrograma.
    if (Cuadros::Muestra(this, Texto(74, 15) + u' ' + QString::number(codigo), QMessageBox::Question,
                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Cancel)
        terminaPrograma();
}

void Comprobe::ponLampara(ClienteTcp::Lampara l)
{
    // At most one lamp shows; a value matching none of the three hides all of them.
    shpGo->setVisible(l == ClienteTcp::Lampara::Verde);
    shpWait->setVisible(l == ClienteTcp::Lampara::Amarilla);
    shpError->setVisible(l == ClienteTcp::Lampara::Roja);
}

void Comprobe::cmdIPConectar_Click()
{
    cliente_.conecta(txtRemoteHost->text(), txtRemotePort->text());
}

void Comprobe::cmdIPEnviar_Click()
{
    cliente_.envia(txtIPEnviar->text());
}

void Comprobe::cmdIPCerrar_Click()
{
    cliente_.cierra();
}

void Comprobe::SSTab1_Click(int pestana)
{
    // Only the server tab refreshes host name and IP.
    if (pestana != 2)
        return;
    txtHost->setText(ServidorTcp::HostLocal());
    txtIPLocal->setText(ServidorTcp::IpLocal());
}

void Comprobe::cmdEscuchar_Click()
{
    // Host and IP are refreshed before listening, even without a tab change.
    SSTab1_Click(2);
    servidor_.escucha(txtTCPLocal->text());
}

void Comprobe::cmdSrvEnviar_Click()
{
    bool ok = false;
    const double v = txtSocket->text().trimmed().toDouble(&ok);
    // Non-numeric or empty text gives -1; a number is rounded half to even, "2.5" to 2 and "3.5"
    // to 4.
    const int j = ok ? int(std::nearbyint(v)) : -1;
    QString error;
    // A message appears only when enviaA returns false, with the text it wrote into error.
    if (!servidor_.enviaA(j, &error))
        Cuadros::Muestra(this, QStringLiteral("Comprobe. cmdSrvEnviar\nComprobe\n340.- ") + error,
                         QMessageBox::Warning);
}

} // namespace kem
