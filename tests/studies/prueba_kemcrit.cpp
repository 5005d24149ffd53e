/*
 * Drives the KemCrit criteria editor through its widgets: captions in each language, typing and
 * saving the criteria file, showing an existing file, closing without saving, a damaged or
 * unwritable file, and the row colours. Each test makes a fresh CarpetaPrueba and EstadoGlobal,
 * starts them with ArrancaPrueba and opens KemCrit on that state. Messages the program raises are
 * collected in mensajes by init, so tests count and match them. Saved output is compared byte for
 * byte through CarpetaPrueba::lee and, in idaYVuelta, parsed again with LeeCriterios.
 */
#include "Arranque.h"
#include "Criterios.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "KemCrit.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kem;

class PruebaKemCrit : public QObject
{
    Q_OBJECT

    QStringList mensajes;

    // Types each text into its box key by key rather than with setText, so the boxes' maxLength
    // limits apply as for a user. Characters below 128 go through keyClick, which takes a plain
    // char; any other character is sent as a key event carrying only its text. Each box is cleared
    // first, and both lists must hold at least 4 entries.
    static void teclea(const std::array<QLineEdit*, 4>& cajas, const QStringList& textos)
    {
        for (int i = 0; i < 4; ++i) {
            cajas[i]->clear();
            for (QChar ch : textos[i]) {
                if (ch.unicode() < 128)
                    QTest::keyClick(cajas[i], char(ch.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, cajas[i], Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }
    }
    // Collects the current text of the 4 boxes in order, for comparison with a whole expected list
    // at once.
    static QStringList textos(const std::array<QLineEdit*, 4>& cajas)
    {
        QStringList t;
        for (QLineEdit* c : cajas)
            t.append(c->text());
        return t;
    }

private Q_SLOTS:
    // Runs before every test function and data row, routing the program's messages into mensajes.
    void init() { RespondeMensajes(mensajes); }

    // Idioma 1 and 2 select the language of the fresh folder; captions not listed here are
    // compared with Texto entries instead of literals.
    void textos_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("tolerancia");
        QTest::addColumn<QString>("hasta");
        QTest::newRow("Spanish") << 1 << "Criterios de Disposición"
                                 << "usar la Tolerancia"
                                 << "Hasta (%)";
        QTest::newRow("English") << 2 << "Disposition Criteria"
                                 << "use the Tolerance"
                                 << "Up to (%)";
    }
    void textos()
    {
        QFETCH(int, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, tolerancia);
        QFETCH(QString, hasta);
        CarpetaPrueba c;
        c.idioma(idioma);
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        KemCrit k(g);
        QCOMPARE(k.windowTitle(), titulo);
        QCOMPARE(k.opTol->text(), tolerancia);
        QCOMPARE(k.opVT->text(), Texto(11, 2));
        QCOMPARE(k.Label1->text(), hasta);
        QCOMPARE(k.Label2->text(), Texto(11, 4));
        QCOMPARE(k.bAceptar->text(), Texto(2, 5));
        QVERIFY(k.isWindow());
        // Each limit box takes at most 7 characters and each disposition box at most 15;
        // idaYVuelta relies on these limits to cut typed text.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(k.txtPorc[i]->maxLength(), 7);
            QCOMPARE(k.txtDisp[i]->maxLength(), 15);
            QCOMPARE(k.txtPorc[i]->alignment(), Qt::AlignCenter);
            QCOMPARE(k.txtDisp[i]->alignment(), Qt::AlignCenter);
        }
    }

    // Without a criteria file the editor starts empty and Aceptar writes the file; reopening shows
    // what was written.
    void idaYVuelta_data()
    {
        QTest::addColumn<QStringList>("limites");
        QTest::addColumn<QStringList>("disposiciones");
        QTest::addColumn<bool>("tolerancia");
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QStringList>("reabierto");

        // The first row must reproduce the criteria file shipped with the program byte for byte,
        // which fails the data function if it cannot be opened.
        QFile entregado(QStringLiteral(KEM_PRUEBA_VDK_ENTREGA "/KEMCRITE.VDK"));
        QVERIFY(entregado.open(QIODevice::ReadOnly));
        QTest::newRow("the shipped rows")
            << QStringList{"10", "30", "100", "9999999"}
            << QStringList{"Aceptable", "Condicional", "No aceptable", "No aceptable"} << false
            << entregado.readAll() << QStringList{"10", "30", "100", "9999999"};
        // Rows are saved in the order typed, not sorted: 30 stays before 10. The limit abc is
        // written as 0, and " 12.50x" as 12.5, dropping the space and the trailing letter. The
        // double quote inside Di"ce is written as a single quote, and choosing tolerance ends the
        // file with "TOL".
        QTest::newRow("out of order, text limit, tolerance")
            << QStringList{"30", "10", "abc", " 12.50x"} << QStringList{"B", "A", "", "Di\"ce"} << true
            << QByteArray("4\r\n30,\"B\"\r\n10,\"A\"\r\n0,\"\"\r\n12.5,\"Di'ce\"\r\n\"TOL\"\r\n")
            << QStringList{"30", "10", "0", "12.5"};
        // 123456789 stops at 7 characters, 1234567, from the box's maxLength, and the long
        // disposition stops at its first 15 characters. .5 is written as 0.5, an empty limit as 0,
        // and -2 unchanged; accented characters are expected as the single bytes shown.
        QTest::newRow("long texts cut, accents")
            << QStringList{"123456789", ".5", "", "-2"}
            << QStringList{"Sí, con ajuste del operador", "ñ", "", ""} << false
            << QByteArray(
                   "4\r\n1234567,\"S\xED, con ajuste \"\r\n0.5,\"\xF1\"\r\n0,\"\"\r\n-2,\"\"\r\n\"VT\"\r\n")
            << QStringList{"1234567", "0.5", "0", "-2"};
    }
    void idaYVuelta()
    {
        QFETCH(QStringList, limites);
        QFETCH(QStringList, disposiciones);
        QFETCH(bool, tolerancia);
        QFETCH(QByteArray, archivo);
        QFETCH(QStringList, reabierto);
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        // Each fresh folder starts with no criteria file, so the first window must open empty with
        // opVT checked and without a message.
        QVERIFY(!c.existe(kArchivoCriterios));
        {
            KemCrit k(g);
            k.show();
            QVERIFY(mensajes.isEmpty());
            QCOMPARE(textos(k.txtPorc), QStringList(4, QString()));
            QCOMPARE(textos(k.txtDisp), QStringList(4, QString()));
            QVERIFY(k.opVT->isChecked());
            teclea(k.txtPorc, limites);
            teclea(k.txtDisp, disposiciones);
            if (tolerancia)
                QTest::mouseClick(k.opTol, Qt::LeftButton, {}, QPoint(8, k.opTol->height() / 2));
            QTest::mouseClick(k.bAceptar, Qt::LeftButton);
            // A successful Aceptar hides the window; the block then destroys it before the file is
            // checked.
            QVERIFY(!k.isVisible());
        }
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(c.lee(kArchivoCriterios), archivo);

        KemCrit k(g);
        k.show();
        QCOMPARE(textos(k.txtPorc), reabierto);
        QCOMPARE(k.opTol->isChecked(), tolerancia);
        QCOMPARE(k.opVT->isChecked(), !tolerancia);
        Criterios leidos;
        // The saved file is parsed independently; hay() must be false, and each reopened
        // disposition box must equal the parsed row's text.
        QVERIFY(!LeeCriterios(g.RutaConfig + kArchivoCriterios, leidos).hay());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(k.txtDisp[i]->text(), leidos.filas[i].disposicion);
    }

    void muestraElArchivo_data()
    {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QStringList>("limites");
        QTest::addColumn<QStringList>("disposiciones");
        QTest::addColumn<bool>("tolerancia");
        QTest::newRow("two rows") << QByteArray("2\r\n5,\"Bien\"\r\n15.25,\"Regular\"\r\n\"TOL\"\r\n")
                                  << QStringList{"5", "15.25", "", ""}
                                  << QStringList{"Bien", "Regular", "", ""} << true;
        // A file with 5 rows shows only the first 4, and the fifth is dropped without a message.
        QTest::newRow("five rows")
            << QByteArray("5\r\n1,\"a\"\r\n2,\"b\"\r\n3,\"c\"\r\n4,\"d\"\r\n5,\"e\"\r\n\"VT\"\r\n")
            << QStringList{"1", "2", "3", "4"} << QStringList{"a", "b", "c", "d"} << false;
        // A basis of " tol", with a leading space and in lower case, is still read as tolerance.
        QTest::newRow("basis in lower case")
            << QByteArray("1\r\n7,\"x\"\r\n\" tol\"\r\n") << QStringList{"7", "", "", ""}
            << QStringList{"x", "", "", ""} << true;
    }
    void muestraElArchivo()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(QStringList, limites);
        QFETCH(QStringList, disposiciones);
        QFETCH(bool, tolerancia);
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        c.escribe(kArchivoCriterios, archivo);
        KemCrit k(g);
        k.show();
        QCOMPARE(textos(k.txtPorc), limites);
        QCOMPARE(textos(k.txtDisp), disposiciones);
        QCOMPARE(k.opTol->isChecked(), tolerancia);
        QVERIFY(mensajes.isEmpty());
    }

    // Closing without Aceptar keeps the file; opening the same window again reads it again.
    void cerrarSinAceptar()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        const QByteArray archivo("1\r\n7,\"x\"\r\n\"TOL\"\r\n");
        c.escribe(kArchivoCriterios, archivo);
        KemCrit k(g);
        k.show();
        // Edits the row and switches the basis without pressing Aceptar; close must not write
        // them.
        k.txtPorc[0]->setText(QStringLiteral("99"));
        k.opVT->setChecked(true);
        k.close();
        QCOMPARE(c.lee(kArchivoCriterios), archivo);
        // Showing the same window again rereads the file, so the edits are gone and the tolerance
        // basis is back.
        k.show();
        QCOMPARE(k.txtPorc[0]->text(), QStringLiteral("7"));
        QVERIFY(k.opTol->isChecked());
    }

    void archivoDanadoYGuardarQueFalla()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        // The file announces 4 rows but holds only 1.
        c.escribe(kArchivoCriterios, "4\r\n10,\"A\"\r\n");
        {
            KemCrit k(g);
            k.show();
            // Exactly one message at activation, and every limit box stays empty rather than
            // half-filled.
            QCOMPARE(mensajes.size(), 1);
            QVERIFY(mensajes[0].startsWith("KemCrit. Form_Activate.\n\n62.- "));
            QCOMPARE(textos(k.txtPorc), QStringList(4, QString()));
        }

        // The file cannot be replaced: the window says so and stays open with what was typed.
        mensajes.clear();
        c.borra(kArchivoCriterios);
        // A directory with the criteria file's name makes the later write fail.
        QVERIFY(QDir(c.vdk()).mkdir(kArchivoCriterios));
        KemCrit k(g);
        k.show();
        QVERIFY(mensajes.isEmpty()); // not a file: the editor starts empty
        QTest::keyClicks(k.txtPorc[0], "10");
        k.bAceptar->click();
        QCOMPARE(mensajes.size(), 1);
        // The save failure names the full path it tried to write.
        QVERIFY(mensajes[0].startsWith("KemCrit. bAceptar.\n\n75.- "));
        QVERIFY(mensajes[0].contains(c.vdk() + kArchivoCriterios));
        // After a failed save the window stays visible and keeps the typed limit.
        QVERIFY(k.isVisible());
        QCOMPARE(k.txtPorc[0]->text(), QStringLiteral("10"));
    }

    // The rows are painted green, yellow, red, red.
    void colores()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        KemCrit k(g);
        k.show();
        // The grab is in device pixels, so each sample point is scaled by devicePixelRatio before
        // reading.
        const QImage imagen = k.grab().toImage();
        const QRgb esperados[4] = {qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(255, 0, 0), qRgb(255, 0, 0)};
        for (int i = 0; i < 4; ++i)
            for (QLineEdit* caja : {k.txtPorc[i], k.txtDisp[i]}) {
                // Samples 4 pixels in from each box's left edge at mid-height, in window
                // coordinates. Each row's limit and disposition boxes must show that row's colour.
                const QPoint punto = caja->mapTo(&k, QPoint(4, caja->height() / 2));
                QCOMPARE(QColor(imagen.pixel(punto * imagen.devicePixelRatio())).rgb(), esperados[i]);
            }
    }
};

QTEST_MAIN(PruebaKemCrit)
#include "prueba_kemcrit.moc"
