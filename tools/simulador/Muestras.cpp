#include "Muestras.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kem::simula {

namespace {

QString F(double v, int decimales)
{
    return QString::number(v, 'f', decimales);
}
// Right-justified in 'ancho' with blanks, or with zeros.
QString B(double v, int ancho, int decimales)
{
    return QStringLiteral("%1").arg(v, ancho, 'f', decimales, QLatin1Char(' '));
}
QString Z(double v, int ancho, int decimales)
{
    return QStringLiteral("%1").arg(v, ancho, 'f', decimales, QLatin1Char('0'));
}
QString General(double x)
{
    return QString::number(x, 'g', 15);
}
QString Canal2(int c)
{
    return QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
}
Lote Uno(const QString& mensaje, const QStringList& lecturas)
{
    return {{mensaje.toLatin1()}, lecturas};
}
Lote Uno(const QString& mensaje, const QString& lectura)
{
    return Uno(mensaje, QStringList{lectura});
}

Lote Entero(double v, int)
{
    return Uno(F(v, 4), F(v, 4));
}

// Four bytes of a load, least significant first, none of them a control character.
Lote CargaBinaria(double v, int)
{
    const int k = int(std::lround(v * 10000));
    const uchar b[4] = {uchar(32 + k % 200), uchar(32 + (k / 7) % 200), uchar(40 + (k / 13) % 80),
                        uchar(33 + (k / 17) % 90)};
    qint32 n = 0;
    std::memcpy(&n, b, 4); // the simulator runs on little-endian machines
    Lote l{{QByteArray(reinterpret_cast<const char*>(b), 4)}, {General(n / 100000.0)}};
    l.columnaUno = true;
    return l;
}

Lote Ishida(double v, int)
{
    const long k = std::lround(v * 10);
    return Uno(QStringLiteral("E2") + QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0')),
               General(k / 10.0));
}

Lote Dxd(double v, int)
{
    const QString t = Z(v, 7, 4);
    return Uno(QStringLiteral("DXD PS=+") + t + QStringLiteral(" PSI"), t);
}

Lote Dxd2(double v, int)
{
    const QString t = Z(v, 7, 4);
    return Uno(QStringLiteral("DXD PS=+") + t + QStringLiteral(" PSI"),
               General(t.toDouble() / 14.696 * 760 / 25.4));
}

Lote Hx1(double v, int c)
{
    const float f = float(v);
    uchar b[4];
    std::memcpy(b, &f, 4);
    QString hex;
    for (uchar x : b)
        hex += QStringLiteral("%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
    return Uno(Canal2(c) + u':' + hex, QStringLiteral("+") + Z(std::fabs(double(f)), 9, 4));
}

Lote Mig1(double v, int c)
{
    const int bloque = (c - 1) / 4, entrada = (c - 1) % 4;
    const QString m = QStringLiteral("MG") + QChar(u'0' + bloque) + QStringLiteral("000") +
                      QChar(QStringLiteral("048<").at(entrada)) + QStringLiteral("  ") + B(v, 8, 4);
    return Uno(m, B(v, 8, 4));
}

Lote Mux40(double v, int c)
{
    const int d = (c - 1) / 2 + 1, n = (c - 1) % 2;
    const QString m =
        QStringLiteral("M") + QChar(u'0' + d) + QChar(u'0' + n) + QStringLiteral("0     ") + B(v, 8, 4);
    return Uno(m, B(v, 8, 4));
}

Lote Focus(double v, int c)
{
    const QString par = B(v, 5, 2), angulo = B(v * 3, 8, 3);
    const QString m = par + QStringLiteral("Nm") + QStringLiteral("  TORQUE  CHAN  ") + Canal2(c) +
                      QStringLiteral("  ANGLE     ") + angulo + QStringLiteral(" deg");
    return Uno(m, QStringList{par, angulo});
}

Lote Focug(double v, int c)
{
    const QString par = B(v, 5, 2), angulo = B(v * 3, 8, 3);
    const QString m = QStringLiteral("Canal    ") + Canal2(c) + u' ' + par + QStringLiteral("Nm") +
                      QStringLiteral("  ANGULO              ") + angulo;
    return Uno(m, QStringList{par, angulo});
}

const QList<Dispositivo> kDispositivos = {
    {"EQ4HP", "whole message", 0, Entero, nullptr},
    {"FOWLE", "whole message", 0, Entero, nullptr},
    {"PRECI", "whole message", 0, Entero, nullptr},
    {"PSION", "whole message, DC1 removed", 0,
     [](double v, int) { return Uno(QStringLiteral("\x11") + F(v, 4), F(v, 4)); }, nullptr},
    {"OHAUG", "9 characters from 1", 0,
     [](double v, int) { return Uno(B(v, 9, 4) + QStringLiteral(" g"), B(v, 9, 4)); }, nullptr},
    {"OHAU2", "message trimmed", 0,
     [](double v, int) { return Uno(QStringLiteral("  ") + F(v, 4) + QStringLiteral("   "), F(v, 4)); },
     nullptr},
    {"AB520", "from character 2", 0, [](double v, int) { return Uno(u'N' + F(v, 4), F(v, 4)); }, nullptr},
    {"SARE2", "10 characters from 10", 0,
     [](double v, int) {
         return Uno(QStringLiteral("ST,GS,001") + B(v, 10, 4) + QStringLiteral(" mm"), B(v, 10, 4));
     },
     nullptr},
    {"ARITE", "8 characters from 14", 0,
     [](double v, int) {
         return Uno(QStringLiteral("ARITE 0001 = ") + B(v, 8, 4) + QStringLiteral(" in"), B(v, 8, 4));
     },
     nullptr},
    {"RTDIG", "7 characters from 18", 0,
     [](double v, int) { return Uno(QStringLiteral("RTDIG CH01 VALUE:") + B(v, 7, 4), B(v, 7, 4)); },
     nullptr},
    {"MARP1", "8 characters from 19", 0,
     [](double v, int) { return Uno(QStringLiteral("MARPOSS P1 QUOTA: ") + B(v, 8, 4), B(v, 8, 4)); },
     nullptr},
    {"SAR81", "character 1 and 8 from 3", 0,
     [](double v, int) { return Uno(QStringLiteral("+,") + Z(v, 8, 4), u'+' + Z(v, 8, 4)); }, nullptr},
    {"SARMC", "character 1 and 8 from 3", 0,
     [](double v, int) { return Uno(QStringLiteral("+,") + Z(v, 8, 4), u'+' + Z(v, 8, 4)); }, nullptr},
    {"XRITE", "7 characters from 4", 0,
     [](double v, int) {
         return Uno(QStringLiteral("L*=") + B(v, 7, 4) + QStringLiteral(" a*=  1.20"), B(v, 7, 4));
     },
     nullptr},
    {"TLOAD", "binary load, into column 1", 0, CargaBinaria, nullptr},
    {"ISHID", "E2 and 5 digits / 10; only in the first 4 s of every 10 minutes", 0, Ishida, nullptr},
    {"METBD", "whole message, above 0", 0, Entero, nullptr},
    {"PHARM", "8 characters from 6", 0,
     [](double v, int) { return Uno(QStringLiteral("00001") + Z(v, 8, 4), Z(v, 8, 4)); }, nullptr},
    {"AFIII", "6 characters from 2 after P, V or blank", 0,
     [](double v, int) { return Uno(u'P' + B(v, 6, 3) + QStringLiteral("mm"), B(v, 6, 3)); }, nullptr},
    {"BARC1", "whole message (a bar code)", 0,
     [](double v, int) {
         return Uno(QString::number(std::lround(v * 1000)), QString::number(std::lround(v * 1000)));
     },
     nullptr},
    {"QC300", "10 characters from 3", 0,
     [](double v, int) { return Uno(QStringLiteral("01") + B(v, 10, 4) + u'X', B(v, 10, 4)); }, nullptr},
    {"QCIII", "10 characters from 3", 0,
     [](double v, int) { return Uno(QStringLiteral("01") + B(v, 10, 4) + u'X', B(v, 10, 4)); }, nullptr},
    {"CHYJL", "10 characters from 1 when G follows", 0,
     [](double v, int) { return Uno(B(v, 10, 4) + QStringLiteral(" G"), F(v, 4)); }, nullptr},
    {"ST7DR", "11 characters from 2 after X or Y", 0,
     [](double v, int) { return Uno(u'X' + B(v, 11, 4), B(v, 11, 4)); }, nullptr},
    {"DXD", "after PS=", 0, Dxd, nullptr},
    {"DXD2", "after PS=, psi to inches of mercury", 0, Dxd2, nullptr},
    {"LFPEAK", "between the first two commas", 0,
     [](double v, int) { return Uno(QStringLiteral("PK,") + F(v, 4) + QStringLiteral(",N"), F(v, 4)); },
     nullptr},
    {"LFPLUS", "between the first two commas (four commas)", 0,
     [](double v, int) { return Uno(QStringLiteral("PL,") + F(v, 4) + QStringLiteral(",N,0,0"), F(v, 4)); },
     nullptr},
    {"PANA1", "value 11-18, unit 22-25", 0,
     [](double v, int) {
         return Uno(QStringLiteral("PANA1 OUT:") + B(v, 8, 4) + QStringLiteral("   mm  "), F(v, 4));
     },
     nullptr},
    {"PANA2", "value 14-20, unit 22-23", 0,
     [](double v, int) {
         return Uno(QStringLiteral("PANA2 OUTPUT:") + B(v, 7, 4) + QStringLiteral(" MM"), F(v, 4));
     },
     nullptr},
    {"PANA3", "value 25-31, unit 38-39", 0,
     [](double v, int) {
         return Uno(QStringLiteral("PANA3 MEASUREMENT VALUE:") + B(v, 7, 4) + QStringLiteral("      IN"),
                    F(v, 4));
     },
     nullptr},
    {"METPM", "9 characters after S and two blanks", 0,
     [](double v, int) { return Uno(QStringLiteral("S  +") + Z(v, 8, 4), u'+' + Z(v, 8, 4)); }, nullptr},
    {"MSICS", "10 characters after S S", 0,
     [](double v, int) {
         return Uno(QStringLiteral("S S ") + B(v, 10, 4) + QStringLiteral(" g"), B(v, 10, 4));
     },
     nullptr},
    {"T8530", "8 characters from 2, comma as point", 0,
     [](double v, int) { return Uno(u'T' + Z(v, 8, 3).replace(u'.', u','), Z(v, 8, 3)); }, nullptr},
    {"KSCOX", "9 characters after X", 0,
     [](double v, int) { return Uno(QStringLiteral("X=+") + Z(v, 8, 4), u'+' + Z(v, 8, 4)); }, nullptr},
    {"KSCOY", "9 characters after Y", 0,
     [](double v, int) { return Uno(QStringLiteral("Y=+") + Z(v, 8, 4), u'+' + Z(v, 8, 4)); }, nullptr},
    {"KSCOZ", "9 characters after Z", 0,
     [](double v, int) { return Uno(QStringLiteral("Z=+") + Z(v, 8, 4), u'+' + Z(v, 8, 4)); }, nullptr},
    {"DMYTE", "never written", 0,
     [](double v, int) { return Uno(QStringLiteral("DATA ") + F(v, 4), QStringList()); }, nullptr},
    {"METDP", "never written", 0,
     [](double v, int) { return Uno(QStringLiteral("DATA ") + F(v, 4), QStringList()); }, nullptr},
    {"MUXBT", "never written", 0,
     [](double v, int) { return Uno(QStringLiteral("DATA ") + F(v, 4), QStringList()); }, nullptr},
    {"TP844", "never written", 0,
     [](double v, int) { return Uno(QStringLiteral("DATA ") + F(v, 4), QStringList()); }, nullptr},
    {"AND", "a status, then the value", 0,
     [](double v, int) {
         return Lote{{"ST", F(v, 4).toLatin1()}, {F(v, 4)}};
     },
     nullptr},
    {"PEL10", "messages with 00 in 2-3, then the value from 2", 0,
     [](double v, int) {
         return Lote{{"A00", (QStringLiteral("A+") + F(v, 4)).toLatin1()}, {u'+' + F(v, 4)}};
     },
     nullptr},
    {"DL-10", "8 characters from 1; 8 or 9 ends the transfer", 0,
     [](double v, int) { return Uno(u'+' + Z(v, 7, 4), u'+' + Z(v, 7, 4)); }, "99999999"},
    {"DP3DX", "9 characters from 10 after Y02", 0,
     [](double v, int) { return Uno(QStringLiteral("Y02000001") + B(v, 9, 4), B(v, 9, 4)); }, nullptr},
    {"DP7", "9 characters from 10 after Y02", 0,
     [](double v, int) { return Uno(QStringLiteral("Y02000001") + B(v, 9, 4), B(v, 9, 4)); }, nullptr},
    {"QMATE", "10 characters from 20 when character 2 is blank", 0,
     [](double v, int) { return Uno(QStringLiteral("1 QM001 DIM01 MEAS ") + B(v, 10, 4), B(v, 10, 4)); },
     nullptr},
    {"GPORT", "value, comma, channel", 99,
     [](double v, int c) { return Uno(F(v, 4) + u',' + Canal2(c), F(v, 4)); }, nullptr},
    {"MUX10", "channel 1-2, value after +", 99,
     [](double v, int c) { return Uno(Canal2(c) + QStringLiteral(" +") + F(v, 4), F(v, 4)); }, nullptr},
    {"DP1HS", "channel 1-2, value after +", 99,
     [](double v, int c) { return Uno(Canal2(c) + QStringLiteral(" +") + F(v, 4), F(v, 4)); }, nullptr},
    {"DMX2B", "channel 1-2, value after +", 99,
     [](double v, int c) { return Uno(Canal2(c) + QStringLiteral(" +") + F(v, 4), F(v, 4)); }, nullptr},
    {"DMX2C", "channel 1-2, value after +", 99,
     [](double v, int c) { return Uno(Canal2(c) + QStringLiteral(" +") + F(v, 4), F(v, 4)); }, nullptr},
    {"VERSA", "channel 1-2, value after +", 99,
     [](double v, int c) { return Uno(Canal2(c) + QStringLiteral(" +") + F(v, 4), F(v, 4)); }, nullptr},
    {"MX8", "channel 1-2, value from 4", 99,
     [](double v, int c) { return Uno(Canal2(c) + u':' + F(v, 4), F(v, 4)); }, nullptr},
    {"MX8DL", "channel 1-2, value from 4", 99,
     [](double v, int c) { return Uno(Canal2(c) + u':' + F(v, 4), F(v, 4)); }, nullptr},
    {"MX8N", "channel 1-2, number from 4", 99,
     [](double v, int c) {
         const QString t = u'+' + Z(v, 8, 4);
         return Uno(Canal2(c) + u':' + t, General(t.toDouble()));
     },
     nullptr},
    {"HX1", "channel 1-2, single-precision number in hexadecimal", 99, Hx1, nullptr},
    {"SYLMUX", "V, channel digit, value after +", 9,
     [](double v, int c) {
         return Uno(u'V' + QString::number(c) + QStringLiteral("  MEASURE  +") + B(v, 12, 4), B(v, 12, 4));
     },
     nullptr},
    {"SYLSWI", "V, channel digit, value after +", 9,
     [](double v, int c) {
         return Uno(u'V' + QString::number(c) + QStringLiteral("  MEASURE  +") + B(v, 12, 4), B(v, 12, 4));
     },
     nullptr},
    {"FOCUS", "torque before Nm and angle, two readings", 99, Focus, nullptr},
    {"FOCUG", "Canal, torque before Nm and angle, two readings", 99, Focug, nullptr},
    {"MIRAN", "*STRT channel, value after *CONC", 99,
     [](double v, int c) {
         return Uno(QStringLiteral("*STRT ") + Canal2(c) + QStringLiteral(" *CONC ppm  ") + B(v, 8, 4),
                    B(v, 8, 4));
     },
     nullptr},
    {"MIG-1", "block 3 and input 7, value from 10", 8, Mig1, nullptr},
    {"MIG-2", "channel digit, value from 3", 9,
     [](double v, int c) { return Uno(QString::number(c) + u' ' + F(v, 4), F(v, 4)); }, nullptr},
    {"MX110", "channel digit, value from 3", 9,
     [](double v, int c) { return Uno(QString::number(c) + u' ' + F(v, 4), F(v, 4)); }, nullptr},
    {"MX200", "channel digit, value from 3", 9,
     [](double v, int c) { return Uno(QString::number(c) + u' ' + F(v, 4), F(v, 4)); }, nullptr},
    {"MUX40", "channel from 2, 3, 4 and 7, value from 10", 18, Mux40, nullptr},
    {"TODLR", "7 characters after NET", 0,
     [](double v, int) {
         return Uno(QStringLiteral("NET") + B(v, 7, 4) + QStringLiteral(" kg"), B(v, 7, 4));
     },
     nullptr},
    {"TDLRF", "5 characters from 1", 0,
     [](double v, int) { return Uno(B(v, 5, 2) + QStringLiteral(" kg"), B(v, 5, 2)); }, nullptr},
};

} // namespace

const QList<Dispositivo>& Dispositivos()
{
    return kDispositivos;
}

const Dispositivo* BuscaDispositivo(const QString& codigo)
{
    for (const Dispositivo& d : kDispositivos)
        if (codigo == QLatin1String(d.codigo))
            return &d;
    return nullptr;
}

Lote Genera(const Dispositivo* d, double valor, int canal)
{
    if (!d)
        return Entero(valor, canal);
    canal = std::clamp(canal, 0, d->canales); // a channel the message has room for
    return d->genera(valor, canal);
}

} // namespace kem::simula
