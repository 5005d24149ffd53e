#include "EnlaceTcp.h"

#include "Codigos.h"
#include "Textos.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

namespace kem {

namespace {
QString Blanco()
{
    return QStringLiteral(" ");
}

// A port as typed: a whole number 0..65535, or -1.
int PuertoDe(const QString& texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || v < 0 || v > 65535)
        return -1;
    return int(v + 0.5);
}

QString IpDe(const QTcpSocket* s)
{
    QHostAddress a = s->peerAddress();
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : a.toString();
}

QString ErrorSocket(const QString& detalle)
{
    return Texto(72, 45) + Blanco() + detalle;
}
} // namespace

ClienteTcp::ClienteTcp(QObject* padre) : QObject(padre), Winsock1(new QTcpSocket(this))
{
    connect(Winsock1, &QTcpSocket::connected, this, [this] {
        ponLampara(Lampara::Verde);
        Q_EMIT bitacora(Texto(72, 31));
        Q_EMIT conectadoAlServidor();
    });
    connect(Winsock1, &QTcpSocket::readyRead, this, [this] {
        Q_EMIT datos(Winsock1->readAll());
        Q_EMIT bitacora(Texto(72, 34));
        ponLampara(Lampara::Verde);
    });
    connect(Winsock1, &QTcpSocket::bytesWritten, this, [this](qint64) {
        if (Winsock1->bytesToWrite() == 0)
            Q_EMIT bitacora(Texto(72, 35));
    });
    connect(Winsock1, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { Q_EMIT bitacora(ErrorSocket(Winsock1->errorString())); });
}

void ClienteTcp::conecta(const QString& host, const QString& puerto)
{
    if (Winsock1->state() != QAbstractSocket::UnconnectedState) {
        Q_EMIT bitacora(Texto(72, 46));
        return;
    }
    const int p = PuertoDe(puerto);
    if (p < 1) {
        Q_EMIT bitacora(ErrorSocket(Texto(72, 25) + QStringLiteral(": ") + puerto));
        return;
    }
    ponLampara(Lampara::Amarilla);
    Winsock1->connectToHost(host.trimmed(), quint16(p));
}

void ClienteTcp::envia(const QString& texto)
{
    if (!conectado()) {
        ponLampara(Lampara::Roja);
        Q_EMIT bitacora(Texto(72, 33));
        return;
    }
    Winsock1->write(TraduceCodigos(texto.trimmed()));
    ponLampara(Lampara::Verde);
    Q_EMIT bitacora(Texto(72, 32));
}

void ClienteTcp::cierra()
{
    Winsock1->abort();
    ponLampara(Lampara::Roja);
}

bool ClienteTcp::conectado() const
{
    return Winsock1->state() == QAbstractSocket::ConnectedState;
}

void ClienteTcp::ponLampara(Lampara l)
{
    lampara_ = l;
    Q_EMIT cambioLampara(l);
}

ServidorTcp::ServidorTcp(QObject* padre) : QObject(padre), escucha_(new QTcpServer(this)), Socket(1, nullptr)
{
    connect(escucha_, &QTcpServer::newConnection, this, &ServidorTcp::alSolicitar);
    connect(escucha_, &QTcpServer::acceptError, this,
            [this](QAbstractSocket::SocketError) { Q_EMIT bitacora(ErrorSocket(escucha_->errorString())); });
}

ServidorTcp::~ServidorTcp()
{
    for (QTcpSocket* s : Socket)
        if (s)
            s->disconnect(this);
}

bool ServidorTcp::escucha(const QString& puerto)
{
    if (escucha_->isListening()) {
        Q_EMIT bitacora(Texto(72, 46));
        return false;
    }
    const int p = PuertoDe(puerto);
    if (p < 0) {
        Q_EMIT bitacora(ErrorSocket(Texto(72, 28) + QStringLiteral(": ") + puerto));
        return false;
    }
    // The server's job is to be reached by instruments on the network, so it takes every interface.
    if (!escucha_->listen(QHostAddress::AnyIPv4, quint16(p))) {
        Q_EMIT bitacora(ErrorSocket(escucha_->errorString()));
        return false;
    }
    Q_EMIT bitacora(Texto(72, 36) + Blanco() + QString::number(escucha_->serverPort()) + Blanco() +
                    Texto(72, 47) + Blanco() + escucha_->serverAddress().toString());
    return true;
}

bool ServidorTcp::escuchando() const
{
    return escucha_->isListening();
}

quint16 ServidorTcp::puertoLocal() const
{
    return escucha_->serverPort();
}

QTcpSocket* ServidorTcp::elemento(int i) const
{
    return i >= 1 && i < int(Socket.size()) ? Socket[size_t(i)] : nullptr;
}

int ServidorTcp::elementoLibre()
{
    for (size_t k = 1; k < Socket.size(); ++k)
        if (!Socket[k])
            return int(k);
    Socket.push_back(nullptr);
    return int(Socket.size() - 1);
}

int ServidorTcp::indiceDe(QTcpSocket* s) const
{
    for (size_t k = 1; k < Socket.size(); ++k)
        if (Socket[k] == s)
            return int(k);
    return -1;
}

void ServidorTcp::alSolicitar()
{
    while (QTcpSocket* s = escucha_->nextPendingConnection()) {
        const int r = ++solicitudes_;
        const QString ip = IpDe(s);
        Q_EMIT bitacora(Texto(72, 37) + Blanco() + QString::number(r) + Blanco() + Texto(72, 41) + Blanco() +
                        ip);
        ++NumConexiones;
        Q_EMIT conexiones(NumConexiones);
        const int k = elementoLibre();
        Socket[size_t(k)] = s;
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { alRecibir(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { alCerrar(s); });
        connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError)
                Q_EMIT bitacora(ErrorSocket(s->errorString()));
        });
        Q_EMIT bitacora(Texto(72, 38) + Blanco() + QString::number(r) + Blanco() + Texto(72, 41) + Blanco() +
                        ip);
    }
}

void ServidorTcp::alRecibir(QTcpSocket* s)
{
    const QString d = BytesATexto(s->readAll());
    const QString ip = IpDe(s);
    Q_EMIT bitacora(Texto(72, 40) + Blanco() + d + Blanco() + Texto(72, 41) + Blanco() + ip);
    Q_EMIT bitacora(Texto(72, 42) + Blanco() + respuesta_ + QStringLiteral(" a ") + ip);
    s->write(TraduceCodigos(respuesta_.trimmed()));
}

void ServidorTcp::alCerrar(QTcpSocket* s)
{
    const int i = indiceDe(s);
    if (i < 0)
        return;
    Q_EMIT bitacora(Texto(72, 39) + Blanco() + IpDe(s));
    Socket[size_t(i)] = nullptr;
    s->deleteLater();
    --NumConexiones;
    Q_EMIT conexiones(NumConexiones);
}

bool ServidorTcp::enviaA(int j, QString* error)
{
    QTcpSocket* s = elemento(j);
    if (!s) {
        if (error)
            *error = QStringLiteral("Control array element %1 does not exist").arg(j);
        return false;
    }
    Q_EMIT bitacora(Texto(72, 43) + Blanco() + respuesta_ + Blanco() + Texto(72, 44) + Blanco() + IpDe(s));
    if (s->write(TraduceCodigos(respuesta_.trimmed())) < 0) {
        if (error)
            *error = s->errorString();
        return false;
    }
    return true;
}

QString ServidorTcp::HostLocal()
{
    return QHostInfo::localHostName();
}

QString ServidorTcp::IpLocal()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

} // namespace kem
