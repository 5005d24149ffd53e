// Instrument readings into a worksheet, end to end: profile, instrument, port map, pseudo-terminal,
// parser, grid. Also the port map window and the simulator program.
#include "CapturaHoja.h"
#include "CapturaSerie.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "FrmPuertos.h"
#include "GuardaEstudio.h"
#include "Kem.h"
#include "KemEstuL.h"
#include "LectorInstrumento.h"
#include "MediasRangos.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"

#include "CarpetaPrueba.h"
#include "InstrumentoPty.h"
#include "VentanasPrueba.h"

#include <algorithm>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <random>
#include <thread>

using namespace kem;

namespace {

// Calls back when a widget paints.
class Pintura : public QObject
{
public:
    explicit Pintura(std::function<void()> f) : f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            f_();
        return false;
    }

private:
    std::function<void()> f_;
};

} // namespace

class PruebaCapturaHoja : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;
    QList<QMessageBox::StandardButton> respuestas;

    void agrega(const QString& tabla, const QVector<QPair<QString, QVariant>>& campos)
    {
        AgregaRegistro(db, tabla, campos);
    }
    void perfil(const QString& clave, int terminador = 13)
    {
        agrega("CONE", {{"CLAVE", clave},
                        {"BAUDI", "9600"},
                        {"PARID", "N"},
                        {"BDATO", "8"},
                        {"BPARO", "1"},
                        {"BUFFE", 1024},
                        {"RCVTH", 1},
                        {"INICI", 1},
                        {"TERMI", terminador},
                        {"TABLA", "0"}});
    }
    void instrumento(const QString& clave, const QString& conexion, int puerto)
    {
        agrega("INST", {{"INSTCLAVE", clave},
                        {"INSTDESCR", "Indicador"},
                        {"INSTCONEX", conexion},
                        {"INSTPUERT", puerto}});
    }
    void mapa(const QString& ruta) { carpeta->escribe("PUERTOS.VDK", "1," + ruta.toLocal8Bit() + "\r\n"); }

    // A worksheet of 2 operators, 3 parts, 2 trials with its instrument chosen and the readings tab open.
    void prepara(KemEstuL& h, const QString& instr)
    {
        h.Text1[15]->setText("3");
        h.CInstr->setEditText(instr);
        h.TraeInstDescr();
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.OrdenLectura().size(), 12);
    }
    static QPoint celda(const PasoLectura& p)
    {
        return {FilaLecturaMR(p.operador, p.intento, 2), mr::kColParte1 + p.parte - 1};
    }
    // The readings the simulator's log announces ("-> ...   [value]"), in order.
    static QStringList Anunciadas(const QByteArray& bitacora)
    {
        QStringList r;
        for (const QByteArray& l : bitacora.split('\n'))
            if (l.startsWith("-> "))
                r.append(QString::fromLatin1(l.mid(l.indexOf('[') + 1)).chopped(1));
        return r;
    }
    // The first n readings are in the cells of the first n steps of the order.
    static bool EnSusCeldas(KemEstuL& h, const QStringList& lecturas, int n)
    {
        if (lecturas.size() < n)
            return false;
        for (int i = 0; i < n; ++i) {
            const QPoint c = celda(h.OrdenLectura()[i]);
            if (h.celdas().Celda(c.x(), c.y()) != lecturas[i])
                return false;
        }
        return true;
    }
    static QString lectura(int i) { return QStringLiteral("%1.%2").arg(10 + i).arg(1000 + i * 7); }

private Q_SLOTS:
    void initTestCase() { InstalaCapturaHoja(); }

    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        respuestas.clear();
        Dialogos::PonRespondedor([this](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            return respuestas.isEmpty() ? QMessageBox::Ok : respuestas.takeFirst();
        });
        g.ModoHoja = "Alta";
        perfil("MX200");
        perfil("EQ4HP");
        perfil("TLOAD");
        instrumento("V-001", "MX200", 1);
        instrumento("V-002", "EQ4HP", 1);
        instrumento("V-003", "TLOAD", 1);
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    // The readings land in the cells of the random order, one after the other, and the cursor follows.
    void lecturasEnElOrdenAleatorio()
    {
        Instrumento ins;
        mapa(ins.ruta());
        KemEstuL h(g, db, AperturaDe(g));
        prepara(h, "V-001");
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("MX200 COM 1:9600,N,8,1"));
        QCOMPARE(ins.Recibido(200), QByteArray("R\r"));
        QVERIFY(mensajes.isEmpty());

        const QVector<PasoLectura> orden = h.OrdenLectura();
        // One by one, as a gauge sends them; the second half in one burst, partly in pieces.
        for (int i = 0; i < 6; ++i) {
            ins.Envia("1 " + lectura(i).toLatin1() + "\r");
            QTRY_COMPARE(h.Paso(), i + 2);
        }
        QByteArray resto;
        for (int i = 6; i < 12; ++i)
            resto += "1 " + lectura(i).toLatin1() + "\r";
        ins.Envia(resto.left(20)); // two of them, placed before the rest comes
        QTRY_COMPARE(h.Paso(), 9);
        ins.Envia(resto.mid(20));
        QTRY_COMPARE(h.celdas().Celda(celda(orden[11]).x(), celda(orden[11]).y()), lectura(11));
        for (int i = 0; i < 12; ++i)
            QCOMPARE(h.celdas().Celda(celda(orden[i]).x(), celda(orden[i]).y()), lectura(i));
        QVERIFY(!h.BGuardar->isEnabled()); // results are stale until the next computation
        QVERIFY(mensajes.isEmpty());

        // Leaving asks about the unsaved readings; closing the worksheet closes its port.
        QVERIFY(ins.Abierto());
        respuestas = {QMessageBox::Cancel};
        h.BSalir_Click();
        QCOMPARE(mensajes, QStringList{Texto(0, 45)});
        // The port is still read: a further reading reaches the full grid and is refused.
        ins.Envia("1 " + lectura(12).toLatin1() + "\r");
        QTRY_COMPARE(h.LecturasRechazadas(), 1);
        QVERIFY(ins.Abierto());
        respuestas = {QMessageBox::Discard};
        h.BSalir_Click();
        QTRY_VERIFY(!ins.Abierto());
    }

    // Another instrument on a worksheet whose port is open fails at the port number; capture goes on.
    void segundoInstrumento()
    {
        Instrumento ins;
        mapa(ins.ruta());
        KemEstuL h(g, db, AperturaDe(g));
        prepara(h, "V-001");
        // Looking the same instrument up again (leaving its box) leaves the open port alone.
        h.TraeInstDescr();
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("MX200 COM 1:9600,N,8,1"));
        // Another instrument: the port is opened again with its profile.
        h.CInstr->setEditText("V-002");
        h.TraeInstDescr();
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("EQ4HP COM 1:9600,N,8,1"));
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(CapturaDeHoja(h), h.findChild<CapturaSerie*>());
        QCOMPARE(h.findChildren<CapturaSerie*>().size(), 1);
        const PasoLectura primero = h.OrdenLectura()[0];
        // Read with the new device's rule: a channel and a value apart by a blank are not one
        // number, and the raw text never reaches a cell.
        ins.Envia("1 12.5\r12.5 mm\r");
        QTRY_COMPARE(h.Paso(), 2);
        QCOMPARE(h.celdas().Celda(celda(primero).x(), celda(primero).y()), QStringLiteral("12.5 mm"));
        QCOMPARE(h.RechazosCaptura(), 1);
        QTRY_COMPARE(mensajes, QStringList{QStringLiteral("1 12.5:") + Texto(3, 20) + u'\n' + Texto(3, 22)});
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("EQ4HP COM 1:9600,N,8,1\n1 ") + Texto(3, 23));
        QCOMPARE(h.Label1[25]->toolTip(), h.Label1[25]->text() + QStringLiteral(". ") + Texto(3, 26) +
                                              QStringLiteral(" 1 12.5:") + Texto(3, 20));
    }

    // Readings waiting from one instrument are never placed in a study of another: choosing
    // another instrument drops them and says how many; the new instrument's readings wait and
    // are placed alone.
    void cambioDeInstrumentoConLecturasEnEspera()
    {
        Instrumento uno, dos;
        carpeta->escribe("PUERTOS.VDK",
                         "1," + uno.ruta().toLocal8Bit() + "\r\n2," + dos.ruta().toLocal8Bit() + "\r\n");
        instrumento("V-004", "EQ4HP", 2);
        KemEstuL h(g, db, AperturaDe(g));
        prepara(h, "V-001");
        const QVector<PasoLectura> orden = h.OrdenLectura();
        h.SSTab1->setCurrentIndex(0); // the header: readings wait
        for (int i = 0; i < 3; ++i)
            uno.Envia("1 " + lectura(i).toLatin1() + "\r");
        QTRY_COMPARE(h.LecturasEnEspera(), 3);

        h.CInstr->setEditText("V-004");
        h.TraeInstDescr();
        QCOMPARE(h.LecturasEnEspera(), 0);
        QCOMPARE(h.LecturasDescartadas(), 3);
        const QString descartadas =
            QStringLiteral("3 ") + Texto(3, 24) + QStringLiteral(" V-001 ") + Texto(3, 25);
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("EQ4HP COM 2:9600,N,8,1\n") + descartadas);
        QTRY_VERIFY(!uno.Abierto());
        uno.Envia("1 99.9\r"); // the old port is closed: nothing of it comes in

        for (int i = 10; i < 12; ++i)
            dos.Envia(lectura(i).toLatin1() + "\r");
        QTRY_COMPARE(h.LecturasEnEspera(), 2);
        // Looking the same instrument up again keeps what waits.
        h.TraeInstDescr();
        QCOMPARE(h.LecturasEnEspera(), 2);
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("EQ4HP COM 2:9600,N,8,1\n2 ") + Texto(0, 48) +
                                           QStringLiteral("; ") + descartadas);
        const QString capturas = qEnvironmentVariable("KEM_CAPTURAS"); // screenshots: KEM_CAPTURAS=<folder>
        if (!capturas.isEmpty()) {
            QDir().mkpath(capturas);
            h.resize(900, 640);
            h.show();
            QVERIFY(QTest::qWaitForWindowExposed(&h));
            h.grab().save(capturas + "/captura-cambio-instrumento.png");
            h.hide();
        }

        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.LecturasEnEspera(), 0);
        // One more from the new instrument lands after them, and nothing else did.
        dos.Envia(lectura(12).toLatin1() + "\r");
        QTRY_COMPARE(h.celdas().Celda(celda(orden[2]).x(), celda(orden[2]).y()), lectura(12));
        for (int i = 0; i < 12; ++i) {
            const QPoint c = celda(orden[i]);
            QCOMPARE(h.celdas().Celda(c.x(), c.y()), i < 3 ? lectura(10 + i) : QString());
        }
        QVERIFY(mensajes.isEmpty());
    }

    // No reading is lost or overwritten: readings wait while the header is shown or a box is up
    // (the port is still read), the order and cursor survive a tab round trip, and a full grid
    // refuses further readings without touching the cells or the computed results.
    void ningunaLecturaSePierde()
    {
        Instrumento ins;
        mapa(ins.ruta());
        KemEstuL h(g, db, AperturaDe(g));
        prepara(h, "V-001");
        CapturaSerie* captura = CapturaDeHoja(h);
        QVERIFY(captura);
        captura->PonEsperaMs(100);
        const QVector<PasoLectura> orden = h.OrdenLectura();
        const auto valor = [&](int i) {
            const QPoint c = celda(orden[i]);
            return h.celdas().Celda(c.x(), c.y());
        };
        const auto envia = [&](int i) { ins.Envia("1 " + lectura(i).toLatin1() + "\r"); };
        const auto espera = [](const std::function<bool()>& listo) {
            QElapsedTimer t;
            t.start();
            while (!listo() && t.elapsed() < 5000)
                QTest::qWait(5);
            return listo();
        };

        for (int i = 0; i < 3; ++i) {
            envia(i);
            QTRY_COMPARE(h.Paso(), i + 2);
        }
        // The header tab: readings wait, in order, and are placed on coming back; the order is the same.
        h.SSTab1->setCurrentIndex(0);
        envia(3);
        envia(4);
        QTRY_COMPARE(h.LecturasEnEspera(), 2);
        QVERIFY(h.Label1[25]->text().endsWith(QStringLiteral("\n2 ") + Texto(0, 48)));
        QVERIFY(valor(3).isEmpty());
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.LecturasEnEspera(), 0);
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("MX200 COM 1:9600,N,8,1"));
        for (int i = 0; i < 12; ++i) {
            const PasoLectura& p = h.OrdenLectura()[i];
            QVERIFY(p.operador == orden[i].operador && p.parte == orden[i].parte &&
                    p.intento == orden[i].intento);
        }
        for (int i = 0; i < 5; ++i)
            QCOMPARE(valor(i).toDouble(), lectura(i).toDouble());
        QCOMPARE(h.Paso(), 6);
        QCOMPARE(QPoint(h.Table2->FilaActual(), h.Table2->ColumnaActual()), celda(orden[5]));

        // A box of the worksheet: the readings sent meanwhile wait and come after it.
        int durante = -1;
        Dialogos::PonRespondedor([&](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            if (p.texto == Texto(0, 8)) {
                envia(5);
                envia(6);
                espera([&] { return h.LecturasEnEspera() == 2; });
                durante = h.LecturasEnEspera();
            }
            return QMessageBox::Ok;
        });
        h.BGuardar->setEnabled(true);
        h.BGuardar_Click(); // no study number: a box
        QCOMPARE(durante, 2);
        QVERIFY(valor(5).isEmpty());
        QTRY_COMPARE(valor(6).toDouble(), lectura(6).toDouble());
        QCOMPARE(valor(5).toDouble(), lectura(5).toDouble());

        // The capture's own box (a message without its terminator): the port is still read.
        qsizetype enEsperaDurante = -1;
        Dialogos::PonRespondedor([&](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            if (p.texto.contains(Texto(3, 2))) {
                envia(8);
                envia(9);
                // Bytes read while the box is up start the silence again: then both are in.
                espera([&] {
                    return captura->espera().isActive() && captura->puerto().enEspera() == 0 &&
                           captura->parcial().isEmpty();
                });
                enEsperaDurante = captura->puerto().enEspera();
            }
            return QMessageBox::Ok;
        });
        ins.Envia("1 " + lectura(7).toLatin1());
        QTRY_COMPARE(valor(9).toDouble(), lectura(9).toDouble());
        QCOMPARE(enEsperaDurante, 0);
        QCOMPARE(valor(7).toDouble(), lectura(7).toDouble());
        QCOMPARE(valor(8).toDouble(), lectura(8).toDouble());
        Dialogos::PonRespondedor([this](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            return respuestas.isEmpty() ? QMessageBox::Ok : respuestas.takeFirst();
        });

        // The last two cells, then a gauge that keeps sending: refused, the cells and results stay.
        envia(10);
        envia(11);
        QTRY_COMPARE(valor(11).toDouble(), lectura(11).toDouble());
        h.BCalculo_Click();
        QVERIFY(h.BGuardar->isEnabled());
        for (int i = 0; i < 3; ++i)
            envia(20 + i);
        QTRY_COMPARE(h.LecturasRechazadas(), 3);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(valor(i).toDouble(), lectura(i).toDouble());
        QVERIFY(h.BGuardar->isEnabled());
        QVERIFY(h.Label1[25]->text().endsWith(QStringLiteral("\n3 ") + Texto(0, 49)));
        // Stepping back is the user's choice: that cell takes the next reading.
        h.BAleaPrev_Click();
        const int paso = h.Paso();
        envia(30);
        QTRY_COMPARE(valor(paso - 1).toDouble(), lectura(30).toDouble());
        QCOMPARE(h.LecturasRechazadas(), 0);
        envia(31);
        QTRY_COMPARE(h.LecturasRechazadas(), 1);
    }

    // A load cell writes into column 1 of the current row; the cursor stays.
    void columnaUno()
    {
        Instrumento ins;
        mapa(ins.ruta());
        KemEstuL h(g, db, AperturaDe(g));
        prepara(h, "V-003");
        const QPoint c = celda(h.OrdenLectura()[0]);
        const QString antes = h.celdas().Celda(c.x(), c.y());
        ins.Envia("@BCD\r");
        QTRY_COMPARE(h.celdas().Celda(c.x(), mr::kColRotulo), QStringLiteral("11452.5856"));
        QCOMPARE(h.Paso(), 1);
        QCOMPARE(h.celdas().Celda(c.x(), c.y()), antes);
    }

    // An instrument without a connection leaves capture manual and the shared state without one.
    void instrumentoManual()
    {
        Instrumento ins;
        mapa(ins.ruta());
        instrumento("V-010", "", 0);
        KemEstuL h(g, db, AperturaDe(g));
        // A new worksheet has no instrument chosen (not the first of the list with its port closed).
        QCOMPARE(h.CInstr->currentText().trimmed(), QString());
        QCOMPARE(h.CInstr->count(), 4);
        prepara(h, "V-001");
        QVERIFY(!Adquisicion().ConexActual.isEmpty());
        // A reading waits while the header is shown.
        h.SSTab1->setCurrentIndex(0);
        ins.Envia("1 " + lectura(0).toLatin1() + "\r");
        QTRY_COMPARE(h.LecturasEnEspera(), 1);

        // The instrument without a connection closes the port and drops what waits.
        h.CInstr->setEditText("V-010");
        h.TraeInstDescr();
        QCOMPARE(h.Label1[25]->text(), Texto(0, 19) + QStringLiteral("\n1 ") + Texto(3, 24) +
                                           QStringLiteral(" V-001 ") + Texto(3, 25));
        QVERIFY(Adquisicion().ConexActual.isEmpty());
        QCOMPARE(h.LecturasEnEspera(), 0);
        QTRY_VERIFY(!ins.Abierto()); // nobody reads the line: what the device sends is lost
        ins.Envia("1 12.4555\r");
        h.SSTab1->setCurrentIndex(1);
        for (const PasoLectura& p : h.OrdenLectura())
            QCOMPARE(h.celdas().Celda(celda(p).x(), celda(p).y()), QString());
        QCOMPARE(h.LecturasEnEspera(), 0);

        // Choosing the instrument again opens its port again.
        h.CInstr->setEditText("V-001");
        h.TraeInstDescr();
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("MX200 COM 1:9600,N,8,1"));
        QTRY_VERIFY(ins.Abierto());
    }

    // Twenty thousand lines of line noise: counted on the capture label with one box for the
    // capture session, read while that box is up; what was valid waits and is placed after it.
    void ruidoSinCajas()
    {
        Instrumento ins;
        mapa(ins.ruta());
        KemEstuL h(g, db, AperturaDe(g));
        prepara(h, "V-001");
        QByteArray datos;
        QStringList validas;
        int esperado = 0;
        std::mt19937 azar(14);
        for (int i = 0; i < 20000; ++i) {
            QByteArray linea;
            for (int k = 11 + int(azar() % 20); k > 0; --k) // the 8 characters of the value, at least
                linea.append(char(32 + azar() % 224));
            if (i % 5000 == 0)
                linea = "1 " + lectura(i / 5000).toLatin1(); // a few good readings among the noise
            datos += linea + '\r';
            const ResultadoLectura r =
                LeeInstrumento(Adquisicion(), {QString::fromLatin1(linea)}, QTime(12, 0));
            esperado += int(r.avisos.size());
            for (const EscrituraLectura& e : r.escrituras)
                validas.append(e.valor);
        }
        QVERIFY(esperado > 19000);
        QCOMPARE(validas.size(), 4);

        int cajas = 0, conLaCaja = -1;
        Dialogos::PonRespondedor([&](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            ++cajas;
            QElapsedTimer t;
            t.start();
            while (h.RechazosCaptura() < esperado && t.elapsed() < 15000)
                QTest::qWait(5);
            conLaCaja = h.RechazosCaptura();
            return QMessageBox::Ok;
        });
        std::thread instrumento = ins.EnviaAparte(datos);
        QTRY_COMPARE_WITH_TIMEOUT(h.RechazosCaptura(), esperado, 15000);
        instrumento.join();
        QCOMPARE(conLaCaja, esperado);
        QCOMPARE(cajas, 1);
        QVERIFY(mensajes.first().endsWith(u'\n' + Texto(3, 22)));
        QVERIFY(h.Label1[25]->text().contains(QString::number(esperado) + u' ' + Texto(3, 23)));
        QTRY_COMPARE(h.LecturasEnEspera(), 0);
        QVERIFY(EnSusCeldas(h, validas, 4));
    }

    // A profile that is not there: the message and a manual worksheet.
    void perfilQueNoEsta()
    {
        instrumento("V-009", "NOHAY", 1);
        KemEstuL h(g, db, AperturaDe(g));
        h.CInstr->setEditText("V-009");
        h.TraeInstDescr();
        QCOMPARE(h.Label1[25]->text(), QStringLiteral("NOHAY ") + Texto(3, 3));
        QCOMPARE(mensajes, QStringList{QStringLiteral("NOHAY ") + Texto(3, 3)});
    }

    // A device that is not there: one box for one opening. The box takes the focus from the
    // instrument box; leaving that box unchanged opens nothing again, changed it opens the new one.
    void unAvisoPorApertura()
    {
        mapa("/dev/no-existe-kem");
        KemEstuL h(g, db, AperturaDe(g));
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        // Every box is a real modal window for a moment, as on the desktop.
        Dialogos::PonRespondedor([this, &h](const Dialogos::Peticion& p) {
            mensajes.append(p.texto);
            QMessageBox caja(QMessageBox::Warning, QString(), p.texto, QMessageBox::Ok, &h);
            QTimer::singleShot(50, &caja, &QDialog::accept);
            caja.exec();
            return p.texto == Texto(0, 45) ? QMessageBox::Discard : QMessageBox::Ok;
        });
        auto enLaCaja = [&] {
            h.activateWindow();
            QTRY_VERIFY(h.isActiveWindow());
            h.CInstr->setFocus();
            QTRY_VERIFY(h.CInstr->lineEdit()->hasFocus());
        };

        enLaCaja();
        h.CInstr->setEditText("V-001");
        Q_EMIT h.CInstr->activated(0);
        QCOMPARE(mensajes, QStringList{"MX200" + Texto(3, 5)});
        QVERIFY2(h.Label1[25]->text().startsWith("MX200 COM 1:9600,N,8,1 68 " + Texto(3, 11) +
                                                 " (/dev/no-existe-kem: "),
                 qPrintable(h.Label1[25]->text()));

        enLaCaja();
        h.Text1[15]->setFocus();
        QCOMPARE(mensajes.size(), 1);

        enLaCaja();
        h.CInstr->setEditText("V-002");
        h.Text1[15]->setFocus();
        QCOMPARE(mensajes.size(), 2);
        QVERIFY2(h.Label1[25]->text().startsWith("EQ4HP COM 1:9600,N,8,1 68 "),
                 qPrintable(h.Label1[25]->text()));

        // Exit straight from the instrument box: no port box in its way, only the unsaved question.
        enLaCaja();
        QTest::mouseClick(h.BSalir, Qt::LeftButton);
        QCOMPARE(mensajes.size(), 3);
        QCOMPARE(mensajes.last(), Texto(0, 45));
        QTRY_VERIFY(!h.isVisible());
    }

    // The simulator program feeds a worksheet through its own pseudo-terminal.
    void conElSimulador()
    {
        QProcess sim;
        sim.start(QStringLiteral(KEM_SIMULA), {"-i", "30", "-n", "5", "-t", "13", "MX200"});
        QVERIFY(sim.waitForStarted());
        QTRY_VERIFY(sim.canReadLine());
        const QString ruta = QString::fromLocal8Bit(sim.readLine()).trimmed();
        QVERIFY2(ruta.startsWith("/dev/pts/"), qPrintable(ruta));
        mapa(ruta);
        {
            KemEstuL h(g, db, AperturaDe(g));
            prepara(h, "V-001");
            QTRY_COMPARE_WITH_TIMEOUT(h.Paso(), 6, 5000);
            // Each reading the simulator announces is in its cell.
            QByteArray bitacora;
            QTRY_VERIFY((bitacora += sim.readAllStandardError()).count("-> ") == 5);
            QVERIFY(EnSusCeldas(h, Anunciadas(bitacora), 5));
        }
        // The simulator ends once the worksheet has closed its port.
        QVERIFY(sim.waitForFinished(3000));
        QCOMPARE(sim.exitCode(), 0);

        // A gauge that keeps sending past the full grid: the 12 cells keep the first 12 readings,
        // the rest are refused, and the computed study can be saved.
        QProcess rafaga;
        rafaga.start(QStringLiteral(KEM_SIMULA), {"-i", "10", "-n", "30", "-t", "13", "MX200"});
        QVERIFY(rafaga.waitForStarted());
        QTRY_VERIFY(rafaga.canReadLine());
        mapa(QString::fromLocal8Bit(rafaga.readLine()).trimmed());
        {
            KemEstuL h(g, db, AperturaDe(g));
            h.Text1[0]->setText("SIM-1");
            prepara(h, "V-001");
            QTRY_COMPARE_WITH_TIMEOUT(h.LecturasRechazadas(), 18, 5000);
            const QStringList enviadas = Anunciadas(rafaga.readAllStandardError());
            QCOMPARE(enviadas.size(), 30);
            QVERIFY(EnSusCeldas(h, enviadas, 12));
            h.BCalculo_Click();
            QVERIFY(h.BGuardar->isEnabled());
            h.BGuardar_Click();
            QVERIFY(!h.Modificada());
            QVERIFY(ExisteRegistro(db, "ESTU", "ESTUNUMER", "SIM-1"));
        }
        QVERIFY(rafaga.waitForFinished(3000));
    }

    // A 3 x 10 x 3 worksheet on screen with its instrument and the readings tab open.
    // The port opens last, with no event processed after it.
    void hojaGrande(KemEstuL& h)
    {
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        h.Text1[14]->setText("3");
        h.Text1[15]->setText("10");
        h.Text1[16]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        h.CInstr->setEditText("V-001");
        h.TraeInstDescr();
    }

    // Runs 'envia', then the event loop until 'n' cells changed, while a 10 ms timer measures the
    // gaps of the event loop. Gives the time taken and the longest gap, in ms.
    QPair<qint64, qint64> rafaga(KemEstuL& h, int n, const std::function<void()>& envia)
    {
        QTimer tic;
        tic.setInterval(10);
        qint64 anterior = 0, mayor = 0;
        QElapsedTimer t;
        connect(&tic, &QTimer::timeout, this, [&] {
            const qint64 ahora = t.elapsed();
            mayor = std::max(mayor, ahora - anterior);
            anterior = ahora;
        });
        // A reading either lands in a cell or is refused by the full grid.
        int escritas = 0;
        const int rechazadasAntes = h.LecturasRechazadas();
        const auto c =
            connect(h.Table2->modelo(), &QAbstractItemModel::dataChanged, this, [&] { ++escritas; });
        const auto hechas = [&] { return escritas + h.LecturasRechazadas() - rechazadasAntes; };
        t.start();
        tic.start();
        envia();
        QElapsedTimer limite;
        limite.start();
        while (hechas() < n && limite.elapsed() < 20000)
            QTest::qWait(1);
        const qint64 total = t.elapsed();
        QTest::qWait(30);
        disconnect(c);
        return {hechas() == n ? total : -1, mayor};
    }

    // Not a timed test: prints how long a reading takes to reach its cell and how long the event
    // loop is held during a burst of 1000 messages, written here and played by the simulator.
    void medicion()
    {
        Instrumento ins;
        mapa(ins.ruta());
        QPair<qint64, qint64> directa, simulada;
        QVector<double> latencias, hastaPintar;
        {
            KemEstuL h(g, db, AperturaDe(g));
            hojaGrande(h);
            // From the terminator written to the cell changed, and to the grid painted with it.
            QElapsedTimer reloj;
            qint64 llegada = -1, pintado = -1;
            const auto c = connect(h.Table2->modelo(), &QAbstractItemModel::dataChanged, this,
                                   [&] { llegada = reloj.nsecsElapsed(); });
            Pintura pintura([&] {
                if (llegada >= 0 && pintado < 0)
                    pintado = reloj.nsecsElapsed();
            });
            h.Table2->derecha()->viewport()->installEventFilter(&pintura);
            for (int i = 0; i < 50; ++i) {
                ins.Envia("1 " + lectura(i).toLatin1());
                QTest::qWait(5);
                llegada = pintado = -1;
                reloj.start();
                ins.Envia("\r");
                QTRY_VERIFY(llegada >= 0 && pintado >= 0);
                latencias.append(llegada / 1e6);
                hastaPintar.append(pintado / 1e6);
            }
            disconnect(c);
            h.Table2->derecha()->viewport()->removeEventFilter(&pintura);
            std::sort(latencias.begin(), latencias.end());
            std::sort(hastaPintar.begin(), hastaPintar.end());

            // The 40 cells left take the first readings; the full grid refuses the rest.
            QByteArray datos;
            for (int i = 0; i < 1000; ++i)
                datos += "1 " + lectura(i % 90).toLatin1() + "\r";
            directa = rafaga(h, 1000, [&] { ins.Envia(datos); });
            QVERIFY(directa.first >= 0);
        }
        {
            QProcess sim;
            sim.start(QStringLiteral(KEM_SIMULA), {"-i", "0", "-n", "1000", "-t", "13", "MX200"});
            QVERIFY(sim.waitForStarted());
            QTRY_VERIFY(sim.canReadLine());
            mapa(QString::fromLocal8Bit(sim.readLine()).trimmed());
            KemEstuL h(g, db, AperturaDe(g));
            hojaGrande(h); // the simulator starts once the port is open
            simulada = rafaga(h, 1000, [] {});
            sim.kill();
            sim.waitForFinished();
        }
        QVERIFY(mensajes.isEmpty());
        qInfo("terminator to cell: median %.2f ms, max %.2f ms; to the grid painted: median %.2f ms, max "
              "%.2f ms "
              "(50 readings)",
              latencias[latencias.size() / 2], latencias.last(), hastaPintar[hastaPintar.size() / 2],
              hastaPintar.last());
        qInfo("burst of 1000 messages written: %lld ms, longest gap of a 10 ms timer %lld ms", directa.first,
              directa.second);
        qInfo("burst of 1000 messages from kemsimula: %lld ms, longest gap of a 10 ms timer %lld ms",
              simulada.first, simulada.second);
    }

    // The port map window: the four ports, a warning for a changed device that is not there, the
    // file replaced.
    void mapaDePuertos()
    {
        Instrumento ins;
        {
            // Devices the user did not touch are not checked, whether from the file or the defaults.
            carpeta->escribe("PUERTOS.VDK", "3,/dev/no-existe-kem3\r\n");
            FrmPuertos f(g);
            f.cboRuta[2]->setEditText("/dev/otro");
            f.cboRuta[2]->setEditText(" /dev/ttyS1 "); // back to its default
            f.cmdActualizar_Click();
            f.cmdAceptar_Click();
            QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join('|')));
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(RutaDePuerto(3, g.RutaConfig + kArchivoPuertos), QStringLiteral("/dev/no-existe-kem3"));
        }
        carpeta->escribe("PUERTOS.VDK", "3,/dev/ttyUSB0\r\n7,/dev/ttyACM9\r\n");
        FrmPuertos f(g);
        QCOMPARE(f.windowTitle(), Texto(71, 0));
        QCOMPARE(f.cboRuta[1]->currentText(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(f.cboRuta[3]->currentText(), QStringLiteral("/dev/ttyUSB0"));
        f.cboRuta[1]->setEditText(ins.ruta());
        f.cboRuta[2]->setEditText(" /dev/no-existe-kem ");
        f.cboRuta[4]->setEditText("");

        respuestas = {QMessageBox::Cancel};
        f.cmdAceptar_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith(Texto(71, 5) + '\n'));
        QVERIFY(mensajes[0].contains("2: /dev/no-existe-kem"));
        QVERIFY(!mensajes[0].contains("1: "));
        QVERIFY(!mensajes[0].contains("3: "));
        QCOMPARE(carpeta->lee("PUERTOS.VDK"), QByteArray("3,/dev/ttyUSB0\r\n7,/dev/ttyACM9\r\n"));
        QCOMPARE(f.result(), int(QDialog::Rejected));

        f.cmdAceptar_Click(); // OK keeps it anyway (an adapter not plugged in)
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const QString archivo = g.RutaConfig + kArchivoPuertos;
        QCOMPARE(carpeta->lee("PUERTOS.VDK"),
                 "1," + ins.ruta().toLocal8Bit() +
                     "\r\n2,/dev/no-existe-kem\r\n3,/dev/ttyUSB0\r\n7,/dev/ttyACM9\r\n");
        QCOMPARE(RutaDePuerto(1, archivo), ins.ruta());
        QCOMPARE(RutaDePuerto(4, archivo), QStringLiteral("/dev/ttyS3"));
        QCOMPARE(RutaDePuerto(7, archivo), QStringLiteral("/dev/ttyACM9"));

        // The main menu opens it.
        Kem k(g);
        QVERIFY(k.Item("MUPuertos")->isEnabled());
    }
};

QTEST_MAIN(PruebaCapturaHoja)
#include "prueba_capturahoja.moc"
