// The linearity study: the fit of the biases against the reference values, its band, tests and
// verdict against values computed apart (corpus/linealidad_independiente.py, exact fractions and a
// printed t table), input it cannot fit, the grid design and the chart.
#include "GraficaLinealidad.h"
#include "Linealidad.h"

#include "ErrorDatos.h"
#include "Hoja.h"
#include "TextosPrueba.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <vector>

using namespace kem;
using namespace kem::lin;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Filas = std::vector<std::vector<const char*>>;

EntradaHoja Entrada(int g, int m, const char* variacion, const char* decimales)
{
    EntradaHoja e;
    e.texto1 = {{15, QString::number(g)},
                {16, QString::number(m)},
                {7, QLatin1String(variacion)},
                {18, QLatin1String(decimales)}};
    return e;
}

// An array laid out for the parts given, each row its reference value then its readings.
ArregloCeldas Rejilla(const Filas& filas, int m)
{
    DisenoLinealidad diseno;
    ArregloCeldas celdas;
    diseno.Dimensiona(celdas, {1, int(filas.size()), m});
    for (size_t p = 0; p < filas.size(); ++p)
        for (size_t c = 0; c < filas[p].size(); ++c)
            celdas.PonCelda(int(p), kColReferencia + int(c), QString::fromUtf8(filas[p][c]));
    return celdas;
}

QStringList Columna(const ArregloCeldas& celdas, int col)
{
    QStringList r;
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax(); ++f)
        r << celdas.Celda(f, col);
    return r;
}

// The reference manual's linearity example: five parts across the range, twelve readings each.
const Filas kManual = {
    {"2", "2.7", "2.5", "2.4", "2.5", "2.7", "2.3", "2.5", "2.5", "2.4", "2.4", "2.6", "2.4"},
    {"4", "5.1", "3.9", "4.2", "5.0", "3.8", "3.9", "3.9", "3.9", "3.9", "4.0", "4.1", "3.8"},
    {"6", "5.8", "5.7", "5.9", "5.9", "6.0", "6.1", "6.0", "6.1", "6.4", "6.3", "6.0", "6.1"},
    {"8", "7.6", "7.7", "7.8", "7.7", "7.8", "7.8", "7.8", "7.7", "7.8", "7.5", "7.6", "7.7"},
    {"10", "9.1", "9.3", "9.5", "9.3", "9.4", "9.5", "9.5", "9.5", "9.6", "9.2", "9.3", "9.4"}};
// Small errors about 0 at three parts.
const Filas kRuido = {
    {"1", "1.01", "0.99", "1.00"}, {"2", "2.02", "1.98", "2.01"}, {"3", "2.99", "3.01", "3.00"}};
// Errors exactly 0.1 + 0.02 x.
const Filas kExacta = {{"1", "1.12", "1.12"}, {"2", "2.14", "2.14"}, {"3", "3.16", "3.16"}};
// Readings equal to their references.
const Filas kCero = {{"2", "2", "2", "2"}, {"4", "4", "4", "4"}, {"6", "6", "6", "6"}};
// A constant bias of 0.1: the subtractions leave different rounding at each part.
const Filas kConstante = {{"2", "2.1", "2.1"}, {"4", "4.1", "4.1"}, {"6", "6.1", "6.1"}, {"8", "8.1", "8.1"}};

bool HayNoFinito(const ResultadoEstudio& r)
{
    for (const QString& t : r.etiquetas)
        if (t.contains(QStringLiteral("nan")) || t.contains(QStringLiteral("inf")))
            return true;
    return false;
}

QStringList Ordenada(QStringList l)
{
    l.sort();
    return l;
}

QString Avisos(const ResultadoEstudio& r)
{
    QStringList l;
    for (const AvisoCalculo& a : r.avisos)
        l << a.texto;
    return l.join(u'\n');
}

} // namespace

class Linealidad : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstalaTextosPrueba(textos_)); }
    static void TearDownTestSuite() { InstalaTextos(nullptr, 1); }
    static inline TablaTextos textos_;
};

struct CasoLinealidad
{
    const char* nombre;
    const Filas* filas;
    const char* variacion;
    const char* decimales;
    QMap<QString, QString> textos; // every label but the verdict
    bool lineal;
    QStringList sesgos; // the grid's bias column
    bool avisoExacta;   // the warning of an exact fit whose test has no t
};

TEST_F(Linealidad, ValoresDelComprobadorIndependiente)
{
    const QString nc = TextoNoCalculable();
    const std::vector<CasoLinealidad> casos = {
        {"manual",
         &kManual,
         "6",
         "2",
         {{"lblLnPendiente", "-0.1317"},
          {"lblLnOrdenada", "0.7367"},
          {"lblLnS", "0.2395"},
          {"lblLnR2", "0.7143"},
          {"lblLnTPend", "12.043"},
          {"lblLnTOrd", "10.158"},
          {"lblLnTCrit", "2.002"},
          {"lblLnLinealidad", "0.7900"},
          {"lblLnPctLin", "13.17"},
          {"lblLnSesgoProm", "-0.053"},
          {"lblLnSesgo(0)", "0.492"},
          {"lblLnSesgo(1)", "0.125"},
          {"lblLnSesgo(2)", "0.025"},
          {"lblLnSesgo(3)", "-0.292"},
          {"lblLnSesgo(4)", "-0.617"}},
         false,
         {"0.492", "0.125", "0.025", "-0.292", "-0.617"},
         false},
        {"ruido",
         &kRuido,
         "0.5",
         "2",
         {{"lblLnPendiente", "0.0000"},
          {"lblLnOrdenada", "0.0011"},
          {"lblLnS", "0.0136"},
          {"lblLnR2", "0.0000"},
          {"lblLnTPend", "0.000"},
          {"lblLnTOrd", "0.093"},
          {"lblLnTCrit", "2.365"},
          {"lblLnLinealidad", "0.0000"},
          {"lblLnPctLin", "0.00"},
          {"lblLnSesgoProm", "0.001"},
          {"lblLnSesgo(0)", "0.000"},
          {"lblLnSesgo(1)", "0.003"},
          {"lblLnSesgo(2)", "0.000"}},
         true,
         {"0.000", "0.003", "0.000"},
         false},
        // Biases exactly on a sloping line: no spread, no t for either coefficient, not linear.
        {"exacta",
         &kExacta,
         "1",
         "3",
         {{"lblLnPendiente", "0.02000"},
          {"lblLnOrdenada", "0.10000"},
          {"lblLnS", "0.00000"},
          {"lblLnR2", "1.0000"},
          {"lblLnTPend", nc},
          {"lblLnTOrd", nc},
          {"lblLnTCrit", "2.776"},
          {"lblLnLinealidad", "0.02000"},
          {"lblLnPctLin", "2.00"},
          {"lblLnSesgoProm", "0.1400"},
          {"lblLnSesgo(0)", "0.1200"},
          {"lblLnSesgo(1)", "0.1400"},
          {"lblLnSesgo(2)", "0.1600"}},
         false,
         {"0.1200", "0.1400", "0.1600"},
         true},
        // No error at all: a band of width 0 on the zero line, both t 0: linear.
        {"cero",
         &kCero,
         "1",
         "2",
         {{"lblLnPendiente", "0.0000"},
          {"lblLnOrdenada", "0.0000"},
          {"lblLnS", "0.0000"},
          {"lblLnR2", "0.0000"},
          {"lblLnTPend", "0.000"},
          {"lblLnTOrd", "0.000"},
          {"lblLnTCrit", "2.365"},
          {"lblLnLinealidad", "0.0000"},
          {"lblLnPctLin", "0.00"},
          {"lblLnSesgoProm", "0.000"},
          {"lblLnSesgo(0)", "0.000"},
          {"lblLnSesgo(1)", "0.000"},
          {"lblLnSesgo(2)", "0.000"}},
         true,
         {"0.000", "0.000", "0.000"},
         false},
        // A flat line off zero: the slope is 0 (not the rounding of the subtractions), the
        // intercept has no t and is significant.
        {"constante",
         &kConstante,
         "1",
         "2",
         {{"lblLnPendiente", "0.0000"},
          {"lblLnOrdenada", "0.1000"},
          {"lblLnS", "0.0000"},
          {"lblLnR2", "0.0000"},
          {"lblLnTPend", "0.000"},
          {"lblLnTOrd", nc},
          {"lblLnTCrit", "2.447"},
          {"lblLnLinealidad", "0.0000"},
          {"lblLnPctLin", "0.00"},
          {"lblLnSesgoProm", "0.100"},
          {"lblLnSesgo(0)", "0.100"},
          {"lblLnSesgo(1)", "0.100"},
          {"lblLnSesgo(2)", "0.100"},
          {"lblLnSesgo(3)", "0.100"}},
         false,
         {"0.100", "0.100", "0.100", "0.100"},
         true},
    };
    for (const CasoLinealidad& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int g = int(c.filas->size()), m = int(c.filas->front().size()) - 1;
        ArregloCeldas celdas = Rejilla(*c.filas, m);
        const ResultadoEstudio r =
            CalculaLinealidad(celdas, Entrada(g, m, c.variacion, c.decimales), nullptr, {});
        ASSERT_TRUE(r.calculable);
        EXPECT_EQ(r.cuentas, (CuentasHoja{1, g, m}));
        for (auto it = c.textos.begin(); it != c.textos.end(); ++it)
            EXPECT_EQ(r.etiquetas.value(it.key()), it.value()) << it.key().toStdString();
        // Every label of the study is shown, and every one but the verdict is checked above.
        QStringList etiquetas = EtiquetasLinealidad(g);
        EXPECT_EQ(QStringList(r.etiquetas.keys()), Ordenada(etiquetas));
        etiquetas.removeLast();
        EXPECT_EQ(QStringList(c.textos.keys()), Ordenada(etiquetas));
        EXPECT_EQ(r.Diagnostico(), Texto(75, c.lineal ? 10 : 11));
        EXPECT_EQ(r.colorDiagnostico, c.lineal ? kColorBueno : kColorMalo);
        EXPECT_EQ(Columna(celdas, kColSesgo), c.sesgos);
        EXPECT_EQ(Avisos(r).contains(Texto(75, 9)), c.avisoExacta) << Avisos(r).toStdString();
        // Saved: the texts shown, null where a label is not computable.
        for (const auto& [columna, valor] : r.guardados)
            EXPECT_NE(valor.toString(), nc) << columna.toStdString();
        EXPECT_EQ(r.guardados.value(0).second.toString(), c.textos.value("lblLnPendiente"));
        EXPECT_EQ(r.guardados.value(7).second.toString(), r.Diagnostico());
        EXPECT_FALSE(HayNoFinito(r));
    }
}

TEST_F(Linealidad, BandaDelEjemploDelManual)
{
    // The band at every reference value as the checker prints it; 0 lies above it at 8 and 10 and
    // below it at 2 and 4, inside only at 6.
    ArregloCeldas celdas = Rejilla(kManual, 12);
    const AjusteLinealidad a =
        AjustaLinealidad(EntradaDeCeldasLinealidad(celdas, 5, 12, 2, DivisorPositivo(QStringLiteral("6"))));
    ASSERT_TRUE(a.calculable);
    EXPECT_EQ(a.puntos, 60);
    const double inferior[] = {0.36610076, 0.13417512, -0.11524409, -0.39249155, -0.68723258};
    const double superior[] = {0.58056591, 0.28582488, 0.00857742, -0.24084179, -0.47276742};
    ASSERT_EQ(a.inferior.size(), 5);
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        // The program's t(58, .975) has more digits than the printed 2.002.
        EXPECT_NEAR(a.inferior[j], inferior[j], 2e-4);
        EXPECT_NEAR(a.superior[j], superior[j], 2e-4);
    }
    EXPECT_FALSE(a.ceroEnBanda);
    EXPECT_TRUE(a.pendienteSignificativa);
    EXPECT_TRUE(a.ordenadaSignificativa);
    EXPECT_NEAR(a.sesgoMedio, -0.05333333, 1e-8);
    ASSERT_TRUE(a.linealidad);
    EXPECT_NEAR(*a.linealidad, 0.79, 1e-12);

    // The same spread about a flat line at 0.02: no slope, an intercept t far below t(58) and 0
    // inside the band everywhere: linear. No process variation: no linearity, the rest stands.
    EntradaLinealidad e = EntradaDeCeldasLinealidad(celdas, 5, 12, 2, std::nullopt);
    for (int j = 0; j < 5; ++j)
        for (double& v : e.lecturas[j])
            v += 0.13166666666666667 * e.referencias[j] - 0.73666666666666667 + 0.02;
    const AjusteLinealidad plana = AjustaLinealidad(e);
    ASSERT_TRUE(plana.calculable);
    EXPECT_NEAR(plana.pendiente, 0, 1e-12);
    EXPECT_FALSE(plana.pendienteSignificativa);
    EXPECT_FALSE(plana.ordenadaSignificativa);
    EXPECT_TRUE(plana.ceroEnBanda);
    EXPECT_TRUE(plana.lineal);
    EXPECT_FALSE(plana.linealidad);
}

TEST_F(Linealidad, EntradaQueNoSeAjusta)
{
    const QString nc = TextoNoCalculable();
    struct Caso
    {
        const char* nombre;
        Filas filas;
        int g; // typed parts count
        QStringList vacias, noNumericas;
        QString aviso; // a warning of the study that must show (empty: none of its own)
    };
    const std::vector<Caso> casos = {
        {"lectura en blanco",
         {{"2", "2.1", ""}, {"4", "4.0", "4.1"}, {"6", "6.0", "5.9"}},
         3,
         {Texto(75, 4).arg(1).arg(2)},
         {},
         {}},
        {"referencia en blanco",
         {{"2", "2.1", "2.0"}, {"", "4.0", "4.1"}, {"6", "6.0", "5.9"}},
         3,
         {Texto(75, 3).arg(2)},
         {},
         {}},
        {"no numérica y fuera de rango",
         {{"2", "2.1", "abc"}, {"4", "4.0", "1e200"}, {"6", "6.0", "5.9"}},
         3,
         {},
         {Texto(75, 4).arg(1).arg(2), Texto(75, 4).arg(2).arg(2)},
         {}},
        {"parte sin lecturas",
         {{"2", "2.1", "2.0"}, {"4", "", ""}, {"6", "6.0", "5.9"}},
         3,
         {Texto(75, 4).arg(2).arg(1), Texto(75, 4).arg(2).arg(2)},
         {},
         Texto(75, 8) + QStringLiteral(" 2")},
        {"referencias iguales",
         {{"5", "5.1", "5.0"}, {"5", "4.9", "5.1"}, {"5", "5.0", "5.2"}},
         3,
         {},
         {},
         Texto(75, 6)},
        // Every value usable, but their squares add up beyond the range of a double.
        {"resultados fuera de rango",
         {{"1.2e154", "1.3e154", "1.1e154"}, {"-1.2e154", "-1.3e154", "-1.1e154"}},
         2,
         {},
         {},
         {}},
        {"menos de dos partes", {{"2", "2.1", "2.0"}, {"4", "4.0", "4.1"}}, 1, {}, {}, Texto(75, 7).arg(2)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArregloCeldas celdas = Rejilla(c.filas, 2);
        const ResultadoEstudio r = CalculaLinealidad(celdas, Entrada(c.g, 2, "6", "2"), nullptr, {});
        EXPECT_FALSE(r.calculable);
        EXPECT_EQ(r.lecturasVacias, c.vacias);
        EXPECT_EQ(r.lecturasNoNumericas, c.noNumericas);
        if (!c.aviso.isEmpty()) {
            EXPECT_TRUE(Avisos(r).contains(c.aviso)) << Avisos(r).toStdString();
        }
        EXPECT_FALSE(Avisos(r).contains(Texto(75, 5))) << "no warning of the process variation";
        EXPECT_TRUE(r.Diagnostico().isEmpty());
        EXPECT_FALSE(r.colorDiagnostico);
        for (const QString& e : EtiquetasLinealidad(c.g)) {
            if (e != u"Diagnostico") {
                EXPECT_EQ(r.etiquetas.value(e), nc) << e.toStdString();
            }
        }
        for (const auto& [columna, valor] : r.guardados)
            EXPECT_TRUE(valor.isNull()) << columna.toStdString();
        EXPECT_FALSE(HayNoFinito(r));
    }
}

// A new study is blank: it cannot be fitted, but no part is said to lack readings until some cell is in.
TEST_F(Linealidad, EstudioEnBlancoSinAvisos)
{
    ArregloCeldas celdas = Rejilla({{""}, {""}, {""}}, 2);
    const ResultadoEstudio blanco = CalculaLinealidad(celdas, Entrada(3, 2, "6", "2"), nullptr, {});
    EXPECT_FALSE(blanco.calculable);
    EXPECT_EQ(Avisos(blanco), QString());
    celdas.PonCelda(0, kColReferencia, QStringLiteral("2"));
    const ResultadoEstudio referencia = CalculaLinealidad(celdas, Entrada(3, 2, "6", "2"), nullptr, {});
    EXPECT_TRUE(Avisos(referencia).contains(Texto(75, 8) + QStringLiteral(" 1, 2, 3")))
        << Avisos(referencia).toStdString();
}

TEST_F(Linealidad, VariacionDelProcesoNoValida)
{
    // Only the linearity needs the process variation: it alone is not computable, with one warning.
    const QString nc = TextoNoCalculable();
    for (const char* variacion : {"0", "-1", "", "abc", "inf"}) {
        SCOPED_TRACE(variacion);
        ArregloCeldas celdas = Rejilla(kManual, 12);
        const ResultadoEstudio r = CalculaLinealidad(celdas, Entrada(5, 12, variacion, "2"), nullptr, {});
        EXPECT_TRUE(r.calculable);
        EXPECT_EQ(r.etiquetas.value("lblLnLinealidad"), nc);
        EXPECT_EQ(r.etiquetas.value("lblLnPctLin"), "13.17");
        EXPECT_EQ(r.etiquetas.value("lblLnPendiente"), "-0.1317");
        EXPECT_EQ(r.Diagnostico(), Texto(75, 11));
        EXPECT_EQ(r.avisos, QVector<AvisoCalculo>{AvisoCalculo(Texto(75, 5))});
        for (const auto& [columna, valor] : r.guardados)
            EXPECT_EQ(valor.isNull(), columna == u"LINELINEA") << columna.toStdString();
    }
}

TEST_F(Linealidad, Rejilla)
{
    // Column names, the save of the counts' cells, and a load that fills them back.
    EXPECT_EQ(CampoReferenciaLinea(1), "LINEP01");
    EXPECT_EQ(CampoReferenciaLinea(10), "LINEP10");
    EXPECT_EQ(CampoLecturaLinea(1, 1), "LINER0101");
    EXPECT_EQ(CampoLecturaLinea(10, 25), "LINER1025");

    DisenoLinealidad diseno;
    ArregloCeldas celdas = Rejilla({{"2", "2.1", "x"}, {"4", "", "4.2"}}, 2);
    EXPECT_EQ(diseno.Columnas().size(), kColSesgo + 1);
    const CamposRegistro campos = diseno.CamposLecturas(celdas, {1, 2, 2});
    ASSERT_EQ(campos.size(), 6);
    EXPECT_EQ(campos[0].first, "LINEP01");
    EXPECT_EQ(campos[0].second.toDouble(), 2);
    EXPECT_EQ(campos[1].first, "LINER0101");
    EXPECT_EQ(campos[1].second.toDouble(), 2.1);
    EXPECT_TRUE(campos[2].second.isNull()); // not a number
    EXPECT_TRUE(campos[4].second.isNull()); // blank
    EXPECT_EQ(campos[5].first, "LINER0202");

    ArregloCeldas cargadas;
    diseno.Dimensiona(cargadas, {1, 2, 2});
    diseno.CargaLecturas(cargadas, [&](const QString& c) {
        for (const auto& [columna, valor] : campos)
            if (columna == c)
                return valor;
        return QVariant();
    });
    EXPECT_EQ(Columna(cargadas, kColReferencia), QStringList({"2", "4"}));
    EXPECT_EQ(Columna(cargadas, kColLectura1), QStringList({"2.1", ""}));
    EXPECT_EQ(Columna(cargadas, kColNumero), QStringList({"1", "2"}));

    // Counts beyond their limits are taken at the limits; more parts keep the readings typed.
    diseno.Ajusta(cargadas, {1, 14, 30});
    EXPECT_EQ(cargadas.Filas(), kMaxPartes);
    EXPECT_EQ(diseno.Dispuestas(), (CuentasHoja{1, kMaxPartes, kMaxLecturas}));
    EXPECT_EQ(cargadas.Celda(1, kColLectura1 + 1), "4.2");
    EXPECT_EQ(cargadas.Celda(9, kColNumero), "10");
    EXPECT_TRUE(diseno.Editable(cargadas, 0, kColLectura1 + 24));
    EXPECT_FALSE(diseno.Editable(cargadas, 0, kColSesgo));

    // An array not laid out for the parts typed is refused.
    ArregloCeldas dos = Rejilla(kRuido, 3);
    EXPECT_THROW(CalculaLinealidad(dos, Entrada(4, 3, "1", "2"), nullptr, {}), ErrorDatos);
}

// The chart.

namespace {

constexpr int kAncho = 1280, kAlto = 960; // twice the canvas
constexpr QRgb kCentinela = 0xff123456;
constexpr quint32 kArea = 0xffffff, kRelleno = 0x0000ff, kPanel = 0xffffc0, kLinea = 0xff8000,
                  kBanda = 0x00c0c0, kColorCero = 0xc000c0, kMedia = 0x00a000;

JuegoColores Paleta()
{
    JuegoColores c{};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = 0x606060;
    c[kColFondo] = 0xf0f0f0;
    c[kColArea] = kArea;
    c[kColRellenoMarca] = kRelleno;
    c[kColBordeMarca] = 0x000080;
    c[kColFondoTexto] = kPanel;
    c[kColEncabezado] = 0xc0c0ff;
    c[kColTextoEncabezado] = 0x000000;
    c[12] = kLinea;
    c[13] = kBanda;
    c[14] = kColorCero;
    c[15] = kMedia;
    return c;
}

bool Cerca(QRgb pixel, quint32 color, int tolerancia = 30)
{
    const QColor q = QColor::fromRgb(pixel), c = QColor::fromRgb(QRgb(color));
    return std::abs(q.red() - c.red()) < tolerancia && std::abs(q.green() - c.green()) < tolerancia &&
           std::abs(q.blue() - c.blue()) < tolerancia;
}

struct Dibujo
{
    QImage imagen{kAncho, kAlto, QImage::Format_RGB32};
    bool dibujada = false;

    Dibujo(const EntradaLinealidad& e, const char* captura)
    {
        imagen.fill(kCentinela);
        const GraficaEstudio g = GraficaLinealidad([&](const DatosGrafica&) { return e; });
        {
            QPainter p(&imagen);
            LienzoGraf l(p, QRectF(0, 0, kAncho, kAlto), Paleta(), FuenteGrafica{});
            dibujada = g.dibuja(l, DatosGrafica{});
        }
        // To look at the chart: KEM_CAPTURAS=<folder>.
        if (const QString carpeta = qEnvironmentVariable("KEM_CAPTURAS"); !carpeta.isEmpty())
            imagen.save(QDir(carpeta).filePath(QLatin1String(captura)));
    }

    int Cuenta(double x1, double y1, double x2, double y2, quint32 color) const
    {
        int n = 0;
        for (int y = int(2 * y1); y < int(2 * y2); ++y)
            for (int x = int(2 * x1); x < int(2 * x2); ++x)
                n += Cerca(imagen.pixel(x, y), color);
        return n;
    }
};

} // namespace

TEST_F(Linealidad, GraficaDelEjemplo)
{
    ArregloCeldas celdas = Rejilla(kManual, 12);
    const Dibujo d(EntradaDeCeldasLinealidad(celdas, 5, 12, 2, 6.0), "linealidad-manual.png");
    ASSERT_TRUE(d.dibujada);
    const GraficaEstudio g = GraficaLinealidad({});
    EXPECT_EQ(g.nombre, "LineProc");
    EXPECT_TRUE(g.alias.contains("Linearity"));
    // The plot: bias points, a mean square per part, the line, the band and the zero line.
    EXPECT_GT(d.Cuenta(84, 96, 610, 348, kRelleno), 200);
    EXPECT_GT(d.Cuenta(84, 96, 610, 348, kMedia), 5 * 40);
    EXPECT_GT(d.Cuenta(84, 96, 610, 348, kLinea), 500);
    EXPECT_GT(d.Cuenta(84, 96, 610, 348, kBanda), 200);
    EXPECT_GT(d.Cuenta(84, 96, 610, 348, kColorCero), 200);
    // The line falls from left to right: the left end high, the right end low.
    EXPECT_GT(d.Cuenta(84, 96, 120, 222, kLinea), 0);
    EXPECT_EQ(d.Cuenta(84, 222, 120, 348, kLinea), 0);
    // The panel, with the red verdict of a study that is not linear and no green.
    EXPECT_GT(d.Cuenta(66, 392, 629, 478, kPanel), 10000);
    EXPECT_GT(d.Cuenta(400, 440, 629, 478, kColorNoLineal), 20);
    EXPECT_EQ(d.Cuenta(66, 392, 629, 478, kColorLineal), 0);
}

TEST_F(Linealidad, GraficaSinAjusteOSinDatos)
{
    // Equal references: the frame and the panel, nothing in the plot.
    ArregloCeldas celdas = Rejilla({{"5", "5.1", "5.0"}, {"5", "4.9", "5.1"}}, 2);
    const Dibujo d(EntradaDeCeldasLinealidad(celdas, 2, 2, 2, 6.0), "linealidad-nocalculable.png");
    ASSERT_TRUE(d.dibujada);
    EXPECT_GT(d.Cuenta(66, 392, 629, 478, kPanel), 10000);
    for (quint32 color : {kRelleno, kMedia, kLinea, kBanda, kColorCero})
        EXPECT_EQ(d.Cuenta(84, 96, 610, 348, color), 0);
    // Every bias 0: the zero line in the middle of the plot under the fitted line.
    ArregloCeldas cero = Rejilla(kCero, 3);
    const Dibujo z(EntradaDeCeldasLinealidad(cero, 3, 3, 2, 1.0), "linealidad-cero.png");
    EXPECT_GT(z.Cuenta(84, 200, 610, 244, kLinea), 500);
    EXPECT_GT(z.Cuenta(66, 392, 629, 478, kColorLineal), 20);
    // No part: nothing drawn.
    const Dibujo nada(EntradaLinealidad{}, "linealidad-vacia.png");
    EXPECT_FALSE(nada.dibujada);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
