// The Type-1 worksheet: offered by the bias method selector, count limits, compute, save and reopen
// on both engines, 125 readings, the run chart and histogram, printing, texts that fit in both
// languages, and the same results from kemcalc.
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "ImpresionHoja.h"
#include "KemBiasGC.h"
#include "KemBiasT1.h"
#include "KemBiasX.h"
#include "ListaKem.h"
#include "ProcesoPrueba.h"
#include "Recordset.h"
#include "RejillaLista.h"
#include "Textos.h"
#include "Tipo1.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "HojaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace kem;

namespace {
// A 10 mm gauge block read 12 times: capable with a tolerance of 0.1.
const char* const kLecturas[12] = {"10.002", "9.998",  "10.001", "10.003", "9.999",  "10.000",
                                   "10.002", "10.001", "9.997",  "10.002", "10.000", "10.001"};
} // namespace

// Fixture for the Type-1 worksheet. init opens a fresh program folder and database before each
// test and cleanup closes them, so no test sees another's saved study. g carries the mode and key
// that AperturaDe turns into the way a KemBiasT1 opens.
class PruebaKemBiasT1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    // Handed to every worksheet built here. Tests set ModoHoja ("Alta", "Cambio" or "Consulta")
    // and ClaveActual on it before constructing one, so those values must be set first.
    EstadoGlobal g;
    // The connection the worksheets and bias() use. servidorPostgreSQL points it at the other
    // engine for that test only and then restores it.
    QSqlDatabase db;
    // Messages the program raised, as collected through RespondeMensajes. Tests expect it empty
    // after steps that should succeed and non-empty after a computation that fails.
    QStringList mensajes;

    // Reads one column of the BIAS record whose BiasNUMER is numero. With no such record it
    // returns the text <ninguno>, so a missing record fails every comparison, including isNull(),
    // instead of passing for a null column.
    QVariant bias(const QString& numero, const QString& columna)
    {
        Recordset rs(db, QStringLiteral("BIAS"));
        rs.Abre(Filtro::Clave(QStringLiteral("BiasNUMER"), numero));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }

    // A new study of twelve readings, typed and computed.
    void llena(KemBiasT1& h, const QString& numero = "T-100")
    {
        h.Text1[0]->setText(numero);
        h.Text1[7]->setText("0.1");
        h.Text1[8]->setText("10.000");
        // Text1[16] is the reading count: altaYLimitesDeLecturas shows it starts at 50 and is held
        // to 10..125 as it is typed.
        h.Text1[16]->setText("12");
        h.Text1[18]->setText("3");
        // Showing tab 1 applies the count to the grid: 50 rows shrink to 30 in
        // altaYLimitesDeLecturas. The readings must be typed after this step, or the grid keeps
        // its previous row count.
        h.SSTab1->setCurrentIndex(1);
        for (int i = 0; i < 12; ++i)
            h.celdas().PonCelda(i, t1::kColLectura, QLatin1String(kLecturas[i]));
        // Only computes; nothing reaches the database until a caller runs BGuardar_Click.
        h.BCalculo_Click();
    }

    // The result labels of the window, by name.
    QStringList etiquetasDe(KemBiasT1& h)
    {
        // Keeps the names of EtiquetasTipo1 that exist on this window, in that list's order.
        // calculaGuardaYReabre expects exactly one name to be absent.
        QStringList r;
        for (const QString& n : EtiquetasTipo1())
            if (h.etiquetas.contains(n))
                r << n;
        return r;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        RespondeMensajes(mensajes);
        // Alta with no current key, so a worksheet built after init starts a new study.
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void altaYLimitesDeLecturas()
    {
        KemBiasT1 h(g, db, AperturaDe(g));
        // Five tabs. graficasEImpresion uses tab 3 for the run chart and tab 4 for the histogram.
        QCOMPARE(h.SSTab1->count(), 5);
        QCOMPARE(h.windowTitle(), Texto(25, 20) + ". " + Texto(25, 60) + ".");
        QCOMPARE(h.Text1[16]->text(), QString("50"));
        QVERIFY(h.Text1[14]->isReadOnly() && h.Text1[15]->isReadOnly() && !h.Text1[16]->isReadOnly());
        QCOMPARE(h.celdas().Filas(), 50);
        // Typed value and what the field keeps: 126 falls to 125 and 9 rises to 10, so the range
        // is 10..125. The last case leaves 30 for the tab switch below.
        const std::pair<const char*, const char*> casos[] = {
            {"125", "125"}, {"126", "125"}, {"9", "10"}, {"30", "30"}};
        for (auto [tecleado, queda] : casos) {
            h.Text1[16]->setText(tecleado);
            QCOMPARE(h.Text1[16]->text(), QString(queda));
        }
        // The grid still had its 50 rows; showing tab 1 resizes it to the count of 30.
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 30);
    }

    // Computed, saved, reopened in "Cambio" and "Consulta" with the same results, which are those
    // kemcalc prints for the stored record.
    void calculaGuardaYReabre()
    {
        KemBiasT1 h(g, db, AperturaDe(g));
        llena(h);
        QCOMPARE(mensajes, QStringList());
        // The second reading, 9.998, less the 10.000 typed in Text1[8], gives -0.002, shown with
        // four decimals.
        QCOMPARE(h.celdas().Celda(1, t1::kColSesgo), QString("-0.0020"));
        QCOMPARE(h.etiquetas["lblT1Cg"]->text(), QString("1.87"));
        QCOMPARE(h.etiquetas["lblT1Cgk"]->text(), QString("1.78"));
        QCOMPARE(h.etiquetas["lblT1P"]->text(), QString("0.3524"));
        QCOMPARE(h.etiquetas["lblT1Diag"]->text(), Texto(25, 69));
        // The verdict of this study is drawn in green, RGB 0, 160, 0.
        QCOMPARE(h.etiquetas["lblT1Diag"]->palette().color(QPalette::WindowText), QColor(0, 0xA0, 0));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        // Saved as method T1 with 12 readings in one sample. The twelfth reading, 10.001, is in
        // Bias032, and the column after it stays null.
        QCOMPARE(bias("T-100", "BiasMETOD").toString(), QString("T1"));
        QCOMPARE(bias("T-100", "BiasNINTE").toInt(), 12);
        QCOMPARE(bias("T-100", "BiasNMUES").toInt(), 1);
        QCOMPARE(bias("T-100", "Bias021").toDouble(), 10.0);
        QCOMPARE(bias("T-100", "Bias032").toDouble(), 10.001);
        QVERIFY(bias("T-100", "Bias033").isNull());

        const QStringList etiquetas = etiquetasDe(h);
        QCOMPARE(etiquetas.size(), EtiquetasTipo1().size() - 1); // all but the frame's Diagnostico
        // Both modes must rebuild the 12-row grid from the record alone and show the same label
        // texts the computed window had.
        for (const char* modo : {"Cambio", "Consulta"}) {
            g.ModoHoja = modo;
            g.ClaveActual = "T-100";
            KemBiasT1 c(g, db, AperturaDe(g));
            QCOMPARE(mensajes, QStringList());
            QCOMPARE(c.celdas().Filas(), 12);
            QCOMPARE(c.celdas().Celda(11, t1::kColLectura), QString("10.001"));
            for (const QString& n : etiquetas)
                QCOMPARE(c.etiquetas[n]->text(), h.etiquetas[n]->text());
        }

        // kemcalc reads the record as stored, so this checks the saved data, not the window's
        // memory.
        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "T-100", "BIAS", "BiasNUMER"));
        QCOMPARE(k.error, QString());
        QCOMPARE(k.estado, 0);
        for (const QString& n : etiquetas)
            QCOMPARE(k.salida[n].toString(), h.etiquetas[n]->text());
        // The frame's Diagnostico, which the window's label list lacks, comes back from kemcalc as
        // the same verdict text.
        QCOMPARE(k.salida["Diagnostico"].toString(), Texto(25, 69));
        QCOMPARE(k.salida["Tabla"].toArray().size(), 12);
    }

    // A blank reading: no results, no verdict, the study saves with the blank null.
    void lecturaEnBlanco()
    {
        KemBiasT1 h(g, db, AperturaDe(g));
        llena(h);
        // Blanks the seventh reading after a good computation, so the results of the first run
        // must be cleared, not kept.
        h.celdas().PonCelda(6, t1::kColLectura, QString());
        mensajes.clear();
        h.BCalculo_Click();
        QVERIFY(!mensajes.isEmpty());
        QCOMPARE(h.etiquetas["lblT1Cg"]->text(), TextoNoCalculable());
        QVERIFY(h.etiquetas["lblT1Diag"]->text().isEmpty());
        mensajes.clear();
        h.BGuardar_Click();
        // The blank is saved as null in its own column, Bias022, and the eighth reading, 10.001,
        // stays in Bias023; later readings do not move up.
        QVERIFY(bias("T-100", "Bias022").isNull());
        QCOMPARE(bias("T-100", "Bias023").toDouble(), 10.001);
    }

    // 125 readings fill the bias table to its last column and come back in order.
    void cientoVeinticinco()
    {
        {
            // The inner braces destroy this worksheet before the record is read back and reopened.
            KemBiasT1 h(g, db, AperturaDe(g));
            h.Text1[0]->setText("T-125");
            h.Text1[7]->setText("0.05");
            h.Text1[8]->setText("5");
            h.Text1[16]->setText("125");
            h.SSTab1->setCurrentIndex(1);
            QCOMPARE(h.celdas().Filas(), 125);
            for (int i = 0; i < 125; ++i)
                h.celdas().PonCelda(i, t1::kColLectura, QString::number(5 + (i % 7 - 3) / 1000.0, 'f', 3));
            h.BCalculo_Click();
            QCOMPARE(mensajes, QStringList());
            QVERIFY(h.Resultado().calculable);
            h.BGuardar_Click();
            QCOMPARE(mensajes, QStringList());
        }
        // The 125th reading lands in Bias255, the last column of the table.
        QCOMPARE(bias("T-125", "Bias255").toDouble(), 5 + (124 % 7 - 3) / 1000.0);
        g.ModoHoja = "Consulta";
        g.ClaveActual = "T-125";
        KemBiasT1 c(g, db, AperturaDe(g));
        QCOMPARE(c.celdas().Filas(), 125);
        // Typed as 5.002 with three decimals, it comes back shown with four.
        QCOMPARE(c.celdas().Celda(124, t1::kColLectura), QString("5.0020"));
        QCOMPARE(c.etiquetas["lblT1N"]->text(), QString("125"));
    }

    // Every label of every tab shows its whole text after a computation with wide numbers, in both
    // languages.
    void textosCompletos_data()
    {
        // Language 1 and language 2; each row builds and checks the whole worksheet in that
        // language.
        QTest::addColumn<int>("idioma");
        QTest::newRow("es") << 1;
        QTest::newRow("en") << 2;
    }
    void textosCompletos()
    {
        QFETCH(int, idioma);
        g.IdiomaActual = idioma;
        InstalaTextos(&g.Textos, idioma);
        KemBiasT1 h(g, db, AperturaDe(g));
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        // A long number and wide values, so each result label gets about its widest text.
        h.Text1[0]->setText("T-2026-0001");
        h.Text1[7]->setText("0.0001");
        h.Text1[8]->setText("12345.678901");
        h.Text1[16]->setText("10");
        h.Text1[18]->setText("6");
        h.SSTab1->setCurrentIndex(1);
        for (int i = 0; i < 10; ++i)
            h.celdas().PonCelda(i, t1::kColLectura, QString::number(12345.678901 + 0.1 * (i % 3), 'f', 6));
        h.BCalculo_Click();
        QVERIFY(h.Resultado().calculable);
        QCOMPARE(mensajes, QStringList());
        // Returns a description of any text that is cut off, empty when all fit. It is also given
        // KEM_CAPTURAS and the language.
        const QString fuera = TextoQueNoCabe(h, qEnvironmentVariable("KEM_CAPTURAS"), idioma);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
        // Puts language 1 back, because g lives on for the next test.
        InstalaTextos(&g.Textos, 1);
        g.IdiomaActual = 1;
    }

    // The run chart and the histogram are drawn once computed; the run chart is the printed one.
    void graficasEImpresion()
    {
        KemBiasT1 h(g, db, AperturaDe(g));
        llena(h);
        // A fixed size, so the charts are drawn on a known area before their colours are counted.
        h.resize(900, 650);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        // Lets the tab paint. More than five colours in the image means a chart was drawn, not an
        // empty frame.
        QApplication::processEvents();
        QVERIFY(ColoresDe(h.ImagenGrafica()) > 5);
        h.SSTab1->setCurrentIndex(4);
        QApplication::processEvents();
        QWidget* histograma = h.findChild<QWidget*>("G1_H1");
        // The histogram must sit on tab 4's page, not merely exist somewhere in the window.
        QVERIFY(histograma && h.PaginaPestana(4)->isAncestorOf(histograma));
        QVERIFY(ColoresDe(histograma->grab().toImage()) > 5);
        CapturaPestanas(h, QStringLiteral("biast1"));
        // Each print choice with the texts its output must contain. Choice 1 has the Cgk text,
        // Texto(25, 61) and Texto(25, 69); choice 2 has only Texto(25, 76); choice 3 has the Cgk
        // text, Texto(25, 61) and Texto(25, 76).
        const struct
        {
            int eleccion;
            QStringList textos;
        } casos[] = {{1, {h.etiquetas["lblT1Cgk"]->text(), Texto(25, 61), Texto(25, 69)}},
                     {2, {Texto(25, 76)}},
                     {3, {h.etiquetas["lblT1Cgk"]->text(), Texto(25, 61), Texto(25, 76)}}};
        for (const auto& c : casos) {
            const QString texto = ImprimeTexto(h, c.eleccion, QStringLiteral("biast1"));
            for (const QString& s : c.textos)
                QVERIFY2(texto.contains(s), qPrintable(QStringLiteral("%1: %2").arg(c.eleccion).arg(s)));
        }
        QCOMPARE(mensajes, QStringList());
    }

    // The selector offers the Type-1 study as its third option; the list opens a saved one in the
    // Type-1 worksheet.
    void selectorYLista()
    {
        g.NivelAcceso = "W";
        ListaKem lista(g, "KemBias1");
        QVERIFY(lista.Abre());
        QStringList abiertas;
        // BAgregar_Click and BCambiar_Click run modal windows and return only when those close.
        // This handler therefore runs from a timer, polls activeModalWidget every 10 ms and acts
        // on whichever modal window is up.
        std::function<void()> atiende = [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* x = qobject_cast<KemBiasX*>(w)) {
                QVERIFY(x->OpT1 && x->OpMI && x->OpGC);
                QCOMPARE(x->OpT1->text(), Texto(25, 60));
                QCOMPARE(x->findChildren<QRadioButton*>().size(), 3);
                x->OpT1->setChecked(true);
                QCOMPARE(x->Seleccion(), QString("T1"));
                // Queued before the click, because clicking Command1 opens the next modal window
                // and the click does not return until that window closes.
                QTimer::singleShot(10, this, atiende);
                x->Command1->click();
                return;
            }
            if (auto* h = qobject_cast<KemBiasT1*>(w)) {
                abiertas << QStringLiteral("T1 ") + g.ModoHoja;
                if (g.ModoHoja == "Alta")
                    llena(*h, "T-900");
                // Saving and leaving closes the modal worksheet, which lets the list's click
                // return.
                h->BGuardar_Click();
                h->BSalir_Click();
                return;
            }
            if (auto* h = qobject_cast<HojaBias*>(w)) {
                abiertas << QStringLiteral("otro ") + g.ModoHoja;
                h->BSalir_Click();
                return;
            }
            // No known window is up yet, so the handler tries again in 10 ms.
            QTimer::singleShot(10, this, atiende);
        };
        QTimer::singleShot(0, this, atiende);
        lista.BAgregar_Click();
        // The selector led to the Type-1 worksheet in Alta, and no other worksheet opened.
        QCOMPARE(abiertas, QStringList{"T1 Alta"});
        QCOMPARE(bias("T-900", "BiasMETOD").toString(), QString("T1"));
        // The list's current row moves to the new study, which BCambiar_Click then opens.
        QCOMPARE(lista.G2->ClaveActual(), QString("T-900"));
        QTimer::singleShot(0, this, atiende);
        lista.BCambiar_Click();
        QCOMPARE(abiertas, (QStringList{"T1 Alta", "T1 Cambio"}));
        QCOMPARE(mensajes, QStringList());
    }

    // The same save and reload on the server engine.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        KEM_BASE_O_SALTA_QT(base);
        // Kept and put back at the end, so cleanup closes the connection init opened.
        QSqlDatabase local = db;
        db = base.db();
        {
            KemBiasT1 h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("T-100", "Bias032").toDouble(), 10.001);
        g.ModoHoja = "Cambio";
        g.ClaveActual = "T-100";
        {
            KemBiasT1 c(g, db, AperturaDe(g));
            QCOMPARE(c.celdas().Filas(), 12);
            QCOMPARE(c.etiquetas["lblT1Diag"]->text(), Texto(25, 69));
            // Lowering the count to 10 and showing tab 1 shrinks the grid. Recomputing and saving
            // then replaces the stored count of 12 with 10.
            c.Text1[16]->setText("10");
            c.SSTab1->setCurrentIndex(1);
            c.BCalculo_Click();
            c.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("T-100", "BiasNINTE").toInt(), 10);
        db = local;
    }
};

QTEST_MAIN(PruebaKemBiasT1)
#include "prueba_kembiast1.moc"
