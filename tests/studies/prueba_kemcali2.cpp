// The calibration worksheet through its frame: the three-standard example typed and computed, the
// budget, the type's labels, save and reload on both engines with the instrument's calibration
// dates, a zero tolerance, fewer standards, the list, printing, and the same results from kemcalc.
#include "BaseDatos.h"
#include "Calibracion.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Fechas.h"
#include "Formatos.h"
#include "ImpresionHoja.h"
#include "KemCali2.h"
#include "ListaKem.h"
#include "ProcesoPrueba.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "RejillaLista.h"
#include "ResultadoEstudio.h"
#include "Textos.h"

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "HojaPrueba.h"
#include "KemcalcPrueba.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace kem;
using namespace kem::cali;

namespace {
// Three standards read twice each, to two decimals.
const double kPatrones[3] = {10, 20, 30};
// Means per standard are 10.100, 20.000 and 30.100, so the exactitudes are 0.100, 0.000 and 0.100.
// Against the 1.0 tolerance that llena types, the error per cents are 10.0, 0.0 and 10.0, and the
// averages 20.067, 0.067 and 6.7 follow from 60.2 / 3 and 0.2 / 3.
const char* const kLecturas[3][2] = {{"10.1", "10.1"}, {"19.9", "20.1"}, {"30.2", "30.0"}};

// Reads one grid column top to bottom as the text it displays, so comparisons see the worksheet's
// formatting (decimals, the cannot-be-computed text) rather than numbers.
QStringList Columna(KemCali2& h, int col)
{
    QStringList r;
    for (int f = 0; f < h.celdas().Filas(); ++f)
        r << h.celdas().Celda(f, col);
    return r;
}
} // namespace

// Each slot is a test run between init and cleanup; a slot ending in _data feeds rows to the slot
// of the same name.
class PruebaKemCali2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    // Global state the worksheet reads, such as mode, current key, language and access level; each
    // test sets what it needs before building a KemCali2.
    EstadoGlobal g;
    // The connection every helper and every worksheet uses; servidorPostgreSQL swaps it for the
    // server's and puts the local one back at its end.
    QSqlDatabase db;
    // Texts of the message boxes the program shows, collected through RespondeMensajes; most tests
    // expect it to stay empty.
    QStringList mensajes;

    // Returns "<ninguno>" rather than a null when no calibration has that number, so a missing
    // record fails the isNull checks instead of passing them.
    QVariant cali(const QString& numero, const QString& columna)
    {
        Recordset rs(db, QStringLiteral("CALI"));
        rs.Abre(Filtro::Clave(QStringLiteral("CALINUMER"), numero));
        return rs.EOF_() ? QVariant(QStringLiteral("<ninguno>")) : rs.Valor(columna);
    }
    // Reads a column of the instrument CAL-1, the one agregaInstrumento creates; there is no
    // end-of-records check here.
    QVariant instrumento(const QString& columna)
    {
        Recordset rs(db, QStringLiteral("INST"));
        rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), QStringLiteral("CAL-1")));
        return rs.Valor(columna);
    }
    // A micrometer whose type names two attributes and one source.
    void agregaInstrumento()
    {
        // The type row leaves ATR02 and the other sources unset, which is why Label4[2] and
        // Label5[2] are expected empty. DESCR carries surrounding spaces that the shown labels no
        // longer have.
        AgregaRegistro(db, "TIPO",
                       {{"TIPO", "MIC"},
                        {"DESCR", " Micrómetro de exteriores "},
                        {"ATR01", "Yunque"},
                        {"ATR03", "Trinquete"},
                        {"FUE01", "Resolución"}});
        // INSTCLASI is lower case with a trailing blank, yet etiquetasDelTipo expects the MIC
        // labels. INSTRCALM 6 and INSTRCALD 0 are what the next calibration date is checked
        // against as Futuro(fecha, 6, 0).
        AgregaRegistro(db, "INST",
                       {{"INSTCLAVE", "CAL-1"},
                        {"INSTDESCR", "Micrómetro"},
                        {"INSTASIGN", "Ana"},
                        {"INSTLOCAL", "Metrología"},
                        {"INSTCLASI", "mic "},
                        {"INSTRCALM", 6},
                        {"INSTRCALD", 0}});
    }

    // A new calibration with the three standards typed and computed.
    void llena(KemCali2& h, const QString& numero = "C-100", const char* tolerancia = "1.0")
    {
        // The calibration's number, the key the helper cali() looks up after a save.
        h.Text1[0]->setText(numero);
        // Tolerance; the error per cent is the exactitud over it times 100, so 0.1 over 1.0 gives
        // 10.0.
        h.Text1[7]->setText(tolerancia);
        // Count of standards; the grid follows it when tab 1 is entered, which the row check below
        // depends on.
        h.Text1[15]->setText("3");
        // Readings per standard, written from kColLectura1 on.
        h.Text1[16]->setText("2");
        // With 2 here standards show two decimals and means three, as 10.00 and 10.100; with the
        // default 4, menosPatrones sees the average standard as 20.00000.
        h.Text1[18]->setText("2");
        // Entering the readings tab resizes the grid from the count of standards, so the three
        // rows are checked before any cell is written.
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 3);
        for (int p = 0; p < 3; ++p) {
            h.celdas().PonCelda(p, kColPatron, QString::number(kPatrones[p]));
            for (int j = 0; j < 2; ++j)
                h.celdas().PonCelda(p, kColLectura1 + j, QLatin1String(kLecturas[p][j]));
        }
        // Computes the results every later check reads; the save button is expected enabled after
        // it.
        h.BCalculo_Click();
    }

    // Every result the worksheet shows: the summary, the budget and the panel values it has boxes for.
    static QStringList Resultados()
    {
        // Summary and budget box names; Label5(11) to Label5(21) add the budget values,
        // contributions from 11 and the expanded uncertainty at 21.
        QStringList r = EtiquetasCalibracion();
        for (int i = 11; i <= 21; ++i)
            r << QStringLiteral("Label5(%1)").arg(i);
        return r;
    }

private Q_SLOTS:
    void init()
    {
        // Opened before every test and closed in cleanup, so each test and each data row starts
        // from its own program and connection.
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        // Message boxes are answered automatically and their texts recorded in mensajes, so no
        // test blocks on a dialog.
        RespondeMensajes(mensajes);
        // Worksheets open as new calibrations unless a test sets "Cambio" or "Consulta" together
        // with a key.
        g.ModoHoja = "Alta";
        g.ClaveActual.clear();
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    // A new calibration starts blank with its defaults; without an instrument the checklist and
    // the budget show numbered names.
    void altaEnBlanco()
    {
        // Expected defaults: tolerance 1.0 in Text1[7], 5 standards in Text1[15], 10 readings in
        // Text1[16], 4 in Text1[18], and 2 in Text5(0), the factor the budget multiplies by.
        KemCali2 h(g, db, AperturaDe(g));
        QCOMPARE(h.SSTab1->count(), 5);
        QCOMPARE(h.windowTitle(), Texto(12, 16));
        const std::pair<int, const char*> omisiones[] = {{7, "1.0"}, {15, "5"}, {16, "10"}, {18, "4"}};
        for (auto [indice, omision] : omisiones)
            QCOMPARE(h.Text1[indice]->text(), QString(omision));
        QCOMPARE(h.Text5(0)->text(), QString("2"));
        for (int i = 0; i <= kComponentes; ++i) {
            QCOMPARE(h.Text4(i)->text(), QString());
            // Checklist boxes sit on tab 3 and budget boxes on tab 4, index 0 included,
            // kComponentes + 1 of each.
            QVERIFY(h.PaginaPestana(3)->isAncestorOf(h.Text4(i)));
            QVERIFY(h.PaginaPestana(4)->isAncestorOf(h.Text5(i)));
        }
        // Five empty rows follow from the default of 5 standards.
        QCOMPARE(h.celdas().Filas(), 5);
        for (int f = 0; f < 5; ++f)
            for (int c = kColPatron; c <= kColError; ++c)
                QCOMPARE(h.celdas().Celda(f, c), QString());
        // Without an instrument both headings fall back to Texto(0, 7) and each item is named by
        // its number, as " 3" after Texto(12, 33).
        QCOMPARE(h.Label4[0]->text(), Texto(0, 7));
        QCOMPARE(h.Label5[0]->text(), Texto(0, 7));
        QCOMPARE(h.Label4[3]->text(), Texto(12, 33) + " 3");
        QCOMPARE(h.Label5[10]->text(), Texto(12, 34) + " 10");
        QCOMPARE(mensajes, QStringList());
    }

    // The three-standard example: per standard and summary results as computed by hand.
    void tresPatrones()
    {
        KemCali2 h(g, db, AperturaDe(g));
        llena(h);
        QCOMPARE(mensajes, QStringList());
        // Standards typed as 10, 20 and 30 come back formatted with two decimals.
        QCOMPARE(Columna(h, kColPatron), (QStringList{"10.00", "20.00", "30.00"}));
        QCOMPARE(Columna(h, kColMedia), (QStringList{"10.100", "20.000", "30.100"}));
        QCOMPARE(Columna(h, kColExactitud), (QStringList{"0.100", "0.000", "0.100"}));
        QCOMPARE(Columna(h, kColError), (QStringList{"10.0", "0.0", "10.0"}));
        const std::pair<const char*, const char*> resumen[] = {
            {"lblAvgPA", "20.000"}, {"lblAvgME", "20.067"}, {"lblAvgEX", "0.067"}, {"lblAvgPC", "6.7"},
            {"lblAbsDF", "0.067"},  {"lblAbsPC", "6.7"},    {"lblMaxDF", "0.100"}, {"lblMaxPC", "10.0"}};
        for (auto [control, valor] : resumen)
            QCOMPARE(h.etiquetas[control]->text(), QString(valor));
        // Only the boxes that apply: no absolute or largest standard or measurement.
        for (const char* ausente : {"lblAbsPA", "lblAbsME", "lblMaxPA", "lblMaxME"})
            QVERIFY(!h.etiquetas.contains(ausente));
        // Saving is allowed once the results are computed.
        QVERIFY(h.BGuardar->isEnabled());
    }

    // The budget: each component's share of the sum of squares and the expanded uncertainty.
    void presupuesto_data()
    {
        // Each row gives the values for Text5(1..3), the factor for Text5(0), the expected shares
        // and the expanded uncertainty.
        QTest::addColumn<QStringList>("componentes");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QStringList>("contribuciones"); // Label5(11..13)
        QTest::addColumn<QString>("expandida");
        // 3² + 4² = 25, so the shares are 9/25 = 36.00 and 16/25 = 64.00; the combined value is 5
        // and times 2 gives 10.0.
        QTest::newRow("3 y 4, k = 2")
            << QStringList{"3", "4", ""} << "2" << QStringList{"36.00", "64.00", ""} << "10.0";
        // With no components the shares stay blank and the expanded uncertainty is 0.
        QTest::newRow("vacio") << QStringList{"", "", ""} << "2" << QStringList{"", "", ""} << "0";
        // A single component takes 100.00 of the sum, and 0.5 times 3 gives 1.5.
        QTest::newRow("uno solo, k = 3")
            << QStringList{"", "0.5", ""} << "3" << QStringList{"", "100.00", ""} << "1.5";
    }
    void presupuesto()
    {
        QFETCH(QStringList, componentes);
        QFETCH(QString, factor);
        QFETCH(QStringList, contribuciones);
        QFETCH(QString, expandida);
        KemCali2 h(g, db, AperturaDe(g));
        llena(h);
        // Stale values first, so that each box is seen to be written.
        h.Text5(1)->setText("1");
        h.Text5(2)->setText("1");
        h.Text5(3)->setText("1");
        h.CmdCalcIn_Click();
        // Three equal components of 1 share the sum as 33.33 each.
        QCOMPARE(h.etiquetas["Label5(13)"]->text(), QString("33.33"));
        QVERIFY(h.BGuardar->isEnabled());
        for (int i = 0; i < 3; ++i)
            h.Text5(i + 1)->setText(componentes[i]);
        // Typing a box asks for the computation again.
        h.Text5(0)->clear();
        // keyClicks types as a user would; the save stays disabled until CmdCalcIn_Click computes
        // again.
        QTest::keyClicks(h.Text5(0), factor);
        QVERIFY(!h.BGuardar->isEnabled());
        h.CmdCalcIn_Click();
        QVERIFY(h.BGuardar->isEnabled());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(h.etiquetas[QStringLiteral("Label5(%1)").arg(11 + i)]->text(), contribuciones[i]);
        QCOMPARE(h.etiquetas["Label5(21)"]->text(), expandida);
        QCOMPARE(mensajes, QStringList());

        // Entering the budget tab computes it too.
        h.Text5(1)->setText("6");
        h.Text5(2)->setText("8");
        h.Text5(3)->setText("");
        h.Text5(0)->setText("1");
        // Going through tab 0 makes the move to tab 4 a change of tab, since llena left the widget
        // on tab 1.
        h.SSTab1->setCurrentIndex(0);
        h.SSTab1->setCurrentIndex(4);
        QCOMPARE(h.etiquetas["Label5(21)"]->text(), QString("10.0"));
    }

    // The type of the instrument names the checklist and the budget; an unknown type, the defaults.
    void etiquetasDelTipo()
    {
        agregaInstrumento();
        KemCali2 h(g, db, AperturaDe(g));
        h.CInstr->setEditText("CAL-1");
        // Reads the instrument typed in CInstr and its type; the labels below come from that
        // lookup.
        h.TraeInstDescr();
        // The location box, apart from the label of the units field.
        QCOMPARE(h.Label1[6], h.findChild<QLabel*>("Label1_6"));
        QCOMPARE(h.Label1[6]->text(), QString("Ana / Metrología"));
        // The units label must still be on tab 0 with its own text.
        bool unidades = false;
        for (const QLabel* l : h.PaginaPestana(0)->findChildren<QLabel*>())
            unidades = unidades || l->text() == Texto(12, 7) + ':';
        QVERIFY(unidades);
        QCOMPARE(h.Label4[0]->text(), QString("Micrómetro de exteriores"));
        QCOMPARE(h.Label5[0]->text(), QString("Micrómetro de exteriores"));
        QCOMPARE(h.Label4[1]->text(), QString("Yunque"));
        QCOMPARE(h.Label4[2]->text(), QString()); // null in the type
        QCOMPARE(h.Label4[3]->text(), QString("Trinquete"));
        QCOMPARE(h.Label5[1]->text(), QString("Resolución"));
        QCOMPARE(h.Label5[2]->text(), QString());

        // A type key that reads as a pattern matches nothing else.
        {
            // Under a LIKE-style lookup "M%" would find MIC; the default labels checked after the
            // reload show it does not.
            Recordset rs(db, QStringLiteral("INST"));
            rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), QStringLiteral("CAL-1")));
            rs.Pon(QStringLiteral("INSTCLASI"), QStringLiteral("M%"));
            rs.Actualiza();
        }
        // Reloading after the change must replace the type's labels rather than keep the earlier
        // ones.
        h.TraeInstDescr();
        QCOMPARE(h.Label4[0]->text(), Texto(0, 7));
        QCOMPARE(h.Label4[1]->text(), Texto(12, 33) + " 1");
        QCOMPARE(h.Label5[2]->text(), Texto(12, 34) + " 2");
        QCOMPARE(mensajes, QStringList());
    }

    // Saved, reopened in "Cambio" and "Consulta" with the same results, which are those kemcalc
    // prints for the stored record; the instrument's calibration dates move with the save.
    void guardaYReabre()
    {
        agregaInstrumento();
        const QDate fecha(2026, 12, 1);
        {
            KemCali2 h(g, db, AperturaDe(g));
            h.CInstr->setEditText("CAL-1");
            h.TraeInstDescr();
            // Calibration date, which the save carries to the instrument's last calibration.
            h.dtpFecha->setDate(fecha);
            h.Text1[2]->setText("PR-07");
            h.Text4(0)->setText("Apto");
            h.Text4(1)->setText("A");
            h.Text4(3)->setText("R");
            h.Text5(1)->setText("3");
            h.Text5(2)->setText("4");
            // Filled after the other boxes; with 3 and 4 in the budget and the default factor 2
            // the expanded value is 10.0.
            llena(h);
            h.BGuardar_Click();
            QCOMPARE(mensajes, QStringList());
            // A successful save leaves nothing marked modified.
            QVERIFY(!h.Modificada());
            QCOMPARE(h.etiquetas["Label5(21)"]->text(), QString("10.0"));
        }
        // Reading columns are R, then standard, then reading: CaliR0202 is standard 2's second
        // reading, 20.1. CaliR0203 is null because two readings are taken, and CaliP04 because
        // there are three standards. The empty boxes A02 and U03 are stored as null.
        const std::pair<const char*, QVariant> guardados[] = {
            {"CaliPROCE", "PR-07"},    {"CaliDGRAL", "Apto"},  {"CaliA01", "A"},  {"CaliA02", QVariant()},
            {"CaliA03", "R"},          {"CaliFCOBE", "2"},     {"CaliU02", "4"},  {"CaliU03", QVariant()},
            {"CALIEXACT", "0.067"},    {"CALIPCERR", "6.7"},   {"CaliP03", 30.0}, {"CaliR0202", 20.1},
            {"CaliR0203", QVariant()}, {"CaliP04", QVariant()}};
        // Nulls, numbers and texts are each compared in their own way, texts with surrounding
        // blanks trimmed.
        for (const auto& [columna, valor] : guardados) {
            const QVariant v = cali("C-100", columna);
            if (valor.isNull())
                QVERIFY2(v.isNull(), columna);
            else if (valor.typeId() == QMetaType::Double)
                QCOMPARE(v.toDouble(), valor.toDouble());
            else
                QCOMPARE(v.toString().trimmed(), valor.toString());
        }
        // The save moves the instrument's last calibration to this date, its next one six months
        // on, and its status to the checklist's first box.
        QCOMPARE(instrumento("INSTULCAL").toDate(), fecha);
        QCOMPARE(instrumento("INSTPRCAL").toDate(), Futuro(fecha, 6, 0));
        QCOMPARE(instrumento("INSTDISPC").toString(), QString("Apto"));

        QMap<QString, QString> mostrados;
        // Both modes must load the stored record and show the same results; mostrados keeps the
        // last mode's values for the comparison with kemcalc below.
        for (const char* modo : {"Cambio", "Consulta"}) {
            g.ModoHoja = modo;
            g.ClaveActual = "C-100";
            KemCali2 c(g, db, AperturaDe(g));
            QCOMPARE(mensajes, QStringList());
            // Only in "Consulta" are the checklist and budget boxes read-only.
            const bool consulta = g.ModoHoja == "Consulta";
            QCOMPARE(c.celdas().Filas(), 3);
            QCOMPARE(Columna(c, kColMedia), (QStringList{"10.100", "20.000", "30.100"}));
            QCOMPARE(c.Text4(0)->text(), QString("Apto"));
            QCOMPARE(c.Text4(3)->text(), QString("R"));
            QCOMPARE(c.Text5(2)->text(), QString("4"));
            QCOMPARE(c.Label4[1]->text(), QString("Yunque"));
            for (const QString& n : Resultados())
                mostrados[n] = c.etiquetas[n]->text();
            QCOMPARE(mostrados["Label5(12)"], QString("64.00"));
            QCOMPARE(mostrados["Label5(21)"], QString("10.0"));
            for (int i = 0; i <= kComponentes; ++i) {
                QCOMPARE(c.Text4(i)->isReadOnly(), consulta);
                QCOMPARE(c.Text5(i)->isReadOnly(), consulta);
            }
            if (consulta) {
                // Computing the budget again changes nothing and leaves nothing to save.
                c.SSTab1->setCurrentIndex(4);
                c.CmdCalcIn_Click();
                QCOMPARE(c.etiquetas["Label5(21)"]->text(), QString("10.0"));
                QVERIFY(!c.Modificada());
                c.BGuardar_Click();
                QCOMPARE(mensajes, QStringList());
            }
        }

        // kemcalc receives the stored record as JSON; its output has a key for each result name,
        // and every shown text must match it exactly.
        const SalidaKemcalc k =
            EjecutaKemcalc(carpeta->programa(), RegistroJson(db, "C-100", "CALI", "CALINUMER"));
        QCOMPARE(k.error, QString());
        QCOMPARE(k.estado, 0);
        for (auto i = mostrados.cbegin(); i != mostrados.cend(); ++i)
            QVERIFY2(k.salida[i.key()].toString() == i.value(),
                     qPrintable(i.key() + ": " + k.salida[i.key()].toString() + " / " + i.value()));
        // One table row per saved standard.
        QCOMPARE(k.salida["Tabla"].toArray().size(), 3);
    }

    // A later calibration already on the instrument: the save asks; Yes keeps the instrument as it
    // was, No moves its dates back to this calibration.
    void fechaPosterior_data()
    {
        // respuesta is the button the automatic answer gives to the save's question.
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("mueve");
        QTest::newRow("si deja el instrumento") << int(QMessageBox::Yes) << false;
        QTest::newRow("no lo cambia") << int(QMessageBox::No) << true;
    }
    void fechaPosterior()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, mueve);
        agregaInstrumento();
        // The instrument will already record a calibration later than the one being saved.
        const QDate ultima(2027, 1, 15), fecha(2026, 12, 1);
        {
            Recordset rs(db, QStringLiteral("INST"));
            rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), QStringLiteral("CAL-1")));
            rs.Pon(QStringLiteral("INSTULCAL"), ultima);
            rs.Pon(QStringLiteral("INSTPRCAL"), ultima.addMonths(6));
            rs.Pon(QStringLiteral("INSTDISPC"), QStringLiteral("Previa"));
            rs.Actualiza();
        }
        // The chosen answer is handed to RespondeMensajes along with mensajes.
        static QMessageBox::StandardButton boton;
        boton = QMessageBox::StandardButton(respuesta);
        RespondeMensajes(mensajes, boton);
        {
            KemCali2 h(g, db, AperturaDe(g));
            h.CInstr->setEditText("CAL-1");
            h.TraeInstDescr();
            h.dtpFecha->setDate(fecha);
            h.Text4(0)->setText("Nueva");
            llena(h, "C-200");
            h.BGuardar_Click();
        }
        // Exactly one question, starting with Texto(0, 21); the calibration itself is saved with
        // either answer.
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith(Texto(0, 21)));
        QCOMPARE(cali("C-200", "CaliDGRAL").toString(), QString("Nueva"));
        // Yes leaves the later dates and "Previa"; No moves them to this calibration, six months
        // on, and to "Nueva".
        QCOMPARE(instrumento("INSTULCAL").toDate(), mueve ? fecha : ultima);
        QCOMPARE(instrumento("INSTPRCAL").toDate(), mueve ? Futuro(fecha, 6, 0) : ultima.addMonths(6));
        QCOMPARE(instrumento("INSTDISPC").toString(), QString(mueve ? "Nueva" : "Previa"));
    }

    // A zero tolerance after a computed one: every per cent says it cannot be computed, one warning
    // per computation, the other results stand, and nothing stale is saved.
    void toleranciaCero()
    {
        KemCali2 h(g, db, AperturaDe(g));
        llena(h, "C-300");
        // 6.7 first, so the change below is seen to overwrite a computed value.
        QCOMPARE(h.etiquetas["lblAvgPC"]->text(), QString("6.7"));
        // A tolerance of 0 would make the error per cent a division by zero.
        h.Text1[7]->setText("0");
        h.BCalculo_Click();
        // One warning containing Texto(12, 47) for the whole computation, not one per per cent.
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].contains(Texto(12, 47)));
        // The text every per cent box and each row's error cell must then show.
        const QString nc = TextoNoCalculable();
        for (const char* pc : {"lblAvgPC", "lblAbsPC", "lblMaxPC"})
            QCOMPARE(h.etiquetas[pc]->text(), nc);
        QCOMPARE(Columna(h, kColError), (QStringList{nc, nc, nc}));
        // Exactitudes and means do not depend on the tolerance, so they stand.
        QCOMPARE(h.etiquetas["lblAvgEX"]->text(), QString("0.067"));
        QCOMPARE(Columna(h, kColMedia), (QStringList{"10.100", "20.000", "30.100"}));
        mensajes.clear();
        // A second computation warns once again.
        h.BCalculo_Click();
        QCOMPARE(mensajes.size(), 1);
        mensajes.clear();
        h.BGuardar_Click();
        // The per cent is stored as null rather than the 6.7 of the first computation, while
        // exactitud and tolerance are kept.
        QVERIFY(cali("C-300", "CALIPCERR").isNull());
        QCOMPARE(cali("C-300", "CALIEXACT").toString().trimmed(), QString("0.067"));
        QCOMPARE(cali("C-300", "CALITOLER").toString().trimmed(), QString("0"));
    }

    // Fewer standards drop the last rows and their readings from the grid and from the save; more
    // append empty rows.
    void menosPatrones()
    {
        KemCali2 h(g, db, AperturaDe(g));
        h.Text1[0]->setText("C-400");
        // Two readings per standard; the five rows come from the default count.
        h.Text1[16]->setText("2");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 5);
        for (int p = 0; p < 5; ++p) {
            h.celdas().PonCelda(p, kColPatron, QString::number(10 * (p + 1)));
            // Standard 10(p+1) is read as 10(p+1) + 0.1 and 10(p+1) − 0.1, so each mean equals its
            // standard.
            h.celdas().PonCelda(p, kColLectura1, QString::number(10 * (p + 1) + 0.1));
            h.celdas().PonCelda(p, kColLectura1 + 1, QString::number(10 * (p + 1) - 0.1));
        }
        // Leaving and entering tab 1 again applies the new count to the grid.
        h.SSTab1->setCurrentIndex(0);
        h.Text1[15]->setText("3");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 3);
        QCOMPARE(Columna(h, kColNumero), (QStringList{"1", "2", "3"}));
        // The average of 10, 20 and 30 is 20; if rows 4 and 5 still counted it would be 30.
        QCOMPARE(h.etiquetas["lblAvgPA"]->text(), QString("20.00000"));
        // Saved without a separate computation; the save gives no message and CaliP03 holds 30.
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(cali("C-400", "CaliP03").toDouble(), 30.0);
        QVERIFY(cali("C-400", "CaliP04").isNull());
        // Row 5's readings, as CaliR0501, go with the row.
        QVERIFY(cali("C-400", "CaliR0501").isNull());
        h.SSTab1->setCurrentIndex(0);
        h.Text1[15]->setText("5");
        h.SSTab1->setCurrentIndex(1);
        // Growing back to five adds numbered rows whose standard and readings are empty, not the
        // dropped values.
        QCOMPARE(h.celdas().Filas(), 5);
        QCOMPARE(h.celdas().Celda(3, kColNumero), QString("4"));
        for (int c = kColPatron; c <= kColLectura1 + 1; ++c)
            QCOMPARE(h.celdas().Celda(4, c), QString());
    }

    // Every label and result box of every tab shows its whole text after a computation with wide
    // numbers (six decimals, per cents in the millions), in both languages.
    void textosCompletos_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::newRow("es") << 1;
        QTest::newRow("en") << 2;
    }
    void textosCompletos()
    {
        QFETCH(int, idioma);
        // 1 selects Spanish and 2 English texts for the labels.
        g.IdiomaActual = idioma;
        InstalaTextos(&g.Textos, idioma);
        KemCali2 h(g, db, AperturaDe(g));
        // Shown and exposed, so text widths are measured on laid-out widgets.
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        h.Text1[0]->setText("C-2026-0001");
        // Readings sit 123.456789 below each standard, less 0.01 j, averaging 123.401789 below;
        // against a 0.0001 tolerance each error per cent is about −123401789.
        h.Text1[7]->setText("0.0001");
        h.Text1[15]->setText("10");
        h.Text1[16]->setText("12");
        h.Text1[18]->setText("6");
        h.SSTab1->setCurrentIndex(1);
        // Ten standards of 12 readings, each written with six decimals.
        for (int p = 0; p < 10; ++p) {
            h.celdas().PonCelda(p, kColPatron, QString::number(1000.0 * (p + 1), 'f', 6));
            for (int j = 0; j < 12; ++j)
                h.celdas().PonCelda(p, kColLectura1 + j,
                                    QString::number(1000.0 * (p + 1) - 123.456789 + 0.01 * j, 'f', 6));
        }
        // Small components give budget shares with many digits.
        for (int i = 1; i <= kComponentes; ++i)
            h.Text5(i)->setText(QString::number(0.000123456 * i));
        h.BCalculo_Click();
        // calculable true means no per cent fell back to the cannot-be-computed text.
        QVERIFY(h.Resultado().calculable);
        QCOMPARE(mensajes, QStringList());
        // Returns the texts that do not fit their boxes, empty when all fit; it is passed the
        // KEM_CAPTURAS environment value and the language.
        const QString fuera = TextoQueNoCabe(h, qEnvironmentVariable("KEM_CAPTURAS"), idioma);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
    }

    // The list adds into the worksheet and opens a saved calibration in "Cambio" and "Consulta".
    void desdeLaLista()
    {
        // Access level "W" is set before the list opens.
        g.NivelAcceso = "W";
        ListaKem lista(g, "KemCali1");
        QVERIFY(lista.Abre());
        QStringList abiertas;
        // The list's buttons open the worksheet as a modal widget, so this handler, started by a
        // timer, runs inside that modal loop and polls every 10 ms until the worksheet is the
        // active modal widget.
        std::function<void()> atiende = [&] {
            if (auto* h = qobject_cast<KemCali2*>(QApplication::activeModalWidget())) {
                abiertas << g.ModoHoja;
                if (g.ModoHoja == "Alta") {
                    // In "Alta" it fills and saves C-900; in the other modes it checks the
                    // reloaded exactitud.
                    llena(*h, "C-900");
                    h->BGuardar_Click();
                } else {
                    QCOMPARE(h->etiquetas["lblAvgEX"]->text(), QString("0.067"));
                }
                // Closing the worksheet lets the list's click call return to the test.
                h->BSalir_Click();
                return;
            }
            QTimer::singleShot(10, this, atiende);
        };
        QTimer::singleShot(0, this, atiende);
        lista.BAgregar_Click();
        QCOMPARE(cali("C-900", "CALIEXACT").toString().trimmed(), QString("0.067"));
        // After adding, the list's current key is the new calibration, which BCambiar and
        // bConsultar then open.
        QCOMPARE(lista.G2->ClaveActual(), QString("C-900"));
        QTimer::singleShot(0, this, atiende);
        lista.BCambiar_Click();
        QTimer::singleShot(0, this, atiende);
        lista.bConsultar_Click();
        // The three openings in order, each in the mode the list set.
        QCOMPARE(abiertas, (QStringList{"Alta", "Cambio", "Consulta"}));
        QCOMPARE(mensajes, QStringList());
    }

    // The regression chart is drawn; the three print forms carry every tab of theirs; every tab is
    // captured.
    void graficaEImpresion()
    {
        agregaInstrumento();
        KemCali2 h(g, db, AperturaDe(g));
        h.CInstr->setEditText("CAL-1");
        h.TraeInstDescr();
        h.Text4(0)->setText("Apto-cal");
        h.Text4(1)->setText("A");
        h.Text5(1)->setText("3");
        h.Text5(2)->setText("4");
        llena(h);
        // A fixed size gives the chart room to draw before its colours are counted.
        h.resize(1000, 700);
        h.show();
        h.SSTab1->setCurrentIndex(2);
        // More than five distinct colours means the chart was drawn, not left blank.
        QVERIFY(ColoresDe(h.ImagenGrafica()) > 5);
        CapturaPestanas(h, QStringLiteral("cali"));
        // The report must carry the mean shown, the type's names, Text4(0)'s text and the 36.00
        // share that 3 and 4 give.
        const QStringList informe{h.etiquetas["lblAvgME"]->text(),
                                  "Micrómetro de exteriores",
                                  "Yunque",
                                  "Apto-cal",
                                  "Resolución",
                                  "36.00",
                                  Texto(12, 35)};
        const struct
        {
            int eleccion;
            QStringList textos;
        } casos[] = {{1, informe}, {2, {Texto(13, 0)}}, {3, informe + QStringList{Texto(13, 0)}}};
        for (const auto& c : casos) {
            // The files read below, cali-1.pdf and cali-3.pdf, carry this prefix and the choice.
            const QString texto = ImprimeTexto(h, c.eleccion, QStringLiteral("cali"));
            for (const QString& s : c.textos)
                QVERIFY2(texto.contains(s), qPrintable(QStringLiteral("%1: %2").arg(c.eleccion).arg(s)));
        }
        // Portrait: one page, the checklist beside the budget under the header and the readings.
        const QString informePdf = CarpetaCapturas() + QStringLiteral("/cali-1.pdf");
        // pdfinfo's page count must be exactly 1; \b stops a match on 10 or more.
        QVERIFY(
            Ejecuta(QStringLiteral("pdfinfo"), {informePdf}).contains(QRegularExpression("Pages: +1\\b")));
        // Landscape: the four tabs on the first page, the regression chart on a page of its own.
        const QString pdf = CarpetaCapturas() + QStringLiteral("/cali-3.pdf");
        // Text of page n alone: pdftotext with first and last page both n, written to standard
        // output.
        const auto pagina = [&](int n) {
            return Ejecuta(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                            QString::number(n), pdf, QStringLiteral("-")});
        };
        QVERIFY(Ejecuta(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression("Pages: +2\\b")));
        for (const QString& s : informe)
            QVERIFY2(pagina(1).contains(s), qPrintable(s));
        // The chart's title stays off the first page.
        QVERIFY(!pagina(1).contains(Texto(13, 0)));
        QVERIFY(pagina(2).contains(Texto(13, 0)));
        QCOMPARE(mensajes, QStringList());
    }

    // The same save and reload on the server engine, the instrument's dates included.
    void servidorPostgreSQL()
    {
        // A test base on a PostgreSQL server; the macro after it decides whether the test goes on.
        BasePrueba base(Motor::PostgreSQL);
        KEM_BASE_O_SALTA_QT(base);
        QSqlDatabase local = db;
        // Swapping db makes agregaInstrumento, cali and instrumento work on the server as well.
        db = base.db();
        agregaInstrumento();
        const QDate fecha(2026, 11, 20);
        {
            KemCali2 h(g, db, AperturaDe(g));
            h.CInstr->setEditText("CAL-1");
            h.TraeInstDescr();
            QCOMPARE(h.Label4[1]->text(), QString("Yunque"));
            h.dtpFecha->setDate(fecha);
            h.Text4(0)->setText("Apto");
            h.Text5(1)->setText("3");
            h.Text5(2)->setText("4");
            llena(h);
            h.BGuardar_Click();
        }
        QCOMPARE(mensajes, QStringList());
        // CaliR0302 is standard 3's second reading, 30.0.
        QCOMPARE(cali("C-100", "CaliR0302").toDouble(), 30.0);
        QCOMPARE(instrumento("INSTULCAL").toDate(), fecha);
        QCOMPARE(instrumento("INSTDISPC").toString(), QString("Apto"));
        g.ModoHoja = "Cambio";
        g.ClaveActual = "C-100";
        {
            KemCali2 c(g, db, AperturaDe(g));
            QCOMPARE(Columna(c, kColMedia), (QStringList{"10.100", "20.000", "30.100"}));
            QCOMPARE(c.etiquetas["lblMaxDF"]->text(), QString("0.100"));
            QCOMPARE(c.etiquetas["Label5(21)"]->text(), QString("10.0"));
            QCOMPARE(c.Text4(0)->text(), QString("Apto"));
        }
        QCOMPARE(mensajes, QStringList());
        // The local connection goes back into db for cleanup.
        db = local;
    }
};

// Builds the main function with a QApplication, which the widgets need, and runs every slot.
QTEST_MAIN(PruebaKemCali2)
#include "prueba_kemcali2.moc"
