/*
 * Builds the main window: a fixed-size frame with a cover picture and a menu bar whose items open
 * the lists, reports and utility dialogs, all sharing one EstadoGlobal. Arranca runs the start-up
 * sequence after construction: it reads the print options, shows the window and runs the password
 * prompt. If the connection check passes, it then prepares indexes and shows due-date notices.
 * AbreLista keeps one list per name and raises it again on later clicks. Report and tool windows
 * are kept in QPointer slots handed to AbreUnica.
 */
#include "Kem.h"

#include "Arranque.h"
#include "BaseDatos.h"
#include "Contrasenas.h"
#include "Dialimpr.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "EstadoGlobal.h"
#include "FrmClave.h"
#include "FrmContra.h"
#include "FrmDirec.h"
#include "FrmEmpresa.h"
#include "FrmPuertos.h"
#include "ImpresionHoja.h"
#include "KemAvisos.h"
#include "KemConv.h"
#include "KemConv04.h"
#include "KemCrit.h"
#include "KemRep.h"
#include "ListaKem.h"
#include "Reparacion.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>

namespace kem {

namespace {
// An item with this value uses its built-in Spanish caption instead of a Texto(1, n) entry.
constexpr int kSinEntrada = -1;
} // namespace

Kem::Kem(EstadoGlobal& estado, QWidget* padre) : QMainWindow(padre), estado_(estado)
{
    setObjectName(QStringLiteral("Kem"));
    // The window gets a title and a close button only, with no minimise or maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont letra(QStringLiteral("Carlito"));
    letra.setPointSizeF(9.75);
    setFont(letra);

    Caratula = new QLabel(this);
    Caratula->setObjectName(QStringLiteral("Caratula"));
    Caratula->setScaledContents(true);
    // An ignored size policy keeps the scaled picture from driving the window size.
    Caratula->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Caratula->setPixmap(QPixmap(estado_.RutaPrograma + kArchivoCaratula));
    setCentralWidget(Caratula);
    PonTitulo();

    // Items without an action belong to windows not available in this build; they stay disabled.
    QMenu* m = agregaMenu("MInve", 0, "&Instrumentos");
    agregaItem(m, "MITipo", 1, "&Tipos de Instrumento", [this] { AbreLista(QStringLiteral("KemTipo1")); });
    agregaItem(m, "MICata", 2, "&Inventario de Instrumentos",
               [this] { AbreLista(QStringLiteral("KemInst1")); });
    agregaItem(m, "MIList", 3, "&Listados de Instrumentos",
               [this] { AbreListado(QStringLiteral("KEMRINS")); });
    // A null menu puts MStab and MBias directly on the menu bar as actions.
    agregaItem(nullptr, "MStab", 4, "&Estabilidad", [this] { AbreLista(QStringLiteral("KemStab1")); });
    agregaItem(nullptr, "MBias", 5, "&Bias", [this] { AbreLista(QStringLiteral("KemBias1")); });
    m = agregaMenu("MCali", 10, "&Calibraciones");
    agregaItem(m, "MCEstu", 11, "&Calibraciones", [this] { AbreLista(QStringLiteral("KemCali1")); });
    agregaItem(m, "MCList", 12, "&Listados de Calibraciones",
               [this] { AbreListado(QStringLiteral("KEMRCAL")); });
    m = agregaMenu("MKem", 6, "Estudios &Kem");
    agregaItem(m, "MREstu", 7, "&Estudios Kem", [this] { AbreLista(QStringLiteral("KemEstu1")); });
    agregaItem(m, "MRCrit", 8, "&Criterios", &Kem::MRCrit_Click);
    agregaItem(m, "MRList", 9, "&Listados de Kem", [this] { AbreListado(QStringLiteral("KEMREST")); });
    m = agregaMenu("MUtil", 13, "&Utilerías");
    agregaItem(m, "MImpre", 14, "&Impresora", &Kem::MImpre_Click);
    m->addSeparator();
    agregaItem(m, "MUCone", kSinEntrada, "&Conexión a la Base de Datos", &Kem::MUCone_Click);
    agregaItem(m, "MURepa", 15, "&Reparar Base de Datos", &Kem::MURepa_Click);
    agregaItem(m, "MUConv", 16, "&Importar Base de Datos versión 2.x", [this] {
        KemConv f(estado_, this);
        f.exec();
    });
    agregaItem(m, "MUConv04", 17, "&Importar Base de Datos versión 3.x ó 2002", [this] {
        KemConv04 f(estado_, this);
        f.exec();
    });
    m->addSeparator();
    agregaItem(m, "MUAccL", kSinEntrada, "C&ontrol de Acceso a Lectura", &Kem::MUAccL_Click);
    agregaItem(m, "MUAccE", kSinEntrada, "C&ontrol de Acceso a Escritura", &Kem::MUAccE_Click);
    m->addSeparator();
    agregaItem(m, "MUComprobe", 18, "&Análisis de Conexión a Instrumento.", &Kem::MUComprobe_Click);
    agregaItem(m, "MUPuertos", 22, "&Puertos Serie", [this] {
        FrmPuertos f(estado_, this);
        f.exec();
    });
    agregaItem(m, "MUEmpresa", 21, "&Nombre de la Empresa", &Kem::MUEmpresa_Click);
    m = agregaMenu("MAyud", 19, "&Ayuda");
    QAction* ayuda = agregaItem(m, "MHelpPDF", 20, "&Manual del Usuario", &Kem::MHelpPDF_Click);
    // The F1 shortcut works from any window of the application, not only this one.
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    ayuda->setShortcutContext(Qt::ApplicationShortcut);

    setFixedSize(TamanoTwips(10410, 6510));
    CentraEnPantalla(this);
}

Kem::~Kem() = default;

QMenu* Kem::agregaMenu(const char* nombre, int entrada, const char* espanol)
{
    // Each menu is also recorded in menus_ under its object name.
    QMenu* m = menuBar()->addMenu(entrada == kSinEntrada ? QString::fromUtf8(espanol) : Texto(1, entrada));
    m->setObjectName(QLatin1String(nombre));
    menus_.insert(QLatin1String(nombre), m);
    return m;
}

QAction* Kem::agregaItem(QMenu* menu, const char* nombre, int entrada, const char* espanol,
                         std::function<void()> accion)
{
    const QString texto = entrada == kSinEntrada ? QString::fromUtf8(espanol) : Texto(1, entrada);
    // A top-level item without a submenu acts directly from the menu bar.
    QAction* a = menu ? menu->addAction(texto) : menuBar()->addAction(texto);
    a->setObjectName(QLatin1String(nombre));
    // An empty std::function leaves the item disabled and unconnected. items_ keeps every item
    // findable by name.
    a->setEnabled(bool(accion));
    if (accion)
        connect(a, &QAction::triggered, this, std::move(accion));
    items_.insert(QLatin1String(nombre), a);
    return a;
}

void Kem::PonTitulo()
{
    setWindowTitle(Texto(0, 0) + QString::number(KEM_VERSION_MAJOR) + QStringLiteral(".") +
                   QString::number(KEM_VERSION_MINOR) + QStringLiteral("  ") + estado_.NombreEmpresa);
}

bool Kem::Arranca()
{
    estado_.OpcImpresion = LeeOpcionesImpresion(estado_.RutaConfig + kArchivoImpresion);
    show();
    CanalVentanas canal(this);
    FrmContra prompt(estado_, canal, this);
    // Any result other than Aceptado from the password prompt makes Arranca return false.
    if (prompt.exec() != FrmContra::Aceptado)
        return false;
    // A failed server check skips index preparation and notices, but Arranca still returns true.
    if (CompruebaConexion()) {
        PreparaIndices();
        AvisaVencimientos(QDate::currentDate());
    }
    return true;
}

void Kem::PreparaIndices()
{
    try {
        // A database of a later schema version is refused here, for every user.
        QSqlDatabase db = AbreBaseDatos(estado_.CadenaConexion);
        // Only a user who may write brings an older schema up to date and adds the missing indexes,
        // once at start-up.
        if (estado_.NivelAcceso == u"W")
            AseguraIndices(db);
    } catch (const ErrorDatos& e) {
        // The lists report an unreachable database when they are opened.
        if (e.numero() == kErrConexion || e.numero() == kErrArchivoNoEncontrado)
            return;
        // Any other error is reported, and start-up continues.
        Dialogos::Error(this, QStringLiteral("Kem"), QStringLiteral("PreparaIndices"), e.numero(),
                        e.descripcion());
    }
}

bool Kem::CompruebaConexion()
{
    // Only server connections are tested; any other connection type passes at once.
    if (estado_.TipoConexion != kConexionServidor)
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        AbreBaseDatos(estado_.CadenaConexion);
    } catch (const ErrorDatos& e) {
        error = e.descripcion();
    }
    QApplication::restoreOverrideCursor();
    if (error.isEmpty())
        return true;
    Dialogos::Muestra(this, error, Icono::Aviso);
    // After the error message, the connection window opens so the user can correct the settings.
    MUCone_Click();
    return false;
}

KemAvisos* Kem::AvisaVencimientos(const QDate& hoy)
{
    // Returns null when notices are switched off, the INST table is missing, the database fails or
    // nothing is due. Otherwise it returns the new notices window.
    if (!LeeMostrarAvisos(estado_.RutaConfig + kArchivoAvisos))
        return nullptr;
    QVector<Vencimiento> lista;
    QSqlDatabase db;
    try {
        db = AbreBaseDatos(estado_.CadenaConexion);
        if (TablasQueFaltan(db).contains(QStringLiteral("INST")))
            return nullptr;
        lista = LeeVencimientos(db, hoy);
    } catch (const ErrorDatos&) {
        // The lists report an unreachable database when they are opened.
        return nullptr;
    }
    if (lista.isEmpty())
        return nullptr;
    // A fresh list each time: an earlier window goes, even one closed and not yet deleted.
    delete kemAvisos_.data();
    // The open database and the due list go to the new window. lista is moved into it, so it is
    // empty afterwards.
    return AbreUnica(kemAvisos_, [&] { return new KemAvisos(estado_, db, std::move(lista), this); });
}

void Kem::cambiaClave(int entradaTitulo, const QString& archivo, int algoritmo)
{
    CanalVentanas canal(this);
    FrmClave f(canal, this);
    f.setWindowTitle(Texto(21, entradaTitulo));
    f.Archivo = estado_.RutaConfig + archivo;
    f.Algor = algoritmo;
    // The dialog runs only when Prepara succeeds with the title, file path and algorithm set just
    // above.
    if (f.Prepara())
        f.exec();
}

void Kem::MUAccL_Click()
{
    cambiaClave(0, kArchivoClaveLectura, 1);
}
void Kem::MUAccE_Click()
{
    cambiaClave(1, kArchivoClaveEscritura, 2);
}

void Kem::AbreLista(const QString& nombre)
{
    // operator[] inserts a null QPointer for a new name. A list closed with WA_DeleteOnClose nulls
    // its pointer, so the next call builds it again.
    QPointer<ListaKem>& lista = listas_[nombre];
    if (!lista) {
        auto* nueva = new ListaKem(estado_, nombre, this);
        nueva->setAttribute(Qt::WA_DeleteOnClose);
        if (!nueva->Abre()) {
            // A list that fails to open is closed, which deletes it, and its map entry stays null.
            nueva->close();
            return;
        }
        lista = nueva;
    }
    lista->show();
    lista->raise();
    lista->activateWindow();
}

KemRep* Kem::AbreListado(const QString& listado)
{
    // The report name joins the code and the current language number, but only one window is kept
    // per code, whatever the language.
    estado_.NombreReporte = listado + QString::number(estado_.IdiomaActual);
    QPointer<KemRep>& ventana = listados_[listado];
    return AbreUnica(ventana, [this] { return new KemRep(estado_, estado_.NombreReporte, this); });
}

void Kem::MImpre_Click()
{
    Dialimpr d(estado_, ImpresoraDelPrograma(), this);
    d.exec();
}

void Kem::MRCrit_Click()
{
    AbreUnica(kemCrit_, [this] { return new KemCrit(estado_, this); });
}

void Kem::MUCone_Click()
{
    AbreUnica(frmDirec_, [this] { return new FrmDirec(estado_, this); });
}

void Kem::MURepa_Click()
{
    CanalVentanas canal(this);
    estado_.ClaveBD = LeeContra(estado_.RutaConfig + kArchivoClaveBD, 1, canal);
    // A failed password read ends the whole application with exit code 1.
    if (estado_.ClaveBD == kLeeContraErr) {
        QApplication::exit(1);
        return;
    }
    // Repair runs only on a local connection.
    if (estado_.TipoConexion != kConexionLocal) {
        Dialogos::Muestra(this, Texto(69, 8), Icono::Informacion);
        return;
    }
    // The file is replaced: no other window may hold it open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->inherits("QMenu")) {
            Dialogos::Muestra(this, Texto(69, 10), Icono::Aviso);
            return;
        }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ReparaBaseLocal(estado_.CadenaConexion);
    } catch (const ErrorDatos& e) {
        QApplication::restoreOverrideCursor();
        Dialogos::Error(this, QStringLiteral("Kem"), QStringLiteral("MURepa_Click"), e.numero(),
                        e.descripcion());
        return;
    }
    QApplication::restoreOverrideCursor();
    Dialogos::Muestra(this, QStringLiteral("OK"), Icono::Informacion);
}

void Kem::MUComprobe_Click()
{
    const QString programa = estado_.RutaPrograma + QStringLiteral("Comprobe");
    // The helper program starts detached, with the program folder as its working directory. If the
    // file is not executable or fails to start, an error naming its path is shown.
    if (QFileInfo(programa).isExecutable() && QProcess::startDetached(programa, {}, estado_.RutaPrograma))
        return;
    Dialogos::Error(this, QStringLiteral("Kem"), QStringLiteral("MUComprobe_Click"), 53,
                    Texto(0, 42) + QStringLiteral("\n") + programa);
}

void Kem::MUEmpresa_Click()
{
    FrmEmpresa f(estado_, this);
    // The title is rebuilt only when the dialog is accepted, so that it shows the new company
    // name.
    if (f.exec() == QDialog::Accepted)
        PonTitulo();
}

void Kem::MHelpPDF_Click()
{
    ViewDocumento(this, estado_.RutaPrograma + kArchivoManual, 5, 6);
}

} // namespace kem
