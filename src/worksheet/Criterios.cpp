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
        return {kErrTipo, QStringLiteral("Type mismatch: ") + ruta + QStringLiteral(": \"") + campo +
                              QStringLiteral("\" is not a row count")};

    Criterios leidos;
    for (int i = 0; i < n; ++i) {
        FilaCriterio fila;
        if (!lector.siguienteCampo(fila.textoLimite) || !lector.siguienteCampo(fila.disposicion))
            return faltaDato(ruta);
        fila.limite = ValorNumerico(fila.textoLimite);
        leidos.filas.append(fila);
    }
    if (!lector.siguienteCampo(leidos.base))
        return faltaDato(ruta);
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
