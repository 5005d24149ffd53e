/*
 * Drives the data windows against real SQLite files in temporary folders: the connection dialog
 * FrmDirec, the checks BaseDeVentana makes before a window opens, the list grid RejillaLista fed
 * by a ConsultaLista, and the sheet grid RejillaHoja over an ArregloCeldas. Most slots build their
 * own CarpetaPrueba and EstadoGlobal and boot with ArrancaPrueba. They then inspect the global
 * state, the ZNDIREC.VDK file and the box texts collected in `mensajes`. init installs the message
 * responder before every slot, so boxes are recorded instead of shown. Slots that must answer a
 * question install it again with a local `respuesta` and flip that value between steps.
 */
#include "Arranque.h"
#include "ArregloCeldas.h"
#include "BaseDatos.h"
#include "BaseVentana.h"
#include "ConsultaLista.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "FrmDirec.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "RejillaLista.h"
#include "VersionEsquema.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace kem;

class PruebaVentanasDatos : public QObject
{
    Q_OBJECT

    QStringList mensajes;

private Q_SLOTS:
    // Qt Test calls init before each slot, so every slot starts with the responder bound to this
    // object's list and no explicit answer.
    void init() { RespondeMensajes(mensajes); }

    // Walks FrmDirec from local-file mode to a server connection: a refused folder, an accepted
    // folder, Probar and Cancelar, an unreachable server answered No and then Yes, and the server
    // setting saved and read back at start-up.
    void direcLocalYServidor()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        QTemporaryDir otra;
        // A second folder holding a prepared local database, so the dialog has a valid folder to
        // switch to.
        PreparaBaseLocal(otra.path() + "/");

        // A fresh dialog opens in local mode: the server frame is disabled and the password box is
        // read-only and masked.
        FrmDirec f(g);
        QVERIFY(f.OpJet4->isChecked());
        QVERIFY(f.FrameJET4->isEnabled());
        QVERIFY(!f.FrameSQL2000->isEnabled());
        QVERIFY(f.txtSQLPWD->isReadOnly());
        QCOMPARE(f.txtSQLPWD->echoMode(), QLineEdit::Password);

        // A folder without the database: the full path and the text; nothing changes.
        const QByteArray direcAntes = c.lee("ZNDIREC.VDK");
        f.txtJET4->setText(c.programa() + "sin/");
        // The folder is created before Aceptar, so the refusal comes from the missing Kem2018.db
        // and not from a missing folder.
        QDir().mkpath(c.programa() + "sin");
        f.bAceptar_Click();
        QCOMPARE(mensajes.size(), 1);
        // The box text starts with the window and handler names and then its number, before the
        // full file path and the explanation.
        QVERIFY(mensajes[0].startsWith("FrmDirec. bAceptar_Click.\n\n 53: "));
        QVERIFY(mensajes[0].contains(c.programa() + "sin/Kem2018.db\n" + Texto(20, 11)));
        QCOMPARE(c.lee("ZNDIREC.VDK"), direcAntes);
        // RutaBD still points at the program folder that ArrancaPrueba set up, so the refused
        // folder changed no state.
        QCOMPARE(g.RutaBD, c.programa());

        // Another folder, typed without the final slash.
        mensajes.clear();
        // Surrounding spaces are trimmed and a missing final slash is added; RutaBD then gets that
        // form and the connection string is built from it.
        f.txtJET4->setText("  " + otra.path() + "  ");
        f.bAceptar_Click();
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(g.RutaBD, otra.path() + "/");
        QCOMPARE(g.CadenaConexion, "Provider=SQLite;Data Source=" + otra.path() + "/Kem2018.db;");
        // ZNDIREC.VDK is written as CRLF-separated lines: the chosen type and its folder first,
        // then the server block, which still holds its default values.
        QCOMPARE(c.lee("ZNDIREC.VDK"),
                 ("JET4\r\n" + otra.path() + "/\r\nSQLSERVER\r\nlocalhost\r\nKEM2018\r\nSA\r\n").toUtf8());

        // 'Probar' opens the database and says so; 'Cancelar' leaves without saving.
        mensajes.clear();
        // Probar opens the database at the accepted path and reports success in a single box.
        f.bProbar_Click();
        QCOMPARE(mensajes, QStringList{Texto(0, 118)});
        {
            // A second dialog whose edited path is thrown away by Cancelar; RutaBD keeps the
            // folder accepted above.
            auto* e = new FrmDirec(g);
            e->txtJET4->setText("/otra/");
            e->bCancelar->click();
            QCOMPARE(g.RutaBD, otra.path() + "/");
            QVERIFY(e->txtSQLPWD->isReadOnly());
            // While local mode is selected, the read-only password box also takes no focus.
            QCOMPARE(e->txtSQLPWD->focusPolicy(), Qt::NoFocus);
        }

        // A server that cannot be reached: said first, then the question; No keeps everything.
        QMessageBox::StandardButton respuesta = QMessageBox::No;
        // The responder is installed again with `respuesta`, so the question after the connection
        // failure can be answered No now and Yes later.
        RespondeMensajes(mensajes, respuesta);
        FrmDirec s(g);
        s.OpSQL2000->setChecked(true);
        QVERIFY(s.FrameSQL2000->isEnabled());
        s.txtSQLDSN->setText(" db.planta:5433 ");
        s.txtSQLUID->setText("kem");
        // With chkPredet cleared, an accepted server setting holds for this run only, and
        // ZNDIREC.VDK is not rewritten. This is checked after the Yes answer.
        s.chkPredet->setChecked(false);
        s.bAceptar_Click();
        // A single box carries both the failure text and the question: it starts with one text and
        // ends with the other.
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith(Texto(0, 110)), qPrintable(mensajes[0]));
        QVERIFY(mensajes[0].endsWith(Texto(0, 119)));
        // Answering No leaves the global state in local mode.
        QCOMPARE(g.TipoConexion, "JET4");

        // Kept anyway, for this run only: the file keeps the local database.
        respuesta = QMessageBox::Yes;
        s.bAceptar_Click();
        QCOMPARE(g.TipoConexion, "SQLSERVER");
        // The spaces typed around the host are trimmed before it is stored.
        QCOMPARE(g.ServidorSQL, "db.planta:5433");
        // The server connection string is built with the PostgreSQL provider.
        QVERIFY(g.CadenaConexion.startsWith("Provider=PostgreSQL;"));
        QVERIFY(c.lee("ZNDIREC.VDK").startsWith("JET4\r\n"));

        // Stored, the server block comes first; start-up reads it back.
        FrmDirec t(g);
        QVERIFY(t.OpSQL2000->isChecked());
        t.bAceptar_Click();
        // Accepted in the fresh dialog, the setting is written: the server block comes first and
        // the local block follows it.
        QCOMPARE(
            c.lee("ZNDIREC.VDK"),
            ("SQLSERVER\r\ndb.planta:5433\r\nKEM2018\r\nkem\r\nJET4\r\n" + otra.path() + "/\r\n").toUtf8());
        // A second start-up from the same folder rebuilds the same connection string from the
        // file.
        EstadoGlobal g2;
        QVERIFY(ArrancaPrueba(c, g2));
        QCOMPARE(g2.CadenaConexion, g.CadenaConexion);
    }

    // Checks BaseDeVentana against a database that lacks the program's tables and against a file
    // that is not a database at all.
    void tablasQueFaltan()
    {
        // An empty database: the window asks, and creates every table only on Yes.
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        QTemporaryDir dir;
        const QString ruta = dir.path() + "/";
        {
            // Builds a file with one unrelated table under its own connection name. The braces
            // destroy this QSqlDatabase before removeDatabase, which Qt needs in order to drop the
            // connection while it is not in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "vacia");
            db.setDatabaseName(ruta + "Kem2018.db");
            QVERIFY(db.open());
            QSqlQuery(db).exec("CREATE TABLE OTRA (X INTEGER)");
            db.close();
        }
        QSqlDatabase::removeDatabase("vacia");
        // A local connection string needs only the type and the folder; the other four fields are
        // left empty.
        const QString cadena = ArmaCadenaConexion({kConexionLocal, ruta, {}, {}, {}, {}});
        QMessageBox::StandardButton respuesta = QMessageBox::No;
        RespondeMensajes(mensajes, respuesta);
        // With No, BaseDeVentana returns an empty handle; the one box lists the missing tables
        // after its leading text.
        QVERIFY(!BaseDeVentana(nullptr, cadena, "KemTipo1", "Form_Load"));
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith(Texto(69, 6) + "\nTIPO, INST, CONE, ESTU, BIAS, STAB, CALI"));
        respuesta = QMessageBox::Yes;
        // With Yes, the tables are created, so the handle passes TablasQueFaltan and carries the
        // current schema version.
        auto db = BaseDeVentana(nullptr, cadena, "KemTipo1", "Form_Load");
        QVERIFY(db);
        QVERIFY(TablasQueFaltan(*db).isEmpty());
        QCOMPARE(LeeVersionEsquema(*db), kVersionEsquema);
        // The handle is released and the shared connection for this string is closed before the
        // file is overwritten below.
        db.reset();
        CierraBaseDatos(cadena);

        // A file that is not a database: one box naming it, no window.
        QFile f(ruta + "Kem2018.db");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 2048 bytes of 'x' replace the file, so opening fails on its content and not because the
        // file is missing.
        f.write(QByteArray(2048, 'x'));
        f.close();
        mensajes.clear();
        QVERIFY(!BaseDeVentana(nullptr, cadena, "KemTipo1", "Form_Load"));
        QCOMPARE(mensajes.size(), 1);
        // This box starts with window, handler, then number 3343, and it names the file path.
        QVERIFY(mensajes[0].startsWith("KemTipo1. Form_Load.\n\n3343.- "));
        QVERIFY(mensajes[0].contains(ruta + "Kem2018.db"));
    }

    // Stores a schema version one past kVersionEsquema and expects BaseDeVentana to refuse the
    // file.
    void versionPosterior()
    {
        // A database of a later version: one box saying so, and no window.
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        QTemporaryDir dir;
        const QString ruta = dir.path() + "/";
        QVERIFY(PreparaBaseLocal(ruta));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "posterior");
            db.setDatabaseName(ruta + "Kem2018.db");
            QVERIFY(db.open());
            // Table and column names come from the same constants the program reads, so this
            // update follows them if they change.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                                           .arg(kTablaVersion, kColumnaVersion)
                                           .arg(kVersionEsquema + 1)));
            db.close();
        }
        QSqlDatabase::removeDatabase("posterior");
        const QString cadena = ArmaCadenaConexion({kConexionLocal, ruta, {}, {}, {}, {}});
        // No question is asked here, so the responder from init is enough; the one box carries the
        // text built from the found and expected versions.
        QVERIFY(!BaseDeVentana(nullptr, cadena, "KemTipo1", "Form_Load"));
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(TextoVersionPosterior(kVersionEsquema + 1, kVersionEsquema)),
                 qPrintable(mensajes[0]));
    }

    // Drives RejillaLista over 1000 INST rows: titles, widths, cell colours, current cell, a
    // column filter, and releasing and reattaching its query.
    void rejillaLista()
    {
        QTemporaryDir dir;
        const QString ruta = dir.path() + "/";
        PreparaBaseLocal(ruta);
        const QString cadena = ArmaCadenaConexion({kConexionLocal, ruta, {}, {}, {}, {}});
        {
            // The recordset is scoped so it is destroyed before ConsultaLista opens the same
            // table.
            Recordset rs(AbreBaseDatos(cadena), "INST");
            rs.Abre();
            for (int i = 0; i < 1000; ++i) {
                rs.AgregaNuevo();
                // Keys run I0000 to I0999. INSTPUERT cycles 1, 2, 3, 4, so each value is held by
                // 250 rows.
                rs.Pon("INSTCLAVE", QStringLiteral("I%1").arg(i, 4, 10, QLatin1Char('0')));
                rs.Pon("INSTPUERT", i % 4 + 1);
                rs.Actualiza();
            }
        }
        auto consulta = std::make_shared<ConsultaLista>(AbreBaseDatos(cadena), "INST",
                                                        QStringList{"INSTCLAVE", "INSTDESCR", "INSTPUERT"});
        consulta->Refresca({}, {});
        RejillaLista r;
        r.resize(500, 300);
        r.PonConsulta(consulta);
        r.PonTitulos({"Clave", "Descripción", "Puerto"});
        // 3000 twips is checked below as 200 pixels, that is 15 twips per pixel.
        r.PonAnchoTwips(1, 3000);
        // The callback receives the column and the whole row. Row 3 has INSTPUERT 3 % 4 + 1 = 4
        // and is painted red. Row 2 has 3, and the invalid QColor means no background role at all.
        r.modelo()->PonColorCelda([](int col, const QVector<QVariant>& fila) {
            return col == 2 && fila[2].toInt() == 4 ? QColor(255, 80, 80) : QColor();
        });
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        QCOMPARE(r.modelo()->rowCount(), 1000);
        QCOMPARE(r.modelo()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Descripción");
        QCOMPARE(r.vista()->columnWidth(1), 200);
        QCOMPARE(r.modelo()->index(3, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 80, 80));
        QVERIFY(!r.modelo()->index(2, 2).data(Qt::BackgroundRole).isValid());

        // The check shows that row 998 holds key I0998.
        r.PonFilaActual(998);
        r.PonColumnaActual(2);
        QCOMPARE(r.ClaveActual(), "I0998");
        QCOMPARE(r.ColumnaActual(), 2);

        QSignalSpy filtro(&r, &RejillaLista::filtroCambiado);
        // Each column's filter box is named filtro plus its column index; typing into it emits
        // filtroCambiado with that index.
        auto* caja = r.findChild<QLineEdit*>("filtro2");
        QVERIFY(caja && caja->isVisible());
        QTest::keyClicks(caja, "3");
        QCOMPARE(filtro.count(), 1);
        QCOMPARE(filtro.at(0).at(0).toInt(), 2);
        QCOMPARE(r.TextoFiltro(2), "3");
        // The grid only collects the text. The caller builds the condition and refreshes the
        // query, then the grid. Value 3 matches 250 of the 1000 rows, and the current column
        // survives the refresh.
        consulta->Refresca({{{"INSTPUERT", Comparacion::IgualNumero, r.TextoFiltro(2)}}}, {});
        r.Refresca();
        QCOMPARE(r.modelo()->rowCount(), 250);
        QCOMPARE(r.ColumnaActual(), 2);

        // Libera empties the model but keeps the column layout. Reanexa brings back the same 250
        // rows, because the query itself was not changed.
        r.Libera();
        QCOMPARE(r.modelo()->rowCount(), 0);
        QCOMPARE(r.vista()->columnWidth(1), 200); // the layout survives
        r.Reanexa();
        QCOMPARE(r.modelo()->rowCount(), 250);
        r.LimpiaFiltros();
        QCOMPARE(r.TextoFiltro(2), "");
        CierraBaseDatos(cadena);
    }

    // Covers RejillaHoja: frozen columns split over two views, typing through the before-edit
    // hook, column formats, pasting a block and read-only mode.
    void rejillaHoja()
    {
        ArregloCeldas celdas;
        // Cells are addressed by row and column; model row 0 shows row 1, as index(0, 1) below
        // reads cell (1, 1).
        celdas.Dimensiona(1, 4, 0, 3);
        celdas.PonCelda(1, 0, "Parte 1");
        RejillaHoja h(celdas);
        // The final argument freezes one column: the left view shows only column 0 and the right
        // view hides it.
        h.PonColumnas(
            {{"", 1200, false, {}, 0, true}, {"A", 900, true, "0.00", 8}, {"B", 900, true}, {"C", 900}}, 1);
        h.resize(400, 200);
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QVERIFY(h.izquierda()->isColumnHidden(1) && !h.izquierda()->isColumnHidden(0));
        QVERIFY(h.derecha()->isColumnHidden(0) && !h.derecha()->isColumnHidden(1));

        QSignalSpy cambio(&h, &RejillaHoja::celdaCambiada);
        QStringList teclas;
        bool rechazar = false;
        // The hook records the key that starts each edit and refuses every edit in column 3
        // through its cancel flag.
        connect(&h, &RejillaHoja::antesDeEditar, this,
                [&](int, int col, const QString& tecla, bool& cancelar) {
                    teclas.append(tecla);
                    cancelar = rechazar || col == 3;
                });
        // Typing into a cell: the key that starts the edit is known; Enter stores and moves down.
        h.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h));
        h.PonCelda(1, 1);
        // The first key goes to the view and opens the editor; the later keys go to whichever
        // widget now has focus, which is that editor.
        QTest::keyClick(h.derecha(), '1');
        QTest::keyClicks(QApplication::focusWidget(), ".5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(celdas.Celda(1, 1), "1.5"); // the editor closes through the event queue
        QCOMPARE(teclas.value(0), "1");
        QCOMPARE(cambio.count(), 1);
        // The cell keeps the typed 1.5 while the display applies the column's 0.00 format.
        QCOMPARE(h.modelo()->index(0, 1).data().toString(), "1.50"); // column format
        QCOMPARE(h.modelo()->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

        // A refused edit leaves the cell alone; a locked column takes no input.
        h.PonCelda(2, 3);
        QTest::keyClicks(h.derecha(), "9");
        QCOMPARE(celdas.Celda(2, 3), "");
        QVERIFY(!(h.modelo()->flags(h.modelo()->index(0, 0)) & Qt::ItemIsEditable));

        // A block pasted from a spreadsheet fills the cells that accept it.
        h.PonCelda(2, 1);
        h.PegaBloque("2.1\t2.2\t2.3\r\n3.1\t3.2\r\n");
        QCOMPARE(celdas.Celda(2, 1), "2.1");
        QCOMPARE(celdas.Celda(2, 2), "2.2");
        QCOMPARE(celdas.Celda(2, 3), ""); // refused by the before-edit event
        QCOMPARE(celdas.Celda(3, 2), "3.2");

        // In read-only mode the paste is ignored, so (2,1) keeps its earlier value.
        h.PonSoloLectura(true);
        h.PegaBloque("7");
        QCOMPARE(celdas.Celda(2, 1), "2.1");
        QVERIFY(h.FilasMostradas().contains(1));
    }
};

QTEST_MAIN(PruebaVentanasDatos)
#include "prueba_ventanas_datos.moc"
