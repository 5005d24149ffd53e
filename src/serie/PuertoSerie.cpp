/*
 * Drives a QSerialPort with the operations and error and event codes of a serial control. Setters
 * validate and store settings, returning a FallaSerie instead of throwing; settings that can
 * change while the port is open are applied to the live port at once. abre applies the stored line
 * settings, flow control and modem lines. While the port is open, readyRead, bytesWritten and
 * errorOccurred, together with a timer that polls the modem lines, become integer codes on the
 * evento signal. configurando_ is raised around internal configuration calls, so alFallar ignores
 * the errors they cause.
 */
#include "PuertoSerie.h"

#include "Textos.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace kem {

namespace {
// Upper bound for the buffer size, the thresholds and the read length: 2^24 = 16,777,216 bytes.
constexpr int kMaxBuffer = 1 << 24;
// Poll interval of the modem lines, so a line change is noticed up to this many milliseconds late.
constexpr int kVigiaMs = 100;

FallaSerie Falla(int numero, const QString& descripcion, const QString& detalle = {})
{
    return FallaSerie{numero, descripcion, detalle};
}

FallaSerie ValorInvalido(const QString& valor = {})
{
    return Falla(ErrorSerie::ValorInvalido, QStringLiteral("Invalid property value"), valor);
}

FallaSerie NumeroInvalido(const QString& valor)
{
    return Falla(ErrorSerie::NumeroInvalido, QStringLiteral("Invalid port number"), valor);
}

// Language texts of the port errors (section 3).
struct TextoError
{
    int numero;
    int entrada;
};
// Entry of each error number in text section 3; numbers missing from this table always fall back
// to the English description.
constexpr TextoError kTextosError[] = {
    {ErrorSerie::ValorInvalido, 10},  {ErrorSerie::NoDisponible, 11}, {ErrorSerie::PuertoAbierto, 12},
    {ErrorSerie::NumeroInvalido, 13}, {ErrorSerie::YaAbierto, 14},    {ErrorSerie::NoAbierto, 15},
    {ErrorSerie::FallaEscritura, 16},
};
} // namespace

// If the language text is empty, it stops and returns the English description; otherwise it adds
// the detail in parentheses, so text T with detail 300 gives "T (300)".
QString TextoFallaSerie(const FallaSerie& f)
{
    for (const TextoError& t : kTextosError) {
        if (t.numero != f.numero)
            continue;
        const QString texto = Texto(3, t.entrada);
        if (texto.isEmpty()) // no texts loaded
            break;
        return f.detalle.isEmpty() ? texto : texto + QStringLiteral(" (") + f.detalle + u')';
    }
    return f.descripcion;
}

bool EsPseudoTerminal(const QString& ruta)
{
    // canonicalFilePath resolves links, so a link to /dev/pts/N counts; for a path that does not
    // exist it is empty and the result is false.
    const QString real = QFileInfo(ruta).canonicalFilePath();
    return real.startsWith(QStringLiteral("/dev/pts/"));
}

bool LeeParametros(const QString& texto, ParametrosLinea& p)
{
    // Exactly four comma-separated fields are required, each trimmed. p is written only when all
    // four are valid, so after a false result it keeps its old contents. " 9600 , e , 7 , 1.5 "
    // gives 9600 baud, even parity, 7 data bits and 1.5 stop bits.
    const QStringList partes = texto.split(u',');
    if (partes.size() != 4)
        return false;
    bool ok = false;
    // Parsed as 64-bit so that an oversized number is refused by the range check before it is
    // narrowed to qint32.
    const qint64 baudios = partes[0].trimmed().toLongLong(&ok);
    if (!ok || baudios <= 0 || baudios > 4000000)
        return false;
    ParametrosLinea r;
    r.baudios = qint32(baudios);
    const QString paridad = partes[1].trimmed().toUpper();
    if (paridad == u"N")
        r.paridad = QSerialPort::NoParity;
    else if (paridad == u"E")
        r.paridad = QSerialPort::EvenParity;
    else if (paridad == u"O")
        r.paridad = QSerialPort::OddParity;
    else if (paridad == u"M")
        r.paridad = QSerialPort::MarkParity;
    else if (paridad == u"S")
        r.paridad = QSerialPort::SpaceParity;
    else
        return false;
    const int datos = partes[2].trimmed().toInt(&ok);
    if (!ok || datos < 5 || datos > 8)
        return false;
    // The cast is exact because DataBits uses the values 5 to 8 themselves.
    r.datos = QSerialPort::DataBits(datos);
    const QString parada = partes[3].trimmed();
    if (parada == u"1")
        r.parada = QSerialPort::OneStop;
    else if (parada == u"1.5")
        r.parada = QSerialPort::OneAndHalfStop;
    else if (parada == u"2")
        r.parada = QSerialPort::TwoStop;
    else
        return false;
    p = r;
    return true;
}

QString RutaDePuerto(int numero, const QString& archivoPuertos)
{
    // Reads the whole file as UTF-8 and returns the path of the first line whose number matches.
    // Lines without a comma, with another or non-numeric number, or with an empty path are
    // skipped. With no file, an unreadable file or no match, port n becomes /dev/ttyS(n-1), so
    // port 1 is /dev/ttyS0.
    QFile f(archivoPuertos);
    if (!archivoPuertos.isEmpty() && f.open(QIODevice::ReadOnly)) {
        const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
        for (QString linea : lineas) {
            linea = linea.trimmed();
            const qsizetype coma = linea.indexOf(u',');
            if (coma < 0)
                continue;
            bool ok = false;
            // toInt gives 0 on failure, so the ok test keeps a non-numeric field from matching
            // port 0.
            if (linea.left(coma).trimmed().toInt(&ok) != numero || !ok)
                continue;
            QString ruta = linea.mid(coma + 1).trimmed();
            // Surrounding double quotes are stripped, so 3,"/dev/ttyUSB0" maps port 3 to
            // /dev/ttyUSB0; the size test keeps a lone quote from counting as both ends.
            if (ruta.size() >= 2 && ruta.startsWith(u'"') && ruta.endsWith(u'"'))
                ruta = ruta.mid(1, ruta.size() - 2);
            if (!ruta.isEmpty())
                return ruta;
        }
    }
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
}

// Signals are connected once here and stay connected across open and close cycles.
PuertoSerie::PuertoSerie(QObject* padre)
    : QObject(padre), puerto_(new QSerialPort(this)), vigia_(new QTimer(this))
{
    vigia_->setInterval(kVigiaMs);
    connect(vigia_, &QTimer::timeout, this, &PuertoSerie::vigilaLineas);
    connect(puerto_, &QSerialPort::readyRead, this, &PuertoSerie::alLeer);
    connect(puerto_, &QSerialPort::bytesWritten, this, &PuertoSerie::alEscribir);
    connect(puerto_, &QSerialPort::errorOccurred, this, &PuertoSerie::alFallar);
}

PuertoSerie::~PuertoSerie()
{
    cierra();
}

// Guard for settings that take effect only at abre, such as the protocol and the input buffer
// size.
FallaSerie PuertoSerie::cerradoRequerido()
{
    if (abierto())
        return Falla(ErrorSerie::PuertoAbierto,
                     QStringLiteral("Operation not valid while the port is opened"), ruta_);
    return {};
}

FallaSerie PuertoSerie::ponPuerto(int numero)
{
    if (abierto())
        return Falla(ErrorSerie::YaAbierto, QStringLiteral("Port already open"), ruta_);
    // The path is resolved now, so changing the mapping file afterwards does not alter a port
    // already chosen.
    if (numero < 1 || numero > 255)
        return NumeroInvalido(QString::number(numero));
    ruta_ = RutaDePuerto(numero, archivoPuertos_);
    return {};
}

FallaSerie PuertoSerie::ponRuta(const QString& ruta)
{
    if (abierto())
        return Falla(ErrorSerie::YaAbierto, QStringLiteral("Port already open"), ruta_);
    // A blank path is refused with the invalid-number error and the trimmed text as detail.
    if (ruta.trimmed().isEmpty())
        return NumeroInvalido(ruta.trimmed());
    ruta_ = ruta.trimmed();
    return {};
}

FallaSerie PuertoSerie::ponPuertoTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    // A leading slash means a device path; anything else must parse as an integer, so " 2 "
    // selects port 2 and "COM2" fails.
    if (t.startsWith(u'/'))
        return ponRuta(t);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return NumeroInvalido(t);
    return ponPuerto(n);
}

FallaSerie PuertoSerie::ponParametros(const QString& texto)
{
    ParametrosLinea p;
    if (!LeeParametros(texto, p))
        return ValorInvalido(texto);
    // Stored even while closed so that abre applies it; while open, the setters run in order and
    // stop at the first refusal.
    linea_ = p;
    if (abierto()) {
        // Keeps alFallar from turning the failures of these calls into events; clearError then
        // discards the error they leave.
        configurando_ = true;
        const bool ok = puerto_->setBaudRate(p.baudios) && puerto_->setParity(p.paridad) &&
                        puerto_->setDataBits(p.datos) && puerto_->setStopBits(p.parada);
        puerto_->clearError();
        configurando_ = false;
        if (!ok)
            return ValorInvalido(texto);
    }
    return {};
}

FallaSerie PuertoSerie::ponProtocolo(int protocolo)
{
    // The range is checked before the open state, so an out-of-range value is refused as invalid
    // even while the port is open.
    if (protocolo < 0 || protocolo > 3)
        return ValorInvalido(QString::number(protocolo));
    if (FallaSerie f = cerradoRequerido())
        return f;
    protocolo_ = protocolo;
    return {};
}

FallaSerie PuertoSerie::ponBufferEntrada(int bytes)
{
    if (bytes < 1 || bytes > kMaxBuffer)
        return ValorInvalido(QString::number(bytes));
    if (FallaSerie f = cerradoRequerido())
        return f;
    bufferEntrada_ = bytes;
    return {};
}

FallaSerie PuertoSerie::ponUmbralRecepcion(int bytes)
{
    if (bytes < 0 || bytes > kMaxBuffer)
        return ValorInvalido(QString::number(bytes));
    // Thresholds take effect at once, since alLeer and alEscribir read them on each signal.
    umbralRecepcion_ = bytes;
    return {};
}

FallaSerie PuertoSerie::ponUmbralEnvio(int bytes)
{
    if (bytes < 0 || bytes > kMaxBuffer)
        return ValorInvalido(QString::number(bytes));
    umbralEnvio_ = bytes;
    return {};
}

FallaSerie PuertoSerie::ponLargoLectura(int bytes)
{
    if (bytes < 0 || bytes > kMaxBuffer)
        return ValorInvalido(QString::number(bytes));
    largoLectura_ = bytes;
    return {};
}

void PuertoSerie::ponDtr(bool si)
{
    dtr_ = si;
    if (abierto()) {
        configurando_ = true;
        puerto_->setDataTerminalReady(si);
        puerto_->clearError();
        configurando_ = false;
    }
}

void PuertoSerie::ponRts(bool si)
{
    // The value is kept for the next abre even when it is not sent to the port now.
    rts_ = si;
    // Under RTS/CTS handshaking the line belongs to the driver.
    if (abierto() && protocolo_ < 2) {
        configurando_ = true;
        puerto_->setRequestToSend(si);
        puerto_->clearError();
        configurando_ = false;
    }
}

FallaSerie PuertoSerie::abre()
{
    if (abierto())
        return Falla(ErrorSerie::YaAbierto, QStringLiteral("Port already open"), ruta_);
    // With no port chosen, port 1 is resolved through the mapping file.
    if (ruta_.isEmpty())
        ruta_ = RutaDePuerto(1, archivoPuertos_);
    configurando_ = true;
    puerto_->setPortName(ruta_);
    // The read buffer size is set before open, since the port is configured from the stored
    // settings only here.
    puerto_->setReadBufferSize(bufferEntrada_);
    if (!puerto_->open(QIODevice::ReadWrite)) {
        const QString porque = puerto_->errorString();
        puerto_->clearError();
        configurando_ = false;
        return Falla(ErrorSerie::NoDisponible,
                     QStringLiteral("Device unavailable: %1 (%2)").arg(ruta_, porque),
                     ruta_ + QStringLiteral(": ") + porque);
    }
    // A pseudo-terminal keeps 8 data bits without parity whatever is asked; the other settings hold.
    const bool pseudo = EsPseudoTerminal(ruta_);
    // A pseudo-terminal may refuse parity or data bits, but baud, stop bits and flow control must
    // still succeed. Protocols 2 and 3 both map to hardware control.
    const bool ok = puerto_->setBaudRate(linea_.baudios) && (puerto_->setParity(linea_.paridad) || pseudo) &&
                    (puerto_->setDataBits(linea_.datos) || pseudo) && puerto_->setStopBits(linea_.parada) &&
                    puerto_->setFlowControl(protocolo_ == 0   ? QSerialPort::NoFlowControl
                                            : protocolo_ == 1 ? QSerialPort::SoftwareControl
                                                              : QSerialPort::HardwareControl);
    if (!ok) {
        const QString porque = puerto_->errorString();
        // Closed again, so abierto() is false after this failure.
        puerto_->close();
        puerto_->clearError();
        configurando_ = false;
        return Falla(ErrorSerie::ValorInvalido, QStringLiteral("Invalid property value: %1").arg(porque),
                     ruta_ + QStringLiteral(": ") + porque);
    }
    // Pseudo-terminals and some adapters have no modem lines; the port works without them.
    puerto_->setDataTerminalReady(dtr_);
    // Under protocols 2 and 3 RTS is left to the driver.
    if (protocolo_ < 2)
        puerto_->setRequestToSend(rts_);
    // First snapshot for vigilaLineas to compare with. If setting or reading the modem lines
    // raised an error, the timer is not started and this port raises no line events.
    lineas_ = puerto_->pinoutSignals();
    const bool hayLineas = puerto_->error() == QSerialPort::NoError;
    puerto_->clearError();
    configurando_ = false;
    if (hayLineas)
        vigia_->start();
    return {};
}

void PuertoSerie::cierra()
{
    // The timer stops first, so no poll runs on a closed port; when the port is already closed,
    // nothing else happens.
    vigia_->stop();
    if (puerto_->isOpen()) {
        configurando_ = true;
        puerto_->close();
        puerto_->clearError();
        configurando_ = false;
    }
}

bool PuertoSerie::abierto() const
{
    return puerto_->isOpen();
}

qint64 PuertoSerie::enEspera() const
{
    return abierto() ? puerto_->bytesAvailable() : 0;
}

QByteArray PuertoSerie::lee()
{
    if (!abierto())
        return {};
    // A nonzero largoLectura_ caps each read. A non-empty read resets the failure count that
    // alFallar uses to judge a dead line.
    const QByteArray leido = largoLectura_ > 0 ? puerto_->read(largoLectura_) : puerto_->readAll();
    if (!leido.isEmpty())
        fallasLectura_ = 0;
    return leido;
}

FallaSerie PuertoSerie::escribe(const QByteArray& bytes)
{
    if (!abierto())
        return Falla(ErrorSerie::NoAbierto, QStringLiteral("The device is not open"), ruta_);
    // Empty data succeeds without touching the device.
    if (bytes.isEmpty())
        return {};
    // A short write counts as a failure; success means that QSerialPort accepted the bytes into
    // its buffer.
    if (puerto_->write(bytes) != bytes.size())
        return Falla(ErrorSerie::FallaEscritura,
                     QStringLiteral("Error writing to the device: %1").arg(puerto_->errorString()),
                     ruta_ + QStringLiteral(": ") + puerto_->errorString());
    return {};
}

bool PuertoSerie::cts() const
{
    // Read from the last snapshot taken at open or by the poll, not from the device now.
    return lineas_.testFlag(QSerialPort::ClearToSendSignal);
}

void PuertoSerie::alLeer()
{
    // Raised on each readyRead while at least the threshold is waiting, so it repeats for every
    // further arrival until the bytes are read.
    if (umbralRecepcion_ > 0 && puerto_->bytesAvailable() >= umbralRecepcion_)
        Q_EMIT evento(EventoSerie::Recepcion);
}

void PuertoSerie::alEscribir(qint64)
{
    // Raised after each write progress while fewer bytes than the threshold are pending: with a
    // threshold of 10 and 4 bytes left, the event fires.
    if (umbralEnvio_ > 0 && puerto_->bytesToWrite() < umbralEnvio_)
        Q_EMIT evento(EventoSerie::Envio);
}

void PuertoSerie::alFallar(QSerialPort::SerialPortError e)
{
    // Errors raised during configuration calls are dropped; those callers clear them themselves.
    if (configurando_ || e == QSerialPort::NoError)
        return;
    int codigo = 0;
    switch (e) {
    case QSerialPort::WriteError:
        codigo = EventoSerie::SalidaLlena;
        break;
    case QSerialPort::ReadError:
        // A line that hung up (a pseudo-terminal whose other side closed, an adapter pulled out on
        // some drivers) keeps failing its reads: its device node is gone, or the failures never stop.
        codigo = ++fallasLectura_ >= kFallasLineaMuerta || !QFileInfo::exists(ruta_)
                     ? EventoSerie::DispositivoPerdido
                     : EventoSerie::Sobrecarga;
        break;
    case QSerialPort::ResourceError:
        codigo = EventoSerie::DispositivoPerdido;
        break;
    default:
        break;
    }
    // For a lost device the port is closed before the event is emitted, so handlers see it closed;
    // errors with no mapped code emit nothing.
    puerto_->clearError();
    if (codigo == EventoSerie::DispositivoPerdido)
        cierra();
    if (codigo)
        Q_EMIT evento(codigo);
}

void PuertoSerie::vigilaLineas()
{
    if (!abierto())
        return;
    configurando_ = true;
    // Reading the lines is treated as configuration, so a failure here is not reported; the old
    // snapshot is kept, and a change shows at the next successful poll.
    const QSerialPort::PinoutSignals ahora = puerto_->pinoutSignals();
    const bool ok = puerto_->error() == QSerialPort::NoError;
    puerto_->clearError();
    configurando_ = false;
    if (!ok)
        return;
    const QSerialPort::PinoutSignals antes = lineas_;
    lineas_ = ahora;
    // CTS, DSR and CD raise an event on any change; ring raises one only when it turns on.
    auto cambio = [&](QSerialPort::PinoutSignal s) { return antes.testFlag(s) != ahora.testFlag(s); };
    if (cambio(QSerialPort::ClearToSendSignal))
        Q_EMIT evento(EventoSerie::CambioCts);
    if (cambio(QSerialPort::DataSetReadySignal))
        Q_EMIT evento(EventoSerie::CambioDsr);
    if (cambio(QSerialPort::DataCarrierDetectSignal))
        Q_EMIT evento(EventoSerie::CambioCd);
    if (cambio(QSerialPort::RingIndicatorSignal) && ahora.testFlag(QSerialPort::RingIndicatorSignal))
        Q_EMIT evento(EventoSerie::Timbre);
}

} // namespace kem
