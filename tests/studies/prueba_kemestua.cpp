// The ANOVA worksheet through its frame: layout, computation, the F warning, save, modes, chart.
#include "Anova.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "GraficasAnova.h"
#include "ImpresionHoja.h"
#include "KemEstuA.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"

#include "CarpetaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace kem;
using namespace kem::anova;

namespace {

// 3 operators x 10 parts x 3 trials, operator A's trials first; the interaction is significant.
const char* const kLecturas[9][10] = {
    {"0.645", "1.003", "0.856", "0.853", "0.561", "0.982", "0.943", "0.841", "1.003", "0.588"},
    {"0.664", "0.999", "0.847", "0.847", "0.558", "1.012", "0.957", "0.834", "0.997", "0.590"},
    {"0.643", "0.984", "0.841", "0.852", "0.557", "1.003", "0.961", "0.849", "1.005", "0.602"},
    {"0.666", "1.031", "0.890", "0.848", "0.558", "0.999", "0.959", "0.870", "1.024", "0.603"},
    {"0.645", "1.008", "0.893", "0.873", "0.561", "0.982", "0.960", "0.861", "1.018", "0.617"},
    {"0.655", "1.018", "0.889", "0.857", "0.568", "0.996", "0.984", "0.864", "1.031", "0.620"},
    {"0.629", "0.974", "0.850", "0.840", "0.549", "0.990", "0.931", "0.826", "0.995", "0.607"},
    {"0.645", "0.958", "0.842", "0.833", "0.571", "0.991", "0.936", "0.826", "0.984", "0.600"},
    {"0.646", "0.972", "0.835", "0.844", "0.556", "0.993", "0.962", "0.834", "0.985", "0.604"},
};

// Expected text of the message raised when the F table is asked for fewer than 1 degree of
// freedom.
const QString kAvisoF = QStringLiteral("Stat. FCritica05. Degrees of Freedom must be 1 or greater");

} // namespace

// ANOVA worksheet tests against a program folder opened anew for every test by init and closed by
// cleanup.
class PruebaKemEstuA : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    // Program state shared with each KemEstuA; init resets ModoHoja to Alta and clears ClaveActual
    // before every test.
    EstadoGlobal g;
    QSqlDatabase db;
    // Messages the program raised, cleared once setup is done so only the test's own messages
    // remain.
    QStringList mensajes;

    void agrega(const QString& tabla, const QVector<QPair<QString, QVariant>>& campos)
    {
        AgregaRegistro(db, tabla, campos);
    }
    // Reads one column of the first record whose key matches, or the text <ninguno> when none
    // does, so a missing record shows up as a readable mismatch.
    QVariant valor(const QString& tabla, const QString& clave, const QString& valorClave,
                   const QString& columna)
    {
        Recordset rs(db, tabla);
        rs.Abre(Filtro::Clave(clave, valorClave));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }
    // Column of the study A-100 that llena creates and the tests save.
    QVariant estudio(const QString& columna) { return valor("ESTU", "ESTUNUMER", "A-100", columna); }
    // Diagnostico is a widget of its own; any other name is looked up in the worksheet's etiquetas
    // map.
    QString texto(KemEstuA& h, const QString& nombre)
    {
        return nombre == "Diagnostico" ? h.Diagnostico->text() : h.etiquetas.value(nombre)->text();
    }

    // A worksheet in "Alta" with the header of the 3 x 10 x 3 study, its readings typed, computed.
    void llena(KemEstuA& h)
    {
        // Header fields are set before switching to tab 1, since switching rebuilds the grid for
        // operators (Text1[14]), parts (Text1[15]) and trials (Text1[16]).
        h.Text1[0]->setText("A-100");
        h.CInstr->setEditText("V-001");
        h.TraeInstDescr();
        h.Text1[14]->setText("3");
        h.Text1[15]->setText("10");
        h.Text1[16]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        // Reading rows of kLecturas go operator by operator, trial by trial: operator k, trial t
        // is row (k - 1) * 3 + t - 1, so operator B trial 1 is row 3.
        for (int k = 1; k <= 3; ++k)
            for (int t = 1; t <= 3; ++t)
                for (int p = 1; p <= 10; ++p)
                    h.celdas().PonCelda(FilaLecturaAnova(k, t, 3), kColParte1 + p - 1,
                                        kLecturas[(k - 1) * 3 + t - 1][p - 1]);
        h.BCalculo_Click();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        // Every test computes under a tolerance basis, which altaCalculaGuardaYReabre checks does
        // not change the decision's reference.
        EscribeCriteriosPrueba(*carpeta, "TOL");
        RespondeMensajes(mensajes);
        // Instrument V-001 starts with disposition Previa, which saving a study replaces.
        agrega("INST", {{"INSTCLAVE", "V-001"},
                        {"INSTDESCR", "Micrómetro 25 mm"},
                        {"INSTSERIE", "M77"},
                        {"INSTRKEMM", 6},
                        {"INSTRKEMD", 0},
                        {"INSTULKEM", QDate(2025, 3, 1)},
                        {"INSTDISPO", "Previa"}});
        mensajes.clear();
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void altaCalculaGuardaYReabre()
    {
        KemEstuA h(g, db, AperturaDe(g));
        QCOMPARE(h.objectName(), QString("KemEstuA"));
        QCOMPARE(h.lblMetodo->text(), Texto(9, 50));
        QCOMPARE(h.Label3[0]->text(), Texto(9, 51));
        QCOMPARE(h.Label3[21]->text(), Texto(9, 72));
        QCOMPARE(h.Text1[8]->text(), QString("5.15"));
        // The empty worksheet's grid holds 2 operators of 2 trials, each block being its trials
        // plus 2 rows.
        QCOMPARE(h.celdas().FilaMax(), 2 * (2 + 2));
        // Guardar stays disabled until a computation has succeeded.
        QVERIFY(!h.BGuardar->isEnabled());

        llena(h);
        QCOMPARE(mensajes, QStringList());
        QVERIFY(h.BGuardar->isEnabled());
        // 3 operators of 3 trials make blocks of 5 rows; row 15 then holds the grand total in
        // kColSuma, 74.8330, over the 90 readings.
        QCOMPARE(h.celdas().FilaMax(), 3 * (3 + 2));
        // Values of the independent computation of the core test, with 4 decimals.
        QCOMPARE(texto(h, "lblF"), QString("3.8536"));
        QCOMPARE(texto(h, "lblSS(1)"), QString("2.32793"));
        QCOMPARE(texto(h, "lblGL(3)"), QString("60"));
        QCOMPARE(texto(h, "lblNsig"), QString("5.15 ") + Texto(9, 73));
        QCOMPARE(texto(h, "lblPV(3)"), QString("10.2"));
        QCOMPARE(texto(h, "lblNDC"), QString("13"));
        // The decision is against total variation although the basis is tolerance.
        QCOMPARE(texto(h, "Diagnostico"), QString("Condicional"));
        QCOMPARE(g.BaseCriterio, QString("TOL"));
        QCOMPARE(h.etiquetas["lblPV(3)"]->palette().color(QPalette::Window), QColor::fromRgb(kColorDudoso));
        QCOMPARE(h.Diagnostico->palette().color(QPalette::WindowText), QColor::fromRgb(kColorDudoso));
        QCOMPARE(h.celdas().Celda(FilaLecturaAnova(2, 4, 3), kColRotulo), QString("SB"));
        QCOMPARE(h.celdas().Celda(FilaLecturaAnova(2, 4, 3), kColSuma), QString("25.3480"));
        QCOMPARE(h.celdas().Celda(15, kColSuma), QString("74.8330"));
        QCOMPARE(h.Table2->modelo()->headerData(kColSuma, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Suma"));

        // Time is printed only, never asserted.
        QElapsedTimer reloj;
        reloj.start();
        h.Recalcular();
        std::printf("KemEstuA::Recalcular 3 x 10 x 3: %.2f ms\n", reloj.nsecsElapsed() / 1e6);

        // The study date 2026-06-15 and the instrument's INSTRKEMM of 6 and INSTRKEMD of 0 give
        // the next date checked below, 2026-12-15.
        h.dtpFecha->setDate(QDate(2026, 6, 15));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(g.ClaveActual, QString("A-100"));
        QCOMPARE(estudio("ESTUMETOD").toString(), QString("A"));
        QCOMPARE(estudio("ESTUVEERR").toString(), QString("5.2"));
        QCOMPARE(estudio("ESTUVOERR").toString(), QString("7.1"));
        QCOMPARE(estudio("ESTURRERR").toString(), QString("10.2"));
        // ESTUC310 is the last reading, operator C's trial 3 of part 10, kLecturas[8][9].
        QCOMPARE(estudio("ESTUC310").toDouble(), 0.604);
        QCOMPARE(estudio("ESTUNINTE").toString(), QString("3"));
        // Saving carries the diagnosis into the instrument's disposition, replacing Previa.
        QCOMPARE(valor("INST", "INSTCLAVE", "V-001", "INSTDISPO").toString(), QString("Condicional"));
        QCOMPARE(valor("INST", "INSTCLAVE", "V-001", "INSTPRKEM").toDate(), QDate(2026, 12, 15));

        // "Cambio" computes at load and shows the same results.
        g.ModoHoja = "Cambio";
        KemEstuA c(g, db, AperturaDe(g));
        // A reloaded study is computed at load, so Guardar is enabled without pressing Calculo.
        QVERIFY(c.BGuardar->isEnabled());
        QCOMPARE(c.celdas().FilaMax(), 15);
        for (const QString& n : EtiquetasAnova())
            QCOMPARE(texto(c, n), texto(h, n));
        // Readings come back formatted to 4 decimals.
        QCOMPARE(c.celdas().Celda(FilaLecturaAnova(3, 3, 3), kColParte1 + 9), QString("0.6040"));
        c.Text1[3]->setText("Revisó");
        c.BGuardar_Click();
        QCOMPARE(estudio("ESTUREALI").toString(), QString("Revisó"));

        // "Consulta" locks the header and the grid and saves nothing.
        g.ModoHoja = "Consulta";
        KemEstuA q(g, db, AperturaDe(g));
        QVERIFY(q.Text1[0]->isReadOnly());
        QVERIFY(q.Table2->modelo()->soloLectura());
        QCOMPARE(texto(q, "lblPV(3)"), QString("10.2"));
        q.dtpFecha->setDate(QDate(2020, 1, 1));
        // In Consulta the date edit refuses the change and keeps the stored date.
        QCOMPARE(q.dtpFecha->date(), QDate(2026, 6, 15));
        // Moving the operators' scroll bar in Consulta leaves the header count unchanged.
        q.VScroll[1]->setValue(3);
        QCOMPARE(q.Text1[14]->text(), QString("3"));
        q.Text1[3]->setText("otro");
        q.BGuardar_Click();
        QCOMPARE(estudio("ESTUREALI").toString(), QString("Revisó"));
        QCOMPARE(mensajes, QStringList());
    }

    // One operator: the F table is asked with 0 degrees of freedom; its warning is shown once per
    // computation and the interaction is pooled.
    void unOperadorAvisaUnaVezPorCalculo()
    {
        KemEstuA h(g, db, AperturaDe(g));
        // One operator and 3 parts with the default 2 trials, so reading rows are
        // FilaLecturaAnova(1, t, 2).
        h.Text1[14]->setText("1");
        h.Text1[15]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        // Switching to the grid already computes once and raises the F warning.
        QCOMPARE(mensajes, QStringList{kAvisoF});
        const char* lecturas[2][3] = {{"1.0", "2.0", "3.0"}, {"1.2", "2.1", "2.9"}};
        for (int t = 1; t <= 2; ++t)
            for (int p = 1; p <= 3; ++p)
                h.celdas().PonCelda(FilaLecturaAnova(1, t, 2), kColParte1 + p - 1, lecturas[t - 1][p - 1]);
        mensajes.clear();
        h.BCalculo_Click();
        QCOMPARE(mensajes, QStringList{kAvisoF});
        // With one operator the interaction is pooled to 0 and its degrees of freedom are left
        // blank.
        QCOMPARE(h.Resultado().valores.value("interaccion"), 0.0);
        QCOMPARE(texto(h, "lblGL(0)"), QString());
        // A negative variance estimate is shown as computed, not clipped to 0, and still gives
        // Aceptable.
        QCOMPARE(texto(h, "lblVar(1)"), QString("-0.00167"));
        QCOMPARE(texto(h, "lblPC(1)"), QString("-0.2"));
        QCOMPARE(texto(h, "Diagnostico"), QString("Aceptable"));

        // A reading that is not a number: its warning, naming it, first, then the F table's.
        h.celdas().PonCelda(0, kColParte1, "x");
        mensajes.clear();
        h.BCalculo_Click();
        QCOMPARE(
            mensajes,
            (QStringList{"KemEstuA. Recalcular.\n" + Texto(0, 51) + "\nA1 " + Texto(0, 52) + " 1", kAvisoF}));
        // A blank one: the blank cells' warning, naming it; nothing is computed.
        h.celdas().PonCelda(0, kColParte1, "");
        mensajes.clear();
        h.BCalculo_Click();
        QCOMPARE(
            mensajes,
            (QStringList{"KemEstuA. Recalcular.\n" + Texto(0, 17) + "\nA1 " + Texto(0, 52) + " 1", kAvisoF}));
        // With a blank reading nothing is computed and the diagnosis is emptied.
        QCOMPARE(texto(h, "Diagnostico"), QString());
    }

    void cambioDeIntentosYOperadores()
    {
        KemEstuA h(g, db, AperturaDe(g));
        h.Text1[14]->setText("3");
        // 3 operators, 2 parts and the default 2 trials make 3 blocks of 4 rows.
        h.Text1[15]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().FilaMax(), 3 * 4);
        // Operator C's trial 2 in the 2-trial layout.
        h.celdas().PonCelda(FilaLecturaAnova(3, 2, 2), kColParte1, "7.5");
        h.SSTab1->setCurrentIndex(0);
        h.Text1[16]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().FilaMax(), 3 * 5);
        // Raising trials to 3 keeps the reading at operator C's trial 2 in the new layout, now
        // formatted to 4 decimals, and numbers the new trial rows.
        QCOMPARE(h.celdas().Celda(FilaLecturaAnova(3, 2, 3), kColParte1), QString("7.5000"));
        QCOMPARE(h.celdas().Celda(FilaLecturaAnova(3, 3, 3), kColIntento), QString("3"));
        // C's sum of part 1 waits for its other trials.
        QCOMPARE(h.celdas().Celda(FilaLecturaAnova(3, 4, 3), kColParte1), QString());
        // The reading order covers every operator, part and trial: 3 x 2 x 3 = 18 steps.
        QCOMPARE(h.OrdenLectura().size(), 3 * 2 * 3);
        const PasoLectura primero = h.OrdenLectura()[0];
        // The grid's cursor is placed on the row of the first step.
        QCOMPARE(h.Table2->FilaActual(), FilaLecturaAnova(primero.operador, primero.intento, 3));
        h.SSTab1->setCurrentIndex(0);
        h.Text1[16]->setText("2");
        h.Text1[14]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().FilaMax(), 2 * 4);
        // With 2 operators of 2 trials the last row, 8, is the grand total S and operator B's sum
        // row is labelled SB.
        QCOMPARE(h.celdas().Celda(8, kColRotulo), QString("S"));
        QCOMPARE(h.celdas().Celda(FilaLecturaAnova(2, 3, 2), kColRotulo), QString("SB"));
        // The shrunken counts reach the computed result, not only the grid.
        QCOMPARE(h.Resultado().cuentas.operadores, 2);
        // Sum rows cannot be edited.
        bool cancelar = false;
        // Editing is refused through the cancelar flag passed by reference to antesDeEditar.
        Q_EMIT h.Table2->antesDeEditar(FilaLecturaAnova(1, 3, 2), kColParte1, QString(), cancelar);
        QVERIFY(cancelar);
    }

    // The labels of the worksheet are the ones kemcalc prints for the stored record, and kemcalc
    // draws the same chart.
    void etiquetasIgualesAKemcalc()
    {
        KemEstuA h(g, db, AperturaDe(g));
        llena(h);
        // Text1[18] is changed and the study recomputed before saving, so the stored record and
        // the worksheet share that value.
        h.Text1[18]->setText("5");
        h.BCalculo_Click();
        h.BGuardar_Click();
        const QJsonObject registro = RegistroJson(db, "A-100");
        QCOMPARE(registro["ESTUMETOD"].toString(), QString("A"));
        const QString png = carpeta->programa() + "anova.png";
        // kemcalc runs as a separate program on the saved record, printing its labels and table
        // and drawing the gvarproc chart to png.
        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), registro, {"--grafica", "gvarproc", "--salida", png});
        QCOMPARE(k.error, QString());
        QCOMPARE(k.estado, 0);
        const QJsonObject& salida = k.salida;
        for (const QString& n : EtiquetasAnova())
            QCOMPARE(salida[n].toString(), texto(h, n));
        const QJsonArray tabla = salida["Tabla"].toArray();
        // Each row and every column up to kColSuma of kemcalc's table must equal the worksheet's
        // cell text.
        QCOMPARE(tabla.size(), h.celdas().Filas());
        for (int f = 0; f < tabla.size(); ++f)
            for (int c = 0; c <= kColSuma; ++c)
                QCOMPARE(tabla[f].toArray()[c].toString(), h.celdas().Celda(f, c));
        QImage dibujada(png);
        QCOMPARE(dibujada.size(), QSize(1280, 960));
        // Switches to the chart tab before asking the worksheet for a chart the size of kemcalc's.
        h.SSTab1->setCurrentIndex(3);
        const QImage enHoja = h.ImagenGrafica(QSize(1280, 960)).convertToFormat(QImage::Format_RGB32);
        // Same data, same colours; only the company name of the header band may differ.
        QCOMPARE(dibujada.convertToFormat(QImage::Format_RGB32).copy(0, 170, 1280, 790),
                 enHoja.copy(0, 170, 1280, 790));
    }

    void graficaEImpresion()
    {
        KemEstuA h(g, db, AperturaDe(g));
        llena(h);
        h.resize(1000, 700);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        QElapsedTimer reloj;
        reloj.start();
        const QImage img = h.ImagenGrafica();
        std::printf("GVarProc 3 x 10: %.2f ms\n", reloj.nsecsElapsed() / 1e6);
        // Without a size, ImagenGrafica draws at 640 x 480.
        QCOMPARE(img.size(), QSize(640, 480));
        // The three operator series are drawn in colours 12, 13 and 14 of the set.
        const JuegoColores colores = LeeColores(g.RutaConfig + kArchivoColores, g.JuegoColor);
        QSet<QRgb> vistos;
        for (int y = 95; y <= 440; ++y)
            for (int x = 63; x <= 628; ++x)
                vistos.insert(img.pixel(x, y) & 0xFFFFFF);
        for (int k = 0; k < 3; ++k)
            QVERIFY2(vistos.contains(colores[size_t(kColSerieAnova1 + k)] & 0xFFFFFF),
                     qPrintable(QString::number(k)));

        const QString pdf = carpeta->programa() + "hoja.pdf";
        // Each print choice must produce a file beginning with the PDF signature; the file is
        // removed before each run so an older one cannot pass.
        for (int eleccion : {1, 2, 3}) {
            QFile::remove(pdf);
            PonDestinoImpresion({eleccion, pdf});
            h.BImpreForm_Click();
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
        }
        // Clears the print destination so later tests do not write to the file.
        PonDestinoImpresion({});

        // Screenshots for a look at the worksheet: KEM_CAPTURAS=<folder>.
        const QString capturas = qEnvironmentVariable("KEM_CAPTURAS");
        if (!capturas.isEmpty()) {
            QDir().mkpath(capturas);
            for (int i = 0; i < 4; ++i) {
                h.SSTab1->setCurrentIndex(i);
                QApplication::processEvents();
                h.grab().save(capturas + QStringLiteral("/kemestua-pestana%1.png").arg(i));
            }
            h.ImagenGrafica(QSize(960, 720)).save(capturas + "/kemestua-grafica.png");
            PonDestinoImpresion({3, capturas + "/kemestua-impresion.pdf"});
            h.BImpreForm_Click();
            PonDestinoImpresion({});
        }
    }
};

QTEST_MAIN(PruebaKemEstuA)
#include "prueba_kemestua.moc"
