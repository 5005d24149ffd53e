#include "Criterios.h"

#include "ArchivoAnsi.h"
#include "EstadoGlobal.h"
#include "LectorCampos.h"

#include <cmath>
#include <QFileInfo>

namespace kem {

namespace {

ErrorArchivo faltaDato(const QString& ruta)
{
    return {kErrFinDeArchivo, QStringLiteral("Input past end of file: ") + ruta};
}

// A field that is not what the file must hold there.
ErrorArchivo malDato(const QString& ruta, int linea, const QString& que)
{
    return {kErrTipo, QStringLiteral("Type mismatch: ") + ruta + QStringLiteral(", line ") +
                          QString::number(linea) + QStringLiteral(": ") + que};
}

} // namespace

ErrorArchivo LeeCriterios(const QString& ruta, Criterios& c)
{
    if (!QFileInfo(ruta).isFile())
        return {kErrNoEncontrado, QStringLiteral("File not found: ") + ruta};
    QString contenido;
    ResultadoArchivo leido = LeeArchivoAnsi(ruta, contenido);
    if (!leido.ok)
        return {kErrAcceso,
                QStringLiteral("Path/File access error: ") + ruta + QStringLiteral(": ") + leido.error};

    LectorCampos lector(contenido);
    QString campo;
    if (!lector.siguienteCampo(campo))
        return faltaDato(ruta);
    bool ok = false;
    const int n = campo.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return malDato(ruta, lector.lineaCampo(), u'"' + campo + QStringLiteral("\" is not a row count"));

    Criterios leidos;
    for (int i = 0; i < n; ++i) {
        FilaCriterio fila;
        if (!lector.siguienteCampo(fila.textoLimite))
            return faltaDato(ruta);
        const int lineaLimite = lector.lineaCampo();
        if (!lector.siguienteCampo(fila.disposicion))
            return faltaDato(ruta);
        // The limit is a finite number and nothing else ("nan", "abc" and "12abc" are refused).
        bool numero = false;
        fila.limite = fila.textoLimite.trimmed().toDouble(&numero);
        if (!numero || !std::isfinite(fila.limite))
            return malDato(ruta, lineaLimite,
                           QStringLiteral("the limit \"") + fila.textoLimite +
                               QStringLiteral("\" is not a number"));
        leidos.filas.append(fila);
    }
    if (!lector.siguienteCampo(leidos.base))
        return faltaDato(ruta);
    const QString base = leidos.base.trimmed().toUpper();
    if (base != kBaseTolerancia && base != kBaseVariacionTotal)
        return malDato(ruta, lector.lineaCampo(),
                       QStringLiteral("the basis \"") + leidos.base + QStringLiteral("\" is neither \"") +
                           kBaseTolerancia + QStringLiteral("\" nor \"") + kBaseVariacionTotal + u'"');
    leidos.base = base;
    c = leidos;
    return {};
}

ErrorArchivo LeeCriteriosDe(const EstadoGlobal& estado, Criterios& c)
{
    return LeeCriterios(estado.RutaConfig + kArchivoCriterios, c);
}

QString BaseVigente(const EstadoGlobal& estado, const Criterios& c, const ErrorArchivo& error)
{
    return error.hay() ? estado.BaseCriterio : c.base;
}

double LimiteTecleado(const QString& texto)
{
    const double v = ValorNumerico(texto);
    return std::isfinite(v) ? v : 0.0;
}

QString TextoLimite(double limite)
{
    return QString::number(limite, 'f', QLocale::FloatingPointShortest);
}

ErrorArchivo GuardaCriterios(const QString& ruta, const Criterios& c)
{
    auto entreComillas = [](QString t) {
        // A quote or a line break would end the field early when the file is read back.
        t.replace(u'"', u'\'');
        t.replace(u'\r', u' ');
        t.replace(u'\n', u' ');
        return QStringLiteral("\"") + t + QStringLiteral("\"");
    };
    QStringList lineas{QString::number(c.filas.size())};
    for (const FilaCriterio& f : c.filas)
        lineas.append(TextoLimite(f.limite) + QStringLiteral(",") + entreComillas(f.disposicion));
    lineas.append(entreComillas(c.base));
    ResultadoArchivo r = GuardaArchivoAnsi(ruta, lineas);
    if (!r.ok)
        return {kErrAcceso,
                QStringLiteral("Path/File access error: ") + ruta + QStringLiteral(": ") + r.error};
    return {};
}

quint32 ColorClase(int clase)
{
    if (clase == 1)
        return kColorBueno;
    if (clase == 2)
        return kColorDudoso;
    return kColorMalo;
}

Clasificacion ClasificaPorcentaje(double v, const Criterios& c)
{
    for (qsizetype i = 0; i < c.filas.size(); ++i)
        if (v <= c.filas[i].limite)
            return {int(i) + 1, c.filas[i].disposicion.trimmed(), ColorClase(int(i) + 1)};
    return {int(c.filas.size()) + 1, QString(), kColorMalo};
}

} // namespace kem
