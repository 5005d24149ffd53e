// Serial capture against pseudo-terminals: the port opening from a profile, wake-up commands,
// message assembly, the silence rule, noise, bursts and a device that goes away.
#include "BasePrueba.h"
#include "CapturaSerie.h"
#include "CarpetaPrueba.h"
#include "InstrumentoPty.h"
#include "Muestras.h"
#include "Recordset.h"
#include "Textos.h"
#include "TextosPrueba.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <random>
#include <termios.h>
#include <thread>

using namespace kem;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Runs the event loop until the condition holds or the time is up.
bool Hasta(const std::function<bool()>& condicion, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(500);
    }
    return true;
}

void Gira(int ms)
{
    Hasta([] { return false; }, ms);
}

struct Perfil
{
    QString clave;
    QString baudios = QStringLiteral("9600");
    int terminador = 13;
    int buffer = 1024;
    int umbral = 1;
    int inicio = 1;
    QString tabla = QStringLiteral("0");
};

class PruebaCaptura : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char nombre[] = "prueba_captura";
        static char* argv[] = {nombre, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ASSERT_TRUE(InstalaTextosPrueba(textos_));
    }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }

    void SetUp() override
    {
        ASSERT_TRUE(base_.Crea());
        db_ = base_.db();
        Adquisicion() = EstadoAdquisicion();
        captura_ = Nueva();
    }
    void TearDown() override { captura_.reset(); }

    std::unique_ptr<CapturaSerie> Nueva()
    {
        auto c = std::make_unique<CapturaSerie>(db_, programa(), programa() + QStringLiteral("PUERTOS.VDK"));
        c->PonAvisador([this](const CapturaSerie::Aviso& a) {
            avisos_.append(a);
            if (alAvisar_)
                alAvisar_();
            return respuestas_.isEmpty() ? true : respuestas_.takeFirst();
        });
        c->PonEscritor([this](const EscrituraLectura& w) {
            escritos_.append(w.valor);
            if (w.columnaUno)
                columnaUno_.append(w.valor);
        });
        return c;
    }

    QString programa() const { return carpeta_.path() + QStringLiteral("/"); }

    void Agrega(const Perfil& p)
    {
        Recordset rs(db_, QStringLiteral("CONE"));
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon(QStringLiteral("CLAVE"), p.clave);
        rs.Pon(QStringLiteral("BAUDI"), p.baudios);
        rs.Pon(QStringLiteral("PARID"), QStringLiteral("N"));
        rs.Pon(QStringLiteral("BDATO"), QStringLiteral("8"));
        rs.Pon(QStringLiteral("BPARO"), QStringLiteral("1"));
        rs.Pon(QStringLiteral("BUFFE"), p.buffer);
        rs.Pon(QStringLiteral("RCVTH"), p.umbral);
        rs.Pon(QStringLiteral("INICI"), p.inicio);
        rs.Pon(QStringLiteral("TERMI"), p.terminador);
        rs.Pon(QStringLiteral("TABLA"), p.tabla);
        rs.Actualiza();
    }
    void Escribe(const QString& nombre, const QByteArray& contenido)
    {
        QFile f(programa() + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    void Mapa(const QByteArray& lineas) { Escribe(QStringLiteral("PUERTOS.VDK"), lineas); }
    // Port 1 on the instrument's pseudo-terminal, then the port opened for 'conexion'.
    QString Abre(const QString& conexion, int puerto = 1)
    {
        Mapa(QByteArray::number(puerto) + ',' + ins_.ruta().toLocal8Bit() + "\r\n");
        return captura_->AbrePuerto(conexion, puerto);
    }
    QStringList Textos() const
    {
        QStringList t;
        for (const auto& a : avisos_)
            t.append(a.texto);
        return t;
    }

    static inline TablaTextos textos_;
    QTemporaryDir carpeta_;
    BasePrueba base_{Motor::SQLite};
    QSqlDatabase db_;
    Instrumento ins_;
    std::unique_ptr<CapturaSerie> captura_;
    QList<CapturaSerie::Aviso> avisos_;
    QList<bool> respuestas_;
    std::function<void()> alAvisar_;
    QStringList escritos_, columnaUno_;
};

// The profile's settings reach the port and the shared state; the label shows the connection.
TEST_F(PruebaCaptura, AjustesDelPerfil)
{
    struct Caso
    {
        Perfil perfil;
        int puerto;
        const char* etiqueta;
        speed_t velocidad;
        int colInicio;
    } casos[] = {
        {{QStringLiteral("GEN01"), QStringLiteral(" 19200 "), 10, 512, 0, 0},
         3,
         "GEN01 COM 3:19200,N,8,1",
         B19200,
         1},
        {{QStringLiteral("GEN02"), QStringLiteral("4800"), 13, 4096, 1, 3},
         1,
         "GEN02 COM 1:4800,N,8,1",
         B4800,
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        Agrega(c.perfil);
        captura_ = Nueva();
        Instrumento ins;
        Mapa(QByteArray::number(c.puerto) + ',' + ins.ruta().toLocal8Bit() + "\r\n");
        EXPECT_EQ(captura_->AbrePuerto(c.perfil.clave, c.puerto), QString::fromLatin1(c.etiqueta));
        EXPECT_TRUE(captura_->puerto().abierto());
        EXPECT_EQ(ins.Velocidad(), c.velocidad);
        EXPECT_EQ(Adquisicion().CodTerminador, c.perfil.terminador);
        EXPECT_EQ(Adquisicion().ColInicio, c.colInicio);
        EXPECT_EQ(Adquisicion().PuertoActual, c.puerto);
        EXPECT_TRUE(avisos_.isEmpty());

        // The generic rule takes the value from ColInicio; a one-character message raises its event.
        escritos_.clear();
        ins.Envia("AB123" + QByteArray(1, char(c.perfil.terminador)) + "7" +
                  QByteArray(1, char(c.perfil.terminador)));
        EXPECT_TRUE(Hasta([&] { return escritos_.size() == 2; }));
        EXPECT_EQ(escritos_, (QStringList{QStringLiteral("AB123").mid(c.colInicio - 1),
                                          c.colInicio == 1 ? QStringLiteral("7") : QString()}));
    }
}

// The input buffer holds max(BUFFE, 1024) bytes: seen while a message box keeps the capture from reading.
// While a box is up the port is still read, whatever its input buffer: the device never waits.
TEST_F(PruebaCaptura, BufferDeEntrada)
{
    for (const int buffe : {512, 1024, 4096}) {
        SCOPED_TRACE(buffe);
        Agrega({QStringLiteral("B%1").arg(buffe), QStringLiteral("9600"), 13, buffe});
        captura_ = Nueva();
        Instrumento ins;
        Mapa("1," + ins.ruta().toLocal8Bit() + "\r\n");
        captura_->AbrePuerto(QStringLiteral("B%1").arg(buffe), 1);
        qint64 enEspera = -1;
        alAvisar_ = [&] {
            ins.Envia(QByteArray(3000, 'x'));
            Gira(300);
            enEspera = captura_->puerto().enEspera();
        };
        captura_->EventoComm(999);
        alAvisar_ = {};
        EXPECT_EQ(enEspera, 0);
        EXPECT_EQ(captura_->parcial().size(), 3000);
    }
}

// A receive threshold above 1 waits for that many bytes, as the port control does.
TEST_F(PruebaCaptura, UmbralDeRecepcion)
{
    Agrega({QStringLiteral("U4"), QStringLiteral("9600"), 13, 1024, 4});
    Abre(QStringLiteral("U4"));
    ins_.Envia("1\r");
    Gira(200);
    EXPECT_TRUE(escritos_.isEmpty());
    ins_.Envia("23\r");
    EXPECT_TRUE(Hasta([&] { return escritos_.size() == 2; }));
    EXPECT_EQ(escritos_, (QStringList{QStringLiteral("1"), QStringLiteral("23")}));
}

TEST_F(PruebaCaptura, ComandosDeDespertar)
{
    struct Caso
    {
        const char* conexion;
        QByteArray enviado;
        bool avisoListo;
    } casos[] = {
        {"XRITE", " os\r", false},
        {"DL-10", "S1@1000\r", false},
        {"DL-10    03", "S1C1000\r", false},
        {"PEL10", "$RE 0\r$RA 3\r$AZ\r", true},
        {"MIG-1", " \r", false},
        {"MUX40", " \r", false},
        {"MIG-2", "R\r", false},
        {"MX200    02", "R\r", false},
        {"EQ4HP", "", false},
    };
    for (const char* clave : {"XRITE", "DL-10", "PEL10", "MIG-1", "MUX40", "MIG-2", "MX200", "EQ4HP"})
        Agrega({QString::fromLatin1(clave)});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conexion);
        avisos_.clear();
        captura_ = Nueva();
        Instrumento ins;
        Mapa("1," + ins.ruta().toLocal8Bit() + "\r\n");
        const QString etiqueta = captura_->AbrePuerto(QString::fromLatin1(c.conexion), 1);
        EXPECT_TRUE(etiqueta.endsWith(QStringLiteral(" COM 1:9600,N,8,1"))) << etiqueta.toStdString();
        EXPECT_EQ(ins.Recibido(c.enviado.isEmpty() ? 200 : 100), c.enviado);
        EXPECT_EQ(Textos(), c.avisoListo ? QStringList{Texto(3, 4)} : QStringList());
    }
}

// The key is looked up literally and without regard to case; a missing one leaves capture manual.
TEST_F(PruebaCaptura, PerfilQueNoEsta)
{
    Agrega({QStringLiteral("MX200")});
    EXPECT_EQ(Abre(QStringLiteral("MX%")), QStringLiteral("MX%") + u' ' + Texto(3, 3));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("MX%") + u' ' + Texto(3, 3)});
    EXPECT_FALSE(captura_->puerto().abierto());

    // Characters 1 to 8 go into the text, as they are.
    avisos_.clear();
    EXPECT_EQ(Abre(QStringLiteral("NADA      02")), QStringLiteral("NADA    ") + u' ' + Texto(3, 3));
    EXPECT_EQ(Adquisicion().ConexActual, QStringLiteral("NADA      02"));

    avisos_.clear();
    EXPECT_EQ(Abre(QStringLiteral("mx200")), QStringLiteral("mx200 COM 1:9600,N,8,1"));
    EXPECT_TRUE(avisos_.isEmpty());
    EXPECT_TRUE(captura_->puerto().abierto());
}

// Error 68: the message, the number in the label, and the steps after the opening still run.
TEST_F(PruebaCaptura, PuertoQueNoExiste)
{
    Agrega({QStringLiteral("EQ4HP"), QStringLiteral("9600"), 13, 1024, 1, 1, QStringLiteral("S")});
    Agrega({QStringLiteral("MX200")});
    Escribe(QStringLiteral("EQ4HP.TID"), "\"Balanza\"\r\n\"W=\",1,6,\"peso\"\r\n");
    Mapa("2,/dev/no-existe-kem\r\n");

    const QString etiqueta = captura_->AbrePuerto(QStringLiteral("EQ4HP"), 2);
    // Our text, then the device and the system's reason.
    EXPECT_TRUE(etiqueta.startsWith(QStringLiteral("EQ4HP COM 2:9600,N,8,1 68 ") + Texto(3, 11) +
                                    QStringLiteral(" (/dev/no-existe-kem: ")))
        << etiqueta.toStdString();
    EXPECT_FALSE(etiqueta.contains(QStringLiteral("Device unavailable"))) << etiqueta.toStdString();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("EQ4HP") + Texto(3, 5)});
    EXPECT_FALSE(captura_->puerto().abierto());
    EXPECT_EQ(Adquisicion().ModoTabla, QStringLiteral("S"));
    ASSERT_EQ(Adquisicion().TablaCampos.size(), 1);
    EXPECT_EQ(Adquisicion().TablaCampos[0].marca, QStringLiteral("W="));

    // A device with a wake-up command then fails writing to the closed port, and stops there.
    avisos_.clear();
    const QString otra = captura_->AbrePuerto(QStringLiteral("MX200"), 2);
    EXPECT_TRUE(otra.contains(QStringLiteral(" 68 ")));
    EXPECT_TRUE(otra.contains(QStringLiteral(" 8012 "))) << otra.toStdString();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("MX200") + Texto(3, 5)});
}

// Every port error shows a text of ours in the user's language, with the detail in parentheses;
// an error of no port (the field table file) keeps its description.
TEST(TextosDeFallas, EnLosDosIdiomas)
{
    struct Caso
    {
        int numero;
        const char* detalle;
        const char* espanol;
        const char* ingles;
    } casos[] = {
        {ErrorSerie::ValorInvalido, "9600,X,8,1", "Valor de configuración del puerto no válido (9600,X,8,1)",
         "Invalid port setting (9600,X,8,1)"},
        {ErrorSerie::NoDisponible, "/dev/ttyS1: No such file or directory",
         "Puerto serial no disponible o en uso (/dev/ttyS1: No such file or directory)",
         "Serial port not available or in use (/dev/ttyS1: No such file or directory)"},
        {ErrorSerie::PuertoAbierto, "", "Operación no válida con el puerto abierto",
         "Operation not valid while the port is open"},
        {ErrorSerie::NumeroInvalido, "0", "Número de puerto no válido (0)", "Invalid port number (0)"},
        {ErrorSerie::YaAbierto, "/dev/pts/3", "El puerto ya está abierto (/dev/pts/3)",
         "The port is already open (/dev/pts/3)"},
        {ErrorSerie::NoAbierto, "/dev/ttyS1", "El puerto no está abierto (/dev/ttyS1)",
         "The port is not open (/dev/ttyS1)"},
        {ErrorSerie::FallaEscritura, "/dev/pts/3: Broken pipe",
         "Error al escribir en el puerto (/dev/pts/3: Broken pipe)",
         "Error writing to the port (/dev/pts/3: Broken pipe)"},
        {kErrNoEncontrado, "", "File not found: /kem/EQ4HP.TID", "File not found: /kem/EQ4HP.TID"},
    };
    TablaTextos textos[2];
    for (int idioma : {1, 2}) {
        ASSERT_TRUE(InstalaTextosPrueba(textos[idioma - 1], idioma));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.numero);
            // The description shows only for a number of no port error.
            const FallaSerie f{c.numero, QStringLiteral("File not found: /kem/EQ4HP.TID"),
                               QString::fromUtf8(c.detalle)};
            EXPECT_EQ(TextoFallaSerie(f), QString::fromUtf8(idioma == 1 ? c.espanol : c.ingles));
        }
    }
    InstalaTextos(nullptr, 1);

    // The port gives the detail: the value refused, the device, the system's reason.
    PuertoSerie p;
    EXPECT_EQ(p.ponPuerto(0).detalle, QStringLiteral("0"));
    EXPECT_EQ(p.ponParametros(QStringLiteral("9600,X,8,1")).detalle, QStringLiteral("9600,X,8,1"));
    EXPECT_FALSE(p.ponRuta(QStringLiteral("/dev/no-existe-kem")));
    const FallaSerie f = p.abre();
    EXPECT_EQ(f.numero, ErrorSerie::NoDisponible);
    EXPECT_TRUE(f.detalle.startsWith(QStringLiteral("/dev/no-existe-kem: "))) << f.detalle.toStdString();
    EXPECT_GT(f.detalle.size(), 20);
    // Without texts the description stands in.
    EXPECT_EQ(TextoFallaSerie(f), f.descripcion);
}

// A second instrument closes the open port and opens it with its own profile; the same one
// again leaves the open port as it is.
TEST_F(PruebaCaptura, SegundoInstrumentoConPuertoAbierto)
{
    Agrega({QStringLiteral("PRIMERO"), QStringLiteral("9600"), 10});
    Agrega({QStringLiteral("SEGUNDO"), QStringLiteral("4800"), 13, 1024, 1, 3});
    Abre(QStringLiteral("PRIMERO"));
    const QString etiqueta = captura_->AbrePuerto(QStringLiteral("SEGUNDO"), 1);
    EXPECT_EQ(etiqueta, QStringLiteral("SEGUNDO COM 1:4800,N,8,1"));
    EXPECT_TRUE(avisos_.isEmpty());
    EXPECT_EQ(Adquisicion().CodTerminador, 13);
    EXPECT_EQ(Adquisicion().ColInicio, 3);
    EXPECT_EQ(ins_.Velocidad(), speed_t(B4800));
    ins_.Envia("ab5\r");
    EXPECT_TRUE(Hasta([&] { return escritos_ == QStringList{QStringLiteral("5")}; }));
    ins_.Envia("ab6");
    Gira(50);
    EXPECT_EQ(captura_->AbrePuerto(QStringLiteral("SEGUNDO"), 1), etiqueta);
    ins_.Envia("\r"); // the message begun before is still there
    EXPECT_TRUE(Hasta([&] { return escritos_.size() == 2; }));
    EXPECT_EQ(escritos_.last(), QStringLiteral("6"));
    EXPECT_TRUE(avisos_.isEmpty());
}

// A missing field table: error 53 in the label, the table as it was.
TEST_F(PruebaCaptura, TablaDeCamposQueFalta)
{
    Agrega({QStringLiteral("BALAN"), QStringLiteral("9600"), 13, 1024, 1, 1, QStringLiteral("S")});
    Adquisicion().TablaCampos = {{QStringLiteral("X"), 1, 2, QStringLiteral("anterior")}};
    const QString etiqueta = Abre(QStringLiteral("BALAN"));
    EXPECT_TRUE(etiqueta.startsWith(QStringLiteral("BALAN COM 1:9600,N,8,1 53 "))) << etiqueta.toStdString();
    EXPECT_TRUE(captura_->puerto().abierto());
    ASSERT_EQ(Adquisicion().TablaCampos.size(), 1);
    EXPECT_EQ(Adquisicion().TablaCampos[0].descripcion, QStringLiteral("anterior"));
}

TEST_F(PruebaCaptura, EventosDelPuerto)
{
    Agrega({QStringLiteral("GEN")});
    Abre(QStringLiteral("GEN"), 3);
    for (int codigo : {1, 3, 4, 5, 6, 7, 1001, 1002, 1003, 1004, 1006, 1007, 1009, 1010})
        captura_->EventoComm(codigo);
    EXPECT_TRUE(avisos_.isEmpty());

    captura_->EventoComm(1008);
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(avisos_[0].texto, QStringLiteral("RS-232:COM 3. 1008:") + Texto(3, 0));
    EXPECT_FALSE(avisos_[0].conCancelar);

    // An unknown event asks; OK goes on, Cancel ends the program.
    int fin = 0;
    QObject::connect(captura_.get(), &CapturaSerie::finPrograma, [&] { ++fin; });
    respuestas_ = {true, false};
    captura_->EventoComm(999);
    captura_->EventoComm(12);
    ASSERT_EQ(avisos_.size(), 3);
    EXPECT_EQ(avisos_[1].texto, QStringLiteral("RS-232:COM 3. ") + Texto(3, 1) + QStringLiteral(" 999"));
    EXPECT_TRUE(avisos_[1].conCancelar);
    EXPECT_EQ(avisos_[2].texto, QStringLiteral("RS-232:COM 3. ") + Texto(3, 1) + QStringLiteral(" 12"));
    EXPECT_EQ(fin, 1);
    EXPECT_TRUE(captura_->puerto().abierto());
}

// A message without its terminator: after the silence, the box and then the partial message.
TEST_F(PruebaCaptura, SilencioSinTerminador)
{
    Agrega({QStringLiteral("GEN"), QStringLiteral("9600"), 10});
    Abre(QStringLiteral("GEN"));
    ins_.Envia("12.3");
    ASSERT_TRUE(Hasta([&] { return captura_->parcial() == QStringLiteral("12.3"); }));
    EXPECT_TRUE(captura_->espera().isActive());
    EXPECT_EQ(captura_->espera().interval(), kEsperaTerminadorMs);
    EXPECT_TRUE(escritos_.isEmpty());
    captura_->VenceEspera();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("12.3:") + Texto(3, 2) + QStringLiteral(" 10")});
    EXPECT_EQ(escritos_, QStringList{QStringLiteral("12.3")});
    EXPECT_FALSE(captura_->espera().isActive());

    // The timer starts again with every piece received.
    avisos_.clear();
    escritos_.clear();
    captura_->PonEsperaMs(700);
    ins_.Envia("4");
    Gira(450);
    ins_.Envia("5");
    Gira(450);
    EXPECT_TRUE(avisos_.isEmpty());
    EXPECT_TRUE(Hasta([&] { return !escritos_.isEmpty(); }));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("45:") + Texto(3, 2) + QStringLiteral(" 10")});
    EXPECT_EQ(escritos_, QStringList{QStringLiteral("45")});

    // A complete message stops it.
    ins_.Envia("6");
    ASSERT_TRUE(Hasta([&] { return captura_->espera().isActive(); }));
    ins_.Envia("\n");
    EXPECT_TRUE(Hasta([&] { return escritos_.size() == 2; }));
    EXPECT_FALSE(captura_->espera().isActive());
}

// Control characters are dropped and every other byte is one Latin-1 character. Line noise is
// not a reading: the parser refuses it and the capture shows its warning, then reads on.
TEST_F(PruebaCaptura, BytesCualesquiera)
{
    Agrega({QStringLiteral("GEN"), QStringLiteral("9600"), 13});
    Abre(QStringLiteral("GEN"));
    QByteArray ruido;
    QString esperado;
    for (int i = 0; i < 256; ++i) {
        const int b = (i * 97 + 11) % 256; // every byte once, shuffled
        if (b == 13)
            continue;
        ruido.append(char(b));
        if (b > 31)
            esperado.append(QChar(b));
    }
    ins_.Envia(ruido + "\r5\r");
    ASSERT_TRUE(Hasta([&] { return !escritos_.isEmpty() && !avisos_.isEmpty(); }));
    EXPECT_EQ(escritos_, QStringList{QStringLiteral("5")});
    EXPECT_EQ(Textos(),
              QStringList{esperado.left(80) + QStringLiteral("...:") + Texto(3, 20) + u'\n' + Texto(3, 22)});
}

// Refused messages are counted; only the first of a capture session gives a box. Opening the
// port again, or another instrument on it, starts another session.
TEST_F(PruebaCaptura, RuidoUnAvisoPorSesion)
{
    Agrega({QStringLiteral("GEN"), QStringLiteral("9600"), 13});
    Agrega({QStringLiteral("OTRO"), QStringLiteral("9600"), 13});
    QList<QPair<int, QString>> cuentas;
    QObject::connect(captura_.get(), &CapturaSerie::rechazosCambiaron, [&](int n, const QString& ultimo) {
        cuentas.append({n, ultimo});
    });
    Abre(QStringLiteral("GEN"));
    ins_.Envia("x?1\r#%\r1e308\rnan\r5\r");
    ASSERT_TRUE(Hasta([&] { return !escritos_.isEmpty() && !avisos_.isEmpty(); }));
    ins_.Envia("1 10.318\r6\r");
    ASSERT_TRUE(Hasta([&] { return escritos_.size() == 2; }));
    Gira(50);
    EXPECT_EQ(escritos_, (QStringList{QStringLiteral("5"), QStringLiteral("6")}));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("x?1:") + Texto(3, 20) + u'\n' + Texto(3, 22)});
    EXPECT_EQ(captura_->Rechazos(), 5);
    ASSERT_FALSE(cuentas.isEmpty());
    EXPECT_EQ(cuentas.last(), qMakePair(5, QStringLiteral("1 10.318:") + Texto(3, 20)));

    // The same instrument again keeps its session; another one starts a new one.
    captura_->AbrePuerto(QStringLiteral("GEN"), 1);
    ins_.Envia("#\r");
    ASSERT_TRUE(Hasta([&] { return captura_->Rechazos() == 6; }));
    captura_->AbrePuerto(QStringLiteral("OTRO"), 1);
    EXPECT_EQ(captura_->Rechazos(), 0);
    EXPECT_EQ(cuentas.last(), qMakePair(0, QString()));
    ins_.Envia("##\r");
    ASSERT_TRUE(Hasta([&] { return avisos_.size() == 2; }));
    EXPECT_EQ(avisos_.last().texto, QStringLiteral("##:") + Texto(3, 20) + u'\n' + Texto(3, 22));
    EXPECT_EQ(captura_->Rechazos(), 1);
}

// Twenty thousand lines of pseudo-random garbage: every line is read while the session's one
// box is up (the user has not closed it), and what is written and refused is what the device
// parser gives line by line.
TEST_F(PruebaCaptura, RuidoMientrasElAvisoEstaAbierto)
{
    for (const char* clave : {"GEN", "MX200"}) {
        SCOPED_TRACE(clave);
        Agrega({QString::fromLatin1(clave)});
        captura_->Cierra();
        avisos_.clear();
        escritos_.clear();
        Abre(QString::fromLatin1(clave));
        ins_.Recibido(50); // the wake-up command

        std::mt19937 azar(26);
        const QByteArray caracteres = "0123456789 .+-eE#?xX";
        QByteArray datos;
        int esperadoRechazos = 0;
        QStringList esperadoEscritos;
        for (int i = 0; i < 20000; ++i) {
            QByteArray linea;
            for (int k = 1 + int(azar() % 24); k > 0; --k)
                linea.append(azar() % 4 ? caracteres.at(int(azar() % caracteres.size()))
                                        : char(32 + azar() % 224));
            datos += linea + '\r';
            const ResultadoLectura r =
                LeeInstrumento(Adquisicion(), {QString::fromLatin1(linea)}, QTime(12, 0));
            esperadoRechazos += int(r.avisos.size());
            for (const EscrituraLectura& e : r.escrituras)
                esperadoEscritos.append(e.valor);
        }
        ASSERT_GT(esperadoRechazos, 10000);
        const auto todo = [&] {
            return captura_->Rechazos() == esperadoRechazos && escritos_.size() == esperadoEscritos.size();
        };
        bool leidoConElAviso = false;
        alAvisar_ = [&] { leidoConElAviso = Hasta(todo, 10000); };
        std::thread dispositivo = ins_.EnviaAparte(datos);
        EXPECT_TRUE(Hasta(todo, 10000)) << captura_->Rechazos() << " of " << esperadoRechazos;
        dispositivo.join();
        alAvisar_ = nullptr;
        EXPECT_TRUE(leidoConElAviso);
        EXPECT_EQ(avisos_.size(), 1);
        EXPECT_EQ(escritos_, esperadoEscritos);
    }
}

// A message longer than any device sends is dropped; the next one is read.
TEST_F(PruebaCaptura, MensajeDemasiadoLargo)
{
    Agrega({QStringLiteral("GEN"), QStringLiteral("9600"), 13});
    Abre(QStringLiteral("GEN"));
    ins_.Envia(QByteArray(3 * kMaxMensaje, 'x') + "\r5\r");
    ASSERT_TRUE(Hasta([&] { return !escritos_.isEmpty(); }));
    EXPECT_EQ(escritos_, QStringList{QStringLiteral("5")});

    ins_.Envia(QByteArray(kMaxMensaje + 10, 'y'));
    ASSERT_TRUE(Hasta([&] { return captura_->parcial().size() == kMaxMensaje; }));
    captura_->VenceEspera();
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_TRUE(avisos_[0].texto.startsWith(QString(80, u'y') + QStringLiteral("...:")));
    EXPECT_EQ(escritos_.size(), 1);
}

// Thousands of messages arrive in pieces; each one is read, in order, none twice.
TEST_F(PruebaCaptura, Rafaga)
{
    Agrega({QStringLiteral("GEN"), QStringLiteral("9600"), 13});
    Abre(QStringLiteral("GEN"));
    constexpr int kCuantos = 5000;
    QByteArray datos;
    QStringList esperado;
    for (int i = 0; i < kCuantos; ++i) {
        esperado.append(QString::number(i));
        datos += QByteArray::number(i) + (i % 3 ? "\r" : "\r\n");
    }
    ins_.Envia(datos);
    EXPECT_TRUE(Hasta([&] { return escritos_.size() >= kCuantos; }, 20000));
    EXPECT_EQ(escritos_, esperado);
    EXPECT_TRUE(avisos_.isEmpty());
}

// The device vanishes halfway through a message: one message, the port closed, nothing more.
TEST_F(PruebaCaptura, DispositivoQueDesaparece)
{
    Agrega({QStringLiteral("GEN"), QStringLiteral("9600"), 13});
    Abre(QStringLiteral("GEN"));
    captura_->PonEsperaMs(300);
    int cerrado = 0;
    QObject::connect(captura_.get(), &CapturaSerie::puertoCerrado, [&] { ++cerrado; });
    ins_.Envia("1\r12");
    ASSERT_TRUE(Hasta([&] { return captura_->parcial() == QStringLiteral("12"); }));
    ins_.Desconecta();
    EXPECT_TRUE(Hasta([&] { return !captura_->puerto().abierto(); }));
    Gira(800);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("RS-232:COM 1. 1011:") + Texto(3, 6)});
    EXPECT_EQ(cerrado, 1);
    EXPECT_EQ(escritos_, QStringList{QStringLiteral("1")});
    EXPECT_TRUE(captura_->parcial().isEmpty());
}

// Devices that read further messages wait for the one still arriving.
TEST_F(PruebaCaptura, MensajesSiguientes)
{
    for (const char* clave : {"AND", "PEL10", "DL-10"})
        Agrega({QString::fromLatin1(clave)});

    Abre(QStringLiteral("AND"));
    ins_.Envia("ST\r12.3");
    Gira(200);
    EXPECT_TRUE(escritos_.isEmpty());
    ins_.Envia("4\rOL\r9.9\r");
    EXPECT_TRUE(Hasta([&] { return !escritos_.isEmpty(); }));
    Gira(100);
    EXPECT_EQ(escritos_, QStringList{QStringLiteral("12.34")});

    escritos_.clear();
    captura_->Cierra();
    avisos_.clear();
    Abre(QStringLiteral("PEL10"));
    ins_.Recibido(100);
    ins_.Envia("A00\rB00\rX1");
    Gira(200);
    EXPECT_TRUE(escritos_.isEmpty());
    ins_.Envia("2.5\r");
    EXPECT_TRUE(Hasta([&] { return !escritos_.isEmpty(); }));
    // With nothing on its way, the device reads an empty message.
    ins_.Envia("A00\r");
    EXPECT_TRUE(Hasta([&] { return escritos_.size() == 2; }));
    EXPECT_EQ(escritos_, (QStringList{QStringLiteral("12.5"), QString()}));

    // The end marker of a data collector closes the port.
    escritos_.clear();
    captura_->Cierra();
    int cerrado = 0;
    QObject::connect(captura_.get(), &CapturaSerie::puertoCerrado, [&] { ++cerrado; });
    Abre(QStringLiteral("DL-10"));
    ins_.Envia("+12.3456\r+01.0000\r99999999\r+5\r");
    EXPECT_TRUE(Hasta([&] { return cerrado == 1; }));
    EXPECT_EQ(escritos_, (QStringList{QStringLiteral("+12.3456"), QStringLiteral("+01.0000")}));
    EXPECT_FALSE(captura_->puerto().abierto());
}

// The parser gets the time of day of the capture's clock and column-1 writes stay marked.
TEST_F(PruebaCaptura, RelojYColumnaUno)
{
    Agrega({QStringLiteral("ISHID")});
    Agrega({QStringLiteral("TLOAD")});
    Abre(QStringLiteral("ISHID"));
    QTime hora(10, 0, 2);
    captura_->PonReloj([&] { return hora; });
    ins_.Envia("E200123\r");
    EXPECT_TRUE(Hasta([&] { return !escritos_.isEmpty(); }));
    hora = QTime(10, 0, 5);
    ins_.Envia("E200456\r");
    Gira(200);
    EXPECT_EQ(escritos_, QStringList{QStringLiteral("12.3")});

    escritos_.clear();
    captura_->Cierra();
    Abre(QStringLiteral("TLOAD"));
    ins_.Envia("@BCD\r");
    EXPECT_TRUE(Hasta([&] { return !escritos_.isEmpty(); }));
    EXPECT_EQ(columnaUno_, QStringList{QStringLiteral("11452.5856")});
}

// Every sample of the simulator, sent through the port, gives the readings the simulator announces.
TEST_F(PruebaCaptura, MuestrasDelSimulador)
{
    captura_->PonReloj([] { return QTime(10, 0, 0); });
    QVector<const simula::Dispositivo*> dispositivos{nullptr};
    for (const simula::Dispositivo& d : simula::Dispositivos())
        dispositivos.append(&d);
    for (const simula::Dispositivo* d : dispositivos) {
        const QString codigo = d ? QString::fromLatin1(d->codigo) : QStringLiteral("OTRO");
        SCOPED_TRACE(codigo.toStdString());
        Agrega({codigo, QStringLiteral("9600"), simula::kTerminador});
        captura_->Cierra();
        ASSERT_TRUE(Abre(codigo).endsWith(QStringLiteral(":9600,N,8,1")));
        for (const double valor : {0.5, 7.25, 12.3456, 98.7654}) {
            for (const int canal : {1, 2}) {
                escritos_.clear();
                columnaUno_.clear();
                const simula::Lote l = simula::Genera(d, valor, canal);
                QByteArray datos;
                for (const QByteArray& m : l.mensajes)
                    datos += m + char(simula::kTerminador);
                ins_.Envia(datos);
                if (l.lecturas.isEmpty())
                    Gira(50);
                else
                    Hasta([&] { return escritos_.size() >= l.lecturas.size(); }, 2000);
                EXPECT_EQ(escritos_, l.lecturas) << valor << " " << canal;
                EXPECT_EQ(!columnaUno_.isEmpty(), l.columnaUno && !l.lecturas.isEmpty());
            }
        }
    }
    EXPECT_EQ(Textos(), QStringList{Texto(3, 4)}); // PEL10 is ready
}

} // namespace
