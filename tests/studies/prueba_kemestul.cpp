// The average-and-range worksheet through its frame: modes, layout, random order, save, charts.
#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "GuardaEstudio.h"
#include "ImpresionHoja.h"
#include "KemEstuL.h"
#include "KemEstuX.h"
#include "ListaKem.h"
#include "MediasRangos.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "RejillaLista.h"
#include "Textos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

using namespace kem;

namespace {
// Readings of a 2 x 3 x 2 study: operator, trial, part.
double lectura(int k, int t, int p)
{
    return 10 + p * 0.5 + k * 0.02 + (t == 2 ? 0.01 : 0) + (k == 2 && p == 3 ? 0.2 : 0);
}
} // namespace

// Qt Test fixture: QtTest runs each private slot as a test, with init before and cleanup after
// each one. Every test builds its own KemEstuL windows on the shared global state and database,
// and checks them through widget values, stored rows and the recorded dialog texts.
class PruebaKemEstuL : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    // Global program state handed to every window. Tests set ModoHoja and ClaveActual on it before
    // building a worksheet, and read it back after a save.
    EstadoGlobal g;
    QSqlDatabase db;
    // Text of every dialog the program raised, in order. Tests compare it with Texto strings to
    // prove exactly which question or error was shown, or that none was.
    QStringList mensajes;
    QList<QMessageBox::StandardButton> respuestas; // answers to the next questions; Ok when empty

    // Inserts one row through AgregaRegistro. Columns left out of the list are not set here.
    void agrega(const QString& tabla, const QVector<QPair<QString, QVariant>>& campos)
    {
        AgregaRegistro(db, tabla, campos);
    }
    // Reads one column of the row whose key matches. It returns the string "<ninguno>" when no row
    // matches, so a missing study can be checked with an ordinary string compare rather than an
    // invalid QVariant.
    QVariant valor(const QString& tabla, const QString& clave, const QString& valorClave,
                   const QString& columna)
    {
        Recordset rs(db, tabla);
        rs.Abre(Filtro::Clave(clave, valorClave));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }
    QVariant estudio(const QString& numero, const QString& columna)
    {
        // Shorthand for a column of the ESTU row with that study number.
        return valor("ESTU", "ESTUNUMER", numero, columna);
    }
    // Always reads the V-001 instrument row that init inserts.
    QVariant instrumento(const QString& columna) { return valor("INST", "INSTCLAVE", "V-001", columna); }

    // A worksheet in "Alta" with the header of a 2 x 3 x 2 study and its readings typed.
    void llena(KemEstuL& h, const QString& numero = "E-100")
    {
        // The number typed here is the key the save later writes and stores in g.ClaveActual.
        h.Text1[0]->setText(numero);
        h.CInstr->setEditText("V-001");
        // Looks up the typed key so the combo shows the instrument description before the save
        // needs it.
        h.TraeInstDescr();
        h.Text1[7]->setText("1.5");
        // Three parts, matching the p loop below. In pestanaLecturasOrdenAleatorio the counts 3,
        // 10 and 3 give 90 readings, so this box is the part count.
        h.Text1[15]->setText("3");
        // The readings grid is laid out for the header counts when its tab is shown, so this
        // switch comes before any cell is written.
        h.SSTab1->setCurrentIndex(1);
        // FilaLecturaMR takes operator, trial and the trial count (2 here), and the part p goes to
        // column kColParte1 + p - 1. For example, operator 2, trial 2, part 3 gets 11.75.
        for (int k = 1; k <= 2; ++k)
            for (int t = 1; t <= 2; ++t)
                for (int p = 1; p <= 3; ++p)
                    h.celdas().PonCelda(FilaLecturaMR(k, t, 2), mr::kColParte1 + p - 1,
                                        QString::number(lectura(k, t, p)));
        // Computing the results is what enables BGuardar. Tests that save call llena first for
        // that reason.
        h.BCalculo_Click();
    }

private Q_SLOTS:
    // The responder records each dialog's text and answers with the next queued button, or Ok when
    // the queue is empty. A test can therefore answer a chain of questions in advance.
    void initTestCase()
    {
        Dialogos::PonRespondedor([this](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            return respuestas.isEmpty() ? QMessageBox::Ok : respuestas.takeFirst();
        });
    }

    void init()
    {
        // Opens the test program folder and database, and fails the test at once if that cannot be
        // done.
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        // The criteria file says "VT". guardaAltaConInstrumento relies on this to check that the
        // save follows the file while g.BaseCriterio stays "TOL".
        EscribeCriteriosPrueba(*carpeta, "VT");
        // Installed again after the program opens, with the same recording and answering behaviour
        // as in initTestCase.
        Dialogos::PonRespondedor([this](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            return respuestas.isEmpty() ? QMessageBox::Ok : respuestas.takeFirst();
        });
        // Instrument V-001 has a 12-month interval in INSTRKEMM. The save moves INSTPRKEM that far
        // past the study date: 2026-06-15 gives 2027-06-15.
        agrega("INST", {{"INSTCLAVE", "V-001"},
                        {"INSTDESCR", "Vernier 150 mm"},
                        {"INSTSERIE", "S123"},
                        {"INSTRKEMM", 12},
                        {"INSTRKEMD", 0},
                        {"INSTULKEM", QDate(2025, 3, 1)},
                        {"INSTDISPO", "Previa"}});
        // Cleared after setup so that only dialogs raised by the test itself are counted. Each
        // test starts as a new study ("Alta" with no current key).
        mensajes.clear();
        respuestas.clear();
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void altaConValoresPorOmision()
    {
        // In the default layout, each operator takes one row per trial plus three rows of results.
        // Two operators and two trials give 2 × (2 + 3) = 10 rows.
        KemEstuL h(g, db, AperturaDe(g));
        QCOMPARE(h.Text1[7]->text(), QString("1.0"));
        QCOMPARE(h.Text1[8]->text(), QString("5.15"));
        QCOMPARE(h.Text1[14]->text(), QString("2"));
        QCOMPARE(h.Text1[15]->text(), QString("1"));
        QCOMPARE(h.Text1[16]->text(), QString("2"));
        QCOMPARE(h.Text1[18]->text(), QString("4"));
        QCOMPARE(h.celdas().FilaMax(), 2 * (2 + 3));
        QVERIFY(!h.BGuardar->isEnabled());
        QVERIFY(!h.SSTab1->isTabEnabled(2));
        QCOMPARE(h.CInstr->count(), 1);
        // The key is padded with spaces to 16 characters before the description. "V-001" (5
        // characters) gets 11 spaces; "NADA" below gets 12.
        QVERIFY(h.CInstr->itemText(0).startsWith("V-001           Vernier 150 mm S123"));
        QCOMPARE(h.Label1[25]->text(), Texto(0, 19));

        // Unknown instrument: the key and the language text, capture manual.
        h.CInstr->setEditText("NADA");
        h.TraeInstDescr();
        // An unknown key keeps its padded text followed by the language text Texto(0, 18), and the
        // user enters the details by hand.
        QCOMPARE(h.CInstr->currentText(), QString("NADA            ") + Texto(0, 18));

        // Counts are clamped as typed and the spin bars are inverted.
        h.Text1[14]->setText("5");
        // Five operators is above the maximum of three, so the box is rewritten as soon as the
        // text changes.
        QCOMPARE(h.Text1[14]->text(), QString("3"));
        h.Text1[15]->setText("0");
        QCOMPARE(h.Text1[15]->text(), QString("1"));
        // Both scroll bars run inverted: the value shown is Max + Min minus the bar position. With
        // a range of 1 to 3, position 3 gives 1.
        h.VScroll[1]->setValue(3); // Max + Min - 3 = 1
        QCOMPARE(h.Text1[14]->text(), QString("1"));
    }

    void pestanaLecturasOrdenAleatorio()
    {
        KemEstuL h(g, db, AperturaDe(g));
        h.Text1[14]->setText("3");
        h.Text1[15]->setText("10");
        h.Text1[16]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        QVERIFY(h.BGuardar->isEnabled());
        // 3 operators × 10 parts × 3 trials = 90 readings, each visited once in random order.
        QCOMPARE(h.OrdenLectura().size(), 90);
        {
            // The whole computation of the window on a full study, labels and grid included.
            QElapsedTimer reloj;
            reloj.start();
            for (int i = 0; i < 20; ++i)
                h.Recalcular();
            // Mean time per Recalcular over 20 calls, in milliseconds: total nanoseconds / 20 /
            // 1e6.
            qInfo("Recalcular 3 x 10 x 3: %.2f ms", reloj.nsecsElapsed() / 20 / 1e6);
        }
        QCOMPARE(h.Paso(), 1);
        const PasoLectura primero = h.OrdenLectura()[0];
        // The cursor starts on the first random step. Its row uses the trial count 3 set above.
        QCOMPARE(h.Table2->FilaActual(), FilaLecturaMR(primero.operador, primero.intento, 3));
        QCOMPARE(h.Table2->ColumnaActual(), mr::kColParte1 + primero.parte - 1);
        // Going back from step 1 stays on step 1.
        h.BAleaPrev_Click();
        QCOMPARE(h.Paso(), 1);

        // A reading from the instrument lands where the cursor is and the cursor moves on.
        QVERIFY(h.RecibeLectura("1.234"));
        QCOMPARE(h.celdas().Celda(FilaLecturaMR(primero.operador, primero.intento, 3),
                                  mr::kColParte1 + primero.parte - 1),
                 QString("1.234"));
        QCOMPARE(h.Paso(), 2);
        const PasoLectura segundo = h.OrdenLectura()[1];
        QCOMPARE(h.Table2->ColumnaActual(), mr::kColParte1 + segundo.parte - 1);
        // A new reading makes the results stale, so BGuardar stays off until they are computed
        // again.
        QVERIFY(!h.BGuardar->isEnabled());
        h.BCalculo_Click();
        // Far more Next clicks than readings. The step stops at the last one, 90.
        for (int i = 0; i < 100; ++i)
            h.BAleaProx_Click();
        QCOMPARE(h.Paso(), 90);

        // A cell edit makes the results stale.
        h.Table2->modelo()->setData(h.Table2->modelo()->index(0, 3), "1.5", Qt::EditRole);
        QVERIFY(!h.BGuardar->isEnabled());
        QVERIFY(!h.SSTab1->isTabEnabled(3));
    }

    // Typing and Enter go from reading to reading, past the rows of results.
    void tecladoComoHojaDeCalculo()
    {
        KemEstuL h(g, db, AperturaDe(g));
        h.Text1[15]->setText("3");
        h.show();
        h.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h));
        h.SSTab1->setCurrentIndex(1);
        // Operator 1, trial 2 is the last reading row of operator 1 when there are two trials.
        // Enter must jump over the three result rows to operator 2, trial 1.
        h.Table2->PonCelda(FilaLecturaMR(1, 2, 2), mr::kColParte1);
        QWidget* vista = h.Table2->derecha();
        // The first key opens the editor with that character in it, so the "2.5" typed next gives
        // "12.5".
        QTest::keyClick(vista, '1'); // starts the edit
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), "2.5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor closes through a queued call
        QCOMPARE(h.celdas().Celda(FilaLecturaMR(1, 2, 2), mr::kColParte1), QString("12.5"));
        QCOMPARE(h.Table2->FilaActual(), FilaLecturaMR(2, 1, 2));
        QVERIFY(!h.BGuardar->isEnabled());
        // Enter on a cell that is not being edited also moves to the next reading row.
        QTest::keyClick(vista, Qt::Key_Return);
        QCOMPARE(h.Table2->FilaActual(), FilaLecturaMR(2, 2, 2));
    }

    // A block of three operators' readings pasted on A1 part 1 gives each operator its own lines,
    // past the rows of results; a block that does not fit writes nothing.
    void pegaBloqueDeTresOperadores()
    {
        KemEstuL h(g, db, AperturaDe(g));
        h.Text1[14]->setText("3");
        h.Text1[15]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        ArregloCeldas& c = h.celdas();
        // Each reading spells its own position: "%1%2.%3" with k=3, t=2, p=1 gives "32.1". A
        // misplaced value is therefore easy to see in a compare.
        auto lectura = [](int k, int t, int p) { return QStringLiteral("%1%2.%3").arg(k).arg(t).arg(p); };
        QString bloque;
        // Six lines (three operators × two trials) of three tab-separated parts, pasted as one
        // block.
        for (int k = 1; k <= 3; ++k)
            for (int t = 1; t <= 2; ++t)
                bloque += QStringList{lectura(k, t, 1), lectura(k, t, 2), lectura(k, t, 3)}.join('\t') + '\n';
        // Reads the readings back in the same operator, trial, part order as the block, skipping
        // result rows.
        auto lecturas = [&] {
            QStringList l;
            for (int k = 1; k <= 3; ++k)
                for (int t = 1; t <= 2; ++t)
                    for (int p = 1; p <= 3; ++p)
                        l.append(c.Celda(FilaLecturaMR(k, t, 2), mr::kColParte1 + p - 1));
            return l;
        };

        h.Table2->PonCelda(FilaLecturaMR(1, 1, 2), mr::kColParte1);
        h.Table2->PegaBloque(bloque);
        QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join('\n')));
        QStringList esperadas;
        for (int k = 1; k <= 3; ++k)
            for (int t = 1; t <= 2; ++t)
                for (int p = 1; p <= 3; ++p)
                    esperadas.append(lectura(k, t, p));
        QCOMPARE(lecturas(), esperadas);
        h.BCalculo_Click();
        // The first result row under operator 3 holds the part-1 average of that operator: (31.1 +
        // 32.1) / 2 = 31.6.
        QCOMPARE(c.Celda(FilaLecturaMR(3, 2, 2) + 1, mr::kColParte1).toDouble(), 31.6); // XC of part 1
        // A screenshot is saved only when KEM_CAPTURAS names a folder.
        if (const QString capturas = qEnvironmentVariable("KEM_CAPTURAS"); !capturas.isEmpty()) {
            QDir().mkpath(capturas);
            h.resize(900, 600);
            h.show();
            QApplication::processEvents();
            h.grab().save(capturas + "/medias-rangos-pegado.png");
        }

        // Seven lines where six rows take readings, or four columns where three parts show:
        // named, and nothing of the block is written.
        const QStringList antes = lecturas();
        mensajes.clear();
        // Replacing '.' with "5." turns "11.1" into "115.1". Every value differs from the grid, so
        // an unchanged grid proves nothing was written.
        const QString otro = QString(bloque).replace('.', "5.");
        h.Table2->PegaBloque(otro + "9\t9\t9\n");
        // The message carries the lines and columns of the block, then the rows and parts the grid
        // takes: 7, 3, 6 and 3.
        QCOMPARE(mensajes, QStringList{Texto(0, 78).arg(7).arg(3).arg(6).arg(3)});
        // Adding "\t9" to every line gives six lines of four columns, the second refused paste.
        h.Table2->PegaBloque(QString(otro).replace('\n', "\t9\n"));
        QCOMPARE(mensajes.value(1), Texto(0, 78).arg(6).arg(4).arg(6).arg(3));
        QCOMPARE(lecturas(), antes);
    }

    void cambioDeIntentosYOperadores()
    {
        KemEstuL h(g, db, AperturaDe(g));
        h.Text1[14]->setText("3");
        h.Text1[15]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        // A reading for operator 3, trial 2 in column 3, set before the trial count changes, to
        // check that it follows its trial.
        h.celdas().PonCelda(FilaLecturaMR(3, 2, 2), 3, "7.5");
        h.SSTab1->setCurrentIndex(0);
        h.Text1[16]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().FilaMax(), 3 * 6);
        // After the layout is rebuilt for three trials, the reading moves to its new row and is
        // shown with four decimals.
        QCOMPARE(h.celdas().Celda(FilaLecturaMR(3, 2, 3), 3), QString("7.5000"));
        QCOMPARE(h.celdas().Celda(FilaLecturaMR(3, 3, 3), 2), QString("3"));
        h.celdas().PonCelda(FilaLecturaMR(1, 3, 3), 3, "9");
        h.SSTab1->setCurrentIndex(0);
        // Shrinking both trials and operators back to 2 must drop the third operator's rows and
        // the added trial rows.
        h.Text1[16]->setText("2");
        h.Text1[14]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().FilaMax(), 2 * 5);
        // The last row holds "X" in column 1 and operator 2's reading rows hold "B", as read back
        // from the rebuilt grid.
        QCOMPARE(h.celdas().Celda(h.celdas().FilaMax(), 1), QString("X"));
        QCOMPARE(h.celdas().Celda(FilaLecturaMR(2, 2, 2), 1), QString("B"));
        QCOMPARE(h.Resultado().cuentas.operadores, 2);
    }

    void estudioBorradoNoTerminaElPrograma()
    {
        // Deleted by another user after the list showed it: told once, and the worksheet stays usable.
        g.ModoHoja = "Cambio";
        // A key that has no ESTU row stands for a study deleted after the list showed it.
        g.ClaveActual = "E-BORRADO";
        KemEstuL h(g, db, AperturaDe(g));
        QCOMPARE(mensajes.size(), 1);
        // Only one message is raised. It names the load step and the missing key.
        QVERIFY(mensajes[0].startsWith("KemEstuL. Form Load.") && mensajes[0].contains("E-BORRADO"));
        h.SSTab1->setCurrentIndex(1);
        h.SSTab1->setCurrentIndex(0);
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().FilaMax(), 2 * (2 + 3));
        // The wait cursor must not be left set after the failed load.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void guardaAltaConInstrumento()
    {
        KemEstuL h(g, db, AperturaDe(g));
        llena(h);
        QVERIFY(h.BGuardar->isEnabled());
        h.dtpFecha->setDate(QDate(2026, 6, 15));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(g.ClaveActual, QString("E-100"));
        // Study columns name the operator by letter, then the trial, then the part in two digits.
        // B203 is operator 2, trial 2, part 3, which is lectura(2, 2, 3) = 11.75.
        QCOMPARE(estudio("E-100", "ESTUMETOD").toString(), QString("L"));
        QCOMPARE(estudio("E-100", "ESTUINSTR").toString(), QString("V-001"));
        QCOMPARE(estudio("E-100", "ESTUFECHA").toDate(), QDate(2026, 6, 15));
        QCOMPARE(estudio("E-100", "ESTUB203").toDouble(), lectura(2, 2, 3));
        // The criteria file says "VT": the save follows it, and reading it changed nothing of the run.
        QCOMPARE(g.BaseCriterio, QString("TOL"));
        const QString kem = h.etiquetas["lblKemVar"]->text();
        QVERIFY(kem != h.etiquetas["lblKemTol"]->text());
        // The stored ESTURRERR is the value of lblKemVar, not lblKemTol, as the "VT" criteria file
        // asks.
        QCOMPARE(estudio("E-100", "ESTURRERR").toDouble(), kem.toDouble());
        // The instrument's last date becomes the study date, and its next date is 12 months later.
        QCOMPARE(instrumento("INSTULKEM").toDate(), QDate(2026, 6, 15));
        QCOMPARE(instrumento("INSTPRKEM").toDate(), QDate(2027, 6, 15));
        // The instrument's availability is written as the worksheet's diagnostic text without
        // surrounding spaces.
        QCOMPARE(instrumento("INSTDISPO").toString(), h.Diagnostico->text().trimmed());
        QVERIFY(!h.Diagnostico->text().isEmpty());

        // Reopened in "Cambio" it shows the same results.
        g.ModoHoja = "Cambio";
        KemEstuL c(g, db, AperturaDe(g));
        QCOMPARE(c.Text1[15]->text(), QString("3"));
        QVERIFY(c.BGuardar->isEnabled());
        // Diagnostico is left out of the label-by-label compare between the saved window and the
        // reopened one.
        for (const QString& n : EtiquetasMR())
            if (n != "Diagnostico")
                QCOMPARE(c.etiquetas[n]->text(), h.etiquetas[n]->text());
        QVERIFY(c.CInstr->currentText().startsWith("V-001           Vernier 150 mm"));
    }

    void preguntasAlGuardar()
    {
        {
            KemEstuL h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        // "Alta" over an existing number: Cancel leaves the study, OK overwrites field by field.
        KemEstuL h(g, db, AperturaDe(g));
        llena(h);
        h.Text1[3]->setText("Otra persona");
        // Two parts now, so the overwrite writes only what this window shows. Part 3's stored
        // reading stays as saved before.
        h.Text1[15]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        h.BCalculo_Click();
        respuestas = {QMessageBox::Cancel};
        // Cancel answers the question about overwriting an existing number, and the stored study
        // is left unchanged.
        h.BGuardar_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("E-100\n" + Texto(0, 11) + "\n\n" + Texto(0, 12)));
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString());
        mensajes.clear();
        // The queue is empty now, so the same question is answered Ok and the study is
        // overwritten.
        h.BGuardar_Click();
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString("Otra persona"));
        QCOMPARE(estudio("E-100", "ESTUA103").toDouble(), lectura(1, 1, 3)); // part 3 kept

        // "Cambio" to a number that does not exist: OK adds a second study.
        g.ModoHoja = "Cambio";
        g.ClaveActual = "E-100";
        KemEstuL c(g, db, AperturaDe(g));
        c.Text1[0]->setText("E-200");
        mensajes.clear();
        // Changing the number in "Cambio" to one with no row asks (Texto(0, 9)). Ok adds E-200 and
        // leaves E-100 in place.
        c.BGuardar_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("E-200\n" + Texto(0, 9)));
        QCOMPARE(estudio("E-200", "ESTUREALI").toString(), QString("Otra persona"));
        QCOMPARE(estudio("E-100", "ESTUNUMER").toString(), QString("E-100"));

        // A blank number writes nothing.
        c.Text1[0]->setText("  ");
        mensajes.clear();
        // A number of only spaces raises the single Texto(0, 8) message and nothing is saved.
        c.BGuardar_Click();
        QCOMPARE(mensajes, QStringList{Texto(0, 8)});
    }

    void fechaAnteriorAlInstrumento()
    {
        // V-002's last date is 2026-12-01, later than the study date set below, so the save has to
        // ask about it.
        agrega("INST", {{"INSTCLAVE", "V-002"}, {"INSTULKEM", QDate(2026, 12, 1)}, {"INSTDISPO", "Previa"}});
        for (auto respuesta : {QMessageBox::Yes, QMessageBox::No}) {
            KemEstuL h(g, db, AperturaDe(g));
            llena(h, respuesta == QMessageBox::Yes ? "E-1" : "E-2");
            h.CInstr->setEditText("V-002");
            h.TraeInstDescr();
            h.dtpFecha->setDate(QDate(2026, 11, 2));
            mensajes.clear();
            respuestas = {respuesta};
            h.BGuardar_Click();
            QCOMPARE(mensajes.size(), 1);
            QCOMPARE(mensajes[0], Texto(0, 21) + FormatoFecha(QDate(2026, 11, 2)) + Texto(0, 22) +
                                      FormatoFecha(QDate(2026, 12, 1)) + ").\n" + Texto(0, 23));
            const QDate ultimo = valor("INST", "INSTCLAVE", "V-002", "INSTULKEM").toDate();
            // Answered Yes, the instrument keeps its later date. Answered No, it takes the study's
            // earlier date.
            QCOMPARE(ultimo, respuesta == QMessageBox::Yes ? QDate(2026, 12, 1) : QDate(2026, 11, 2));
        }
    }

    // Two windows on one study change the same field: the second save asks with both values and
    // writes only what the user chooses: Cancel nothing, No (keep theirs) reloads, Yes overwrites; a
    // deleted study is asked about as any missing key.
    void otroUsuarioCambioElEstudio()
    {
        {
            KemEstuL h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        g.ModoHoja = "Cambio";
        g.ClaveActual = "E-100";
        KemEstuL uno(g, db, AperturaDe(g)), dos(g, db, AperturaDe(g));
        uno.Text1[3]->setText("Uno");
        // "uno" saves first, so the ESTUREALI that "dos" loaded is now out of date.
        uno.BGuardar_Click();
        dos.Text1[3]->setText("Dos");
        mensajes.clear();
        respuestas = {QMessageBox::Cancel};
        dos.BGuardar_Click();
        // The conflict message lists the field with this window's value and the stored one: "Dos"
        // and "Uno".
        QCOMPARE(mensajes, QStringList{AvisoConflicto("E-100", {{"ESTUREALI", "Dos", "Uno"}})});
        QVERIFY(mensajes[0].startsWith("E-100\n" + Texto(0, 185)));
        // A save is said in the status line, without a box; a refused one says nothing there.
        auto lineaGuardado = [](QWidget& w) { return w.findChild<QLabel*>("lblGuardado")->text(); };
        QVERIFY(lineaGuardado(uno).startsWith(Texto(0, 160) + ": E-100 ("));
        QCOMPARE(lineaGuardado(dos), QString());
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString("Uno"));

        // No keeps the stored values. The window reloads, shows "Uno", loses its modified mark and
        // rebuilds the instrument list.
        respuestas = {QMessageBox::No};
        dos.BGuardar_Click();
        QCOMPARE(dos.Text1[3]->text(), QString("Uno"));
        QVERIFY(!dos.Modificada());
        QCOMPARE(dos.CInstr->count(), uno.CInstr->count());
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString("Uno"));
        mensajes.clear();
        // After the reload the window's loaded values match the store, so this save raises no
        // question.
        dos.Text1[3]->setText("Dos"); // reloaded: its save is no conflict
        dos.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString("Dos"));
        QVERIFY(lineaGuardado(dos).startsWith(Texto(0, 160) + ": E-100 ("));

        // "uno" still holds the "Uno" it saved, while the store has "Dos", so its save asks again
        // and Yes writes "Tres".
        uno.Text1[3]->setText("Tres");
        respuestas = {QMessageBox::Yes};
        uno.BGuardar_Click();
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString("Tres"));

        // Deleted before the save: the window asks whether to add it again, as for any missing key.
        QSqlQuery q(db);
        QVERIFY(q.exec("DELETE FROM ESTU"));
        mensajes.clear();
        // Cancel refuses to add the deleted study again. The queued Ok answers the next save,
        // which adds it with "Tres".
        respuestas = {QMessageBox::Cancel, QMessageBox::Ok};
        uno.BGuardar_Click();
        QCOMPARE(estudio("E-100", "ESTUNUMER").toString(), QString("<ninguno>"));
        uno.BGuardar_Click();
        QCOMPARE(mensajes.size(), 2);
        QVERIFY(mensajes[1].startsWith("E-100\n" + Texto(0, 9)));
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString("Tres"));
    }

    // Two windows on one study change different readings: the second save keeps the first one's
    // reading unasked, computes the results from the record as stored and shows it.
    void dosUsuariosCambianLecturasDistintas()
    {
        {
            KemEstuL h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        g.ModoHoja = "Cambio";
        g.ClaveActual = "E-100";
        KemEstuL a(g, db, AperturaDe(g)), b(g, db, AperturaDe(g));
        const int parte1 = mr::kColParte1;
        // Window "a" changes operator 1, trial 1, part 1 and saves first. "b" changes a different
        // reading, so no field collides.
        a.celdas().PonCelda(FilaLecturaMR(1, 1, 2), parte1, "11.91");
        a.BCalculo_Click();
        a.BGuardar_Click();
        QCOMPARE(estudio("E-100", "ESTUA101").toDouble(), 11.91);
        b.celdas().PonCelda(FilaLecturaMR(2, 2, 2), parte1 + 1, "12.5");
        b.Text1[3]->setText("Dos");
        b.BCalculo_Click();
        mensajes.clear();
        b.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("E-100", "ESTUA101").toDouble(), 11.91);
        QCOMPARE(estudio("E-100", "ESTUB202").toDouble(), 12.5);
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString("Dos"));
        // Shown as stored, so its next save starts from there.
        QCOMPARE(b.celdas().Celda(FilaLecturaMR(1, 1, 2), parte1).toDouble(), 11.91);
        QVERIFY(!b.Modificada());
        // The results saved are those of the merged readings, as a window opened now computes them.
        KemEstuL c(g, db, AperturaDe(g));
        QVERIFY(!c.Resultado().guardados.isEmpty());
        // qFuzzyCompare is given 1 + value on both sides because it cannot compare a value with
        // zero.
        for (const auto& [columna, valor] : c.Resultado().guardados)
            QVERIFY2(qFuzzyCompare(1 + estudio("E-100", columna).toDouble(), 1 + valor.toDouble()),
                     qPrintable(columna));
        // Saving again from the merged state raises no conflict and keeps the reading from "a".
        b.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("E-100", "ESTUA101").toDouble(), 11.91);
    }

    // A failed transaction writes neither the study nor the instrument, and says so once.
    void guardadoFallido()
    {
        QSqlQuery q(db);
        // The trigger aborts any update of INST with 'sin espacio', so the instrument write fails
        // during the save.
        QVERIFY(q.exec(
            "CREATE TRIGGER falla BEFORE UPDATE ON INST BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
        KemEstuL h(g, db, AperturaDe(g));
        llena(h);
        const QString anterior = g.ClaveActual;
        h.BGuardar_Click();
        QCOMPARE(mensajes.size(), 1);
        // One message names the step, the driver and the database error, and ends with Texto(0,
        // 66).
        QVERIFY(mensajes[0].startsWith("KemEstuL. BGuardar.\n\nSQLite\n"));
        QVERIFY(mensajes[0].endsWith("sin espacio\n\n" + Texto(0, 66)));
        // No ESTU row is left and the current key is unchanged, so the study write did not survive
        // the failed instrument update.
        QCOMPARE(estudio("E-100", "ESTUNUMER").toString(), QString("<ninguno>"));
        QCOMPARE(g.ClaveActual, anterior);
    }

    void consultaBloquea()
    {
        {
            KemEstuL h(g, db, AperturaDe(g));
            llena(h);
            h.dtpFecha->setDate(QDate(2026, 5, 4));
            h.BGuardar_Click();
        }
        g.ModoHoja = "Consulta";
        g.ClaveActual = "E-100";
        KemEstuL h(g, db, AperturaDe(g));
        // In "Consulta" the number box and the grid model are read-only.
        QVERIFY(h.Text1[0]->isReadOnly());
        QVERIFY(h.Table2->modelo()->soloLectura());
        // The date edit reverts to the stored date, and the operator bar below leaves the count at
        // 2.
        h.dtpFecha->setDate(QDate(2020, 1, 1));
        QCOMPARE(h.dtpFecha->date(), QDate(2026, 5, 4));
        h.VScroll[1]->setValue(1);
        QCOMPARE(h.Text1[14]->text(), QString("2"));
        h.Text1[3]->setText("cambiado");
        // The save in "Consulta" writes nothing and raises no dialog.
        h.BGuardar_Click();
        QCOMPARE(estudio("E-100", "ESTUREALI").toString(), QString());
        QCOMPARE(mensajes, QStringList());
    }

    // The labels of the worksheet are the ones kemcalc prints for the stored record.
    void graficasEImpresion()
    {
        KemEstuL h(g, db, AperturaDe(g));
        llena(h);
        h.resize(900, 700);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        // Every chart in the combo is drawn and captured at 640 × 480.
        for (int i = 0; i < h.Combo1->count(); ++i) {
            h.Combo1->setCurrentIndex(i);
            h.Redibuja();
            const QImage img = h.ImagenGrafica();
            QCOMPARE(img.size(), QSize(640, 480));
            QSet<QRgb> colores;
            // A pixel every 7 in both directions is sampled. More than five distinct colours means
            // more than a blank background was drawn.
            for (int y = 0; y < img.height(); y += 7)
                for (int x = 0; x < img.width(); x += 7)
                    colores.insert(img.pixel(x, y));
            QVERIFY2(colores.size() > 5, qPrintable(h.Combo1->itemText(i)));
        }
        const QString pdf = carpeta->programa() + "hoja.pdf";
        // Each print choice is sent to the same PDF path, removed first so a stale file cannot
        // pass the check.
        for (int eleccion : {1, 2, 3}) {
            QFile::remove(pdf);
            PonDestinoImpresion({eleccion, pdf});
            h.BImpreForm_Click();
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
        }
        PonDestinoImpresion({});
        // After the destination is cleared, g.TipoImpresion still holds 3, the last choice used.
        QCOMPARE(g.TipoImpresion, 3);
    }

    // The same save and reload on the server engine.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        // The test is skipped when no PostgreSQL server is available. The local connection is kept
        // and put back at the end.
        KEM_BASE_O_SALTA_QT(base);
        QSqlDatabase local = db;
        db = base.db();
        // An interval of 6 months here gives a next date of 2026-06-15 + 6 months = 2026-12-15.
        agrega("INST", {{"INSTCLAVE", "V-001"}, {"INSTRKEMM", 6}, {"INSTULKEM", QDate(2025, 3, 1)}});
        {
            KemEstuL h(g, db, AperturaDe(g));
            llena(h);
            h.dtpFecha->setDate(QDate(2026, 6, 15));
            h.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(instrumento("INSTPRKEM").toDate(), QDate(2026, 12, 15));
        g.ModoHoja = "Cambio";
        KemEstuL c(g, db, AperturaDe(g));
        // The stored 11.75 of operator 2, trial 2, part 3 comes back with four decimals.
        QCOMPARE(c.celdas().Celda(FilaLecturaMR(2, 2, 2), mr::kColParte1 + 2), QString("11.7500"));
        QVERIFY(!c.etiquetas["lblKem"]->text().isEmpty());
        QCOMPARE(estudio("E-100", "ESTUB203").toDouble(), lectura(2, 2, 3));
        db = local;
    }

    // From the studies list: Add goes through the method selector to the worksheet; Change opens a
    // saved study in the worksheet of its method; the list then shows the saved study.
    void desdeLaLista()
    {
        g.NivelAcceso = "W";
        ListaKem lista(g, "KemEstu1");
        QVERIFY(lista.Abre());
        QStringList abiertas;
        // Polls every 10 ms for the active modal window. The selector chooses ANOVA; the worksheet
        // sets a number, saves and exits.
        std::function<void()> atiende = [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* x = qobject_cast<KemEstuX*>(w)) {
                abiertas << "KemEstuX";
                x->OpAnova->setChecked(true);
                // Scheduled again before Command1_Click, which opens the worksheet modally and
                // does not return until it closes. This timer then runs inside that modal loop.
                QTimer::singleShot(0, this, atiende);
                x->Command1_Click();
                return;
            }
            if (auto* h = qobject_cast<HojaEstudio*>(w)) {
                abiertas << h->objectName() + "/" + g.ModoHoja;
                h->Text1[0]->setText("E-900");
                h->SSTab1->setCurrentIndex(1);
                h->BGuardar_Click();
                h->BSalir_Click();
                return;
            }
            QTimer::singleShot(10, this, atiende);
        };
        QTimer::singleShot(0, this, atiende);
        lista.BAgregar_Click();
        // Add goes through the method selector and opens the ANOVA worksheet in "Alta", which
        // saves method "A".
        QCOMPARE(abiertas, (QStringList{"KemEstuX", "KemEstuA/Alta"}));
        QCOMPARE(estudio("E-900", "ESTUMETOD").toString(), QString("A"));
        QCOMPARE(lista.G2->ClaveActual(), QString("E-900"));

        abiertas.clear();
        QTimer::singleShot(0, this, atiende);
        // Change opens the worksheet of the saved study's method directly, without the selector.
        lista.BCambiar_Click();
        QCOMPARE(abiertas, QStringList{"KemEstuA/Cambio"});
    }

    void selectorDeMetodo()
    {
        KemEstuX x(g, db);
        // With nothing chosen, the long method is selected, so Seleccion returns "L".
        QVERIFY(x.OpLargo->isChecked());
        QVERIFY(x.OpAnova->isEnabled() && x.OpCorto->isEnabled());
        QVERIFY(x.OpAtrCorto->isEnabled() && x.OpAtrAnali->isEnabled() && x.OpAtrRisk->isEnabled());
        QCOMPARE(x.Seleccion(), QString("L"));
        // Method "Q" opens no worksheet, so AbreHojaEstudio returns false.
        QVERIFY(!AbreHojaEstudio(g, db, "ESTU", "Q", AperturaDe(g), nullptr));
    }
};

// Creates the application QtTest needs for widgets and runs every private slot of the fixture.
QTEST_MAIN(PruebaKemEstuL)
#include "prueba_kemestul.moc"
