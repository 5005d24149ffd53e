// The worksheet frame with a minimal method of its own: a new worksheet needs only its definition,
// its grid design, its computation and its window. Also the frame's error guard.
#include "BaseDatos.h"
#include "DefinicionEstudio.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "Esquema.h"
#include "EstadoGlobal.h"
#include "EstudioJson.h"
#include "Fechas.h"
#include "Filtro.h"
#include "HojaEstudio.h"
#include "ImpresionHoja.h"
#include "Instrumentos.h"
#include "Metodos.h"
#include "ProcesoPrueba.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kem;

namespace {

// One column of readings, one row per part (the parts count is locked at 4), stored in the columns
// of a prefix and the part's two digits.
class DisenoColumna : public DisenoRejilla
{
public:
    // The prefix defaults to ESTUA1, so the readings of parts 1 to n go to ESTUA101, ESTUA102 and
    // so on. KemPrueba's main grid passes PRUEP, giving PRUEP01 to PRUEP04.
    explicit DisenoColumna(QString prefijo = QStringLiteral("ESTUA1")) : prefijo_(std::move(prefijo)) {}
    QVector<ColumnaRejilla> Columnas() const override
    {
        // There are two columns: a label column "P" 400 wide, and the reading column "x", which
        // gets no width here.
        return {{QStringLiteral("P"), 400}, {QStringLiteral("x")}};
    }
    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 400; }
    void Dimensiona(ArregloCeldas& c, const CuentasHoja& n) override
    {
        // Rows run 0..partes-1 and columns 0..1. The label column gets 1-based part numbers, so
        // with 4 parts rows 0..3 read "1" to "4". The count is kept in partes_, and CargaLecturas,
        // CamposLecturas and Dispuestas all loop over it.
        c.Dimensiona(0, n.partes - 1, 0, 1);
        for (int f = 0; f < n.partes; ++f)
            c.PonCelda(f, 0, QString::number(f + 1));
        partes_ = n.partes;
    }
    // The grid is rebuilt only when the parts count differs from the one last laid out. With the
    // same count the cells are left untouched.
    void Ajusta(ArregloCeldas& c, const CuentasHoja& n) override
    {
        if (n.partes != partes_)
            Dimensiona(c, n);
    }
    // The middle value is the parts count last laid out; the other two are fixed at 1. This is the
    // same shape Suma puts in its result.
    CuentasHoja Dispuestas() const override { return {1, partes_, 1}; }
    // Only the reading column can be edited. The label column never can.
    bool Editable(const ArregloCeldas&, int, int col) const override { return col == 1; }
    // Returns 0 for every cell and every result.
    quint32 Color(const ArregloCeldas&, int, int, const ResultadoEstudio&) const override { return 0; }
    // A step's 1-based part maps to the 0-based row first, then column 1. For example, part 1 maps
    // to (0, 1).
    QPoint CeldaDePaso(const PasoLectura& p) const override { return {p.parte - 1, 1}; }
    // Each part's field name is the prefix plus the part number padded to two digits: with ESTUA1,
    // part 4 reads ESTUA104. This relies on Dimensiona having set partes_; while it is 0, nothing
    // is loaded.
    void CargaLecturas(ArregloCeldas& c, const LeeCampo& campo) const override
    {
        for (int f = 0; f < partes_; ++f)
            c.PonCelda(
                f, 1,
                TextoLectura(campo(prefijo_ + QStringLiteral("%1").arg(f + 1, 2, 10, QLatin1Char('0')))));
    }
    // Uses the same field names as CargaLecturas, with values taken from column 1 through
    // ValCelda. The counts argument is ignored and partes_ decides how many fields are written.
    CamposRegistro CamposLecturas(const ArregloCeldas& c, const CuentasHoja&) const override
    {
        CamposRegistro r;
        for (int f = 0; f < partes_; ++f)
            r.append({prefijo_ + QStringLiteral("%1").arg(f + 1, 2, 10, QLatin1Char('0')),
                      ValCelda(c.Celda(f, 1))});
        return r;
    }

protected:
    QString prefijo_;
    // Starts at 0, so until Dimensiona runs the design loads and saves no fields.
    int partes_ = 0;
};

// The sum of the readings; "Alto" above 10.
ResultadoEstudio Suma(ArregloCeldas& c, const EntradaHoja&, const Criterios*, const QString&)
{
    ResultadoEstudio r;
    double s = 0;
    // The loop covers every row the grid holds, from FilaMin to FilaMax, not a stored count.
    // Readings 2, 3, 4 and 5 give 14.
    for (int f = c.FilaMin(); f <= c.FilaMax(); ++f)
        s += ValCelda(c.Celda(f, 1));
    r.cuentas = {1, c.Filas(), 1};
    // The keys must match the result widgets: "lblSuma" is the key KemSuma's result box is placed
    // under. The comparison is strict, so a sum of exactly 10 is "Bajo" and 14 is "Alto".
    r.etiquetas = {{QStringLiteral("lblSuma"), QString::number(s)},
                   {QStringLiteral("Diagnostico"), s > 10 ? QStringLiteral("Alto") : QStringLiteral("Bajo")}};
    // The sum is saved as text in ESTURRERR; the first test reads it back as 14.0.
    r.guardados = {{QStringLiteral("ESTURRERR"), QString::number(s)}};
    return r;
}

PiezasHoja Piezas()
{
    PiezasHoja p;
    // Starts from the base study table's definition and overrides only what this worksheet
    // changes.
    p.definicion = DefinicionTablaEstudios();
    DefinicionHoja& d = p.definicion;
    d.nombre = QStringLiteral("KemSuma");
    // Method code "S" is what the first test later finds stored in ESTUMETOD.
    d.metodo = QStringLiteral("S");
    // Three tabs, matching the count of 3 the first test checks. The results tab is the one it
    // expects disabled until a computation.
    d.pestanas = {{RolPestana::Cabecera, 21}, {RolPestana::Lecturas, 22}, {RolPestana::Resultados, 23}};
    // Header boxes with indices 0, 3 and 15. The last one has default "4" for ESTUNMUES and the
    // trailing true; the first test expects that box to be read-only and the grid to have 4 rows.
    d.cabecera = {{0, 1, 10, {}, QStringLiteral("ESTUNUMER"), LugarCampo::Numero},
                  {3, 4, 20, {}, QStringLiteral("ESTUREALI")},
                  {15, 14, 2, QStringLiteral("4"), QStringLiteral("ESTUNMUES"), LugarCampo::Derecha, true}};
    // With no random order, the first test expects the random-order buttons hidden and the reading
    // order to follow the grid.
    d.ordenAleatorio = false;
    // Empties the instrument policy.
    d.instrumento.reset();
    p.diseno = std::make_unique<DisenoColumna>();
    p.calcula = &Suma;
    return p;
}

class KemSuma : public HojaEstudio
{
public:
    KemSuma(EstadoGlobal& e, QSqlDatabase db, AperturaHoja a)
        : HojaEstudio(e, std::move(db), Piezas(), std::move(a))
    {
        // The results page gets a vertical layout here, holding the sum box and then the
        // diagnosis.
        auto* v = new QVBoxLayout(Pagina(RolPestana::Resultados));
        // The key "lblSuma" must match the one Suma writes. The tests read the box back through
        // etiquetas["lblSuma"].
        v->addWidget(CajaResultado(QStringLiteral("lblSuma"), Pagina(RolPestana::Resultados), 1000));
        ColocaDiagnostico(v, Pagina(RolPestana::Resultados));
        // Inicia is called only after the result widgets are placed. Both worksheet classes here
        // follow that order.
        Inicia();
    }
};

// A worksheet on a study table of its own (PRUE, made by the test): two grids, a field group on its
// own tab, a chart and a histogram with an interval box, five tabs, and the calibration dates of
// its instrument. Its method is a row this test adds to the method table.
TablaEsquema TablaPrueba()
{
    // txt builds a text column of a given width. num builds a numeric column with width 0.
    const auto txt = [](const char* n, int ancho) {
        return ColumnaEsquema{QLatin1String(n), TipoColumna::Texto, ancho};
    };
    const auto num = [](const QString& n) { return ColumnaEsquema{n, TipoColumna::Numero, 0}; };
    // Table PRUE is keyed by PRUENUMER. The fixed columns cover the header, the checklist group
    // and the stored sum; the loop below appends the per-part columns.
    TablaEsquema t{QStringLiteral("PRUE"),
                   QStringLiteral("PRUENUMER"),
                   {txt("PRUENUMER", 10),
                    {QStringLiteral("PRUEFECHA"), TipoColumna::Fecha, 0},
                    txt("PRUEINSTR", 15),
                    txt("PRUEREALI", 20),
                    num(QStringLiteral("PRUENMUES")),
                    txt("PRUECHK1", 1),
                    txt("PRUECHK2", 1),
                    txt("PRUEDGRAL", 15),
                    txt("PRUECOMP", 14),
                    num(QStringLiteral("PRUESUMA"))},
                   {}};
    // For parts 1 to 4 this adds PRUEP0n and PRUEX0n as numbers and PRUEN0n as 10-character text.
    // The literal "0" keeps names two digits long only while p stays below 10.
    for (int p = 1; p <= 4; ++p) {
        t.columnas.append(num(QStringLiteral("PRUEP0%1").arg(p)));
        t.columnas.append(num(QStringLiteral("PRUEX0%1").arg(p)));
        // txt takes a const char*, so the built name is passed through qPrintable.
        t.columnas.append(txt(qPrintable(QStringLiteral("PRUEN0%1").arg(p)), 10));
    }
    return t;
}

// A value and a note per part: the note column holds text.
class DisenoNotas : public DisenoColumna
{
public:
    // Passes PRUEX as the prefix, but the overrides below build their own names with "PRUEX0%1"
    // and do not use prefijo_.
    DisenoNotas() : DisenoColumna(QStringLiteral("PRUEX")) {}
    QVector<ColumnaRejilla> Columnas() const override
    {
        // Adds a third column, "nota", 1500 wide, for free text.
        return {{QStringLiteral("P"), 400}, {QStringLiteral("x")}, {QStringLiteral("nota"), 1500}};
    }
    void Dimensiona(ArregloCeldas& c, const CuentasHoja& n) override
    {
        // Same as the base version, but with columns 0..2 so the note column exists.
        c.Dimensiona(0, n.partes - 1, 0, 2);
        for (int f = 0; f < n.partes; ++f)
            c.PonCelda(f, 0, QString::number(f + 1));
        partes_ = n.partes;
    }
    // Both the value and the note can be edited; the label column cannot.
    bool Editable(const ArregloCeldas&, int, int col) const override { return col >= 1; }
    bool ColumnaDeTexto(int col) const override { return col == 2; }
    // Only notes are limited, to 10 characters. "nota-b" (6) is taken and "texto demasiado largo"
    // (21) is refused; every other column passes.
    bool TextoAceptable(int, int col, const QString& t) const override { return col != 2 || t.size() <= 10; }
    // Every field whose name starts with PRUEN counts as text, which covers PRUEN01 to PRUEN04.
    bool CampoTexto(const QString& campo) const override { return campo.startsWith(QLatin1String("PRUEN")); }
    void CargaLecturas(ArregloCeldas& c, const LeeCampo& campo) const override
    {
        for (int f = 0; f < partes_; ++f) {
            c.PonCelda(f, 1, TextoLectura(campo(QStringLiteral("PRUEX0%1").arg(f + 1))));
            // A null field gives an empty string through toString, so an empty note loads blank.
            c.PonCelda(f, 2, campo(QStringLiteral("PRUEN0%1").arg(f + 1)).toString());
        }
    }
    CamposRegistro CamposLecturas(const ArregloCeldas& c, const CuentasHoja&) const override
    {
        CamposRegistro r;
        for (int f = 0; f < partes_; ++f) {
            r.append({QStringLiteral("PRUEX0%1").arg(f + 1), ValCelda(c.Celda(f, 1))});
            const QString nota = c.Celda(f, 2).trimmed();
            // A blank or all-space note is saved as a null QVariant, which is why PRUEN02 is later
            // checked to be null.
            r.append({QStringLiteral("PRUEN0%1").arg(f + 1), nota.isEmpty() ? QVariant() : QVariant(nota)});
        }
        return r;
    }
};

// Both grids summed; the checklist's two judgements joined.
ResultadoEstudio SumaPrueba(ArregloCeldas& c, const EntradaHoja& e, const Criterios*, const QString&)
{
    double s = 0;
    // Main grid: readings 1.25, 2.25, 3.25 and 4.25 add up to 11.
    for (int f = c.FilaMin(); f <= c.FilaMax(); ++f)
        s += ValCelda(c.Celda(f, 1));
    // value() returns an empty array when no grid is named "Table3". Together with the Filas() > 0
    // test, a missing or empty grid adds nothing.
    const ArregloCeldas otra = e.rejillas.value(QStringLiteral("Table3"));
    for (int f = otra.FilaMin(); f <= otra.FilaMax() && otra.Filas() > 0; ++f)
        s += ValCelda(otra.Celda(f, 1));
    ResultadoEstudio r;
    r.cuentas = {1, c.Filas(), 1};
    r.etiquetas = {{QStringLiteral("lblTotal"), QString::number(s)},
                   {QStringLiteral("lblJuicios"), e.Texto(401) + e.Texto(402)},
                   {QStringLiteral("Diagnostico"), s > 10 ? QStringLiteral("Alto") : QStringLiteral("Bajo")}};
    // The sum is stored as a number, unlike Suma, which stores text.
    r.guardados = {{QStringLiteral("PRUESUMA"), s}};
    return r;
}

DefinicionHoja DefinicionPrueba()
{
    using L = LugarCampo;
    DefinicionHoja d;
    d.nombre = QStringLiteral("KemPrueba");
    d.tabla = QStringLiteral("PRUE");
    d.campoClave = QStringLiteral("PRUENUMER");
    d.campoFecha = QStringLiteral("PRUEFECHA");
    d.campoInstr = QStringLiteral("PRUEINSTR");
    // A calibration policy makes saving also write the instrument's calibration dates, which the
    // big test checks afterwards.
    d.instrumento = PoliticaCalibracion();
    // Field 403's text becomes the instrument's INSTDISPC; "Apto-cal" is what the test expects
    // there.
    d.instrumento->indiceDisposicion = 403;
    // After TraeInstDescr, the test reads the instrument lookup's text from Label1[6].
    d.indiceUbicacion = 6;
    d.entradaUbicacion = 7;
    // Tab indices run 0 to 4. The checklist group and Table3 go on tab 2 (Otra), and the interval
    // box and histogram go on tab 4.
    d.pestanas = {{RolPestana::Cabecera, 21},
                  {RolPestana::Lecturas, 22},
                  {RolPestana::Otra, 23},
                  {RolPestana::Graficas, 24},
                  {RolPestana::Histograma, 25}};
    // Index 321 has default "7" and no record field. It goes on tab 4 as Text3_21, and the
    // histogram drawing reads it through g.Campo(321). In "Consulta" it is the one box left
    // editable.
    CampoCabecera control{321, 9, 3, QStringLiteral("7"), {}, L::Izquierda};
    control.pestana = 4;
    control.control = QStringLiteral("Text3_21");
    d.cabecera = {{0, 1, 10, {}, QStringLiteral("PRUENUMER"), L::Numero},
                  {3, 4, 20, {}, QStringLiteral("PRUEREALI")},
                  {15, 14, 2, QStringLiteral("4"), QStringLiteral("PRUENMUES"), L::Derecha, true},
                  control};
    // Each row gives one checklist box: its header index, record field, control name, length, and
    // whether a blank is stored null.
    const struct
    {
        int indice;
        const char* campo;
        const char* control;
        int largo;
        bool nulo;
    } grupo[] = {{401, "PRUECHK1", "Text4_1", 1, false},
                 {402, "PRUECHK2", "Text4_2", 1, false},
                 {403, "PRUEDGRAL", "Text4_0", 15, false},
                 {404, "PRUECOMP", "Text5_1", 14, true}};
    // Every box in the group goes on tab 2 under its given control name.
    for (const auto& c : grupo) {
        CampoCabecera f{c.indice, 5, c.largo, {}, QLatin1String(c.campo)};
        f.pestana = 2;
        f.control = QLatin1String(c.control);
        // A blank component is stored null and comes back as its default.
        f.nuloSiVacio = f.omisionSiNulo = c.nulo;
        // Only PRUECOMP gets the default "2": it shows "2" on a new sheet, is saved null when
        // blanked, and shows "2" again on reload.
        if (c.nulo)
            f.omision = QStringLiteral("2");
        d.cabecera.append(f);
    }
    d.cuentas = {{15, 4, 4, 0, 0, QStringLiteral("parts")}};
    // No random order: readings follow the grid.
    d.ordenAleatorio = false;
    return d;
}

MetodoEstudio MetodoPrueba()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("PRUE");
    m.codigo = QStringLiteral("P");
    // porOmision is set; once AgregaMetodo registers the method, MetodoDelRegistro resolves a PRUE
    // record with no method column to it.
    m.porOmision = true;
    m.ventana = QStringLiteral("KemPrueba");
    m.definicion = &DefinicionPrueba;
    // The main grid is a plain column design with prefix PRUEP, so its readings are PRUEP01 to
    // PRUEP04.
    m.diseno = [] { return std::make_unique<DisenoColumna>(QStringLiteral("PRUEP")); };
    m.calcula = &SumaPrueba;
    // Chart "Suma" writes "GRAFSUMA" plus the result's lblTotal; the printed PDF is expected to
    // contain "GRAFSUMA 13".
    m.graficas = {{QStringLiteral("Suma"), {}, [](LienzoGraf& l, const DatosGrafica& g) {
                       l.TextoIzq(100, 100,
                                  QStringLiteral("GRAFSUMA ") + g.resultado->etiquetas.value("lblTotal"),
                                  Qt::black);
                       return true;
                   }}};
    // The second grid, "Table3", goes on tab 2 with the note design. SumaPrueba finds it under the
    // same name in e.rejillas.
    m.rejillas = {{QStringLiteral("Table3"), 2, [] { return std::make_unique<DisenoNotas>(); }}};
    // Surface "Histo" goes on tab 4. The test finds its widget as "G1_Histo", and its drawing
    // writes "INTERVALO" plus field 321's text, giving "INTERVALO 7".
    m.superficies = {{QStringLiteral("Histo"),
                      4,
                      {{QStringLiteral("Histograma"),
                        {QStringLiteral("Histo")},
                        [](LienzoGraf& l, const DatosGrafica& g) {
                            l.TextoIzq(100, 100, QStringLiteral("INTERVALO ") + g.Campo(321), Qt::black);
                            return true;
                        }}},
                      0}};
    return m;
}

class KemPrueba : public HojaEstudio
{
public:
    KemPrueba(EstadoGlobal& e, QSqlDatabase db, AperturaHoja a)
        : HojaEstudio(e, std::move(db), MetodoPrueba().Piezas(), std::move(a))
    {
        QWidget* pagina = PaginaPestana(2);
        // Assumes tab 2's page already has a box layout. qobject_cast returns null for any other
        // kind of layout.
        auto* v = qobject_cast<QBoxLayout*>(pagina->layout());
        // The boxes are keyed lblTotal and lblJuicios, the keys SumaPrueba writes.
        v->addWidget(CajaResultado(QStringLiteral("lblTotal"), pagina, 1000));
        v->addWidget(CajaResultado(QStringLiteral("lblJuicios"), pagina, 1000));
        ColocaDiagnostico(v, pagina);
        Inicia();
    }
    // Filled only by InstrumentoTraido below.
    QString tipoTraido; // the type of the instrument the last lookup found

protected:
    // Keeps the type only when the looked-up instrument exists; otherwise it is cleared to an
    // empty string. CAL-1 gives "MIC".
    void InstrumentoTraido(const FichaInstrumento& f) override { tipoTraido = f.existe ? f.tipo : QString(); }
};

} // namespace

class PruebaMarco : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    // Holds the message texts the tests compare against. init clears it before each test.
    QStringList mensajes;

    QVariant estudio(const QString& numero, const QString& columna)
    {
        // Reads one column of the ESTU row with that number. With no such row it returns a null
        // QVariant, so tests can check that nothing was stored.
        Recordset rs(db, QStringLiteral("ESTU"));
        rs.Abre(Filtro::Clave(QStringLiteral("ESTUNUMER"), numero));
        return rs.EOF_() ? QVariant() : rs.Valor(columna);
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test, giving each one a freshly opened program and database. The
        // message hook is reinstalled with no answer of its own.
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        RespondeMensajes(mensajes);
    }
    // Runs after each test and closes what init opened.
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void metodoPropioDeCabeceraARegistro()
    {
        // "Alta" opens a new study with no key.
        KemSuma h(g, db, {QStringLiteral("Alta"), {}});
        QCOMPARE(h.SSTab1->count(), 3);
        QVERIFY(h.Text1[15]->isReadOnly());
        QVERIFY(!h.BAleaPrev->isVisible() && !h.BAleaProx->isVisible());
        QVERIFY(!h.SSTab1->isTabEnabled(2));
        h.Text1[0]->setText("S-1");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 4);
        // Without a random order the readings follow the grid: operator, trial, part.
        QVERIFY(!h.OrdenLectura().isEmpty());
        QCOMPARE(h.OrdenLectura()[0].parte, 1);
        // Compares the second step's part when there is one; otherwise it compares 2 with 2.
        QCOMPARE(h.OrdenLectura().size() > 1 ? h.OrdenLectura()[1].parte : 2, 2);
        for (int f = 0; f < 4; ++f)
            h.celdas().PonCelda(f, 1, QString::number(f + 2));
        h.BCalculo_Click();
        QCOMPARE(h.etiquetas["lblSuma"]->text(), QString("14"));
        QCOMPARE(h.Diagnostico->text(), QString("Alto"));
        QVERIFY(h.SSTab1->isTabEnabled(2) && h.BGuardar->isEnabled());
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("S-1", "ESTUMETOD").toString(), QString("S"));
        QCOMPARE(estudio("S-1", "ESTURRERR").toDouble(), 14.0);
        // Part 4's reading, 5, is stored in ESTUA104.
        QCOMPARE(estudio("S-1", "ESTUA104").toDouble(), 5.0);
        // Saving makes the saved key the current one.
        QCOMPARE(g.ClaveActual, QString("S-1"));

        // Opened again in "Cambio": the readings come back and are computed at load.
        KemSuma c(g, db, {QStringLiteral("Cambio"), QStringLiteral("S-1")});
        QCOMPARE(c.celdas().Celda(3, 1), QString("5"));
        QCOMPARE(c.etiquetas["lblSuma"]->text(), QString("14"));
    }

    // A number the computations cannot use is refused when typed; cells never measured look
    // different from measured ones; closing with unsaved changes asks.
    void lecturasTecleadasYCambiosSinGuardar()
    {
        KemSuma h(g, db, {QStringLiteral("Alta"), {}});
        h.SSTab1->setCurrentIndex(1);
        ModeloCeldas* m = h.Table2->modelo();
        const QModelIndex x = m->index(0, 1);
        const struct
        {
            const char* texto;
            bool tomado;
        } casos[] = {{"12.5", true},    {"-3e150", true}, {"abc", true},  {"1e160", false},
                     {"-1e155", false}, {"1e400", false}, {"inf", false}, {"nan", false}};
        for (const auto& c : casos) {
            mensajes.clear();
            // Resets the cell to "7" first, so a refusal shows up as the cell still holding "7".
            m->setData(x, QStringLiteral("7"), Qt::EditRole);
            const bool tomado = m->setData(x, QString::fromLatin1(c.texto), Qt::EditRole);
            QCOMPARE(tomado, c.tomado);
            QCOMPARE(h.celdas().Celda(0, 1), c.tomado ? QString::fromLatin1(c.texto) : QStringLiteral("7"));
            // Lets pending events run before the message count is checked.
            QTest::qWait(1);
            QCOMPARE(mensajes.size(), c.tomado ? 0 : 1);
        }
        const QColor medida = m->data(x, Qt::BackgroundRole).value<QColor>();
        const QColor sinMedir = m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>();
        QVERIFY(sinMedir.isValid() && sinMedir != medida);
        m->setData(x, QStringLiteral("abc"), Qt::EditRole);
        const QColor texto = m->data(x, Qt::BackgroundRole).value<QColor>();
        QVERIFY(texto.isValid() && texto != sinMedir);
        // The label column gives no background colour at all.
        QVERIFY(!m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>().isValid()); // label column

        // Leaving: Cancel stays, Discard leaves without saving.
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        // The answer is changed in place below without being registered again. Being static, the
        // variable outlives this test function.
        static QMessageBox::StandardButton respuesta = QMessageBox::Cancel;
        RespondeMensajes(mensajes, respuesta);
        h.close();
        // Closing with unsaved changes asks exactly once, and Cancel keeps the window open.
        QCOMPARE(mensajes, QStringList{Texto(0, 45)});
        QVERIFY(h.isVisible());
        respuesta = QMessageBox::Discard;
        h.BSalir_Click();
        QVERIFY(!h.isVisible());
        // Discard stored nothing, not even under an empty number.
        QVERIFY(estudio("", "ESTUNUMER").isNull());
        // Restores the hook without an answer for the rest of the test.
        RespondeMensajes(mensajes);

        // Nothing changed: no question.
        KemSuma nueva(g, db, {QStringLiteral("Alta"), {}});
        mensajes.clear();
        nueva.BSalir_Click();
        QVERIFY(mensajes.isEmpty());
    }

    void estudioBorradoAntesDeCargar()
    {
        // The list showed the study; another user deleted it before the worksheet read it.
        KemSuma h(g, db, {QStringLiteral("Cambio"), QStringLiteral("NO-EXISTE")});
        // Loading a missing study raises one message, tagged with the worksheet, "Form Load.",
        // 3021 and the number.
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("KemSuma. Form Load."));
        QVERIFY(mensajes[0].contains("3021"));
        QVERIFY(mensajes[0].contains("NO-EXISTE"));
        // The worksheet stays usable: its grid is laid out and every tab can be entered.
        for (int i = 0; i < h.SSTab1->count(); ++i)
            h.SSTab1->setCurrentIndex(i);
        h.BCalculo_Click();
        // With no readings loaded, the sum is 0.
        QCOMPARE(h.etiquetas["lblSuma"]->text(), QString("0"));
    }

    void errorEnUnManejadorSeInformaYLaHojaSigue()
    {
        KemSuma h(g, db, {QStringLiteral("Alta"), {}});
        // One cursor is pushed and one restored, so the stack must be empty afterwards. The three
        // handlers must therefore leave no cursor pushed.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        h.Protege(QStringLiteral("BCalculo"), [] { throw ErrorDatos(13, QStringLiteral("Type mismatch")); });
        // Error 3021 is not reported here: only two messages are expected, for BCalculo and
        // BGuardar.
        h.Protege(QStringLiteral("Recalcular"), [] { throw ErrorDatos(3021, QStringLiteral("silent")); });
        h.Protege(QStringLiteral("BGuardar"), [] { throw std::runtime_error("out of memory"); });
        QApplication::restoreOverrideCursor();
        QCOMPARE(mensajes.size(), 2);
        QVERIFY(mensajes[0].startsWith("KemSuma. BCalculo."));
        QVERIFY(mensajes[0].contains("13") && mensajes[0].contains("Type mismatch"));
        QVERIFY(mensajes[1].startsWith("KemSuma. BGuardar.") && mensajes[1].contains("out of memory"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(h.isEnabled());
    }

    // A worksheet on another table, made of parts on five tabs: every part is loaded, saved, locked,
    // tracked, merged with another user's change and printed; kemcalc computes its record.
    void hojaDePartesSobreOtraTabla()
    {
        // Registers the PRUE schema, then creates whichever tables the database still lacks.
        AgregaTablaEsquema(TablaPrueba());
        CreaTablas(db, TablasQueFaltan(db));
        // Months 12 and days 0 are the same numbers the expected next calibration date passes to
        // Futuro below.
        GuardaInstrumento(db, {{"INSTCLAVE", "CAL-1"},
                               {"INSTDESCR", "Micrómetro"},
                               {"INSTASIGN", "Ana"},
                               {"INSTLOCAL", "Metrología"},
                               {"INSTCLASI", "MIC"},
                               {"INSTRCALM", 12},
                               {"INSTRCALD", 0}});
        const auto prueba = [this](const QString& numero, const QString& columna) {
            Recordset rs(db, QStringLiteral("PRUE"));
            rs.Abre(Filtro::Clave(QStringLiteral("PRUENUMER"), numero));
            return rs.EOF_() ? QVariant() : rs.Valor(columna);
        };
        // Reads without an EOF check, since CAL-1 was stored just above.
        const auto instrumento = [this](const QString& columna) {
            Recordset rs(db, QStringLiteral("INST"));
            rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), QStringLiteral("CAL-1")));
            return rs.Valor(columna);
        };
        // Taken once, so every date check compares against the same day.
        const QDate hoy = QDate::currentDate();
        {
            // The block ends with the worksheet destroyed before the stored record is read back.
            KemPrueba h(g, db, {QStringLiteral("Alta"), {}});
            QCOMPARE(h.SSTab1->count(), 5);
            QLineEdit* juicio = h.findChild<QLineEdit*>("Text4_1");
            QLineEdit* intervalo = h.findChild<QLineEdit*>("Text3_21");
            QVERIFY(juicio && h.PaginaPestana(2)->isAncestorOf(juicio));
            QVERIFY(intervalo && h.PaginaPestana(4)->isAncestorOf(intervalo));
            QCOMPARE(intervalo->text(), QString("7"));
            RejillaHoja* otra = h.findChild<RejillaHoja*>("Table3");
            QVERIFY(otra && h.PaginaPestana(2)->isAncestorOf(otra));
            QVERIFY(h.findChild<QWidget*>("G1_Histo") &&
                    h.PaginaPestana(4)->isAncestorOf(h.findChild<QWidget*>("G1_Histo")));

            h.Text1[0]->setText("P-1");
            h.CInstr->setEditText("CAL-1");
            h.TraeInstDescr();
            QCOMPARE(h.Label1[6]->text(), QString("Ana / Metrología"));
            QCOMPARE(h.tipoTraido, QString("MIC"));
            // PRUECOMP shows its default on a new sheet. Blanking it next makes it saved as null.
            QCOMPARE(h.Texto1(404), QString("2"));
            h.PonTexto1(404, "");
            for (int f = 0; f < 4; ++f)
                h.celdas().PonCelda(f, 1, QString::number(f + 1.25));
            h.SSTab1->setCurrentIndex(2);
            ModeloCeldas* m = otra->modelo();
            for (int f = 0; f < 4; ++f)
                QVERIFY(m->setData(m->index(f, 1), QStringLiteral("0.5"), Qt::EditRole));
            // The note column takes text; its own limit refuses a longer one.
            QVERIFY(m->setData(m->index(0, 2), QStringLiteral("nota-b"), Qt::EditRole));
            // 21 characters is over the note's limit of 10.
            QVERIFY(!m->setData(m->index(1, 2), QStringLiteral("texto demasiado largo"), Qt::EditRole));
            QVERIFY(!m->data(m->index(0, 2), Qt::BackgroundRole).value<QColor>().isValid());
            QVERIFY(h.Modificada());
            h.PonTexto1(401, "A");
            h.PonTexto1(402, "R");
            h.PonTexto1(403, "Apto-cal");
            h.BCalculo_Click();
            QCOMPARE(h.etiquetas["lblTotal"]->text(), QString("13"));
            QCOMPARE(h.etiquetas["lblJuicios"]->text(), QString("AR"));
            QCOMPARE(h.Diagnostico->text(), QString("Alto"));
            h.BGuardar_Click();
            QCOMPARE(mensajes, QStringList());
            QVERIFY(!h.Modificada());
            // To look at the parts: KEM_CAPTURAS_MARCO=<folder> saves every tab.
            if (const QString capturas = qEnvironmentVariable("KEM_CAPTURAS_MARCO"); !capturas.isEmpty()) {
                h.resize(900, 600);
                h.show();
                for (int i = 0; i < h.SSTab1->count(); ++i) {
                    h.SSTab1->setCurrentIndex(i);
                    QApplication::processEvents();
                    h.grab().save(capturas + QStringLiteral("/marco-%1.png").arg(i));
                }
                h.hide();
            }

            // Printed: a value of every tab, both charts among them.
            QString pdf = carpeta->programa() + QStringLiteral("partes.pdf");
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(pdf);
            impresora.setPageOrientation(OrientacionDe(3));
            QVERIFY(ImprimePaginas(h, 3, impresora));
            // Uses the external pdftotext tool to read the PDF's text. "3.25" is part 3's reading.
            const QString texto = Ejecuta("pdftotext", {pdf, "-"});
            for (const char* s : {"P-1", "CAL-1", "3.25", "nota-b", "Apto-cal", "GRAFSUMA 13", "INTERVALO 7"})
                QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
        }
        QCOMPARE(prueba("P-1", "PRUESUMA").toDouble(), 13.0);
        QCOMPARE(prueba("P-1", "PRUEP04").toDouble(), 4.25);
        QCOMPARE(prueba("P-1", "PRUEX02").toDouble(), 0.5);
        QCOMPARE(prueba("P-1", "PRUEN01").toString(), QString("nota-b"));
        QVERIFY(prueba("P-1", "PRUEN02").isNull());
        QCOMPARE(prueba("P-1", "PRUECHK2").toString(), QString("R"));
        QVERIFY(prueba("P-1", "PRUECOMP").isNull()); // blank, stored null
        // The calibration dates of the instrument, with the checklist's disposition.
        QCOMPARE(instrumento("INSTULCAL").toDate(), hoy);
        // The next calibration date is derived from today with the instrument's 12 and 0.
        QCOMPARE(instrumento("INSTPRCAL").toDate(), Futuro(hoy, 12, 0));
        QCOMPARE(instrumento("INSTDISPC").toString(), QString("Apto-cal"));
        // Saving leaves INSTULKEM null.
        QVERIFY(instrumento("INSTULKEM").isNull());

        // Opened again: every part comes back; read-only in "Consulta" but the chart's control.
        {
            // In "Consulta", every value reloads from the record, and 404's null comes back as
            // "2".
            KemPrueba c(g, db, {QStringLiteral("Consulta"), QStringLiteral("P-1")});
            QCOMPARE(c.Texto1(401), QString("A"));
            QCOMPARE(c.Texto1(404), QString("2")); // stored null: its default
            QCOMPARE(c.findChild<RejillaHoja*>("Table3")->TextoMostrado(0, 2), QString("nota-b"));
            QCOMPARE(c.etiquetas["lblTotal"]->text(), QString("13"));
            QVERIFY(c.findChild<QLineEdit*>("Text4_1")->isReadOnly());
            QVERIFY(c.findChild<RejillaHoja*>("Table3")->modelo()->soloLectura());
            QVERIFY(!c.findChild<QLineEdit*>("Text3_21")->isReadOnly());
        }

        // Two users change different parts of the same study: both changes are kept, the results
        // follow the merged record, nobody is asked.
        {
            // Both sheets load P-1 before either saves. One changes only header fields and the
            // other only Table3, and each save keeps the other's change.
            KemPrueba a(g, db, {QStringLiteral("Cambio"), QStringLiteral("P-1")});
            KemPrueba b(g, db, {QStringLiteral("Cambio"), QStringLiteral("P-1")});
            a.PonTexto1(402, "A");
            a.Text1[3]->setText("Luis");
            a.BGuardar_Click();
            ModeloCeldas* m = b.findChild<RejillaHoja*>("Table3")->modelo();
            QVERIFY(m->setData(m->index(1, 1), QStringLiteral("1.5"), Qt::EditRole));
            b.BCalculo_Click();
            b.BGuardar_Click();
            QCOMPARE(mensajes, QStringList());
            QCOMPARE(b.Texto1(402), QString("A")); // shown as stored
        }
        QCOMPARE(prueba("P-1", "PRUECHK2").toString(), QString("A"));
        QCOMPARE(prueba("P-1", "PRUEX02").toDouble(), 1.5);
        // The merged record: 11 + 1.5 + 3 × 0.5 = 14.
        QCOMPARE(prueba("P-1", "PRUESUMA").toDouble(), 14.0);

        // A later calibration already on the instrument: asked; Yes leaves the instrument alone.
        {
            Recordset rs(db, QStringLiteral("INST"));
            rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), QStringLiteral("CAL-1")));
            // Puts a calibration 30 days ahead, so the next save would move the instrument's date
            // backwards.
            rs.Pon(QStringLiteral("INSTULCAL"), hoy.addDays(30));
            rs.Actualiza();
        }
        {
            // Static for the same reason as above. Yes keeps the instrument's later date and its
            // disposition.
            static QMessageBox::StandardButton si = QMessageBox::Yes;
            RespondeMensajes(mensajes, si);
            KemPrueba h(g, db, {QStringLiteral("Alta"), {}});
            h.Text1[0]->setText("P-2");
            h.CInstr->setEditText("CAL-1");
            h.TraeInstDescr();
            h.PonTexto1(403, "Otra");
            h.BCalculo_Click();
            h.BGuardar_Click();
            QCOMPARE(mensajes.size(), 1);
            // The single message is the question about the instrument.
            QVERIFY(mensajes[0].startsWith(Texto(0, 21)));
            RespondeMensajes(mensajes);
        }
        QCOMPARE(prueba("P-2", "PRUEDGRAL").toString(), QString("Otra"));
        QCOMPARE(instrumento("INSTULCAL").toDate(), hoy.addDays(30));
        QCOMPARE(instrumento("INSTDISPC").toString(), QString("Apto-cal"));

        // Unsaved changes in a further grid ask before leaving.
        {
            KemPrueba h(g, db, {QStringLiteral("Cambio"), QStringLiteral("P-1")});
            ModeloCeldas* m = h.findChild<RejillaHoja*>("Table3")->modelo();
            // Only the further grid is changed; the header is left untouched.
            QVERIFY(m->setData(m->index(2, 2), QStringLiteral("otra"), Qt::EditRole));
            static QMessageBox::StandardButton cancela = QMessageBox::Cancel;
            RespondeMensajes(mensajes, cancela);
            h.show();
            h.close();
            QCOMPARE(mensajes, QStringList{Texto(0, 45)});
            QVERIFY(h.isVisible());
            RespondeMensajes(mensajes);
            // Hidden before the block ends, so the worksheet goes without closing again.
            h.hide();
        }

        // kemcalc knows the record by its table's key, with no method column, and draws both surfaces.
        AgregaMetodo(MetodoPrueba());
        QJsonObject json;
        {
            Recordset rs(db, QStringLiteral("PRUE"));
            rs.Abre(Filtro::Clave(QStringLiteral("PRUENUMER"), QStringLiteral("P-1")));
            const QVariantMap r = rs.Instantanea();
            // Null fields are left out, and dates are written as ISO text; every other value goes
            // through QJsonValue::fromVariant.
            for (auto i = r.cbegin(); i != r.cend(); ++i)
                if (!i.value().isNull())
                    json.insert(i.key(), i.value().typeId() == QMetaType::QDate
                                             ? QJsonValue(i.value().toDate().toString(Qt::ISODate))
                                             : QJsonValue::fromVariant(i.value()));
        }
        const RegistroJson registro = RegistroJson::DeObjeto(json);
        // The record has no method column, so the method is found from its PRUE key field.
        QCOMPARE(MetodoDelRegistro(registro).tabla, QString("PRUE"));
        const EstudioEvaluado e = Evalua(registro, nullptr);
        QCOMPARE(e.etiquetas.value("lblTotal"), QString("14"));
        // "AA" shows that the merged 402 value reached the evaluation.
        QCOMPARE(e.etiquetas.value("lblJuicios"), QString("AA"));
        QCOMPARE(e.encabezado.numero, QString("P-1"));
        QVERIFY(GuardaGrafica(
            carpeta->programa() + "histo.svg", JuegoColores{}, g.FuenteGraf,
            [&](LienzoGraf& l) { QVERIFY(e.dibuja(l, "histo", e).value_or(false)); }, nullptr));
        QVERIFY(QFile(carpeta->programa() + "histo.svg").size() > 0);
    }
};

QTEST_MAIN(PruebaMarco)
#include "prueba_marco.moc"
