// The attribute worksheets through their frame: fixed counts, the A/R edit guard, capture, save,
// reopening, kemcalc's labels, the gauge curve and printing.
#include "Atributos.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "ImpresionHoja.h"
#include "KemEstuAC.h"
#include "KemEstuAL.h"
#include "KemEstuX.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace kem;

namespace {
// Eight reference values, one per row, that llenaAL writes down the reference column in order.
// They rise from negative to positive, and the expected labels of the analytic tests (238.5,
// 0.725) follow from exactly these entries.
const char* const kReferencias[8] = {"-0.0296", "-0.0215", "-0.016", "-0.01",
                                     "-0.004",  "0.0015",  "0.0044", "0.0096"};
// Acceptance counts for the same eight rows, rising from 0 to 20. Row p of this array and of
// kReferencias together make one row of the analytic grid.
const char* const kAceptaciones[8] = {"0", "2", "5", "10", "15", "18", "19", "20"};
} // namespace

// QtTest runs every slot on this one object, so the members below keep their values between tests.
// init puts back the fields of g that the tests change, and cleanup closes the folder and database
// that init opened.
class PruebaKemAtributos : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    // Shared state that the worksheets read through AperturaDe(g). Setting ModoHoja to "Cambio" or
    // "Consulta" together with ClaveActual makes the next worksheet open that stored study instead
    // of a new one.
    EstadoGlobal g;
    // The connection used by the worksheets and by the Recordset helpers. servidorPostgreSQL
    // points it at a server database and puts the local one back at its end.
    QSqlDatabase db;
    // Collects the messages the program would show, once RespondeMensajes is given it in init.
    // Tests compare it with an empty list to assert that nothing was said.
    QStringList mensajes;

    // For a missing record this returns the marker text rather than a null variant. As a result,
    // an isNull() check passes only when the record exists and that column is null.
    QVariant estudio(const QString& numero, const QString& columna)
    {
        Recordset rs(db, "ESTU");
        rs.Abre(Filtro::Clave("ESTUNUMER", numero));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }
    // init creates G-001 with disposition "Previa", so a different value here shows that saving a
    // study wrote its verdict onto the instrument.
    QString disposicion()
    {
        Recordset rs(db, "INST");
        rs.Abre(Filtro::Clave("INSTCLAVE", "G-001"));
        return rs.Texto("INSTDISPO");
    }

    // Every part judged "A" four times, but operator B's second judgement of part 14.
    void llenaAC(KemEstuAC& h)
    {
        h.Text1[0]->setText("AC-1");
        h.Text1[3]->setText("Laura Ibarra");
        h.Text1[4]->setText("Perno M8");
        h.Text1[5]->setText("Diámetro pasa/no pasa");
        // The key must exist in INST; init and servidorPostgreSQL both add G-001 before any
        // worksheet is filled.
        h.CInstr->setEditText("G-001");
        h.TraeInstDescr();
        h.SSTab1->setCurrentIndex(1);
        // Columns 1 to 4 hold the judgements and column 0 the part number. Row 13, column 4 is
        // part 14 in B2, and it is saved as the 14th character of ESTUACB2.
        for (int p = 0; p < 20; ++p)
            for (int col = 1; col <= 4; ++col)
                h.celdas().PonCelda(p, col, p == 13 && col == 4 ? "R" : "A");
        // The computation fills the labels and the verdict that the callers then compare or save.
        h.BCalculo_Click();
    }

    // The tolerance defaults to "0.01". The zero-tolerance test passes "0" and textosCompletos
    // passes "0.0001".
    void llenaAL(KemEstuAL& h, const QString& tolerancia = "0.01")
    {
        h.Text1[0]->setText("AL-1");
        h.Text1[3]->setText("Laura Ibarra");
        h.Text1[4]->setText("Perno M8");
        h.Text1[5]->setText("Diámetro, límite inferior");
        h.Text1[6]->setText("mm");
        h.CInstr->setEditText("G-001");
        h.TraeInstDescr();
        // Text1[7] is saved as ESTUTOLER. %R scales inversely with it: 0.01 gives 238.5 and 0.1
        // gives 23.8.
        h.Text1[7]->setText(tolerancia);
        h.SSTab1->setCurrentIndex(1);
        for (int p = 0; p < 8; ++p) {
            h.celdas().PonCelda(p, al::kColReferencia, kReferencias[p]);
            h.celdas().PonCelda(p, al::kColAceptaciones, kAceptaciones[p]);
        }
        h.BCalculo_Click();
    }

    // The stored record through kemcalc: its labels and table.
    QJsonObject kemcalc(const QString& numero, const QStringList& extra = {})
    {
        const SalidaKemcalc k = EjecutaKemcalc(carpeta->programa(), RegistroJson(db, numero), extra);
        // A failing run only warns; the empty object returned then fails the label comparisons
        // made by the caller.
        if (k.estado != 0)
            qWarning() << k.error;
        return k.salida;
    }

    QString etiqueta(HojaEstudio& h, const QString& n)
    {
        // The diagnosis is a member of its own and not an entry of etiquetas, so it is looked up
        // by that name.
        return n == "Diagnostico" ? h.Diagnostico->text() : h.etiquetas[n]->text();
    }

    void imprime(HojaEstudio& h, int eleccion, const QString& nombre)
    {
        const QString pdf = carpeta->programa() + "hoja.pdf";
        QFile::remove(pdf);
        // Sends what the print button produces to this PDF with the given choice. The empty
        // destination set right after stops later prints from being redirected.
        PonDestinoImpresion({eleccion, pdf});
        h.BImpreForm_Click();
        PonDestinoImpresion({});
        QFile f(pdf);
        // Inside this void helper, a failed QVERIFY records the failure and returns from the
        // helper only; the calling test goes on.
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file starts with these four bytes.
        QVERIFY(f.read(4) == "%PDF");
        const QString capturas = qEnvironmentVariable("KEM_CAPTURAS");
        if (!capturas.isEmpty()) {
            QDir().mkpath(capturas);
            // QFile::copy does not overwrite an existing file, so the previous copy is removed
            // first.
            QFile::remove(capturas + "/" + nombre);
            QFile::copy(pdf, capturas + "/" + nombre);
        }
    }

    void capturas(HojaEstudio& h, const QString& prefijo)
    {
        const QString carpetaCapturas = qEnvironmentVariable("KEM_CAPTURAS");
        // Screenshots are taken only when KEM_CAPTURAS names a folder.
        if (carpetaCapturas.isEmpty())
            return;
        h.resize(1000, 640);
        h.show();
        for (int i = 0; i < h.SSTab1->count(); ++i) {
            h.SSTab1->setCurrentIndex(i);
            // Lets the newly chosen tab paint before it is grabbed.
            QApplication::processEvents();
            h.grab().save(carpetaCapturas + QStringLiteral("/%1-%2.png").arg(prefijo).arg(i));
        }
        // Only the analytic worksheet has more than three tabs (four, counting the curve), so only
        // it saves a chart image.
        if (h.SSTab1->count() > 3)
            h.ImagenGrafica(QSize(960, 720))
                .save(carpetaCapturas + QStringLiteral("/%1-grafica.png").arg(prefijo));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        // Copies the built data file into the test program's own folder before any worksheet
        // opens.
        QVERIFY(QFile::copy(QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/SCacnt.VDK"),
                            carpeta->vdk() + "SCacnt.VDK"));
        EscribeCriteriosPrueba(*carpeta, "VT");
        RespondeMensajes(mensajes);
        // A gauge with the disposition "Previa"; every save test reads INSTDISPO afterwards.
        AgregaRegistro(db, "INST",
                       {{"INSTCLAVE", "G-001"},
                        {"INSTDESCR", "Calibre pasa/no pasa"},
                        {"INSTSERIE", "PN-4"},
                        {"INSTRKEMM", 12},
                        {"INSTRKEMD", 0},
                        {"INSTULKEM", QDate(2025, 3, 1)},
                        {"INSTDISPO", "Previa"}});
        // Drops any message raised during setup, so a test's "no messages" checks cover only what
        // that test does.
        mensajes.clear();
        g.NombreEmpresa = QStringLiteral("Metalúrgica del Norte");
        // Earlier tests leave "Cambio" or "Consulta" and a study key in g; this puts back
        // new-study mode.
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }

    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void selectorYListaAbrenAmbos()
    {
        QVERIFY(HayHojaDe("ESTU", "AC"));
        QVERIFY(HayHojaDe("ESTU", "al"));
        KemEstuX x(g, db);
        QVERIFY(x.OpAtrCorto->isEnabled());
        QVERIFY(x.OpAtrAnali->isEnabled());
        auto ac = CreaHojaEstudio(g, db, "ESTU", "AC", AperturaDe(g), nullptr);
        // The padded code shows that the method lookup ignores surrounding spaces, and "al" above
        // shows it ignores case.
        auto al = CreaHojaEstudio(g, db, "ESTU", " AL ", AperturaDe(g), nullptr);
        QVERIFY(dynamic_cast<KemEstuAC*>(ac.get()));
        QVERIFY(dynamic_cast<KemEstuAL*>(al.get()));
    }

    void cortoAltaYGuiaDeEdicion()
    {
        KemEstuAC h(g, db, AperturaDe(g));
        QCOMPARE(h.windowTitle(), Texto(17, 13));
        QCOMPARE(h.SSTab1->count(), 3);
        QCOMPARE(h.lblMetodo->text(), Texto(17, 18));
        // The short method has fixed counts: 2 operators, 20 parts and 2 trials. The part count
        // field is read-only and there is no tolerance field.
        QCOMPARE(h.Text1[14]->text(), QString("2"));
        QCOMPARE(h.Text1[15]->text(), QString("20"));
        QCOMPARE(h.Text1[16]->text(), QString("2"));
        QVERIFY(h.Text1[15]->isReadOnly());
        QVERIFY(!h.Text1.contains(7));
        QVERIFY(!h.BGuardar->isEnabled());
        // Rows 0 to 19 are the parts. Column 0 holds the part number ("20" in row 19) and column 5
        // the agreement.
        QCOMPARE(h.celdas().FilaMax(), 19);
        QCOMPARE(h.celdas().ColMax(), 5);
        QCOMPARE(h.celdas().Celda(19, 0), QString("20"));

        // Only the keys "A" and "R" start an edit, never in the agreement column.
        QVERIFY(PuedeEditar(h, 0, 1, "A"));
        QVERIFY(PuedeEditar(h, 5, 4, "R"));
        QVERIFY(!PuedeEditar(h, 0, 1, "a"));
        QVERIFY(!PuedeEditar(h, 0, 1, "x"));
        QVERIFY(!PuedeEditar(h, 0, 1, ""));
        // Column 5 is the agreement column, and column 0 holds the part number.
        QVERIFY(!PuedeEditar(h, 0, 5, "A"));
        QVERIFY(!PuedeEditar(h, 0, 0, "A"));
        // Nothing but A or R is taken into a judgement cell, typed or pasted.
        ModeloCeldas* m = h.Table2->modelo();
        // Only a single capital A or R is accepted, so both "AR" and lowercase "r" are refused.
        QVERIFY(!m->setData(m->index(0, 1), "AR", Qt::EditRole));
        QVERIFY(!m->setData(m->index(0, 1), "r", Qt::EditRole));
        QVERIFY(m->setData(m->index(0, 1), "R", Qt::EditRole));
        QCOMPARE(h.celdas().Celda(0, 1), QString("R"));
        // A pasted block takes its A and R, nothing else.
        h.Table2->PonCelda(1, 1);
        // Pasting starts at row 1, column 1. Row 1 receives A, R, nothing for the refused "a",
        // then A. Row 2 receives R (the leading space is dropped), nothing, then A. Column 5 is
        // left untouched.
        h.Table2->PegaBloque("A\tR\ta\tA\n R\t\tA\n");
        QCOMPARE(h.celdas().Celda(1, 1), QString("A"));
        QCOMPARE(h.celdas().Celda(1, 2), QString("R"));
        QCOMPARE(h.celdas().Celda(1, 3), QString());
        QCOMPARE(h.celdas().Celda(1, 4), QString("A"));
        QCOMPARE(h.celdas().Celda(2, 1), QString("R"));
        QCOMPARE(h.celdas().Celda(2, 3), QString("A"));
        QCOMPARE(h.celdas().Celda(1, 5), QString());

        // A judgement from the instrument lands in the cell of the current step of the order.
        h.SSTab1->setCurrentIndex(1);
        // Paso() counts from 1, hence the minus one.
        const PasoLectura paso = h.OrdenLectura()[h.Paso() - 1];
        // The row is the part minus one and the column is operator*2 + trial - 2. For example,
        // operator 1 trial 1 maps to column 1, and operator 2 trial 2 maps to column 4.
        const QPoint celda(paso.parte - 1, paso.operador * 2 + paso.intento - 2);
        QCOMPARE(h.Table2->FilaActual(), celda.x());
        QCOMPARE(h.Table2->ColumnaActual(), celda.y());
        QVERIFY(h.RecibeLectura("A"));
        QCOMPARE(h.celdas().Celda(celda.x(), celda.y()), QString("A"));
        // A numeric reading is refused by an attribute worksheet.
        QVERIFY(!h.RecibeLectura("12.5"));
    }

    void cortoCalculaGuardaYReabre()
    {
        KemEstuAC h(g, db, AperturaDe(g));
        llenaAC(h);
        // A agrees with itself on all 20 parts, giving 100.0. B disagrees only on part 14, giving
        // 19 of 20, which is 95.0; overall agreement is also 95.0.
        QCOMPARE(h.etiquetas["lblRepetiA"]->text(), QString("100.0"));
        QCOMPARE(h.etiquetas["lblRepetiB"]->text(), QString("95.0"));
        QCOMPARE(h.etiquetas["lblConcuerda"]->text(), QString("95.0"));
        QCOMPARE(h.Diagnostico->text(), QString("INACEPTABLE"));
        QCOMPARE(h.celdas().Celda(13, 5), Texto(17, 29));
        QCOMPARE(h.celdas().Celda(12, 5), Texto(17, 28));
        h.dtpFecha->setDate(QDate(2026, 6, 15));
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("AC-1", "ESTUMETOD").toString(), QString("AC"));
        QCOMPARE(estudio("AC-1", "ESTUACB2").toString(), QString("AAAAAAAAAAAAARAAAAAA"));
        QCOMPARE(estudio("AC-1", "ESTUACA1").toString(), QString(20, u'A'));
        // The stored error is 100 - 95 = 5.
        QCOMPARE(estudio("AC-1", "ESTURRERR").toDouble(), 5.0);
        QCOMPARE(estudio("AC-1", "ESTUNMUES").toString(), QString("20"));
        QCOMPARE(disposicion(), QString("INACEPTABLE"));

        const QJsonObject salida = kemcalc("AC-1");
        for (const QString& n : EtiquetasAC())
            QCOMPARE(salida[n].toString(), etiqueta(h, n));
        QCOMPARE(salida["Tabla"].toArray().size(), 20);
        QCOMPARE(salida["Tabla"].toArray()[13].toArray()[5].toString(), Texto(17, 29));

        // Reopening the saved key in change mode must rebuild the same cells and labels from the
        // stored record.
        g.ModoHoja = "Cambio";
        g.ClaveActual = "AC-1";
        KemEstuAC c(g, db, AperturaDe(g));
        QCOMPARE(c.celdas().Celda(13, 4), QString("R"));
        QVERIFY(c.BGuardar->isEnabled());
        for (const QString& n : EtiquetasAC())
            QCOMPARE(etiqueta(c, n), etiqueta(h, n));

        g.ModoHoja = "Consulta";
        KemEstuAC v(g, db, AperturaDe(g));
        QVERIFY(v.Table2->modelo()->soloLectura());
        QVERIFY(v.Text1[0]->isReadOnly());
        // Choice 3 would be both pages; the short method prints its report and leaves
        // TipoImpresion at 0.
        imprime(h, 3, "atributos-corto.pdf"); // the short method prints its report only
        QCOMPARE(g.TipoImpresion, 0);
        capturas(h, "atributos-corto");
    }

    // A stored study whose texts are shorter than 20 characters opens with empty cells; with
    // judgements missing it has no verdict.
    void cortoTextosCortos()
    {
        // The stored texts are shorter than 20 characters. ESTUACA1 "AR" fills column 1 rows 0 and
        // 1, and ESTUACB2 "RRRR" fills column 4 rows 0 to 3. ESTUNOPER "7" does not change the
        // fixed operator count of 2.
        AgregaRegistro(db, "ESTU",
                       {{"ESTUNUMER", "AC-2"},
                        {"ESTUMETOD", "AC"},
                        {"ESTUNOPER", "7"},
                        {"ESTUACA1", "AR"},
                        {"ESTUACA2", "A"},
                        {"ESTUACB1", ""},
                        {"ESTUACB2", "RRRR"}});
        g.ModoHoja = "Cambio";
        g.ClaveActual = "AC-2";
        KemEstuAC h(g, db, AperturaDe(g));
        QCOMPARE(h.Text1[14]->text(), QString("2"));
        QCOMPARE(h.celdas().Celda(0, 1), QString("A"));
        QCOMPARE(h.celdas().Celda(1, 1), QString("R"));
        QCOMPARE(h.celdas().Celda(2, 1), QString());
        QCOMPARE(h.celdas().Celda(19, 4), QString());
        QCOMPARE(h.celdas().Celda(3, 4), QString("R"));
        QCOMPARE(h.etiquetas["lblConcuerda"]->text(), TextoNoCalculable());
        QCOMPARE(h.Diagnostico->text(), QString());
        // The missing judgements are named, as blank readings are.
        QCOMPARE(mensajes.size(), 1);
        const QString parte = ' ' + Texto(0, 52) + ' ';
        // Missing judgements are listed part by part, column by column within each part. Part 1
        // lacks B1, part 2 lacks A2 and B1, and part 3 lacks A1.
        QVERIFY2(mensajes[0].contains(Texto(0, 17) + "\nB1" + parte + "1, A2" + parte + "2, B1" + parte +
                                      "2, A1" + parte + "3"),
                 qPrintable(mensajes[0]));
    }

    void analiticoCalculaGuardaYReabre()
    {
        KemEstuAL h(g, db, AperturaDe(g));
        QCOMPARE(h.SSTab1->count(), 4);
        QCOMPARE(h.SSTab1->tabText(3), Texto(18, 36));
        // In a new analytic worksheet the tolerance starts at "0" and the field next to it is a
        // fixed, read-only 5.15.
        QCOMPARE(h.Text1[7]->text(), QString("0"));
        QCOMPARE(h.Text1[8]->text(), QString("5.15"));
        QVERIFY(h.Text1[8]->isReadOnly());
        QCOMPARE(h.Text1[16]->text(), QString("20"));
        QCOMPARE(h.celdas().Celda(7, 2), QString("0"));
        // Column 3 is computed (row 4 shows 0.725 after the calculation), so it cannot be typed
        // into, while the reference column can.
        QVERIFY(!PuedeEditar(h, 0, 3, "1"));
        QVERIFY(PuedeEditar(h, 0, 1, "1"));

        llenaAL(h);
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(h.etiquetas["lblExacFor2"]->text(), QString("= -0.01 - (-0.01) ="));
        QCOMPARE(h.etiquetas["lblRepeTol"]->text(), QString("238.5"));
        QCOMPARE(h.etiquetas["lblTestFor3"]->text(), QString("<= 2.093"));
        QCOMPARE(h.etiquetas["Diagnostico2"]->text(), Texto(18, 31));
        QCOMPARE(h.Diagnostico->text(), QString("No aceptable"));
        QCOMPARE(h.celdas().Celda(4, 3), QString("0.725"));
        // The widget is shown at a real size so the curve tab renders. Every 7th pixel is then
        // sampled, and more than five distinct colours shows that a curve was drawn rather than a
        // blank area.
        h.resize(1000, 640);
        h.show();
        h.SSTab1->setCurrentIndex(3);
        const QImage curva = h.ImagenGrafica();
        QSet<QRgb> colores;
        for (int y = 0; y < curva.height(); y += 7)
            for (int x = 0; x < curva.width(); x += 7)
                colores.insert(curva.pixel(x, y));
        QVERIFY(colores.size() > 5);

        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("AL-1", "ESTUMETOD").toString(), QString("AL"));
        // ESTUA1 plus the row number holds a reference value and ESTUA2 plus the row number holds
        // an acceptance count; row 8's count is 20.
        QCOMPARE(estudio("AL-1", "ESTUA101").toDouble(), -0.0296);
        QCOMPARE(estudio("AL-1", "ESTUA208").toDouble(), 20.0);
        QCOMPARE(estudio("AL-1", "ESTURRERR").toString(), QString("238.5"));
        QCOMPARE(estudio("AL-1", "ESTUVEERR").toString(), QString("238.5"));
        QCOMPARE(estudio("AL-1", "ESTUTOLER").toString(), QString("0.01"));
        QCOMPARE(disposicion(), QString("No aceptable"));

        const QString png = carpeta->programa() + "curva.png";
        // kemcalc must give the same labels from the stored record, and it also writes the curve
        // to a PNG file.
        const QJsonObject salida = kemcalc("AL-1", {"--grafica", "Curva", "--salida", png});
        for (const QString& n : EtiquetasAL())
            QCOMPARE(salida[n].toString(), etiqueta(h, n));
        QCOMPARE(salida["Tabla"].toArray()[4].toArray()[3].toString(), QString("0.725"));
        QVERIFY(QImage(png).width() > 0);

        g.ModoHoja = "Cambio";
        g.ClaveActual = "AL-1";
        KemEstuAL c(g, db, AperturaDe(g));
        QCOMPARE(c.celdas().Celda(0, 1), QString("-0.0296"));
        for (const QString& n : EtiquetasAL())
            QCOMPARE(etiqueta(c, n), etiqueta(h, n));

        imprime(h, 1, "atributos-analitico-informe.pdf");
        imprime(h, 3, "atributos-analitico-ambos.pdf");
        capturas(h, "atributos-analitico");
    }

    // Both methods save and reload the same on the server engine.
    void servidorPostgreSQL()
    {
        BasePrueba base(Motor::PostgreSQL);
        // Runs only when a server database is available for the test.
        KEM_BASE_O_SALTA_QT(base);
        // The local connection is kept so it can be put back at the end.
        QSqlDatabase local = db;
        db = base.db();
        AgregaRegistro(db, "INST", {{"INSTCLAVE", "G-001"}, {"INSTRKEMM", 12}, {"INSTRKEMD", 0}});
        QMap<QString, QString> corto, analitico;
        {
            KemEstuAC h(g, db, AperturaDe(g));
            llenaAC(h);
            h.BGuardar_Click();
            for (const QString& n : EtiquetasAC())
                corto[n] = etiqueta(h, n);
        }
        // Puts back new-study mode before the analytic sheet, whatever the short study's save left
        // in g.
        g.ModoHoja = "Alta";
        {
            KemEstuAL h(g, db, AperturaDe(g));
            llenaAL(h);
            h.BGuardar_Click();
            for (const QString& n : EtiquetasAL())
                analitico[n] = etiqueta(h, n);
        }
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("AC-1", "ESTUACB2").toString(), QString("AAAAAAAAAAAAARAAAAAA"));
        QCOMPARE(estudio("AL-1", "ESTUA208").toDouble(), 20.0);
        g.ModoHoja = "Cambio";
        g.ClaveActual = "AC-1";
        {
            KemEstuAC c(g, db, AperturaDe(g));
            for (const QString& n : EtiquetasAC())
                QCOMPARE(etiqueta(c, n), corto[n]);
        }
        g.ClaveActual = "AL-1";
        {
            KemEstuAL c(g, db, AperturaDe(g));
            for (const QString& n : EtiquetasAL())
                QCOMPARE(etiqueta(c, n), analitico[n]);
        }
        QCOMPARE(disposicion(), QString("No aceptable"));
        db = local;
    }

    // kemcalc refuses an attribute study the worksheet cannot judge, saying why, with status 2.
    void kemcalcRechaza()
    {
        QString al = R"({"ESTUMETOD":"AL","ESTUTOLER":"0.01")";
        // Eight rows with distinct references of p*0.001 and the same acceptance count of 7 in
        // every row, a study the analytic method refuses.
        for (int p = 1; p <= 8; ++p)
            al += QStringLiteral(R"(,"ESTUA10%1":%2,"ESTUA20%1":7)").arg(p).arg(p * 0.001);
        al += u'}';
        const QString a20(20, u'A');
        const QString ac =
            QStringLiteral(R"({"ESTUMETOD":"AC","ESTUACA1":"%1","ESTUACA2":"%1","ESTUACB1":"%1",)"
                           R"("ESTUACB2":"AAAAAAAAAAAAAAAAAAAx"})")
                .arg(a20);
        const QList<std::tuple<QString, QStringList, QString>> casos = {
            {al, {}, Texto(18, 35)},
            {ac, {}, Texto(17, 30)},
            {QString(ac)
                 .replace(QStringLiteral("\"AC\","), QStringLiteral("\"AC\",\"ESTUNUMER\":\"AC-9\","))
                 .replace(u'x', u'A'),
             {"--informe", "grafica", "--salida", carpeta->programa() + "x.pdf"},
             "prints its report only"},
        };
        for (const auto& [json, opciones, error] : casos) {
            QProcess p;
            // The record is given to kemcalc on standard input, and closing the write channel ends
            // that input.
            p.start(KEM_KEMCALC, QStringList{"--programa", carpeta->programa()} + opciones);
            QVERIFY(p.waitForStarted());
            p.write(json.toUtf8());
            p.closeWriteChannel();
            QVERIFY(p.waitForFinished(20000));
            // Each refusal must exit with status 2 and give its reason on standard error.
            QCOMPARE(p.exitCode(), 2);
            const QString salida = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(salida.contains(error), qPrintable(salida));
        }
    }

    // A tolerance changed after the computation is not saved with the old result.
    void analiticoToleranciaCambiadaAntesDeGuardar()
    {
        KemEstuAL h(g, db, AperturaDe(g));
        llenaAL(h);
        QCOMPARE(h.etiquetas["lblRepeTol"]->text(), QString("238.5"));
        // The tolerance is changed after the computation. The save recomputes, so the label and
        // the stored %R both become 23.8, and the disposition follows the new result.
        h.Text1[7]->setText("0.1");
        h.BGuardar_Click();
        QCOMPARE(h.etiquetas["lblRepeTol"]->text(), QString("23.8"));
        QCOMPARE(estudio("AL-1", "ESTURRERR").toString(), QString("23.8"));
        QCOMPARE(disposicion(), QString("Condicional"));
    }

    // A zero tolerance cannot judge %R: said, nothing shown as a result, no disposition saved.
    void analiticoToleranciaCero()
    {
        KemEstuAL h(g, db, AperturaDe(g));
        llenaAL(h, "0");
        // A tolerance of zero gives exactly one message, under the recalculation heading.
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0], "KemEstuAL. Recalcular.\n" + Texto(18, 33));
        QCOMPARE(h.etiquetas["lblRepeTol"]->text(), TextoNoCalculable());
        QCOMPARE(h.Diagnostico->text(), QString());
        h.BGuardar_Click();
        // The check holds only if the record was saved, because estudio returns marker text for a
        // missing record.
        QVERIFY(estudio("AL-1", "ESTURRERR").isNull());
    }

    // At the default size every label shows its whole text after a computation, in both languages.
    void textosCompletos_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("idioma");
        // Four rows: AC and AL, each in languages 1 and 2.
        for (const char* m : {"AC", "AL"})
            for (int idioma : {1, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(m).arg(idioma))) << QString(m) << idioma;
    }
    void textosCompletos()
    {
        QFETCH(QString, metodo);
        QFETCH(int, idioma);
        // The language is chosen before the worksheet is built so its labels are made in that
        // language.
        g.IdiomaActual = idioma;
        InstalaTextos(&g.Textos, idioma);
        std::unique_ptr<HojaEstudio> h;
        if (metodo == "AC") {
            auto ac = std::make_unique<KemEstuAC>(g, db, AperturaDe(g));
            llenaAC(*ac);
            h = std::move(ac);
        } else {
            auto al = std::make_unique<KemEstuAL>(g, db, AperturaDe(g));
            // A very small tolerance and a long reference value make the labels as long as the
            // test can make them.
            llenaAL(*al, "0.0001");
            al->celdas().PonCelda(0, 1, "-123.456789");
            al->BCalculo_Click();
            h = std::move(al);
        }
        // Language 1 texts are installed again once the worksheet exists.
        InstalaTextos(&g.Textos, 1);
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        QVERIFY(h->Resultado().calculable);
        // Returns the text of any label that does not fit; empty means every label shows its whole
        // text.
        const QString fuera = TextoQueNoCabe(*h);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
        // The worksheet must still have its default size, 13200 by 8400 twips.
        QCOMPARE(h->size(), TamanoTwips(13200, 8400));
    }

    // Readings from an instrument go down the reference values, then the acceptances.
    void analiticoCaptura()
    {
        KemEstuAL h(g, db, AperturaDe(g));
        h.SSTab1->setCurrentIndex(1);
        // Instrument readings go down the reference column, column 1, one row per reading.
        QVERIFY(h.RecibeLectura("-0.03"));
        QVERIFY(h.RecibeLectura("-0.02"));
        QCOMPARE(h.celdas().Celda(0, 1), QString("-0.03"));
        QCOMPARE(h.celdas().Celda(1, 1), QString("-0.02"));
        // After two readings the cursor waits on row 2 of the same column.
        QCOMPARE(h.Table2->FilaActual(), 2);
        QCOMPARE(h.Table2->ColumnaActual(), 1);
    }
};

QTEST_MAIN(PruebaKemAtributos)
#include "prueba_kematributos.moc"
