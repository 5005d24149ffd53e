/*
 * Drives the chart print options dialog with simulated typing and clicks. It checks what the
 * dialog shows, how it corrects values, what it writes to the print options file and how it is
 * opened from the main menu. Each test starts from a fresh test folder and started global state,
 * so options saved by one test never reach the next. The shared printer is put back to portrait
 * because one test turns it to landscape. Failure messages are collected instead of shown, and
 * most tests expect none.
 */
#include "Arranque.h"
#include "Dialimpr.h"
#include "EstadoGlobal.h"
#include "Kem.h"
#include "Textos.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace kem;

namespace {

// The preview paints the chosen slot in this grey and the insides of the other slots in white.
const QRgb kGris = qRgb(128, 128, 128);
const QRgb kBlanco = qRgb(255, 255, 255);

// Replaces what a box holds, as typing over its selected text does.
void Escribe(QLineEdit* caja, const QString& texto)
{
    // Real key events are sent so the box reacts as it would to typing; with the text selected,
    // Backspace clears it and typed text replaces it.
    caja->setFocus();
    caja->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(caja, Qt::Key_Backspace);
    else
        QTest::keyClicks(caja, texto);
}

QStringList Campos(const Dialimpr& d, int i)
{
    // The fields come in the order height, top margin, width, left margin and line width, matching
    // the first, second, third, fourth and seventh values of a slot.
    const size_t k = size_t(i);
    return {d.Alto[k]->text(), d.MargSup[k]->text(), d.Ancho[k]->text(), d.MargIzq[k]->text(),
            d.Lineas[k]->text()};
}

// The colour of the preview at a point of the page given in percent of its width and height.
QRgb Vista(Dialimpr& d, double x, double y)
{
    const QImage img = d.Picture1->grab().toImage();
    const QRect p = d.Picture1->Pagina();
    // Percentages are taken of the page rectangle inside the widget, not of the whole widget: on
    // the 136-pixel-wide portrait page, x = 25 lands 34 pixels right of the page's left edge.
    return img.pixel(p.left() + int(p.width() * x / 100), p.top() + int(p.height() * y / 100));
}

} // namespace

class PruebaDialimpr : public QObject
{
    Q_OBJECT

    QStringList mensajes;
    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QPrinter impresora;

private Q_SLOTS:
    void init()
    {
        RespondeMensajes(mensajes);
        carpeta = std::make_unique<CarpetaPrueba>();
        g = EstadoGlobal();
        QVERIFY(ArrancaPrueba(*carpeta, g));
        impresora.setPageOrientation(QPageLayout::Portrait);
    }
    void cleanup()
    {
        Dialogos::PonRespondedor({});
        carpeta.reset();
    }

    void textos_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("Spanish") << 1
                                 << QStringList{"Opciones de Impresión de Gráficas",
                                                "Página",
                                                "Configurar",
                                                "Avanzar Hoja    ",
                                                "Tamaño y Color",
                                                "Blanco y Negro ",
                                                "Fondos de Color",
                                                "1a",
                                                "4a",
                                                "Aceptar"};
        QTest::newRow("English") << 2
                                 << QStringList{"Chart Print Options",
                                                "Page",
                                                "Setup",
                                                "Advance Page    ",
                                                "Size and Color",
                                                "Black and White ",
                                                "Color Backgrounds",
                                                "1st",
                                                "4th",
                                                "OK"};
    }
    void textos()
    {
        QFETCH(int, idioma);
        QFETCH(QStringList, esperados);
        // The language is stored in the folder, so the state is rebuilt and started again for the
        // dialog to use it.
        carpeta->idioma(idioma);
        g = EstadoGlobal();
        QVERIFY(ArrancaPrueba(*carpeta, g));
        Dialimpr d(g, impresora);
        QCOMPARE((QStringList{d.windowTitle(), d.Frame1->title(), d.bConfImpre->text(), d.Avanzar->text(),
                              d.Frame2->title(), d.ByN[3]->text(), d.Fondos[3]->text(), d.opnP[0]->text(),
                              d.opnP[3]->text(), d.bAceptar->text()}),
                 esperados);
    }

    // The run's record fills the window; only slot 1's fields are shown, options 1..count enabled.
    void carga()
    {
        g.OpcImpresion = OpcionesImpresion::Predeterminadas(3);
        g.OpcImpresion.avanzar = 0;
        // The second slot is height 40, top 30, width 80, left 10, not black and white,
        // backgrounds on and line width 2, as the checks below read it back.
        g.OpcImpresion.ranuras[1] = {40, 30, 80, 10, 0, 1, 2};
        Dialimpr d(g, impresora);
        d.show();
        QCOMPARE(d.TGra->text(), QStringLiteral("3"));
        QVERIFY(!d.Avanzar->isChecked());
        QCOMPARE(Campos(d, 1), (QStringList{"40", "30", "80", "10", "2"}));
        QVERIFY(!d.ByN[1]->isChecked());
        QVERIFY(d.Fondos[1]->isChecked());
        // The third slot keeps the three-chart preset: height 33 below a top margin of 66, the
        // bottom third of a full-width page.
        QCOMPARE(Campos(d, 2), (QStringList{"33", "66", "100", "0", "1"}));
        QVERIFY(d.opnP[0]->isChecked());
        QCOMPARE((QList<bool>{d.opnP[0]->isEnabled(), d.opnP[2]->isEnabled(), d.opnP[3]->isEnabled()}),
                 (QList<bool>{true, true, false}));
        QVERIFY(d.Alto[0]->isVisible());
        QVERIFY(!d.Alto[1]->isVisible());
        QVERIFY(!d.ByN[1]->isVisible());

        // Choosing the second option shows that slot's fields in place of the first slot's.
        QTest::mouseClick(d.opnP[1], Qt::LeftButton);
        QCOMPARE(d.Elegida(), 1);
        QVERIFY(d.Alto[1]->isVisible());
        QVERIFY(d.Fondos[1]->isVisible());
        QVERIFY(!d.Alto[0]->isVisible());
        QVERIFY(mensajes.isEmpty());
    }

    // Typing the charts per page: out-of-range counts are corrected, and the presets of the count
    // replace every slot, with black and white, no backgrounds and line width 1.
    void graficasPorPagina_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<int>("cuenta");
        QTest::addColumn<QStringList>("ranura2");
        QTest::newRow("7 becomes 4") << "7"
                                     << "4" << 4 << QStringList{"50", "0", "50", "50", "1"};
        QTest::newRow("0 becomes 1") << "0"
                                     << "1" << 1 << QStringList{"100", "0", "100", "0", "1"};
        QTest::newRow("2") << "2"
                           << "2" << 2 << QStringList{"50", "50", "100", "0", "1"};
        QTest::newRow("3") << "3"
                           << "3" << 3 << QStringList{"33", "33", "100", "0", "1"};
    }
    void graficasPorPagina()
    {
        // For a count of 4 the second slot's preset is height 50, top 0, width 50, left 50, the
        // top-right quarter; for 2 it is the lower half and for 3 the middle third.
        QFETCH(QString, escrito);
        QFETCH(QString, queda);
        QFETCH(int, cuenta);
        QFETCH(QStringList, ranura2);
        g.OpcImpresion = OpcionesImpresion::Predeterminadas(4);
        // Every slot starts away from any preset, so the checks can see all of them replaced.
        for (auto& r : g.OpcImpresion.ranuras)
            r = {30, 10, 40, 5, 0, 1, 3};
        Dialimpr d(g, impresora);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Choosing the third slot first shows that a count change moves the choice back to the
        // first option.
        QTest::mouseClick(d.opnP[2], Qt::LeftButton);

        Escribe(d.TGra, escrito);
        QCOMPARE(d.TGra->text(), queda);
        QCOMPARE(d.Cuenta(), cuenta);
        QCOMPARE(d.Elegida(), 0);
        QVERIFY(d.opnP[0]->isChecked());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(d.opnP[size_t(i)]->isEnabled(), i < cuenta);
        QCOMPARE(Campos(d, 1), ranura2);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(d.ByN[size_t(i)]->isChecked());
            QVERIFY(!d.Fondos[size_t(i)]->isChecked());
        }
        // Emptied, the box waits for a number and then shows the count again.
        Escribe(d.TGra, QString());
        QCOMPARE(d.Cuenta(), cuenta);
        d.Avanzar->setFocus();
        QCOMPARE(d.TGra->text(), queda);
    }

    // The preview keeps the slots on the page and writes the kept values back into the fields;
    // Aceptar stores what the preview shows.
    void vistaLimitaLosCampos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("height 10 raised to 20") << "Alto"
                                                << "10" << QStringList{"20", "0", "50", "0", "1"};
        QTest::newRow("top + height > 100") << "MargSup"
                                            << "70" << QStringList{"50", "50", "50", "0", "1"};
        QTest::newRow("top 95 lowered to 80, then to 50") << "MargSup"
                                                          << "95" << QStringList{"50", "50", "50", "0", "1"};
        QTest::newRow("width 150") << "Ancho"
                                   << "150" << QStringList{"50", "0", "100", "0", "1"};
        QTest::newRow("left + width > 100") << "MargIzq"
                                            << "70" << QStringList{"50", "0", "50", "50", "1"};
        QTest::newRow("not a number") << "Alto"
                                      << "abc" << QStringList{"20", "0", "50", "0", "1"};
        QTest::newRow("leading number") << "Alto"
                                        << "45%" << QStringList{"45", "0", "50", "0", "1"};
    }
    void vistaLimitaLosCampos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, escrito);
        QFETCH(QStringList, quedan);
        g.OpcImpresion = OpcionesImpresion::Predeterminadas(4);
        Dialimpr d(g, impresora);
        d.show();
        // The boxes are found by object name; the _1 suffix names the first slot's box, index 0.
        QLineEdit* caja = d.findChild<QLineEdit*>(campo + QStringLiteral("_1"));
        QVERIFY(caja);
        Escribe(caja, escrito);
        // Switching to the second slot is what triggers the correction here, before Aceptar is
        // pressed.
        QTest::mouseClick(d.opnP[1], Qt::LeftButton);
        // Examples: top 70 with height 50 passes 100, so the top drops to 50, and a left margin of
        // 70 with width 50 likewise drops to 50; "abc" ends at the minimum height of 20, as 10
        // does, and "45%" keeps its leading 45.
        QCOMPARE(Campos(d, 0), quedan);

        QTest::mouseClick(d.bAceptar, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        const OpcionesImpresion::Ranura& r = g.OpcImpresion.ranuras[0];
        // The stored floats are printed the way the boxes show them so the two lists compare as
        // text.
        const QStringList guardados{QString::number(double(r.alto)), QString::number(double(r.margenSup)),
                                    QString::number(double(r.ancho)), QString::number(double(r.margenIzq)),
                                    QString::number(r.anchoLineas)};
        QCOMPARE(guardados, quedan);
        // Reading the written file back must give the same four measures as the run's record.
        const OpcionesImpresion::Ranura l = LeeOpcionesImpresion(g.RutaConfig + kArchivoImpresion).ranuras[0];
        QCOMPARE((QList<float>{l.alto, l.margenSup, l.ancho, l.margenIzq}),
                 (QList<float>{r.alto, r.margenSup, r.ancho, r.margenIzq}));
    }

    // A value typed out of range waits (it may be the start of a longer number); Aceptar still keeps
    // the slot on the page.
    void fueraDeRangoEsperaHastaAceptar()
    {
        Dialimpr d(g, impresora);
        d.show();
        Escribe(d.Alto[0], QStringLiteral("10"));
        QCOMPARE(d.Alto[0]->text(), QStringLiteral("10"));
        QTest::mouseClick(d.bAceptar, Qt::LeftButton);
        // Height 10 is raised to the minimum of 20 on Aceptar, both in the box and in the stored
        // slot.
        QCOMPARE(d.Alto[0]->text(), QStringLiteral("20"));
        QCOMPARE(g.OpcImpresion.ranuras[0].alto, 20.0f);
        // The file opens with the two header lines, then the first slot's height 20, top 0, width
        // 100 and left 0, each written as a number between spaces and ending in CR LF.
        QVERIFY(carpeta->lee(kArchivoImpresion).startsWith(" 1 \r\n 1 \r\n 20 \r\n 0 \r\n 100 \r\n 0 \r\n"));
    }

    // The page follows the printer's orientation; the chosen slot is grey, the others outlined.
    void vistaDeLaPagina()
    {
        g.OpcImpresion = OpcionesImpresion::Predeterminadas(4);
        Dialimpr d(g, impresora);
        d.show();
        // A portrait page previews at 136 by 176 pixels; landscape swaps the two.
        QCOMPARE(d.Picture1->Pagina().size(), QSize(136, 176));
        // With four charts per page, the first slot is the top-left quarter and the fourth the
        // bottom-right, so points at 25 and 75 percent fall inside them.
        QCOMPARE(Vista(d, 25, 25), kGris);
        QCOMPARE(Vista(d, 75, 25), kBlanco);
        QCOMPARE(Vista(d, 75, 75), kBlanco);
        QTest::mouseClick(d.opnP[3], Qt::LeftButton);
        QCOMPARE(Vista(d, 25, 25), kBlanco);
        QCOMPARE(Vista(d, 75, 75), kGris);

        // Set up to landscape; a cancelled set-up changes nothing.
        int llamadas = 0;
        // This function stands in for the set-up dialog; returning true accepts the new
        // orientation and false cancels.
        d.PonConfigurador([&llamadas](QPrinter& p) {
            ++llamadas;
            p.setPageOrientation(QPageLayout::Landscape);
            return true;
        });
        QTest::mouseClick(d.bConfImpre, Qt::LeftButton);
        QCOMPARE(llamadas, 1);
        QCOMPARE(d.Picture1->Pagina().size(), QSize(176, 136));
        // The fourth slot stays chosen and grey after the page turns.
        QCOMPARE(Vista(d, 75, 75), kGris);
        d.PonConfigurador([](QPrinter&) { return false; });
        QTest::mouseClick(d.bConfImpre, Qt::LeftButton);
        QCOMPARE(d.Picture1->Pagina().size(), QSize(176, 136));
        QVERIFY(mensajes.isEmpty());
    }

    // Aceptar stores count, advance and the slots in the run's record and rewrites the file; the
    // slot of the last chart printed goes back to none only when the count changed.
    void aceptar_data()
    {
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<int>("actual");
        QTest::newRow("same count") << "2" << 2;
        QTest::newRow("count changed") << "3" << 0;
    }
    void aceptar()
    {
        QFETCH(QString, cuenta);
        QFETCH(int, actual);
        g.OpcImpresion = OpcionesImpresion::Predeterminadas(2);
        g.OpcImpresion.actual = 2;
        Dialimpr d(g, impresora);
        d.show();
        // Typing a count replaces every slot with presets, as graficasPorPagina shows, so the box
        // is left alone when it already holds the count.
        if (cuenta != d.TGra->text())
            Escribe(d.TGra, cuenta);
        QTest::mouseClick(d.opnP[1], Qt::LeftButton);
        Escribe(d.Lineas[1], QStringLiteral("3"));
        d.Fondos[1]->setChecked(true);
        d.Avanzar->setChecked(false);
        QTest::mouseClick(d.bAceptar, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(mensajes.isEmpty());

        const OpcionesImpresion& o = g.OpcImpresion;
        QCOMPARE(o.cuenta, cuenta.toInt());
        QCOMPARE(o.actual, actual);
        QCOMPARE(o.avanzar, 0);
        QCOMPARE(o.ranuras[1].anchoLineas, 3);
        QCOMPARE(o.ranuras[1].fondos, 1);
        const OpcionesImpresion l = LeeOpcionesImpresion(g.RutaConfig + kArchivoImpresion);
        QCOMPARE(l.cuenta, o.cuenta);
        QCOMPARE(l.avanzar, 0);
        // Only slots below the count are compared, as those are the ones the file holds: for a
        // count of 3 that is 2 + 7 × 3 = 23 line ends.
        for (int i = 0; i < o.cuenta; ++i) {
            const auto& a = o.ranuras[size_t(i)];
            const auto& b = l.ranuras[size_t(i)];
            QCOMPARE((QList<float>{b.alto, b.margenSup, b.ancho, b.margenIzq, float(b.blancoYNegro),
                                   float(b.fondos), float(b.anchoLineas)}),
                     (QList<float>{a.alto, a.margenSup, a.ancho, a.margenIzq, float(a.blancoYNegro),
                                   float(a.fondos), float(a.anchoLineas)}));
        }
        // Two header lines and seven per slot.
        QCOMPARE(carpeta->lee(kArchivoImpresion).count("\r\n"), 2 + 7 * o.cuenta);
    }

    // A file that cannot be written: a message naming it; the run keeps the new options.
    void errorAlGuardar()
    {
        // The folder named here does not exist, so writing the options file fails.
        g.RutaConfig = carpeta->vdk() + QStringLiteral("falta/");
        Dialimpr d(g, impresora);
        d.show();
        Escribe(d.TGra, QStringLiteral("4"));
        QTest::mouseClick(d.bAceptar, Qt::LeftButton);
        QCOMPARE(mensajes.size(), 1);
        // The message starts with a text and the file's full path, each on its own line, and ends
        // with a second text after a blank line.
        QVERIFY(mensajes[0].startsWith(Texto(14, 20) + u'\n' + g.RutaConfig + kArchivoImpresion + u'\n'));
        QVERIFY(mensajes[0].endsWith(QStringLiteral("\n\n") + Texto(14, 21)));
        QVERIFY(!QFile::exists(g.RutaConfig + kArchivoImpresion));
        QCOMPARE(g.OpcImpresion.cuenta, 4);
        QVERIFY(!d.isVisible());
    }

    // The main menu's "Impresora" opens the window modally on the run's record.
    void desdeElMenu()
    {
        g.OpcImpresion = OpcionesImpresion::Predeterminadas(3);
        Kem k(g);
        QVERIFY(k.Item("MImpre")->isEnabled());
        QString abierta, cuentaMostrada;
        // trigger runs the dialog modally and does not return until the dialog closes, so this
        // zero timer fires inside the dialog's own event loop, reads its state and presses OK to
        // end it.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dialimpr*>(QApplication::activeModalWidget());
            if (!d)
                return;
            abierta = d->objectName();
            cuentaMostrada = d->TGra->text();
            d->bAceptar->click();
        });
        k.Item("MImpre")->trigger();
        QCOMPARE(abierta, QStringLiteral("Dialimpr"));
        QCOMPARE(cuentaMostrada, QStringLiteral("3"));
        // Accepting from the menu also writes the options file.
        QVERIFY(carpeta->existe(kArchivoImpresion));
    }

    // Pictures of the window for 1 and 4 charts per page; saved to $KEM_CAPTURAS when set.
    void capturas()
    {
        for (int cuenta : {1, 4}) {
            g.OpcImpresion = OpcionesImpresion::Predeterminadas(cuenta);
            Dialimpr d(g, impresora);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // With four charts, the second option is chosen so the picture shows a slot other than
            // the first selected.
            if (cuenta == 4)
                QTest::mouseClick(d.opnP[1], Qt::LeftButton);
            const QPixmap imagen = d.grab();
            QCOMPARE(imagen.size(), d.size());
            const QString carpetaCapturas = qEnvironmentVariable("KEM_CAPTURAS");
            if (!carpetaCapturas.isEmpty())
                QVERIFY(imagen.save(carpetaCapturas + QStringLiteral("/dialimpr-%1.png").arg(cuenta)));
        }
    }
};

// The moc output is included because PruebaDialimpr is declared with Q_OBJECT in this .cpp file.
QTEST_MAIN(PruebaDialimpr)
#include "prueba_dialimpr.moc"
