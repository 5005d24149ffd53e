/*
 * Reads, limits and writes the chart print options, kept as a text file of numbers, one per line:
 * the chart count, the advance-page check, then seven values for each slot. Predeterminadas builds
 * the preset layout for a count. LeeOpcionesImpresion starts from that preset and replaces each
 * value with the file's field when the field has a leading number, then runs every slot through
 * LimitaRanura. GuardaOpcionesImpresion writes the same order with NumeroImpreso, so a saved file
 * reads back the same way. RectanguloRanura turns a slot's percentages into a rectangle on the
 * page.
 */
#include "OpcionesImpresion.h"

#include "ArchivoAnsi.h"
#include "LectorCampos.h"

#include <algorithm>
#include <cmath>
#include <QFileInfo>
#include <QRegularExpression>

namespace kem {

namespace {

// The leading number of a field; false when it has none.
bool NumeroDe(const QString& campo, double& valor)
{
    // The pattern only checks that the field starts with a digit or ".digit", after an optional
    // sign. ValorNumerico then converts the field, so "12abc" counts as 12, while "abc" or "."
    // gives false and the caller keeps its default.
    static const QRegularExpression inicio(QStringLiteral(R"(^\s*[-+]?(\d|\.\d))"));
    if (!inicio.match(campo).hasMatch())
        return false;
    valor = ValorNumerico(campo);
    return !std::isnan(valor);
}

int Entero(double valor, int minimo, int maximo)
{
    if (std::isnan(valor))
        return minimo;
    return int(std::clamp(valor, double(minimo), double(maximo)));
}

} // namespace

OpcionesImpresion OpcionesImpresion::Predeterminadas(int cuenta)
{
    struct Disposicion
    {
        float alto, margenSup, ancho, margenIzq;
    };
    // Row cuenta-1 holds the layouts for that count, in the order alto, margenSup, ancho,
    // margenIzq. Unused entries stay zero and are never read, because the loop stops at cuenta.
    // Four charts make a 2x2 grid of 50 % quarters.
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
        // Every preset slot prints in black and white, without backgrounds, with line width 1.
        o.ranuras[size_t(i)] = {d.alto, d.margenSup, d.ancho, d.margenIzq, 1, 0, 1};
    }
    return o;
}

OpcionesImpresion::Ranura LimitaRanura(OpcionesImpresion::Ranura r)
{
    auto limita = [](float v, float minimo, float maximo) {
        return std::isnan(v) ? minimo : std::clamp(v, minimo, maximo);
    };
    r.alto = limita(r.alto, 20, 100);
    r.ancho = limita(r.ancho, 20, 100);
    r.margenSup = limita(r.margenSup, 0, 80);
    r.margenIzq = limita(r.margenIzq, 0, 80);
    // The sizes are limited first and the margins give way, so alto 70 with margenSup 50 keeps the
    // height and lowers the top margin to 30.
    if (r.margenSup + r.alto > 100)
        r.margenSup = 100 - r.alto;
    if (r.margenIzq + r.ancho > 100)
        r.margenIzq = 100 - r.ancho;
    return r;
}

int LimitaCuenta(double valor)
{
    return Entero(valor, 1, 4);
}

int LimitaAnchoLineas(double valor)
{
    return Entero(valor, 1, 99);
}

QRectF RectanguloRanura(const OpcionesImpresion::Ranura& r, const QSizeF& pagina)
{
    // The page is shrunk by 0.5 and every point shifted by 0.25. On a page 100 wide, a slot with
    // margenIzq 50 and ancho 50 spans x from 0.25+49.75=50 to 0.25+99.5=99.75.
    const double ancho = pagina.width() - 0.5, alto = pagina.height() - 0.5;
    const QPointF a(0.25 + r.margenIzq / 100.0 * ancho, 0.25 + r.margenSup / 100.0 * alto);
    const QPointF b(0.25 + (r.margenIzq + r.ancho) / 100.0 * ancho,
                    0.25 + (r.margenSup + r.alto) / 100.0 * alto);
    return {a, b};
}

OpcionesImpresion LeeOpcionesImpresion(const QString& ruta)
{
    QString contenido;
    // A missing or unreadable file gives the one-chart preset, not an error.
    if (!QFileInfo(ruta).isFile() || !LeeArchivoAnsi(ruta, contenido).ok)
        return OpcionesImpresion::Predeterminadas();

    LectorCampos lector(contenido);
    // Each call consumes the next field, so the calls below must stay in the saved order. A
    // missing field and a field with no leading number both give porOmision.
    auto numero = [&lector](double porOmision) {
        QString campo;
        double v = 0;
        return lector.siguienteCampo(campo) && NumeroDe(campo, v) ? v : porOmision;
    };
    auto porciento = [&numero](float porOmision) {
        // The bound of ±1000 only keeps the value in float range; LimitaRanura applies the slot
        // ranges afterwards.
        return float(std::clamp(numero(porOmision), -1000.0, 1000.0));
    };
    // The count is read first and picks the preset whose values stand in for any missing slot
    // field.
    OpcionesImpresion o = OpcionesImpresion::Predeterminadas(LimitaCuenta(numero(1)));
    o.avanzar = Entero(numero(1), 0, 1);
    for (int i = 0; i < o.cuenta; ++i) {
        OpcionesImpresion::Ranura& r = o.ranuras[size_t(i)];
        r.alto = porciento(r.alto);
        r.margenSup = porciento(r.margenSup);
        r.ancho = porciento(r.ancho);
        r.margenIzq = porciento(r.margenIzq);
        r.blancoYNegro = Entero(numero(r.blancoYNegro), 0, 1);
        r.fondos = Entero(numero(r.fondos), 0, 1);
        r.anchoLineas = LimitaAnchoLineas(numero(r.anchoLineas));
        r = LimitaRanura(r);
    }
    return o;
}

QString NumeroImpreso(double valor)
{
    // Seven significant digits are written, and the zero before the point is dropped, so 0.5
    // writes " .5 " and -0.25 writes "-.25 ".
    QString t = QString::number(valor, 'g', 7);
    if (t.startsWith(QStringLiteral("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-0.")))
        t.remove(1, 1);
    // Non-negative numbers get a blank where the sign would go, and every number ends with a
    // blank.
    return (valor < 0 ? QString() : QStringLiteral(" ")) + t + QStringLiteral(" ");
}

bool GuardaOpcionesImpresion(const QString& ruta, const OpcionesImpresion& o, QString* error)
{
    // Only the first cuenta slots are written, giving 2 + 7*cuenta lines in the order
    // LeeOpcionesImpresion reads them.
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
