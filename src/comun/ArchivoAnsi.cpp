/*
 * Converts text between QString and Windows-1252 bytes, and reads and writes whole files in that
 * encoding. Reading decodes the entire file, and PartirLineas then splits it at any line end.
 * Writing encodes each line, ends it with CR LF, and replaces the file through QSaveFile, so a
 * failed write leaves the old file in place. If the codec is unavailable, both directions fall
 * back to Latin-1.
 */
#include "ArchivoAnsi.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kem {

QString DecodificaAnsi(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252");
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray CodificaAnsi(const QString& texto, bool* perdida)
{
    QStringEncoder enc("windows-1252");
    if (perdida)
        *perdida = false;
    if (!enc.isValid())
        return texto.toLatin1();
    QByteArray salida;
    salida.reserve(texto.size());
    // Encode character by character so that an unmappable one is noticed.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is encoded as one character, so a character outside the Basic
        // Multilingual Plane becomes one '?', not two.
        qsizetype largo = (texto.at(i).isHighSurrogate() && i + 1 < texto.size()) ? 2 : 1;
        QByteArray b = enc.encode(QStringView(texto).mid(i, largo));
        // An empty result is also treated as unmappable.
        if (enc.hasError() || b.isEmpty()) {
            enc = QStringEncoder("windows-1252"); // the error state sticks otherwise
            salida.append('?');
            if (perdida)
                *perdida = true;
        } else {
            salida.append(b);
        }
        // Skips the low surrogate just encoded together with its high one.
        i += largo - 1;
    }
    return salida;
}

ResultadoArchivo LeeArchivoAnsi(const QString& ruta, QString& contenido)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {false, f.errorString()};
    contenido = DecodificaAnsi(f.readAll());
    // Catches a read that fails after the file opened.
    if (f.error() != QFileDevice::NoError)
        return {false, f.errorString()};
    return {true, {}};
}

QStringList PartirLineas(const QString& contenido)
{
    QStringList lineas;
    qsizetype inicio = 0;
    const qsizetype n = contenido.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = contenido.at(i);
        // For example, "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "", "b"; an empty text
        // gives no lines.
        if (c == u'\r' || c == u'\n') {
            lineas.append(contenido.mid(inicio, i - inicio));
            if (c == u'\r' && i + 1 < n && contenido.at(i + 1) == u'\n')
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n)
        lineas.append(contenido.mid(inicio));
    return lineas;
}

ResultadoArchivo GuardaArchivoAnsi(const QString& ruta, const QStringList& lineas, OpcionesEscritura opciones)
{
    QByteArray datos;
    for (const QString& l : lineas) {
        datos.append(CodificaAnsi(l));
        datos.append("\r\n");
    }
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return {false, f.errorString()};
    if (opciones.soloPropietario)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(datos) != datos.size()) {
        QString e = f.errorString();
        // Cancelling on a short write keeps the existing file unchanged.
        f.cancelWriting();
        return {false, e};
    }
    if (!f.commit())
        return {false, f.errorString()};
    return {true, {}};
}

} // namespace kem
