#include "CuadroGrafica.h"
#include "EstadoGlobal.h"
#include "KemColor.h"
#include "Textos.h"
#include "Ventanas.h"

#include "CarpetaPrueba.h"
#include "VentanasPrueba.h"

#include <QPushButton>
#include <QtTest>

using namespace kem;

class PruebaKemColor : public QObject
{
    Q_OBJECT

    QStringList mensajes;

    static QByteArray entregado()
    {
        QFile f(QStringLiteral(KEM_PRUEBA_VDK_ENTREGA "/ColoresV.VDK"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // The pixel in the middle of the left part of preview row 'fila' (clear of its text).
    static QRgb vista(KemColor& k, int fila)
    {
        const QImage img = k.grab().toImage();
        return img.pixel(Twips(1800) + 6, Twips(205 + 540 * fila) + Twips(405) / 2);
    }

private Q_SLOTS:
    void init() { RespondeMensajes(mensajes); }
    void cleanup() { Dialogos::PonRespondedor({}); }

    void textos_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("aceptar");
        QTest::newRow("Spanish") << 1 << "Configuración de Color"
                                 << "Aceptar";
        QTest::newRow("English") << 2 << "Color Settings"
                                 << "OK";
    }
    void textos()
    {
        QFETCH(int, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, aceptar);
        CarpetaPrueba c;
        c.idioma(idioma);
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        KemColor k(c.vdk() + kArchivoColores, 2);
        QCOMPARE(k.windowTitle(), titulo);
        QCOMPARE(k.Command3->text(), aceptar);
        for (int i = 0; i < 18; ++i)
            QCOMPARE(k.Command1[i]->text(), QString::number(i));
        // No close box.
        QVERIFY(k.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(k.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(k.size(), QSize(Twips(4140), Twips(5400)));
    }

    // A colour chosen for a button goes into the set and into the preview; cancelling keeps it.
    void cambiaUnColor()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        c.escribe(kArchivoColores, entregado());
        const JuegoColores antes = LeeColores(c.vdk() + kArchivoColores, 2);

        KemColor k(c.vdk() + kArchivoColores, 2);
        k.show();
        QCOMPARE(k.colores(), antes);
        QCOMPARE(vista(k, 1), QColor::fromRgb(0xff000000u | antes[1]).rgb());

        QColor inicial;
        k.PonElector([&inicial](const QColor& c) {
            inicial = c;
            return QColor(1, 2, 3);
        });
        QTest::mouseClick(k.Command1[1], Qt::LeftButton);
        QCOMPARE(inicial.rgb(), QColor::fromRgb(0xff000000u | antes[1]).rgb());
        QCOMPARE(k.colores()[1], 0x010203u);
        QCOMPARE(vista(k, 1), qRgb(1, 2, 3));
        for (int i = 0; i < 21; ++i)
            if (i != 1)
                QCOMPARE(k.colores()[size_t(i)], antes[size_t(i)]);

        k.PonElector([](const QColor&) { return QColor(); });
        QTest::mouseClick(k.Command1[17], Qt::LeftButton);
        QCOMPARE(k.colores()[17], antes[17]);
        QVERIFY(mensajes.isEmpty());
    }

    // "Aceptar" rewrites the record of the set being edited and nothing else, then closes.
    void aceptarGuardaSoloSuJuego_data()
    {
        QTest::addColumn<int>("juego");
        QTest::addColumn<int>("indice");
        QTest::newRow("set 2, colour 0") << 2 << 0;
        QTest::newRow("set 1, colour 17") << 1 << 17;
        QTest::newRow("set 4, colour 9") << 4 << 9;
    }
    void aceptarGuardaSoloSuJuego()
    {
        QFETCH(int, juego);
        QFETCH(int, indice);
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        const QByteArray antes = entregado();
        c.escribe(kArchivoColores, antes);

        KemColor k(c.vdk() + kArchivoColores, juego);
        k.show();
        k.PonElector([](const QColor&) { return QColor(10, 200, 30); });
        QTest::mouseClick(k.Command1[indice], Qt::LeftButton);
        QTest::mouseClick(k.Command3, Qt::LeftButton);
        QVERIFY(!k.isVisible());
        QCOMPARE(k.result(), int(QDialog::Accepted));
        QVERIFY(mensajes.isEmpty());

        const QByteArray despues = c.lee(kArchivoColores);
        QCOMPARE(despues.size(), antes.size());
        const qsizetype inicio = qsizetype(juego - 1) * 189;
        QCOMPARE(despues.left(inicio), antes.left(inicio));
        QCOMPARE(despues.mid(inicio + 189), antes.mid(inicio + 189));
        QByteArray registro = antes.mid(inicio, 189);
        registro.replace(indice * 9, 9, "010200030");
        QCOMPARE(despues.mid(inicio, 189), registro);
    }

    // The only way out is "Aceptar": closing and Escape are refused.
    void sinCuadroDeCierre()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        c.escribe(kArchivoColores, entregado());
        KemColor k(c.vdk() + kArchivoColores, 2);
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QVERIFY(!k.close());
        QTest::keyClick(&k, Qt::Key_Escape);
        static_cast<QDialog&>(k).reject();
        QVERIFY(k.isVisible());
        QCOMPARE(c.lee(kArchivoColores), entregado());
        k.Command3_Click();
        QVERIFY(!k.isVisible());
    }

    // A file that cannot be written: the error box, and the window still closes.
    void errorAlGuardar()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        QVERIFY(ArrancaPrueba(c, g));
        KemColor k(c.vdk() + QStringLiteral("falta/") + kArchivoColores, 2);
        QCOMPARE(k.colores(), ColoresIncorporados(2));
        k.show();
        k.Command3_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith(QStringLiteral("KemColor. Command3.")));
        QVERIFY(mensajes[0].contains(QStringLiteral("75.- ")));
        QVERIFY(!k.isVisible());
    }

    // The chart surface keeps the canvas at 4:3 in its middle, the rest in the window colour.
    void cuadroGraficaCuatroTercios_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QRect>("canvas");
        QTest::newRow("wide") << QSize(800, 300) << QRect(200, 0, 400, 300);
        QTest::newRow("tall") << QSize(320, 600) << QRect(0, 180, 320, 240);
        QTest::newRow("exact") << QSize(640, 480) << QRect(0, 0, 640, 480);
    }
    void cuadroGraficaCuatroTercios()
    {
        QFETCH(QSize, tamano);
        QFETCH(QRect, canvas);
        CuadroGrafica g;
        JuegoColores colores{};
        colores[kColFondo] = 0x336699;
        g.PonDibujo([](LienzoGraf& l) { l.Limpia(); }, colores, FuenteGrafica());
        const QImage img = g.Imagen(tamano);
        const QRgb ventana = g.palette().color(QPalette::Window).rgb();
        QCOMPARE(img.size(), tamano);
        QCOMPARE(img.pixel(canvas.topLeft()), qRgb(0x33, 0x66, 0x99));
        QCOMPARE(img.pixel(canvas.bottomRight()), qRgb(0x33, 0x66, 0x99));
        if (canvas.left() > 0)
            QCOMPARE(img.pixel(canvas.left() - 1, canvas.center().y()), ventana);
        if (canvas.top() > 0)
            QCOMPARE(img.pixel(canvas.center().x(), canvas.top() - 1), ventana);

        // The widget paints the same picture; cleared, the canvas is white.
        g.resize(tamano);
        QCOMPARE(g.grab().toImage().convertToFormat(QImage::Format_RGB32), img);
        g.Limpia();
        QCOMPARE(g.Imagen(tamano).pixel(canvas.center()), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(PruebaKemColor)
#include "prueba_kemcolor.moc"
