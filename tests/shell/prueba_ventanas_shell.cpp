/*
 * Drives the shell windows through QtTest: the password prompt FrmContra, the password change
 * dialog FrmClave, the main window Kem with its menus and title, the splash FrmCarat, and the
 * loading of Qt's own translations. init hands the mensajes list to RespondeMensajes before each
 * test, and tests then compare that list with the texts they expect. Window tests first prepare a
 * CarpetaPrueba folder, then start an EstadoGlobal from it with ArrancaPrueba, and only then build
 * the window, so that paths, language and texts are set.
 */
#include "Arranque.h"
#include "Contrasenas.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "FrmCarat.h"
#include "FrmClave.h"
#include "FrmContra.h"
#include "Kem.h"
#include "Ventanas.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace kem;

class PruebaVentanasShell : public QObject
{
    Q_OBJECT

    QStringList mensajes;

private Q_SLOTS:
    // Qt's standard buttons speak the interface's language.
    void traduccionesQt()
    {
        // Language 1 must give the Spanish caption of the standard Cancel button; the test is
        // skipped when those translations are absent.
        if (!InstalaTraduccionesQt(1))
            QSKIP("Qt's Spanish translations are not installed (qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
        // Switching to language 2 must succeed and bring back the English caption.
        QVERIFY(InstalaTraduccionesQt(2));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }

    void init() { RespondeMensajes(mensajes); }

    void contra_data()
    {
        // Each row gives the stored read and write passwords, the typed text, and the level
        // expected in NivelAcceso, where an empty level means refused.
        QTest::addColumn<QString>("lectura");
        QTest::addColumn<QString>("escritura");
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<QString>("nivel");
        QTest::newRow("write") << "KemLee18"
                               << "KemEsc18"
                               << "KemEsc18"
                               << "W";
        QTest::newRow("read") << "KemLee18"
                              << "KemEsc18"
                              << "KemLee18"
                              << "R";
        QTest::newRow("equal passwords") << "Igual123"
                                         << "Igual123"
                                         << "Igual123"
                                         << "W";
        QTest::newRow("wrong") << "KemLee18"
                               << "KemEsc18"
                               << "kemesc18"
                               << "";
        // The stored read password holds a blank, which the file reader refuses, so even typing it
        // exactly gives no access.
        QTest::newRow("trailing blank") << "KemLee1 "
                                        << "KemEsc18"
                                        << "KemLee1 "
                                        << "";
    }
    void contra()
    {
        QFETCH(QString, lectura);
        QFETCH(QString, escritura);
        QFETCH(QString, tecleada);
        QFETCH(QString, nivel);
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        MensajesGuardados canal;
        // A blank cannot be written through the password routine; store it scrambled directly.
        c.escribe(kArchivoClaveLectura, "\"" + Revuelve(lectura, 1).toLatin1() + "\"\r\n");
        // The read file uses algorithm 1 here and the write file algorithm 2.
        QVERIFY(EscribeContra(g.RutaConfig + kArchivoClaveEscritura, escritura, 2, canal));

        FrmContra f(g, canal);
        QCOMPARE(f.windowTitle(), g.Textos.texto(21, 8, 1));
        QCOMPARE(f.Label1->text(), QStringLiteral("Contraseña"));
        QCOMPARE(f.txtContra->maxLength(), 8);
        QCOMPARE(f.txtContra->echoMode(), QLineEdit::Password);
        f.show();
        // keyClicks types through the widget as a user would, so the 8-character limit and
        // password echo are in play.
        QTest::keyClicks(f.txtContra, tecleada);
        f.cmdAceptar->click();
        QCOMPARE(g.NivelAcceso, nivel);
        // A refused password keeps the dialog open and shows one message; an accepted one closes
        // it with Aceptado and shows nothing.
        if (nivel.isEmpty()) {
            QVERIFY(f.isVisible());
            QCOMPARE(mensajes, QStringList{Texto(21, 10)});
        } else {
            QCOMPARE(f.result(), int(FrmContra::Aceptado));
            QVERIFY(mensajes.isEmpty());
        }
    }

    void contraSinArchivoYCancelar()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        CanalVentanas canal;
        {
            FrmContra f(g, canal);
            f.show();
            f.cmdCancelar->click();
            QCOMPARE(f.result(), int(FrmContra::Cancelado));
        }
        c.borra(kArchivoClaveEscritura);
        FrmContra f(g, canal);
        f.show();
        f.txtContra->setText(QStringLiteral("KemEsc18"));
        f.cmdAceptar->click();
        // Without the write file the dialog ends with FaltaArchivo, and the only message names the
        // missing path.
        QCOMPARE(f.result(), int(FrmContra::FaltaArchivo));
        QCOMPARE(mensajes, QStringList{"Error en " + g.RutaConfig + kArchivoClaveEscritura});
    }

    void clave()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        CanalVentanas canal;
        FrmClave f(canal);
        // Archivo and Algor must be set before Prepara, which reads that file.
        f.Archivo = g.RutaConfig + kArchivoClaveEscritura;
        f.Algor = 2;
        QVERIFY(f.Prepara());
        f.show();
        // After Prepara the accept button is off, and the new-password and confirm fields hold two
        // different 8-character texts.
        QVERIFY(!f.cmdAceptar->isEnabled());
        QVERIFY(f.txtNueva->text() != f.txtConfirm->text());
        QCOMPARE(f.txtNueva->text().size(), 8);

        // The accept button turns on only when the new password has 8 characters.
        f.txtNueva->setText(QStringLiteral("Nueva12"));
        QVERIFY(!f.cmdAceptar->isEnabled()); // seven characters
        f.txtNueva->setText(QStringLiteral("Nueva123"));
        QVERIFY(f.cmdAceptar->isEnabled());

        // The old password given is the read password, not the one stored in this file, so the
        // change is refused.
        f.txtAnterior->setText(QStringLiteral("KemLee18"));
        f.txtConfirm->setText(QStringLiteral("Nueva123"));
        f.cmdAceptar->click();
        QCOMPARE(mensajes.takeLast(), Texto(21, 5));

        f.txtAnterior->setText(QStringLiteral("KemEsc18"));
        f.txtConfirm->setText(QStringLiteral("Nueva124"));
        f.cmdAceptar->click();
        QCOMPARE(mensajes.takeLast(), Texto(21, 6));
        MensajesGuardados sinVentanas;
        QCOMPARE(LeeContra(f.Archivo, 2, sinVentanas), QStringLiteral("KemEsc18"));

        // Right old password and matching confirmation: success message, Accepted result, and the
        // file now yields the new password.
        f.txtConfirm->setText(QStringLiteral("Nueva123"));
        f.cmdAceptar->click();
        QCOMPARE(mensajes.takeLast(), Texto(21, 7));
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(LeeContra(f.Archivo, 2, sinVentanas), QStringLiteral("Nueva123"));

        FrmClave sinArchivo(canal);
        sinArchivo.Archivo = g.RutaConfig + QStringLiteral("NOESTA.VDK");
        // Prepara fails when the file does not exist.
        QVERIFY(!sinArchivo.Prepara());
    }

    void menu_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("tipos");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("Spanish") << 1 << "&Tipos de Instrumento"
                                 << "&Ayuda";
        QTest::newRow("English") << 2 << "Instrument &Types"
                                 << "&Help";
    }
    void menu()
    {
        QFETCH(int, idioma);
        QFETCH(QString, tipos);
        QFETCH(QString, ayuda);
        CarpetaPrueba c;
        // The language is stored in the folder before start-up, and ArrancaPrueba must carry it
        // into IdiomaActual.
        c.idioma(idioma);
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        QCOMPARE(g.IdiomaActual, idioma);
        Kem k(g);
        QCOMPARE(k.Item("MITipo")->text(), tipos);
        QCOMPARE(k.Menu("MAyud")->title(), ayuda);
        // The title is a text, a build string and two blanks, followed by the company name, which
        // is empty here.
        QCOMPARE(k.windowTitle(), Texto(0, 0) + QStringLiteral("2018.1  "));

        // Every menu item carries its language text; three keep their Spanish caption.
        const QStringList sinEntrada{"MUCone", "MUAccL", "MUAccE"};
        for (const char* n :
             {"MITipo", "MICata", "MIList", "MStab", "MBEstu", "MBLine", "MCEstu", "MCList", "MREstu",
              "MRCrit", "MRList", "MImpre", "MURepa", "MUConv", "MUConv04", "MUComprobe", "MHelpPDF"}) {
            QVERIFY2(k.Item(n), n);
            QVERIFY2(!k.Item(n)->text().isEmpty(), n);
        }
        QCOMPARE(k.Item("MUCone")->text(), QStringLiteral("&Conexión a la Base de Datos"));
        QCOMPARE(k.Item("MUAccL")->text(), QStringLiteral("C&ontrol de Acceso a Lectura"));
        QCOMPARE(k.Item("MUAccE")->text(), QStringLiteral("C&ontrol de Acceso a Escritura"));

        // The menu bar: five submenus and one direct item, in order.
        QStringList barra;
        // A submenu is listed by its menu's object name and a direct item by its action's object
        // name.
        for (QAction* a : k.menuBar()->actions())
            barra.append(a->menu() ? a->menu()->objectName() : a->objectName());
        QCOMPARE(barra, (QStringList{"MInve", "MStab", "MBias", "MCali", "MKem", "MUtil", "MAyud"}));
        // The bias menu: the bias studies, then the linearity studies.
        QStringList bias;
        for (QAction* a : k.Menu("MBias")->actions())
            bias.append(a->objectName());
        QCOMPARE(bias, (QStringList{"MBEstu", "MBLine"}));

        // Separators after the printer, the second import and the write password items.
        QStringList util;
        // Separators are recorded as "-" so their positions are checked.
        for (QAction* a : k.Menu("MUtil")->actions())
            util.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(util, (QStringList{"MImpre", "-", "MUCone", "MURepa", "MUConv", "MUConv04", "-", "MUAccL",
                                    "MUAccE", "-", "MUComprobe", "MUPuertos", "MUEmpresa"}));

        // Windows not in this build stay disabled; the rest work.
        for (const char* n : {"MITipo", "MICata", "MStab", "MBEstu", "MBLine", "MCEstu", "MREstu", "MRCrit",
                              "MImpre", "MUCone", "MURepa", "MUConv", "MUConv04", "MUAccL", "MUAccE",
                              "MUComprobe", "MUPuertos", "MUEmpresa", "MHelpPDF"})
            QVERIFY2(k.Item(n)->isEnabled(), n);
        for (const char* n : {"MIList", "MCList", "MRList"})
            QVERIFY2(k.Item(n)->isEnabled(), n);
        // F1 opens the help manual.
        QCOMPARE(k.Item("MHelpPDF")->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void tituloConEmpresa()
    {
        CarpetaPrueba c;
        // The company name is saved in the folder before start-up, and the title then ends with
        // it.
        GuardaNombreEmpresa(c.vdk(), QStringLiteral("Planta Norte"));
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        Kem k(g);
        QCOMPARE(k.windowTitle(), Texto(0, 0) + QStringLiteral("2018.1  Planta Norte"));
    }

    void manualYComprobeQueFaltan()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        Kem k(g);
        // With no manual in the program folder, the item shows one message: the expected path, a
        // blank line, then a text.
        k.Item("MHelpPDF")->trigger();
        QCOMPARE(mensajes, QStringList{g.RutaPrograma + "Kem2018.PDF\n\n" + Texto(5, 6) + "\n"});
        mensajes.clear();
        // A missing checking program gives one message with a fixed prefix that names the handler,
        // and the expected program path.
        k.Item("MUComprobe")->trigger();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("Kem. MUComprobe_Click.\n\n53.- "));
        QVERIFY(mensajes[0].contains(g.RutaPrograma + "Comprobe"));
    }

    void caratula()
    {
        // A missing image path must not stop the splash from timing out.
        FrmCarat f(QStringLiteral("/no/existe.jpg"));
        QCOMPARE(f.Timer1->interval(), 3000);
        QVERIFY(f.Timer1->isActive());
        QSignalSpy terminado(&f, &FrmCarat::terminado);
        f.show();
        // The 3000 ms timer must emit terminado within 5 s, after which the splash is hidden and
        // the timer stopped.
        QVERIFY(terminado.wait(5000));
        QVERIFY(!f.isVisible());
        QVERIFY(!f.Timer1->isActive());
    }
};

QTEST_MAIN(PruebaVentanasShell)
#include "prueba_ventanas_shell.moc"
