#include "EstudioJson.h"

#include "GraficasMR.h"
#include "Hoja.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

namespace kem {

void FallaKemcalc(const QString& mensaje)
{
    throw ErrorKemcalc{mensaje};
}

namespace {

[[noreturn]] void Falla(const QString& mensaje)
{
    FallaKemcalc(mensaje);
}

QString Comillas(const QString& t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

int CuentaKemcalc(const RegistroJson& r, const QString& campo, const QString& nombre, int minimo, int maximo)
{
    const QString texto = r.TextoDe(campo);
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        Falla(QStringLiteral("%1 (%2) %3 is not a number").arg(nombre, campo, Comillas(texto)));
    const int n = CuentaTecleada(texto);
    if (n < minimo || n > maximo)
        Falla(QStringLiteral("%1 (%2) %3 out of range %4..%5")
                  .arg(nombre, campo, Comillas(texto))
                  .arg(minimo)
                  .arg(maximo));
    return n;
}

namespace {

// "yyyy-MM-dd", alone or as the start of an ISO date-time.
QDate Fecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QDate f = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!f.isValid() || (t.size() > 10 && t[10] != u'T' && t[10] != u' '))
        Falla(QStringLiteral("ESTUFECHA %1 is not a date (yyyy-MM-dd)").arg(Comillas(t)));
    return f;
}

} // namespace

RegistroJson RegistroJson::Lee(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        Falla(QStringLiteral("not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        Falla(QStringLiteral("the study must be one JSON object"));
    RegistroJson r;
    const QJsonObject o = doc.object();
    for (auto i = o.begin(); i != o.end(); ++i)
        r.campos_.insert(i.key().toUpper(), i.value());
    return r;
}

bool RegistroJson::Tiene(const QString& campo) const
{
    const QJsonValue v = campos_.value(campo.toUpper());
    return !v.isUndefined() && !v.isNull();
}

QString RegistroJson::TextoDe(const QString& campo) const
{
    const QJsonValue v = campos_.value(campo.toUpper());
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.isUndefined() || v.isNull())
        return {};
    Falla(QStringLiteral("%1 must be a text or a number").arg(campo));
}

QVariant RegistroJson::LecturaDe(const QString& campo) const
{
    const QJsonValue v = campos_.value(campo.toUpper());
    if (v.isDouble())
        return v.toDouble();
    if (v.isUndefined() || v.isNull())
        return {};
    Falla(QStringLiteral("reading %1 is not a number").arg(campo));
}

EncabezadoDatos EncabezadoKemcalc(const RegistroJson& r)
{
    EncabezadoDatos e;
    e.instrumento = r.TextoDe(QStringLiteral("ESTUINSTR")).leftJustified(15, u' ', true) + u' ';
    e.producto = r.TextoDe(QStringLiteral("ESTUPRODU"));
    e.caracteristica = r.TextoDe(QStringLiteral("ESTUCARAC"));
    e.unidades = r.TextoDe(QStringLiteral("ESTUUNIDA"));
    e.numero = r.TextoDe(QStringLiteral("ESTUNUMER"));
    e.fecha = Fecha(r.TextoDe(QStringLiteral("ESTUFECHA")));
    return e;
}

EstudioEvaluado Evalua(const RegistroJson& r, const Criterios* criterios)
{
    using Evaluador = EstudioEvaluado (*)(const RegistroJson&, const Criterios*);
    static const QMap<QString, Evaluador> kMetodos{
        {QStringLiteral("C"), &EvaluaRangos}, {QStringLiteral("L"), &EvaluaMR},
        {QStringLiteral("A"), &EvaluaAnova},  {QStringLiteral("AC"), nullptr},
        {QStringLiteral("AR"), nullptr},      {QStringLiteral("AL"), nullptr}};
    const QString metodo = r.Tiene(QStringLiteral("ESTUMETOD"))
                               ? r.TextoDe(QStringLiteral("ESTUMETOD")).trimmed().toUpper()
                               : QStringLiteral("L");
    if (!kMetodos.contains(metodo))
        Falla(QStringLiteral("unknown method %1").arg(Comillas(metodo)));
    const Evaluador evalua = kMetodos.value(metodo);
    if (!evalua)
        Falla(QStringLiteral("unsupported method %1 (kemcalc evaluates the variables methods C, L and A)")
                  .arg(Comillas(metodo)));
    return evalua(r, criterios);
}

EstudioEvaluado EvaluaMR(const RegistroJson& r, const Criterios* criterios)
{
    EntradaMR entrada;
    entrada.operadores = r.TextoDe(QStringLiteral("ESTUNOPER"));
    entrada.muestras = r.TextoDe(QStringLiteral("ESTUNMUES"));
    entrada.intentos = r.TextoDe(QStringLiteral("ESTUNINTE"));
    entrada.tolerancia = r.TextoDe(QStringLiteral("ESTUTOLER"));
    entrada.nSigma = r.TextoDe(QStringLiteral("ESTUNSIGM"));
    entrada.decimales = r.TextoDe(QStringLiteral("ESTUDECIM"));
    const int n =
        CuentaKemcalc(r, QStringLiteral("ESTUNOPER"), QStringLiteral("operators"), 1, mr::kMaxOperadores);
    CuentaKemcalc(r, QStringLiteral("ESTUNMUES"), QStringLiteral("parts"), 1, mr::kMaxPartes);
    const int t = CuentaKemcalc(r, QStringLiteral("ESTUNINTE"), QStringLiteral("trials"), mr::kMinIntentos,
                                mr::kMaxIntentos);

    EstudioEvaluado e;
    e.encabezado = EncabezadoKemcalc(r);
    DimensionaTablaMR(e.celdas, n, t);
    // Every reading the grid loads must be a number (or missing): LecturaDe refuses anything else.
    CargaLecturasMR(e.celdas, n, t, [&](const QString& campo) { return r.LecturaDe(campo); });
    const ResultadoMR res = RecalculaMR(e.celdas, entrada, criterios);
    e.etiquetas = res.etiquetas;
    e.dibuja = [res](LienzoGraf& l, const QString& nombre,
                     const EstudioEvaluado& est) -> std::optional<bool> {
        const std::optional<GraficaMR> g = GraficaMRDeNombre(nombre);
        if (!g)
            return std::nullopt;
        DatosGraficaMR d;
        d.celdas = &est.celdas;
        d.operadores = res.operadores;
        d.partes = res.partes;
        d.intentos = res.intentos;
        d.decimales = res.decimales;
        d.encabezado = est.encabezado;
        return DibujaGraficaMR(l, *g, d);
    };
    return e;
}

QByteArray SalidaJson(const EstudioEvaluado& e)
{
    QJsonObject o;
    for (auto i = e.etiquetas.begin(); i != e.etiquetas.end(); ++i)
        o.insert(i.key(), i.value());
    QJsonArray tabla;
    for (int f = e.celdas.FilaMin(); f <= e.celdas.FilaMax(); ++f) {
        QJsonArray fila;
        for (int c = e.celdas.ColMin(); c <= e.celdas.ColMax(); ++c)
            fila.append(e.celdas.Celda(f, c));
        tabla.append(fila);
    }
    o.insert(QStringLiteral("Tabla"), tabla);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace kem
