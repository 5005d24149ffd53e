#pragma once

#include "PuertoSerie.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kem {

// What the serial tab opens the port with, as the controls hold it.
struct AjustesSerie
{
    QString puerto = QStringLiteral("1"); // number or device path
    QString baudios = QStringLiteral("9600");
    QString parametros = QStringLiteral("N,8,1");
    QString protocolo = QStringLiteral("0 None"); // the first character is the handshaking
    QString nivel = QStringLiteral("1");
    QString buffer = QStringLiteral("1024");
    bool rts = true;
    bool dtr = true;
};

// The serial terminal without its window: the port, the two receive buffers, the collection of
// bursts (LeeEntrada) and the log texts of the port events.
class SesionSerie : public QObject
{
    Q_OBJECT
public:
    explicit SesionSerie(QObject* padre = nullptr);

    PuertoSerie& puerto() { return puerto_; }

    // Sets every setting in order and opens; the first failure stops it.
    FallaSerie abre(const AjustesSerie& a);
    void cierra();
    FallaSerie envia(const QByteArray& bytes) { return puerto_.escribe(bytes); }
    // One message into the data view (CmdLeer).
    QByteArray tomaMensaje(int terminador);

    QByteArray BufferPendiente;
    QByteArray BufferMemoria;
    bool recibiendo() const { return recibiendo_; }

    static constexpr int kPausaMs = 100;

Q_SIGNALS:
    void contadores(qint64 pendiente, qint64 memoria);
    void bitacora(const QString& texto);
    void cambioCts(bool cts);
    void eventoImprevisto(int codigo);
    void puertoPerdido(); // the device went away and the port was closed

private:
    void EventoComm(int codigo);
    void LeeEntrada();
    void alPausa();
    bool tomaLoQueHay();

    PuertoSerie puerto_;
    QTimer pausa_;
    QElapsedTimer desdeUltimo_; // monotonic: the quiet period does not depend on the time of day
    bool recibiendo_ = false;
};

} // namespace kem
