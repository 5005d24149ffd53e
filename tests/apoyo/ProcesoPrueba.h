#pragma once

// Runs a tool of the machine (pdftotext, pdfinfo, pdftoppm) and gives its standard output; a tool
// that fails or does not end within a minute gives "<tool failed>", which no check matches.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString Ejecuta(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}
