#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

class QTimer;

namespace kem {

// Communication events and errors, with the codes of the serial control the programs were written for.
namespace EventoSerie {
constexpr int Envio = 1;     // send buffer below the send threshold
constexpr int Recepcion = 2; // received bytes reached the receive threshold
constexpr int CambioCts = 3;
constexpr int CambioDsr = 4;
constexpr int CambioCd = 5;
constexpr int Timbre = 6;          // ring
constexpr int FinArchivo = 7;      // end-of-file character (26) received
constexpr int Interrupcion = 1001; // break
constexpr int TiempoCts = 1002;
constexpr int TiempoDsr = 1003;
constexpr int ErrorTrama = 1004;
constexpr int Sobrecarga = 1006; // overrun: data lost while reading
constexpr int TiempoCd = 1007;
constexpr int DesbordeEntrada = 1008;
constexpr int ErrorParidad = 1009;
constexpr int SalidaLlena = 1010;        // transmit failure
constexpr int DispositivoPerdido = 1011; // the device went away; the layer closed the port
} // namespace EventoSerie

// Error numbers of the port operations.
namespace ErrorSerie {
constexpr int Ninguno = 0;
constexpr int ValorInvalido = 380;   // invalid property value (settings, sizes, handshaking)
constexpr int NoDisponible = 68;     // device unavailable: missing, busy or not permitted
constexpr int PuertoAbierto = 8000;  // operation not valid while the port is open
constexpr int NumeroInvalido = 8002; // invalid port number
constexpr int YaAbierto = 8005;      // port already open
constexpr int NoAbierto = 8012;      // the device is not open
constexpr int FallaEscritura = 8020; // error writing to the device
} // namespace ErrorSerie

struct FallaSerie
{
    int numero = ErrorSerie::Ninguno;
    QString descripcion; // English, in the words of the serial control
    QString detalle;     // what failed: the device and the system's reason, or the value refused
    explicit operator bool() const { return numero != ErrorSerie::Ninguno; }
};

// What the user reads of a failure: the language text of its number with the detail in
// parentheses; other numbers (and any number without the texts loaded) give the description.
QString TextoFallaSerie(const FallaSerie& f);

// Line settings of a text like "9600,N,8,1".
struct ParametrosLinea
{
    qint32 baudios = 9600;
    QSerialPort::Parity paridad = QSerialPort::NoParity;
    QSerialPort::DataBits datos = QSerialPort::Data8;
    QSerialPort::StopBits parada = QSerialPort::OneStop;
};
// False for a text that is not baud, parity (N E O M S), data bits (5 to 8), stop bits (1, 1.5, 2).
bool LeeParametros(const QString& texto, ParametrosLinea& p);

// Port numbers to device paths. The settings file holds lines "number,path"; numbers it does not
// name map to /dev/ttyS0, /dev/ttyS1, ... (port 1 is /dev/ttyS0).
inline constexpr const char* kArchivoPuertos = "PUERTOS.VDK";
QString RutaDePuerto(int numero, const QString& archivoPuertos);
// True for a pseudo-terminal (/dev/pts/N, also through a link).
bool EsPseudoTerminal(const QString& ruta);

// A serial port with the operations of the serial control: port number or device path, settings,
// handshaking, input buffer size, receive threshold, DTR, RTS, open, close, bytes waiting, read,
// write, CTS; every communication event is signalled with its code.
class PuertoSerie : public QObject
{
    Q_OBJECT
public:
    explicit PuertoSerie(QObject* padre = nullptr);
    ~PuertoSerie() override;

    // The file that maps port numbers to devices (see RutaDePuerto); none: the defaults.
    void ponArchivoPuertos(const QString& ruta) { archivoPuertos_ = ruta; }

    // Port number 1.. or a device path ("/dev/pts/3"); refused while open.
    FallaSerie ponPuerto(int numero);
    FallaSerie ponRuta(const QString& ruta);
    // A number or a path, as typed.
    FallaSerie ponPuertoTexto(const QString& texto);
    QString ruta() const { return ruta_; }

    FallaSerie ponParametros(const QString& texto);
    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both (RTS/CTS: the platform offers only one kind).
    FallaSerie ponProtocolo(int protocolo);
    FallaSerie ponBufferEntrada(int bytes);
    // Bytes waiting that raise the receive event; 0 raises none.
    FallaSerie ponUmbralRecepcion(int bytes);
    // Send event when fewer than this many bytes wait to go out; 0 raises none.
    FallaSerie ponUmbralEnvio(int bytes);
    // Bytes a read takes; 0 takes all.
    FallaSerie ponLargoLectura(int bytes);
    void ponDtr(bool si);
    void ponRts(bool si);

    FallaSerie abre();
    void cierra();
    bool abierto() const;

    qint64 enEspera() const;
    QByteArray lee();
    FallaSerie escribe(const QByteArray& bytes);
    bool cts() const;

Q_SIGNALS:
    void evento(int codigo);

private:
    void alLeer();
    void alEscribir(qint64);
    void alFallar(QSerialPort::SerialPortError e);
    void vigilaLineas();
    FallaSerie cerradoRequerido();

    QSerialPort* puerto_;
    QTimer* vigia_;
    QString archivoPuertos_;
    QString ruta_;
    ParametrosLinea linea_;
    int protocolo_ = 0;
    int bufferEntrada_ = 1024;
    int umbralRecepcion_ = 0;
    int umbralEnvio_ = 0;
    int largoLectura_ = 0;
    bool dtr_ = false;
    bool rts_ = false;
    bool configurando_ = false;
    int fallasLectura_ = 0; // read failures since the last byte read
    static constexpr int kFallasLineaMuerta = 100;
    QSerialPort::PinoutSignals lineas_;
};

} // namespace kem
