// The linearity worksheet through its frame: the reference manual's five parts of twelve readings
// typed or pasted and computed, save and reload on both engines with the same results kemcalc
// prints, a blank reading, the list, the chart and printing.
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "ImpresionHoja.h"
#include "KemLine2.h"
#include "Linealidad.h"
#include "ListaKem.h"
#include "ProcesoPrueba.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "RejillaLista.h"
#include "ResultadoEstudio.h"
#include "Textos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "HojaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace kem;
using namespace kem::lin;

namespace {
// The reference manual's linearity example: five parts across the range, twelve readings each.
const char* const kReferencias[5] = {"2", "4", "6", "8", "10"};
// Row p holds the twelve readings of the part whose reference is kReferencias[p]. They are kept as
// text so the cells receive exactly what a user would type.
const char* const kLecturas[5][12] = {
    {"2.7", "2.5", "2.4", "2.5", "2.7", "2.3", "2.5", "2.5", "2.4", "2.4", "2.6", "2.4"},
    {"5.1", "3.9", "4.2", "5.0", "3.8", "3.9", "3.9", "3.9", "3.9", "4.0", "4.1", "3.8"},
    {"5.8", "5.7", "5.9", "5.9", "6.0", "6.1", "6.0", "6.1", "6.4", "6.3", "6.0", "6.1"},
    {"7.6", "7.7", "7.8", "7.7", "7.8", "7.8", "7.8", "7.7", "7.8", "7.5", "7.6", "7.7"},
    {"9.1", "9.3", "9.5", "9.3", "9.4", "9.5", "9.5", "9.5", "9.6", "9.2", "9.3", "9.4"}};

// Its results with two decimals and a process variation of 6 (linealidad_independiente.py).
const std::pair<const char*, const char*> kManual[] = {
    {"lblLnPendiente", "-0.1317"}, {"lblLnOrdenada", "0.7367"},   {"lblLnS", "0.2395"},
    {"lblLnR2", "0.7143"},         {"lblLnTPend", "12.043"},      {"lblLnTOrd", "10.158"},
    {"lblLnTCrit", "2.002"},       {"lblLnLinealidad", "0.7900"}, {"lblLnPctLin", "13.17"},
    {"lblLnSesgoProm", "-0.053"},  {"lblLnSesgo(0)", "0.492"},    {"lblLnSesgo(1)", "0.125"},
    {"lblLnSesgo(2)", "0.025"},    {"lblLnSesgo(3)", "-0.292"},   {"lblLnSesgo(4)", "-0.617"}};

// Reads column col of every row from 0 to Filas() - 1, so a whole result column can be checked
// with one comparison.
QStringList Columna(KemLine2& h, int col)
{
    QStringList r;
    for (int f = 0; f < h.celdas().Filas(); ++f)
        r << h.celdas().Celda(f, col);
    return r;
}
} // namespace

// For each test slot, init opens the program in a fresh test folder and cleanup closes it. Every
// worksheet and list is built on g and db, and every message the program shows lands in mensajes.
class PruebaKemLine2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    // State shared with each worksheet built here. ModoHoja and ClaveActual decide whether a new
    // KemLine2 starts blank ("Alta") or loads the record with that key.
    EstadoGlobal g;
    // servidorPostgreSQL points this at the server base for the test and then puts the local one
    // back.
    QSqlDatabase db;
    // Cleared in init, so a test that expects no messages compares against an empty list.
    QStringList mensajes;

    // Reads one column of the LINE record whose LINENUMER is numero straight from the database,
    // apart from any worksheet. With no such record it returns the text "<ninguno>", so a missing
    // record fails both isNull checks and numeric comparisons instead of passing them.
    QVariant line(const QString& numero, const QString& columna)
    {
        Recordset rs(db, QStringLiteral("LINE"));
        rs.Abre(Filtro::Clave(QStringLiteral("LINENUMER"), numero));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }

    // The header of the manual's example; the grid laid out for its five parts of twelve.
    void cabecera(KemLine2& h, const QString& numero)
    {
        h.Text1[0]->setText(numero);
        // The process variation is 6, which kManual's linearity assumes: 0.1317 × 6 ≈ 0.79.
        h.Text1[7]->setText("6");
        // Five parts, twelve readings and two decimals, the same counts that Entrada in the
        // study's own tests writes to indices 15, 16 and 18.
        h.Text1[15]->setText("5");
        h.Text1[16]->setText("12");
        h.Text1[18]->setText("2");
        // Once the grid tab shows, the grid must have one row per part typed in index 15.
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 5);
    }

    // A new study with the manual's example typed and computed.
    void llena(KemLine2& h, const QString& numero = "L-100")
    {
        cabecera(h, numero);
        for (int p = 0; p < 5; ++p) {
            h.celdas().PonCelda(p, kColReferencia, QLatin1String(kReferencias[p]));
            for (int j = 0; j < 12; ++j)
                h.celdas().PonCelda(p, kColLectura1 + j, QLatin1String(kLecturas[p][j]));
        }
        // Fills the result labels, the verdict and the bias column that compruebaManual reads.
        h.BCalculo_Click();
    }

    // Used after computing and again after reopening, so a reloaded record must show the same
    // texts as a fresh computation.
    static void compruebaManual(KemLine2& h)
    {
        for (auto [control, valor] : kManual)
            QVERIFY2(h.etiquetas[control]->text() == valor,
                     qPrintable(QString(control) + ": " + h.etiquetas[control]->text()));
        // The not-linear verdict, which the study selects as Texto(75, lineal ? 10 : 11).
        QCOMPARE(h.Diagnostico->text(), Texto(75, 11));
        QCOMPARE(h.Diagnostico->palette().color(QPalette::WindowText), QColor::fromRgb(kColorMalo));
        // The grid's bias column per part repeats the lblLnSesgo labels.
        QCOMPARE(Columna(h, kColSesgo), (QStringList{"0.492", "0.125", "0.025", "-0.292", "-0.617"}));
    }

private Q_SLOTS:
    void init()
    {
        // Any test that needs another mode or key sets g again after this point.
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        RespondeMensajes(mensajes);
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    // A new study starts blank with its defaults and four tabs; the results stay blank.
    void altaEnBlanco()
    {
        KemLine2 h(g, db, AperturaDe(g));
        QCOMPARE(h.SSTab1->count(), 4);
        QCOMPARE(h.windowTitle(), Texto(75, 44));
        // The header's defaults, by Text1 index, for a blank study.
        const std::pair<int, const char*> omisiones[] = {{7, "1.0"}, {15, "5"}, {16, "10"}, {18, "4"}};
        for (auto [indice, omision] : omisiones)
            QCOMPARE(h.Text1[indice]->text(), QString(omision));
        QCOMPARE(h.celdas().Filas(), 5);
        QCOMPARE(Columna(h, kColNumero), (QStringList{"1", "2", "3", "4", "5"}));
        // Every label name must have a widget in etiquetas, except Diagnostico, which has its own
        // widget h.Diagnostico.
        for (const QString& n : EtiquetasLinealidad())
            QVERIFY2(h.etiquetas.contains(n) || n == u"Diagnostico", qPrintable(n));
        QCOMPARE(mensajes, QStringList());
    }

    // The manual's example, typed cell by cell or pasted as one block from the first reference:
    // the same results as the independent computation.
    void manual_data()
    {
        QTest::addColumn<bool>("pegado");
        QTest::newRow("tecleado") << false;
        QTest::newRow("pegado") << true;
    }
    void manual()
    {
        QFETCH(bool, pegado);
        KemLine2 h(g, db, AperturaDe(g));
        // The block mimics a spreadsheet copy: for each part, a tab-separated row with the
        // reference followed by its twelve readings, each row ending in CRLF.
        if (pegado) {
            cabecera(h, "L-100");
            QString bloque;
            for (int p = 0; p < 5; ++p) {
                QStringList fila{QLatin1String(kReferencias[p])};
                for (const char* l : kLecturas[p])
                    fila << QLatin1String(l);
                bloque += fila.join(u'\t') + "\r\n";
            }
            // Places the paste at row 0's reference column, so the block's first value lands in
            // the first reference cell.
            h.Table2->PonCelda(0, kColReferencia);
            h.Table2->PegaBloque(bloque);
            QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join('\n')));
            h.BCalculo_Click();
        } else {
            llena(h);
        }
        QCOMPARE(mensajes, QStringList());
        compruebaManual(h);
        // Computing rewrites the references with the two decimals in Text1[18], so "2" shows as
        // "2.00".
        QCOMPARE(Columna(h, kColReferencia), (QStringList{"2.00", "4.00", "6.00", "8.00", "10.00"}));
        QVERIFY(h.BGuardar->isEnabled());
    }

    // Saved, reopened in "Cambio" and "Consulta" with the same results, which are those kemcalc
    // prints for the stored record.
    void guardaYReabre()
    {
        {
            // The inner scope destroys the worksheet before the database is read and the study is
            // reopened.
            KemLine2 h(g, db, AperturaDe(g));
            h.dtpFecha->setDate(QDate(2026, 12, 1));
            h.Text1[4]->setText("Calibrador de alturas");
            llena(h);
            h.BGuardar_Click();
            QCOMPARE(mensajes, QStringList());
            // After a successful save the worksheet no longer counts as modified.
            QVERIFY(!h.Modificada());
        }
        // Expected stored values. A null QVariant means the column must be null, a double is
        // compared numerically, and any other value is compared as trimmed text. LINER0212 is part
        // 2's twelfth reading, 3.8. LINEP05 is part 5's reference, 10. LINER0113 (a thirteenth
        // reading) and LINEP06 (a sixth part) lie outside the layout, so they stay null.
        const std::pair<const char*, QVariant> guardados[] = {
            {"LINEMETOD", "LN"},         {"LINENPART", 5.0},      {"LINENLECT", 12.0},
            {"LINEVPROC", 6.0},          {"LINEP05", 10.0},       {"LINER0212", 3.8},
            {"LINER0113", QVariant()},   {"LINEP06", QVariant()}, {"LINEPENDI", "-0.1317"},
            {"LINEORDEN", "0.7367"},     {"LINEDESVE", "0.2395"}, {"LINEDETER", "0.7143"},
            {"LINELINEA", "0.7900"},     {"LINEPCLIN", "13.17"},  {"LINESESGO", "-0.053"},
            {"LINEDIAGN", Texto(75, 11)}};
        for (const auto& [columna, valor] : guardados) {
            const QVariant v = line("L-100", columna);
            if (valor.isNull())
                QVERIFY2(v.isNull(), columna);
            else if (valor.typeId() == QMetaType::Double)
                QCOMPARE(v.toDouble(), valor.toDouble());
            else
                QCOMPARE(v.toString().trimmed(), valor.toString());
        }

        // Each mode overwrites the same keys. compruebaManual has already made both modes agree
        // with the manual.
        QMap<QString, QString> mostrados;
        for (const char* modo : {"Cambio", "Consulta"}) {
            g.ModoHoja = modo;
            g.ClaveActual = "L-100";
            KemLine2 c(g, db, AperturaDe(g));
            QCOMPARE(mensajes, QStringList());
            QCOMPARE(c.celdas().Filas(), 5);
            QCOMPARE(c.Text1[4]->text(), QString("Calibrador de alturas"));
            compruebaManual(c);
            // EtiquetasLinealidad(5) also names Diagnostico, which has no entry in etiquetas and
            // is read from its own widget.
            for (const QString& n : EtiquetasLinealidad(5))
                mostrados[n] = n == u"Diagnostico" ? c.Diagnostico->text() : c.etiquetas[n]->text();
        }

        // kemcalc reads the stored record as JSON and prints its results keyed by label name. Each
        // text the worksheet shows must match the printed one exactly.
        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "L-100", "LINE", "LINENUMER"));
        QCOMPARE(k.error, QString());
        QCOMPARE(k.estado, 0);
        for (auto i = mostrados.cbegin(); i != mostrados.cend(); ++i)
            QVERIFY2(k.salida[i.key()].toString() == i.value(),
                     qPrintable(i.key() + ": " + k.salida[i.key()].toString() + " / " + i.value()));
    }

    // A blank reading after a computed study: no result and no verdict, a warning naming the
    // reading, nothing stale saved; kemcalc refuses the stored record.
    void lecturaEnBlanco()
    {
        KemLine2 h(g, db, AperturaDe(g));
        llena(h, "L-200");
        QCOMPARE(h.etiquetas["lblLnPendiente"]->text(), QString("-0.1317"));
        // Clears the fifth reading of part 2 (row 1, column kColLectura1 + 4). That is why the
        // warning is Texto(75, 4) with arguments 2 and 5.
        h.celdas().PonCelda(1, kColLectura1 + 4, QString());
        h.BCalculo_Click();
        // Exactly one message is allowed: the warning about the blank reading, with no second
        // warning about the verdict.
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(Texto(75, 4).arg(2).arg(5)), qPrintable(mensajes[0]));
        const QString nc = TextoNoCalculable();
        // Results that were computed before must not survive: every label except the verdict shows
        // the not-computable text.
        for (const QString& n : EtiquetasLinealidad(5))
            if (n != u"Diagnostico")
                QCOMPARE(h.etiquetas[n]->text(), nc);
        QCOMPARE(h.Diagnostico->text(), QString());
        mensajes.clear();
        h.BGuardar_Click();
        // Saving after the failed computation stores null for every result and for the cleared
        // reading LINER0205. Its neighbour LINER0204 keeps 5.0.
        for (const char* c : {"LINEPENDI", "LINEORDEN", "LINEDESVE", "LINEDETER", "LINELINEA", "LINEPCLIN",
                              "LINESESGO", "LINEDIAGN", "LINER0205"})
            QVERIFY2(line("L-200", c).isNull(), c);
        QCOMPARE(line("L-200", "LINER0204").toDouble(), 5.0);

        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "L-200", "LINE", "LINENUMER"));
        // Status 2 with an error naming the same part and reading: kemcalc rejects the stored
        // record for the same cause as the worksheet.
        QCOMPARE(k.estado, 2);
        QVERIFY2(k.error.contains(Texto(75, 4).arg(2).arg(5)), qPrintable(k.error));
    }

    // A process variation of 0: the linearity alone cannot be computed, with one warning; the
    // rest stands and is saved.
    void variacionCero()
    {
        KemLine2 h(g, db, AperturaDe(g));
        cabecera(h, "L-300");
        // The variation is edited on the header tab, and the grid tab is brought back before the
        // readings are typed.
        h.SSTab1->setCurrentIndex(0);
        h.Text1[7]->setText("0");
        h.SSTab1->setCurrentIndex(1);
        for (int p = 0; p < 5; ++p) {
            h.celdas().PonCelda(p, kColReferencia, QLatin1String(kReferencias[p]));
            for (int j = 0; j < 12; ++j)
                h.celdas().PonCelda(p, kColLectura1 + j, QLatin1String(kLecturas[p][j]));
        }
        h.BCalculo_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(Texto(75, 5)), qPrintable(mensajes[0]));
        QCOMPARE(h.etiquetas["lblLnLinealidad"]->text(), TextoNoCalculable());
        // The per cent does not depend on the variation: 100 × |−0.1317| = 13.17. Only the
        // linearity, slope × variation, is lost.
        QCOMPARE(h.etiquetas["lblLnPctLin"]->text(), QString("13.17"));
        mensajes.clear();
        h.BGuardar_Click();
        // The linearity that could not be computed is stored as null, while the slope is stored as
        // computed.
        QVERIFY(line("L-300", "LINELINEA").isNull());
        QCOMPARE(line("L-300", "LINEPENDI").toString().trimmed(), QString("-0.1317"));
    }

    // The list adds into the worksheet and opens a saved study in "Cambio" and "Consulta".
    void desdeLaLista()
    {
        g.NivelAcceso = "W";
        ListaKem lista(g, "KemLine1");
        QVERIFY(lista.Abre());
        QCOMPARE(lista.windowTitle(), Texto(75, 30));
        QStringList abiertas;
        // The list's buttons show the worksheet as the active modal window, so the checks run from
        // a timer inside that window's loop. Until the window appears, the lambda re-arms itself
        // every 10 ms. In "Alta" it fills and saves the study; in the other modes it checks the
        // loaded intercept. It always closes the window with BSalir_Click.
        std::function<void()> atiende = [&] {
            if (auto* h = qobject_cast<KemLine2*>(QApplication::activeModalWidget())) {
                abiertas << g.ModoHoja;
                if (g.ModoHoja == "Alta") {
                    llena(*h, "L-900");
                    h->BGuardar_Click();
                } else {
                    QCOMPARE(h->etiquetas["lblLnOrdenada"]->text(), QString("0.7367"));
                }
                h->BSalir_Click();
                return;
            }
            QTimer::singleShot(10, this, atiende);
        };
        // A timer is armed before each button, because each button opens its own modal worksheet.
        QTimer::singleShot(0, this, atiende);
        lista.BAgregar_Click();
        QCOMPARE(line("L-900", "LINEPCLIN").toString().trimmed(), QString("13.17"));
        // After adding, the list selects the new key, and BCambiar and bConsultar then open L-900.
        QCOMPARE(lista.G2->ClaveActual(), QString("L-900"));
        QTimer::singleShot(0, this, atiende);
        lista.BCambiar_Click();
        QTimer::singleShot(0, this, atiende);
        lista.bConsultar_Click();
        QCOMPARE(abiertas, (QStringList{"Alta", "Cambio", "Consulta"}));
        QCOMPARE(mensajes, QStringList());
    }

    // The linearity chart is drawn; the three print forms carry the results and the chart; every
    // tab is captured.
    void graficaEImpresion()
    {
        KemLine2 h(g, db, AperturaDe(g));
        llena(h);
        // The window is given a size so the chart has room to draw before its image is sampled.
        h.resize(1000, 700);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        // An image with more than five colours has something drawn beyond the background.
        QVERIFY(ColoresDe(h.ImagenGrafica()) > 5);
        h.SSTab1->setCurrentIndex(1);
        // The current cell is put back on the first reference before every tab is captured.
        h.Table2->PonCelda(0, kColReferencia);
        CapturaPestanas(h, QStringLiteral("line"));
        const QStringList informe{"-0.1317", "12.043", Texto(75, 11), Texto(75, 50)};
        const struct
        {
            int eleccion;
            QStringList textos;
        } casos[] = {{1, informe}, {2, {Texto(75, 12)}}, {3, informe + QStringList{Texto(75, 12)}}};
        for (const auto& c : casos) {
            const QString texto = ImprimeTexto(h, c.eleccion, QStringLiteral("line"));
            for (const QString& s : c.textos)
                QVERIFY2(texto.contains(s), qPrintable(QStringLiteral("%1: %2").arg(c.eleccion).arg(s)));
        }
        QCOMPARE(mensajes, QStringList());
    }

    // Every label and result box shows its whole text with wide numbers, in both languages.
    void textosCompletos_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::newRow("es") << 1;
        QTest::newRow("en") << 2;
    }
    void textosCompletos()
    {
        QFETCH(int, idioma);
        g.IdiomaActual = idioma;
        InstalaTextos(&g.Textos, idioma);
        KemLine2 h(g, db, AperturaDe(g));
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        // A long key, a seven-digit variation and the maximum layout of 10 parts by 25 readings
        // stretch every label.
        h.Text1[0]->setText("L-2026-0001");
        h.Text1[7]->setText("1000000");
        h.Text1[15]->setText("10");
        h.Text1[16]->setText("25");
        h.Text1[18]->setText("6");
        h.SSTab1->setCurrentIndex(1);
        for (int p = 0; p < 10; ++p) {
            // The references are 1000.000000 to 10000.000000. The first reading is 1500 −
            // 123.456789 = 1376.543211, and each further reading adds 0.01.
            h.celdas().PonCelda(p, kColReferencia, QString::number(1000.0 * (p + 1), 'f', 6));
            for (int j = 0; j < 25; ++j)
                h.celdas().PonCelda(p, kColLectura1 + j,
                                    QString::number(1000.0 * (p + 1) * 1.5 - 123.456789 + 0.01 * j, 'f', 6));
        }
        h.BCalculo_Click();
        QVERIFY(h.Resultado().calculable);
        QCOMPARE(mensajes, QStringList());
        // Returns a description of each text that does not fit its widget, so an empty string
        // means everything fits. KEM_CAPTURAS may name a folder for the captures.
        const QString fuera = TextoQueNoCabe(h, qEnvironmentVariable("KEM_CAPTURAS"), idioma);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
    }

    // The same save and reload on the server engine.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        KEM_BASE_O_SALTA_QT(base);
        // The local connection is kept so it can be restored at the end of the test, before
        // cleanup.
        QSqlDatabase local = db;
        db = base.db();
        {
            KemLine2 h(g, db, AperturaDe(g));
            llena(h);
            h.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        // LINER0512 is part 5's twelfth reading, "9.4", read back from the server.
        QCOMPARE(line("L-100", "LINER0512").toDouble(), 9.4);
        QCOMPARE(line("L-100", "LINEDIAGN").toString().trimmed(), Texto(75, 11));
        g.ModoHoja = "Cambio";
        g.ClaveActual = "L-100";
        {
            // The study is reopened in "Cambio" from the server and must show the manual's results
            // again.
            KemLine2 c(g, db, AperturaDe(g));
            compruebaManual(c);
        }
        QCOMPARE(mensajes, QStringList());
        // Restores the local connection that init opened.
        db = local;
    }
};

QTEST_MAIN(PruebaKemLine2)
#include "prueba_kemline2.moc"
