/*
 * Reversibly scrambles 8-character passwords and reads and writes the one-line files that hold
 * them. Each character is shifted within codes 33..126 by an amount that grows with its position,
 * in one of two variants. LeeArchivoClave validates a file step by step and reports the first
 * problem found as a ResultadoClave, which MensajeClave turns into the user's message.
 * EscribeContra applies the same rules before writing, so a written file passes the reader.
 */
#include "Contrasenas.h"

#include "ArchivoAnsi.h"
#include <QFile>
#include <QFileInfo>

namespace kem {

namespace {

// shift(i) = paso * i + desfase; at most 8 * paso + desfase < 94, so one wrap always suffices.
struct Desplazamiento
{
    int paso;
    int desfase;
};
constexpr Desplazamiento kDesplazamientos[] = {{3, 7}, {5, 11}};

int desplazamiento(int posicion, int algoritmo)
{
    // Any algorithm other than 2 uses variant 1.
    const Desplazamiento& d = kDesplazamientos[algoritmo == 2 ? 1 : 0];
    return d.paso * posicion + d.desfase;
}

QString noAdmitido(QChar c)
{
    return QStringLiteral("El caracter [") + c + QStringLiteral("] no es admitido");
}

} // namespace

bool CaracterAdmitido(QChar c)
{
    return c.unicode() >= 33 && c.unicode() <= 126;
}

QChar RevuelveCaracter(QChar c, int posicion, int algoritmo)
{
    // Example: 'A' (65) at position 1, variant 1, is shifted by 10 to 'K' (75); '~' (126) at
    // position 8, variant 2, gives 177, wrapped to 83 'S'.
    int codigo = c.unicode() + desplazamiento(posicion, algoritmo);
    if (codigo >= 127)
        codigo -= 94;
    return QChar(codigo);
}

QChar DesenredaCaracter(QChar c, int posicion, int algoritmo)
{
    int codigo = int(c.unicode()) - desplazamiento(posicion, algoritmo);
    // Example: 'S' (83) at position 8, variant 2, gives 32, which wraps to 126 '~', undoing the
    // scrambling above.
    if (codigo <= 32)
        codigo += 94;
    return QChar(codigo);
}

QString Revuelve(const QString& clave, int algoritmo)
{
    QString r;
    for (qsizetype i = 0; i < clave.size(); ++i)
        r.append(RevuelveCaracter(clave.at(i), int(i) + 1, algoritmo));
    return r;
}

QString Desenreda(const QString& guardada, int algoritmo)
{
    QString r;
    for (qsizetype i = 0; i < guardada.size(); ++i)
        r.append(DesenredaCaracter(guardada.at(i), int(i) + 1, algoritmo));
    return r;
}

ResultadoClave LeeArchivoClave(const QString& arch, int algoritmo)
{
    ResultadoClave r;
    QFile f(arch);
    // A path that exists but is not a regular file, such as a folder, counts as missing.
    if (!QFileInfo(arch).isFile()) {
        r.estado = ResultadoClave::Falta;
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.estado = ResultadoClave::NoSeLee;
        r.detalle = f.errorString();
        return r;
    }
    // The longest valid file is 8 doubled quotes between quotes and a line end; anything much
    // bigger is not a password file and is not read whole.
    constexpr qint64 kMaximo = 256;
    // Reading one byte past the limit detects an oversized file without loading it.
    const QByteArray bytes = f.read(kMaximo + 1);
    if (f.error() != QFileDevice::NoError) {
        r.estado = ResultadoClave::NoSeLee;
        r.detalle = f.errorString();
        return r;
    }
    if (bytes.size() > kMaximo) {
        r.estado = ResultadoClave::Formato;
        return r;
    }
    const QString texto = DecodificaAnsi(bytes);
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty()) {
        r.estado = ResultadoClave::Vacio;
        return r;
    }
    // One quoted field ("" inside stands for a quote), then nothing but blanks and line ends.
    QString guardada;
    bool cerrada = false;
    // Starts after the opening quote; if the text does not begin with a quote, cerrada stays false
    // and the file is rejected as Formato.
    qsizetype i = 1;
    if (limpio.startsWith(u'"')) {
        for (; i < limpio.size(); ++i) {
            const QChar c = limpio.at(i);
            // A line end before the closing quote leaves the field unclosed, so the file is
            // rejected.
            if (c == u'\r' || c == u'\n')
                break;
            if (c == u'"') {
                // Example: the file "ab""cdefg" stores ab"cdefg, eight characters.
                if (i + 1 < limpio.size() && limpio.at(i + 1) == u'"') {
                    guardada.append(c);
                    ++i;
                    continue;
                }
                cerrada = true;
                ++i;
                break;
            }
            guardada.append(c);
        }
    }
    if (!cerrada || !limpio.mid(i).trimmed().isEmpty()) {
        r.estado = ResultadoClave::Formato;
        return r;
    }
    // The checks run in order: format, then length, then each character, so cuenta refers to the
    // first failure only.
    if (guardada.size() != kLargoClave) {
        r.estado = ResultadoClave::Largo;
        r.cuenta = int(guardada.size());
        return r;
    }
    for (qsizetype j = 0; j < guardada.size(); ++j)
        if (!CaracterAdmitido(guardada.at(j))) {
            r.estado = ResultadoClave::Caracter;
            r.cuenta = int(j) + 1;
            return r;
        }
    r.clave = Desenreda(guardada, algoritmo);
    return r;
}

QString MensajeClave(const QString& arch, const ResultadoClave& r,
                     const std::function<QString(int, int)>& texto)
{
    QString motivo;
    switch (r.estado) {
    case ResultadoClave::Ok:
        // Missing and unreadable files are worded without the language texts, so texto is not
        // called for them.
        return {};
    case ResultadoClave::Falta:
        return QStringLiteral("Error en ") + arch;
    case ResultadoClave::NoSeLee:
        return QStringLiteral("Error en ") + arch + QStringLiteral("\n\n") + r.detalle;
    case ResultadoClave::Vacio:
        motivo = texto(0, 61);
        break;
    case ResultadoClave::Formato:
        motivo = texto(0, 62);
        break;
    case ResultadoClave::Largo:
        motivo = texto(0, 63) + u' ' + QString::number(r.cuenta);
        break;
    case ResultadoClave::Caracter:
        motivo = texto(0, 64) + u' ' + QString::number(r.cuenta);
        break;
    }
    return texto(0, 60) + u'\n' + arch + QStringLiteral("\n\n") + motivo + QStringLiteral("\n\n") +
           texto(0, 65);
}

QString LeeContra(const QString& arch, int algoritmo, CanalMensajes& canal)
{
    const ResultadoClave r = LeeArchivoClave(arch, algoritmo);
    if (!r.ok()) {
        // Uses the default texto, so the global language texts must already be loaded.
        canal.avisa(MensajeClave(arch, r), Icono::Aviso);
        return kLeeContraErr;
    }
    return r.clave;
}

bool EscribeContra(const QString& arch, const QString& nueva, int algoritmo, CanalMensajes& canal)
{
    // A file the reader would refuse would keep the program from starting.
    if (nueva.size() != kLargoClave) {
        canal.avisa(Texto(0, 63) + u' ' + QString::number(nueva.size()), Icono::Aviso);
        return false;
    }
    QString guardada(kLargoClave, u' ');
    for (qsizetype i = 0; i < kLargoClave; ++i) {
        QChar c = nueva.at(i);
        if (!CaracterAdmitido(c)) {
            canal.avisa(noAdmitido(c), Icono::Ninguno);
            return false;
        }
        guardada[i] = RevuelveCaracter(c, int(i) + 1, algoritmo);
    }
    // A quote inside the quoted field is written twice.
    QString linea =
        QStringLiteral("\"") + QString(guardada).replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("\"");
    // The scrambled line is written with owner-only access.
    ResultadoArchivo r = GuardaArchivoAnsi(arch, {linea}, {.soloPropietario = true});
    if (!r.ok) {
        canal.avisa(QStringLiteral("Error en ") + arch + QStringLiteral("\n\n") + r.error, Icono::Aviso);
        return false;
    }
    return true;
}

QString NivelDeClave(const QString& tecleada, const QString& claveLectura, const QString& claveEscritura)
{
    // A stored password that is not 8 characters (an emptied or damaged file) never matches.
    auto coincide = [&](const QString& clave) { return clave.size() == kLargoClave && tecleada == clave; };
    // The write password is checked first, so a password equal to both gives "W". kLeeContraErr is
    // 12 characters long, so a password that failed to load never matches.
    if (coincide(claveEscritura))
        return QStringLiteral("W");
    if (coincide(claveLectura))
        return QStringLiteral("R");
    return {};
}

} // namespace kem
