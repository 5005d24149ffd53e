/*
 * Qt tests drive the KemTipo2 dialog in its Alta, Cambio and Consulta modes against a test
 * database whose TIPO table they read back through registros. init opens the program, seeds one
 * VERN record and routes message boxes through RespondeMensajes, so each shown text lands in
 * mensajes and is answered with respuesta. cleanup closes the program, so each test starts from
 * that single record. Each test sets g.ModoHoja and g.ClaveActual before building a dialog, since
 * the dialog reads them when it is constructed. It then fills the Text1 boxes, calls
 * bAceptar_Click and checks the stored rows, the recorded messages, the dialog result and
 * g.ClaveActual.
 */
#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "KemTipo2.h"
#include "Recordset.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace kem;

class PruebaKemtipo2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;
    // QtTest keeps one instance for all tests, so this answer carries over between them unless
    // init sets it back.
    QMessageBox::StandardButton respuesta = QMessageBox::Ok;

    // TIPO records as "key|description|first attribute", in key order.
    QStringList registros()
    {
        QStringList r;
        Recordset rs(db, "TIPO");
        rs.Abre();
        // Empty fields join as empty text, so a record with only a key reads as "MICRO||".
        for (; !rs.EOF_(); rs.Siguiente())
            r.append(rs.Texto("TIPO") + u'|' + rs.Texto("DESCR") + u'|' + rs.Texto("ATR01"));
        return r;
    }

private Q_SLOTS:
    void init()
    {
        // QVERIFY returns from init on failure, so nothing is seeded into a program that did not
        // open.
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        Recordset rs(db, "TIPO");
        rs.AgregaNuevo();
        rs.Pon("TIPO", "VERN");
        rs.Pon("DESCR", "Vernier");
        rs.Pon("ATR01", "Mordazas planas");
        // FUE10 is the field that the Cambio and Consulta tests find in Text1[21].
        rs.Pon("FUE10", "Temperatura");
        rs.Actualiza();

        respuesta = QMessageBox::Ok;
        // The tests change respuesta after this call and the new answers take effect, so the hook
        // reads the variable each time a message appears.
        RespondeMensajes(mensajes, respuesta);
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void altaConClaveExistentePreguntaAntesDeReemplazar()
    {
        g.ModoHoja = "Alta";
        g.ClaveActual = "VERN";
        KemTipo2 f(g, db);
        QCOMPARE(f.windowTitle(), Texto(6, 5));
        QVERIFY(f.Text1[0]->text().isEmpty()); // Alta starts empty even with a selected record
        QCOMPARE(f.Text1[0]->maxLength(), 8);
        QCOMPARE(f.Text1[1]->maxLength(), 40);
        QCOMPARE(f.Text1[21]->maxLength(), 50);
        f.Text1[0]->setText("vern"); // keys compare without regard to case
        f.Text1[1]->setText("Calibrador");

        respuesta = QMessageBox::Cancel;
        // Clearing the key first shows that a cancelled save leaves ClaveActual unset rather than
        // setting it.
        g.ClaveActual.clear();
        f.bAceptar_Click();
        QCOMPARE(mensajes, QStringList{"vern\n" + Texto(0, 11) + "\n" + Texto(0, 12)});
        QCOMPARE(registros(), QStringList{"VERN|Vernier|Mordazas planas"});
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(g.ClaveActual.isEmpty());

        respuesta = QMessageBox::Ok;
        f.bAceptar_Click();
        // The old VERN row is replaced, not merged: its ATR01 is gone and the key is stored in
        // lower case as typed.
        QCOMPARE(registros(), QStringList{"vern|Calibrador|"});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(g.ClaveActual, "vern");

        // A new key is added without a question.
        mensajes.clear();
        // n is built while the mode is still Alta, so it starts empty even though ClaveActual is
        // now "vern".
        KemTipo2 n(g, db);
        n.Text1[0]->setText("MICRO");
        n.Text1[12]->setText("Resolución");
        n.bAceptar_Click();
        QVERIFY(mensajes.isEmpty());
        // After a save, ClaveActual holds the key just written.
        QCOMPARE(registros(), (QStringList{"MICRO||", "vern|Calibrador|"}));
        QCOMPARE(g.ClaveActual, "MICRO");
    }

    void cambioLeeYGuardaSegunLaClave()
    {
        {
            // The block ends this Recordset before any dialog reads TIPO.
            Recordset rs(db, "TIPO");
            rs.AgregaNuevo();
            rs.Pon("TIPO", "MICRO");
            rs.Pon("DESCR", "Micrómetro");
            rs.Actualiza();
        }
        g.ModoHoja = "Cambio";
        g.ClaveActual = "VERN";
        KemTipo2 f(g, db);
        // Cambio loads the record named by ClaveActual: the key into Text1[0], DESCR into [1],
        // ATR01 into [2] and FUE10 into [21].
        QCOMPARE(f.Text1[0]->text(), "VERN");
        QCOMPARE(f.Text1[1]->text(), "Vernier");
        QCOMPARE(f.Text1[2]->text(), "Mordazas planas");
        QCOMPARE(f.Text1[21]->text(), "Temperatura");
        QVERIFY(mensajes.isEmpty());

        // Same key: rewritten without a question.
        f.Text1[1]->setText("Vernier digital");
        f.bAceptar_Click();
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(registros(), (QStringList{"MICRO|Micrómetro|", "VERN|Vernier digital|Mordazas planas"}));

        // A changed key asks, then adds a record and keeps the old one.
        KemTipo2 c(g, db);
        c.Text1[0]->setText("VERN2");
        respuesta = QMessageBox::Cancel;
        c.bAceptar_Click();
        // A changed key that names no record gets a different pair of texts than the replace
        // question of Alta.
        QCOMPARE(mensajes, QStringList{"VERN2\n" + Texto(0, 9) + "\n" + Texto(0, 10)});
        QCOMPARE(registros().size(), 2);
        respuesta = QMessageBox::Ok;
        // Ok adds VERN2 with the dialog's values and leaves VERN in place.
        c.bAceptar_Click();
        QCOMPARE(registros(), (QStringList{"MICRO|Micrómetro|", "VERN|Vernier digital|Mordazas planas",
                                           "VERN2|Vernier digital|Mordazas planas"}));
        QCOMPARE(g.ClaveActual, "VERN2");

        // A changed key that names another record overwrites it only after the question.
        mensajes.clear();
        // o loads VERN, and its new key MICRO already exists, so the replace question comes
        // instead of the change question.
        g.ClaveActual = "VERN";
        KemTipo2 o(g, db);
        o.Text1[0]->setText("MICRO");
        respuesta = QMessageBox::Cancel;
        o.bAceptar_Click();
        QCOMPARE(mensajes, QStringList{"MICRO\n" + Texto(0, 11) + "\n" + Texto(0, 12)});
        QCOMPARE(registros().first(), "MICRO|Micrómetro|");
    }

    // Windows opened on one type: a save keeps what another user changed meanwhile in other fields
    // without a question; a field both changed is asked about with both values: Cancel writes
    // nothing, No keeps theirs there (the other changes are written) and reloads, Yes takes this one.
    void otroUsuarioCambioElTipo()
    {
        g.ModoHoja = "Cambio";
        g.ClaveActual = "VERN";
        // Both dialogs load VERN before either saves, so they share the same starting values.
        KemTipo2 uno(g, db), dos(g, db);
        uno.Text1[1]->setText("Uno");
        uno.bAceptar_Click();
        dos.Text1[1]->setText("Dos");
        dos.Text1[2]->setText("Otra");
        respuesta = QMessageBox::Cancel;
        // Only DESCR was changed by both dialogs, so it is the one field listed, with this
        // dialog's value first and the stored one second; Cancel also holds back ATR01.
        dos.bAceptar_Click();
        QCOMPARE(mensajes, QStringList{AvisoConflicto("VERN", {{"DESCR", "Dos", "Uno"}})});
        QCOMPARE(registros(), QStringList{"VERN|Uno|Mordazas planas"});
        respuesta = QMessageBox::No;
        // No writes ATR01 and keeps the stored DESCR, and the reload shows "Uno" while this
        // dialog's "Otra" remains.
        dos.bAceptar_Click();
        QCOMPARE(dos.Text1[1]->text(), "Uno");
        QCOMPARE(dos.Text1[2]->text(), "Otra");
        QCOMPARE(registros(), QStringList{"VERN|Uno|Otra"});
        mensajes.clear();
        dos.Text1[1]->setText("Dos");
        // After the reload the dialog's starting values match the stored row, so a new edit saves
        // without a question.
        dos.bAceptar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(registros(), QStringList{"VERN|Dos|Otra"});

        uno.Text1[1]->setText("Tres");
        respuesta = QMessageBox::Yes;
        // uno still holds its first starting values, so DESCR conflicts again; Yes writes "Tres"
        // and keeps the "Otra" it never changed.
        uno.bAceptar_Click();
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(registros(), QStringList{"VERN|Tres|Otra"});

        // Different fields: both kept, nobody asked.
        mensajes.clear();
        KemTipo2 tres(g, db), cuatro(g, db);
        tres.Text1[2]->setText("Planas");
        tres.bAceptar_Click();
        cuatro.Text1[1]->setText("Cuatro");
        cuatro.bAceptar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(registros(), QStringList{"VERN|Cuatro|Planas"});
        QCOMPARE(cuatro.result(), int(QDialog::Accepted));
    }

    void consultaBloqueaTodo()
    {
        g.ModoHoja = "Consulta";
        g.ClaveActual = "VERN";
        KemTipo2 f(g, db);
        QCOMPARE(f.Text1[21]->text(), "Temperatura");
        // In Consulta every box is read-only and only Cancelar can close the dialog.
        for (QLineEdit* t : f.Text1)
            QVERIFY(t->isReadOnly());
        QVERIFY(!f.bAceptar->isEnabled());
        QVERIFY(f.bCancelar->isEnabled());
    }

    void claveVaciaYErrorDeBase()
    {
        g.ModoHoja = "Alta";
        KemTipo2 f(g, db);
        // A key of spaces only counts as empty and is refused before anything is written.
        f.Text1[0]->setText("   ");
        f.bAceptar_Click();
        QCOMPARE(mensajes, QStringList{Texto(0, 8)});
        QCOMPARE(registros().size(), 1);

        // The database refuses the insert: the error is reported and nothing is written.
        QSqlQuery q(db);
        QVERIFY(
            q.exec("CREATE TRIGGER niega BEFORE INSERT ON TIPO BEGIN SELECT RAISE(ABORT, 'negado'); END"));
        mensajes.clear();
        g.ClaveActual = "VERN";
        f.Text1[0]->setText("NUEVO");
        f.bAceptar_Click();
        QCOMPARE(mensajes.size(), 1);
        // The report starts with the dialog and step names and a blank line, then carries the
        // database's own error text.
        QVERIFY2(mensajes[0].startsWith("KemTipo2. BGuardar.\n\n"), qPrintable(mensajes[0]));
        QVERIFY(mensajes[0].contains("negado"));
        QCOMPARE(registros().size(), 1);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        // A failed save leaves the dialog rejected and ClaveActual at its earlier value.
        QCOMPARE(g.ClaveActual, "VERN");
    }
};

QTEST_MAIN(PruebaKemtipo2)
#include "prueba_kemtipo2.moc"
