// The bias worksheet by the control-chart method through its frame: add, compute, save, reopen,
// charts, printing, and the same results from kemcalc.
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "ImpresionHoja.h"
#include "KemBiasGC.h"
#include "KemBiasX.h"
#include "ListaKem.h"
#include "Metodos.h"
#include "ProcesoPrueba.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "RejillaLista.h"
#include "Sesgo.h"
#include "Textos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "HojaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace kem;

namespace {
// Five subgroups of three readings of a part of reference value 10: a bias of about +0.031 that the
// t test finds significant.
const double kLecturas[5][3] = {{10.02, 10.05, 10.01},
                                {10.04, 10.00, 10.03},
                                {10.06, 10.02, 10.04},
                                {10.01, 10.03, 10.05},
                                {10.03, 10.06, 10.02}};

} // namespace

// Each test runs on a fresh program folder and database opened in init, with message boxes
// answered and recorded in mensajes, so an empty mensajes after a step shows that no warning or
// error was raised.
class PruebaKemBiasGC : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;

    // Reads one column of the BIAS record with the given number; when no record exists it returns
    // the "<ninguno>" string, so a comparison then fails visibly and an isNull check still proves
    // the record itself was found.
    QVariant bias(const QString& numero, const QString& columna)
    {
        Recordset rs(db, QStringLiteral("BIAS"));
        rs.Abre(Filtro::Clave(QStringLiteral("BiasNUMER"), numero));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }

    // A new study with the readings above typed and computed.
    void llena(KemBiasGC& h, const QString& numero = "B-100")
    {
        // Text1[0] holds the study number, the key later looked up in BiasNUMER; Text1[8] holds
        // the reference value that is saved as BiasVREFE.
        h.Text1[0]->setText(numero);
        h.Text1[7]->setText("0.5");
        h.Text1[8]->setText("10");
        // The readings grid is on tab 1, and the worksheet is switched there before any cell is
        // typed, as in menosIntentosConservaLasLecturasOcultas, where the switch follows a change
        // of the trial count.
        h.SSTab1->setCurrentIndex(1);
        for (int s = 0; s < 5; ++s)
            for (int j = 0; j < 3; ++j)
                h.celdas().PonCelda(s, gc::kColIntento1 + j, QString::number(kLecturas[s][j]));
        // With the readings above the mean is 150.47 / 15 = 10.031333, so the bias against the
        // reference of 10 is 0.031333, the values checked in calculaGuardaYReabre.
        h.BCalculo_Click();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        RespondeMensajes(mensajes);
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void altaConValoresPorOmision()
    {
        KemBiasGC h(g, db, AperturaDe(g));
        // A new worksheet opens with five tabs, its fields at their defaults, no random-order
        // button, five grid rows, and saving and tab 2 disabled until a computation.
        QCOMPARE(h.SSTab1->count(), 5);
        QCOMPARE(h.windowTitle(), Texto(25, 20) + ". " + Texto(25, 49) + ".");
        const struct
        {
            int indice;
            const char* omision;
        } omisiones[] = {{7, "1.0"}, {8, "0.0"}, {14, "1"}, {15, "5"}, {16, "3"}, {18, "4"}};
        for (const auto& o : omisiones)
            QCOMPARE(h.Text1[o.indice]->text(), QString(o.omision));
        QVERIFY(h.Text1[14]->isReadOnly());
        QLineEdit* intervalo = h.findChild<QLineEdit*>("txtInterval");
        QVERIFY(intervalo && h.PaginaPestana(4)->isAncestorOf(intervalo));
        QCOMPARE(intervalo->text(), QString("11"));
        // Subgroup by subgroup, no random order.
        QVERIFY(!h.BAleaPrev->isVisible());
        QCOMPARE(h.celdas().Filas(), 5);
        QVERIFY(!h.BGuardar->isEnabled() && !h.SSTab1->isTabEnabled(2) && h.SSTab1->isTabEnabled(4));
        // Counts are clamped as typed.
        h.Text1[15]->setText("30");
        // Typing 30 subgroups leaves 25, and typing 9 trials leaves 5: each count is clamped to
        // its upper limit as soon as it is set.
        QCOMPARE(h.Text1[15]->text(), QString("25"));
        h.Text1[16]->setText("9");
        QCOMPARE(h.Text1[16]->text(), QString("5"));
    }

    // Computed, saved in the bias table, reopened in "Cambio" and "Consulta" with the same results,
    // which are those kemcalc prints for the stored record.
    void calculaGuardaYReabre()
    {
        KemBiasGC h(g, db, AperturaDe(g));
        llena(h);
        QCOMPARE(mensajes, QStringList());
        // Grid cells show four decimals, so 10.04 is read back as "10.0400".
        const QString x2 = QString::number(kLecturas[1][0], 'f', 4);
        QCOMPARE(h.celdas().Celda(1, gc::kColIntento1), x2);
        QCOMPARE(h.etiquetas["lblXN"]->text(), QString("15"));
        QCOMPARE(h.etiquetas["lblXAvg"]->text(), QString("10.031333"));
        QCOMPARE(h.etiquetas["lblXBias"]->text(), QString("0.031333"));
        // The degrees of freedom are not a whole number here, and the t label's text ends with
        // that same 9.3 followed by .975.
        QCOMPARE(h.etiquetas["lblXDF"]->text(), QString("9.3"));
        QVERIFY(h.etiquetas["lblTValue"]->text().endsWith("9.3, .975)"));
        QCOMPARE(h.etiquetas["lblBiasDiag"]->text(), Texto(25, 40));
        // The diagnosis shown for this significant bias is drawn in dark red.
        QCOMPARE(h.etiquetas["lblBiasDiag"]->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
        QVERIFY(h.BGuardar->isEnabled());
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("B-100", "BiasMETOD").toString(), QString("GC"));
        QCOMPARE(bias("B-100", "BiasNMUES").toInt(), 5);
        QCOMPARE(bias("B-100", "BiasVREFE").toString(), QString("10"));
        // Bias011 holds subgroup 1, trial 1, and Bias053 holds subgroup 5, trial 3; Bias054 stays
        // null because only three trials were saved.
        QCOMPARE(bias("B-100", "Bias011").toDouble(), kLecturas[0][0]);
        QCOMPARE(bias("B-100", "Bias053").toDouble(), kLecturas[4][2]);
        QVERIFY(bias("B-100", "Bias054").isNull());

        QStringList etiquetas;
        for (const QString& n : EtiquetasBiasGC())
            if (h.etiquetas.contains(n))
                etiquetas << n;
        // Only labels both named by EtiquetasBiasGC and present on the worksheet are compared, and
        // requiring at least 30 keeps the later loops from passing on an almost empty list.
        QVERIFY(etiquetas.size() >= 30);
        for (const char* modo : {"Cambio", "Consulta"}) {
            g.ModoHoja = modo;
            g.ClaveActual = "B-100";
            KemBiasGC c(g, db, AperturaDe(g));
            QCOMPARE(mensajes, QStringList());
            // Reopening reads back the stored readings: subgroup 5, trial 3 is 10.02, shown as
            // "10.0200".
            QCOMPARE(c.celdas().Celda(4, gc::kColIntento1 + 2), QString("10.0200"));
            for (const QString& n : etiquetas)
                QCOMPARE(c.etiquetas[n]->text(), h.etiquetas[n]->text());
            // The study number stays editable in Cambio and is read-only in Consulta, where saving
            // may also be disabled.
            QCOMPARE(c.Text1[0]->isReadOnly(), g.ModoHoja == "Consulta");
            QVERIFY(c.BGuardar->isEnabled() || g.ModoHoja == "Consulta");
        }

        // kemcalc is run on the stored record as JSON, and its output, keyed by label name, must
        // match each on-screen text; its Tabla holds one entry per subgroup, five here.
        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "B-100", "BIAS", "BiasNUMER"));
        QCOMPARE(k.error, QString());
        QCOMPARE(k.estado, 0);
        for (const QString& n : etiquetas)
            QCOMPARE(k.salida[n].toString(), h.etiquetas[n]->text());
        QCOMPARE(k.salida["Tabla"].toArray().size(), 5);
    }

    // Two trials of three: the third is hidden, kept in the grid, not saved; the saved study keeps
    // what it had there.
    void menosIntentosConservaLasLecturasOcultas()
    {
        {
            // The worksheet is built and saved in its own block, so it is destroyed before the
            // study is reopened in Cambio.
            KemBiasGC h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        g.ModoHoja = "Cambio";
        g.ClaveActual = "B-100";
        KemBiasGC h(g, db, AperturaDe(g));
        h.SSTab1->setCurrentIndex(0);
        // With the trials cut to 2, the 99 typed into the hidden third column must not enter the
        // computation: 5 subgroups × 2 trials give N = 10.
        h.Text1[16]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        h.celdas().PonCelda(0, gc::kColIntento1 + 2, "99");
        h.BCalculo_Click();
        QCOMPARE(h.etiquetas["lblXN"]->text(), QString("10"));
        QCOMPARE(h.celdas().Celda(0, gc::kColIntento1 + 2), QString("99"));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("B-100", "BiasNINTE").toInt(), 2);
        // The third trial saved in the first pass, 10.01, is still in Bias013 after saving with
        // two trials; the 99 that was typed later is not written.
        QCOMPARE(bias("B-100", "Bias013").toDouble(), kLecturas[0][2]);
    }

    // The X-R chart and the histogram are drawn, the print shows a result; every tab is captured.
    void graficasEImpresion()
    {
        KemBiasGC h(g, db, AperturaDe(g));
        llena(h);
        h.resize(900, 650);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        // ColoresDe counting more than five colours is taken as proof that something was actually
        // drawn on the chart tab rather than left blank.
        QVERIFY(ColoresDe(h.ImagenGrafica()) > 5);
        h.SSTab1->setCurrentIndex(4);
        // Pending events are processed after the tab switch so the histogram is laid out and
        // painted before it is grabbed.
        QApplication::processEvents();
        QWidget* histograma = h.findChild<QWidget*>("G1_H1");
        QVERIFY(histograma && h.PaginaPestana(4)->isAncestorOf(histograma));
        QVERIFY(ColoresDe(histograma->grab().toImage()) > 5);
        CapturaPestanas(h, QStringLiteral("biasgc"));

        // Report, chart, both: the report shows the bias, the chart the X-R chart's title.
        const struct
        {
            int eleccion;
            QStringList textos;
        } casos[] = {{1, {h.etiquetas["lblXBias"]->text(), Texto(25, 43)}},
                     {2, {Texto(25, 42)}},
                     {3, {h.etiquetas["lblXBias"]->text(), Texto(25, 43), Texto(25, 42)}}};
        for (const auto& c : casos) {
            const QString texto = ImprimeTexto(h, c.eleccion, QStringLiteral("biasgc"));
            for (const QString& s : c.textos)
                QVERIFY2(texto.contains(s), qPrintable(QStringLiteral("%1: %2").arg(c.eleccion).arg(s)));
            // The X-R chart is the printed chart; the histogram stays on screen.
            QVERIFY2(!texto.contains(Texto(25, 41)), qPrintable(texto.left(300)));
        }
        const QString ambos = CarpetaCapturas() + QStringLiteral("/biasgc-3.pdf");
        // The PDF printed with both report and chart must have exactly one page, as reported by
        // pdfinfo.
        QVERIFY(Ejecuta("pdfinfo", {ambos}).contains(QRegularExpression("Pages:\\s+1\\n")));
    }

    // The same save and reload on the server engine, hidden readings kept there too.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        KEM_BASE_O_SALTA_QT(base);
        // The member database is swapped for the server database for this test and is put back at
        // its end, so the bias helper reads from the server too.
        QSqlDatabase local = db;
        db = base.db();
        {
            KemBiasGC h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("B-100", "Bias053").toDouble(), kLecturas[4][2]);
        g.ModoHoja = "Cambio";
        g.ClaveActual = "B-100";
        {
            KemBiasGC c(g, db, AperturaDe(g));
            QCOMPARE(c.etiquetas["lblXBias"]->text(), QString("0.031333"));
            QCOMPARE(c.celdas().Celda(4, gc::kColIntento1 + 2), QString("10.0200"));
            // The trial count is lowered and the readings tab is shown, then the study is saved
            // with no new computation; Bias013 must still keep the 10.01 saved before.
            c.Text1[16]->setText("2");
            c.SSTab1->setCurrentIndex(1);
            c.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("B-100", "BiasNINTE").toInt(), 2);
        QCOMPARE(bias("B-100", "Bias013").toDouble(), kLecturas[0][2]);
        db = local;
    }

    // The bias list adds through the method selector (which opens on this method) and opens a saved
    // study in this worksheet.
    void desdeLaLista()
    {
        g.NivelAcceso = "W";
        ListaKem lista(g, "KemBias1");
        QVERIFY(lista.Abre());
        QStringList abiertas;
        // BAgregar_Click and BCambiar_Click block while their modal windows are open, so atiende
        // polls the active modal widget every 10 ms from the event loop and acts on whichever
        // window is showing.
        std::function<void()> atiende = [&] {
            if (auto* x = qobject_cast<KemBiasX*>(QApplication::activeModalWidget())) {
                // The selector must open with the control-chart option already checked and the
                // independent-sample option available.
                QVERIFY(x->OpGC->isChecked() && x->OpMI->isEnabled());
                // atiende is scheduled again before OK is clicked, because the click opens the
                // worksheet as a new modal window that only the next poll can reach.
                QTimer::singleShot(10, this, atiende);
                x->Command1->click();
                return;
            }
            if (auto* h = qobject_cast<KemBiasGC*>(QApplication::activeModalWidget())) {
                abiertas << g.ModoHoja;
                // Only a study that is being added gets filled, as B-900; a study reopened in
                // Cambio is saved as it stands.
                if (g.ModoHoja == "Alta")
                    llena(*h, "B-900");
                h->BGuardar_Click();
                h->BSalir_Click();
                return;
            }
            QTimer::singleShot(10, this, atiende);
        };
        QTimer::singleShot(0, this, atiende);
        lista.BAgregar_Click();
        QCOMPARE(abiertas, QStringList{"Alta"});
        QCOMPARE(bias("B-900", "BiasMETOD").toString(), QString("GC"));
        // After the add, the list's current row is the new study, so BCambiar_Click then opens
        // B-900.
        QCOMPARE(lista.G2->ClaveActual(), QString("B-900"));
        QTimer::singleShot(0, this, atiende);
        lista.BCambiar_Click();
        QCOMPARE(abiertas, (QStringList{"Alta", "Cambio"}));
        QCOMPARE(mensajes, QStringList());
    }
};

QTEST_MAIN(PruebaKemBiasGC)
#include "prueba_kembiasgc.moc"
