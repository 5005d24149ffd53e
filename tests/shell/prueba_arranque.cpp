#include "Arranque.h"

#include "ArchivoAnsi.h"
#include "CarpetaPrueba.h"
#include "Contrasenas.h"
#include "Rutas.h"

#include "ImprimeQt.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

using namespace kem;

namespace {

const QDateTime kAhora(QDate(2026, 12, 13), QTime(9, 30));

QStringList lineas(const CarpetaPrueba& c, const QString& archivo)
{
    return PartirLineas(DecodificaAnsi(c.lee(archivo)));
}

TEST(Arranque, PrimeraVezEscribeLaConexionLocal)
{
    CarpetaPrueba c;
    EstadoGlobal g;
    MensajesGuardados canal;
    ASSERT_TRUE(Arranca(c.programa(), g, canal, kAhora)) << canal.textos.join('|').toStdString();
    EXPECT_TRUE(canal.textos.isEmpty());

    EXPECT_EQ(g.RutaPrograma, c.programa());
    EXPECT_EQ(g.RutaConfig, c.programa() + "Vdk/");
    EXPECT_EQ(g.RutaReportes, c.programa() + "CrystalRPT/");
    EXPECT_FALSE(g.Instalado); // a writable program folder is portable
    const QStringList direc{"JET4", c.programa(), "SQLSERVER", "localhost", "KEM2018", "SA"};
    EXPECT_EQ(lineas(c, "ZNDIREC.VDK"), direc);
    EXPECT_TRUE(c.lee("ZNDIREC.VDK").endsWith("SA\r\n"));
    QStringList init = lineas(c, "PathInit.VDK");
    ASSERT_EQ(init.size(), 8);
    EXPECT_FALSE(init[0].isEmpty());
    EXPECT_EQ(init[1], "ZNDIREC.VDK initialized to");
    EXPECT_EQ(init.mid(2), direc);

    EXPECT_EQ(g.TipoConexion, "JET4");
    EXPECT_EQ(g.RutaBD, c.programa());
    EXPECT_EQ(g.CadenaConexion, "Provider=SQLite;Data Source=" + c.programa() + "Kem2018.db;");
    // The server block is read too, so the connection window offers it unchanged.
    EXPECT_EQ(g.ServidorSQL, "localhost");
    EXPECT_EQ(g.CatalogoSQL, "KEM2018");
    EXPECT_EQ(g.UsuarioSQL, "SA");
    EXPECT_EQ(g.ClaveEscritura, "KemEsc18");
    EXPECT_EQ(g.ClaveLectura, "KemLee18");
    EXPECT_EQ(g.IdiomaActual, 1);
    EXPECT_EQ(g.Textos.texto(2, 5, 1), "Aceptar");
    EXPECT_EQ(g.NombreEmpresa, "");
}

TEST(Arranque, ConexionesLeidasDelArchivo)
{
    const struct
    {
        const char* direc;
        const char* tipo;
        const char* cadena; // %1 stands for the program folder
    } casos[] = {
        {"SQLSERVER\r\ndb.planta:5433\r\nKEM2018\r\nkem\r\nJET4\r\n/x/\r\n", "SQLSERVER",
         "Provider=PostgreSQL;Persist Security Info=False;User ID=kem;Password=Kem2018!;Initial "
         "Catalog=KEM2018;"
         "Data Source=db.planta:5433"},
        {"jet4\r\n/x/\r\n", "jet4", ""}, // the kind is compared exactly
        {"OTRO\r\n", "OTRO", ""},
        {"JET4\r\n/datos/con,coma/\r\n", "JET4", "Provider=SQLite;Data Source=/datos/conKem2018.db;"},
    };
    for (const auto& caso : casos) {
        CarpetaPrueba c;
        c.escribe("PathInit.VDK", "x\r\n");
        c.escribe("ZNDIREC.VDK", caso.direc);
        EstadoGlobal g;
        MensajesGuardados canal;
        ASSERT_TRUE(Arranca(c.programa(), g, canal, kAhora)) << caso.direc;
        EXPECT_TRUE(canal.textos.isEmpty());
        EXPECT_EQ(g.TipoConexion, caso.tipo);
        EXPECT_EQ(g.CadenaConexion, QString::fromUtf8(caso.cadena)) << caso.direc;
        EXPECT_EQ(c.lee("ZNDIREC.VDK"), caso.direc); // never rewritten while PathInit exists
    }
}

TEST(Arranque, BorrarPathInitVuelveALaBaseLocal)
{
    CarpetaPrueba c;
    c.escribe("ZNDIREC.VDK", "SQLSERVER\r\nsrv\r\ncat\r\nusr\r\nJET4\r\n/x/\r\n");
    EstadoGlobal g;
    MensajesGuardados canal;
    ASSERT_TRUE(Arranca(c.programa(), g, canal, kAhora));
    EXPECT_EQ(g.TipoConexion, "JET4");
    EXPECT_EQ(lineas(c, "ZNDIREC.VDK").first(), "JET4");
}

TEST(Arranque, FallasTerminanElArranqueConUnMensaje)
{
    const struct
    {
        const char* preparar; // file to delete or to damage
        bool borrar;
        QByteArray contenido;
        const char* enMensaje;
    } casos[] = {
        {"ZNDIREC.VDK", true, {}, "ZNDIREC.VDK"}, // PathInit present, settings missing: not recreated
        {"ZnLang.VDK", true, {}, "ZnLang.VDK"},
        {"ZnLang.VDK", false, "1,1,0,1\r\n1\r\nEND\r\n", "ZnLang.VDK Incorrecto"},
        {"KEMPASSR.VDK", true, {}, "Error en "},
        {"KEMPASSW.VDK", true, {}, "Error en "},
        // A damaged password file: one message naming it, and the program does not go on.
        {"KEMPASSW.VDK", false, "", "KEMPASSW.VDK\n\nEl archivo está vacío."},
        {"KEMPASSR.VDK", false, QByteArray::fromHex("e2c9a1004f7f0d0a8d22ff5c0102031a"), "KEMPASSR.VDK\n\n"},
        {"KEMPASS.VDK", false, "\"Kem2018!x\"\r\n", "KEMPASS.VDK\n\n"},
    };
    for (const auto& caso : casos) {
        CarpetaPrueba c;
        c.escribe("PathInit.VDK", "x\r\n");
        c.escribe("ZNDIREC.VDK", "JET4\r\n/x/\r\n");
        if (caso.borrar)
            c.borra(caso.preparar);
        else
            c.escribe(caso.preparar, caso.contenido);
        EstadoGlobal g;
        MensajesGuardados canal;
        EXPECT_FALSE(Arranca(c.programa(), g, canal, kAhora)) << caso.preparar;
        ASSERT_EQ(canal.textos.size(), 1) << caso.preparar;
        EXPECT_TRUE(canal.textos[0].contains(QString::fromUtf8(caso.enMensaje)))
            << canal.textos[0].toStdString();
        for (const QString& clave : {g.ClaveBD, g.ClaveLectura, g.ClaveEscritura}) { // never a garbage one
            EXPECT_TRUE(clave.isEmpty() || clave == kLeeContraErr || clave.startsWith("Kem"))
                << clave.toStdString();
        }
        if (caso.borrar && QString(caso.preparar) == "ZNDIREC.VDK") {
            EXPECT_FALSE(c.existe("ZNDIREC.VDK"));
        }
    }
}

// Temporaries of settings writes killed half-way go at start-up; anything else stays.
TEST(Arranque, BorraTemporalesDeEscriturasInterrumpidas)
{
    CarpetaPrueba c;
    const QDateTime viejo = QDateTime::currentDateTime().addSecs(-3600);
    const struct
    {
        const char* nombre;
        bool antiguo;
        bool sale;
    } casos[] = {
        {"EMPRESA.VDK.aZvfdA", true, true},   {"ZNDIREC.VDK.BgCYYP", true, true},
        {"KEMPASSW.VDK.XHGliY", true, true},  {"KEMCRITE.VDK.eEzqwz", true, true},
        {"EMPRESA.VDK.HYeGHe", false, false}, // a copy may still be writing it
        {"EMPRESA.VDK.backup", true, false},  {"EMPRESA.VDK.BACKUP", true, false},
        {"EMPRESA.VDK.Viejos", true, false},  {"EMPRESA.VDK.aZvfd1", true, false},
        {"EMPRESA.VDK.aZvfdAx", true, false}, {"empresa.vdk.aZvfdA", true, false},
        {"NOTAS.TXT.aZvfdA", true, false},    {"EMPRESA.VDKaZvfdA", true, false},
        {"EMPRESA.VDK", true, false},
    };
    for (const auto& caso : casos) {
        c.escribe(caso.nombre, "x");
        if (caso.antiguo) {
            QFile f(c.vdk() + caso.nombre);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(viejo, QFileDevice::FileModificationTime));
        }
    }
    QDir().mkpath(c.vdk() + "ZNDIREC.VDK.QwErTy"); // a folder is never removed
    EstadoGlobal g;
    MensajesGuardados canal;
    ASSERT_TRUE(Arranca(c.programa(), g, canal, kAhora));
    for (const auto& caso : casos)
        EXPECT_EQ(c.existe(caso.nombre), !caso.sale) << caso.nombre;
    EXPECT_TRUE(QFileInfo(c.vdk() + "ZNDIREC.VDK.QwErTy").isDir());
    EXPECT_TRUE(c.existe("ZnLang.VDK"));
}

TEST(Arranque, UnaCopiaPorCarpeta)
{
    CarpetaPrueba c;
    auto primera = std::make_unique<CandadoInstancia>(c.vdk());
    EXPECT_FALSE(primera->OtraCopia());
    EXPECT_TRUE(CandadoInstancia(c.vdk()).OtraCopia());
    primera.reset();
    EXPECT_FALSE(CandadoInstancia(c.vdk()).OtraCopia());
}

TEST(Arranque, NombreEmpresa)
{
    CarpetaPrueba c;
    EXPECT_EQ(LeeNombreEmpresa(c.vdk()), "");
    for (const char* nombre : {"Metalúrgica del Norte, S.A.", "Taller \"El Tornillo\"", ""}) {
        ASSERT_TRUE(GuardaNombreEmpresa(c.vdk(), QString::fromUtf8(nombre)));
        EXPECT_EQ(LeeNombreEmpresa(c.vdk()), QString::fromUtf8(nombre));
    }
    c.escribe("EMPRESA.VDK", "Planta Uno   \r\n");
    EstadoGlobal g;
    MensajesGuardados canal;
    ASSERT_TRUE(Arranca(c.programa(), g, canal, kAhora));
    EXPECT_EQ(g.NombreEmpresa, "Planta Uno");
}

// Sets an environment variable for one test and puts back what was there.
class Entorno
{
public:
    Entorno(const char* nombre, const QByteArray& valor, bool quita = false)
        : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)), antes_(qgetenv(nombre))
    {
        quita ? qunsetenv(nombre) : qputenv(nombre, valor);
    }
    ~Entorno() { habia_ ? qputenv(nombre_, antes_) : qunsetenv(nombre_); }

private:
    const char* nombre_;
    bool habia_;
    QByteArray antes_;
};

// Every file under a folder with its size and time, to see that nothing changed.
QStringList retrato(const QString& carpeta)
{
    QStringList r;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f = it.nextFileInfo();
        r << f.filePath() + u' ' + QString::number(f.size()) + u' ' +
                 QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    r.sort();
    return r;
}

// A program folder nobody may write: read-only, and forced when running as root (root writes anyway).
struct ProgramaInstalado
{
    explicit ProgramaInstalado(const CarpetaPrueba& c)
        : xdg("XDG_DATA_HOME", datos.path().toUtf8()), forzado("KEM_INSTALADO", "1", geteuid() != 0),
          programa(c.programa())
    {
        for (const QString& d : {c.vdk(), c.programa()})
            QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::ExeOther);
    }
    ~ProgramaInstalado()
    {
        for (const QString& d : {programa, programa + "Vdk/"})
            QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString usuario() const { return datos.path() + "/Kem2018/"; }

    QTemporaryDir datos;
    Entorno xdg, forzado;
    QString programa;
};

QByteArray leeArchivo(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(Arranque, DecideModoPortableOInstalado)
{
    QTemporaryDir datos;
    Entorno xdg("XDG_DATA_HOME", datos.path().toUtf8());
    const QString usuario = datos.path() + "/Kem2018/";
    const struct
    {
        const char* forzado; // KEM_INSTALADO, nullptr: unset
        bool sinVdk;
        bool instalado;
    } casos[] = {
        {nullptr, false, false}, // writable Vdk
        {"0", false, false},
        {"1", false, true},
        {nullptr, true, false}, // no Vdk at all: the start-up reports the missing files
    };
    for (const auto& caso : casos) {
        CarpetaPrueba c(!caso.sinVdk);
        if (caso.sinVdk)
            QDir(c.vdk()).removeRecursively();
        Entorno forzado("KEM_INSTALADO", caso.forzado, caso.forzado == nullptr);
        const CarpetasPrograma k = Carpetas(c.programa());
        EXPECT_EQ(k.instalado, caso.instalado) << caso.forzado;
        EXPECT_EQ(k.rutaConfig, caso.instalado ? usuario + "Vdk/" : c.vdk());
        EXPECT_EQ(k.rutaBaseLocal, caso.instalado ? usuario : c.programa());
        // Tools that only read take the templates until the user's folder exists.
        EXPECT_EQ(CarpetaConfigLectura(k), c.vdk());
        EXPECT_TRUE(QDir(c.vdk()).entryList({".escritura-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
    if (geteuid() != 0) {
        // Not root: the permissions alone decide.
        CarpetaPrueba c;
        Entorno sinForzar("KEM_INSTALADO", {}, true);
        QFile::setPermissions(c.vdk(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_TRUE(Carpetas(c.programa()).instalado);
        QFile::setPermissions(c.vdk(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(Arranque, InstaladoUsaLaCarpetaDelUsuario)
{
    CarpetaPrueba c;
    ProgramaInstalado inst(c);
    const QStringList antes = retrato(c.programa());
    const QString vdk = inst.usuario() + "Vdk/";

    EstadoGlobal g;
    MensajesGuardados canal;
    ASSERT_TRUE(Arranca(c.programa(), g, canal, kAhora)) << canal.textos.join('|').toStdString();
    EXPECT_TRUE(g.Instalado);
    EXPECT_EQ(g.RutaPrograma, c.programa());
    EXPECT_EQ(g.RutaConfig, vdk);
    EXPECT_EQ(g.RutaReportes, c.programa() + "CrystalRPT/");
    EXPECT_EQ(QFileInfo(vdk).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* f : {"ZnLang.VDK", "KEMPASS.VDK", "KEMPASSR.VDK", "KEMPASSW.VDK", "ColoresV.VDK"})
        EXPECT_EQ(leeArchivo(vdk + f), c.lee(f)) << f;
    // The local database lives in the user's data folder.
    EXPECT_EQ(g.RutaBD, inst.usuario());
    EXPECT_EQ(g.CadenaConexion, "Provider=SQLite;Data Source=" + inst.usuario() + "Kem2018.db;");
    EXPECT_EQ(PartirLineas(DecodificaAnsi(leeArchivo(vdk + "ZNDIREC.VDK"))).mid(0, 2),
              (QStringList{"JET4", inst.usuario()}));
    EXPECT_EQ(g.ClaveEscritura, "KemEsc18");
    // kemcalc and Comprobe now read the user's folder.
    EXPECT_EQ(CarpetaConfigLectura(Carpetas(c.programa())), vdk);

    // The lock and a settings write land in the user's folder.
    {
        CandadoInstancia candado(g.RutaConfig);
        EXPECT_FALSE(candado.OtraCopia());
        EXPECT_TRUE(QFileInfo::exists(vdk + "Kem2018.lock"));
        ASSERT_TRUE(GuardaNombreEmpresa(g.RutaConfig, "Planta"));
    }

    // A second start keeps what the user changed and brings back what is missing.
    QFile::remove(vdk + "ColoresV.VDK");
    {
        QFile f(vdk + "KEMPASSR.VDK");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cambiada");
    }
    EstadoGlobal g2;
    MensajesGuardados canal2;
    Arranca(c.programa(), g2, canal2, kAhora);
    EXPECT_EQ(leeArchivo(vdk + "KEMPASSR.VDK"), "cambiada");
    EXPECT_EQ(leeArchivo(vdk + "ColoresV.VDK"), c.lee("ColoresV.VDK"));
    EXPECT_EQ(LeeNombreEmpresa(vdk), "Planta");

    EXPECT_EQ(retrato(c.programa()), antes); // the program folder is never written
}

TEST(Arranque, InstaladoConServidor)
{
    // A server connection delivered with the templates is taken as it is; no local file appears.
    CarpetaPrueba c;
    c.escribe("PathInit.VDK", "x\r\n");
    c.escribe("ZNDIREC.VDK", "SQLSERVER\r\ndb.planta\r\nKEM2018\r\nkem\r\nJET4\r\n/x/\r\n");
    ProgramaInstalado inst(c);
    EstadoGlobal g;
    MensajesGuardados canal;
    ASSERT_TRUE(Arranca(c.programa(), g, canal, kAhora)) << canal.textos.join('|').toStdString();
    EXPECT_EQ(g.RutaConfig, inst.usuario() + "Vdk/");
    EXPECT_EQ(g.TipoConexion, "SQLSERVER");
    EXPECT_EQ(g.ServidorSQL, "db.planta");
    EXPECT_TRUE(g.CadenaConexion.endsWith("Data Source=db.planta"));
    EXPECT_TRUE(QDir(inst.usuario()).entryList({"*.db"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(c.programa() + "Kem2018.db"));
}

TEST(Arranque, InstaladoSinCarpetaDelUsuarioTermina)
{
    CarpetaPrueba c;
    ProgramaInstalado inst(c);
    // The data folder is a file: the user's folder cannot be made.
    Entorno xdg("XDG_DATA_HOME", (inst.datos.path() + "/archivo").toUtf8());
    {
        QFile f(inst.datos.path() + "/archivo");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EstadoGlobal g;
    MensajesGuardados canal;
    EXPECT_FALSE(Arranca(c.programa(), g, canal, kAhora));
    ASSERT_EQ(canal.textos.size(), 1);
    EXPECT_TRUE(canal.textos[0].startsWith("No se puede preparar la carpeta de configuración del usuario"));
    EXPECT_TRUE(canal.textos[0].contains(inst.datos.path() + "/archivo/Kem2018/Vdk/"));
    EXPECT_EQ(canal.ultimoIcono, Icono::Error);
}

} // namespace
