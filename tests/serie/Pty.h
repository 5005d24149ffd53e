#pragma once

// A pseudo-terminal pair for serial tests: the program opens ruta(), the test plays the instrument
// on the master side.
#include <fcntl.h>
#include <pty.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <termios.h>
#include <unistd.h>

class Pty
{
public:
    Pty()
    {
        char nombre[128] = {};
        termios t{};
        cfmakeraw(&t);
        if (openpty(&maestro_, &esclavo_, nombre, &t, nullptr) == 0) {
            ruta_ = QString::fromLocal8Bit(nombre);
            fcntl(maestro_, F_SETFL, fcntl(maestro_, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Pty()
    {
        if (maestro_ >= 0)
            ::close(maestro_);
        if (esclavo_ >= 0)
            ::close(esclavo_);
    }
    bool ok() const { return !ruta_.isEmpty(); }
    QString ruta() const { return ruta_; }

    void escribe(const QByteArray& b)
    {
        [[maybe_unused]] auto n = ::write(maestro_, b.constData(), size_t(b.size()));
    }
    // The instrument goes away: both ends held by the test are closed.
    void cuelga()
    {
        for (int* fd : {&maestro_, &esclavo_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    // What the program wrote, waiting up to ms for at least 'minimo' bytes.
    QByteArray lee(qsizetype minimo = 1, int ms = 2000)
    {
        QByteArray r;
        QElapsedTimer t;
        t.start();
        while (r.size() < minimo && t.elapsed() < ms) {
            char b[512];
            const ssize_t n = ::read(maestro_, b, sizeof b);
            if (n > 0)
                r.append(b, n);
            else
                QTest::qWait(10);
        }
        return r;
    }

private:
    int maestro_ = -1, esclavo_ = -1;
    QString ruta_;
};
