#pragma once

// What the worksheet window tests look at alike: a drawn chart, every tab as a picture, a print.
#include "HojaEstudio.h"
#include "ImpresionHoja.h"
#include "ProcesoPrueba.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QSet>
#include <QTabWidget>

// The colours of an image sampled every 5 pixels: a drawn chart has many, an empty surface one or two.
inline int ColoresDe(const QImage& img)
{
    QSet<QRgb> c;
    for (int y = 0; y < img.height(); y += 5)
        for (int x = 0; x < img.width(); x += 5)
            c.insert(img.pixel(x, y));
    return int(c.size());
}

// The folder pictures and prints of the tests go to (KEM_CAPTURAS, else /tmp).
inline QString CarpetaCapturas()
{
    return qEnvironmentVariable("KEM_CAPTURAS", QStringLiteral("/tmp"));
}

// Every tab of a worksheet saved as "<prefix>-<tab>.png", for looking at.
inline void CapturaPestanas(kem::HojaEstudio& h, const QString& prefijo)
{
    for (int i = 0; i < h.SSTab1->count(); ++i) {
        h.SSTab1->setCurrentIndex(i);
        QApplication::processEvents();
        h.grab().save(CarpetaCapturas() + QStringLiteral("/%1-%2.png").arg(prefijo).arg(i));
    }
}

// Prints a choice (1 report, 2 chart, 3 both) to "<prefix>-<choice>.pdf" and gives the PDF's text;
// "<print failed>" when printing failed.
inline QString ImprimeTexto(kem::HojaEstudio& h, int eleccion, const QString& prefijo)
{
    const QString pdf = CarpetaCapturas() + QStringLiteral("/%1-%2.pdf").arg(prefijo).arg(eleccion);
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(pdf);
    impresora.setPageOrientation(kem::OrientacionDe(eleccion));
    if (!kem::ImprimePaginas(h, eleccion, impresora))
        return QStringLiteral("<print failed>");
    return Ejecuta(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}
