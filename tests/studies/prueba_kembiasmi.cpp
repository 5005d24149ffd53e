// The bias worksheet by the independent-sample method and the bias method selector: add through the
// selector, count limits, compute, save, reopen by the stored method, histogram, printing, and the
// same results from kemcalc.
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "ImpresionHoja.h"
#include "KemBiasGC.h"
#include "KemBiasX.h"
#include "ListaKem.h"
#include "ProcesoPrueba.h"
#include "Recordset.h"
#include "RejillaLista.h"
#include "Sesgo.h"
#include "Textos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "HojaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace kem;

namespace {
// Twelve readings of a part of reference value 20: a bias of about -0.02 that the t test finds
// significant.
const double kLecturas[12] = {19.98, 19.97, 19.99, 19.98, 19.96, 19.99,
                              19.98, 19.97, 20.00, 19.98, 19.97, 19.99};
} // namespace

class PruebaKemBiasMI : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;

    // Returns the "<ninguno>" string when no BIAS record has this number, so a failed lookup
    // cannot pass an isNull check.
    QVariant bias(const QString& numero, const QString& columna)
    {
        Recordset rs(db, QStringLiteral("BIAS"));
        rs.Abre(Filtro::Clave(QStringLiteral("BiasNUMER"), numero));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }

    // A new study of twelve readings, typed and computed.
    void llena(KemBiasMI& h, const QString& numero = "M-100")
    {
        h.Text1[0]->setText(numero);
        // Text1[7] is the field whose value is saved as BiasTOLER in
        // toleranciaCeroGuardaElRestoSinAviso; Text1[16] is the reading count, saved as BiasNINTE.
        h.Text1[7]->setText("0.2");
        h.Text1[8]->setText("20");
        h.Text1[16]->setText("12");
        // The readings tab is shown before typing, because the grid takes its row count from the
        // reading count when that tab is opened, as altaYLimitesDeLecturas checks with 40 rows.
        h.SSTab1->setCurrentIndex(1);
        for (int i = 0; i < 12; ++i)
            h.celdas().PonCelda(i, mi::kColLectura, QString::number(kLecturas[i]));
        // The twelve readings sum to 239.76, a mean of 19.98 and a bias of -0.02 against 20, with
        // 12 - 1 = 11 degrees of freedom.
        h.BCalculo_Click();
    }

private Q_SLOTS:
    // init reopens the test program, clears and re-arms the message recorder, and resets the
    // worksheet mode to Alta with no current key before every test.
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        RespondeMensajes(mensajes);
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void altaYLimitesDeLecturas()
    {
        KemBiasMI h(g, db, AperturaDe(g));
        QCOMPARE(h.SSTab1->count(), 4);
        QCOMPARE(h.windowTitle(), Texto(25, 20) + ". " + Texto(25, 48) + ".");
        QCOMPARE(h.Text1[14]->text(), QString("1"));
        QCOMPARE(h.Text1[15]->text(), QString("1"));
        QCOMPARE(h.Text1[16]->text(), QString("10"));
        // Only the reading count can be edited; the other two counts stay fixed at 1 in this
        // method.
        QVERIFY(h.Text1[14]->isReadOnly() && h.Text1[15]->isReadOnly() && !h.Text1[16]->isReadOnly());
        QCOMPARE(h.celdas().Filas(), 10);
        // The histogram waits for the first computation.
        QVERIFY(!h.BGuardar->isEnabled() && !h.SSTab1->isTabEnabled(2) && !h.SSTab1->isTabEnabled(3));
        QLineEdit* intervalo = h.findChild<QLineEdit*>("txtInterval");
        QVERIFY(intervalo && h.PaginaPestana(3)->isAncestorOf(intervalo));
        // Typed whole, up to 50; above it 50; below 10 becomes 10 at once.
        const std::pair<const char*, const char*> casos[] = {
            {"40", "40"}, {"60", "50"}, {"5", "10"}, {"30", "30"}};
        for (auto [tecleado, queda] : casos) {
            h.Text1[16]->setText(tecleado);
            QCOMPARE(h.Text1[16]->text(), QString(queda));
        }
        h.Text1[16]->setText("40");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 40);
        // The row-number column counts from 1, so the last of 40 rows shows "40".
        QCOMPARE(h.celdas().Celda(39, mi::kColNumero), QString("40"));
    }

    // Computed, saved, reopened in "Cambio" and "Consulta" with the same results, which are those
    // kemcalc prints for the stored record.
    void calculaGuardaYReabre()
    {
        KemBiasMI h(g, db, AperturaDe(g));
        llena(h);
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(h.celdas().Celda(0, mi::kColLectura), QString("19.9800"));
        // Each row's bias is its reading minus the reference: 19.98 - 20 = -0.02, shown as
        // "-0.02000".
        QCOMPARE(h.celdas().Celda(0, mi::kColSesgo), QString("-0.02000"));
        QCOMPARE(h.etiquetas["lblXN"]->text(), QString("12"));
        QCOMPARE(h.etiquetas["lblXDF"]->text(), QString("11"));
        QCOMPARE(h.etiquetas["lblBiasDiag"]->text(), Texto(25, 40));
        QCOMPARE(h.etiquetas["lblBiasDiag"]->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
        QVERIFY(h.SSTab1->isTabEnabled(3));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("M-100", "BiasMETOD").toString(), QString("MI"));
        QCOMPARE(bias("M-100", "BiasNINTE").toInt(), 12);
        QCOMPARE(bias("M-100", "BiasNMUES").toInt(), 1);
        // Readings are stored five to a column group: the fifth goes in Bias015, the sixth in
        // Bias021 and the twelfth in Bias032, so Bias033 stays null.
        QCOMPARE(bias("M-100", "Bias015").toDouble(), kLecturas[4]);
        QCOMPARE(bias("M-100", "Bias021").toDouble(), kLecturas[5]);
        QCOMPARE(bias("M-100", "Bias032").toDouble(), kLecturas[11]);
        QVERIFY(bias("M-100", "Bias033").isNull());

        QStringList etiquetas;
        for (const QString& n : EtiquetasBiasMI())
            if (h.etiquetas.contains(n))
                etiquetas << n;
        QVERIFY(etiquetas.size() >= 28);
        // This method's labels must not include the range label, unlike the control-chart
        // worksheet.
        QVERIFY(!h.etiquetas.contains("lblXRange"));
        for (const char* modo : {"Cambio", "Consulta"}) {
            g.ModoHoja = modo;
            g.ClaveActual = "M-100";
            KemBiasMI c(g, db, AperturaDe(g));
            QCOMPARE(mensajes, QStringList());
            // The reopened grid has one row per saved reading, 12 here, rather than the default
            // 10.
            QCOMPARE(c.celdas().Filas(), 12);
            QCOMPARE(c.celdas().Celda(11, mi::kColLectura), QString("19.9900"));
            for (const QString& n : etiquetas)
                QCOMPARE(c.etiquetas[n]->text(), h.etiquetas[n]->text());
            QCOMPARE(c.Text1[0]->isReadOnly(), g.ModoHoja == "Consulta");
        }

        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "M-100", "BIAS", "BiasNUMER"));
        QCOMPARE(k.error, QString());
        QCOMPARE(k.estado, 0);
        for (const QString& n : etiquetas)
            QCOMPARE(k.salida[n].toString(), h.etiquetas[n]->text());
        QCOMPARE(k.salida["Tabla"].toArray().size(), 12);
    }

    // A zero tolerance leaves only the per cent of it not computed: the study saves without the
    // warning of a save without results.
    void toleranciaCeroGuardaElRestoSinAviso()
    {
        KemBiasMI h(g, db, AperturaDe(g));
        llena(h);
        h.Text1[7]->setText("0");
        h.BCalculo_Click();
        // Messages raised by the computation are cleared so that only the save itself is judged
        // for warnings.
        mensajes.clear();
        // With zero tolerance only the per cent of tolerance is shown as not computable; the
        // diagnosis is still given.
        QCOMPARE(h.etiquetas["lblXEqV"]->text(), TextoNoCalculable());
        QCOMPARE(h.etiquetas["lblBiasDiag"]->text(), Texto(25, 40));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("M-100", "BiasTOLER").toString(), QString("0"));
    }

    // The histogram is drawn once computed and is the printed chart.
    void histogramaEImpresion()
    {
        KemBiasMI h(g, db, AperturaDe(g));
        llena(h);
        h.resize(900, 650);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        QApplication::processEvents();
        QWidget* histograma = h.findChild<QWidget*>("G1_H1");
        // For this method the histogram and the interval field are on tab 3, the last tab.
        QVERIFY(histograma && h.PaginaPestana(3)->isAncestorOf(histograma));
        QVERIFY(ColoresDe(histograma->grab().toImage()) > 5);
        CapturaPestanas(h, QStringLiteral("biasmi"));
        const struct
        {
            int eleccion;
            QStringList textos;
        } casos[] = {{1, {h.etiquetas["lblXBias"]->text(), Texto(25, 43)}},
                     {2, {Texto(25, 41)}},
                     {3, {h.etiquetas["lblXBias"]->text(), Texto(25, 43), Texto(25, 41)}}};
        for (const auto& c : casos) {
            const QString texto = ImprimeTexto(h, c.eleccion, QStringLiteral("biasmi"));
            for (const QString& s : c.textos)
                QVERIFY2(texto.contains(s), qPrintable(QStringLiteral("%1: %2").arg(c.eleccion).arg(s)));
        }
    }

    // The selector adds a study of the chosen method; the list opens each saved study in the
    // worksheet of its stored method, and a record without a method in none.
    void selectorYLista()
    {
        g.NivelAcceso = "W";
        ListaKem lista(g, "KemBias1");
        QVERIFY(lista.Abre());
        QStringList abiertas;
        std::function<void()> atiende = [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* x = qobject_cast<KemBiasX*>(w)) {
                // The selector is driven to the independent-sample option, and Seleccion must
                // report "MI" before OK is clicked.
                QCOMPARE(x->windowTitle(), QString("Seleccionar Método de Estudio del Bias"));
                QCOMPARE(x->OpMI->text(), Texto(25, 48));
                x->OpMI->setChecked(true);
                QCOMPARE(x->Seleccion(), QString("MI"));
                // atiende is scheduled again before OK is clicked, so the next poll can handle the
                // worksheet that opens.
                QTimer::singleShot(10, this, atiende);
                x->Command1->click();
                return;
            }
            if (auto* h = qobject_cast<KemBiasMI*>(w)) {
                abiertas << QStringLiteral("MI ") + g.ModoHoja;
                if (g.ModoHoja == "Alta")
                    llena(*h, "M-900");
                h->BGuardar_Click();
                h->BSalir_Click();
                return;
            }
            // A control-chart worksheet is only recorded and closed, so a study opened with the
            // wrong method shows up as an extra entry in abiertas.
            if (auto* h = qobject_cast<KemBiasGC*>(w)) {
                abiertas << QStringLiteral("GC ") + g.ModoHoja;
                h->BSalir_Click();
                return;
            }
            QTimer::singleShot(10, this, atiende);
        };
        QTimer::singleShot(0, this, atiende);
        lista.BAgregar_Click();
        QCOMPARE(abiertas, QStringList{"MI Alta"});
        QCOMPARE(bias("M-900", "BiasMETOD").toString(), QString("MI"));
        QCOMPARE(lista.G2->ClaveActual(), QString("M-900"));
        QTimer::singleShot(0, this, atiende);
        lista.BCambiar_Click();
        QCOMPARE(abiertas, (QStringList{"MI Alta", "MI Cambio"}));

        // A record without a method opens nothing.
        QSqlQuery q(db);
        // Clearing the stored method checks that Cambiar opens no worksheet at all: abiertas stays
        // at two entries and no message is raised.
        QVERIFY(q.exec("UPDATE BIAS SET BiasMETOD = NULL WHERE BiasNUMER = 'M-900'"));
        lista.BCambiar_Click();
        QCOMPARE(abiertas.size(), 2);
        QCOMPARE(mensajes, QStringList());
    }

    // The same save and reload on the server engine.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        KEM_BASE_O_SALTA_QT(base);
        QSqlDatabase local = db;
        // The server database replaces the local one until the last line of the test, so the bias
        // helper reads the server record.
        db = base.db();
        {
            KemBiasMI h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("M-100", "Bias032").toDouble(), kLecturas[11]);
        g.ModoHoja = "Cambio";
        g.ClaveActual = "M-100";
        {
            KemBiasMI c(g, db, AperturaDe(g));
            QCOMPARE(c.celdas().Filas(), 12);
            QCOMPARE(c.etiquetas["lblBiasDiag"]->text(), Texto(25, 40));
            // The count is cut from 12 back to 10 and the study is saved without computing;
            // BiasNINTE becomes 10 while Bias032 keeps the twelfth reading, 19.99.
            c.Text1[16]->setText("10");
            c.SSTab1->setCurrentIndex(1);
            c.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(bias("M-100", "BiasNINTE").toInt(), 10);
        // Readings beyond the count keep what they had.
        QCOMPARE(bias("M-100", "Bias032").toDouble(), kLecturas[11]);
        db = local;
    }
};

QTEST_MAIN(PruebaKemBiasMI)
#include "prueba_kembiasmi.moc"
