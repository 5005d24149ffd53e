#pragma once

#include "LectorInstrumento.h"
#include "Mensajes.h"
#include "PuertoSerie.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>
#include <QTimer>

namespace kem {

// The acquisition state of the run: one set, used by the worksheet that opened its port last.
EstadoAdquisicion& Adquisicion();

// The columns of a connection profile (CONE) the port opening uses.
struct PerfilConexion
{
    QString clave;
    QString baudios, paridad, bitsDatos, bitsParo; // as stored
    int buffer = 0;                                // BUFFE
    int umbral = 0;                                // RCVTH
    int inicio = 0;                                // INICI
    int terminador = 0;                            // TERMI
    QString tabla;                                 // TABLA
};

// The profile whose key is like 'clave' (compared literally, without regard to case).
// Throws ErrorDatos.
std::optional<PerfilConexion> LeePerfil(QSqlDatabase db, const QString& clave);

// A number written with its leading blank, as the classic Str$ does: " 3", "-2".
QString ConBlanco(long numero);

// What is sent to a device right after its port opens, one write per entry (empty: nothing).
QVector<QByteArray> ComandosDespertar(const QString& conexion);

// The longest message kept. Characters past it are dropped, and a message that reached it is
// not handed to the parser: no device sends one that long, so it is line noise.
inline constexpr int kMaxMensaje = 4096;
// Silence after which a message without its terminator is taken as complete.
inline constexpr int kEsperaTerminadorMs = 3000;

// The port map file: port numbers 1 to 4 and their device paths.
inline constexpr int kPuertosMapa = 4;
QMap<int, QString> LeeMapaPuertos(const QString& archivo);
// Replaces the file at once. Blank paths are left out (the port takes its default); lines of the
// file for other port numbers are kept. False with the reason in *error.
bool GuardaMapaPuertos(const QString& archivo, const QMap<int, QString>& rutas, QString* error = nullptr);

// The serial capture of one worksheet: opens the port of its instrument from the connection
// profile, turns the port events into messages, passes them to the device parser and hands the
// readings back. Everything runs on the event loop; nothing waits.
class CapturaSerie : public QObject
{
    Q_OBJECT
public:
    struct Aviso
    {
        QString texto;
        Icono icono = Icono::Aviso;
        bool conCancelar = false; // OK and Cancel; Cancel ends the program
    };
    // Shows a message; returns false for Cancel.
    using Avisador = std::function<bool(const Aviso&)>;
    // Writes one reading into the grid.
    using Escritor = std::function<void(const EscrituraLectura&)>;
    using Reloj = std::function<QTime()>;

    // 'rutaPrograma' holds the field tables; 'archivoPuertos' maps port numbers to devices.
    CapturaSerie(QSqlDatabase db, QString rutaPrograma, const QString& archivoPuertos,
                 QObject* padre = nullptr);
    ~CapturaSerie() override;

    void PonAvisador(Avisador a) { avisador_ = std::move(a); }
    void PonEscritor(Escritor e) { escritor_ = std::move(e); }
    void PonReloj(Reloj r) { reloj_ = std::move(r); }
    void PonEsperaMs(int ms) { espera_.setInterval(ms); }

    // Takes the instrument's connection and port into the shared state, then sets up and opens
    // the port from the profile. Returns the capture label text. Opening the port starts a new
    // capture session.
    QString AbrePuerto(const QString& conexion, int puerto);
    // Another instrument on the same open port: the messages received and not yet read are
    // dropped and the refusals are counted again.
    void NuevaSesion();

    // Messages refused by the device parser in this session. Refusals are counted, not shown one
    // by one: only the first of a session gives a box, and the port is read meanwhile.
    int Rechazos() const { return rechazos_; }

    // Dispatches one event of the port by its code.
    void EventoComm(int codigo);
    // What the silence timer does when it runs out.
    void VenceEspera();
    void Cierra();

    PuertoSerie& puerto() { return puerto_; }
    const QTimer& espera() const { return espera_; }
    // The message being received (without the characters dropped).
    const QString& parcial() const { return parcial_; }

Q_SIGNALS:
    // The port was closed by the device (end marker or device gone).
    void puertoCerrado();
    // The user answered Cancel to an unrecognised event.
    void finPrograma();
    // The count of refused messages changed; 'ultimo' is the warning of the last one.
    void rechazosCambiaron(int rechazos, const QString& ultimo);

private:
    bool avisa(const QString& texto, Icono icono, bool conCancelar = false);
    void recibe();
    void leeDisponible();
    void tomaByte(uchar b);
    void completa();
    void procesa();
    void cuentaRechazos(const QStringList& avisos);
    void avisaPrimerRechazo();
    void descarta();
    void reanuda();
    void perdido(const QString& puerto);

    QSqlDatabase db_;
    QString rutaPrograma_;
    PuertoSerie puerto_;
    QTimer espera_;
    Avisador avisador_;
    Escritor escritor_;
    Reloj reloj_;

    QStringList cola_; // complete messages not yet used
    QString parcial_;  // the message being received
    bool empezado_ = false;
    bool desbordado_ = false;
    bool ocupado_ = false;   // inside a handler or a message box: events wait
    bool pendiente_ = false; // bytes arrived meanwhile
    bool enAviso_ = false;   // a message box is up
    // The connection and port the open port was opened for, and its label.
    QString conexion_;
    int numeroPuerto_ = 0;
    QString etiqueta_;
    int rechazos_ = 0;
    QString primerRechazo_;       // the warning of the first refusal, while its box is still to come
    bool rechazoAvisado_ = false; // the box of this session was given
};

} // namespace kem
