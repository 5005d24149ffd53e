/*
 * Reads and writes chart colour sets kept as fixed-width digit records, with four built-in sets
 * used when a record is missing or damaged. A record is 21 colours of three three-digit components
 * with no separators, so record n starts at byte (n - 1) × 189. deRegistro turns a record into
 * 0xRRGGBB values, and tresDigitos does the reverse when saving. GuardaColor rewrites the whole
 * file through QSaveFile so the other records are kept.
 */
#include "Colores.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kem {

namespace {

constexpr qsizetype kLargoRegistro = 189; // 21 colours x 9 digits
constexpr qsizetype kDigitosColor = 9;

// A component of three digits; anything else reads as 0. Values above 255 give 255.
int componente(const QByteArray& registro, qsizetype desde)
{
    // A component past the record's end or holding a non-digit reads as 0, so deRegistro never
    // fails; example: "300" gives 255, "12x" gives 0.
    if (desde + 3 > registro.size())
        return 0;
    int v = 0;
    for (qsizetype i = desde; i < desde + 3; ++i) {
        const char c = registro.at(i);
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return std::min(v, 255);
}

QByteArray tresDigitos(int v)
{
    // Example: 7 gives "007"; values outside 0..255 are clamped first, so the output is always
    // three characters.
    return QByteArray::number(std::clamp(v, 0, 255)).rightJustified(3, '0');
}

// The four sets of the delivered colour file, record after record.
constexpr char kIncorporados[] = "255255255214226240250251253226240230255255255244244238128128128"
                                 "064064064032032032016032080000000000032032032000114178213094000"
                                 "000158115000114178200130000204121167086180233128128128000000000"
                                 "240244248207222238255255255226239218255230128242242242128128128"
                                 "089089089038038038016042084000000000051051051000114178213094000"
                                 "000158115000114178200130000204121167086180233128128128000000000"
                                 "255253247245230200255255255253240213255255255250244232128128128"
                                 "094075050060045030080045010040030020060045030000119187204051017"
                                 "000153136000119187238119051238051119051187238187187187000000000"
                                 "255255255230230230255255255240240240000000000245245245128128128"
                                 "000000000000000000000000000000000000000000000000000000192000000"
                                 "000112000000000000000082204153000153000112192096096096000000000";
// Checks that the table holds exactly four whole records plus the terminating null.
static_assert(sizeof kIncorporados == 4 * kLargoRegistro + 1);

JuegoColores deRegistro(const QByteArray& registro)
{
    JuegoColores colores{};
    for (qsizetype i = 0; i < qsizetype(colores.size()); ++i) {
        const qsizetype p = i * kDigitosColor;
        const int r = componente(registro, p);
        const int g = componente(registro, p + 3);
        const int b = componente(registro, p + 6);
        // Example: components 255, 128 and 0 give 0xFF8000.
        colores[size_t(i)] = (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
    }
    return colores;
}

ErrorArchivo errorAcceso(const QString& ruta, const QString& causa)
{
    return {kErrAcceso, QStringLiteral("Path/File access error: ") + ruta + QStringLiteral(": ") + causa};
}

} // namespace

JuegoColores ColoresIncorporados(int juego)
{
    if (juego < 1 || juego > 4)
        juego = 2;
    // The record is copied out of the table by offset, with no null, so it matches the layout of a
    // record read from the file.
    return deRegistro(QByteArray(kIncorporados + (juego - 1) * kLargoRegistro, kLargoRegistro));
}

ColoresLeidos LeeJuegoColores(const QString& ruta, int juego)
{
    ColoresLeidos leidos;
    // Set 0 or below gives all-zero colours with porOmision false and no file access.
    if (juego < 1)
        return leidos;
    auto porOmision = [&](const QString& causa) {
        leidos.colores = ColoresIncorporados(juego);
        leidos.porOmision = true;
        leidos.motivo = QStringLiteral("colour set %1 of %2: %3").arg(juego).arg(ruta, causa);
        return leidos;
    };
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return porOmision(f.errorString());
    QByteArray registro;
    // A seek past the end, or a read at the end, leaves the record empty, which is reported as "no
    // such record" below.
    if (f.seek(qint64(juego - 1) * kLargoRegistro))
        registro = f.read(kLargoRegistro);
    if (f.error() != QFileDevice::NoError)
        return porOmision(f.errorString());
    if (registro.size() < kLargoRegistro)
        return porOmision(registro.isEmpty() ? QStringLiteral("no such record")
                                             : QStringLiteral("the record is cut short"));
    // The whole record is checked before decoding, so a damaged record never yields partly decoded
    // colours.
    for (char c : registro)
        if (c < '0' || c > '9')
            return porOmision(QStringLiteral("the record holds characters that are not digits"));
    leidos.colores = deRegistro(registro);
    return leidos;
}

JuegoColores LeeColores(const QString& ruta, int juego)
{
    return LeeJuegoColores(ruta, juego).colores;
}

ErrorArchivo GuardaColor(const QString& ruta, int juego, const JuegoColores& colores)
{
    if (juego < 1)
        return {kErrArgumento, QStringLiteral("Bad record number: ") + QString::number(juego)};

    QByteArray datos;
    // A missing file starts from empty data; an existing file that cannot be read aborts, so
    // records are never lost by writing over them.
    if (QFileInfo::exists(ruta)) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return errorAcceso(ruta, f.errorString());
        datos = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return errorAcceso(ruta, f.errorString());
    }

    QByteArray registro;
    registro.reserve(kLargoRegistro);
    for (quint32 c : colores) {
        registro += tresDigitos(int((c >> 16) & 0xff));
        registro += tresDigitos(int((c >> 8) & 0xff));
        registro += tresDigitos(int(c & 0xff));
    }

    const qsizetype inicio = qsizetype(juego - 1) * kLargoRegistro;
    // Example: saving set 3 into a 189-byte file pads bytes 189..377 with blanks, so set 2 holds
    // blanks, then appends the record at 378.
    if (datos.size() < inicio)
        datos.append(inicio - datos.size(), ' ');
    // When the file ends inside or before the record, only the bytes present are replaced and the
    // rest is appended; bytes after the record are kept.
    const qsizetype reemplaza = std::min(kLargoRegistro, datos.size() - inicio);
    datos.replace(inicio, reemplaza, registro);

    QSaveFile s(ruta);
    if (!s.open(QIODevice::WriteOnly))
        return errorAcceso(ruta, s.errorString());
    // A short write cancels the save, so the temporary is dropped and the old file stays intact.
    if (s.write(datos) != datos.size()) {
        const QString causa = s.errorString();
        s.cancelWriting();
        return errorAcceso(ruta, causa);
    }
    if (!s.commit())
        return errorAcceso(ruta, s.errorString());
    return {};
}

} // namespace kem
