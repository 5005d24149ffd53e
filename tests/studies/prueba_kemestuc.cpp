// The range worksheet through its frame: header limits, layout, random order, save, modes, charts.
#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "ImpresionHoja.h"
#include "KemEstuC.h"
#include "Rangos.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"

#include "CarpetaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

using namespace kem;

namespace {
// 5 operators x 10 parts of a 2.5 mm diameter (the study of the core test).
const char* const kLecturas[5][10] = {
    {"2.482", "2.517", "2.496", "2.530", "2.468", "2.505", "2.521", "2.489", "2.512", "2.476"},
    {"2.486", "2.514", "2.501", "2.536", "2.471", "2.503", "2.527", "2.493", "2.509", "2.481"},
    {"2.479", "2.520", "2.494", "2.528", "2.465", "2.510", "2.519", "2.487", "2.515", "2.473"},
    {"2.488", "2.512", "2.499", "2.533", "2.470", "2.507", "2.524", "2.495", "2.511", "2.479"},
    {"2.484", "2.519", "2.497", "2.531", "2.473", "2.502", "2.522", "2.490", "2.508", "2.482"},
};
} // namespace

class PruebaKemEstuC : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;
    QList<QMessageBox::StandardButton> respuestas; // answers to the next questions; Ok when empty

    // Adds one row to a table of the test base through AgregaRegistro.
    void agrega(const QString& tabla, const QVector<QPair<QString, QVariant>>& campos)
    {
        AgregaRegistro(db, tabla, campos);
    }
    // Reads one column of the row whose key column equals valorClave; with no match it returns
    // "<ninguno>", so a refused save shows as absent rather than empty.
    QVariant valor(const QString& tabla, const QString& clave, const QString& valorClave,
                   const QString& columna)
    {
        Recordset rs(db, tabla);
        rs.Abre(Filtro::Clave(clave, valorClave));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }
    QVariant estudio(const QString& columna) { return valor("ESTU", "ESTUNUMER", "C-100", columna); }

    // A worksheet in "Alta" with the header and readings of the 5 x 10 study, computed.
    void llena(KemEstuC& h)
    {
        // Tolerance 0.25, 5 operators, 10 parts and 3 decimals; the readings tab is entered next
        // so the 5 × 10 grid exists before the cells are written.
        h.Text1[0]->setText("C-100");
        h.CInstr->setEditText("V-001");
        h.TraeInstDescr();
        h.Text1[7]->setText("0.25");
        h.Text1[14]->setText("5");
        h.Text1[15]->setText("10");
        h.Text1[18]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        for (int k = 1; k <= 5; ++k)
            for (int p = 1; p <= 10; ++p)
                h.celdas().PonCelda(FilaLecturaRangos(k), rg::kColParte1 + p - 1, kLecturas[k - 1][p - 1]);
        h.BCalculo_Click();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        EscribeCriteriosPrueba(*carpeta, "VT");
        // Every message or question is recorded; its answer is taken from the front of respuestas,
        // or Ok once that list is empty.
        Dialogos::PonRespondedor([this](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            return respuestas.isEmpty() ? QMessageBox::Ok : respuestas.takeFirst();
        });
        // V-001: 6-month, 0-day interval, last done 2025-03-01, disposition "Previa".
        agrega("INST", {{"INSTCLAVE", "V-001"},
                        {"INSTDESCR", "Micrómetro 0-25 mm"},
                        {"INSTSERIE", "M77"},
                        {"INSTRKEMM", 6},
                        {"INSTRKEMD", 0},
                        {"INSTULKEM", QDate(2025, 3, 1)},
                        {"INSTDISPO", "Previa"}});
        mensajes.clear();
        // Both lists start empty, so answers queued by one test never reach the next.
        respuestas.clear();
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void altaCabeceraYRejilla()
    {
        KemEstuC h(g, db, AperturaDe(g));
        QCOMPARE(g.JuegoColor, 1);
        QCOMPARE(h.lblMetodo->text(), Texto(9, 26));
        QCOMPARE(h.Label1[7]->text(), Texto(9, 28) + ":");
        // This worksheet has no field 16.
        QVERIFY(!h.Text1.contains(16));
        QCOMPARE(h.Text1[7]->text(), QString("1.0"));
        // Defaults: tolerance 1.0, a fixed 5.15, 2 operators, 1 part, 4 decimals.
        QCOMPARE(h.Text1[8]->text(), QString("5.15"));
        QCOMPARE(h.Text1[14]->text(), QString("2"));
        QCOMPARE(h.Text1[15]->text(), QString("1"));
        QCOMPARE(h.Text1[18]->text(), QString("4"));
        QVERIFY(!h.BGuardar->isEnabled());
        // Two operators use rows 0..3, reading rows with a separator after each, then X at 4 and R
        // at 5.
        QCOMPARE(h.celdas().FilaMax(), 5);
        QCOMPARE(h.celdas().ColMax(), 12);

        // Operators 1..5 ("6" becomes "5"), decimals 0..6 on spin bar 4; the bars are inverted.
        h.Text1[14]->setText("6");
        QCOMPARE(h.Text1[14]->text(), QString("5"));
        QCOMPARE(h.VScroll[1]->maximum(), 5);
        h.VScroll[1]->setValue(5); // Max + Min - 5 = 1
        QCOMPARE(h.Text1[14]->text(), QString("1"));
        QVERIFY(!h.VScroll[3]);
        // Decimals above 6 clamp to 6.
        h.Text1[18]->setText("9");
        QCOMPARE(h.Text1[18]->text(), QString("6"));
        h.VScroll[4]->setValue(6); // 6 + 0 - 6 = 0
        QCOMPARE(h.Text1[18]->text(), QString("0"));

        // Entering the readings tab lays the grid out: N blocks, then "X" and "R"; only reading
        // cells take input, in blue, up to the tenth part.
        h.Text1[14]->setText("3");
        h.Text1[15]->setText("10");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.Text1[18]->text(), QString("1")); // decimals clamped by the computation
        // Three operators use rows 0..5, reading rows 0, 2 and 4 with separators between them, so
        // X is row 6 and R row 7.
        QCOMPARE(h.celdas().FilaMax(), 7);
        QCOMPARE(h.celdas().Celda(6, rg::kColRotulo), QString("X"));
        QCOMPARE(h.celdas().Celda(7, rg::kColRotulo), QString("R"));
        QVERIFY(PuedeEditar(h, 4, rg::kColUltima));
        QVERIFY(PuedeEditar(h, 0, rg::kColParte1));
        QVERIFY(!PuedeEditar(h, 1, rg::kColParte1));
        QVERIFY(!PuedeEditar(h, 6, rg::kColParte1));
        // The trial column takes no input.
        QVERIFY(!PuedeEditar(h, 0, rg::kColIntento));
        auto color = [&](int fila) {
            return h.Table2->modelo()
                ->data(h.Table2->modelo()->index(fila, rg::kColUltima), Qt::ForegroundRole)
                .value<QColor>();
        };
        QCOMPARE(color(2), QColor(0, 0, 255));
        QCOMPARE(color(7), QColor(0, 0, 0));

        // The random order visits every part of every operator once, on the reading rows.
        QCOMPARE(h.OrdenLectura().size(), 30);
        const PasoLectura primero = h.OrdenLectura()[0];
        QCOMPARE(primero.intento, 1);
        // The cursor sits on the first step's cell, so RecibeLectura writes there and moves on to
        // step 2.
        QCOMPARE(h.Table2->FilaActual(), FilaLecturaRangos(primero.operador));
        QCOMPARE(h.Table2->ColumnaActual(), rg::kColParte1 + primero.parte - 1);
        QVERIFY(h.RecibeLectura("1.234"));
        QCOMPARE(h.celdas().Celda(FilaLecturaRangos(primero.operador), rg::kColParte1 + primero.parte - 1),
                 QString("1.234"));
        QCOMPARE(h.Paso(), 2);

        // More operators keep the readings already typed.
        h.SSTab1->setCurrentIndex(0);
        h.Text1[14]->setText("5");
        h.SSTab1->setCurrentIndex(1);
        // Five operators give rows 0..9 plus X and R, 11 as the last; the reading typed before
        // stays in its cell.
        QCOMPARE(h.celdas().FilaMax(), 11);
        QCOMPARE(h.celdas().Celda(FilaLecturaRangos(primero.operador), rg::kColParte1 + primero.parte - 1),
                 QString("1.234"));
    }

    void calculaGuardaYReabre()
    {
        KemEstuC h(g, db, AperturaDe(g));
        llena(h);
        // Checked against the independent values of the core test.
        QCOMPARE(h.etiquetas["lblKem"]->text(), QString("7.0"));
        QCOMPARE(h.etiquetas["lblGRR"]->text(), QString("0.00342"));
        QCOMPARE(h.etiquetas["lblD2"]->text(), QString(" 2.34192"));
        QCOMPARE(h.etiquetas["lblN"]->text(), QString(" 10"));
        QCOMPARE(h.Diagnostico->text(), QString("Aceptable"));
        QCOMPARE(h.etiquetas["lblKem"]->palette().color(QPalette::Window), QColor::fromRgb(kColorBueno));
        // Row 10 is X for five operators; part 1's mean is (2.482 + 2.486 + 2.479 + 2.488 + 2.484)
        // / 5 = 12.419 / 5 = 2.4838.
        QCOMPARE(h.celdas().Celda(10, rg::kColParte1), QString("2.4838"));

        h.dtpFecha->setDate(QDate(2026, 6, 15));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        // A successful save makes C-100 the current key.
        QCOMPARE(g.ClaveActual, QString("C-100"));
        QCOMPARE(estudio("ESTUMETOD").toString(), QString("C"));
        QCOMPARE(estudio("ESTUNINTE").toDouble(), 1.0);
        QCOMPARE(estudio("ESTUNOPER").toString(), QString("5"));
        QCOMPARE(estudio("ESTUVEERR").toDouble(), 0.0);
        QCOMPARE(estudio("ESTUVOERR").toDouble(), 0.0);
        QCOMPARE(estudio("ESTURRERR").toDouble(), 7.0);
        QCOMPARE(estudio("ESTUE110").toDouble(), 2.482);
        // 2.465 appears in the table only as operator 3's reading of part 5.
        QCOMPARE(estudio("ESTUC105").toDouble(), 2.465);
        // With a single trial, the second-trial columns stay empty.
        QCOMPARE(estudio("ESTUA201").toString(), QString()); // no second trial
        // 2026-06-15 plus V-001's 6 months and 0 days gives 2026-12-15.
        QCOMPARE(valor("INST", "INSTCLAVE", "V-001", "INSTPRKEM").toDate(), QDate(2026, 12, 15));
        QCOMPARE(valor("INST", "INSTCLAVE", "V-001", "INSTDISPO").toString(), QString("Aceptable"));

        // "Cambio" loads and computes the same study.
        g.ModoHoja = "Cambio";
        KemEstuC c(g, db, AperturaDe(g));
        QCOMPARE(c.Text1[14]->text(), QString("5"));
        // 2.482 is operator 5's last reading in kLecturas, reloaded from the base.
        QCOMPARE(c.celdas().Celda(FilaLecturaRangos(5), rg::kColUltima), QString("2.482"));
        QVERIFY(c.BGuardar->isEnabled());
        for (const QString& n : EtiquetasRangos())
            if (n != "Diagnostico")
                QCOMPARE(c.etiquetas[n]->text(), h.etiquetas[n]->text());
        QCOMPARE(c.Diagnostico->text(), h.Diagnostico->text());

        // "Consulta" locks the header and the grid, and a save writes nothing.
        g.ModoHoja = "Consulta";
        KemEstuC v(g, db, AperturaDe(g));
        QVERIFY(v.Text1[0]->isReadOnly());
        QVERIFY(v.Text1[14]->isReadOnly());
        QVERIFY(v.Table2->modelo()->soloLectura());
        // In "Consulta" the spin bar moves but the operator count stays 5, and the changed field 3
        // is not saved.
        v.VScroll[1]->setValue(1);
        QCOMPARE(v.Text1[14]->text(), QString("5"));
        v.Text1[3]->setText("cambiado");
        v.BGuardar_Click();
        QCOMPARE(estudio("ESTUREALI").toString(), QString());
        QCOMPARE(mensajes, QStringList());
    }

    // A failed transaction says so in the save's own box.
    void guardadoFallido()
    {
        QSqlQuery q(db);
        // The trigger aborts any update of INST with 'sin espacio', which the save meets when it
        // updates the instrument.
        QVERIFY(q.exec(
            "CREATE TRIGGER falla BEFORE UPDATE ON INST BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
        KemEstuC h(g, db, AperturaDe(g));
        llena(h);
        h.BGuardar_Click();
        QCOMPARE(mensajes.size(), 1);
        // The message holds the worksheet and handler names, a blank line, the database error and
        // then text 0,66.
        QVERIFY(mensajes[0].startsWith("KemEstuC. BGuardar.\n\n"));
        QVERIFY(mensajes[0].endsWith("sin espacio\n\n" + Texto(0, 66)));
        // No study row remains, so the failure undid the whole save.
        QCOMPARE(estudio("ESTUNUMER").toString(), QString("<ninguno>"));
    }

    // The labels of the worksheet are the ones kemcalc prints for the stored record.
    void etiquetasIgualesAKemcalc()
    {
        KemEstuC h(g, db, AperturaDe(g));
        llena(h);
        h.BGuardar_Click();
        const QJsonObject registro = RegistroJson(db, "C-100");
        QCOMPARE(registro["ESTUMETOD"].toString(), QString("C"));
        const QString png = carpeta->programa() + "grafica.png";
        // kemcalc is also asked for the gvarproc chart, written to the PNG path.
        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), registro, {"--grafica", "gvarproc", "--salida", png});
        QCOMPARE(k.estado, 0);
        const QJsonObject& salida = k.salida;
        for (const QString& n : EtiquetasRangos()) {
            const QString enHoja = n == "Diagnostico" ? h.Diagnostico->text() : h.etiquetas[n]->text();
            QCOMPARE(salida[n].toString(), enHoja);
        }
        // Twelve rows, 0..11, as in the grid of five operators; row 10 is X with part 1's mean
        // 2.4838.
        QCOMPARE(salida["Tabla"].toArray().size(), 12);
        QCOMPARE(salida["Tabla"].toArray()[10].toArray()[rg::kColParte1].toString(), QString("2.4838"));
        QVERIFY(QImage(png).width() > 0);
    }

    void graficaEImpresion()
    {
        KemEstuC h(g, db, AperturaDe(g));
        llena(h);
        h.resize(1000, 640);
        h.show();
        // The chart tab is shown before drawing.
        h.SSTab1->setCurrentIndex(3);
        const QImage img = h.ImagenGrafica();
        QElapsedTimer reloj;
        reloj.start();
        // Twenty drawings, and below twenty computations, are timed and printed; the timings are
        // reported, not asserted.
        for (int i = 0; i < 20; ++i)
            h.ImagenGrafica();
        std::printf("GVarProc: %.2f ms per drawing\n", reloj.nsecsElapsed() / 1e6 / 20);
        QCOMPARE(img.size(), QSize(640, 480));
        QSet<QRgb> colores;
        // Sampling every 7th pixel both ways, more than five distinct colours show the chart is
        // not blank.
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                colores.insert(img.pixel(x, y));
        QVERIFY(colores.size() > 5);
        reloj.restart();
        for (int i = 0; i < 20; ++i)
            h.Recalcular();
        std::printf("Recalcular 5 x 10: %.2f ms per run\n", reloj.nsecsElapsed() / 1e6 / 20);

        const QString capturas = qEnvironmentVariable("KEM_CAPTURAS"); // screenshots: KEM_CAPTURAS=<folder>
        if (!capturas.isEmpty())
            QDir().mkpath(capturas);
        const QString pdf = carpeta->programa() + "hoja.pdf";
        // Print choices 1 and 3 each write a PDF, removed first so an older file cannot pass the
        // check.
        for (int eleccion : {1, 3}) {
            QFile::remove(pdf);
            PonDestinoImpresion({eleccion, pdf});
            h.BImpreForm_Click();
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
            if (!capturas.isEmpty()) {
                QFile::remove(capturas + QStringLiteral("/kemestuc-impresion%1.pdf").arg(eleccion));
                QFile::copy(pdf, capturas + QStringLiteral("/kemestuc-impresion%1.pdf").arg(eleccion));
            }
        }
        PonDestinoImpresion({});
        // Printing renders every page: those never shown take the size of the one shown.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(h.PaginaPestana(i)->size(), h.PaginaPestana(3)->size());

        if (!capturas.isEmpty()) {
            for (int i = 0; i < 4; ++i) {
                h.SSTab1->setCurrentIndex(i);
                QApplication::processEvents();
                h.grab().save(capturas + QStringLiteral("/kemestuc-pestana%1.png").arg(i));
            }
            h.ImagenGrafica(QSize(960, 720)).save(capturas + "/kemestuc-grafica.png");
        }

        // One operator and one part still make a chart: one point, every range 0.
        h.SSTab1->setCurrentIndex(0);
        // One operator and one part, taken when the readings tab is entered again.
        h.Text1[14]->setText("1");
        h.Text1[15]->setText("1");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.etiquetas["lblGRR"]->text(), QString("0.00000"));
        QImage una(640, 480, QImage::Format_RGB32);
        {
            // Drawing on a plain 640 × 480 image through LienzoGraf with colour set 1 from the
            // configuration; the painter ends with the scope before the image is saved.
            QPainter p(&una);
            LienzoGraf l(p, QRectF(0, 0, 640, 480), LeeColores(g.RutaConfig + kArchivoColores, 1),
                         g.FuenteGraf);
            QVERIFY(h.DibujaGraficaActual(l));
        }
        if (!capturas.isEmpty())
            una.save(capturas + "/kemestuc-grafica-un-punto.png");
    }
};

QTEST_MAIN(PruebaKemEstuC)
#include "prueba_kemestuc.moc"
