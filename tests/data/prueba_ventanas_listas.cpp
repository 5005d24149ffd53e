/*
 * Exercises ListaKem, the list window, over the KemEstu1 and KemInst1 definitions: buttons by
 * access level, the record count label, column filters, sorting, deleting, colour rules read from
 * KEMCRITE.VDK, and due dates. prepara boots a program folder with its local database and adds
 * twelve studies, E01 to E12, whose fields cycle. Because of that cycling, the count after each
 * filter can be worked out by hand. columna finds a column by field name in the list definition,
 * and filtra imitates typing into that column's filter box. The responder answers every box with
 * the member `respuesta`.
 */
#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "ListaKem.h"
#include "Recordset.h"
#include "RejillaLista.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace kem;

class PruebaVentanasListas : public QObject
{
    Q_OBJECT

    QStringList mensajes;
    // Qt Test runs all slots on one object, so a changed answer carries into later slots unless it
    // is set back.
    QMessageBox::StandardButton respuesta = QMessageBox::Yes;

    // A program folder with its local database and some studies.
    void prepara(CarpetaPrueba& c, EstadoGlobal& g, const QString& nivel)
    {
        QVERIFY(ArrancaPrueba(c, g, true));
        g.NivelAcceso = nivel;
        Recordset rs(AbreBaseDatos(g.CadenaConexion), "ESTU");
        rs.Abre();
        // For study i, ESTUREALI is personas[i % 4], ESTUNOPER is i % 3 + 1, ESTUMETOD is L for
        // odd i, and ESTURRERR is 3 × i. For example, E04 gets personas[0], 2 and 12.
        const char* personas[] = {"Ana", "Juan", "O'Brien", "Luisa"};
        for (int i = 1; i <= 12; ++i) {
            rs.AgregaNuevo();
            rs.Pon("ESTUNUMER", QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')));
            rs.Pon("ESTUREALI", personas[i % 4]);
            rs.Pon("ESTUNOPER", i % 3 + 1);
            rs.Pon("ESTUMETOD", i % 2 ? "L" : "C");
            rs.Pon("ESTURRERR", i * 3);
            rs.Actualiza();
        }
    }
    // Matches field names case-insensitively and returns the first match, or -1 when no column has
    // that name.
    int columna(ListaKem& l, const char* nombre)
    {
        for (int i = 0; i < l.definicion().columnas.size(); ++i)
            if (l.definicion().columnas[i].columna.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Calls the same handler the grid's filter signal would, so the list requeries at once.
    void filtra(ListaKem& l, const char* col, const QString& texto)
    {
        l.G2->PonTextoFiltro(columna(l, col), texto);
        l.G2_FilterChange();
    }

private Q_SLOTS:
    void init() { RespondeMensajes(mensajes, respuesta); }

    // Level R disables add, change and delete but keeps consult and sort; level W enables the
    // editing buttons.
    void accesoYCuenta()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, "R");
        ListaKem l(g, "KemEstu1");
        QVERIFY(l.Abre());
        QCOMPARE(l.windowTitle(), Texto(9, 0));
        QVERIFY(!l.BAgregar->isEnabled() && !l.BCambiar->isEnabled() && !l.BEliminar->isEnabled());
        QVERIFY(l.bConsultar->isEnabled() && l.BOrdenar->isEnabled());
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 12");
        g.NivelAcceso = "W";
        ListaKem w(g, "KemEstu1");
        QVERIFY(w.Abre());
        QVERIFY(w.BAgregar->isEnabled() && w.BEliminar->isEnabled());
    }

    void filtros()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, "W");
        ListaKem l(g, "KemEstu1");
        QVERIFY(l.Abre());
        filtra(l, "ESTUREALI", "a"); // one character: contains, any case
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 9");
        // Two letters match from the start: personas[3] holds for i = 3, 7, 11, so 3 rows remain.
        filtra(l, "ESTUREALI", "Lu");
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 3");
        filtra(l, "ESTUREALI", "O'B"); // a quote is just a character
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 3");
        filtra(l, "ESTUREALI", "");
        // The name box is cleared first. i % 3 + 1 = 3 holds for i = 2, 5, 8, 11, which gives 4.
        filtra(l, "ESTUNOPER", "3");
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 4");
        filtra(l, "ESTUREALI", "Zz");
        // With no rows left, the label shows the condition instead: a prefix like for text and an
        // equality for a number, joined by and.
        QCOMPARE(l.TextoCuenta(), "ESTUREALI like 'Zz%' and ESTUNOPER = 3 " + Texto(0, 15));
        // A number typed into a numeric column that is not a number: message, boxes cleared.
        filtra(l, "ESTUNOPER", "x");
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("KemEstu1. G2_FilterChange\n\n"));
        QCOMPARE(l.G2->TextoFiltro(columna(l, "ESTUREALI")), "");
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 12");
    }

    void ordenarDosVeces()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, "W");
        ListaKem l(g, "KemEstu1");
        QVERIFY(l.Abre());
        l.G2->PonColumnaActual(columna(l, "ESTUREALI"));
        l.BOrdenar_Click();
        // The first click sorts ascending by the current column with the key as tie-break:
        // personas[0] is held by E04, E08 and E12.
        QCOMPARE(l.G2->modelo()->Clave(0), "E04"); // Ana, then the key ascending
        QCOMPARE(l.G2->modelo()->Clave(1), "E08");
        // The second click reverses both orders: personas[2] rows come first, from E10 down to E06
        // and E02.
        l.BOrdenar_Click();
        QCOMPARE(l.G2->modelo()->Clave(0), "E10"); // O'Brien, key descending
        QCOMPARE(l.G2->modelo()->Clave(1), "E06");
        QCOMPARE(g.ColumnaActual, columna(l, "ESTUREALI"));
        // Observations cannot be sorted.
        l.G2->PonColumnaActual(columna(l, "ESTUOBSER"));
        l.BOrdenar_Click();
        QCOMPARE(mensajes, QStringList{Texto(0, 6)});
    }

    void eliminarYColores()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, "W");
        // Two limits, 10 and 30: ESTURRERR 3 is below both (green), 12 lies between them (yellow)
        // and 36 is above both (red).
        c.escribe("KEMCRITE.VDK", "2\r\n10,\"Aceptable\"\r\n30,\"Condicional\"\r\n\"VT\"\r\n");
        ListaKem l(g, "KemEstu1");
        QVERIFY(l.Abre());
        const int rr = columna(l, "ESTURRERR");
        auto fondo = [&](int fila) {
            return l.G2->modelo()->index(fila, rr).data(Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(fondo(0), QColor(80, 255, 80));  // E01: 3
        QCOMPARE(fondo(3), QColor(255, 255, 80)); // E04: 12
        QCOMPARE(fondo(11), QColor(255, 80, 80)); // E12: 36

        // Row 1 is E02. No keeps the record and the count; Yes deletes it, the count drops to 11
        // and the selection moves to the next key, E03.
        l.G2->PonFilaActual(1);
        respuesta = QMessageBox::No;
        l.BEliminar_Click();
        QCOMPARE(mensajes.takeFirst(), "E02\n\n" + Texto(0, 16) + "\n");
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 12");
        respuesta = QMessageBox::Yes;
        l.BEliminar_Click();
        QCOMPARE(l.TextoCuenta(), Texto(0, 41) + " 11");
        QCOMPARE(l.G2->ClaveActual(), "E03");

        // On activation the list selects the key a record window saved.
        g.ClaveActual = "E09";
        l.Activa();
        QCOMPARE(l.G2->ClaveActual(), "E09");
    }

    // A table that lacks shown columns: the data layer's error with its number, never blank rows.
    void tablaSinColumnas()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, "W");
        QSqlQuery q(AbreBaseDatos(g.CadenaConexion));
        // A failed statement logs its SQL error and yields false, so the cause shows before
        // QVERIFY fails.
        auto ejecuta = [&q](const char* sql) { return q.exec(sql) || (qWarning() << q.lastError(), false); };
        QVERIFY(ejecuta("ALTER TABLE ESTU RENAME TO ESTU_COMPLETA"));
        // The replacement table lacks most shown columns, so the list's query fails as it opens
        // and Abre returns false.
        QVERIFY(ejecuta("CREATE TABLE ESTU AS SELECT ESTUNUMER, ESTUREALI FROM ESTU_COMPLETA "
                        "WHERE ESTUNUMER < 'E03'"));
        // Expected error prefix: the query error number, then the table name.
        const QString error = QString::number(kErrConsulta) + ".- ESTU: ";
        ListaKem l(g, "KemEstu1");
        QVERIFY(!l.Abre());
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith("KemEstu1. Form_Load.") && mensajes[0].contains(error),
                 qPrintable(mensajes[0]));

        // Columns gone while the list is open: its rows go, and the grid says why once.
        QVERIFY(ejecuta("DROP TABLE ESTU"));
        QVERIFY(ejecuta("ALTER TABLE ESTU_COMPLETA RENAME TO ESTU"));
        ListaKem abierta(g, "KemEstu1");
        QVERIFY(abierta.Abre());
        QVERIFY(ejecuta("ALTER TABLE ESTU RENAME TO ESTU_COMPLETA"));
        QVERIFY(ejecuta("CREATE TABLE ESTU AS SELECT ESTUNUMER FROM ESTU_COMPLETA"));
        mensajes.clear();
        abierta.G2->Refresca();
        ModeloLista* m = abierta.G2->modelo();
        QVERIFY(!m->index(0, 0).data().isValid());
        QVERIFY(!m->index(1, 0).data().isValid());
        // The grid's box arrives through the event queue, so events are processed before it is
        // counted; the rows read invalid before that.
        QCoreApplication::processEvents();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith("KemEstu1. G2.") && mensajes[0].contains(error),
                 qPrintable(mensajes[0]));
        QCOMPARE(m->rowCount(), 0);
    }

    // INSTPRCAL is set to -1, 0, 30 and 31 days from a fixed day. With PonHoy set to that day, the
    // colours read red, yellow, yellow, green and do not depend on the clock.
    void vencimientos()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, "W");
        {
            Recordset rs(AbreBaseDatos(g.CadenaConexion), "INST");
            rs.Abre();
            const int dias[] = {-1, 0, 30, 31};
            for (int i = 0; i < 4; ++i) {
                rs.AgregaNuevo();
                rs.Pon("INSTCLAVE", QStringLiteral("I%1").arg(i));
                rs.Pon("INSTPRCAL", QDate(2026, 12, 13).addDays(dias[i]));
                rs.Actualiza();
            }
        }
        ListaKem l(g, "KemInst1");
        l.PonHoy(QDate(2026, 12, 13));
        QVERIFY(l.Abre());
        const int prcal = columna(l, "INSTPRCAL"), prkem = columna(l, "INSTPRKEM");
        const QColor esperados[] = {QColor(255, 80, 80), QColor(255, 255, 80), QColor(255, 255, 80),
                                    QColor(80, 255, 80)};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(l.G2->modelo()->index(i, prcal).data(Qt::BackgroundRole).value<QColor>(), esperados[i]);
        // Only INSTPRCAL is coloured here; INSTPRKEM was never set and has no background.
        QVERIFY(!l.G2->modelo()->index(0, prkem).data(Qt::BackgroundRole).isValid());
        QCOMPARE(l.G2->modelo()->index(0, prcal).data().toString(), "12/dic/2026");
    }
};

QTEST_MAIN(PruebaVentanasListas)
#include "prueba_ventanas_listas.moc"
