#include "OpcionesImpresion.h"

#include "ArchivoAnsi.h"
#include "LectorCampos.h"

#include <algorithm>
#include <QFileInfo>

namespace kem {

OpcionesImpresion OpcionesImpresion::Predeterminadas(int cuenta)
{
    struct Disposicion
    {
        float alto, margenSup, ancho, margenIzq;
    };
    static const Disposicion tablas[4][4] = {
        {{100, 0, 100, 0}},
        {{50, 0, 100, 0}, {50, 50, 100, 0}},
        {{33, 0, 100, 0}, {33, 33, 100, 0}, {33, 66, 100, 0}},
        {{50, 0, 50, 0}, {50, 0, 50, 50}, {50, 50, 50, 0}, {50, 50, 50, 50}},
    };
    OpcionesImpresion o;
    o.cuenta = std::clamp(cuenta, 1, 4);
    for (int i = 0; i < o.cuenta; ++i) {
        const Disposicion& d = tablas[o.cuenta - 1][i];
        o.ranuras[size_t(i)] = {d.alto, d.margenSup, d.ancho, d.margenIzq, 1, 0, 1};
    }
    return o;
}

OpcionesImpresion LeeOpcionesImpresion(const QString& ruta)
{
    QString contenido;
    if (!QFileInfo(ruta).isFile() || !LeeArchivoAnsi(ruta, contenido).ok)
        return OpcionesImpresion::Predeterminadas();

    LectorCampos lector(contenido);
    auto numero = [&lector](double porOmision) {
        QString campo;
        return lector.siguienteCampo(campo) ? ValorNumerico(campo) : porOmision;
    };
    OpcionesImpresion o = OpcionesImpresion::Predeterminadas();
    o.cuenta = std::clamp(int(numero(1)), 1, 4);
    o.avanzar = int(numero(1));
    for (int i = 0; i < o.cuenta; ++i) {
        OpcionesImpresion::Ranura& r = o.ranuras[size_t(i)];
        r.alto = float(numero(100));
        r.margenSup = float(numero(0));
        r.ancho = float(numero(100));
        r.margenIzq = float(numero(0));
        r.blancoYNegro = int(numero(1));
        r.fondos = int(numero(0));
        r.anchoLineas = int(numero(1));
    }
    return o;
}

QString NumeroImpreso(double valor)
{
    QString t = QString::number(valor, 'g', 7);
    if (t.startsWith(QStringLiteral("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-0.")))
        t.remove(1, 1);
    return (valor < 0 ? QString() : QStringLiteral(" ")) + t + QStringLiteral(" ");
}

bool GuardaOpcionesImpresion(const QString& ruta, const OpcionesImpresion& o, QString* error)
{
    QStringList lineas{NumeroImpreso(o.cuenta), NumeroImpreso(o.avanzar)};
    for (int i = 0; i < o.cuenta; ++i) {
        const OpcionesImpresion::Ranura& r = o.ranuras[size_t(i)];
        for (double v : {double(r.alto), double(r.margenSup), double(r.ancho), double(r.margenIzq),
                         double(r.blancoYNegro), double(r.fondos), double(r.anchoLineas)})
            lineas.append(NumeroImpreso(v));
    }
    ResultadoArchivo res = GuardaArchivoAnsi(ruta, lineas);
    if (!res.ok && error)
        *error = res.error;
    return res.ok;
}

} // namespace kem
