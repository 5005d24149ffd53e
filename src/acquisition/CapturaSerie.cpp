#include "CapturaSerie.h"

#include "LectorCampos.h"
#include "Recordset.h"
#include "Textos.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kem {

namespace {

// Work done in one turn of the event loop; the rest waits for the next turn, so a burst never
// holds the window.
constexpr int kBytesPorTurno = 4096;
constexpr int kMensajesPorTurno = 256;
// Messages handed to the parser at once (devices that read further messages look ahead in them).
constexpr int kVentanaParser = 64;

constexpr char kCR = '\r';

int Entero(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : 0;
}

FallaSerie Falla(long numero, const QString& descripcion)
{
    return FallaSerie{int(numero), descripcion};
}

} // namespace

EstadoAdquisicion& Adquisicion()
{
    static EstadoAdquisicion estado;
    return estado;
}

std::optional<PerfilConexion> LeePerfil(QSqlDatabase db, const QString& clave)
{
    Recordset rs(std::move(db), QStringLiteral("CONE"));
    rs.Abre(Filtro{{{QStringLiteral("CLAVE"), Comparacion::Como, clave}}, false});
    if (rs.EOF_())
        return std::nullopt;
    PerfilConexion p;
    p.clave = rs.Texto(QStringLiteral("CLAVE"));
    p.baudios = rs.Texto(QStringLiteral("BAUDI"));
    p.paridad = rs.Texto(QStringLiteral("PARID"));
    p.bitsDatos = rs.Texto(QStringLiteral("BDATO"));
    p.bitsParo = rs.Texto(QStringLiteral("BPARO"));
    p.buffer = Entero(rs.Valor(QStringLiteral("BUFFE")));
    p.umbral = Entero(rs.Valor(QStringLiteral("RCVTH")));
    p.inicio = Entero(rs.Valor(QStringLiteral("INICI")));
    p.terminador = Entero(rs.Valor(QStringLiteral("TERMI")));
    p.tabla = rs.Texto(QStringLiteral("TABLA"));
    return p;
}

QString ConBlanco(long numero)
{
    return numero < 0 ? QString::number(numero) : u' ' + QString::number(numero);
}

QVector<QByteArray> ComandosDespertar(const QString& conexion)
{
    const QString codigo = CodigoDispositivo(conexion);
    if (codigo == u"XRITE")
        return {QByteArray(" os") + kCR};
    if (codigo == u"DL-10") {
        const int canal = int(ValorNumerico(conexion.mid(9, 2)));
        return {QByteArray("S1") + char(uchar(64 + canal)) + QByteArray("1000") + kCR};
    }
    if (codigo == u"PEL10")
        return {QByteArray("$RE 0") + kCR, QByteArray("$RA 3") + kCR, QByteArray("$AZ") + kCR};
    if (codigo == u"MIG-1" || codigo == u"MUX40")
        return {QByteArray(" ") + kCR};
    if (codigo == u"MIG-2" || codigo == u"MX200")
        return {QByteArray("R") + kCR};
    return {};
}

// The port map: lines "number,path" (see RutaDePuerto).
QMap<int, QString> LeeMapaPuertos(const QString& archivo)
{
    QMap<int, QString> rutas;
    for (int n = 1; n <= kPuertosMapa; ++n)
        rutas[n] = RutaDePuerto(n, archivo);
    return rutas;
}

bool GuardaMapaPuertos(const QString& archivo, const QMap<int, QString>& rutas, QString* error)
{
    // Lines for other port numbers, and anything else the user wrote, stay.
    QStringList otras;
    QFile viejo(archivo);
    if (viejo.open(QIODevice::ReadOnly)) {
        for (QString linea : QString::fromUtf8(viejo.readAll()).split(u'\n')) {
            if (linea.endsWith(u'\r'))
                linea.chop(1);
            if (linea.trimmed().isEmpty())
                continue;
            bool ok = false;
            const int n = linea.section(u',', 0, 0).trimmed().toInt(&ok);
            if (ok && rutas.contains(n))
                continue;
            otras.append(linea);
        }
    }
    QByteArray texto;
    for (auto i = rutas.cbegin(); i != rutas.cend(); ++i) {
        const QString ruta = i.value().trimmed();
        if (!ruta.isEmpty())
            texto += QString::number(i.key()).toUtf8() + ',' + ruta.toUtf8() + "\r\n";
    }
    for (const QString& linea : otras)
        texto += linea.toUtf8() + "\r\n";
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

CapturaSerie::CapturaSerie(QSqlDatabase db, QString rutaPrograma, const QString& archivoPuertos,
                           QObject* padre)
    : QObject(padre), db_(std::move(db)), rutaPrograma_(std::move(rutaPrograma))
{
    puerto_.ponArchivoPuertos(archivoPuertos);
    espera_.setSingleShot(true);
    espera_.setInterval(kEsperaTerminadorMs);
    reloj_ = [] { return QTime::currentTime(); };
    connect(&espera_, &QTimer::timeout, this, &CapturaSerie::VenceEspera);
    connect(&puerto_, &PuertoSerie::evento, this, &CapturaSerie::EventoComm);
}

CapturaSerie::~CapturaSerie()
{
    Cierra();
}

bool CapturaSerie::avisa(const QString& texto, Icono icono, bool conCancelar)
{
    if (!avisador_)
        return true;
    // While the box is up the port is still read, so the device never waits; the messages are
    // handled after it.
    const bool antes = ocupado_, antesAviso = enAviso_;
    ocupado_ = true;
    enAviso_ = true;
    const bool ok = avisador_(Aviso{texto, icono, conCancelar});
    ocupado_ = antes;
    enAviso_ = antesAviso;
    return ok;
}

QString CapturaSerie::AbrePuerto(const QString& conexion, int puerto)
{
    EstadoAdquisicion& e = Adquisicion();
    e.ConexActual = conexion;
    e.PuertoActual = puerto;
    // The same instrument again: its port stays open as it is.
    if (puerto_.abierto() && conexion == conexion_ && puerto == numeroPuerto_)
        return etiqueta_;
    if (puerto_.abierto())
        Cierra();
    conexion_.clear();
    NuevaSesion();

    const std::optional<PerfilConexion> perfil = LeePerfil(db_, conexion.left(8).trimmed());
    if (!perfil) {
        const QString texto = conexion.left(8) + u' ' + Texto(3, 3);
        avisa(texto, Icono::Aviso);
        return texto;
    }
    const PerfilConexion& p = *perfil;
    const QString parametros =
        p.baudios.trimmed() + u',' + p.paridad + u',' + p.bitsDatos + u',' + p.bitsParo;
    QString etiqueta = conexion + QStringLiteral(" COM") + ConBlanco(puerto) + u':' + parametros;

    const QString codigo = CodigoDispositivo(conexion);
    const QVector<std::function<FallaSerie()>> pasos{
        [&] { return puerto_.ponPuerto(puerto); },
        [&] { return puerto_.ponParametros(parametros); },
        [&] { return puerto_.ponLargoLectura(1); },
        [&] {
            e.CodTerminador = p.terminador;
            e.ColInicio = p.inicio < 1 ? 1 : p.inicio;
            return FallaSerie{};
        },
        [&] { return puerto_.ponBufferEntrada(p.buffer > 1024 ? p.buffer : 1024); },
        [&] { return puerto_.ponUmbralRecepcion(p.umbral > 1 ? p.umbral : 1); },
        [&] {
            puerto_.ponDtr(true);
            puerto_.ponRts(true);
            return puerto_.abre();
        },
        [&] {
            for (const QByteArray& comando : ComandosDespertar(conexion))
                if (FallaSerie f = puerto_.escribe(comando))
                    return f;
            if (codigo == u"PEL10")
                avisa(Texto(3, 4), Icono::Informacion);
            return FallaSerie{};
        },
        [&] {
            e.ModoTabla = p.tabla;
            if (e.ModoTabla != u"S")
                return FallaSerie{};
            // On a failure the table keeps what could be read (all of it when the file is missing).
            const ErrorArchivo err =
                LeeTablaCampos(rutaPrograma_ + codigo + QStringLiteral(".TID"), e.TablaCampos);
            return err.hay() ? Falla(err.numero, err.descripcion) : FallaSerie{};
        },
    };
    for (const auto& paso : pasos) {
        const FallaSerie f = paso();
        if (!f)
            continue;
        etiqueta += ConBlanco(f.numero) + u' ' + TextoFallaSerie(f);
        if (f.numero != ErrorSerie::NoDisponible)
            break;
        avisa(conexion + Texto(3, 5), Icono::Aviso);
    }
    if (puerto_.abierto()) {
        conexion_ = conexion;
        numeroPuerto_ = puerto;
        etiqueta_ = etiqueta;
    }
    return etiqueta;
}

void CapturaSerie::EventoComm(int codigo)
{
    using namespace EventoSerie;
    const QString puerto = QStringLiteral("RS-232:COM") + ConBlanco(Adquisicion().PuertoActual);
    switch (codigo) {
    case Recepcion:
        recibe();
        return;
    case Envio:
    case CambioCts:
    case CambioDsr:
    case CambioCd:
    case Timbre:
    case FinArchivo:
    case Interrupcion:
    case TiempoCts:
    case TiempoDsr:
    case ErrorTrama:
    case TiempoCd:
    case ErrorParidad:
    case SalidaLlena:
    case Sobrecarga:
        return;
    case DesbordeEntrada:
        avisa(puerto + QStringLiteral(". 1008:") + Texto(3, 0), Icono::Aviso);
        break;
    case DispositivoPerdido:
        perdido(puerto);
        return;
    default:
        if (!avisa(puerto + QStringLiteral(". ") + Texto(3, 1) + ConBlanco(codigo), Icono::Aviso, true)) {
            Q_EMIT finPrograma();
            return;
        }
        break;
    }
    reanuda();
}

// The device went away: the port is closed and what was on its way is lost.
void CapturaSerie::perdido(const QString& puerto)
{
    Cierra();
    avisa(puerto + QStringLiteral(". 1011:") + Texto(3, 6), Icono::Aviso);
    Q_EMIT puertoCerrado();
}

void CapturaSerie::Cierra()
{
    puerto_.cierra();
    descarta();
}

void CapturaSerie::NuevaSesion()
{
    cola_.clear();
    rechazos_ = 0;
    primerRechazo_.clear();
    rechazoAvisado_ = false;
    Q_EMIT rechazosCambiaron(0, QString());
}

void CapturaSerie::descarta()
{
    cola_.clear();
    parcial_.clear();
    empezado_ = false;
    desbordado_ = false;
    espera_.stop();
}

void CapturaSerie::reanuda()
{
    if (pendiente_ && !ocupado_)
        QTimer::singleShot(0, this, &CapturaSerie::recibe);
}

// One turn: takes what the port holds (up to a budget), hands the complete messages to the
// parser and leaves the rest for the next turn.
void CapturaSerie::recibe()
{
    if (ocupado_) {
        pendiente_ = true;
        if (enAviso_) {
            const qsizetype antes = puerto_.enEspera();
            leeDisponible();
            if (empezado_ && puerto_.enEspera() < antes)
                espera_.start();
            if (puerto_.enEspera() > 0)
                QTimer::singleShot(0, this, &CapturaSerie::recibe);
        }
        return;
    }
    ocupado_ = true;
    pendiente_ = false;
    const qsizetype antes = puerto_.enEspera();
    leeDisponible();
    const bool llego = puerto_.enEspera() < antes;
    procesa();
    ocupado_ = false;

    // The silence is counted from the last piece received.
    if (!empezado_)
        espera_.stop();
    else if (llego)
        espera_.start();
    if (puerto_.enEspera() > 0)
        pendiente_ = true;
    reanuda();
}

void CapturaSerie::leeDisponible()
{
    int leidos = 0;
    while (leidos < kBytesPorTurno && puerto_.enEspera() > 0) {
        const QByteArray b = puerto_.lee();
        if (b.isEmpty())
            break;
        for (char c : b)
            tomaByte(uchar(c));
        leidos += int(b.size());
    }
}

void CapturaSerie::tomaByte(uchar b)
{
    empezado_ = true;
    if (b == Adquisicion().CodTerminador) {
        completa();
        return;
    }
    if (b <= 31)
        return;
    if (parcial_.size() < kMaxMensaje)
        parcial_.append(QChar(b)); // one byte, one Latin-1 character
    else
        desbordado_ = true;
}

void CapturaSerie::completa()
{
    if (!desbordado_)
        cola_.append(parcial_);
    parcial_.clear();
    empezado_ = false;
    desbordado_ = false;
}

void CapturaSerie::procesa()
{
    int hechos = 0;
    QStringList avisos; // messages refused this turn: one box for them all
    while (!cola_.isEmpty() && hechos < kMensajesPorTurno) {
        if (cola_.first().isEmpty()) { // an empty message reads nothing
            cola_.removeFirst();
            ++hechos;
            continue;
        }
        const bool todos = cola_.size() <= kVentanaParser;
        QStringList mensajes = todos ? cola_ : cola_.mid(0, kVentanaParser);
        // More is on its way: a device that reads further messages waits for it.
        const bool hayMas = todos && (empezado_ || puerto_.enEspera() > 0);
        if (hayMas)
            mensajes.append(parcial_);
        const ResultadoLectura r = LeeInstrumento(Adquisicion(), mensajes, reloj_());
        const int dados = int(mensajes.size()) - (hayMas ? 1 : 0);
        const int usados = qBound(1, r.mensajesUsados, int(mensajes.size()));
        if (usados > dados) { // waits for the message still arriving
            cuentaRechazos(avisos);
            return;
        }
        cola_.erase(cola_.begin(), cola_.begin() + usados);
        hechos += usados;
        for (const EscrituraLectura& w : r.escrituras)
            if (escritor_)
                escritor_(w);
        avisos += r.avisos;
        if (r.cierraPuerto) {
            Cierra();
            cuentaRechazos(avisos);
            Q_EMIT puertoCerrado();
            return;
        }
    }
    if (!cola_.isEmpty())
        pendiente_ = true;
    cuentaRechazos(avisos);
}

// Refusals go to the count; the first of a session also gets a box, shown from the event loop
// rather than from here, so that the port is read and its messages handled while it is up.
void CapturaSerie::cuentaRechazos(const QStringList& avisos)
{
    if (avisos.isEmpty())
        return;
    rechazos_ += int(avisos.size());
    Q_EMIT rechazosCambiaron(rechazos_, avisos.last());
    if (rechazoAvisado_)
        return;
    rechazoAvisado_ = true;
    primerRechazo_ = avisos.first();
    QTimer::singleShot(0, this, &CapturaSerie::avisaPrimerRechazo);
}

void CapturaSerie::avisaPrimerRechazo()
{
    if (primerRechazo_.isEmpty() || !avisador_) // a new session meanwhile
        return;
    const QString texto = primerRechazo_ + u'\n' + Texto(3, 22);
    primerRechazo_.clear();
    avisador_(Aviso{texto, Icono::Aviso, false});
}

void CapturaSerie::VenceEspera()
{
    espera_.stop();
    if (!empezado_)
        return;
    if (ocupado_) {
        espera_.start();
        return;
    }
    const QString mostrado = desbordado_ ? parcial_.left(80) + QStringLiteral("...") : parcial_;
    // Taken as complete before the box: what arrives while it is up starts the next message.
    completa();
    avisa(mostrado + u':' + Texto(3, 2) + ConBlanco(Adquisicion().CodTerminador), Icono::Aviso);
    if (!puerto_.abierto()) // the port went away meanwhile
        return;
    ocupado_ = true;
    procesa();
    ocupado_ = false;
    pendiente_ = true;
    reanuda();
}

} // namespace kem
