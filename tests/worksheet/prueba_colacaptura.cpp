// The capture queue of a worksheet on a grid of plain cells: waiting, placing in the reading
// order, refusing, dropping on a change of instrument and the status it shows.
#include "ColaCaptura.h"
#include "Textos.h"

#include "TextosPrueba.h"

#include <functional>
#include <gtest/gtest.h>
#include <QStringList>

using namespace kem;

// Lets gtest print QString values as quoted text in failure messages instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A grid of six reading cells; the order visits them as 'orden' says (step i -> cell orden[i-1]).
// The cursor is a cell index, -1 off the readings.
struct Rejilla
{
    // Step i maps to cell orden[i-1], so the reading order visits cells 4, 1, 5, 0, 2, 3; the
    // cursor starts on cell 4, the cell of step 1.
    QVector<int> orden{4, 1, 5, 0, 2, 3};
    QStringList celdas = QStringList(6, QString());
    int paso = 1, cursor = 4;
    bool disponible = true;
    int pitidos = 0;
    QStringList columnaUno;

    // Every callback captures this, so the Rejilla must outlive the queue built from them; the
    // loop below does so by declaring the grid before the queue.
    RejillaCaptura Captura()
    {
        RejillaCaptura r;
        r.disponible = [this] { return disponible; };
        r.pasos = [this] { return int(orden.size()); };
        r.paso = [this] { return paso; };
        r.porLlenar = [this](int p) { return celdas[orden[p - 1]].isEmpty(); };
        r.irA = [this](int p) {
            paso = p;
            cursor = orden[p - 1];
        };
        r.cursor = [this] {
            if (cursor < 0)
                return RejillaCaptura::Cursor::FueraDeLecturas;
            return celdas[cursor].isEmpty() ? RejillaCaptura::Cursor::PorLlenar
                                            : RejillaCaptura::Cursor::Llena;
        };
        // Writes to the cell under the cursor and always succeeds, so any refusal in the cases
        // comes from the queue's own checks.
        r.escribe = [this](const QString& v) {
            celdas[cursor] = v;
            return true;
        };
        r.columnaUno = [this](const QString& v) {
            columnaUno << v;
            return true;
        };
        r.pita = [this] { ++pitidos; };
        return r;
    }
    // The cells in the order's steps.
    QStringList PorPasos() const
    {
        QStringList r;
        for (int c : orden)
            r << celdas[c];
        return r;
    }
};

class Captura : public ::testing::Test
{
protected:
    // The test text table is installed once for the suite; the teardown puts back the language 1
    // texts so later suites see the usual strings.
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static TablaTextos textos_;
};
TablaTextos Captura::textos_;

QString Lectura(int i)
{
    // Gives 10.25, 11.25 and so on, so each reading can be told apart when the expected cells are
    // compared.
    return QStringLiteral("%1.25").arg(10 + i);
}

} // namespace

TEST_F(Captura, CasosDeLaCola)
{
    const QString puerto = QStringLiteral("MX200 COM 1:9600,N,8,1");
    // clang-format off
    const struct Caso
    {
        const char* caso;
        std::function<void(ColaCaptura&, Rejilla&)> hace;
        QStringList porPasos; // the cells, step by step
        // paso is the grid's step at the end; enEspera, rechazadas, descartadas and rechazos are
        // the queue's counters, read back after the case runs.
        int paso, enEspera, rechazadas, descartadas, rechazos, pitidos;
        QString estado; // what the status says under the port's label
        QString detalle;
    } casos[] = {
        {"placed in the order, the cursor follows",
         [](ColaCaptura& c, Rejilla&) {
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(c.Recibe(Lectura(i)));
         },
         {Lectura(0), Lectura(1), Lectura(2), "", "", ""}, 4, 0, 0, 0, 0, 0, "", ""},
        {"waiting while the grid is not available, then placed in order",
         [](ColaCaptura& c, Rejilla& r) {
             r.disponible = false;
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(c.Recibe(Lectura(i)));
             c.ColocaPendientes(); // still not available: nothing moves
             EXPECT_EQ(c.EnEspera(), 3);
             EXPECT_EQ(c.Estado(), "3 " + Texto(0, 48));
             EXPECT_EQ(r.celdas, QStringList(6, QString()));
             r.disponible = true;
             // A reading that arrives while others wait joins the end of the queue, so the later
             // ColocaPendientes places all four in arrival order, ending on step 5.
             EXPECT_TRUE(c.Recibe(Lectura(3))); // behind those that wait
             EXPECT_EQ(c.EnEspera(), 4);
             c.ColocaPendientes();
         },
         {Lectura(0), Lectura(1), Lectura(2), Lectura(3), "", ""}, 5, 0, 0, 0, 0, 0, "", ""},
        {"a full grid refuses with a count, the cells stay",
         [](ColaCaptura& c, Rejilla&) {
             for (int i = 0; i < 6; ++i)
                 EXPECT_TRUE(c.Recibe(Lectura(i)));
             // The grid has six steps, so readings 10 and 11 find no empty cell; each is refused,
             // beeps and adds to the count shown in the status.
             for (int i = 10; i < 12; ++i)
                 EXPECT_FALSE(c.Recibe(Lectura(i)));
         },
         {Lectura(0), Lectura(1), Lectura(2), Lectura(3), Lectura(4), Lectura(5)}, 6, 0, 2, 0, 0, 2,
         "2 " + Texto(0, 49), "2 " + Texto(0, 49)},
        {"the cell the user moves to takes the next reading, even a full one",
         [](ColaCaptura& c, Rejilla& r) {
             for (int i = 0; i < 6; ++i)
                 c.Recibe(Lectura(i));
             EXPECT_FALSE(c.Recibe(Lectura(9)));
             r.paso = 2;
             r.cursor = r.orden[1];
             // After navigation the reading goes to the cell under the cursor even though it is
             // filled; two refusals beep twice, yet the count shows 1, so only the refusal after
             // the navigated write is still counted.
             c.PonNavegado(true);
             EXPECT_TRUE(c.Recibe(Lectura(20)));
             EXPECT_FALSE(c.Recibe(Lectura(21))); // not navigated again: full
         },
         {Lectura(0), Lectura(20), Lectura(2), Lectura(3), Lectura(4), Lectura(5)}, 2, 0, 1, 0, 0, 2,
         "1 " + Texto(0, 49), "1 " + Texto(0, 49)},
        {"a filled cell under the cursor goes to the next empty one, from the current step on",
         [](ColaCaptura& c, Rejilla& r) {
             r.celdas[r.orden[0]] = "1";
             r.celdas[r.orden[3]] = "4";
             r.paso = 4;
             r.cursor = r.orden[3];
             EXPECT_TRUE(c.Recibe(Lectura(0)));
             EXPECT_TRUE(c.Recibe(Lectura(1)));
             // From step 4 the open steps are 5 and 6; the third reading finds none after step 6,
             // wraps to the start, skips the filled step 1 and lands on step 2, leaving the step
             // at 3.
             EXPECT_TRUE(c.Recibe(Lectura(2))); // past the end: from the start
         },
         {"1", Lectura(2), "", "4", Lectura(0), Lectura(1)}, 3, 0, 0, 0, 0, 0, "", ""},
        {"off the reading cells: the next empty one of the order",
         [](ColaCaptura& c, Rejilla& r) {
             r.cursor = -1;
             // With the cursor off the readings, the value takes step 1, the first empty one in
             // the order.
             EXPECT_TRUE(c.Recibe(Lectura(0)));
         },
         {Lectura(0), "", "", "", "", ""}, 2, 0, 0, 0, 0, 0, "", ""},
        {"column 1 takes the value as it is, the cursor stays",
         [](ColaCaptura& c, Rejilla& r) {
             EXPECT_TRUE(c.Recibe(QStringLiteral("11452.5856"), true));
             EXPECT_EQ(r.columnaUno, QStringList{"11452.5856"});
         },
         {"", "", "", "", "", ""}, 1, 0, 0, 0, 0, 0, "", ""},
        {"another instrument drops what waits and says how many",
         [](ColaCaptura& c, Rejilla& r) {
             EXPECT_TRUE(c.CambiaInstrumento("V-001", true));
             EXPECT_FALSE(c.CambiaInstrumento("V-001", true)); // looked up again: kept
             r.disponible = false;
             for (int i = 0; i < 3; ++i)
                 c.Recibe(Lectura(i));
             c.PonRechazosPuerto(4, "1 12.5: x");
             // The change drops the three waiting readings and clears the port's refusal count, as
             // the expected rechazos of 0 shows; the status names the instrument they came from.
             EXPECT_TRUE(c.CambiaInstrumento("V-002", true));
             r.disponible = true;
             c.ColocaPendientes();
         },
         {"", "", "", "", "", ""}, 1, 0, 0, 3, 0, 0, "3 " + Texto(3, 24) + " V-001 " + Texto(3, 25),
         "3 " + Texto(3, 24) + " V-001 " + Texto(3, 25)},
        {"the same instrument without a connection drops too; its own readings then wait",
         [](ColaCaptura& c, Rejilla& r) {
             c.CambiaInstrumento("V-001", true);
             r.disponible = false;
             c.Recibe(Lectura(0));
             // Losing the connection on the same instrument counts as a change and drops the
             // waiting reading; the status joins the waiting and dropped counts with "; ".
             EXPECT_TRUE(c.CambiaInstrumento("V-001", false));
             c.Recibe(Lectura(1));
         },
         {"", "", "", "", "", ""}, 1, 1, 0, 1, 0, 0,
         "1 " + Texto(0, 48) + "; 1 " + Texto(3, 24) + " V-001 " + Texto(3, 25),
         "1 " + Texto(0, 48) + "; 1 " + Texto(3, 24) + " V-001 " + Texto(3, 25)},
        {"a number the computations cannot use is refused and counted with the parser's",
         [](ColaCaptura& c, Rejilla&) {
             c.PonRechazosPuerto(2, "1 12.5: x");
             // 1e400 overflows a double and inf is not finite, so both are refused; their two
             // refusals add to the port's two for a total of 4, and the detail quotes the trimmed
             // inf.
             EXPECT_FALSE(c.Recibe("1e400"));
             EXPECT_FALSE(c.Recibe(" inf "));
             EXPECT_TRUE(c.Recibe(Lectura(0)));
         },
         {Lectura(0), "", "", "", "", ""}, 2, 0, 0, 0, 4, 2, "4 " + Texto(3, 23),
         "4 " + Texto(3, 23) + ". " + Texto(3, 26) + " inf: " + Texto(0, 70)},
        {"the parser's last refusal is the detail; a new count without one keeps it",
         [](ColaCaptura& c, Rejilla& r) {
             r.disponible = false;
             c.Recibe(Lectura(0));
             c.PonRechazosPuerto(1, "1 12.5: x");
             // The count is replaced, not added: 1 then 2 leaves 2, and an empty detail keeps the
             // earlier one.
             c.PonRechazosPuerto(2, QString());
         },
         {"", "", "", "", "", ""}, 1, 1, 0, 0, 2, 0, "1 " + Texto(0, 48) + "; 2 " + Texto(3, 23),
         "1 " + Texto(0, 48) + "; 2 " + Texto(3, 23) + ". " + Texto(3, 26) + " 1 12.5: x"},
    };
    // clang-format on
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        Rejilla r;
        ColaCaptura c(r.Captura());
        c.PonEtiquetaPuerto(puerto);
        k.hace(c, r);
        EXPECT_EQ(r.PorPasos(), k.porPasos);
        EXPECT_EQ(r.paso, k.paso);
        EXPECT_EQ(c.EnEspera(), k.enEspera);
        EXPECT_EQ(c.Rechazadas(), k.rechazadas);
        EXPECT_EQ(c.Descartadas(), k.descartadas);
        EXPECT_EQ(c.Rechazos(), k.rechazos);
        EXPECT_EQ(r.pitidos, k.pitidos);
        EXPECT_EQ(c.Estado(), k.estado);
        EXPECT_EQ(c.Detalle(), k.detalle);
        // The label is the port text alone when there is no status; otherwise it is the port text
        // with the status on a second line.
        EXPECT_EQ(c.Etiqueta(), k.estado.isEmpty() ? puerto : puerto + '\n' + k.estado);
        EXPECT_EQ(c.EtiquetaDetallada(), k.detalle.isEmpty() ? puerto : puerto + '\n' + k.detalle);
    }
}

// The step a reading goes to: the first empty cell from the current step on, then from the start.
TEST(ColaCaptura, SiguienteVacia)
{
    const struct
    {
        int pasos, desde;
        QVector<int> vacias;
        int esperado;
    } casos[] = {
        {6, 1, {1, 2}, 1}, {6, 3, {1, 2}, 1}, {6, 3, {2, 5}, 5}, {6, 6, {6}, 6}, {6, 9, {2}, 2},
        {6, 0, {4}, 4},    {6, 2, {}, 0},     {0, 1, {}, 0},     {1, 1, {1}, 1},
    };
    // 0 means no empty step, for a grid with none open or with no steps at all; a start of 9 past
    // the last step, or 0 before the first, still finds the open step, 2 and 4 here.
    for (const auto& k : casos)
        EXPECT_EQ(ColaCaptura::SiguienteVacia(k.pasos, k.desde, [&](int p) { return k.vacias.contains(p); }),
                  k.esperado)
            << k.pasos << ' ' << k.desde;
}
