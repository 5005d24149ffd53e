/*
 * Exercises the KemInst2 instrument window in its Alta, Cambio and Consulta modes against a local
 * database that init rebuilds for every test, holding two types and two instruments. Message boxes
 * go through Dialogos::PonRespondedor: their texts land in mensajes and their answers are taken
 * from respuestas, so no dialog waits for a user. Documents go through PonAbridorDocumentos to a
 * function that only records paths in g_abiertos. Each test sets ModoHoja and ClaveActual with
 * abre before it builds a window, because the window reads them when constructed. What a save did
 * is checked by reading INST back through campo and cuentaInst.
 */
#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "KemInst2.h"
#include "Recordset.h"
#include "SCCCnx.h"
#include "Textos.h"
#include "Ventanas.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QtTest>

using namespace kem;

namespace {
// Paths passed to the document opener, in order; init clears it.
QStringList g_abiertos;
bool abridorPrueba(const QString& ruta)
{
    // Only records the path and reports success, so no file is ever opened.
    g_abiertos.append(ruta);
    return true;
}
} // namespace

// carpeta is deleted and rebuilt by each init. respuestas is drained one answer per question, with
// Ok given once it is empty.
class PruebaKeminst2 : public QObject
{
    Q_OBJECT

    CarpetaPrueba* carpeta = nullptr;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;
    QList<QMessageBox::StandardButton> respuestas; // answers to the next questions; Ok when empty

    // Writes one INST row made of the key plus the listed columns.
    void agregaInst(const QString& clave, const QVector<QPair<QString, QVariant>>& campos)
    {
        Recordset rs(db, "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", clave);
        for (const auto& c : campos)
            rs.Pon(c.first, c.second);
        rs.Actualiza();
    }
    // The instrument as stored, or an empty recordset position when missing.
    QVariant campo(const QString& clave, const QString& columna)
    {
        Recordset rs(db, "INST");
        rs.Abre(Filtro::Clave("INSTCLAVE", clave));
        // The marker string never equals a stored value, so comparisons on a missing row fail
        // rather than pass.
        return rs.EOF_() ? QVariant(QStringLiteral("<sin registro>")) : rs.Valor(columna);
    }
    int cuentaInst()
    {
        Recordset rs(db, "INST");
        rs.Abre();
        return rs.Cuenta();
    }
    // Sends the focus-out event straight to the widget, which runs the window's lose-focus
    // handling without moving any real focus.
    static void pierdeFoco(QWidget* w)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
    // Sets what the window reads when it is constructed, so it must be called before the KemInst2
    // is built.
    void abre(const QString& modo, const QString& clave = {})
    {
        g.ModoHoja = modo;
        g.ClaveActual = clave;
    }

private Q_SLOTS:
    void initTestCase()
    {
        PonAbridorDocumentos(&abridorPrueba);
        // Installed once for the whole run; the lambda captures this, so it reads whatever
        // mensajes and respuestas hold at the time.
        Dialogos::PonRespondedor([this](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            return respuestas.isEmpty() ? QMessageBox::Ok : respuestas.takeFirst();
        });
    }

    void init()
    {
        delete carpeta;
        carpeta = new CarpetaPrueba;
        g = EstadoGlobal{};
        QVERIFY(ArrancaPrueba(*carpeta, g));
        QDir().mkpath(carpeta->programa() + "bd");
        const QString ruta = carpeta->programa() + "bd/";
        // Creates the local database in the new folder's bd directory before it is opened.
        PreparaBaseLocal(ruta);
        db = AbreBaseDatos(ArmaCadenaConexion({kConexionLocal, ruta, {}, {}, {}, {}}));
        for (auto [t, d] : {std::pair{"CAL", "Calibrador vernier"}, std::pair{"MIC", "Micrómetro"}}) {
            Recordset rs(db, "TIPO");
            rs.Abre();
            rs.AgregaNuevo();
            rs.Pon("TIPO", t);
            rs.Pon("DESCR", d);
            rs.Actualiza();
        }
        // V-001's channel, "MX200    03", is 11 characters: longer than the 8-character box. Its
        // document path points to a file that does not exist.
        agregaInst("V-001", {{"INSTDESCR", "Vernier 150 mm"},
                             {"INSTCLASI", "CAL"},
                             {"INSTRCALM", 1},
                             {"INSTRCALD", 0},
                             {"INSTULCAL", QDate(2018, 1, 31)},
                             {"INSTPRCAL", QDate(2018, 2, 28)},
                             {"INSTCONEX", "MX200    03"},
                             {"INSTPUERT", 2},
                             {"INSTDOCU1", "/doc/v001.pdf"}});
        // M-002's type key is missing from TIPO.
        agregaInst("M-002", {{"INSTCLASI", "BORRADO"}, {"INSTDESCR", "Micrómetro"}});
        // Setup may have left messages or answers behind; each test starts with none.
        mensajes.clear();
        respuestas.clear();
        g_abiertos.clear();
    }

    void cleanupTestCase()
    {
        // The connection handle is dropped before the folder that holds the database is deleted.
        db = {};
        delete carpeta;
    }

    // Cambio and Consulta fill the controls from the record with the key ClaveActual.
    void cargaDelRegistro()
    {
        abre("Cambio", "V-001");
        KemInst2 f(g, db);
        QCOMPARE(f.windowTitle(), Texto(7, 22));
        QCOMPARE(f.Text1[0]->text(), "V-001");
        QCOMPARE(f.Text1[1]->text(), "Vernier 150 mm");
        // Each combo item is the key padded to 9 characters followed by the description, so "MIC"
        // gains 6 spaces.
        QCOMPARE(f.cboTipo->count(), 2);
        QCOMPARE(f.cboTipo->itemText(1), "MIC      Micrómetro");
        QCOMPARE(f.cboTipo->currentText(), "CAL      Calibrador vernier");
        QCOMPARE(f.dtpUCal->date(), QDate(2018, 1, 31));
        // V-001 has no last R&R date, so the picker shows 1 Jan 1990.
        QCOMPARE(f.dtpUKem->date(), QDate(1990, 1, 1)); // no last R&R date
        QCOMPARE(f.Text1[11]->text(), FormatoFecha(QDate(2018, 2, 28)));
        QCOMPARE(f.Text1[14]->text(), "");
        QCOMPARE(f.Text1[9]->text(), "1");
        QCOMPARE(f.Text1[20]->text(), "2");
        // The bar runs against the port. Value 3 shows port 2 here, and the puerto test shows the
        // minimum giving 4 and the maximum giving 1, which fits port = 5 − value over a range of 1
        // to 4.
        QCOMPARE(f.VScroll0->value(), 3);
        // The multiplexer channel of an imported record survives the 8-character box.
        QCOMPARE(f.Text1[19]->text(), "MX200    03");
        QCOMPARE(f.Text4[1]->toPlainText(), "/doc/v001.pdf");
        QVERIFY(mensajes.isEmpty());

        // A type key that no longer exists.
        abre("Consulta", "M-002");
        KemInst2 c(g, db);
        // A type key not in TIPO keeps its padding, with Texto(7, 0) in place of a description.
        QCOMPARE(c.cboTipo->currentText(), "BORRADO  " + Texto(7, 0));
        QCOMPARE(c.dtpUCal->date(), QDate(1990, 1, 1));

        // A key the list no longer has: an empty window, no message.
        abre("Cambio", "NO-EXISTE");
        KemInst2 v(g, db);
        QCOMPARE(v.Text1[0]->text(), "");
        QVERIFY(mensajes.isEmpty());
    }

    // Consulta locks every box, keeps the picker dates and writes nothing.
    void consultaBloquea()
    {
        abre("Consulta", "V-001");
        KemInst2 f(g, db);
        for (int i : {0, 1, 5, 9, 11, 14, 17, 19, 20, 21})
            QVERIFY2(f.Text1[i]->isReadOnly(), qPrintable(QString::number(i)));
        QVERIFY(f.Text1Obser->isReadOnly());
        QVERIFY(!f.cboTipo->isEnabled());
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(f.Text4[n]->isReadOnly());
            QVERIFY(!f.CmdRuta[n]->isEnabled());
            QVERIFY(f.Cmd4[n]->isEnabled());
        }
        QVERIFY(!f.bAceptar->isEnabled());
        // The picker rejects the new date and keeps the stored one.
        f.dtpUCal->setDate(QDate(2020, 5, 5));
        QCOMPARE(f.dtpUCal->date(), QDate(2018, 1, 31));
        f.VScroll0->setValue(1);
        QCOMPARE(f.Text1[20]->text(), "2");
        f.Text1[1]->setText("otra");
        // The slot is called directly, past the disabled button: even so nothing is written.
        f.bAceptar_Click();
        QCOMPARE(campo("V-001", "INSTDESCR").toString(), "Vernier 150 mm");
        QVERIFY(mensajes.isEmpty());
    }

    void guardado_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("abierta");  // ClaveActual
        QTest::addColumn<QString>("clave");    // typed key
        QTest::addColumn<int>("respuesta");    // answer to the question
        QTest::addColumn<QString>("pregunta"); // second line of the question, empty when none
        QTest::addColumn<bool>("escrito");     // the typed key holds the new description
        QTest::addColumn<int>("registros");

        // For example, "cambio clave nueva, agregar" opens V-001, types V-002, asks with the
        // not-found text and gets Ok: V-002 is added, INST grows to 3 rows, and V-001 keeps its
        // description.
        const int ok = QMessageBox::Ok, cancela = QMessageBox::Cancel;
        const QString existe = Texto(0, 11), noExiste = Texto(0, 9);
        QTest::newRow("alta nueva") << "Alta"
                                    << ""
                                    << "N-100" << ok << "" << true << 3;
        QTest::newRow("alta existente, cancelar") << "Alta"
                                                  << ""
                                                  << "V-001" << cancela << existe << false << 2;
        QTest::newRow("alta existente, reemplazar") << "Alta"
                                                    << ""
                                                    << "V-001" << ok << existe << true << 2;
        QTest::newRow("cambio misma clave") << "Cambio"
                                            << "V-001"
                                            << "V-001" << ok << "" << true << 2;
        QTest::newRow("cambio clave nueva, agregar") << "Cambio"
                                                     << "V-001"
                                                     << "V-002" << ok << noExiste << true << 3;
        QTest::newRow("cambio clave nueva, cancelar") << "Cambio"
                                                      << "V-001"
                                                      << "V-002" << cancela << noExiste << false << 2;
        // Moving onto another instrument's key asks before replacing it.
        QTest::newRow("cambio sobre otra, cancelar") << "Cambio"
                                                     << "V-001"
                                                     << "M-002" << cancela << existe << false << 2;
        QTest::newRow("cambio sobre otra, reemplazar") << "Cambio"
                                                       << "V-001"
                                                       << "M-002" << ok << existe << true << 2;
    }

    void guardado()
    {
        QFETCH(QString, modo);
        QFETCH(QString, abierta);
        QFETCH(QString, clave);
        QFETCH(int, respuesta);
        QFETCH(QString, pregunta);
        QFETCH(bool, escrito);
        QFETCH(int, registros);

        abre(modo, abierta);
        // Alta rows also leave V-001 in ClaveActual, so the check that ClaveActual becomes the
        // typed key shows the save changed it.
        g.ClaveActual = abierta.isEmpty() ? QStringLiteral("V-001") : abierta; // Alta leaves it as it was
        KemInst2 f(g, db);
        f.Text1[0]->setText(clave);
        f.Text1[1]->setText("Nueva descripción");
        // One answer is queued for each case; when no question is asked it is never used.
        respuestas = {QMessageBox::StandardButton(respuesta)};
        f.bAceptar_Click();

        if (pregunta.isEmpty()) {
            QVERIFY(mensajes.isEmpty());
        } else {
            QCOMPARE(mensajes.size(), 1);
            // The question's first line is the typed key; its second line says whether that key
            // exists.
            QCOMPARE(mensajes[0].section('\n', 0, 0), clave);
            QCOMPARE(mensajes[0].section('\n', 1, 1), pregunta);
        }
        QCOMPARE(campo(clave, "INSTDESCR").toString() == "Nueva descripción", escrito);
        QCOMPARE(cuentaInst(), registros);
        // The window is accepted exactly when the description was written.
        QCOMPARE(f.result() == QDialog::Accepted, escrito);
        if (escrito)
            QCOMPARE(g.ClaveActual, clave);
        // A changed key keeps the record it was opened on, untouched.
        if (modo == "Cambio" && clave != abierta)
            QCOMPARE(campo(abierta, "INSTDESCR").toString(), "Vernier 150 mm");
    }

    // What a save writes: the type key, numbers, the 1990 date, next dates, the kept channel.
    void valoresGuardados()
    {
        abre("Cambio", "V-001");
        KemInst2 f(g, db);
        // Text that is not a date is stored as null; the unparseable days "7x" are stored as 7;
        // 300 characters are cut to 255.
        f.Text1[14]->setText("no es fecha");
        f.Text1[18]->setText("7x");
        f.Text1Obser->setPlainText(QString(300, u'x'));
        f.bAceptar_Click();
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(campo("V-001", "INSTCLASI").toString(), "CAL");
        QCOMPARE(campo("V-001", "INSTULKEM").toDate(), QDate(1990, 1, 1));
        QVERIFY(campo("V-001", "INSTPRKEM").isNull());
        QCOMPARE(campo("V-001", "INSTPRCAL").toDate(), QDate(2018, 2, 28));
        QCOMPARE(campo("V-001", "INSTRKEMD").toDouble(), 7.0);
        QCOMPARE(campo("V-001", "INSTPUERT").toDouble(), 2.0);
        QCOMPARE(campo("V-001", "INSTCONEX").toString(), "MX200    03");
        QCOMPARE(campo("V-001", "INSTOBSER").toString().size(), 255);

        // Empty key: the warning and nothing written.
        abre("Alta");
        KemInst2 v(g, db);
        // A key made only of spaces counts as empty.
        v.Text1[0]->setText("   ");
        v.bAceptar_Click();
        QCOMPARE(mensajes, QStringList{Texto(0, 8)});
        QCOMPARE(cuentaInst(), 2);
    }

    // Windows opened on one instrument: one changes Marca, the other Modelo, both are kept and nobody
    // is asked; a field both changed is asked about with both values: Cancel writes nothing, No
    // keeps theirs there and reloads, Yes takes this user's.
    void otroUsuarioCambioElInstrumento()
    {
        abre("Cambio", "V-001");
        {
            // Both windows load the same record. Each changes a different field, so the second
            // save merges the two without asking.
            KemInst2 a(g, db), b(g, db);
            a.Text1[2]->setText("Marca A");
            a.bAceptar_Click();
            b.Text1[3]->setText("Modelo B");
            b.bAceptar_Click();
            QCOMPARE(mensajes, QStringList());
            QCOMPARE(b.result(), int(QDialog::Accepted));
            QCOMPARE(campo("V-001", "INSTMARCA").toString(), "Marca A");
            QCOMPARE(campo("V-001", "INSTMODEL").toString(), "Modelo B");
        }

        // All three windows load the record before any of them saves.
        KemInst2 uno(g, db), dos(g, db), tres(g, db);
        uno.Text1[1]->setText("Uno");
        uno.bAceptar_Click();
        QCOMPARE(uno.result(), int(QDialog::Accepted));

        dos.Text1[1]->setText("Dos");
        dos.Text1[5]->setText("S-2");
        // Cancel writes nothing, not even dos's own change to the serial number, and leaves the
        // window open.
        respuestas = {QMessageBox::Cancel};
        dos.bAceptar_Click();
        // The warning lists the field, this window's value and the stored one.
        QCOMPARE(mensajes, QStringList{AvisoConflicto("V-001", {{"INSTDESCR", "Dos", "Uno"}})});
        QCOMPARE(campo("V-001", "INSTDESCR").toString(), "Uno");
        QVERIFY(dos.result() != QDialog::Accepted);
        // No keeps the stored description and reloads it into the box, but still writes dos's
        // serial number; the full channel text survives the reload.
        respuestas = {QMessageBox::No};
        dos.bAceptar_Click();
        QCOMPARE(dos.Text1[1]->text(), "Uno");
        QCOMPARE(dos.Text1[5]->text(), "S-2");
        QCOMPARE(dos.Text1[19]->text(), "MX200    03");
        QCOMPARE(campo("V-001", "INSTDESCR").toString(), "Uno");
        QCOMPARE(campo("V-001", "INSTSERIE").toString(), "S-2");
        mensajes.clear();
        dos.Text1[1]->setText("Dos");
        // Now that dos holds the stored description, a new change goes through without a question.
        dos.bAceptar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(campo("V-001", "INSTDESCR").toString(), "Dos");

        // tres still holds the description first loaded, which differs from the stored "Dos", so
        // it is asked. Yes writes "Tres" and leaves dos's serial number in place.
        tres.Text1[1]->setText("Tres");
        respuestas = {QMessageBox::Yes};
        tres.bAceptar_Click();
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(campo("V-001", "INSTDESCR").toString(), "Tres");
        QCOMPARE(campo("V-001", "INSTSERIE").toString(), "S-2");
        QCOMPARE(tres.result(), int(QDialog::Accepted));
    }

    // A failing write is reported with the window and routine, and leaves nothing behind.
    void errorAlGuardar()
    {
        QSqlQuery q(db);
        // The trigger aborts every insert into INST with the text "sin espacio".
        QVERIFY(q.exec(
            "CREATE TRIGGER falla BEFORE INSERT ON INST BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
        abre("Alta");
        KemInst2 f(g, db);
        f.Text1[0]->setText("N-200");
        f.bAceptar_Click();
        QCOMPARE(mensajes.size(), 1);
        // The message starts with the window and the routine, followed by the database's error
        // text.
        QVERIFY(mensajes[0].startsWith("KemInst2. BGuardar.\n\n"));
        QVERIFY(mensajes[0].contains("sin espacio"));
        QCOMPARE(cuentaInst(), 2);
        QVERIFY(f.result() != QDialog::Accepted);
        QVERIFY(q.exec("DROP TRIGGER falla"));
    }

    void tipo_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("clave") << "CAL"
                               << "CAL      Calibrador vernier";
        QTest::newRow("otra caja") << "mic"
                                   << "MIC      Micrómetro";
        QTest::newRow("elemento") << "MIC      Micrómetro"
                                  << "MIC      Micrómetro";
        // The "%" row checks that the text typed into the box is not read as a pattern: it is
        // shown like any unknown key.
        QTest::newRow("desconocida") << "XYZ"
                                     << "XYZ      " + Texto(7, 0);
        QTest::newRow("comodín") << "%"
                                 << "%        " + Texto(7, 0);
        QTest::newRow("vacía") << "  "
                               << "";
    }

    // The type combo shows the description after the key; the key stays in the first 8 characters.
    void tipo()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, mostrado);
        abre("Alta");
        KemInst2 f(g, db);
        QCOMPARE(f.cboTipo->currentText(), "");
        f.cboTipo->setEditText(escrito);
        pierdeFoco(f.cboTipo);
        QCOMPARE(f.cboTipo->currentText(), mostrado);
        // A box that already holds the padded form is not padded a second time.
        pierdeFoco(f.cboTipo); // again: unchanged
        QCOMPARE(f.cboTipo->currentText(), mostrado);
        f.Text1[0]->setText("T-1");
        f.bAceptar_Click();
        // The stored type is the first 8 characters, trimmed. An unknown key such as "XYZ" is
        // stored too, and a blank box stores "".
        QCOMPARE(campo("T-1", "INSTCLASI").toString(), mostrado.left(8).trimmed());
    }

    void proximas_data()
    {
        QTest::addColumn<QDate>("ultima");
        QTest::addColumn<QString>("meses");
        QTest::addColumn<QString>("dias");
        QTest::addColumn<QDate>("proxima");
        // Months first, then days. 31 Jan 2018 plus one month falls back to 28 Feb. 31 Jan plus 45
        // days is 28 Feb plus 17, giving 17 Mar. 30 Nov 2019 plus 3 months is 29 Feb 2020, and one
        // more day gives 1 Mar. Empty boxes leave the date as it was.
        QTest::newRow("un mes, fin de mes") << QDate(2018, 1, 31) << "1"
                                            << "0" << QDate(2018, 2, 28);
        QTest::newRow("45 días") << QDate(2018, 1, 31) << "0"
                                 << "45" << QDate(2018, 3, 17);
        QTest::newRow("meses y días") << QDate(2019, 11, 30) << "3"
                                      << "1" << QDate(2020, 3, 1);
        QTest::newRow("cajas vacías") << QDate(2018, 1, 31) << ""
                                      << "" << QDate(2018, 1, 31);
    }

    // The next dates follow Futuro when a count box or a picker loses the focus.
    void proximas()
    {
        QFETCH(QDate, ultima);
        QFETCH(QString, meses);
        QFETCH(QString, dias);
        QFETCH(QDate, proxima);
        abre("Alta");
        KemInst2 f(g, db);
        f.dtpUCal->setDate(ultima);
        f.Text1[9]->setText(meses);
        f.Text1[17]->setText(dias);
        // Nothing is worked out until a box loses focus.
        QCOMPARE(f.Text1[11]->text(), "");
        pierdeFoco(f.Text1[17]);
        QCOMPARE(f.Text1[11]->text(), FormatoFecha(proxima));
        // The calibration boxes leave the R&R next date alone.
        QCOMPARE(f.Text1[14]->text(), "");

        // The R&R next date comes from its own boxes: months in Text1[12] and days in Text1[18].
        f.dtpUKem->setDate(ultima);
        f.Text1[12]->setText(meses);
        f.Text1[18]->setText(dias);
        pierdeFoco(f.dtpUKem);
        QCOMPARE(f.Text1[14]->text(), FormatoFecha(proxima));
    }

    // A date typed into a next-date box is shown d/mmm/yyyy; other text is left as typed.
    void fechaEscrita()
    {
        abre("Alta");
        KemInst2 f(g, db);
        // An ISO date is recognised and shown in the window's format.
        f.Text1[11]->setText("2019-03-05");
        pierdeFoco(f.Text1[11]);
        QCOMPARE(f.Text1[11]->text(), FormatoFecha(QDate(2019, 3, 5)));
        f.Text1[14]->setText("pronto");
        pierdeFoco(f.Text1[14]);
        QCOMPARE(f.Text1[14]->text(), "pronto");
    }

    void puerto()
    {
        abre("Alta");
        KemInst2 f(g, db);
        // A new instrument is on port 1 and the upper arrow goes to 2; saved untouched it keeps 1.
        QCOMPARE(f.Text1[20]->text(), "1");
        {
            KemInst2 nuevo(g, db);
            nuevo.Text1[0]->setText("N-300");
            nuevo.bAceptar_Click();
            QCOMPARE(campo("N-300", "INSTPUERT").toDouble(), 1.0);
        }
        // Stepping down lowers the bar's value, which raises the port.
        f.VScroll0->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(f.Text1[20]->text(), "2");
        f.VScroll0->setValue(f.VScroll0->minimum());
        QCOMPARE(f.Text1[20]->text(), "4");
        f.VScroll0->setValue(f.VScroll0->maximum());
        QCOMPARE(f.Text1[20]->text(), "1");
        f.VScroll0->triggerAction(QAbstractSlider::SliderSingleStepSub); // upper arrow
        QCOMPARE(f.Text1[20]->text(), "2");
    }

    void documentos()
    {
        QTemporaryFile archivo;
        QVERIFY(archivo.open());
        abre("Consulta", "V-001");
        KemInst2 f(g, db);
        // The trailing newline is trimmed before the path is opened.
        f.Text4[2]->setPlainText(archivo.fileName() + "\n");
        f.Cmd4_Click(2);
        QCOMPARE(g_abiertos, QStringList{archivo.fileName()});
        f.Text4[3]->setPlainText("  ");
        // A blank box opens nothing and shows no message.
        f.Cmd4_Click(3);
        QCOMPARE(g_abiertos.size(), 1);
        QVERIFY(mensajes.isEmpty());
        // A missing file: the path and the message.
        f.Cmd4_Click(1);
        QCOMPARE(mensajes, QStringList{"/doc/v001.pdf\n\n" + Texto(7, 35) + "\n"});
    }

    // The profile chosen in the profile window goes into the connection box.
    void perfilConexion()
    {
        abre("Cambio", "V-001");
        KemInst2 f(g, db);
        bool visto = false;
        // The zero-delay shot runs inside the modal profile window's event loop. It emits a choice
        // and then rejects the window.
        QTimer::singleShot(0, this, [&] {
            auto* p = qobject_cast<SCCCnx*>(QApplication::activeModalWidget());
            QVERIFY(p);
            visto = true;
            Q_EMIT p->claveElegida("mx200");
            p->reject();
        });
        f.cmdCnx_Click();
        QVERIFY(visto);
        // The chosen key is kept even though the profile window was rejected.
        QCOMPARE(f.Text1[19]->text(), "mx200");
        f.bAceptar_Click();
        QCOMPARE(campo("V-001", "INSTCONEX").toString(), "mx200");
    }

    // The pickers show the months of the language texts and take a typed date.
    void selectorFecha()
    {
        abre("Alta");
        KemInst2 f(g, db);
        auto* linea = f.dtpUKem->findChild<QLineEdit*>();
        f.dtpUKem->setDate(QDate(2025, 9, 2));
        // The picker pads the day to two digits while FormatoFecha does not, which gives the "0"
        // in front; this only works for days below 10.
        QCOMPARE(linea->text(), "0" + FormatoFecha(QDate(2025, 9, 2))); // "02/sep/2025" in Spanish
        linea->selectAll();
        // A one-digit day typed with the month abbreviation is read correctly.
        QTest::keyClicks(f.dtpUKem, "5/mar/2019");
        QCOMPARE(f.dtpUKem->date(), QDate(2019, 3, 5));
    }
};

QTEST_MAIN(PruebaKeminst2)
#include "prueba_keminst2.moc"
