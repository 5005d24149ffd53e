// The escape notation, the code view and taking one message.
#include "Codigos.h"

#include <QTest>

using namespace kem;

class PruebaCodigos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // /NNN gives that byte for 0 to 255. A code for a printable character stays as typed, and
    // values above 255 or below 0 stay literal. Non-digits after the slash read as 0. Decimals
    // round, so /9.6 gives 10, and a final slash gives NUL.
    void traduceCodigos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << "/013/010" << QByteArray("\r\n");
        QTest::newRow("slash code") << "AB/047C" << QByteArray("AB/C");
        QTest::newRow("printable code stays") << "/065" << QByteArray("/065");
        // The three characters after the slash read as a code of 0, so they are consumed and D is
        // kept.
        QTest::newRow("letters give NUL") << "/abcD" << QByteArray("\0D", 2);
        QTest::newRow("high codes") << "/127/255" << QByteArray("\x7f\xff");
        QTest::newRow("above 255 stays") << "/256" << QByteArray("/256");
        QTest::newRow("negative stays") << "/-5x" << QByteArray("/-5x");
        QTest::newRow("negative three digits") << "/-99" << QByteArray("/-99");
        QTest::newRow("short number") << "/7" << QByteArray("\x07");
        QTest::newRow("rounded") << "/9.6" << QByteArray("\x0a");
        QTest::newRow("trailing slash") << "A/" << QByteArray("A\0", 2);
        // Text outside ASCII turns into one byte per character.
        QTest::newRow("ANSI text") << QStringLiteral("é€") << QByteArray("\xe9\x80");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void traduceCodigos()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TraduceCodigos(texto), bytes);
    }

    // ACodigos writes the slash, control bytes and bytes from 127 up as three-digit codes;
    // DeCodigos must undo it exactly.
    void vistaDeCodigos_data()
    {
        QTest::addColumn<QByteArray>("crudo");
        QTest::addColumn<QByteArray>("codigos");
        QTest::newRow("slash and CR") << QByteArray("A/B\r") << QByteArray("A/047B/013");
        QTest::newRow("NUL and high") << QByteArray("\0~\x7f\xff", 4) << QByteArray("/000~/127/255");
        QTest::newRow("printable") << QByteArray("Hola 12") << QByteArray("Hola 12");
    }
    void vistaDeCodigos()
    {
        QFETCH(QByteArray, crudo);
        QFETCH(QByteArray, codigos);
        QCOMPARE(ACodigos(crudo), codigos);
        QCOMPARE(DeCodigos(codigos), crudo);
    }

    // Text typed or left in the code view that is not a code.
    void deCodigosMalformados()
    {
        // A negative code or one above 255 stays as text, while letters read as 0.
        QCOMPARE(DeCodigos("/-12x"), QByteArray("/-12x"));
        QCOMPARE(DeCodigos("/300"), QByteArray("/300"));
        QCOMPARE(DeCodigos("/ab"), QByteArray("\0", 1));
        QCOMPARE(DeCodigos("x/"), QByteArray("x\0", 2));
        // Unlike TraduceCodigos, DeCodigos turns a code for a printable character into that
        // character.
        QCOMPARE(DeCodigos("/65"), QByteArray("A"));
    }

    // TomaMensaje cuts at the first byte equal to the terminator, returns that part with <T> and
    // CRLF added, and leaves the rest pending. Without a match it returns everything unmarked.
    void tomaMensaje()
    {
        QByteArray pendiente("ABC\nDE");
        QCOMPARE(TomaMensaje(pendiente, 10), QByteArray("ABC\n<T>\r\n"));
        QCOMPARE(pendiente, QByteArray("DE"));
        QCOMPARE(TomaMensaje(pendiente, 10), QByteArray("DE"));
        QVERIFY(pendiente.isEmpty());
        QByteArray alto("\xff"
                        "x");
        // The terminator is a byte value, so 255 matches 0xFF; 300 matches no byte.
        QCOMPARE(TomaMensaje(alto, 255), QByteArray("\xff<T>\r\n"));
        QByteArray sin("ABC");
        QCOMPARE(TomaMensaje(sin, 300), QByteArray("ABC"));
        // TextoVista writes NUL as chr(0).
        QCOMPARE(TextoVista(QByteArray("A\0B", 3)), QStringLiteral("Achr(0)B"));
    }
};

QTEST_GUILESS_MAIN(PruebaCodigos)
#include "prueba_codigos.moc"
