// The listing window and the viewer: defaults, messages, the menu, paging and the exports.
#include "Kem.h"
#include "KemRep.h"
#include "PreviewCR9.h"

#include "VentanasPrueba.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

using namespace kem;

// Qt Test suite for the KemRep listing window and the PreviewCR9 viewer it opens. Each slot builds
// its own CarpetaPrueba and EstadoGlobal. The messages the tested code raises are checked through
// mensajes, which init hooks up with RespondeMensajes before every slot.
class PruebaKemRep : public QObject
{
    Q_OBJECT

    QStringList mensajes;
    // The answer given back for each captured message box. It is Ok unless a slot changes it, and
    // no slot here does.
    QMessageBox::StandardButton respuesta = QMessageBox::Ok;

    // A started folder with the delivered templates and n instruments.
    void prepara(CarpetaPrueba& c, EstadoGlobal& g, int instrumentos)
    {
        QVERIFY(ArrancaPrueba(c, g, true));
        // mkpath comes first because QFile::copy does not create the destination folder.
        QDir().mkpath(g.RutaReportes);
        // Every delivered *.RPT is copied under its own name. The plain concatenation only works
        // if g.RutaReportes already ends with a separator.
        for (const QString& f : QDir(QStringLiteral(KEM_PRUEBA_RPT)).entryList({"*.RPT"}))
            QVERIFY(QFile::copy(QStringLiteral(KEM_PRUEBA_RPT "/") + f, g.RutaReportes + f));
        g.NombreEmpresa = QStringLiteral("Planta Norte");
        // The instruments are appended straight into INST, and Actualiza commits each row.
        Recordset rs(AbreBaseDatos(g.CadenaConexion), "INST");
        rs.Abre();
        for (int i = 0; i < instrumentos; ++i) {
            rs.AgregaNuevo();
            // Keys are zero-padded to four digits so that text order matches numeric order: i = 7
            // gives K0007, and the last of 250 is K0249.
            rs.Pon("INSTCLAVE", QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')));
            // Odd rows get a plain description and even rows one with embedded double quotes, so
            // the exports have quoting to handle.
            rs.Pon("INSTDESCR", i % 2 ? QStringLiteral("Vernier") : QStringLiteral("Micrómetro \"0-25\""));
            // Every third row (i = 0, 3, …, 249) gets the brand with an apostrophe. Out of 250
            // rows that makes 84, the count visorPaginasYExportaciones expects.
            rs.Pon("INSTMARCA", i % 3 ? QStringLiteral("Mitutoyo") : QStringLiteral("O'Brien"));
            // Next calibration dates run one day apart from 1 January 2026, so three instruments
            // get 1/1, 2/1 and 3/1/2026.
            rs.Pon("INSTPRCAL", QDate(2026, 1, 1).addDays(i));
            rs.Actualiza();
        }
    }

    // Returns the row of combo c whose item data indexes the Instrumentos field list at the given
    // name. Rows with negative data are skipped, and -1 comes back when nothing matches. Because
    // only the Instrumentos list is consulted, it fits windows of that listing only.
    int campo(const QComboBox* c, const char* nombre)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i).toInt() >= 0 &&
                CamposDeListado(Listado::Instrumentos)[c->itemData(i).toInt()].nombre ==
                    QLatin1String(nombre))
                return i;
        return -1;
    }

private Q_SLOTS:
    // Runs before each slot and binds the message capture to this object's mensajes and respuesta.
    void init() { RespondeMensajes(mensajes, respuesta); }

    // Each of the three listings must open with its caption and titles, the key as first sort
    // field and no second field. It must also offer six comparison operators and the text-key
    // default range, empty to ZZZZ.
    void cargaPorListado()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, 0);
        // Per case: the report name, the caption text index, the first title index and the
        // expected first sort field.
        const std::tuple<const char*, int, int, const char*> casos[] = {
            {"KEMRINS1", 0, 1, "Clave (T)"},
            {"KEMREST1", 11, 1, "Instrumento (T)"},
            {"KEMRCAL1", 12, 2, "Instrumento (T)"},
        };
        for (auto [reporte, caption, titulo1, primero] : casos) {
            KemRep r(g, reporte);
            QCOMPARE(r.windowTitle(), Texto(8, caption));
            QCOMPARE(r.Titulo2->text(), Texto(8, caption));
            QCOMPARE(r.Titulo1->text(), Texto(0, titulo1));
            QCOMPARE(r.Combo1->currentText(), QString::fromUtf8(primero));
            QCOMPARE(r.Combo2->currentText(), QStringLiteral("(Ninguno)"));
            QCOMPARE(r.cboSelComp1->count(), 6);
            QCOMPARE(r.ClaIni->text(), QString());
            QCOMPARE(r.ClaFin->text(), QStringLiteral("ZZZZ"));
        }
    }

    // Checks the default range boxes for each field type, and the default value of a condition on
    // a date field with today pinned.
    void rangosYFechaDeHoy()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, 0);
        KemRep r(g, "KEMRINS1");
        // Pinning Hoy makes the date proposed for a date condition independent of the day the test
        // runs.
        r.Hoy = [] { return QDate(2026, 12, 3); };
        r.Combo1->setCurrentIndex(campo(r.Combo1, "INST.INSTRCALM"));
        QCOMPARE(r.ClaIni->text() + "-" + r.ClaFin->text(), QStringLiteral("0-999999"));
        r.Combo1->setCurrentIndex(campo(r.Combo1, "INST.INSTULCAL"));
        // Dates are shown as day/month/year without zero padding.
        QCOMPARE(r.ClaIni->text() + "-" + r.ClaFin->text(), QStringLiteral("1/1/2000-31/12/2999"));
        r.Combo3->setCurrentIndex(campo(r.Combo3, "INST.INSTPRKEM"));
        // Choosing a date field in the first condition fills its value with Hoy's date, 3 December
        // 2026 in that format.
        QCOMPARE(r.SelCondi1->text(), QStringLiteral("3/12/2026"));
        r.Combo4->setCurrentIndex(campo(r.Combo4, "INST.INSTMARCA"));
        // A text field leaves the second condition's value empty.
        QCOMPARE(r.SelCondi2->text(), QString());
    }

    // Bad input and a missing template each make Prepara return no viewer and raise exactly one
    // message.
    void malaEntradaNoAbreElVisor()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, 3);
        KemRep r(g, "KEMRINS1");
        r.Combo1->setCurrentIndex(campo(r.Combo1, "INST.INSTPRCAL"));
        // Month 13 fails as a date before any range check is made.
        r.ClaFin->setText("31/13/2026");
        QVERIFY(!r.Prepara());
        QCOMPARE(mensajes, QStringList{"Fecha incorrecta 31/13/2026"});
        mensajes.clear();
        // ClaIni still holds the default 1/1/2000 from choosing the field, so this end date makes
        // the start greater than the end.
        r.ClaFin->setText("1/1/1999");
        QVERIFY(!r.Prepara());
        QCOMPARE(mensajes, QStringList{"El valor inicial es mayor que el final: 1/1/2000 > 1/1/1999"});
        // A missing template: the viewer's load message.
        mensajes.clear();
        // With a valid range, the failure can only come from the removed template. The viewer's
        // load step reports it and names the file.
        r.ClaFin->setText("1/1/2030");
        QFile::remove(g.RutaReportes + "KEMRINS1.RPT");
        QVERIFY(!r.Prepara());
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith("PreviewCR9. Form_Load.") && mensajes[0].contains("KEMRINS1.RPT"),
                 qPrintable(mensajes[0]));
    }

    // The range boxes as choosing the field left them select nothing out; a typed range applies, and
    // choosing the field again starts over.
    void rangoSinTocarListaTodo()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, 3);
        // These three keys lie beyond a literal empty-to-ZZZZ text range: ~ and Ñ sort after Z,
        // and ZZZZZ-9 is longer than ZZZZ. Together with the three rows from prepara they make 6
        // records.
        for (const char* clave : {"ÑANDU-01", "~TILDE", "ZZZZZ-9"})
            AgregaRegistro(AbreBaseDatos(g.CadenaConexion), "INST",
                           {{"INSTCLAVE", QString::fromUtf8(clave)}});
        KemRep r(g, "KEMRINS1");
        // Runs Prepara and sums up the result. If no viewer opened, it returns the joined
        // messages. If the formula differs from the expected one, it returns that formula so the
        // comparison shows it. Otherwise it returns the record count label and the {@FORMULA} text
        // for page 0. The unique_ptr deletes each viewer before the next call.
        auto registros = [&](const QString& formula) -> QString {
            std::unique_ptr<PreviewCR9> v(r.Prepara());
            if (!v)
                return mensajes.join("; ");
            if (v->FormulaSelReg != formula)
                return v->FormulaSelReg;
            return v->lblRegistros->text() + " / " + v->informe()->Sustituye("{@FORMULA}", 0);
        };
        QCOMPARE(registros(""), QStringLiteral("6 registros / Todos los registros"));
        r.Combo1->setCurrentIndex(campo(r.Combo1, "INST.INSTPRCAL"));
        // Choosing the date field fills the boxes with the default range, which still leaves no
        // record out.
        QCOMPARE(registros(""), QStringLiteral("6 registros / Todos los registros"));
        // Typing the start turns the whole range into a typed one, so the default end 31/12/2999
        // is applied too. Only the dates 2/1 and 3/1/2026 qualify, and the three added rows have
        // no date at all.
        r.ClaIni->setText("2/1/2026");
        const QString rango = "{INST.INSTPRCAL}>=Date(2026,1,2) and {INST.INSTPRCAL}<=Date(2999,12,31)";
        QCOMPARE(registros(rango), "2 registros / " + rango);
        // Switching to another field and back refills the boxes and marks them untouched again.
        r.Combo1->setCurrentIndex(campo(r.Combo1, "INST.INSTCLAVE"));
        r.Combo1->setCurrentIndex(campo(r.Combo1, "INST.INSTPRCAL"));
        QCOMPARE(r.ClaIni->text(), QStringLiteral("1/1/2000"));
        QCOMPARE(registros(""), QStringLiteral("6 registros / Todos los registros"));
        QVERIFY(mensajes.isEmpty());
    }

    // A template's selection far too deep or too long: one short message naming the template, before
    // the database is asked; never the statement.
    void formulaDeLaPlantillaDemasiadoGrande()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, 2);
        QFile f(g.RutaReportes + "KEMRINS1.RPT");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The delivered template is kept so that each round writes it back with only one extra
        // selection line.
        const QByteArray plantilla = f.readAll();
        f.close();
        QStringList terminos;
        // 20000 or-terms make a formula far past the length limit; the other case nests 10000
        // parentheses.
        for (int i = 0; i < 20000; ++i)
            terminos.append(QStringLiteral("{INST.INSTCLAVE}='K%1'").arg(i));
        const QString selecciones[] = {
            QString("(").repeated(10000) + "{INST.INSTRCALM}=1" + QString(")").repeated(10000),
            terminos.join(" or "),
        };
        KemRep r(g, "KEMRINS1");
        for (const QString& seleccion : selecciones) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Truncating and rewriting appends one tab-separated seleccion line, holding the
            // oversized formula, to the original content.
            f.write(plantilla + "seleccion\t" + seleccion.toUtf8() + "\n");
            f.close();
            mensajes.clear();
            QVERIFY(!r.Prepara());
            QCOMPARE(mensajes.size(), 1);
            const QString& m = mensajes[0];
            // Expects one message under 400 characters that names the template, asks for
            // simplification and contains no SELECT text.
            QVERIFY2(m.startsWith("PreviewCR9. Form_Load.") && m.contains("KEMRINS1.RPT") &&
                         m.contains("simplifíquela") && m.size() < 400 && !m.contains("SELECT"),
                     qPrintable(m.left(500)));
        }
    }

    // A full run through the viewer: filtered and sorted descending, then paging and the three
    // exports, and last a connection kind whose load fails.
    void visorPaginasYExportaciones()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, 250);
        KemRep r(g, "KEMRINS1");
        r.Option2->setChecked(true); // descending
        r.Combo3->setCurrentIndex(campo(r.Combo3, "INST.INSTMARCA"));
        r.cboSelComp1->setCurrentText("=");
        // An = condition with a plain value becomes a begins-with match, and the apostrophe must
        // be doubled inside the quoted literal.
        r.SelCondi1->setText("O'Brien");
        std::unique_ptr<PreviewCR9> v(r.Prepara());
        QVERIFY(v);
        QVERIFY(mensajes.isEmpty());
        // [1 to 7] spans the seven characters of the value, so the brand's first seven characters
        // are compared.
        QCOMPARE(v->FormulaSelReg, QStringLiteral("'O''Brien' in {INST.INSTMARCA}[1 to 7]"));
        QVERIFY(v->Reporte.endsWith("/CrystalRPT/KEMRINS1.RPT"));
        QCOMPARE(v->windowTitle(), Texto(8, 0));
        // 84 rows: the indices divisible by 3 among 0 to 249.
        QCOMPARE(v->lblRegistros->text(), QStringLiteral("84 registros"));
        QCOMPARE(v->PaginaActual(), 0);
        // On the first page only forward navigation is enabled.
        QVERIFY(!v->BAnterior->isEnabled() && v->BSiguiente->isEnabled());
        QVERIFY(!v->Pagina->pixmap().isNull());
        // TotalPaginas is read after the jump to the last page and must agree with the current
        // page index.
        v->BUltima->click();
        const int paginas = v->informe()->TotalPaginas();
        QVERIFY(paginas >= 2);
        QCOMPARE(v->PaginaActual(), paginas - 1);
        QVERIFY(!v->BSiguiente->isEnabled());
        v->BPrimera->click();
        QCOMPARE(v->PaginaActual(), 0);

        const QString pdf = c.programa() + "l.pdf", csv = c.programa() + "l.csv",
                      odt = c.programa() + "l.odt";
        QVERIFY(v->ExportaPdf(pdf));
        QVERIFY(v->ExportaCsv(csv));
        QVERIFY(v->ExportaOdt(odt));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lineas = f.readAll().split('\n');
        // 84 data rows plus the header, plus the empty piece split() leaves after the final
        // newline.
        QCOMPARE(lineas.size(), 84 + 2);
        // Sorted descending by key, the first data row is K0249. It is odd, so Vernier, and
        // divisible by 3, so it has the apostrophe brand.
        QVERIFY(lineas[1].startsWith("K0249,Vernier,"));
        QVERIFY(lineas[1].contains(",O'Brien,"));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        // Each PDF page object carries one /Type /Page marker, so the count must equal the
        // report's page total.
        QCOMPARE(int(p.readAll().count("/Type /Page\n")), paginas);
        // Only a size check; the ODT content is not parsed.
        QVERIFY(QFileInfo(odt).size() > 1000);
        QVERIFY(mensajes.isEmpty());

        // The server kind's name for the same listing, without a template of its own.
        g.TipoConexion = "SQLSERVER";
        // With this kind the template name gains an S and falls back to KEMRINS1.RPT. The test
        // expects the load against this server address to fail with a single Form_Load message.
        g.ServidorSQL = "127.0.0.1:1";
        mensajes.clear();
        QVERIFY(!r.Prepara());
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("PreviewCR9. Form_Load."));
    }

    // Each of the three list menu items must be enabled. Triggering it must record the report name
    // in the global state and open a visible listing window as a child of the main window.
    void menuAbreLosTresListados()
    {
        CarpetaPrueba c;
        EstadoGlobal g;
        prepara(c, g, 0);
        Kem k(g);
        const std::pair<const char*, const char*> items[] = {
            {"MIList", "KEMRINS1"}, {"MRList", "KEMREST1"}, {"MCList", "KEMRCAL1"}};
        for (auto [item, reporte] : items) {
            QVERIFY(k.Item(item)->isEnabled());
            k.Item(item)->trigger();
            QCOMPARE(g.NombreReporte, QString::fromLatin1(reporte));
            auto* r = k.findChild<KemRep*>();
            QVERIFY(r);
            QVERIFY(r->isVisible());
            r->close();
            // Processes pending deferred deletions. If closing scheduled the window for deletion,
            // the next round's findChild then cannot return it instead of the new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(PruebaKemRep)
#include "prueba_kemrep.moc"
