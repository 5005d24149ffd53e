// Measures printing the "both" page of a 3 x 10 x 3 study of each variables method to PDF: the time
// of each print (median and maximum of 10) and the file's size.
//   banco_impresion
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "HojaEstudio.h"
#include "ImpresionHoja.h"
#include "KemEstuX.h"
#include "VentanasPrueba.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QTabWidget>

using namespace kem;

int main(int argc, char** argv)
{
    // The offscreen platform lets the widgets be built and printed without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    if (!AbreProgramaPrueba(carpeta, g, db))
        return 1;
    QStringList mensajes;
    RespondeMensajes(mensajes);
    g.NombreEmpresa = QStringLiteral("Metalúrgica del Norte");
    // The same study is built, filled and printed once for each of the methods L, A and C.
    for (const QString metodo : {QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("C")}) {
        auto h =
            CreaHojaEstudio(g, db, QStringLiteral("ESTU"), metodo, {QStringLiteral("Alta"), {}}, nullptr);
        h->Text1[0]->setText(QStringLiteral("B-1"));
        h->Text1[14]->setText(QStringLiteral("3"));
        h->Text1[15]->setText(QStringLiteral("10"));
        // Field 16 exists only for some methods and is set only where it does.
        if (h->Text1.contains(16))
            h->Text1[16]->setText(QStringLiteral("3"));
        h->SSTab1->setCurrentIndex(1);
        // Readings are fed in the sheet's reading order as 2 + 0.001 * ((i * 37) % 101); for
        // example, i = 3 gives 111 % 101 = 10, which is 2.0100.
        for (int i = 0, n = int(h->OrdenLectura().size()); i < n; ++i)
            h->RecibeLectura(QString::number(2 + 0.001 * ((i * 37) % 101), 'f', 4));
        h->BCalculo_Click();
        const QString pdf = carpeta->programa() + QStringLiteral("ambos.pdf");
        QVector<double> ms;
        for (int i = 0; i < 10; ++i) {
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(pdf);
            // The same page selection, 3, sets the orientation here and the pages printed below.
            impresora.setPageOrientation(OrientacionDe(3));
            QElapsedTimer t;
            t.start();
            if (!ImprimePaginas(*h, 3, impresora))
                return 1;
            ms.append(t.nsecsElapsed() / 1e6);
        }
        // After sorting the ten times, index 5 is the median and the last entry is the maximum.
        std::sort(ms.begin(), ms.end());
        std::printf("%s: both-page to PDF median %.0f ms, max %.0f ms, %lld KB\n", qPrintable(metodo),
                    ms[ms.size() / 2], ms.last(), QFileInfo(pdf).size() / 1024);
    }
    CierraProgramaPrueba(carpeta, g, db);
    return 0;
}
