#include "Contrasenas.h"

#include "ArchivoAnsi.h"
#include "LectorCampos.h"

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
    int codigo = c.unicode() + desplazamiento(posicion, algoritmo);
    if (codigo >= 127)
        codigo -= 94;
    return QChar(codigo);
}

QChar DesenredaCaracter(QChar c, int posicion, int algoritmo)
{
    int codigo = int(c.unicode()) - desplazamiento(posicion, algoritmo);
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

QString LeeContra(const QString& arch, int algoritmo, CanalMensajes& canal)
{
    QString contenido;
    if (!QFileInfo(arch).isFile() || !LeeArchivoAnsi(arch, contenido).ok) {
        canal.avisa(QStringLiteral("Error en ") + arch, Icono::Aviso);
        return kLeeContraErr;
    }
    LectorCampos lector(contenido);
    lector.comillasDobles(true);
    QString guardada;
    lector.siguienteCampo(guardada);
    QString clave;
    for (qsizetype i = 0; i < guardada.size(); ++i) {
        QChar c = guardada.at(i);
        if (!CaracterAdmitido(c))
            canal.avisa(noAdmitido(c), Icono::Ninguno);
        clave.append(DesenredaCaracter(c, int(i) + 1, algoritmo));
    }
    return clave;
}

bool EscribeContra(const QString& arch, const QString& nueva, int algoritmo, CanalMensajes& canal)
{
    QString guardada(kLargoClave, u' ');
    for (qsizetype i = 0; i < nueva.size() && i < kLargoClave; ++i) {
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
    if (coincide(claveEscritura))
        return QStringLiteral("W");
    if (coincide(claveLectura))
        return QStringLiteral("R");
    return {};
}

} // namespace kem
