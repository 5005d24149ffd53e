/*
 * Runs the program's start-up and reads and writes the settings files that describe the
 * connection, the passwords' places and the company name. Arranca drives it in a fixed order:
 * folders, the per-user settings folder, removal of stale temporaries, language texts, passwords,
 * first-run connection settings, the connection and the company name. Each step fills the shared
 * EstadoGlobal that later steps read. leeDirec needs ClaveBD already set by LeeClaves, and the
 * password messages need the texts already loaded. Every failure is reported once through the
 * CanalMensajes and ends start-up with false.
 */
#include "Arranque.h"

#include "ArchivoAnsi.h"
#include "CadenaConexion.h"
#include "Contrasenas.h"
#include "LectorCampos.h"
#include "Rutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kem {

namespace {

// Message for a file that cannot be read: the path, a blank line, then the reason.
QString noSeLee(const QString& ruta, const QString& porque)
{
    return QStringLiteral("No se puede leer el archivo\n") + ruta + QStringLiteral("\n\n") + porque;
}

// Fields are read in order: the chosen kind, that kind's block (one path, or server, catalogue and
// user), then optionally the other kind's block. With an unknown kind no block is read, and the
// next field is taken as the other kind's name.
bool leeDirec(EstadoGlobal& g, CanalMensajes& canal)
{
    const QString ruta = g.RutaConfig + kArchivoDirec;
    QString contenido;
    ResultadoArchivo r = LeeArchivoAnsi(ruta, contenido);
    if (!r.ok) {
        canal.avisa(noSeLee(ruta, r.error), Icono::Error);
        return false;
    }
    LectorCampos lector(contenido);
    ParametrosConexion p;
    lector.siguienteCampo(p.tipo);
    if (p.tipo == kConexionLocal) {
        lector.siguienteCampo(p.rutaBD);
    } else if (p.tipo == kConexionServidor) {
        lector.siguienteCampo(p.servidor);
        lector.siguienteCampo(p.catalogo);
        lector.siguienteCampo(p.usuario);
    }
    // ClaveBD must already be loaded (LeeClaves runs first in Arranca); the password never comes
    // from this file.
    p.claveBD = g.ClaveBD;
    // The other kind's block, so that the connection window offers its values again.
    QString otro;
    // An optional other-kind block that names the same kind as the first, or an unknown kind, is
    // ignored.
    if (lector.siguienteCampo(otro)) {
        if (otro == kConexionLocal && p.tipo == kConexionServidor) {
            lector.siguienteCampo(p.rutaBD);
        } else if (otro == kConexionServidor && p.tipo == kConexionLocal) {
            lector.siguienteCampo(p.servidor);
            lector.siguienteCampo(p.catalogo);
            lector.siguienteCampo(p.usuario);
        }
    }
    PonConexion(g, p);
    return true;
}

// The settings files the program replaces atomically.
QStringList archivosReemplazados()
{
    // Only these base names are searched for leftover temporaries by BorraTemporalesConfig.
    return {kArchivoDirec,
            kArchivoPathInit,
            kArchivoImpresion,
            kArchivoEmpresa,
            kArchivoClaveBD,
            kArchivoClaveLectura,
            kArchivoClaveEscritura,
            QStringLiteral("KEMCRITE.VDK"),
            QStringLiteral("ColoresV.VDK"),
            QStringLiteral("PUERTOS.VDK")};
}

// Six random letters: a mixed-case tail, so that ".backup", ".BACKUP" or ".Viejos" are never taken.
bool colaTemporal(QStringView cola)
{
    // Example: "backup" and "Viejos" fail because no capital follows the first letter; "BACKUP"
    // fails for lack of a lower-case letter; "aBcdef" passes.
    if (cola.size() != 6)
        return false;
    bool minuscula = false, mayusculaTrasLaPrimera = false;
    for (qsizetype i = 0; i < cola.size(); ++i) {
        const char16_t c = cola.at(i).unicode();
        const bool min = c >= u'a' && c <= u'z', may = c >= u'A' && c <= u'Z';
        if (!min && !may)
            return false;
        minuscula = minuscula || min;
        mayusculaTrasLaPrimera = mayusculaTrasLaPrimera || (may && i > 0);
    }
    return minuscula && mayusculaTrasLaPrimera;
}

} // namespace

QStringList BorraTemporalesConfig(const QString& rutaConfig)
{
    QStringList borrados;
    // A write takes milliseconds; a younger file may belong to a copy that is still writing.
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QDir carpeta(rutaConfig);
    // The glob may match names of another letter case, but startsWith below is case-sensitive, so
    // only exact base names go on.
    for (const QString& base : archivosReemplazados()) {
        const QFileInfoList candidatos =
            carpeta.entryInfoList({base + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : candidatos) {
            const QString nombre = f.fileName();
            // Symbolic links are never followed or removed, and a file changed within the last 60
            // seconds is left alone.
            if (f.isSymLink() || !nombre.startsWith(base + u'.') ||
                !colaTemporal(QStringView(nombre).mid(base.size() + 1)) || f.lastModified().toUTC() > limite)
                continue;
            // A failed removal is skipped silently; only names actually removed are returned.
            if (QFile::remove(f.filePath()))
                borrados.append(nombre);
        }
    }
    return borrados;
}

bool LeeClaves(EstadoGlobal& g, CanalMensajes& canal)
{
    // References into g let one loop fill all three passwords; the database and read passwords use
    // variant 1, the write password variant 2.
    const struct
    {
        const QString& archivo;
        int algoritmo;
        QString& destino;
    } claves[] = {{kArchivoClaveBD, 1, g.ClaveBD},
                  {kArchivoClaveLectura, 1, g.ClaveLectura},
                  {kArchivoClaveEscritura, 2, g.ClaveEscritura}};
    // Read before the texts are installed: the messages take them from g.
    const auto texto = [&g](int seccion, int entrada) {
        return g.Textos.texto(seccion, entrada, g.IdiomaActual);
    };
    // The first failing file stops the loop: later passwords stay as they were, and the failing
    // one is set to kLeeContraErr.
    for (const auto& c : claves) {
        const QString ruta = g.RutaConfig + c.archivo;
        const ResultadoClave r = LeeArchivoClave(ruta, c.algoritmo);
        if (!r.ok()) {
            c.destino = kLeeContraErr;
            canal.avisa(MensajeClave(ruta, r, texto), Icono::Aviso);
            return false;
        }
        c.destino = r.clave;
    }
    return true;
}

// The lock file sits in the settings folder, so copies sharing that folder exclude each other.
CandadoInstancia::CandadoInstancia(const QString& rutaConfig)
    : candado_(std::make_unique<QLockFile>(rutaConfig + QStringLiteral("Kem2018.lock")))
{
    // A lock left by a copy that crashed is taken over (its process no longer exists).
    otraCopia_ = !candado_->tryLock(0) && candado_->error() == QLockFile::LockFailedError;
}

CandadoInstancia::~CandadoInstancia() = default;

void PonConexion(EstadoGlobal& g, const ParametrosConexion& p)
{
    g.TipoConexion = p.tipo;
    g.RutaBD = p.rutaBD;
    g.ServidorSQL = p.servidor;
    g.CatalogoSQL = p.catalogo;
    g.UsuarioSQL = p.usuario;
    g.CadenaConexion = ArmaCadenaConexion(p);
}

void PonRutas(EstadoGlobal& g, const QString& carpetaPrograma)
{
    const CarpetasPrograma c = Carpetas(carpetaPrograma);
    g.RutaPrograma = c.rutaPrograma;
    g.RutaConfig = c.rutaConfig;
    g.RutaBaseLocal = c.rutaBaseLocal;
    g.Instalado = c.instalado;
    // Assumes RutaPrograma ends in a separator, as Carpetas gives it.
    g.RutaReportes = g.RutaPrograma + QStringLiteral("CrystalRPT/");
}

bool PreparaConfig(const EstadoGlobal& g, CanalMensajes& canal)
{
    const CarpetasPrograma c{g.RutaPrograma, g.RutaConfig, g.RutaBaseLocal, g.Instalado};
    QString motivo;
    // When preparation fails, g.Textos is still empty, so the title is looked up in a table loaded
    // from the template folder, in the language that file selects.
    if (PreparaCarpetaUsuario(c, &motivo))
        return true;
    // The user's texts are not there yet: the message takes them from the templates.
    TablaTextos textos;
    int idioma = 1;
    const bool hayTextos =
        CargaTextos(CarpetaPlantillas(c) + kArchivoTextos, textos, idioma).estado == ResultadoTextos::Ok;
    const QString titulo = hayTextos ? textos.texto(0, 96, idioma)
                                     : QStringLiteral("No se puede preparar la carpeta de configuración");
    canal.avisa(titulo + u'\n' + g.RutaConfig + QStringLiteral("\n\n") + motivo, Icono::Error);
    return false;
}

QStringList DirecPrimeraVez(const QString& rutaBD)
{
    return LineasDirec(
        {kConexionLocal, rutaBD, kServidorPorOmision, QStringLiteral("KEM2018"), QStringLiteral("SA"), {}});
}

QStringList LineasDirec(const ParametrosConexion& p)
{
    const QStringList local{kConexionLocal, p.rutaBD};
    const QStringList servidor{kConexionServidor, p.servidor, p.catalogo, p.usuario};
    // Example: a server connection gives the server kind, server, catalogue, user, then the local
    // kind and path; a local one gives the same two blocks the other way round, six lines either
    // way.
    return p.tipo == kConexionServidor ? servidor + local : local + servidor;
}

bool GuardaDirec(const QString& rutaConfig, const ParametrosConexion& p, QString* error)
{
    ResultadoArchivo r = GuardaArchivoAnsi(rutaConfig + kArchivoDirec, LineasDirec(p));
    // The error text names the file, unlike a bare ResultadoArchivo error.
    if (!r.ok && error)
        *error = rutaConfig + kArchivoDirec + QStringLiteral(": ") + r.error;
    return r.ok;
}

bool Arranca(const QString& carpetaPrograma, EstadoGlobal& g, CanalMensajes& canal, const QDateTime& ahora)
{
    PonRutas(g, carpetaPrograma);
    if (!PreparaConfig(g, canal))
        return false;
    // Runs after the folder exists and before any settings file is read, so leftovers from a
    // killed write do not linger.
    BorraTemporalesConfig(g.RutaConfig);

    const QString rutaTextos = g.RutaConfig + kArchivoTextos;
    ResultadoTextos rt = CargaTextos(rutaTextos, g.Textos, g.IdiomaActual);
    if (rt.estado == ResultadoTextos::NoSeLee) {
        // Keeps only the part of the loader's message after its first blank line and puts this
        // file's own heading in front of it.
        canal.avisa(noSeLee(rutaTextos, rt.mensaje.section(QStringLiteral("\n\n"), 1)), Icono::Error);
        return false;
    }
    if (rt.estado != ResultadoTextos::Ok) {
        canal.avisa(rt.mensaje, Icono::Error);
        return false;
    }

    // Texts are loaded before this call, which MensajeClave needs for its wording.
    if (!LeeClaves(g, canal))
        return false;

    const QString rutaPathInit = g.RutaConfig + kArchivoPathInit;
    // A missing PathInit file marks a first run: the connection settings are overwritten with
    // local defaults even if they already exist.
    if (!QFileInfo::exists(rutaPathInit)) {
        const QStringList direc = DirecPrimeraVez(g.RutaBaseLocal);
        ResultadoArchivo r = GuardaArchivoAnsi(g.RutaConfig + kArchivoDirec, direc);
        // PathInit is written only after the connection file, so if either write fails, the next
        // start repeats the whole first-run step.
        if (r.ok) {
            // PathInit is a log: the time in the system's short format, a label, then the six
            // connection lines.
            QStringList registro{QLocale::system().toString(ahora, QLocale::ShortFormat),
                                 QStringLiteral("ZNDIREC.VDK initialized to")};
            registro += direc;
            r = GuardaArchivoAnsi(rutaPathInit, registro);
        }
        if (!r.ok) {
            canal.avisa(QStringLiteral("No se puede escribir en ") + g.RutaConfig + QStringLiteral("\n\n") +
                            r.error,
                        Icono::Error);
            return false;
        }
    }

    // Reads back the file just written on a first run, so both paths fill the connection the same
    // way.
    if (!leeDirec(g, canal))
        return false;

    g.NombreEmpresa = LeeNombreEmpresa(g.RutaConfig);
    return true;
}

QString LeeNombreEmpresa(const QString& rutaConfig)
{
    QString contenido;
    // A missing or unreadable file gives an empty name with no message.
    if (!LeeArchivoAnsi(rutaConfig + kArchivoEmpresa, contenido).ok)
        return {};
    LectorCampos lector(contenido);
    lector.comillasDobles(true);
    QString nombre;
    lector.siguienteCampo(nombre);
    // Only trailing spaces are removed; leading blanks and other trailing whitespace stay.
    while (nombre.endsWith(u' '))
        nombre.chop(1);
    return nombre;
}

bool GuardaNombreEmpresa(const QString& rutaConfig, const QString& nombre, QString* error)
{
    // Example: Foo "Bar" is written as "Foo ""Bar""", which the double-quote mode of
    // LeeNombreEmpresa reads back.
    QString linea =
        QStringLiteral("\"") + QString(nombre).replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("\"");
    ResultadoArchivo r = GuardaArchivoAnsi(rutaConfig + kArchivoEmpresa, {linea});
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace kem
