// The serial layer: settings text, port numbers, open errors, events, read and write on a pty.
#include "Pty.h"
#include "PuertoSerie.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kem;

class PruebaPuertoSerie : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parametros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<int>("baudios");
        QTest::addColumn<int>("paridad");
        QTest::addColumn<int>("datos");
        QTest::addColumn<int>("parada");
        QTest::newRow("9600,N,8,1") << "9600,N,8,1" << true << 9600 << int(QSerialPort::NoParity) << 8 << 1;
        QTest::newRow("19200,e,7,2") << "19200,e,7,2" << true << 19200 << int(QSerialPort::EvenParity) << 7
                                     << 2;
        QTest::newRow("1200,O,7,1.5")
            << "1200,O,7,1.5" << true << 1200 << int(QSerialPort::OddParity) << 7 << 3;
        QTest::newRow("blanks") << " 300 , S , 7 , 1" << true << 300 << int(QSerialPort::SpaceParity) << 7
                                << 1;
        for (const char* malo : {"9600,X,8,1", "9600,N,9,1", "9600,N,8,3", "abc,N,8,1", "0,N,8,1",
                                 "-9600,N,8,1", "9600,N,8", "9600,N,8,1,1", ""})
            QTest::newRow(malo) << malo << false << 0 << 0 << 0 << 0;
    }
    void parametros()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        ParametrosLinea p;
        QCOMPARE(LeeParametros(texto, p), valido);
        if (!valido)
            return;
        QFETCH(int, baudios);
        QFETCH(int, paridad);
        QFETCH(int, datos);
        QFETCH(int, parada);
        QCOMPARE(p.baudios, baudios);
        QCOMPARE(int(p.paridad), paridad);
        QCOMPARE(int(p.datos), datos);
        QCOMPARE(int(p.parada), parada);
    }

    void numerosDePuerto()
    {
        QCOMPARE(RutaDePuerto(1, QString()), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(RutaDePuerto(4, QStringLiteral("/no/existe")), QStringLiteral("/dev/ttyS3"));
        QTemporaryDir d;
        const QString archivo = d.filePath(QStringLiteral("PUERTOS.VDK"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("2,/dev/ttyUSB0\r\n3 , \"/dev/ttyACM0\"\r\nbasura\r\n");
        f.close();
        QCOMPARE(RutaDePuerto(2, archivo), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(RutaDePuerto(3, archivo), QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(RutaDePuerto(1, archivo), QStringLiteral("/dev/ttyS0"));

        PuertoSerie p;
        QCOMPARE(p.ponPuerto(0).numero, ErrorSerie::NumeroInvalido);
        QCOMPARE(p.ponPuertoTexto(QStringLiteral("x")).numero, ErrorSerie::NumeroInvalido);
        p.ponArchivoPuertos(archivo);
        QVERIFY(!p.ponPuertoTexto(QStringLiteral(" 2 ")));
        QCOMPARE(p.ruta(), QStringLiteral("/dev/ttyUSB0"));
    }

    void ajustesInvalidos()
    {
        PuertoSerie p;
        QCOMPARE(p.ponParametros(QStringLiteral("9600,Q,8,1")).numero, ErrorSerie::ValorInvalido);
        QCOMPARE(p.ponProtocolo(4).numero, ErrorSerie::ValorInvalido);
        QCOMPARE(p.ponBufferEntrada(0).numero, ErrorSerie::ValorInvalido);
        QCOMPARE(p.ponUmbralRecepcion(-1).numero, ErrorSerie::ValorInvalido);
    }

    void puertoQueNoEsta()
    {
        PuertoSerie p;
        QVERIFY(!p.ponRuta(QStringLiteral("/dev/no-existe-kem")));
        const FallaSerie f = p.abre();
        QCOMPARE(f.numero, ErrorSerie::NoDisponible);
        QVERIFY(f.descripcion.contains(QStringLiteral("/dev/no-existe-kem")));
        QVERIFY(!p.abierto());
    }

    // Open with settings, receive with the threshold, write, busy port, port change while open, close.
    void enUnPseudoTerminal()
    {
        Pty pty;
        QVERIFY(pty.ok());
        PuertoSerie p;
        QVERIFY(!p.ponRuta(pty.ruta()));
        QVERIFY(!p.ponParametros(QStringLiteral("19200,E,7,1")));
        QVERIFY(!p.ponUmbralRecepcion(3));
        p.ponDtr(true);
        p.ponRts(true);
        const FallaSerie f = p.abre();
        QVERIFY2(!f, qPrintable(f.descripcion));
        QVERIFY(p.abierto());
        QSignalSpy eventos(&p, &PuertoSerie::evento);

        pty.escribe("AB");
        QTest::qWait(150);
        QCOMPARE(eventos.count(), 0); // below the threshold
        pty.escribe("C");
        QTRY_COMPARE(eventos.count(), 1);
        QCOMPARE(eventos.at(0).at(0).toInt(), EventoSerie::Recepcion);
        QCOMPARE(p.enEspera(), 3);
        QCOMPARE(p.lee(), QByteArray("ABC"));
        QCOMPARE(p.enEspera(), 0);

        QVERIFY(!p.escribe(QByteArray("\r\n\0x", 4)));
        QCOMPARE(pty.lee(4), QByteArray("\r\n\0x", 4));

        PuertoSerie otro;
        otro.ponRuta(pty.ruta());
        QCOMPARE(otro.abre().numero, ErrorSerie::NoDisponible);

        QCOMPARE(p.ponPuerto(2).numero, ErrorSerie::YaAbierto);
        QCOMPARE(p.abre().numero, ErrorSerie::YaAbierto);
        QCOMPARE(p.ponBufferEntrada(2048).numero, ErrorSerie::PuertoAbierto);
        p.cierra();
        QVERIFY(!p.abierto());
        QCOMPARE(p.escribe("x").numero, ErrorSerie::NoAbierto);
        QVERIFY(!otro.abre());
    }

    // A line whose other end hangs up is reported gone once and closed, not as endless read errors.
    void lineaColgada()
    {
        Pty pty;
        PuertoSerie p;
        p.ponRuta(pty.ruta());
        p.ponUmbralRecepcion(1);
        QVERIFY(!p.abre());
        QSignalSpy eventos(&p, &PuertoSerie::evento);
        pty.cuelga();
        QTRY_VERIFY(!p.abierto());
        QTest::qWait(50);
        QCOMPARE(eventos.count(QList<QVariant>{EventoSerie::DispositivoPerdido}), 1);
        QVERIFY(eventos.count() < 120);
    }

    void umbralCeroNoAvisa()
    {
        Pty pty;
        PuertoSerie p;
        p.ponRuta(pty.ruta());
        p.ponUmbralRecepcion(0);
        QVERIFY(!p.abre());
        QSignalSpy eventos(&p, &PuertoSerie::evento);
        pty.escribe("XYZ");
        QTRY_COMPARE(p.enEspera(), 3);
        QCOMPARE(eventos.count(), 0);
    }
};

QTEST_GUILESS_MAIN(PruebaPuertoSerie)
#include "prueba_puertoserie.moc"
