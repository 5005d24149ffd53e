// Worksheet pages printed to PDF for one study of each method: the report, the chart and the
// both-page read back as text and as pictures (golden pages), and the chart slots in turn. A
// worksheet on a longer plan of tabs prints every one of them.
#include "EstadoGlobal.h"
#include "HojaEstudio.h"
#include "ImpresionHoja.h"
#include "KemEstuX.h"
#include "Metodos.h"
#include "ProcesoPrueba.h"
#include "RejillaHoja.h"
#include "VentanasPrueba.h"

#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kem;

namespace {

// The page drawn as a picture, at a low resolution.
QImage Pagina(const QString& pdf, int ppp, bool gris)
{
    const QString base = pdf + QStringLiteral(".pagina");
    QStringList a{QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-png"),
                  QStringLiteral("-singlefile")};
    if (gris)
        a << QStringLiteral("-gray");
    Ejecuta(QStringLiteral("pdftoppm"), a << pdf << base);
    return QImage(base + QStringLiteral(".png"));
}

// Mean absolute difference of two grey pictures of the same size, 0..255.
double Diferencia(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8),
                 y = b.convertToFormat(QImage::Format_Grayscale8);
    double suma = 0;
    for (int f = 0; f < x.height(); ++f)
        for (int c = 0; c < x.width(); ++c)
            suma += std::abs(int(x.constScanLine(f)[c]) - int(y.constScanLine(f)[c]));
    return suma / (double(x.width()) * x.height());
}

// The largest difference between the colour channels of any pixel: 0 for black, white and greys.
int Color(const QImage& img)
{
    int mayor = 0;
    for (int f = 0; f < img.height(); ++f)
        for (int c = 0; c < img.width(); ++c) {
            const QColor p = img.pixelColor(c, f);
            mayor = std::max({mayor, std::abs(p.red() - p.green()), std::abs(p.green() - p.blue()),
                              std::abs(p.red() - p.blue())});
        }
    return mayor;
}

// A worksheet of the average and range method on a plan of its own: every results or other tab
// shows a mark, the chart draws one, and each histogram tab is a further chart surface that draws
// the mark of its tab.
class HojaLarga : public HojaEstudio
{
public:
    HojaLarga(EstadoGlobal& g, QSqlDatabase db, const QVector<RolPestana>& plan)
        : HojaEstudio(g, std::move(db), Piezas(plan), {QStringLiteral("Alta"), {}})
    {
        for (int i = 0; i < plan.size(); ++i)
            if (plan[i] == RolPestana::Resultados || plan[i] == RolPestana::Otra) {
                auto* v = new QVBoxLayout(PaginaPestana(i));
                v->addWidget(new QLabel(Marca(i), PaginaPestana(i)));
                v->addStretch(1);
            }
        Inicia();
    }
    static QString Marca(int pestana) { return QStringLiteral("MARCA-%1").arg(pestana); }
    static QString MarcaGrafica() { return QStringLiteral("MARCA-GRAFICA"); }

    QVector<PestanaImpresa> PestanasImpresas() const override
    {
        QVector<PestanaImpresa> p = HojaEstudio::PestanasImpresas();
        for (int i = 0; i < p.size(); ++i)
            if (p[i].rol == RolPestana::Histograma)
                p[i].grafica = [i](LienzoGraf& l) {
                    l.TextoIzq(100, 100, Marca(i), Qt::black);
                    return true;
                };
        return p;
    }

private:
    static PiezasHoja Piezas(const QVector<RolPestana>& plan)
    {
        PiezasHoja p = MetodoDeCodigo(QStringLiteral("ESTU"), QStringLiteral("L"))->Piezas();
        p.definicion.pestanas.clear();
        for (RolPestana r : plan)
            p.definicion.pestanas.append({r, 23});
        p.graficas = {{QStringLiteral("Marca"), {}, [](LienzoGraf& l, const DatosGrafica&) {
                           l.TextoIzq(100, 100, MarcaGrafica(), Qt::black);
                           return true;
                       }}};
        p.graficaPorOmision = 0;
        return p;
    }
};

} // namespace

class PruebaImpresion : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;

    // A study of 3 operators, 10 parts, 3 trials with its readings along the reading order.
    std::unique_ptr<HojaEstudio> estudio(const QString& metodo)
    {
        auto h = CreaHojaEstudio(g, db, "ESTU", metodo, {QStringLiteral("Alta"), {}}, nullptr);
        h->Text1[0]->setText("P-" + metodo);
        h->Text1[3]->setText("Laura Ibarra");
        h->Text1[7]->setText("0.5");
        h->Text1[14]->setText("3");
        h->Text1[15]->setText("10");
        if (h->Text1.contains(16))
            h->Text1[16]->setText("3");
        h->SSTab1->setCurrentIndex(1);
        const int pasos = int(h->OrdenLectura().size());
        for (int i = 0; i < pasos; ++i) {
            const PasoLectura p = h->OrdenLectura()[h->Paso() - 1];
            const double v =
                2 + 0.01 * p.parte * p.parte + 0.003 * p.operador + 0.001 * ((p.intento + p.parte) % 3);
            h->RecibeLectura(QString::number(v, 'f', 4));
        }
        h->BCalculo_Click();
        h->SSTab1->setCurrentIndex(0);
        return h;
    }

    QString imprime(HojaEstudio& h, int eleccion)
    {
        const QString pdf = carpeta->programa() + QStringLiteral("pagina-%1.pdf").arg(eleccion);
        QFile::remove(pdf);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(pdf);
        impresora.setPageOrientation(OrientacionDe(eleccion));
        return ImprimePaginas(h, eleccion, impresora) ? pdf : QString();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        carpeta->escribe("KEMCRITE.VDK",
                         "3\r\n10,\"Aceptable\"\r\n30,\"Condicional\"\r\n9999999,\"Rechazo\"\r\n\"VT\"\r\n");
        g.NombreEmpresa = QStringLiteral("Metalúrgica del Norte");
        mensajes.clear();
        RespondeMensajes(mensajes);
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void paginasDeCadaMetodo_data()
    {
        QTest::addColumn<QString>("metodo");
        // Readings of variables; the attribute worksheets print in their own tests.
        for (const MetodoEstudio& m : Metodos())
            if (m.tabla == u"ESTU" && m.grupo == 0 && HayHojaDe("ESTU", m.codigo))
                QTest::newRow(qPrintable(m.ventana)) << m.codigo;
    }
    // The report and the both-page are text and lines: the company, the study, a reading and a
    // result can be read back, and no picture is embedded; one page in the choice's orientation.
    void paginasDeCadaMetodo()
    {
        QFETCH(QString, metodo);
        auto h = estudio(metodo);
        QVERIFY(!h->Diagnostico->text().isEmpty());
        const ArregloCeldas& c = h->celdas();
        QString lectura;
        for (int f = c.FilaMin(); f <= c.FilaMax() && lectura.isEmpty(); ++f)
            if (h->celdas().Celda(f, 3).contains(u'.'))
                lectura = h->Table2->TextoMostrado(f, 3);
        QVERIFY(!lectura.isEmpty());
        for (int eleccion : {1, 2, 3}) {
            const QString pdf = imprime(*h, eleccion);
            QVERIFY(!pdf.isEmpty());
            const QString info = Ejecuta("pdfinfo", {pdf});
            QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
            const QRegularExpressionMatch tam =
                QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
            QVERIFY(tam.hasMatch());
            if (eleccion == 1)
                QVERIFY(tam.captured(1).toDouble() < tam.captured(2).toDouble());
            if (eleccion == 3)
                QVERIFY(tam.captured(1).toDouble() > tam.captured(2).toDouble());
            if (eleccion == 2)
                continue;
            const QString texto = Ejecuta("pdftotext", {pdf, "-"});
            for (const QString& s :
                 {g.NombreEmpresa, "P-" + metodo, QString("Laura Ibarra"), lectura, h->Diagnostico->text()})
                QVERIFY2(texto.contains(s),
                         qPrintable(QString::number(eleccion) + ": " + s + "\n" + texto.left(700)));
            const QString imagenes = Ejecuta("pdfimages", {"-list", pdf});
            QCOMPARE(imagenes.split(u'\n', Qt::SkipEmptyParts).size(), 2); // the heading lines only
            QVERIFY(QFileInfo(pdf).size() < 300 * 1024);
        }

        // Golden page: the both-page at 30 dpi, compared with a tolerance.
        const QImage ambos = Pagina(imprime(*h, 3), 30, true);
        QVERIFY(!ambos.isNull());
        const QString dorada = QStringLiteral(KEM_CORPUS "/paginas/%1-ambos.png").arg(metodo);
        if (qEnvironmentVariableIsSet("KEM_CORPUS_ESCRIBE"))
            QVERIFY(ambos.save(dorada));
        const double d = Diferencia(ambos, QImage(dorada));
        qInfo("%s both-page differs from its golden page by %.3f", qPrintable(metodo), d);
        QVERIFY2(d < 1, qPrintable(QString::number(d)));
    }

    void cadaPestanaDelPlan_data()
    {
        using R = RolPestana;
        QTest::addColumn<QVector<RolPestana>>("plan");
        QTest::addColumn<int>("cuenta");           // charts per page
        QTest::addColumn<QVector<int>>("paginas"); // of the report, the charts and the both-page
        QTest::newRow("a budget and a histogram")
            << QVector<R>{R::Cabecera, R::Lecturas,   R::Resultados, R::Graficas,
                          R::Otra,     R::Histograma, R::Otra}
            << 1 << QVector<int>{2, 2, 2};
        QTest::newRow("seven tabs without a chart")
            << QVector<R>{R::Cabecera, R::Lecturas, R::Resultados, R::Otra, R::Otra, R::Otra, R::Otra} << 1
            << QVector<int>{3, 1, 2};
        QTest::newRow("four charts, two to a page")
            << QVector<R>{R::Cabecera,   R::Lecturas,   R::Resultados, R::Graficas,
                          R::Histograma, R::Histograma, R::Histograma}
            << 2 << QVector<int>{1, 2, 2};
    }
    // No tab is left out: the report has the mark of every tab that is not a chart, on as many
    // portrait pages as three to a page need; the charts print every chart surface, a new page when
    // the slots wrap; the both-page keeps its first page and puts the other tabs in the quarters of
    // further landscape pages.
    void cadaPestanaDelPlan()
    {
        QFETCH(QVector<RolPestana>, plan);
        QFETCH(int, cuenta);
        QFETCH(QVector<int>, paginas);
        HojaLarga h(g, db, plan);
        h.Text1[0]->setText("P-LARGA");
        h.Text1[7]->setText("0.5");
        h.Text1[14]->setText("2");
        h.Text1[15]->setText("5");
        h.Text1[16]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        for (int i = 0, n = int(h.OrdenLectura().size()); i < n; ++i)
            h.RecibeLectura(QString::number(2 + 0.01 * i, 'f', 4));
        h.BCalculo_Click();
        QVERIFY(!h.Diagnostico->text().isEmpty());
        h.SSTab1->setCurrentIndex(0);
        const QString lectura = h.Table2->TextoMostrado(h.celdas().FilaMin(), 3);
        QVERIFY(lectura.contains(u'.'));

        QStringList informe{"P-LARGA", lectura}, graficas;
        for (int i = 2; i < plan.size(); ++i)
            if (plan[i] == RolPestana::Resultados || plan[i] == RolPestana::Otra)
                informe.append(HojaLarga::Marca(i));
            else if (plan[i] == RolPestana::Histograma)
                graficas.append(HojaLarga::Marca(i));
            else
                graficas.append(HojaLarga::MarcaGrafica());
        for (int eleccion : {1, 2, 3}) {
            g.OpcImpresion = OpcionesImpresion::Predeterminadas(cuenta);
            const QString pdf = imprime(h, eleccion);
            QVERIFY(!pdf.isEmpty());
            const QString capturas = qEnvironmentVariable("KEM_CAPTURAS");
            if (!capturas.isEmpty()) {
                const QString copia = QStringLiteral("%1/plan-%2-%3.pdf")
                                          .arg(capturas, QString(QTest::currentDataTag()).replace(u' ', u'-'))
                                          .arg(eleccion);
                QDir().mkpath(capturas);
                QFile::remove(copia);
                QFile::copy(pdf, copia);
            }
            const QString info = Ejecuta("pdfinfo", {pdf});
            QVERIFY2(info.contains(
                         QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas[eleccion - 1]))),
                     qPrintable(QString::number(eleccion) + "\n" + info));
            const QString texto = Ejecuta("pdftotext", {pdf, "-"});
            const QStringList esperados = eleccion == 1   ? informe
                                          : eleccion == 2 ? graficas
                                                          : informe + graficas;
            for (const QString& m : esperados)
                QVERIFY2(texto.contains(m), qPrintable(QString::number(eleccion) + ": " + m + "\n" + texto));
            if (eleccion == 1)
                for (const QString& m : graficas)
                    QVERIFY(!texto.contains(m));
        }
        QCOMPARE(h.SSTab1->currentIndex(), 0);
    }

    // On paper a chart with "Blanco y Negro" is black whatever the colour set; without it, coloured.
    void graficaEnBlancoYNegro()
    {
        auto h = estudio(QStringLiteral("L"));
        for (const int bn : {1, 0}) {
            g.OpcImpresion = OpcionesImpresion::Predeterminadas(1);
            g.OpcImpresion.ranuras[0].blancoYNegro = bn;
            g.OpcImpresion.ranuras[0].fondos = 1;
            const QImage img = Pagina(imprime(*h, 2), 40, false);
            QVERIFY(!img.isNull());
            if (bn)
                QVERIFY2(Color(img) <= 12, qPrintable(QString::number(Color(img))));
            else
                QVERIFY(Color(img) > 60);
        }
    }

    // Consecutive charts fill the page's slots in turn and wrap after the last one.
    void ranurasEnTurno()
    {
        OpcionesImpresion o = OpcionesImpresion::Predeterminadas(3);
        QImage img(300, 400, QImage::Format_RGB32);
        const QRectF pagina(0, 0, 300, 400);
        QVector<int> ranuras;
        QVector<QRectF> areas;
        for (int i = 0; i < 4; ++i) {
            img.fill(Qt::white);
            {
                QPainter p(&img);
                ImprimeGraficaEn(p, pagina, o, g,
                                 [](LienzoGraf& l) { l.CajaSiempre(0, 0, 640, 480, Qt::black, Qt::black); });
            }
            ranuras.append(o.actual);
            // Where the black chart space landed: its top row.
            int arriba = -1;
            for (int y = 0; y < img.height() && arriba < 0; ++y)
                if (qGray(img.pixel(150, y)) < 60)
                    arriba = y;
            areas.append(QRectF(0, arriba, 0, 0));
        }
        QCOMPARE(ranuras, (QVector<int>{1, 2, 3, 1}));
        QVERIFY(areas[0].top() < areas[1].top() && areas[1].top() < areas[2].top());
        QCOMPARE(areas[3].top(), areas[0].top());
    }
};

QTEST_MAIN(PruebaImpresion)
#include "prueba_impresion.moc"
