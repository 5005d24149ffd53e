// What the three variables R&R worksheets share, run on each of them from the method table: typing
// readings along the reading order, computing, saving, opening again, viewing, and kemcalc showing
// exactly what the worksheet shows.
#include "Colores.h"
#include "CuadroGrafica.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Filtro.h"
#include "KemcalcPrueba.h"
#include "KemEstuX.h"
#include "Metodos.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Ventanas.h"
#include "VentanasPrueba.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kem;

class PruebaVariables : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;

    std::unique_ptr<HojaEstudio> abre(const QString& metodo, const QString& modo, const QString& clave = {})
    {
        return CreaHojaEstudio(g, db, "ESTU", metodo, {modo, clave}, nullptr);
    }

    // Header of a study of 2 operators (3 for ANOVA's interaction), 4 parts, 2 trials; every reading
    // arrives as the instrument would send it, on the cell of the current step.
    void llena(HojaEstudio& h, const QString& numero)
    {
        h.Text1[0]->setText(numero);
        h.Text1[7]->setText("0.5");
        h.Text1[14]->setText("2");
        h.Text1[15]->setText("4");
        if (h.Text1.contains(16))
            h.Text1[16]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        const int pasos = int(h.OrdenLectura().size());
        for (int i = 0; i < pasos; ++i) {
            const PasoLectura p = h.OrdenLectura()[h.Paso() - 1];
            const double v =
                2 + 0.01 * p.parte * p.parte + 0.003 * p.operador + 0.001 * ((p.intento + p.parte) % 3);
            QVERIFY(h.RecibeLectura(QString::number(v, 'f', 3)));
        }
        h.BCalculo_Click();
    }

    QJsonObject registro(const QString& numero) { return RegistroJson(db, numero); }

    // The grid row of operator 'letra', trial 'intento' (column 3 holds part 1 in every design).
    static int filaDe(HojaEstudio& h, const QString& letra, const QString& intento)
    {
        const ArregloCeldas& c = h.celdas();
        for (int f = c.FilaMin(); f <= c.FilaMax(); ++f)
            if (c.Celda(f, 1) == letra && c.Celda(f, 2) == intento)
                return f;
        return -1;
    }

    static QString texto(const HojaEstudio& h, const QString& control)
    {
        return control == u"Diagnostico" ? h.Diagnostico->text() : h.etiquetas.value(control)->text();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        carpeta->escribe("KEMCRITE.VDK",
                         "3\r\n10,\"Aceptable\"\r\n30,\"Condicional\"\r\n9999999,\"Rechazo\"\r\n"
                         "\"VT\"\r\n");
        mensajes.clear();
        RespondeMensajes(mensajes);
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void comoLoMuestraKemcalc_data()
    {
        QTest::addColumn<QString>("metodo");
        // The worksheets of readings of variables.
        for (const MetodoEstudio& m : Metodos())
            if (m.tabla == u"ESTU" && m.grupo == 0 && HayHojaDe("ESTU", m.codigo))
                QTest::newRow(qPrintable(m.ventana)) << m.codigo;
    }
    void comoLoMuestraKemcalc()
    {
        QFETCH(QString, metodo);
        auto h = abre(metodo, "Alta");
        QVERIFY(h);
        llena(*h, "V-1");
        QCOMPARE(mensajes, QStringList());
        QVERIFY(!h->Resultado().etiquetas.isEmpty());
        h->BGuardar_Click();
        QCOMPARE(g.ClaveActual, QString("V-1"));
        const QJsonObject r = registro("V-1");
        QCOMPARE(r["ESTUMETOD"].toString(), metodo);

        QProcess p;
        p.start(KEM_KEMCALC, {"--programa", carpeta->programa()});
        QVERIFY(p.waitForStarted());
        p.write(QJsonDocument(r).toJson());
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        const QJsonObject salida = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        const QMap<QString, QString>& etiquetas = h->Resultado().etiquetas;
        for (auto it = etiquetas.cbegin(); it != etiquetas.cend(); ++it) {
            QCOMPARE(salida[it.key()].toString(), it.value());
            QCOMPARE(texto(*h, it.key()), it.value());
        }
        const QJsonArray tabla = salida["Tabla"].toArray();
        QCOMPARE(tabla.size(), h->celdas().Filas());
        for (int f = 0; f < tabla.size(); ++f)
            for (int c = 0; c < h->celdas().Columnas(); ++c)
                QCOMPARE(tabla[f].toArray()[c].toString(), h->celdas().Celda(f, c));

        // Opened again, the stored study computes to the same texts; viewing locks it.
        for (const char* modo : {"Cambio", "Consulta"}) {
            auto otra = abre(metodo, modo, "V-1");
            QCOMPARE(otra->Resultado().etiquetas, etiquetas);
            QCOMPARE(otra->Text1[0]->isReadOnly(), QString(modo) == "Consulta");
        }
        QCOMPARE(mensajes, QStringList());
    }

    void ordenDeLecturaPorPasadas_data() { comoLoMuestraKemcalc_data(); }
    void ordenDeLecturaPorPasadas()
    {
        QFETCH(QString, metodo);
        auto h = abre(metodo, "Alta");
        h->Text1[14]->setText("2");
        h->Text1[15]->setText("3");
        h->SSTab1->setCurrentIndex(1);
        const CuentasHoja c = h->Cuentas();
        QCOMPARE(h->OrdenLectura().size(), c.operadores * c.partes * c.intentos);
        QCOMPARE(h->Paso(), 1);
        h->BAleaPrev_Click();
        QCOMPARE(h->Paso(), 1);
        for (int i = 0; i < h->OrdenLectura().size() + 2; ++i)
            h->BAleaProx_Click();
        QCOMPARE(h->Paso(), int(h->OrdenLectura().size()));
        // The cursor stands on a reading cell of the step.
        QVERIFY(h->Table2->FilaActual() >= 0);
        QVERIFY(h->RecibeLectura("1.5"));
    }

    // A text that is not a number is named and, like a blank cell (which has its own warning), leaves
    // the results not computable; a number too large to square leaves every result not computable,
    // without colour or disposition, and the save stores null percentages.
    void lecturasQueNoSonNumeros_data() { comoLoMuestraKemcalc_data(); }
    void lecturasQueNoSonNumeros()
    {
        QFETCH(QString, metodo);
        auto h = abre(metodo, "Alta");
        llena(*h, "V-3");
        QCOMPARE(mensajes, QStringList());
        const QString recalcular = h->objectName() + ". Recalcular.\n";
        const int a1 = filaDe(*h, "A", "1"), b1 = filaDe(*h, "B", "1");
        QVERIFY(a1 >= 0 && b1 >= 0);
        const QString original = h->celdas().Celda(a1, 4);
        // The chart is drawn from the grid only while the results can be computed.
        auto dibuja = [&] {
            QImage imagen(640, 480, QImage::Format_RGB32);
            QPainter p(&imagen);
            LienzoGraf l(p, QRectF(0, 0, 640, 480), LeeColores(g.RutaConfig + kArchivoColores, 1),
                         g.FuenteGraf);
            return h->DibujaGraficaActual(l);
        };
        QVERIFY(dibuja());

        h->celdas().PonCelda(a1, 4, "abc");
        h->BCalculo_Click();
        QCOMPARE(mensajes, QStringList{recalcular + Texto(0, 51) + "\nA1 " + Texto(0, 52) + " 2"});
        QVERIFY(!h->Resultado().calculable);
        QCOMPARE(h->Diagnostico->text(), QString());
        QVERIFY(!dibuja());
        // The same warning is not repeated on coming back to the readings; Cálculo says it again.
        h->SSTab1->setCurrentIndex(0);
        h->SSTab1->setCurrentIndex(1);
        QCOMPARE(mensajes.size(), 1);
        h->BCalculo_Click();
        QCOMPARE(mensajes.size(), 2);
        mensajes.clear();

        mensajes.clear();
        h->celdas().PonCelda(a1, 4, " ");
        h->BCalculo_Click();
        QCOMPARE(mensajes, QStringList{recalcular + Texto(0, 17) + "\nA1 " + Texto(0, 52) + " 2"});
        QVERIFY(!h->Resultado().calculable);

        mensajes.clear();
        h->celdas().PonCelda(a1, 4, original);
        h->celdas().PonCelda(b1, 3, "1e160");
        h->BCalculo_Click();
        QCOMPARE(mensajes, QStringList{recalcular + Texto(0, 51) + "\nB1 " + Texto(0, 52) + " 1"});
        const ResultadoEstudio& r = h->Resultado();
        QVERIFY(!r.calculable);
        QCOMPARE(h->Diagnostico->text(), QString());
        QVERIFY(!r.colorDiagnostico);
        for (const auto& fondo : r.fondos)
            QVERIFY(!fondo);
        int noCalculables = 0;
        for (auto it = r.etiquetas.cbegin(); it != r.etiquetas.cend(); ++it) {
            QVERIFY2(!it->contains("inf") && !it->contains("nan") && !it->contains("0000000000"),
                     qPrintable(it.key() + ": " + *it));
            if (it->endsWith(Texto(0, 50)))
                ++noCalculables;
        }
        QVERIFY(noCalculables >= 5);
        // The worksheet's own percentage boxes show it too.
        QCOMPARE(texto(*h, r.fondos.firstKey()), Texto(0, 50));

        h->BGuardar_Click();
        QCOMPARE(g.ClaveActual, QString("V-3"));
        Recordset rs(db, "ESTU");
        rs.Abre(Filtro::Clave("ESTUNUMER", "V-3"));
        QVERIFY(!rs.EOF_());
        QVERIFY(rs.Valor("ESTURRERR").isNull());
        QCOMPARE(rs.Valor("ESTUVEERR").isNull(), metodo != "C");
    }

    // A blank reading is not a zero: the results say they cannot be computed and name the cell; the
    // save keeps every reading (the blank one null), stores null results and leaves the instrument
    // as it was.
    void lecturaVaciaSeGuardaSinResultados_data() { comoLoMuestraKemcalc_data(); }
    void lecturaVaciaSeGuardaSinResultados()
    {
        QFETCH(QString, metodo);
        AgregaRegistro(db, "INST",
                       {{"INSTCLAVE", "V-001"},
                        {"INSTRKEMM", 12},
                        {"INSTRKEMD", 0},
                        {"INSTULKEM", QDate(2020, 3, 1)},
                        {"INSTPRKEM", QDate(2021, 3, 1)},
                        {"INSTDISPO", "Previa"}});
        auto h = abre(metodo, "Alta");
        h->CInstr->setEditText("V-001");
        llena(*h, "V-5");
        QVERIFY(h->Resultado().calculable);
        const int b1 = filaDe(*h, "B", "1");
        h->celdas().PonCelda(b1, 5, QString());
        mensajes.clear();
        h->BCalculo_Click();
        QCOMPARE(mensajes, QStringList{h->objectName() + ". Recalcular.\n" + Texto(0, 17) + "\nB1 " +
                                       Texto(0, 52) + " 3"});
        const ResultadoEstudio& r = h->Resultado();
        QVERIFY(!r.calculable);
        QCOMPARE(h->Diagnostico->text(), QString());
        QVERIFY(!r.colorDiagnostico);
        for (auto it = r.fondos.cbegin(); it != r.fondos.cend(); ++it) {
            QVERIFY(!*it);
            QCOMPARE(texto(*h, it.key()), Texto(0, 50));
        }

        mensajes.clear();
        h->BGuardar_Click();
        QCOMPARE(g.ClaveActual, QString("V-5"));
        QCOMPARE(mensajes, QStringList{Texto(0, 171)});
        Recordset rs(db, "ESTU");
        rs.Abre(Filtro::Clave("ESTUNUMER", "V-5"));
        QVERIFY(!rs.EOF_());
        QVERIFY(rs.Valor("ESTUB103").isNull());
        QVERIFY(!rs.Valor("ESTUB102").isNull());
        QVERIFY(!rs.Valor("ESTUA101").isNull());
        QVERIFY(rs.Valor("ESTURRERR").isNull());
        Recordset ri(db, "INST");
        ri.Abre(Filtro::Clave("INSTCLAVE", "V-001"));
        QCOMPARE(ri.Valor("INSTULKEM").toDate(), QDate(2020, 3, 1));
        QCOMPARE(ri.Valor("INSTPRKEM").toDate(), QDate(2021, 3, 1));
        QCOMPARE(ri.Texto("INSTDISPO").trimmed(), QString("Previa"));

        // kemcalc refuses the stored study, naming the cell.
        const SalidaKemcalc k = EjecutaKemcalc(carpeta->programa(), registro("V-5"));
        QCOMPARE(k.estado, 2);
        QVERIFY2(k.error.contains("B1 " + Texto(0, 52) + " 3"), qPrintable(k.error));
    }

    // A tolerance, process variation or n sigma left without a number above 0 is refused at the
    // field; what depends on it is not computed, and kemcalc names the field.
    void divisorNoPositivo_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("columna");
        for (const char* v : {"0", "", "abc", "-5"})
            QTest::newRow(qPrintable(QStringLiteral("KemEstuC Var. Proceso \"%1\"").arg(v)))
                << "C" << 7 << v << "ESTUTOLER";
        QTest::newRow("KemEstuC n sigma 0") << "C" << 8 << "0"
                                            << "ESTUNSIGM";
        QTest::newRow("KemEstuL tolerance 0") << "L" << 7 << "0"
                                              << "ESTUTOLER";
        QTest::newRow("KemEstuL n sigma -1") << "L" << 8 << "-1"
                                             << "ESTUNSIGM";
        QTest::newRow("KemEstuA n sigma 0") << "A" << 8 << "0"
                                            << "ESTUNSIGM";
    }
    void divisorNoPositivo()
    {
        QFETCH(QString, metodo);
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QFETCH(QString, columna);
        auto h = abre(metodo, "Alta");
        llena(*h, "V-6");
        QVERIFY(!h->Diagnostico->text().isEmpty());
        mensajes.clear();
        QLineEdit* t = h->Text1[campo];
        t->setText(valor);
        t->setModified(true);
        Q_EMIT t->editingFinished();
        const DefinicionHoja d = MetodoDeCodigo("ESTU", metodo)->definicion();
        QCOMPARE(mensajes, QStringList{Texto(d.seccion, d.Campo(campo)->entrada) + ' ' + Texto(0, 170)});

        mensajes.clear();
        h->BCalculo_Click();
        const ResultadoEstudio& r = h->Resultado();
        QVERIFY(r.calculable);
        int noCalculables = 0;
        for (auto it = r.etiquetas.cbegin(); it != r.etiquetas.cend(); ++it)
            if (*it == Texto(0, 50))
                ++noCalculables;
        QVERIFY(noCalculables >= 1);
        QVERIFY(noCalculables < r.etiquetas.size() / 2);
        // ANOVA's disposition does not depend on n sigma; the others' (VT basis for
        // average-and-range) only when the percentage does.
        const bool sinDisposicion = metodo == "C";
        QCOMPARE(h->Diagnostico->text().isEmpty(), sinDisposicion);

        // The stored tolerance and n sigma are numbers: a text there cannot be saved at all.
        if (valor != "abc") {
            h->BGuardar_Click();
            Recordset rs(db, "ESTU");
            rs.Abre(Filtro::Clave("ESTUNUMER", "V-6"));
            QVERIFY(!rs.EOF_());
            if (sinDisposicion)
                QVERIFY(rs.Valor("ESTURRERR").isNull());
        }

        if (valor != "abc") {
            const SalidaKemcalc k = EjecutaKemcalc(carpeta->programa(), registro("V-6"));
            QCOMPARE(k.estado, 2);
            QVERIFY2(k.error.contains(columna), qPrintable(k.error));
        }
    }

    // Criteria the worksheet cannot use are reported with the file and the line; no disposition.
    void criteriosDanados()
    {
        carpeta->escribe("KEMCRITE.VDK", "2\r\n10,\"Aceptable\"\r\nnan,\"Rechazo\"\r\n\"VT\"\r\n");
        auto h = abre("L", "Alta");
        llena(*h, "V-4");
        // Said at every computation: entering the readings tab and the calculation.
        QVERIFY(!mensajes.isEmpty());
        for (const QString& m : mensajes)
            QVERIFY2(m.contains(carpeta->vdk() + "KEMCRITE.VDK, line 3"), qPrintable(m));
        QCOMPARE(h->Diagnostico->text(), QString());
    }

    // At the default size every label and result box of every tab shows its whole text after a
    // computation with wide numbers (six decimals, percentages in the thousands), in both languages.
    // KEM_CAPTURAS=<folder> keeps a picture of each tab there.
    void textosCompletos_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("idioma");
        for (const MetodoEstudio& m : Metodos())
            if (m.tabla == u"ESTU" && m.grupo == 0 && HayHojaDe("ESTU", m.codigo))
                for (int idioma : {1, 2})
                    QTest::newRow(qPrintable(m.ventana + QStringLiteral("-%1").arg(idioma)))
                        << m.codigo << idioma;
    }
    void textosCompletos()
    {
        QFETCH(QString, metodo);
        QFETCH(int, idioma);
        g.IdiomaActual = idioma;
        InstalaTextos(&g.Textos, idioma);
        auto h = abre(metodo, "Alta");
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        h->Text1[0]->setText("V-2024-001");
        h->Text1[7]->setText("0.0001");
        h->Text1[14]->setText("3");
        h->Text1[15]->setText("10");
        if (h->Text1.contains(16))
            h->Text1[16]->setText("3");
        h->Text1[18]->setText("6");
        h->SSTab1->setCurrentIndex(1);
        for (int i = 0; i < h->OrdenLectura().size(); ++i) {
            const PasoLectura p = h->OrdenLectura()[h->Paso() - 1];
            const double v = 1234.5 + 0.731 * p.parte * p.parte + 0.0917 * p.operador +
                             0.0123456 * ((p.intento * 7 + p.parte * 3) % 5);
            QVERIFY(h->RecibeLectura(QString::number(v, 'f', 8)));
        }
        h->BCalculo_Click();
        QVERIFY(h->Resultado().calculable);
        QCOMPARE(mensajes, QStringList());
        const QString fuera = TextoQueNoCabe(*h, qEnvironmentVariable("KEM_CAPTURAS"), idioma);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
        // At the default size: the window did not grow to make room.
        QCOMPARE(h->size(), TamanoTwips(13200, 8400));
    }

    // The chart fills its tab at 4:3 and grows with the window.
    void graficaCreceConLaVentana_data() { comoLoMuestraKemcalc_data(); }
    void graficaCreceConLaVentana()
    {
        QFETCH(QString, metodo);
        auto h = abre(metodo, "Alta");
        llena(*h, "V-5");
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        h->SSTab1->setCurrentIndex(3);
        // The canvas as drawn: the part of the surface not in the window colour.
        auto lienzo = [&h] {
            QApplication::processEvents();
            const QImage img = h->G1->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb ventana = h->G1->palette().color(QPalette::Window).rgb();
            QRect r;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != ventana)
                        r |= QRect(x, y, 1, 1);
            return r;
        };
        QList<QRect> lienzos;
        for (double escala : {1.0, 1.5, 2.0}) {
            h->resize(TamanoTwips(13200, 8400) * escala);
            const QRect r = lienzo();
            QVERIFY(!r.isEmpty());
            QVERIFY2(std::abs(r.width() * 3 - r.height() * 4) <= 8,
                     qPrintable(QStringLiteral("%1 x %2").arg(r.width()).arg(r.height())));
            // It fills the tab one way or the other.
            QVERIFY(r.width() >= h->G1->width() - 2 || r.height() >= h->G1->height() - 2);
            lienzos << r;
        }
        QVERIFY(lienzos[1].width() > lienzos[0].width() * 1.3);
        QVERIFY(lienzos[2].width() > lienzos[1].width() * 1.2);
    }

    void numeroVacioNoGuarda_data() { comoLoMuestraKemcalc_data(); }
    void numeroVacioNoGuarda()
    {
        QFETCH(QString, metodo);
        auto h = abre(metodo, "Alta");
        llena(*h, "");
        h->BGuardar_Click();
        QCOMPARE(mensajes, QStringList{Texto(0, 8)});
        Recordset rs(db, "ESTU");
        rs.Abre();
        QCOMPARE(rs.Cuenta(), 0);
    }
};

QTEST_MAIN(PruebaVariables)
#include "prueba_variables.moc"
