// The attribute risk-analysis worksheet through its frame: header, grid, computation, save, modes,
// kemcalc, printing.
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "ImpresionHoja.h"
#include "KemEstuAHT.h"
#include "KemEstuX.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "RiesgoAtributos.h"
#include "Textos.h"
#include "Ventanas.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace kem;
using namespace kem::ra;

namespace {
// Values 1..50 in a shuffled order; reference 1 for values 16..40; appraiser B decides the
// opposite on values 11..15 and 36..40: codes "-" 1..10, "x" 11..15, "+" 16..35, "x" 36..40,
// "-" 41..50, so dLSL = 16 - 10, dUSL = 41 - 35 and, with tolerance 40, %GRR = 15.0.
int Valor(int p)
{
    // Since 17 and 50 share no factor, p = 1..50 gives each value 1..50 once; p = 5 gives 85 % 50
    // + 1 = 36 and p = 50 gives 0 + 1 = 1.
    return (p * 17) % 50 + 1;
}
bool Referencia(int p)
{
    // Twenty-five of the fifty values, 16..40, have reference decision 1.
    return Valor(p) >= 16 && Valor(p) <= 40;
}
bool Decision(int k, int p)
{
    // x is the part's value, not its number, so the flipped ranges follow values 11..15 and 36..40
    // wherever the shuffle places them.
    const int x = Valor(p);
    // Only appraiser 2 departs from the reference, on ten of the fifty values; appraisers 1 and 3
    // decide as the reference on every part.
    if (k == 2 && ((x >= 11 && x <= 15) || (x >= 36 && x <= 40)))
        return !Referencia(p);
    return Referencia(p);
}
} // namespace

class PruebaKemEstuAHT : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    // State shared by every worksheet built here; init sets its mode to "Alta" and clears the
    // current key before each test.
    EstadoGlobal g;
    QSqlDatabase db;
    // Collects the text of each message the worksheet raises, filled through RespondeMensajes, so
    // a test can assert on what was shown or that nothing was.
    QStringList mensajes;

    // Reads one column of study "AR-1"; with no such row it returns the marker "<ninguno>", so a
    // refused save can be told from a stored empty value.
    QVariant estudio(const QString& columna)
    {
        Recordset rs(db, "ESTU");
        rs.Abre(Filtro::Clave("ESTUNUMER", "AR-1"));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }
    // Unlike estudio, it reads without an end check, as init always inserts instrument "G-001".
    QVariant instrumento(const QString& columna)
    {
        Recordset rs(db, "INST");
        rs.Abre(Filtro::Clave("INSTCLAVE", "G-001"));
        return rs.Valor(columna);
    }

    // A new study of the documented pattern, computed.
    void llena(KemEstuAHT& h)
    {
        // Header first: study key, instrument and its description, and tolerance 40, the one the
        // documented %GRR of 15.0 is stated for.
        h.Text1[0]->setText("AR-1");
        h.CInstr->setEditText("G-001");
        h.TraeInstDescr();
        h.Text1[7]->setText("40");
        // Entering the readings tab lays the grid out for the header's counts, so the rows written
        // next exist.
        h.SSTab1->setCurrentIndex(1);
        ArregloCeldas& c = h.celdas();
        for (int p = 1; p <= 50; ++p) {
            // All three trials of an appraiser get the same decision, so disagreement appears only
            // between appraisers and against the reference.
            for (int k = 1; k <= 3; ++k)
                for (int t = 1; t <= 3; ++t)
                    c.PonCelda(FilaDecisionRiesgo(k, t, 3), kColParte1 + p - 1, Decision(k, p) ? "1" : "0");
            // The reference and value rows take one entry per part; the (3, 3) arguments place
            // them for three appraisers and three trials.
            c.PonCelda(FilaReferenciaRiesgo(3, 3), kColParte1 + p - 1, Referencia(p) ? "1" : "0");
            c.PonCelda(FilaValorRiesgo(3, 3), kColParte1 + p - 1, QString::number(Valor(p)));
        }
        // Computes on the filled grid; the callers expect no message from it and, after it, an
        // enabled save.
        h.BCalculo_Click();
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts on a fresh program folder and base, closed again in cleanup.
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        EscribeCriteriosPrueba(*carpeta, "TOL");
        // The two VDK files are copied from the build into the test folder before any worksheet is
        // opened.
        for (const char* f : {"F975.VDK", "F025.VDK"}) {
            QFile origen(QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/") + QLatin1String(f));
            QVERIFY(origen.open(QIODevice::ReadOnly));
            carpeta->escribe(QLatin1String(f), origen.readAll());
        }
        RespondeMensajes(mensajes);
        // Instrument "G-001" with a 12-month, 0-day review interval and disposition "Previa";
        // saves change the disposition and next date, which the tests read back.
        AgregaRegistro(db, "INST",
                       {{"INSTCLAVE", "G-001"},
                        {"INSTDESCR", "Calibrador pasa/no pasa"},
                        {"INSTSERIE", "PN-4"},
                        {"INSTRKEMM", 12},
                        {"INSTRKEMD", 0},
                        {"INSTDISPO", "Previa"}});
        // Messages raised while setting up are dropped so each test starts with an empty list.
        mensajes.clear();
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    // A block of every decision row pasted on A1 part 1 fills A1..C3 line by line, past the rows
    // between appraisers; a block larger than the cells that take input is refused whole.
    void pegaBloqueDeDecisiones()
    {
        // The header matches llena, but no cells are filled and nothing is computed, so the grid
        // holds only its initial values.
        KemEstuAHT h(g, db, AperturaDe(g));
        h.Text1[0]->setText("AR-1");
        h.CInstr->setEditText("G-001");
        h.TraeInstDescr();
        h.Text1[7]->setText("40");
        h.SSTab1->setCurrentIndex(1);
        ArregloCeldas& c = h.celdas();
        // Snapshot of every cell, row by row, used to prove that a refused paste changed nothing.
        auto todas = [&c] {
            QStringList t;
            for (int f = c.FilaMin(); f <= c.FilaMax(); ++f)
                for (int col = c.ColMin(); col <= c.ColMax(); ++col)
                    t.append(c.Celda(f, col));
            return t;
        };
        // Decision k, t of part p, as the appraisers of the documented pattern decide, so the
        // rows of one appraiser differ from the next one's; 'contrario' the opposite decisions.
        auto decision = [](int k, int t, int p, bool contrario = false) {
            // The != chain is evaluated left to right: appraiser 3's second trial is inverted
            // against Decision, then 'contrario' inverts everything; for k = 3, t = 2 on a part of
            // value 20, (1 != true) != false gives "0", and "1" with 'contrario'.
            return Decision(k, p) != (t == 2 && k == 3) != contrario ? QStringLiteral("1")
                                                                     : QStringLiteral("0");
        };
        // Nine tab-separated lines of 50 decisions, one per appraiser and trial in the order
        // A1..A3, B1..B3, C1..C3, each ended by CRLF.
        auto bloque = [&](bool contrario) {
            QString b;
            for (int k = 1; k <= 3; ++k)
                for (int t = 1; t <= 3; ++t) {
                    QStringList linea;
                    for (int p = 1; p <= 50; ++p)
                        linea.append(decision(k, t, p, contrario));
                    b += linea.join('\t') + "\r\n";
                }
            return b;
        };
        // The row just below appraiser 1's third trial, between appraisers; its cell is kept to
        // show the paste skips it.
        const int separador = FilaDecisionRiesgo(1, 3, 3) + 1;
        const QString enSeparador = c.Celda(separador, kColParte1);

        // The paste starts at the selected cell, here trial 1 of appraiser 1, part 1.
        h.Table2->PonCelda(FilaDecisionRiesgo(1, 1, 3), kColParte1);
        h.Table2->PegaBloque(bloque(false));
        QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join('\n')));
        for (int k = 1; k <= 3; ++k)
            for (int t = 1; t <= 3; ++t)
                for (int p = 1; p <= 50; ++p)
                    QCOMPARE(c.Celda(FilaDecisionRiesgo(k, t, 3), kColParte1 + p - 1), decision(k, t, p));
        QCOMPARE(c.Celda(separador, kColParte1), enSeparador);
        // The nine lines fill decision rows only, so the reference row keeps its initial "0".
        QCOMPARE(c.Celda(FilaReferenciaRiesgo(3, 3), kColParte1), QString("0"));
        QVERIFY(!h.BGuardar->isEnabled()); // the results are stale until computed
        if (const QString capturas = qEnvironmentVariable("KEM_CAPTURAS"); !capturas.isEmpty()) {
            QDir().mkpath(capturas);
            h.resize(1000, 560);
            h.show();
            QApplication::processEvents();
            h.grab().save(capturas + "/riesgo-pegado.png");
        }

        // Too many lines (eleven rows take input: nine decisions, reference, value) or columns:
        // named, and nothing of the block is written.
        const QStringList antes = todas();
        const QString otro = bloque(true);
        // Twelve lines: the nine of 'otro' plus its first three again; the message takes the lines
        // and columns pasted (12, 50) and the rows and columns that take input from the start cell
        // (11, 50).
        h.Table2->PegaBloque(otro + otro.section("\r\n", 0, 2) + "\r\n");
        QCOMPARE(mensajes, QStringList{Texto(0, 78).arg(12).arg(50).arg(11).arg(50)});
        QCOMPARE(todas(), antes);
        mensajes.clear();
        // Starting one column to the right leaves 49 columns, fewer than the 50 of each line.
        h.Table2->PonCelda(FilaDecisionRiesgo(1, 1, 3), kColParte1 + 1);
        h.Table2->PegaBloque(otro);
        QCOMPARE(mensajes, QStringList{Texto(0, 78).arg(9).arg(50).arg(11).arg(49)});
        QCOMPARE(todas(), antes);
        // Started on a row between appraisers, the lines go to the rows below that take input.
        mensajes.clear();
        // From appraiser 1's separator only the six decision rows of appraisers 2 and 3, the
        // reference and the value remain: 8 rows for 9 lines.
        h.Table2->PonCelda(separador, kColParte1);
        h.Table2->PegaBloque(otro);
        QCOMPARE(mensajes, QStringList{Texto(0, 78).arg(9).arg(50).arg(8).arg(50)});
        QCOMPARE(todas(), antes);
    }

    void altaCabeceraYRejilla()
    {
        // The "AR" study type is registered for table ESTU before either way of building the
        // worksheet is tried.
        QVERIFY(HayHojaDe("ESTU", "AR"));
        {
            KemEstuX x(g, db);
            QVERIFY(x.OpAtrRisk->isEnabled());
            x.OpAtrRisk->setChecked(true);
            QVERIFY(!x.OpLargo->isChecked()); // one choice across both groups
            QCOMPARE(x.Seleccion(), QString("AR"));
        }
        // The factory builds the attribute worksheet for ESTU and "AR"; it is released before the
        // direct instance is built.
        std::unique_ptr<HojaEstudio> creada = CreaHojaEstudio(g, db, "ESTU", "AR", AperturaDe(g), nullptr);
        QVERIFY(dynamic_cast<KemEstuAHT*>(creada.get()));
        creada.reset();

        KemEstuAHT h(g, db, AperturaDe(g));
        QCOMPARE(h.lblMetodo->text(), Texto(23, 15));
        QCOMPARE(h.SSTab1->count(), 3);
        // Default header: tolerance 1.0, a read-only 6.0, 3 appraisers, 50 parts and 3 trials.
        QCOMPARE(h.Text1[7]->text(), QString("1.0"));
        QCOMPARE(h.Text1[8]->text(), QString("6.0"));
        QVERIFY(h.Text1[8]->isReadOnly());
        QCOMPARE(h.Text1[14]->text(), QString("3"));
        QCOMPARE(h.Text1[15]->text(), QString("50"));
        QCOMPARE(h.Text1[16]->text(), QString("3"));
        QVERIFY(!h.BGuardar->isEnabled());
        // Three appraisers each take three trial rows and a separator, rows 0..11; then come the
        // reference ("Refer") at 12, the value at 13 and the code at 14.
        QCOMPARE(h.celdas().FilaMax(), 14);
        QCOMPARE(h.celdas().ColMax(), 52);
        QCOMPARE(h.celdas().Celda(FilaDecisionRiesgo(3, 3, 3), 52), QString("0"));
        QCOMPARE(h.celdas().Celda(12, kColRotulo), QString("Refer"));

        // Limits: appraisers 2..3, parts 10..50, trials 2..3.
        const struct
        {
            int indice;
            const char *tecleado, *queda;
        } limites[] = {{14, "1", "2"}, {14, "4", "3"}, {15, "5", "10"}, {15, "60", "50"}, {16, "1", "2"}};
        // Each value typed outside its range is replaced at once by the nearest limit.
        for (const auto& c : limites) {
            h.Text1[c.indice]->setText(c.tecleado);
            QCOMPARE(h.Text1[c.indice]->text(), QString(c.queda));
        }
        // Typed key by key, "25" is not taken for a "2" below the minimum; leaving the field clamps.
        h.show();
        // The window is shown and focused so the key clicks reach the line edit as typed input.
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        h.activateWindow();
        h.Text1[15]->setFocus();
        QVERIFY(h.Text1[15]->hasFocus());
        h.Text1[15]->selectAll();
        QTest::keyClicks(h.Text1[15], "25");
        // While typing, a partial "2" is not clamped, so "25" can be entered; "7" also stays until
        // Return ends the edit and clamps it to 10.
        QCOMPARE(h.Text1[15]->text(), QString("25"));
        h.Text1[15]->selectAll();
        QTest::keyClicks(h.Text1[15], "7");
        QCOMPARE(h.Text1[15]->text(), QString("7"));
        QTest::keyClick(h.Text1[15], Qt::Key_Return);
        QCOMPARE(h.Text1[15]->text(), QString("10"));
        h.hide();
        // The parts scroll bar spans the same 10..50 range but runs opposite to the field.
        QCOMPARE(h.VScroll[2]->minimum(), 10);
        QCOMPARE(h.VScroll[2]->maximum(), 50);
        h.VScroll[2]->setValue(35); // inverted: 50 + 10 - 35
        QCOMPARE(h.Text1[15]->text(), QString("25"));

        // The grid for 2 appraisers, 2 trials, 25 parts: decisions, reference decision and value
        // take input in blue; separators and codes do not.
        h.Text1[14]->setText("2");
        // Re-entering the readings tab lays the grid out for 2 appraisers of 2 trials: rows 0..5
        // hold the trials and a separator per appraiser, then reference at 6, value at 7 and code
        // at 8.
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().FilaMax(), 2 * 3 + 2);
        QVERIFY(PuedeEditar(h, 0, kColParte1));
        QVERIFY(!PuedeEditar(h, 2, kColParte1));
        QVERIFY(PuedeEditar(h, 6, kColParte1));
        QVERIFY(PuedeEditar(h, 7, kColParte1));
        QVERIFY(!PuedeEditar(h, 8, kColParte1));
        auto color = [&](int fila) {
            return h.Table2->modelo()
                ->data(h.Table2->modelo()->index(fila, kColParte1), Qt::ForegroundRole)
                .value<QColor>();
        };
        QCOMPARE(color(6), QColor(0, 0, 255));
        QCOMPARE(color(8), QColor(0, 0, 0));
        // The reading order visits each appraiser, trial and part once: 2 × 2 × 25 = 100 steps.
        QCOMPARE(h.OrdenLectura().size(), 2 * 2 * 25);
        // Columns past the 25th part stay hidden, not removed.
        QVERIFY(h.Table2->derecha()->isColumnHidden(kColParte1 + 25));
        QVERIFY(!h.Table2->derecha()->isColumnHidden(kColParte1 + 24));
        // With every decision 0 and no values the study computes; the kappas and false-alarm rates
        // have nothing to count and stay blank and plain; %GRR says why it has no value.
        const QColor sinColor = QApplication::palette().color(QPalette::Window);
        // All-zero decisions and no values leave these with nothing to count, so they stay blank
        // on the window colour.
        for (const char* n : {"lblKAB", "lblKAR", "lblKBR", "lblAR(9)", "lblBR(9)"}) {
            QCOMPARE(h.etiquetas[n]->text(), QString());
            QCOMPARE(h.etiquetas[n]->palette().color(QPalette::Window), sinColor);
        }
        // This rate still shows 0.0% on green; lblC(1) stays blank and Label4(2) carries the
        // explaining text.
        QCOMPARE(h.etiquetas["lblAR(8)"]->text(), QString("0.0%"));
        QCOMPARE(h.etiquetas["lblAR(8)"]->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(h.etiquetas["lblC(1)"]->text(), QString());
        QCOMPARE(h.etiquetas["Label4(2)"]->text(), Texto(0, 133));
        const QString capturas = qEnvironmentVariable("KEM_CAPTURAS"); // screenshots: KEM_CAPTURAS=<folder>
        if (!capturas.isEmpty()) {
            QDir().mkpath(capturas);
            h.resize(1000, 640);
            h.SSTab1->setCurrentIndex(2);
            QApplication::processEvents();
            h.grab().save(capturas + QStringLiteral("/riesgo-ceros.png"));
        }
        // The diagnosis stays blank, while the result labels still carry their tooltips.
        QCOMPARE(h.Diagnostico->text(), QString());
        QCOMPARE(h.etiquetas["lblA(1)"]->toolTip(), Texto(23, 22));
        QCOMPARE(h.etiquetas["lblCR(8)"]->toolTip(), Texto(23, 27));
        QCOMPARE(h.etiquetas["lblSR(1)"]->toolTip(), Texto(23, 30));
    }

    void calculaGuardaYReabre()
    {
        KemEstuAHT h(g, db, AperturaDe(g));
        llena(h);
        QCOMPARE(mensajes, QStringList());
        // The band edges of the pattern: dLSL = 16 − 10 = 6 and, likewise, dUSL = 41 − 35 = 6.
        QCOMPARE(h.etiquetas["Label4(0)"]->text(), QString("dLSL = 16.0000 - 10.0000 = 6.0000"));
        QCOMPARE(h.etiquetas["lblGRR"]->text(), QString("15.0"));
        QCOMPARE(h.Diagnostico->text(), QString("Condicional"));
        // Colours grade each result: 80.0% is shown on yellow, lblAR(3) on green and the kappa of
        // 0.60 on yellow.
        QCOMPARE(h.etiquetas["lblBR(3)"]->text(), QString("80.0%"));
        QCOMPARE(h.etiquetas["lblBR(3)"]->palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(h.etiquetas["lblAR(3)"]->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(h.etiquetas["lblKAB"]->palette().color(QPalette::Window), QColor(255, 255, 0)); // 0.60
        // Part 10 has value (10 × 17) % 50 + 1 = 21, inside 16..35, hence the code "+".
        QCOMPARE(h.celdas().Celda(FilaCodigoRiesgo(3, 3), kColParte1 + 9), QString("+"));        // value 21
        // A successful computation enables the save that is disabled on a fresh worksheet.
        QVERIFY(h.BGuardar->isEnabled());

        // A fixed date lets the next review date be checked: 2026-06-15 plus G-001's 12 months and
        // 0 days gives 2027-06-15.
        h.dtpFecha->setDate(QDate(2026, 6, 15));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("ESTUMETOD").toString(), QString("AR"));
        QCOMPARE(estudio("ESTURRERR").toDouble(), 15.0);
        QCOMPARE(estudio("ESTUVEERR").toDouble(), 0.0);
        QCOMPARE(estudio("ESTUNSIGM").toDouble(), 6.0);
        QString referencias;
        for (int p = 1; p <= 50; ++p)
            referencias += Referencia(p) ? u'1' : u'0';
        // The reference decisions are stored as one character per part, in part order.
        QCOMPARE(estudio("ESTUACRE").toString(), referencias);
        QCOMPARE(estudio("ESTUACB3").toString().size(), 50);
        // Valor(5) = 36 and Valor(50) = 1 are stored as typed for parts 5 and 50.
        QCOMPARE(estudio("ESTUA105").toDouble(), double(Valor(5)));
        QCOMPARE(estudio("ESTUE110").toDouble(), double(Valor(50)));
        // The instrument takes the study's diagnosis as its disposition, replacing "Previa".
        QCOMPARE(instrumento("INSTDISPO").toString(), QString("Condicional"));
        QCOMPARE(instrumento("INSTPRKEM").toDate(), QDate(2027, 6, 15));

        // "Cambio" loads and computes the same study.
        g.ModoHoja = "Cambio";
        // Opened in "Cambio", the worksheet loads the saved study and computes it again, so every
        // result label must equal the one shown before the save.
        KemEstuAHT c(g, db, AperturaDe(g));
        QVERIFY(c.BGuardar->isEnabled());
        for (const QString& n : EtiquetasRiesgo())
            QCOMPARE(n == "Diagnostico" ? c.Diagnostico->text() : c.etiquetas[n]->text(),
                     n == "Diagnostico" ? h.Diagnostico->text() : h.etiquetas[n]->text());

        // "Consulta" locks the header and grid; a save writes nothing.
        g.ModoHoja = "Consulta";
        // The same study in "Consulta" still shows its computed results, with the header and grid
        // locked.
        KemEstuAHT v(g, db, AperturaDe(g));
        QVERIFY(v.Text1[15]->isReadOnly());
        QVERIFY(v.Table2->modelo()->soloLectura());
        QCOMPARE(v.etiquetas["lblGRR"]->text(), QString("15.0"));
    }

    // A decision that is not 0 or 1: the computation names it and the save writes nothing.
    void entradaInvalida()
    {
        KemEstuAHT h(g, db, AperturaDe(g));
        llena(h);
        // Appraiser 2, trial 1, part 7 gets "s", and the value of part 9 gets "nueve".
        h.celdas().PonCelda(FilaDecisionRiesgo(2, 1, 3), kColParte1 + 6, "s");
        h.celdas().PonCelda(FilaValorRiesgo(3, 3), kColParte1 + 8, "nueve");
        h.BCalculo_Click();
        // Both faults come in one message: text 0,130 with the cell named by NombreLectura(2, 1,
        // 7), and text 0,131.
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].contains(Texto(0, 130)));
        QVERIFY(mensajes[0].contains(NombreLectura(2, 1, 7)));
        QVERIFY(mensajes[0].contains(Texto(0, 131)));
        // A failed computation marks %GRR as not computable and leaves no diagnosis.
        QCOMPARE(h.etiquetas["lblGRR"]->text(), TextoNoCalculable());
        QCOMPARE(h.Diagnostico->text(), QString());
        mensajes.clear();
        // The save raises its own message naming the same cell and ending with text 0,66; no study
        // row is written and the instrument keeps "Previa".
        h.BGuardar_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("KemEstuAHT. BGuardar."));
        QVERIFY(mensajes[0].contains(NombreLectura(2, 1, 7)));
        QVERIFY(mensajes[0].endsWith(Texto(0, 66)));
        QCOMPARE(estudio("ESTUNUMER").toString(), QString("<ninguno>"));
        QCOMPARE(instrumento("INSTDISPO").toString(), QString("Previa"));
    }

    // The labels of the worksheet are the ones kemcalc prints for the stored record.
    void etiquetasIgualesAKemcalc()
    {
        KemEstuAHT h(g, db, AperturaDe(g));
        llena(h);
        h.BGuardar_Click();
        // kemcalc runs from the program folder on the record read back from the base as JSON, so
        // it sees only what the save stored.
        const SalidaKemcalc k = EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "AR-1"));
        QCOMPARE(k.estado, 0);
        const QJsonObject& salida = k.salida;
        for (const QString& n : EtiquetasRiesgo()) {
            const QString enHoja = n == "Diagnostico" ? h.Diagnostico->text() : h.etiquetas[n]->text();
            QCOMPARE(salida[n].toString(), enHoja);
        }
        const QJsonArray tabla = salida["Tabla"].toArray();
        // The printed table has as many rows as the grid; the column of part 11 is compared cell
        // by cell.
        QCOMPARE(tabla.size(), h.celdas().Filas());
        for (int f = 0; f < tabla.size(); ++f)
            QCOMPARE(tabla[f].toArray()[kColParte1 + 10].toString(), h.celdas().Celda(f, kColParte1 + 10));
    }

    // In both languages every label shows its whole text at the default size, which the window
    // keeps; the longest values (six decimals, two appraisers' empty C boxes aside).
    void textosCompletos_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::newRow("es") << 1;
        QTest::newRow("en") << 2;
    }
    void textosCompletos()
    {
        QFETCH(int, idioma);
        // The language index and the installed texts are both switched before the worksheet is
        // built.
        g.IdiomaActual = idioma;
        InstalaTextos(&g.Textos, idioma);
        KemEstuAHT h(g, db, AperturaDe(g));
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        // Six decimals, set before llena, make the widest values.
        h.Text1[18]->setText("6");
        llena(h);
        QCOMPARE(mensajes, QStringList());
        // TextoQueNoCabe names the labels whose text does not fit; empty means all fit.
        const QString fuera = TextoQueNoCabe(h);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
        // The window keeps its default size of 13200 × 8400 twips.
        QCOMPARE(h.size(), TamanoTwips(13200, 8400));
        // Spanish texts are installed again so later tests read Texto in language 1.
        InstalaTextos(&g.Textos, 1);
    }

    // The same save and reload on the server engine.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        KEM_BASE_O_SALTA_QT(base);
        // The local base is kept and restored at the end, so cleanup closes the one init opened.
        QSqlDatabase local = db;
        db = base.db();
        // The server base gets only the key and the 12-month, 0-day interval of G-001.
        AgregaRegistro(db, "INST", {{"INSTCLAVE", "G-001"}, {"INSTRKEMM", 12}, {"INSTRKEMD", 0}});
        QString etiquetas;
        {
            KemEstuAHT h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
            for (const QString& n : EtiquetasRiesgo())
                etiquetas += n == "Diagnostico" ? h.Diagnostico->text() : h.etiquetas[n]->text();
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(instrumento("INSTDISPO").toString(), QString("Condicional"));
        QCOMPARE(estudio("ESTUACRE").toString().size(), 50);
        g.ModoHoja = "Cambio";
        KemEstuAHT c(g, db, AperturaDe(g));
        QString recargadas;
        for (const QString& n : EtiquetasRiesgo())
            recargadas += n == "Diagnostico" ? c.Diagnostico->text() : c.etiquetas[n]->text();
        QCOMPARE(recargadas, etiquetas);
        // Part 5's value, 36, comes back from the server as typed.
        QCOMPARE(c.celdas().Celda(FilaValorRiesgo(3, 3), kColParte1 + 4), QString::number(Valor(5)));
        db = local;
    }

    void impresion()
    {
        KemEstuAHT h(g, db, AperturaDe(g));
        llena(h);
        h.resize(1000, 640);
        h.show();
        const QString capturas = qEnvironmentVariable("KEM_CAPTURAS"); // screenshots: KEM_CAPTURAS=<folder>
        if (!capturas.isEmpty())
            QDir().mkpath(capturas);
        const QString pdf = carpeta->programa() + "hoja.pdf";
        // It offers the landscape page only: asked for the report, it prints that page all the same,
        // and the choice remembered for the other worksheets stays as it was.
        g.TipoImpresion = 2;
        // Choice 1 with the PDF path as destination; an empty destination is set again right after
        // the print.
        PonDestinoImpresion({1, pdf});
        h.SSTab1->setCurrentIndex(2);
        h.BImpreForm_Click();
        PonDestinoImpresion({});
        QCOMPARE(mensajes, QStringList());
        // The report choice 2 stays in g.TipoImpresion even though the landscape page was printed.
        QCOMPARE(g.TipoImpresion, 2);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4) == "%PDF");
        QCOMPARE(h.SSTab1->currentIndex(), 2); // the tab shown before printing
        // One landscape page of text and lines: title, header, a decision row, the results.
        QProcess info;
        // pdfinfo and pdftotext are run by name from the PATH, each given 20 seconds to finish.
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(20000));
        const QString datos = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(datos.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(datos));
        const QRegularExpressionMatch tam =
            QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(datos);
        QVERIFY(tam.hasMatch());
        // A page wider than it is tall is landscape.
        QVERIFY(tam.captured(1).toDouble() > tam.captured(2).toDouble());
        QProcess texto;
        texto.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(texto.waitForFinished(20000));
        const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
        // The printed text must hold the method title, the key, the reference row label, a kappa
        // heading, the dLSL line and the diagnosis.
        for (const QString& s : {Texto(23, 15), QString("AR-1"), QString("Refer"), QString("Kappa A - Ref"),
                                 QString("dLSL = 16.0000 - 10.0000 = 6.0000"), QString("Condicional")})
            QVERIFY2(impreso.contains(s), qPrintable(s + "\n" + impreso.left(600)));
        if (!capturas.isEmpty()) {
            QFile::remove(capturas + "/riesgo-impresion.pdf");
            QFile::copy(pdf, capturas + "/riesgo-impresion.pdf");
            for (int i = 0; i < 3; ++i) {
                h.SSTab1->setCurrentIndex(i);
                QApplication::processEvents();
                h.grab().save(capturas + QStringLiteral("/riesgo-pestana%1.png").arg(i));
            }
        }
    }
};

QTEST_MAIN(PruebaKemEstuAHT)
#include "prueba_kemestuaht.moc"
