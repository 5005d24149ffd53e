/*
 * Finds a listing template file and parses its tab-separated lines into a PlantillaListado.
 * LeePlantilla opens the file that ArchivoPlantilla picks and hands its UTF-8 text to
 * LeePlantillaDe, which throws ErrorDatos on any line it cannot accept.
 */
#include "PlantillaListado.h"

#include "ErrorDatos.h"
#include "Textos.h"

#include <QFile>
#include <QFileInfo>

namespace kem {

QString ArchivoPlantilla(const QString& ruta)
{
    if (QFileInfo::exists(ruta))
        return ruta;
    // A server template falls back to the common one: KEMRINS1S.RPT becomes KEMRINS1.RPT when that
    // exists; otherwise the path is returned unchanged.
    if (ruta.endsWith(QStringLiteral("S.RPT"), Qt::CaseInsensitive)) {
        const QString comun = ruta.left(ruta.size() - 5) + ruta.right(4);
        if (QFileInfo::exists(comun))
            return comun;
    }
    return ruta;
}

PlantillaListado LeePlantilla(const QString& ruta)
{
    const QString archivo = ArchivoPlantilla(ruta);
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorDatos(kErrArchivoNoEncontrado, Texto(0, 145) + ruta);
    return LeePlantillaDe(QString::fromUtf8(f.readAll()), archivo);
}

PlantillaListado LeePlantillaDe(const QString& texto, const QString& ruta)
{
    PlantillaListado p;
    // Counts every line, blank or comment included, so an error names the file's own line.
    int numero = 0;
    auto mal = [&](const QString& linea) {
        return ErrorDatos(kErrFormatoNoReconocido, ruta + QStringLiteral(" (") + QString::number(numero) +
                                                       QStringLiteral("): ") + linea);
    };
    for (QString linea : texto.split(u'\n')) {
        ++numero;
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        if (linea.trimmed().isEmpty() || linea.trimmed().startsWith(u'#'))
            continue;
        const QStringList c = linea.split(u'\t');
        // Keys are case-insensitive; missing fields read as empty text.
        const QString clave = c[0].trimmed().toLower();
        auto campo = [&](int i) { return i < c.size() ? c[i].trimmed() : QString(); };
        if (clave == u"orientacion") {
            p.horizontal = campo(1).toLower() == u"horizontal";
        } else if (clave == u"letra") {
            bool ok = false;
            p.letra = campo(1).toDouble(&ok);
            // The letter size must be a number from 4 to 20.
            if (!ok || p.letra < 4 || p.letra > 20)
                throw mal(linea);
        } else if (clave == u"titulo") {
            p.titulos.append(campo(1));
        } else if (clave == u"columna") {
            ColumnaPlantilla col;
            col.campo = campo(1);
            col.titulo = campo(2);
            bool ok = false;
            col.ancho = campo(3).toDouble(&ok);
            // A column needs a TABLE.COLUMN name with exactly one dot and a positive width; format
            // and suma are optional.
            if (col.campo.count(u'.') != 1 || !ok || col.ancho <= 0)
                throw mal(linea);
            col.formato = campo(4);
            col.suma = campo(5).toLower() == u"suma";
            p.columnas.append(col);
        } else if (clave == u"grupo") {
            p.grupo = campo(1);
            p.tituloGrupo = campo(2);
            if (p.grupo.count(u'.') != 1)
                throw mal(linea);
        } else if (clave == u"total") {
            p.total = campo(1);
        } else if (clave == u"seleccion") {
            p.seleccion = campo(1);
        } else if (clave == u"pie") {
            p.pies.append(campo(1));
        } else {
            // An unknown key is an error, not ignored.
            throw mal(linea);
        }
    }
    // A template without columns is rejected, reported with the last line count and no line text.
    if (p.columnas.isEmpty())
        throw mal(QString());
    return p;
}

} // namespace kem
