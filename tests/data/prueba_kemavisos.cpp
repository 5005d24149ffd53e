// The due-date reminder window and its showing after the password.
#include "Formatos.h"
#include "FrmDirec.h"
#include "Kem.h"
#include "KemAvisos.h"
#include "KemInst2.h"

#include "VentanasPrueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace kem;

namespace {
// The fixed "today" passed to LeeVencimientos and AvisaVencimientos, so the grouping does not
// follow the clock; every date that llena writes is placed against it.
const QDate kHoy(2026, 12, 13);
} // namespace

// Each slot builds its own test folder and state through ArrancaPrueba. mensajes gathers the texts
// of message boxes answered by RespondeMensajes. cadena keeps the connection string so that
// cleanup can close the database.
class PruebaKemAvisos : public QObject
{
    Q_OBJECT

    QStringList mensajes;
    // Set at the end of the tests that open the database; cleanup closes whatever value it holds
    // at that point.
    QString cadena;

    // Adds one INST row with a description made from the key and both due dates; a null QVariant
    // leaves that date empty. Each call opens the database again from the connection string.
    void agrega(const QString& conexion, const QString& clave, const QVariant& prcal, const QVariant& prkem)
    {
        Recordset rs(AbreBaseDatos(conexion), "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", clave);
        rs.Pon("INSTDESCR", "Vernier " + clave);
        rs.Pon("INSTLOCAL", "Metrología");
        rs.Pon("INSTPRCAL", prcal);
        rs.Pon("INSTPRKEM", prkem);
        rs.Actualiza();
    }
    // Three instruments: one date in each group, one date beyond 30 days.
    void llena(const QString& conexion)
    {
        // With kHoy on 13 Dec 2026: V-1's calibration date is 10 Dec and lands in the overdue
        // group, while its other date, 90 days on, is past the 30-day window. V-2's 20 Dec fills
        // the second group, and V-3's 5 and 9 Jan 2027 give the third group its two rows.
        agrega(conexion, "V-1", kHoy.addDays(-3), kHoy.addDays(90));
        agrega(conexion, "V-2", QVariant(), QDate(2026, 12, 20));
        agrega(conexion, "V-3", QDate(2027, 1, 5), QDate(2027, 1, 9));
    }
    // An empty padre addresses the top-level group rows; any other padre addresses the date rows
    // under that group.
    static QString celda(QAbstractItemModel* m, const QModelIndex& padre, int fila, int col)
    {
        return m->index(fila, col, padre).data().toString();
    }

private Q_SLOTS:
    // Every message box is answered and its text stored, so no dialog stops the test.
    void init() { RespondeMensajes(mensajes); }
    void cleanup() { CierraBaseDatos(cadena); } // once the test's windows are gone

    void gruposYTextos_data()
    {
        // idioma picks the interface language; the remaining columns are the texts expected in
        // that language.
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("grupoVencidos");
        QTest::addColumn<QString>("calibracion");
        QTest::newRow("es") << 1 << "Avisos de vencimiento"
                            << "Vencidos (1)"
                            << "Calibración";
        QTest::newRow("en") << 2 << "Due-date reminders"
                            << "Overdue (1)"
                            << "Calibration";
    }
    void gruposYTextos()
    {
        QFETCH(int, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, grupoVencidos);
        QFETCH(QString, calibracion);
        CarpetaPrueba c;
        c.idioma(idioma);
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g, true));
        llena(g.CadenaConexion);
        QSqlDatabase db = AbreBaseDatos(g.CadenaConexion);
        // The window is only built, never shown; the model and the title can be read without it.
        KemAvisos w(g, db, LeeVencimientos(db, kHoy));
        QCOMPARE(w.windowTitle(), titulo);
        QAbstractItemModel* m = w.Lista->model();
        // One row for each of the three groups that llena fills.
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(celda(m, {}, 0, 0), grupoVencidos);
        const QModelIndex este = m->index(1, 0), siguiente = m->index(2, 0);
        QVERIFY(celda(m, {}, 1, 0).endsWith(" (1)"));
        QVERIFY(celda(m, {}, 2, 0).endsWith(" (2)"));
        const QModelIndex vencidos = m->index(0, 0);
        QCOMPARE(celda(m, vencidos, 0, 0), "V-1");
        QCOMPARE(celda(m, vencidos, 0, 1), "Vernier V-1");
        QCOMPARE(celda(m, vencidos, 0, 2), "Metrología");
        // Column 3 names the kind of date; V-1's overdue date is its calibration date.
        QCOMPARE(celda(m, vencidos, 0, 3), calibracion);
        QCOMPARE(celda(m, vencidos, 0, 4), FormatoFecha(kHoy.addDays(-3)));
        QCOMPARE(celda(m, este, 0, 0), "V-2");
        // V-2 has only the other date, so its kind column shows a different text from calibracion.
        QCOMPARE(celda(m, este, 0, 3), Texto(0, 93));
        // Within a group the dates keep their order: 5 Jan before 9 Jan.
        QCOMPARE(celda(m, siguiente, 0, 4), FormatoFecha(QDate(2027, 1, 5)));
        QCOMPARE(celda(m, siguiente, 1, 4), FormatoFecha(QDate(2027, 1, 9)));
        // The groups that hold rows start expanded, without any click.
        QVERIFY(w.Lista->isExpanded(vencidos) && w.Lista->isExpanded(siguiente));
        cadena = g.CadenaConexion;
    }

    // Double-click on a date opens its instrument for viewing; on a group row nothing opens.
    void dobleClicAbreElInstrumento()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g, true));
        // The level allows writing, yet a window opened from the list must still be read-only.
        g.NivelAcceso = "W";
        llena(g.CadenaConexion);
        QSqlDatabase db = AbreBaseDatos(g.CadenaConexion);
        KemAvisos w(g, db, LeeVencimientos(db, kHoy));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QString clave;
        bool soloLectura = false;
        int fichas = 0;
        // The instrument window is modal, so the double click does not return until it closes. The
        // timer polls for it, records the key, the read-only state and the count, then rejects it
        // so the click can return.
        auto cierraFicha = [&] {
            auto* f = qobject_cast<KemInst2*>(QApplication::activeModalWidget());
            if (!f)
                return;
            ++fichas;
            clave = f->Text1[0]->text();
            soloLectura = f->Text1[1]->isReadOnly();
            f->reject();
        };
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, cierraFicha);
        vigia.start(20);
        // A single click comes before the double click, both at the centre of the cell's rectangle
        // on the viewport.
        auto dobleClic = [&w](const QModelIndex& i) {
            const QPoint p = w.Lista->visualRect(i).center();
            QTest::mouseClick(w.Lista->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(w.Lista->viewport(), Qt::LeftButton, {}, p);
        };
        // Column 3 of row 1 under the third group: V-3's 9 Jan date.
        dobleClic(w.Lista->model()->index(1, 3, w.Lista->model()->index(2, 0)));
        QCOMPARE(clave, "V-3");
        QVERIFY(soloLectura);
        QCOMPARE(g.ModoHoja, "Consulta");

        // A group row, then a date again: only the date's instrument opened.
        QCOMPARE(fichas, 1);
        // A group row: fichas must stay at 1.
        dobleClic(w.Lista->model()->index(0, 0));
        dobleClic(w.Lista->model()->index(1, 3, w.Lista->model()->index(2, 0)));
        // QTRY waits, since the window opened by the second double click is closed by the timer
        // only on a later tick.
        QTRY_COMPARE(fichas, 2);
        QCOMPARE(clave, "V-3");
        QVERIFY(mensajes.isEmpty());
        cadena = g.CadenaConexion;
    }

    // After the password a server that cannot be reached is said in one box, in the interface's
    // words first, and the connection window opens; the local database is not checked here.
    void conexionAlArrancar()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g, true));
        Kem k(g);
        // The connection that ArrancaPrueba sets up passes without any message.
        QVERIFY(k.CompruebaConexion());
        QVERIFY(mensajes.isEmpty());
        // Port 1 on the loopback address gives a server that cannot be reached.
        PonConexion(g, {kConexionServidor, {}, "127.0.0.1:1", "KEM2018", "kem", {}});
        QVERIFY(!k.CompruebaConexion());
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith(Texto(0, 110)), qPrintable(mensajes[0]));
        QVERIFY(mensajes[0].contains("127.0.0.1:1"));
        // The connection window is created as a child of k, already visible, with the server
        // option selected.
        auto* f = k.findChild<FrmDirec*>();
        QVERIFY(f && f->isVisible());
        QVERIFY(f->OpSQL2000->isChecked());
    }

    // The main window shows the reminders only when there are some and the check box allows it;
    // the check box writes the settings file at once.
    void soloCuandoHayYSePermite()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g, true));
        Kem k(g);
        // A null pointer means no window was shown.
        QVERIFY(!k.AvisaVencimientos(kHoy)); // no instruments
        // Thirty-one days ahead is one day past the 30-day window, so there is still nothing to
        // show.
        agrega(g.CadenaConexion, "LEJOS", kHoy.addDays(31), QVariant());
        QVERIFY(!k.AvisaVencimientos(kHoy)); // nothing within 30 days
        llena(g.CadenaConexion);
        KemAvisos* w = k.AvisaVencimientos(kHoy);
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->chkNoMostrar->isChecked());

        const QString archivo = g.RutaConfig + kArchivoAvisos;
        // The file already reads false before the window closes: the click writes it straight
        // away.
        w->chkNoMostrar->click();
        QVERIFY(!LeeMostrarAvisos(archivo));
        w->bCerrar->click();
        QTRY_VERIFY(!w->isVisible());
        // There are dates within 30 days, but the setting alone stops the window.
        QVERIFY(!k.AvisaVencimientos(kHoy));

        // Writing the file directly switches the window back on for the next call.
        GuardaMostrarAvisos(archivo, true);
        w = k.AvisaVencimientos(kHoy);
        QVERIFY(w && w->isVisible());
        // Two clicks return the box to unchecked, and the file reads true again.
        w->chkNoMostrar->click();
        w->chkNoMostrar->click();
        QVERIFY(LeeMostrarAvisos(archivo));
        QVERIFY(mensajes.isEmpty());
        w->close();
        cadena = g.CadenaConexion;
    }
};

QTEST_MAIN(PruebaKemAvisos)
#include "prueba_kemavisos.moc"
