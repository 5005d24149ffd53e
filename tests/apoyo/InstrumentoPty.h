#pragma once

// An instrument on the master side of a pseudo-terminal; only the program holds the slave side
// (ruta()), so closing the port hangs the line up. Writes and reads run the Qt event loop, so the
// program reads while the test plays the device.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <termios.h>
#include <thread>
#include <unistd.h>

class Instrumento
{
public:
    Instrumento()
    {
        int esclavo = -1;
        char nombre[128] = {};
        termios t{};
        cfmakeraw(&t);
        if (openpty(&maestro_, &esclavo, nombre, &t, nullptr) == 0) {
            ::close(esclavo);
            ruta_ = QString::fromLocal8Bit(nombre);
            fcntl(maestro_, F_SETFL, fcntl(maestro_, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Instrumento() { Desconecta(); }
    Instrumento(const Instrumento&) = delete;
    Instrumento& operator=(const Instrumento&) = delete;

    QString ruta() const { return ruta_; }

    // Writes everything, letting the program read while the line is full.
    void Envia(const QByteArray& b)
    {
        qsizetype hecho = 0;
        while (hecho < b.size()) {
            const ssize_t n = ::write(maestro_, b.constData() + hecho, size_t(b.size() - hecho));
            if (n > 0)
                hecho += n;
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // Writes everything from another thread, as a device does while the program shows a box.
    std::thread EnviaAparte(QByteArray b)
    {
        return std::thread([fd = maestro_, b = std::move(b)] {
            qsizetype hecho = 0;
            while (hecho < b.size()) {
                const ssize_t n = ::write(fd, b.constData() + hecho, size_t(b.size() - hecho));
                if (n > 0)
                    hecho += n;
                else
                    ::usleep(200);
            }
        });
    }
    // What the program sent within ms.
    QByteArray Recibido(int ms)
    {
        QByteArray r;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            char b[256];
            const ssize_t n = ::read(maestro_, b, sizeof b);
            if (n > 0)
                r.append(b, int(n));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return r;
    }
    // The line's speed as the program set it.
    speed_t Velocidad() const
    {
        termios t{};
        tcgetattr(maestro_, &t);
        return cfgetospeed(&t);
    }
    // True while the program has the port open.
    bool Abierto() const
    {
        pollfd p{maestro_, POLLOUT, 0};
        return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
    }
    // The device goes away.
    void Desconecta()
    {
        if (maestro_ >= 0)
            ::close(maestro_);
        maestro_ = -1;
    }

private:
    int maestro_ = -1;
    QString ruta_;
};
