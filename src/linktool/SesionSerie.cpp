#include "SesionSerie.h"

#include "Codigos.h"
#include "LectorCampos.h"
#include "Textos.h"

#include <cmath>

namespace kem {

namespace {
// A control value "as a whole number"; false when it is not a number.
bool EnteroDe(const QString& texto, int& n)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || std::abs(v) > 2e9)
        return false;
    n = int(std::nearbyint(v));
    return true;
}

FallaSerie Invalido(const QString& que)
{
    return FallaSerie{ErrorSerie::ValorInvalido, QStringLiteral("Invalid property value: ") + que, que};
}
} // namespace

SesionSerie::SesionSerie(QObject* padre) : QObject(padre), puerto_(this)
{
    pausa_.setSingleShot(true);
    pausa_.setTimerType(Qt::PreciseTimer);
    connect(&pausa_, &QTimer::timeout, this, &SesionSerie::alPausa);
    connect(&puerto_, &PuertoSerie::evento, this, &SesionSerie::EventoComm);
}

FallaSerie SesionSerie::abre(const AjustesSerie& a)
{
    if (FallaSerie f = puerto_.ponPuertoTexto(a.puerto))
        return f;
    if (FallaSerie f = puerto_.ponParametros(a.baudios.trimmed() + u',' + a.parametros.trimmed()))
        return f;
    puerto_.ponLargoLectura(0);
    int nivel = 0, buffer = 0;
    if (!EnteroDe(a.nivel, nivel))
        return Invalido(a.nivel);
    if (FallaSerie f = puerto_.ponUmbralRecepcion(nivel))
        return f;
    if (!EnteroDe(a.buffer, buffer))
        return Invalido(a.buffer);
    if (FallaSerie f = puerto_.ponBufferEntrada(buffer))
        return f;
    puerto_.ponRts(a.rts);
    puerto_.ponDtr(a.dtr);
    const QString proto = a.protocolo.trimmed();
    if (FallaSerie f = puerto_.ponProtocolo(int(ValorNumerico(proto.left(1)))))
        return f;
    if (FallaSerie f = puerto_.abre())
        return f;
    BufferMemoria.clear();
    Q_EMIT contadores(BufferPendiente.size(), 0);
    return {};
}

void SesionSerie::cierra()
{
    pausa_.stop();
    recibiendo_ = false;
    puerto_.cierra();
    BufferPendiente.clear();
    Q_EMIT contadores(0, BufferMemoria.size());
}

QByteArray SesionSerie::tomaMensaje(int terminador)
{
    QByteArray m = TomaMensaje(BufferPendiente, terminador);
    Q_EMIT contadores(BufferPendiente.size(), BufferMemoria.size());
    return m;
}

void SesionSerie::EventoComm(int codigo)
{
    using namespace EventoSerie;
    switch (codigo) {
    case Recepcion:
        LeeEntrada();
        return;
    case CambioCts:
        Q_EMIT cambioCts(puerto_.cts());
        return;
    case Timbre:
        return;
    case DispositivoPerdido:
        // The layer has closed the port.
        Q_EMIT bitacora(Texto(74, 17));
        Q_EMIT puertoPerdido();
        return;
    case Envio:
        Q_EMIT bitacora(Texto(74, 1));
        return;
    case CambioDsr:
        Q_EMIT bitacora(Texto(74, 2));
        return;
    case CambioCd:
        Q_EMIT bitacora(Texto(74, 3));
        return;
    case FinArchivo:
        Q_EMIT bitacora(Texto(74, 5));
        return;
    case Interrupcion:
    case TiempoCts:
    case TiempoDsr:
    case ErrorTrama:
        Q_EMIT bitacora(Texto(74, 6 + codigo - Interrupcion));
        return;
    case Sobrecarga:
    case TiempoCd:
    case DesbordeEntrada:
    case ErrorParidad:
    case SalidaLlena:
        Q_EMIT bitacora(Texto(74, 10 + codigo - Sobrecarga));
        return;
    default:
        Q_EMIT eventoImprevisto(codigo);
    }
}

// Collects a burst: takes what is waiting, then again after each 0.1 s pause while more came.
// The pause runs on a timer, so the window keeps working; events during it change nothing.
void SesionSerie::LeeEntrada()
{
    if (recibiendo_)
        return;
    recibiendo_ = true;
    tomaLoQueHay();
    desdeUltimo_.start();
    pausa_.start(kPausaMs);
}

void SesionSerie::alPausa()
{
    if (!recibiendo_)
        return;
    const qint64 falta = kPausaMs - desdeUltimo_.elapsed();
    if (falta > 0) {
        pausa_.start(int(falta));
        return;
    }
    if (tomaLoQueHay()) {
        desdeUltimo_.start();
        pausa_.start(kPausaMs);
        return;
    }
    recibiendo_ = false;
}

bool SesionSerie::tomaLoQueHay()
{
    bool hubo = false;
    while (puerto_.enEspera() > 0) {
        const QByteArray b = puerto_.lee();
        if (b.isEmpty())
            break;
        BufferPendiente += b;
        BufferMemoria += b;
        hubo = true;
    }
    if (hubo)
        Q_EMIT contadores(BufferPendiente.size(), BufferMemoria.size());
    return hubo;
}

} // namespace kem
