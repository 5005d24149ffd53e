// kemsimula: plays a serial instrument on a pseudo-terminal (or a serial device) so capture can be
// tried without hardware.
#include "Muestras.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <termios.h>
#include <unistd.h>

using namespace kem::simula;

namespace {

volatile std::sig_atomic_t gAlto = 0;

const char* const kAyuda =
    R"(Plays a measuring instrument on a serial line, so instrument capture can be tried
without hardware.

Without --puerto it opens a pseudo-terminal pair and prints the path of its slave side
(/dev/pts/N) on the first line of its output; point a port of Kem2018 at that path
(Utilerias -> Puertos Serie, or a line "1,/dev/pts/N" in Vdk/PUERTOS.VDK). It waits until
the program opens the port, sends a reading every --intervalo milliseconds, pauses while
the port is closed and goes on when it is opened again.

For each reading it sends the device's messages, each followed by the terminator (code 10,
LF, as in a new connection profile, unless --terminador says otherwise; the profile's TERMI
must be the same). What the program sends (wake-up commands) and each reading sent are
logged on the error output.

Examples:
  kemsimula MX200                       a reading of a MX200 every second, channel 1
  kemsimula -i 0 -n 1000 EQ4HP          a burst of 1000 readings
  kemsimula -a lecturas.txt -t 13 XYZ   messages from a file, CR terminator
  kemsimula --lista                     the device codes with built-in samples

A file holds one message per line; "/" and three digits stand for the byte with that code
(/013 is CR); lines starting with # are skipped. A code without built-in samples sends the
value alone (the program's generic rule). DL-10 ends with its end marker, which makes the
program close the port.)";

void AlInterrumpir(int)
{
    gAlto = 1;
}

// "/ddd" stands for the byte ddd.
QByteArray Decodifica(const QByteArray& linea)
{
    QByteArray r;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QByteArray t = linea.mid(i + 1, 3);
        if (linea[i] == '/' && t.size() == 3 &&
            std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            t.toInt() <= 255) {
            r.append(char(t.toInt()));
            i += 3;
            continue;
        }
        r.append(linea[i]);
    }
    return r;
}

QString Visible(const QByteArray& b)
{
    QString r;
    for (char c : b) {
        const uchar u = uchar(c);
        if (u < 32 || u > 126 || u == '/')
            r += QStringLiteral("/%1").arg(u, 3, 10, QLatin1Char('0'));
        else
            r += QChar(u);
    }
    return r;
}

void Registra(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

class Linea
{
public:
    ~Linea()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool abrePseudo(QString& ruta)
    {
        int esclavo = -1;
        char nombre[128] = {};
        termios t{};
        cfmakeraw(&t);
        if (openpty(&fd_, &esclavo, nombre, &t, nullptr) != 0)
            return false;
        // With no one holding the slave side the master reports a hang-up: that is how the
        // simulator sees whether the program has the port open.
        ::close(esclavo);
        pseudo_ = true;
        ruta = QString::fromLocal8Bit(nombre);
        return noBloquea();
    }

    bool abreDispositivo(const QString& ruta, int baudios)
    {
        fd_ = ::open(ruta.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0)
            return false;
        termios t{};
        if (tcgetattr(fd_, &t) == 0) {
            cfmakeraw(&t);
            const speed_t v = baudios == 1200     ? B1200
                              : baudios == 2400   ? B2400
                              : baudios == 4800   ? B4800
                              : baudios == 19200  ? B19200
                              : baudios == 38400  ? B38400
                              : baudios == 57600  ? B57600
                              : baudios == 115200 ? B115200
                                                  : B9600;
            cfsetspeed(&t, v);
            t.c_cflag |= CLOCAL | CREAD;
            tcsetattr(fd_, TCSANOW, &t);
        }
        return true;
    }

    // True while the program has the port open (always for a real device).
    bool conectado() const
    {
        if (!pseudo_)
            return true;
        pollfd p{fd_, POLLOUT, 0};
        return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
    }

    // Logs what the program sent; waits up to ms.
    void atiende(int ms)
    {
        QElapsedTimer t;
        t.start();
        do {
            pollfd p{fd_, POLLIN, 0};
            const int resta = ms - int(t.elapsed());
            const int r = ::poll(&p, 1, resta > 0 ? std::min(resta, 50) : 0);
            if (r > 0 && (p.revents & POLLHUP)) { // no one on the other side yet
                ::usleep(20000);
                continue;
            }
            if (r > 0 && (p.revents & POLLIN)) {
                char b[256];
                const ssize_t n = ::read(fd_, b, sizeof b);
                if (n > 0)
                    Registra(QStringLiteral("<- ") + Visible(QByteArray(b, int(n))));
            }
        } while (!gAlto && t.elapsed() < ms);
    }

    bool escribe(const QByteArray& datos)
    {
        qsizetype hecho = 0;
        while (hecho < datos.size() && !gAlto) {
            const ssize_t n = ::write(fd_, datos.constData() + hecho, size_t(datos.size() - hecho));
            if (n > 0) {
                hecho += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (!conectado())
                return false;
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 50);
        }
        return hecho == datos.size();
    }

    bool pseudo() const { return pseudo_; }

private:
    bool noBloquea() { return fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK) == 0; }
    int fd_ = -1;
    bool pseudo_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kemsimula"));
    QCommandLineParser p;
    p.setApplicationDescription(QString::fromUtf8(kAyuda));
    p.addHelpOption();
    p.addOptions({
        {{"p", "puerto"}, "Serial device to use instead of a new pseudo-terminal.", "ruta"},
        {{"b", "baudios"}, "Speed of the serial device (default 9600).", "n", "9600"},
        {{"i", "intervalo"}, "Milliseconds between readings (default 1000; 0 for a burst).", "ms", "1000"},
        {{"n", "cuenta"}, "Readings to send; 0 sends until interrupted (default 0).", "n", "0"},
        {{"c", "canal"}, "Channel of a multiplexer (default 1).", "n", "1"},
        {{"t", "terminador"}, "Code of the character that ends a message (default 10).", "codigo"},
        {{"a", "archivo"}, "Messages from a file, one per line, instead of the built-in samples.", "archivo"},
        {{"v", "valor"}, "Centre of the readings (default 12.5).", "x", "12.5"},
        {{"s", "semilla"}, "Seed of the readings.", "n", "2018"},
        {{"l", "lista"}, "Lists the device codes with built-in samples and ends."},
        {"sin-espera", "Sends even while no program has the pseudo-terminal open."},
    });
    p.addPositionalArgument(QStringLiteral("codigo"),
                            QStringLiteral("Device code (the key of the profile)."));
    p.process(app);

    if (p.isSet(QStringLiteral("lista"))) {
        for (const Dispositivo& d : Dispositivos()) {
            const Lote l = Genera(&d, 12.3456, 1);
            std::printf("%-7s %-60s %s\n", d.codigo, d.descripcion,
                        Visible(l.mensajes.join(QByteArray(1, char(kTerminador)))).toLocal8Bit().constData());
        }
        return 0;
    }
    if (p.positionalArguments().size() != 1) {
        std::fprintf(stderr, "kemsimula: a device code is needed (kemsimula --help).\n");
        return 2;
    }
    const QString codigo = p.positionalArguments().constFirst();
    const Dispositivo* d = BuscaDispositivo(codigo);
    const int terminador =
        p.isSet(QStringLiteral("terminador")) ? p.value(QStringLiteral("terminador")).toInt() : kTerminador;
    const int intervalo = std::max(0, p.value(QStringLiteral("intervalo")).toInt());
    const long cuenta = std::max(0L, p.value(QStringLiteral("cuenta")).toLong());
    const int canal = std::max(1, p.value(QStringLiteral("canal")).toInt());
    const double centro = p.value(QStringLiteral("valor")).toDouble();
    QRandomGenerator azar(p.value(QStringLiteral("semilla")).toUInt());

    QList<QByteArray> archivo;
    if (p.isSet(QStringLiteral("archivo"))) {
        QFile f(p.value(QStringLiteral("archivo")));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kemsimula: %s\n", f.errorString().toLocal8Bit().constData());
            return 1;
        }
        for (QByteArray linea : f.readAll().split('\n')) {
            if (linea.endsWith('\r'))
                linea.chop(1);
            if (!linea.isEmpty() && !linea.startsWith('#'))
                archivo.append(Decodifica(linea));
        }
        if (archivo.isEmpty()) {
            std::fprintf(stderr, "kemsimula: the file holds no messages.\n");
            return 1;
        }
    }

    Linea linea;
    if (p.isSet(QStringLiteral("puerto"))) {
        if (!linea.abreDispositivo(p.value(QStringLiteral("puerto")),
                                   p.value(QStringLiteral("baudios")).toInt())) {
            std::perror("kemsimula");
            return 1;
        }
    } else {
        QString ruta;
        if (!linea.abrePseudo(ruta)) {
            std::perror("kemsimula");
            return 1;
        }
        std::printf("%s\n", ruta.toLocal8Bit().constData());
        std::fflush(stdout);
    }
    std::signal(SIGINT, AlInterrumpir);
    std::signal(SIGTERM, AlInterrumpir);
    std::signal(SIGPIPE, SIG_IGN);

    const bool espera = !p.isSet(QStringLiteral("sin-espera"));
    const QByteArray fin(1, char(terminador));
    bool avisado = false;
    for (long n = 0; !gAlto && (cuenta == 0 || n < cuenta);) {
        if (espera && !linea.conectado()) {
            if (!avisado)
                Registra(QStringLiteral("waiting for the port to be opened..."));
            avisado = true;
            linea.atiende(100);
            continue;
        }
        avisado = false;
        Lote l;
        if (!archivo.isEmpty()) {
            l.mensajes = {archivo.at(n % archivo.size())};
        } else {
            const double valor = std::clamp(centro + (azar.generateDouble() - 0.5) * 0.2, 0.5, 99.0);
            l = Genera(d, valor, canal);
        }
        QByteArray datos;
        for (const QByteArray& m : l.mensajes)
            datos += m + fin;
        if (!linea.escribe(datos))
            continue; // the port closed on the way: send it again once it is open
        ++n;
        Registra(QStringLiteral("-> ") + Visible(datos) +
                 (l.lecturas.isEmpty()
                      ? QString()
                      : QStringLiteral("   [") + l.lecturas.join(QStringLiteral("] [")) + u']'));
        linea.atiende(intervalo);
    }
    if (!gAlto && d && d->fin) {
        linea.escribe(QByteArray(d->fin) + fin);
        Registra(QStringLiteral("-> ") + Visible(QByteArray(d->fin) + fin) + QStringLiteral("   (end)"));
    }
    // The pseudo-terminal stays until the program closes its port (or an interrupt), so the
    // program does not see its device vanish.
    while (!gAlto && linea.pseudo() && linea.conectado())
        linea.atiende(100);
    return 0;
}
