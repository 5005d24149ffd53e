// The stability worksheet through its frame: add, dates at the cell, compute, save, reopen in the
// three modes from its list, chart, printing, and the same results from kemcalc.
#include "BaseDatos.h"
#include "Dialogos.h"
#include "Estabilidad.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "ImpresionHoja.h"
#include "KemStab2.h"
#include "ListaKem.h"
#include "ProcesoPrueba.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "RejillaLista.h"
#include "Textos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "HojaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace kem;
using namespace kem::estab;

namespace {
// Five weekly subgroups of three readings of a 6.000 mm block; the fourth average is out of control.
const double kLecturas[5][3] = {{6.012, 6.009, 6.015},
                                {6.008, 6.013, 6.010},
                                {6.016, 6.011, 6.009},
                                {6.030, 6.027, 6.033},
                                {6.014, 6.012, 6.008}};
} // namespace

// Each slot opens the program in init and closes it in cleanup. Worksheets are built on the shared
// g and db, and the program's messages are collected in mensajes.
class PruebaKemStab2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;

    // Reads one column of the STAB record keyed by STABNUMER. With no such record it returns
    // "<ninguno>", so isNull and numeric checks fail instead of passing.
    QVariant estab(const QString& numero, const QString& columna)
    {
        Recordset rs(db, QStringLiteral("STAB"));
        rs.Abre(Filtro::Clave(QStringLiteral("STABNUMER"), numero));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }

    // A new study with the readings above typed, the first two subgroups dated, and computed.
    void llena(KemStab2& h, const QString& numero = "E-100", const char* tolerancia = "0.05")
    {
        h.Text1[0]->setText(numero);
        // The tolerance. toleranciaCero passes "0" here and then finds it stored in STABTOLER.
        h.Text1[7]->setText(tolerancia);
        h.SSTab1->setCurrentIndex(1);
        ModeloCeldas* m = h.Table2->modelo();
        // Dates go through the grid model as an edit would, in two formats. "9/11/2026" is read as
        // day 9 of month 11, which calculaGuardaYReabre checks against FormatoFecha(QDate(2026,
        // 11, 9)).
        QVERIFY(m->setData(m->index(0, kColFecha), QStringLiteral("2026-11-02"), Qt::EditRole));
        QVERIFY(m->setData(m->index(1, kColFecha), QStringLiteral("9/11/2026"), Qt::EditRole));
        for (int s = 0; s < 5; ++s)
            for (int j = 0; j < 3; ++j)
                h.celdas().PonCelda(s, kColIntento1 + j, QString::number(kLecturas[s][j]));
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

    void altaYFechas()
    {
        KemStab2 h(g, db, AperturaDe(g));
        QCOMPARE(h.SSTab1->count(), 4);
        QCOMPARE(h.windowTitle(), Texto(19, 20));
        const std::pair<int, const char*> omisiones[] = {{7, "1.0"}, {8, "6.0"}, {14, "1"},
                                                         {15, "5"},  {16, "3"},  {18, "4"}};
        for (auto [indice, omision] : omisiones)
            QCOMPARE(h.Text1[indice]->text(), QString(omision));
        // The defaults are checked by Text1 index. Index 14 is shown but cannot be edited.
        QVERIFY(h.Text1[14]->isReadOnly());
        QVERIFY(!h.BAleaPrev->isVisible());
        QCOMPARE(h.celdas().Filas(), 5);
        h.Text1[15]->setText("30");
        // The count is held to 25, so typing 30 leaves 25.
        QCOMPARE(h.Text1[15]->text(), QString("25"));

        // A text that is not a date is refused at the cell with a message naming it.
        ModeloCeldas* m = h.Table2->modelo();
        QVERIFY(!m->setData(m->index(0, kColFecha), QStringLiteral("el lunes"), Qt::EditRole));
        // The refusal's message is counted only after events are processed, hence the short wait.
        QTest::qWait(1);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].contains("el lunes"));
        // A refused text leaves the cell as it was: blank.
        QCOMPARE(h.celdas().Celda(0, kColFecha), QString());
        QVERIFY(m->setData(m->index(0, kColFecha), QStringLiteral("13/12/2026"), Qt::EditRole));
        // A valid date is accepted, and so is clearing the cell again.
        QVERIFY(m->setData(m->index(0, kColFecha), QString(), Qt::EditRole));
    }

    // Computed, saved, reopened in "Cambio" and "Consulta" with the same results, which are those
    // kemcalc prints for the stored record.
    void calculaGuardaYReabre()
    {
        KemStab2 h(g, db, AperturaDe(g));
        llena(h);
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(h.celdas().Celda(1, kColFecha), FormatoFecha(QDate(2026, 11, 9)));
        // The fourth subgroup's average, about 6.030, lies out of control. The averages verdict is
        // therefore Texto(19, 38) in dark red, while the ranges verdict is Texto(19, 39) in green.
        QCOMPARE(h.etiquetas["lblXDiag"]->text(), Texto(19, 38));
        QCOMPARE(h.etiquetas["lblXDiag"]->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
        QCOMPARE(h.etiquetas["lblRDiag"]->text(), Texto(19, 39));
        QCOMPARE(h.etiquetas["lblRDiag"]->palette().color(QPalette::WindowText), QColor(0, 0xA0, 0));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estab("E-100", "STABMETOD").toString(), QString("XR"));
        // The sigma multiplier is the default 6.0 of Text1[8], and STABVEERR stores the per cent
        // that lblRDSTol shows.
        QCOMPARE(estab("E-100", "STABNSIGM").toDouble(), 6.0);
        QCOMPARE(estab("E-100", "STABVEERR").toDouble(), h.etiquetas["lblRDSTol"]->text().toDouble());
        QCOMPARE(estab("E-100", "STABFEC01").toDate(), QDate(2026, 11, 2));
        QVERIFY(estab("E-100", "STABFEC03").isNull()); // untouched
        // STAB043 is subgroup 4's third reading, 6.033. STAB061 would be a sixth subgroup, which
        // does not exist.
        QCOMPARE(estab("E-100", "STAB043").toDouble(), kLecturas[3][2]);
        QVERIFY(estab("E-100", "STAB061").isNull());

        // Only names starting with "lbl" are compared, since the label widgets in etiquetas are
        // the only ones looked up by name.
        const QStringList etiquetas = EtiquetasEstabilidad().filter(QRegularExpression("^lbl"));
        for (const QString& n : etiquetas)
            QVERIFY2(h.etiquetas.contains(n), qPrintable(n));
        for (const char* modo : {"Cambio", "Consulta"}) {
            g.ModoHoja = modo;
            g.ClaveActual = "E-100";
            KemStab2 c(g, db, AperturaDe(g));
            QCOMPARE(mensajes, QStringList());
            QCOMPARE(c.celdas().Celda(0, kColFecha), FormatoFecha(QDate(2026, 11, 2)));
            QCOMPARE(c.celdas().Celda(2, kColFecha), QString());
            for (const QString& n : etiquetas)
                QCOMPARE(c.etiquetas[n]->text(), h.etiquetas[n]->text());
            // Only "Consulta" makes the key box read-only.
            QCOMPARE(c.Text1[0]->isReadOnly(), g.ModoHoja == "Consulta");
        }

        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "E-100", "STAB", "STABNUMER"));
        QCOMPARE(k.error, QString());
        QCOMPARE(k.estado, 0);
        // Each label's text must be exactly what kemcalc prints for the stored record, and its
        // table must have one entry per subgroup.
        for (const QString& n : etiquetas)
            QCOMPARE(k.salida[n].toString(), h.etiquetas[n]->text());
        QCOMPARE(k.salida["Tabla"].toArray().size(), 5);
    }

    // A zero tolerance: the per cent says it cannot be computed, the verdicts stand, null is saved.
    void toleranciaCero()
    {
        KemStab2 h(g, db, AperturaDe(g));
        llena(h, "E-200", "0");
        // With a zero tolerance only the per cent is lost. The verdicts are still computed, and
        // STABVEERR is saved as null.
        QCOMPARE(h.etiquetas["lblRDSTol"]->text(), TextoNoCalculable());
        QCOMPARE(h.etiquetas["lblXDiag"]->text(), Texto(19, 38));
        h.BGuardar_Click();
        QVERIFY(estab("E-200", "STABVEERR").isNull());
        QCOMPARE(estab("E-200", "STABTOLER").toDouble(), 0.0);
    }

    // The chart is drawn and printed; every tab is captured.
    void graficaEImpresion()
    {
        KemStab2 h(g, db, AperturaDe(g));
        llena(h);
        h.resize(900, 650);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        // More than five colours means the chart drew more than its background.
        QVERIFY(ColoresDe(h.ImagenGrafica()) > 5);
        CapturaPestanas(h, QStringLiteral("estab"));
        const struct
        {
            int eleccion;
            QStringList textos;
        } casos[] = {{1, {h.etiquetas["lblXLSC"]->text(), Texto(19, 43)}},
                     {2, {Texto(19, 42)}},
                     {3, {h.etiquetas["lblXLSC"]->text(), Texto(19, 43), Texto(19, 42)}}};
        for (const auto& c : casos) {
            const QString texto = ImprimeTexto(h, c.eleccion, QStringLiteral("estab"));
            for (const QString& s : c.textos)
                QVERIFY2(texto.contains(s), qPrintable(QStringLiteral("%1: %2").arg(c.eleccion).arg(s)));
        }
    }

    // The list adds into the worksheet and opens a saved study in "Cambio" and "Consulta".
    void desdeLaLista()
    {
        g.NivelAcceso = "W";
        ListaKem lista(g, "KemStab1");
        QVERIFY(lista.Abre());
        QStringList abiertas;
        // The list's buttons show the worksheet as the active modal window, so a timer polls every
        // 10 ms until it appears. The lambda fills and saves in "Alta" and closes the window in
        // every mode.
        std::function<void()> atiende = [&] {
            if (auto* h = qobject_cast<KemStab2*>(QApplication::activeModalWidget())) {
                abiertas << g.ModoHoja;
                if (g.ModoHoja == "Alta") {
                    llena(*h, "E-900");
                    h->BGuardar_Click();
                }
                h->BSalir_Click();
                return;
            }
            QTimer::singleShot(10, this, atiende);
        };
        QTimer::singleShot(0, this, atiende);
        lista.BAgregar_Click();
        QCOMPARE(estab("E-900", "STABMETOD").toString(), QString("XR"));
        // After adding, the list selects E-900, which Cambiar and Consultar then open.
        QCOMPARE(lista.G2->ClaveActual(), QString("E-900"));
        QTimer::singleShot(0, this, atiende);
        lista.BCambiar_Click();
        QTimer::singleShot(0, this, atiende);
        lista.bConsultar_Click();
        QCOMPARE(abiertas, (QStringList{"Alta", "Cambio", "Consulta"}));
        QCOMPARE(mensajes, QStringList());
    }

    // The same save and reload on the server engine, dates included.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        KEM_BASE_O_SALTA_QT(base);
        // The local connection is kept to be restored before cleanup.
        QSqlDatabase local = db;
        db = base.db();
        {
            KemStab2 h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        // STAB053 is subgroup 5's third reading, 6.008, read back from the server.
        QCOMPARE(estab("E-100", "STAB053").toDouble(), kLecturas[4][2]);
        g.ModoHoja = "Cambio";
        g.ClaveActual = "E-100";
        {
            KemStab2 c(g, db, AperturaDe(g));
            // Dates survive the server round trip. Row 4 was never dated and stays blank.
            QCOMPARE(c.celdas().Celda(1, kColFecha), FormatoFecha(QDate(2026, 11, 9)));
            QCOMPARE(c.celdas().Celda(4, kColFecha), QString());
            QCOMPARE(c.etiquetas["lblXDiag"]->text(), Texto(19, 38));
        }
        QCOMPARE(mensajes, QStringList());
        db = local;
    }
};

QTEST_MAIN(PruebaKemStab2)
#include "prueba_kemstab2.moc"
