// The Comprobe window: serial tab against a pseudo-terminal, TCP client and server on loopback.
#include "CarpetaPrueba.h"
#include "Codigos.h"
#include "Comprobe.h"
#include "Cuadros.h"
#include "Pty.h"
#include "Textos.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kem;

namespace {
// Answers every box: the button, and for input boxes a text (the default when 'texto' is "=").
struct Respuestas
{
    // Every box text in order; slots count it to prove that a step raised no box, or exactly one.
    QStringList textos;
    QMessageBox::StandardButton boton = QMessageBox::Ok;
    QString texto = QStringLiteral("=");
    // The lambda reads boton and texto each time a box appears, so changing them between steps
    // changes later answers. An empty texto answers an input box with nothing.
    Respuestas()
    {
        Cuadros::PonRespondedor([this](const Cuadros::Peticion& p) {
            textos.append(p.texto);
            return Cuadros::Respuesta{boton,
                                      p.pideTexto ? (texto == u"=" ? p.porOmision : texto) : QString()};
        });
    }
    // Removes the responder so later slots do not call a lambda bound to a destroyed object.
    ~Respuestas() { Cuadros::PonRespondedor(nullptr); }
};

// Waits 10 ms whenever nothing is buffered, letting events run, until at least minimo bytes arrive
// or 200 rounds pass; it may return fewer.
QByteArray Recibe(QTcpSocket& s, qsizetype minimo)
{
    QByteArray r;
    for (int i = 0; i < 200 && r.size() < minimo; ++i) {
        if (!s.bytesAvailable())
            QTest::qWait(10);
        r += s.readAll();
    }
    return r;
}

// The newest log line without its time stamp.
QString Ultima(const QString& bitacora)
{
    // Lines are CRLF-separated with the newest first; the text after the first space drops the
    // time stamp.
    const QString linea = bitacora.section(QStringLiteral("\r\n"), 0, 0);
    return linea.section(u' ', 1);
}
} // namespace

class PruebaComprobe : public QObject
{
    Q_OBJECT
    CarpetaPrueba carpeta_;
    // Loaded once in initTestCase and installed for all slots, so it lives as long as the test
    // object.
    TablaTextos textos_;

private Q_SLOTS:
    void initTestCase()
    {
        int idioma = 1;
        QCOMPARE(CargaTextos(carpeta_.vdk() + QStringLiteral("ZnLang.VDK"), textos_, idioma).estado,
                 ResultadoTextos::Ok);
        InstalaTextos(&textos_, idioma);
    }

    void ventanaAlEmpezar()
    {
        Comprobe w(carpeta_.programa());
        w.show();
        QCOMPARE(w.windowTitle(), Texto(72, 0) + QStringLiteral("  v.2018.1"));
        QCOMPARE(w.SSTab1->tabText(2), Texto(72, 23));
        QCOMPARE(w.cbBaudios->currentText(), QStringLiteral("9600"));
        QCOMPARE(w.cbBaudios->count(), 11);
        QCOMPARE(w.cbParam->currentText(), QStringLiteral("N,8,1"));
        QCOMPARE(w.cbProto->currentText(), QStringLiteral("0 None"));
        QCOMPARE(w.cbTerm->currentText(), QStringLiteral("10"));
        QVERIFY(w.CmdAbrir->isEnabled() && w.CmdImprimir->isEnabled());
        for (QPushButton* b : {w.CmdEnviar, w.CmdLeer, w.CmdCerrar, w.CmdHexa, w.CmdGuardar})
            QVERIFY(!b->isEnabled());
        QVERIFY(w.Text2->isHidden());
        w.txtComando->setText(QStringLiteral("/013/010   "));
        // The button counts the bytes to send: /013/010 gives two, and the trailing spaces are not
        // counted.
        QCOMPARE(w.CmdEnviar->text(), QStringLiteral("2 ") + Texto(73, 1));
        // Sizes are twips divided by 15. A request below the minimum ends at least 6550 by 5400
        // twips, checked with QTRY since the resize may land later.
        w.resize(5000 / 15, 4000 / 15);
        QTRY_VERIFY(w.width() >= 6550 / 15 && w.height() >= 5400 / 15);
    }

    // A missing device path and a bare name give different boxes, each naming the port; the
    // buttons stay as they were.
    void abrirUnPuertoQueNoEsta()
    {
        Respuestas r;
        Comprobe w(carpeta_.programa());
        w.Text3->setText(QStringLiteral("/dev/no-existe-kem"));
        w.CmdAbrir_Click();
        QCOMPARE(r.textos.size(), 1);
        QVERIFY(r.textos[0].contains(QStringLiteral(" 68\n") + Texto(74, 16)));
        QVERIFY2(r.textos[0].startsWith(Texto(3, 11) + QStringLiteral(" (/dev/no-existe-kem: ")),
                 qPrintable(r.textos[0]));
        QVERIFY(w.CmdAbrir->isEnabled() && !w.CmdCerrar->isEnabled());
        w.Text3->setText(QStringLiteral("abc"));
        w.CmdAbrir_Click();
        QVERIFY(r.textos.last().startsWith(Texto(3, 13) + QStringLiteral(" (abc) 8002\n")));
    }

    // Open with settings, send, receive a burst, take messages, code view, log, save, close.
    void terminalSerie()
    {
        Respuestas r;
        // The other end of the pseudo-terminal acts as the instrument: lee reads what the window
        // sent and escribe feeds it input.
        Pty pty;
        QVERIFY(pty.ok());
        Comprobe w(carpeta_.programa());
        w.show();
        w.Text3->setText(pty.ruta());
        w.cbBaudios->setCurrentText(QStringLiteral("19200"));
        w.cbParam->setCurrentText(QStringLiteral("E,7,1"));
        w.CmdAbrir_Click();
        // No box means the open succeeded; the settings frame stays locked while the port is open.
        QVERIFY2(r.textos.isEmpty(), qPrintable(r.textos.join(u'|')));
        QVERIFY(!w.Frame1->isEnabled() && !w.CmdAbrir->isEnabled() && w.CmdCerrar->isEnabled());
        QVERIFY(!w.Text2->isHidden());

        w.txtComando->setText(QStringLiteral("AB/047C/013"));
        w.CmdEnviar_Click();
        // AB/047C/013 becomes five bytes, since /047 is the slash and /013 is CR.
        QCOMPARE(pty.lee(5), QByteArray("AB/C\r"));

        // A burst in three pieces closer than 0.1 s is collected by one receive event.
        pty.escribe("AB");
        // The 40 ms pauses keep the three pieces within one receive event, which collects 8 bytes.
        QTest::qWait(40);
        pty.escribe(QByteArray("C\nD\0", 4));
        QTest::qWait(40);
        pty.escribe("E\n");
        QTRY_COMPARE(w.lblMemLeido->text(), QStringLiteral("8"));
        QTRY_VERIFY(!w.sesion()->recibiendo());
        QCOMPARE(w.lblLeido->text(), QStringLiteral("8"));

        // With terminator 10, each read takes one message: 8 bytes leave 4, the next read empties
        // the buffer, and the view shows NUL as chr(0).
        w.CmdLeer_Click();
        QCOMPARE(w.lblLeido->text(), QStringLiteral("4"));
        w.CmdLeer_Click();
        QCOMPARE(w.Text2->toPlainText(), QStringLiteral("ABC\n<T>\nDchr(0)E\n<T>\n"));
        w.CmdLeer_Click();
        QCOMPARE(w.lblLeido->text(), QStringLiteral("0"));

        // Code view of a message ended by CR, and back.
        pty.escribe("A/B\r");
        // The memory total adds up: 8 earlier plus 4 new gives 12, although the read buffer was
        // emptied.
        QTRY_COMPARE(w.lblMemLeido->text(), QStringLiteral("12"));
        QTRY_VERIFY(!w.sesion()->recibiendo());
        w.DatosVista.clear();
        // DatosVista is cleared so the check sees only this read; terminator 13 makes the CR end
        // the message.
        w.cbTerm->setCurrentText(QStringLiteral("13"));
        w.CmdLeer_Click();
        QCOMPARE(w.DatosVista, QByteArray("A/B\r<T>\r\n"));
        w.CmdHexa_Click();
        QCOMPARE(w.Text2->toPlainText(), QStringLiteral("A/047B/013<T>/013/010"));
        QCOMPARE(w.CmdHexa->text(), Texto(73, 7));
        // Switching back parses the edited text with DeCodigos, so a typed /-12 stays literal.
        w.DatosVista += "/-12";
        w.CmdHexa_Click();
        QCOMPARE(w.DatosVista, QByteArray("A/B\r<T>\r\n/-12"));
        QCOMPARE(w.CmdHexa->text(), Texto(73, 5));

        // Port events: log lines newest first; an unknown event asks, Cancel ends the program.
        Q_EMIT w.sesion()->puerto().evento(EventoSerie::ErrorTrama);
        Q_EMIT w.sesion()->puerto().evento(EventoSerie::ErrorParidad);
        const QStringList lineas = w.bitacoraSerie.split(QStringLiteral("\r\n"));
        QCOMPARE(lineas.size(), 3);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d ")).match(lineas[0]).hasMatch());
        QCOMPARE(Ultima(w.bitacoraSerie), Texto(74, 13));
        QVERIFY(lineas[1].endsWith(Texto(74, 9)));
        bool termino = false;
        // Replacing terminaPrograma lets the slot see the end request without the process
        // quitting.
        w.terminaPrograma = [&termino] { termino = true; };
        r.boton = QMessageBox::Ok;
        Q_EMIT w.sesion()->puerto().evento(999);
        QVERIFY(!termino);
        QCOMPARE(r.textos.last(), Texto(74, 15) + QStringLiteral(" 999"));
        r.boton = QMessageBox::Cancel;
        Q_EMIT w.sesion()->puerto().evento(999);
        QVERIFY(termino);
        r.boton = QMessageBox::Ok;

        // Save: the default name in the program folder, Cancel, a folder that does not exist.
        const QString dat = carpeta_.programa() + QStringLiteral("Comprobe.DAT");
        // An empty name acts as Cancel and writes nothing; "=" takes the default name in the
        // program folder.
        r.texto = QString();
        w.CmdGuardar_Click();
        QVERIFY(!QFile::exists(dat));
        r.texto = QStringLiteral("=");
        w.CmdGuardar_Click();
        QFile f(dat);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds the 12 received bytes, without <T> marks, followed by CRLF.
        QCOMPARE(f.readAll(), QByteArray("ABC\nD\0E\nA/B\r\r\n", 14));
        const int cajas = r.textos.size();
        r.texto = carpeta_.programa() + QStringLiteral("no/hay/Comprobe.DAT");
        w.CmdGuardar_Click();
        QCOMPARE(r.textos.size(), cajas + 2); // the input box and the error box
        QVERIFY(r.textos.last().startsWith(QStringLiteral("Comprobe. CmdGuardar.")));

        // Closing restores the buttons and the frame, hides the view and turns the code view off,
        // while BufferMemoria keeps its 12 bytes.
        w.CmdCerrar_Click();
        QVERIFY(w.CmdAbrir->isEnabled() && w.Frame1->isEnabled() && !w.CmdGuardar->isEnabled());

        QVERIFY(w.Text2->isHidden() && w.txtMsg->toPlainText().isEmpty());
        QCOMPARE(w.sesion()->BufferMemoria.size(), 12);
        QVERIFY(w.VistaCodigos == false);

        // The instrument goes away: one log line, the port closed, no question.
        w.CmdAbrir_Click();
        QVERIFY(!w.CmdAbrir->isEnabled());
        const int preguntas = r.textos.size();
        // Hanging up the far end makes the window close the port by itself, log one line and ask
        // nothing.
        pty.cuelga();
        QTRY_VERIFY(w.CmdAbrir->isEnabled());
        QCOMPARE(Ultima(w.bitacoraSerie), Texto(74, 17));
        QCOMPARE(r.textos.size(), preguntas);
    }

    void imprimeEnPdf()
    {
        Comprobe w(carpeta_.programa());
        w.show();
        const QString pdf = carpeta_.programa() + QStringLiteral("ventana.pdf");
        // Stands in for the printer dialog: returning true with a PDF printer makes CmdImprimir
        // render the window into that file.
        w.eligeImpresora = [&pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        w.CmdImprimir_Click();
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void clienteTcp()
    {
        QTcpServer par;
        QVERIFY(par.listen(QHostAddress::LocalHost));
        Comprobe w(carpeta_.programa());
        w.show();
        w.SSTab1->setCurrentIndex(1);

        // Sending while not connected logs a line and shows the red lamp.
        w.txtIPEnviar->setText(QStringLiteral("/013/010"));
        w.cmdIPEnviar_Click();
        QVERIFY(!w.shpError->isHidden() && w.shpGo->isHidden());
        QCOMPARE(Ultima(w.bitacoraCliente), Texto(72, 33));

        w.txtRemoteHost->setText(QStringLiteral("127.0.0.1"));
        w.txtRemotePort->setText(QString::number(par.serverPort()));
        w.cmdIPConectar_Click();
        QVERIFY(!w.shpWait->isHidden());
        w.cmdIPConectar_Click(); // already connecting: refused and logged
        QCOMPARE(Ultima(w.bitacoraCliente), Texto(72, 46));
        QTRY_VERIFY(!w.shpGo->isHidden());
        QVERIFY(w.bitacoraCliente.contains(Texto(72, 31)));
        QVERIFY(!w.txtIPClient->isHidden());
        QTRY_VERIFY(par.hasPendingConnections());
        // The accepted socket is a child of par and is destroyed with it.
        QTcpSocket* otro = par.nextPendingConnection();

        w.cmdIPEnviar_Click();
        // /013/010 arrives at the server as CR LF.
        QCOMPARE(Recibe(*otro, 2), QByteArray("\r\n"));
        QVERIFY(w.bitacoraCliente.contains(Texto(72, 32)));
        QTRY_COMPARE(Ultima(w.bitacoraCliente), Texto(72, 35));

        // Newer data goes before older in the client box, so Z after XY reads ZXY.
        otro->write("XY");
        QTRY_COMPARE(w.txtIPClient->toPlainText(), QStringLiteral("XY"));
        otro->write("Z");
        QTRY_COMPARE(w.txtIPClient->toPlainText(), QStringLiteral("ZXY"));
        QCOMPARE(Ultima(w.bitacoraCliente), Texto(72, 34));

        w.cmdIPCerrar_Click();
        QVERIFY(!w.shpError->isHidden() && w.shpGo->isHidden());

        // A refused connection is logged; the yellow lamp stays.
        const quint16 libre = par.serverPort();
        par.close();
        w.txtRemotePort->setText(QString::number(libre));
        w.cmdIPConectar_Click();
        QTRY_VERIFY(Ultima(w.bitacoraCliente).startsWith(Texto(72, 45)));
        QVERIFY(!w.shpWait->isHidden());
    }

    void servidorTcp()
    {
        Respuestas r;
        Comprobe w(carpeta_.programa());
        w.show();
        w.SSTab1->setCurrentIndex(2);
        QVERIFY(!w.txtHost->text().isEmpty() && !w.txtIPLocal->text().isEmpty());
        // Port 0 lets the system pick a free port, read back through puertoLocal; the log shows it
        // bound to 0.0.0.0.
        w.txtTCPLocal->setText(QStringLiteral("0"));
        w.txtResponse->setText(QStringLiteral("OK/013"));
        w.cmdEscuchar_Click();
        const quint16 puerto = w.servidor()->puertoLocal();
        QVERIFY(puerto > 0);
        QCOMPARE(Ultima(w.bitacoraServidor), Texto(72, 36) + u' ' + QString::number(puerto) + u' ' +
                                                 Texto(72, 47) + QStringLiteral(" 0.0.0.0"));
        // A second listen while already listening is refused, with the same text as the busy
        // client.
        w.cmdEscuchar_Click();
        QCOMPARE(Ultima(w.bitacoraServidor), Texto(72, 46));

        QTcpSocket c1, c2;
        c1.connectToHost(QHostAddress::LocalHost, puerto);
        QTRY_COMPARE(w.txtConnections->text(), QStringLiteral("1"));
        QCOMPARE(Ultima(w.bitacoraServidor),
                 Texto(72, 38) + QStringLiteral(" 1 ") + Texto(72, 41) + QStringLiteral(" 127.0.0.1"));
        c2.connectToHost(QHostAddress::LocalHost, puerto);
        QTRY_COMPARE(w.txtConnections->text(), QStringLiteral("2"));

        // Every chunk is answered on its own connection.
        c1.write("hola");
        // The automatic reply goes only to the connection that sent the data; c2 is still empty
        // after 50 ms.
        QCOMPARE(Recibe(c1, 3), QByteArray("OK\r"));
        QVERIFY(w.bitacoraServidor.contains(Texto(72, 40) + QStringLiteral(" hola ") + Texto(72, 41) +
                                            QStringLiteral(" 127.0.0.1")));
        QCOMPARE(Ultima(w.bitacoraServidor), Texto(72, 42) + QStringLiteral(" OK/013 a 127.0.0.1"));
        QTest::qWait(50);
        QCOMPARE(c2.bytesAvailable(), 0);

        // Manual reply to connection 2.
        w.txtSocket->setText(QStringLiteral("2"));
        // txtSocket picks the element by number; the manual reply is the same text.
        w.cmdSrvEnviar_Click();
        QCOMPARE(Recibe(c2, 3), QByteArray("OK\r"));
        QCOMPARE(Ultima(w.bitacoraServidor),
                 Texto(72, 43) + QStringLiteral(" OK/013 ") + Texto(72, 44) + QStringLiteral(" 127.0.0.1"));
        QVERIFY(r.textos.isEmpty());

        // Connection 1 closes; a new client takes the free element 1, not element 2.
        c1.disconnectFromHost();
        // Elements are numbered from 1, and a freed element is reused before a new one. This is
        // checked by matching each element's peer port to a client's local port.
        QTRY_COMPARE(w.txtConnections->text(), QStringLiteral("1"));
        QVERIFY(Ultima(w.bitacoraServidor).startsWith(Texto(72, 39)));
        QTcpSocket c3;
        c3.connectToHost(QHostAddress::LocalHost, puerto);
        QTRY_COMPARE(w.txtConnections->text(), QStringLiteral("2"));
        QVERIFY(w.servidor()->elemento(1));
        QCOMPARE(w.servidor()->elemento(1)->peerPort(), c3.localPort());
        QCOMPARE(w.servidor()->elemento(2)->peerPort(), c2.localPort());
        w.txtSocket->setText(QStringLiteral("1"));
        w.cmdSrvEnviar_Click();
        QCOMPARE(Recibe(c3, 3), QByteArray("OK\r"));

        // No connection 9: a box, nothing ends.
        w.txtSocket->setText(QStringLiteral("9"));
        // With no element 9, one box appears, prefixed with the window and handler names.
        w.cmdSrvEnviar_Click();
        QCOMPARE(r.textos.size(), 1);
        QVERIFY(r.textos[0].startsWith(QStringLiteral("Comprobe. cmdSrvEnviar\n")));
    }
};

QTEST_MAIN(PruebaComprobe)
#include "prueba_comprobe.moc"
