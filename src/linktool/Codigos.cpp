/*
 * Converts between typed text, raw bytes and the "/nnn" code notation, and prepares received bytes
 * for display and logs. TraduceCodigos builds the bytes to send, ACodigos and DeCodigos switch the
 * data view between raw and coded form, and TomaMensaje cuts one message from a receive buffer for
 * TextoVista and TextoEnCaja to show.
 */
#include "Codigos.h"

#include "ArchivoAnsi.h"
#include "LectorCampos.h"

#include <cmath>
#include <QTime>

namespace kem {

namespace {
// The code of the three characters after a "/": their leading number, rounded half to even.
double CodigoDe(const QString& tres)
{
    return std::nearbyint(ValorNumerico(tres));
}

bool EsCodigoDeEscape(double n)
{
    // Code 47 is "/" itself, so "/047" sends a single slash.
    return (n >= 0 && n < 32) || (n >= 127 && n <= 255) || n == 47;
}
} // namespace

QByteArray TraduceCodigos(const QString& texto)
{
    QByteArray salida;
    qsizetype i = 0;
    while (i < texto.size()) {
        const QChar c = texto[i];
        if (c == u'/') {
            const double n = CodigoDe(texto.mid(i + 1, 3));
            if (EsCodigoDeEscape(n)) {
                salida.append(char(int(n)));
                // Skips four characters even near the end: with "/9" as the last two characters,
                // byte 9 is appended and i passes the end, which ends the loop.
                i += 4;
                continue;
            }
        }
        // Example: "/065" gives 65, which is printable, so the "/" is sent here and "065" follows
        // as three ordinary characters.
        salida.append(CodificaAnsi(QString(c)));
        ++i;
    }
    return salida;
}

QByteArray ACodigos(const QByteArray& crudo)
{
    QByteArray salida;
    for (char ch : crudo) {
        const auto b = uchar(ch);
        // Example: byte 13 becomes "/013", byte 200 "/200" and "/" itself "/047", and DeCodigos
        // turns each back into its byte.
        if (b > 126 || b < 32 || b == '/')
            salida.append('/').append(QByteArray::number(b).rightJustified(3, '0'));
        else
            salida.append(ch);
    }
    return salida;
}

QByteArray DeCodigos(const QByteArray& codigos)
{
    QByteArray salida;
    qsizetype i = 0;
    while (i < codigos.size()) {
        if (codigos[i] == '/') {
            const QByteArray tres = codigos.mid(i + 1, 3);
            const double n = CodigoDe(QString::fromLatin1(tres));
            if (n >= 0 && n <= 255) {
                salida.append(char(int(n)));
                // Advances by the characters actually taken, so a short tail such as "/65" at the
                // end still becomes byte 65.
                i += 1 + tres.size();
                continue;
            }
        }
        salida.append(codigos[i]);
        ++i;
    }
    return salida;
}

QByteArray TomaMensaje(QByteArray& pendiente, int terminador)
{
    QByteArray mensaje;
    for (qsizetype i = 0; i < pendiente.size(); ++i) {
        // Compared as unsigned, so a terminador outside 0 to 255 never matches and everything
        // pending is returned.
        if (uchar(pendiente[i]) == terminador) {
            // Example: pending "AB\nCD" with terminador 10 gives "AB\n<T>\r\n" and leaves "CD".
            mensaje = pendiente.left(i + 1) + "<T>\r\n";
            pendiente.remove(0, i + 1);
            return mensaje;
        }
    }
    mensaje = pendiente;
    pendiente.clear();
    return mensaje;
}

QByteArray TextoVista(const QByteArray& bytes)
{
    QByteArray t;
    for (char ch : bytes) {
        if (ch == '\0')
            t += "chr(0)";
        else
            t += ch;
    }
    return t;
}

QString TextoEnCaja(const QByteArray& bytes)
{
    QByteArray b = bytes;
    // Pairs first, so CR LF gives one break, not two.
    b.replace("\r\n", "\n");
    b.replace('\r', '\n');
    return QString::fromLatin1(b);
}

QString BytesATexto(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QString QuitaBlancosFinales(QString texto)
{
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

QString LineaBitacora(const QString& texto)
{
    return QTime::currentTime().toString(QStringLiteral("h:mm:ss ")) + texto + QStringLiteral("\r\n");
}

} // namespace kem
