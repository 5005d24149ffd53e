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
    return QByteArray::number(std::clamp(v, 0, 255)).rightJustified(3, '0');
}

ErrorArchivo errorAcceso(const QString& ruta, const QString& causa)
{
    return {kErrAcceso, QStringLiteral("Path/File access error: ") + ruta + QStringLiteral(": ") + causa};
}

} // namespace

JuegoColores LeeColores(const QString& ruta, int juego)
{
    JuegoColores colores{};
    if (juego < 1)
        return colores;
    QByteArray registro;
    QFile f(ruta);
    if (f.open(QIODevice::ReadOnly) && f.seek(qint64(juego - 1) * kLargoRegistro))
        registro = f.read(kLargoRegistro);
    for (qsizetype i = 0; i < qsizetype(colores.size()); ++i) {
        const qsizetype p = i * kDigitosColor;
        const int r = componente(registro, p);
        const int g = componente(registro, p + 3);
        const int b = componente(registro, p + 6);
        colores[size_t(i)] = (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
    }
    return colores;
}

ErrorArchivo GuardaColor(const QString& ruta, int juego, const JuegoColores& colores)
{
    if (juego < 1)
        return {kErrArgumento, QStringLiteral("Bad record number: ") + QString::number(juego)};

    QByteArray datos;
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
    if (datos.size() < inicio)
        datos.append(inicio - datos.size(), ' ');
    const qsizetype reemplaza = std::min(kLargoRegistro, datos.size() - inicio);
    datos.replace(inicio, reemplaza, registro);

    QSaveFile s(ruta);
    if (!s.open(QIODevice::WriteOnly))
        return errorAcceso(ruta, s.errorString());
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
