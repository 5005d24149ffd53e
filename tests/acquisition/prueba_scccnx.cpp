#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Recordset.h"
#include "SCCCnx.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace kem;

class PruebaScccnx : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;
    QMessageBox::StandardButton respuesta = QMessageBox::Yes;

    void agrega(const QString& clave, const QString& baudios)
    {
        Recordset rs(db, "CONE");
        rs.AgregaNuevo();
        rs.Pon("CLAVE", clave);
        rs.Pon("BAUDI", baudios);
        rs.Actualiza();
    }
    QStringList claves()
    {
        QStringList r;
        Recordset rs(db, "CONE");
        rs.Abre();
        for (; !rs.EOF_(); rs.Siguiente())
            r.append(rs.Texto("CLAVE"));
        return r;
    }
    static QStringList clavesDeRejilla(SCCCnx& f)
    {
        QStringList r;
        for (int i = 0; i < f.modelo()->Filas(); ++i)
            r.append(f.modelo()->Clave(i));
        return r;
    }
    // Types a value into a cell through the grid's model, as the cell editor does.
    static void escribe(SCCCnx& f, int fila, int columna, const QString& texto)
    {
        QVERIFY(f.modelo()->setData(f.modelo()->index(fila, columna), texto, Qt::EditRole));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        g.NivelAcceso = "W";
        agrega("MX200", "9600");
        agrega("DL-10", "4800");
        agrega("QC300", "19200");

        respuesta = QMessageBox::Yes;
        RespondeMensajes(mensajes, respuesta);
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void rejillaYOrdenPorEncabezado()
    {
        SCCCnx f(g, db);
        QCOMPARE(f.windowTitle(), Texto(24, 0));
        QCOMPARE(f.modelo()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 Texto(24, 1) + " (8)");
        QCOMPARE(f.modelo()->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(),
                 Texto(24, 10) + " (15)");
        QCOMPARE(f.DBGrid1->columnWidth(1), 4000 / 15);
        QCOMPARE(clavesDeRejilla(f), (QStringList{"DL-10", "MX200", "QC300"}));
        QCOMPARE(f.modelo()->rowCount(), 4); // with the blank row for a new profile

        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QHeaderView* h = f.DBGrid1->horizontalHeader();
        // Every heading reads in full: no column is narrower than its heading.
        for (int c = 0; c < f.modelo()->columnCount(); ++c)
            QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c),
                     qPrintable(f.modelo()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
        auto pulsa = [&](int c) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        };
        // BAUDI is a text column: sorted by its text.
        const struct
        {
            int columna;
            const char* clausula;
            QStringList orden;
        } pasos[] = {
            {3, " order by BAUDI ASC", {"QC300", "DL-10", "MX200"}},
            {3, " order by BAUDI DESC", {"MX200", "DL-10", "QC300"}},
            {3, " order by BAUDI ASC", {"QC300", "DL-10", "MX200"}},
            {0, " order by CLAVE ASC", {"DL-10", "MX200", "QC300"}},
            {0, " order by CLAVE DESC", {"QC300", "MX200", "DL-10"}},
        };
        for (const auto& p : pasos) {
            pulsa(p.columna);
            QCOMPARE(f.Orden().Clausula(), QString::fromLatin1(p.clausula));
            QCOMPARE(clavesDeRejilla(f), p.orden);
            QCOMPARE(f.DBGrid1->currentIndex().column(), p.columna);
        }
        QVERIFY(mensajes.isEmpty());
    }

    void filaNuevaYRevisionDeClave_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("mensaje"); // empty: stored
        QTest::newRow("minusculas") << "mx201"
                                    << "";
        QTest::newRow("blanco") << "MX 2"
                                << "[   ] (32) %1 MX 2";
        QTest::newRow("punto") << "MX.2"
                               << "[ . ] (46) %1 MX.2";
    }

    void filaNuevaYRevisionDeClave()
    {
        QFETCH(QString, clave);
        QFETCH(QString, mensaje);
        SCCCnx f(g, db);
        escribe(f, 3, 0, clave);
        QCOMPARE(f.modelo()->FilaPendiente(), 3);
        QCOMPARE(f.modelo()->rowCount(), 5);
        // The defaults of a new row: 9600 baud, no parity, 8 data bits, 1 stop bit, line feed ends a message.
        QStringList fila;
        for (int c = 0; c < f.modelo()->columnCount(); ++c)
            fila.append(f.modelo()->index(3, c).data().toString());
        QCOMPARE(fila, (QStringList{clave, "..", "RS-232", "9600", "N", "8", "1", "1024", "1", "127.0.0.1",
                                    "1007", "1", "10", "0"}));

        const bool guardada = f.GuardaPendiente();
        if (mensaje.isEmpty()) {
            QVERIFY(guardada);
            QVERIFY(mensajes.isEmpty());
            QCOMPARE(claves(), (QStringList{"DL-10", "MX200", "QC300", clave}));
            Recordset rs(db, "CONE");
            rs.Abre(Filtro::Clave("CLAVE", clave));
            QCOMPARE(rs.Valor("TERMI").toDouble(), 10.0);
            QCOMPARE(rs.Texto("PARID"), "N");
            QCOMPARE(f.modelo()->FilaPendiente(), -1);
        } else {
            QVERIFY(!guardada);
            QCOMPARE(mensajes, QStringList{mensaje.arg(Texto(24, 15))});
            QCOMPARE(claves().size(), 3);
            // The user stays on the row; closing the window stores it or keeps the window open.
            QCOMPARE(f.modelo()->FilaPendiente(), 3);
            f.show();
            f.reject();
            QVERIFY(f.isVisible());
            escribe(f, 3, 0, "MX2");
            f.reject();
            QVERIFY(!f.isVisible());
            QCOMPARE(claves(), (QStringList{"DL-10", "MX2", "MX200", "QC300"}));
        }
    }

    void cambioDeFilaYErroresDeLaBase()
    {
        SCCCnx f(g, db);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // A changed row is stored when the user leaves it.
        f.DBGrid1->setCurrentIndex(f.modelo()->index(1, 3));
        escribe(f, 1, 3, "2400");
        f.DBGrid1->setCurrentIndex(f.modelo()->index(0, 3));
        QCOMPARE(f.modelo()->FilaPendiente(), -1);
        Recordset rs(db, "CONE");
        rs.Abre(Filtro::Clave("CLAVE", "MX200"));
        QCOMPARE(rs.Texto("BAUDI"), "2400");

        // A duplicate key is refused by the database: reported, nothing written, the user stays.
        f.DBGrid1->setCurrentIndex(f.modelo()->index(3, 0));
        escribe(f, 3, 0, "QC300");
        f.DBGrid1->setCurrentIndex(f.modelo()->index(0, 0));
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith("SCCCnx. GuardaFila.\n\n"), qPrintable(mensajes[0]));
        QTRY_COMPARE(f.DBGrid1->currentIndex().row(), 3);
        QCOMPARE(claves(), (QStringList{"DL-10", "MX200", "QC300"}));
        // Escape drops the row.
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        QCOMPARE(f.modelo()->FilaPendiente(), -1);
        QCOMPARE(f.modelo()->rowCount(), 4);
        QVERIFY(f.isVisible());
    }

    // A profile changed or deleted by another user after the grid loaded it: a field only the other
    // changed is kept unasked; a field both changed is asked about with both values: Cancel writes
    // nothing, No (keep theirs) reloads, Yes overwrites.
    void otroUsuarioCambioElPerfil()
    {
        SCCCnx f(g, db);
        const auto otroUsuario = [this](const char* columna, const char* valor) {
            Recordset rs(db, "CONE");
            rs.Abre(Filtro::Clave("CLAVE", "MX200"));
            rs.Pon(columna, valor);
            rs.Actualiza();
        };
        const auto leido = [this](const char* columna) {
            Recordset rs(db, "CONE");
            rs.Abre(Filtro::Clave("CLAVE", "MX200"));
            return rs.EOF_() ? QString("<ninguno>") : rs.Texto(columna);
        };
        const auto baudios = [&] { return leido("BAUDI"); };

        // The other user changes the description, this window the baud rate: both stay.
        escribe(f, 1, 3, "19200");
        otroUsuario("DESCR", "Del otro");
        QVERIFY(f.GuardaPendiente());
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(baudios(), "19200");
        QCOMPARE(leido("DESCR"), "Del otro");
        QCOMPARE(f.modelo()->data(f.modelo()->index(1, 1), Qt::DisplayRole).toString(), "Del otro");

        escribe(f, 1, 3, "2400");
        otroUsuario("BAUDI", "1200");
        respuesta = QMessageBox::Cancel;
        QVERIFY(!f.GuardaPendiente());
        QCOMPARE(mensajes, QStringList{AvisoConflicto("MX200", {{"BAUDI", "2400", "1200"}})});
        QCOMPARE(baudios(), "1200");
        QCOMPARE(f.modelo()->FilaPendiente(), 1);
        respuesta = QMessageBox::No;
        QVERIFY(!f.GuardaPendiente());
        QCOMPARE(f.modelo()->FilaPendiente(), -1);
        QCOMPARE(f.modelo()->data(f.modelo()->index(1, 3), Qt::DisplayRole).toString(), "1200");

        // Stored by this window, then changed by the other: Yes overwrites.
        escribe(f, 1, 3, "2400");
        mensajes.clear();
        QVERIFY(f.GuardaPendiente());
        QCOMPARE(mensajes, QStringList());
        QVERIFY(f.findChild<QLabel*>("lblGuardado")->text().startsWith(Texto(0, 160) + ": MX200 ("));
        escribe(f, 1, 3, "4800");
        otroUsuario("BAUDI", "600");
        respuesta = QMessageBox::Yes;
        QVERIFY(f.GuardaPendiente());
        QCOMPARE(baudios(), "4800");

        // Deleted meanwhile: told, not added back unasked.
        escribe(f, 1, 3, "9600");
        QSqlQuery q(db);
        QVERIFY(q.exec("DELETE FROM CONE WHERE CLAVE = 'MX200'"));
        mensajes.clear();
        respuesta = QMessageBox::Cancel;
        QVERIFY(!f.GuardaPendiente());
        QCOMPARE(mensajes, QStringList{AvisoRegistroCambiado("MX200", kErrRegistroEliminado)});
        QCOMPARE(baudios(), "<ninguno>");
    }

    void eliminaPreguntandoAntes()
    {
        SCCCnx f(g, db);
        f.DBGrid1->setCurrentIndex(f.modelo()->index(1, 2));
        respuesta = QMessageBox::No;
        f.EliminaFila();
        QCOMPARE(mensajes, QStringList{"MX200\n\n" + Texto(0, 16) + "\n"});
        QCOMPARE(claves().size(), 3);
        respuesta = QMessageBox::Yes;
        f.EliminaFila();
        QCOMPARE(claves(), (QStringList{"DL-10", "QC300"}));
        QCOMPARE(clavesDeRejilla(f), (QStringList{"DL-10", "QC300"}));
    }

    void dobleClicEligeLaClave()
    {
        SCCCnx f(g, db);
        QSignalSpy elegida(&f, &SCCCnx::claveElegida);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto dobleClic = [&](int fila) {
            const QPoint p = f.DBGrid1->visualRect(f.modelo()->index(fila, 1)).center();
            QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
        };
        dobleClic(2);
        QCOMPARE(elegida.size(), 1);
        QCOMPARE(elegida[0][0].toString(), "QC300");
        QVERIFY(f.isVisible()); // the window stays open
        // The blank row chooses nothing.
        dobleClic(3);
        QCOMPARE(elegida.size(), 1);
    }

    void lecturaNoEdita()
    {
        g.NivelAcceso = "R";
        SCCCnx f(g, db);
        QCOMPARE(f.modelo()->rowCount(), 3);
        QVERIFY(!(f.modelo()->flags(f.modelo()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!f.modelo()->setData(f.modelo()->index(0, 1), "x", Qt::EditRole));
        f.DBGrid1->setCurrentIndex(f.modelo()->index(0, 0));
        f.EliminaFila();
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(claves().size(), 3);
    }
};

QTEST_MAIN(PruebaScccnx)
#include "prueba_scccnx.moc"
