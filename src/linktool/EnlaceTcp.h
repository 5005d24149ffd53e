#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace kem {

// The client tab without its window: one socket, its lamps and its log texts.
class ClienteTcp : public QObject
{
    Q_OBJECT
public:
    enum class Lampara
    {
        Ninguna,
        Verde,    // connected, sent, data arrived
        Amarilla, // connecting
        Roja      // refused send, closed
    };

    explicit ClienteTcp(QObject* padre = nullptr);

    void conecta(const QString& host, const QString& puerto);
    // Sends TraduceCodigos of the trimmed text when connected; refuses otherwise.
    void envia(const QString& texto);
    void cierra();
    bool conectado() const;
    Lampara lampara() const { return lampara_; }

    QTcpSocket* Winsock1;

Q_SIGNALS:
    void bitacora(const QString& texto);
    void datos(const QByteArray& bytes);
    void cambioLampara(ClienteTcp::Lampara l);
    void conectadoAlServidor();

private:
    void ponLampara(Lampara l);
    Lampara lampara_ = Lampara::Ninguna;
};

// The server tab without its window: element 0 listens; accepted connections live in elements
// 1, 2, ...; a new connection takes the lowest free element.
class ServidorTcp : public QObject
{
    Q_OBJECT
public:
    explicit ServidorTcp(QObject* padre = nullptr);
    ~ServidorTcp() override;

    // Listens on every interface at the port; logs the port and the address.
    bool escucha(const QString& puerto);
    bool escuchando() const;
    quint16 puertoLocal() const;
    void ponRespuesta(const QString& texto) { respuesta_ = texto; }

    // The manual reply to element j; false with a description when there is no such connection.
    bool enviaA(int j, QString* error);

    int NumConexiones = 0;
    QTcpSocket* elemento(int i) const;
    int elementos() const { return int(Socket.size()); }

    static QString HostLocal();
    static QString IpLocal();

Q_SIGNALS:
    void bitacora(const QString& texto);
    void conexiones(int n);

private:
    void alSolicitar();
    void alRecibir(QTcpSocket* s);
    void alCerrar(QTcpSocket* s);
    int indiceDe(QTcpSocket* s) const;
    int elementoLibre();

    QTcpServer* escucha_;
    std::vector<QTcpSocket*> Socket; // element 0 stands for the listener
    QString respuesta_;
    int solicitudes_ = 0;
};

} // namespace kem
