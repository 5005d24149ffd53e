// The two import windows: options and folders, missing and unreadable files, progress while an
// import runs, cancel, and the summary at the end.
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "KemConv.h"
#include "KemConv04.h"
#include "Recordset.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kem;

namespace {

// A 3.x source in SQLite: the same interface the Access reader has.
const QStringList kFuente{
    "CREATE TABLE TIPO (tipo TEXT, DESCR TEXT)",
    "INSERT INTO TIPO VALUES ('MIC', 'Micrómetro')",
    "CREATE TABLE INST (INSTClave TEXT, INSTDESCR TEXT, INSTRCALD TEXT)",
    "INSERT INTO INST VALUES ('I-1', 'Micrómetro', 'doce')",
    "INSERT INTO INST VALUES ('I-2', 'Calibrador', '180')",
    "CREATE TABLE ESTU (ESTUNumer TEXT, ESTUINSTR TEXT)",
    "INSERT INTO ESTU VALUES ('E-1', 'I-1')",
    "INSERT INTO ESTU VALUES ('E-2', 'I-1')",
};

// Builds one fixed-width record of L bytes: L-2 spaces, each text copied over them at its 1-based
// position, then CR LF. For example, registro(324, {{1, "A"}, {2, "I-1"}}) puts 'A' at byte 0 and
// "I-1" at bytes 1 to 3. The length stays L only while every field fits before the CR LF.
QByteArray registro(int L, const QVector<QPair<int, QByteArray>>& campos)
{
    QByteArray r(L - 2, ' ');
    for (const auto& [pos, texto] : campos)
        r.replace(pos - 1, texto.size(), texto);
    return r + "\r\n";
}

} // namespace

// init gives each test a fresh program folder and database through AbreProgramaPrueba, and
// rebuilds a SQLite source named "fuente" from kFuente. origen is one temporary folder shared by
// every test; cleanup empties it.
class PruebaKemconv : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;
    QTemporaryDir origen;

    // Counts the rows of tabla in the program's database. A failed query leaves an invalid value,
    // which toInt turns into 0.
    int cuenta(const QString& tabla)
    {
        QSqlQuery q(db);
        q.exec("SELECT COUNT(*) FROM " + tabla);
        q.next();
        return q.value(0).toInt();
    }
    // A failed QVERIFY here returns from this helper only, and the test carries on.
    void escribe(const QString& nombre, const QByteArray& datos)
    {
        QFile f(origen.path() + "/" + nombre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        g.NivelAcceso = "W";
        RespondeMensajes(mensajes);
        // The tables are dropped before the script runs, so the script also works on a file that
        // has survived an earlier test.
        QSqlDatabase f = QSqlDatabase::addDatabase("QSQLITE", "fuente");
        f.setDatabaseName(origen.path() + "/fuente.db");
        QVERIFY(f.open());
        QSqlQuery q(f);
        q.exec("DROP TABLE IF EXISTS TIPO");
        q.exec("DROP TABLE IF EXISTS INST");
        q.exec("DROP TABLE IF EXISTS ESTU");
        for (const QString& s : kFuente)
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        // From here on KemConv04 gets the SQLite source for any path, labelled KEM.MDB, so it
        // reads kFuente whatever the file in origen holds.
        KemConv04::PonAbridorFuente(
            [](const QString&) { return FuenteSql(QSqlDatabase::database("fuente"), "KEM.MDB"); });
    }

    void cleanup()
    {
        // The opener is reset before the "fuente" connection is removed, so no opener is left
        // pointing at it.
        KemConv04::PonAbridorFuente({});
        QSqlDatabase::removeDatabase("fuente");
        for (const QString& f : QDir(origen.path()).entryList(QDir::Files))
            QFile::remove(origen.path() + "/" + f);
        CierraProgramaPrueba(carpeta, g, db);
    }

    void opcionesCarpetasYAcceso()
    {
        KemConv04 f(g);
        QCOMPARE(f.windowTitle(), Texto(22, 0));
        QVERIFY(!f.CmdConv->isEnabled());
        // Index 0 pads both arrays so they match optVer's 1-based numbers; the loop reads only 1
        // to 3.
        const int carpetas[] = {0, 1, 5, 9};
        const char* nombres[] = {"", "/KemW/", "/Kem2004/", "/Kem2018/"};
        for (int i = 1; i <= 3; ++i) {
            f.optVer[i]->click();
            QCOMPARE(f.Label1->text(), Texto(22, carpetas[i]));
            QVERIFY(f.TxtRuta->text().endsWith(nombres[i]));
            QVERIFY(f.CmdConv->isEnabled());
        }

        // With read-only access, the version options, the V2 instrument button and the hidden
        // profiles panel are all closed to the user.
        g.NivelAcceso = "R";
        KemConv04 lectura(g);
        QVERIFY(!lectura.optVer[1]->isEnabled());
        QCOMPARE(lectura.LblProceso->text(), Texto(0, 158));
        KemConv v2(g);
        QVERIFY(!v2.CmdInst->isEnabled());
        QVERIFY(v2.CmdCone->parentWidget()->isHidden());
    }

    void archivoQueFaltaONoEsAccess()
    {
        // The default opener is back, so the real file in origen is looked for.
        KemConv04::PonAbridorFuente({});
        KemConv04 f(g);
        f.optVer[1]->click();
        f.TxtRuta->setText("  " + origen.path() + "  ");
        f.CmdConv_Click();
        // The path is trimmed and given a trailing '/', and the message names the file that was
        // looked for under it.
        QCOMPARE(f.TxtRuta->text(), origen.path() + "/");
        QCOMPARE(mensajes, QStringList{Texto(0, 35) + "\n" + origen.path() + "/KEM.MDB"});

        // Found without regard to case; not an Access file: named, nothing written.
        escribe("kem.mdb", "KEM 3.x? no.");
        mensajes.clear();
        f.CmdConv_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith("KemConv04. cmdConv_Click."), qPrintable(mensajes[0]));
        QVERIFY2(mensajes[0].contains("kem.mdb: " + Texto(0, 150)), qPrintable(mensajes[0]));
        // The table is still empty, so nothing was imported from the rejected file.
        QCOMPARE(cuenta("TIPO"), 0);
    }

    void importaConProgresoYResumen()
    {
        // Only the file's presence matters; the opener set in init supplies the data.
        escribe("KEM.MDB", "stand-in");
        KemConv04 f(g);
        f.show();
        f.optVer[1]->click();
        f.TxtRuta->setText(origen.path());
        // Events keep arriving while the import runs: the labels and the bar can be seen.
        QSet<QString> vistos;
        int maximo = 0;
        QTimer mira;
        // A 0 ms timer fires each time the import lets the event loop run. On each tick it records
        // the label pair and the bar's maximum, checks that the controls are locked, and tries to
        // close the window.
        connect(&mira, &QTimer::timeout, [&] {
            vistos.insert(f.LblProceso->text() + "|" + f.LblClave->text());
            maximo = std::max(maximo, f.Barra->maximum());
            QVERIFY(f.Importando());
            QVERIFY(!f.CmdConv->isEnabled() && !f.optVer[2]->isEnabled());
            f.close(); // refused while importing
        });
        mira.start(0);
        f.CmdConv_Click();
        mira.stop();
        QVERIFY(vistos.contains(Texto(22, 11) + "|I-2"));
        QVERIFY(vistos.contains(Texto(22, 12) + "|E-1"));
        // Five is the number of source rows: 1 in TIPO, 2 in INST and 2 in ESTU.
        QCOMPARE(maximo, 5);
        QVERIFY(f.isVisible());
        QVERIFY(!mensajes.isEmpty());
        QCOMPARE(mensajes.first(), Texto(0, 159));
        QVERIFY(!f.Importando());
        QVERIFY(f.CmdConv->isEnabled() && f.optVer[2]->isEnabled());
        QCOMPARE(f.LblProceso->text(), Texto(22, 17));
        // Both instruments are written, even though I-1's INSTRCALD holds the non-numeric "doce".
        QCOMPARE(cuenta("INST"), 2);
        QCOMPARE(cuenta("ESTU"), 2);
        const QString resumen = f.TxtResumen->toPlainText();
        QVERIFY2(resumen.contains(Texto(22, 18).arg(Texto(22, 11) + " (INST)").arg(2).arg(2).arg(0).arg(0)),
                 qPrintable(resumen));
        QVERIFY(resumen.contains(Texto(22, 19).arg(Texto(22, 13) + " (CALI)")));
        // The line for the bad value names the table, the key, the column and the value.
        QVERIFY(resumen.contains(Texto(22, 20).arg("INST", "I-1", "INSTRCALD", "doce")));

        // Again, cancelled on the first study: the studies are left as they were.
        QSqlQuery(db).exec("DELETE FROM ESTU");
        QTimer cancela;
        // The exit button is clicked once the key label shows E-1, which is during the first
        // study.
        connect(&cancela, &QTimer::timeout, [&] {
            if (f.LblClave->text() == "E-1")
                f.BSalir->click();
        });
        cancela.start(0);
        f.CmdConv_Click();
        cancela.stop();
        QCOMPARE(cuenta("ESTU"), 0);
        QCOMPARE(f.LblProceso->text(), QString());
        QVERIFY(f.TxtResumen->toPlainText().contains(Texto(0, 155).arg("ESTU")));
        // The exit button's text is back to its usual one once the cancelled import ends.
        QCOMPARE(f.BSalir->text(), Texto(2, 10));
    }

    void convierteArchivosV2()
    {
        KemConv f(g);
        QCOMPARE(f.windowTitle(), Texto(15, 0));
        f.TxtRuta->setText(origen.path());
        f.CmdInst_Click();
        // With no INST.DAT in origen there is one message, holding the file name, the folder and a
        // text.
        QCOMPARE(mensajes, QStringList{"INST.DAT\n" + origen.path() + "/\n" + Texto(0, 35)});

        // The first record carries a count in columns 1 to 6. In every file here it is one more
        // than the data records that follow: 4 with 3, 3 with 2, 2 with 1.
        const QByteArray cero = registro(324, {{1, "     4"}});
        // Column 1 holds a letter. I-2, marked 'B', is not written. Column 163 holds a yymmdd
        // date: "180131" becomes 31 Jan 2018, while I-3's "181332" has month 13, so I-3 is not
        // written and the summary names record 3, column 163. That leaves INST with one row.
        escribe("INST.DAT", cero + registro(324, {{1, "A"}, {2, "I-1"}, {163, "180131"}}) +
                                registro(324, {{1, "B"}, {2, "I-2"}}) +
                                registro(324, {{1, "A"}, {2, "I-3"}, {163, "181332"}}));
        mensajes.clear();
        f.CmdInst_Click();
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(cuenta("INST"), 1);
        Recordset rs(db, "INST");
        rs.Abre();
        QCOMPARE(rs.Valor("INSTULCAL").toDate(), QDate(2018, 1, 31));
        QVERIFY(f.LblInst->text().startsWith(Texto(15, 13).arg(1).arg("I-1")));
        QCOMPARE(f.TxtResumen->toPlainText(), Texto(15, 6).arg("INST.DAT, INST").arg(1).arg(0).arg(1).arg(1) +
                                                  "\n" + Texto(15, 8).arg(3).arg(163).arg("181332"));

        // A number the column cannot hold is named in the summary and left empty; the record stays.
        escribe("INST.DAT", registro(324, {{1, "     3"}}) +
                                registro(324, {{1, "A"}, {2, "I-4"}, {157, "  inf "}, {175, "1e300"}}) +
                                registro(324, {{1, "A"}, {2, "I-5"}, {175, "nan"}}));
        f.CmdInst_Click();
        QCOMPARE(cuenta("INST"), 3);
        QCOMPARE(f.TxtResumen->toPlainText(),
                 Texto(15, 6).arg("INST.DAT, INST").arg(2).arg(0).arg(0).arg(0) + "\n" +
                     Texto(15, 14).arg(1).arg(157).arg("INSTRCALD", "inf") + "\n" +
                     Texto(15, 14).arg(1).arg(175).arg("INSTRKEMD", "1e300") + "\n" +
                     Texto(15, 14).arg(2).arg(175).arg("INSTRKEMD", "nan"));
        for (const char* clave : {"I-4", "I-5"}) {
            Recordset inst(db, "INST");
            inst.Abre(Filtro::Clave("INSTCLAVE", clave));
            QVERIFY(!inst.EOF_());
            QVERIFY(inst.Valor("INSTRCALD").isNull());
            QVERIFY(inst.Valor("INSTRKEMD").isNull());
        }

        // A wrong record length: named, nothing written.
        escribe("ESTU.DAT", registro(900, {{1, "     2"}}) + registro(900, {{1, "A"}, {2, "00001"}}));
        f.cmdEstu_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith("KemConv. cmdEstu_Click."), qPrintable(mensajes[0]));
        QVERIFY(mensajes[0].contains("ESTU.DAT, ESTU: " + Texto(0, 157).arg(1000)));
        QCOMPARE(cuenta("ESTU"), 0);

        // The hidden profiles button.
        escribe("SCINS.DAT",
                registro(75, {{1, "     2"}}) +
                    registro(75, {{1, "A"}, {2, "MITUTOYO"}, {50, "9600"}, {55, "N"}, {58, " 13"}}));
        f.CmdCone_Click();
        Recordset cone(db, "CONE");
        cone.Abre();
        QCOMPARE(cone.Cuenta(), 1);
        QCOMPARE(cone.Texto("BAUDI"), QStringLiteral("9600"));
        QCOMPARE(cone.Valor("TERMI").toDouble(), 13.0);
        QCOMPARE(cone.Texto("TIPOC"), QStringLiteral("RS-232"));
    }
};

QTEST_MAIN(PruebaKemconv)
#include "prueba_kemconv.moc"
