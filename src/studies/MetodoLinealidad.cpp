// The linearity study as a row of the method table: the linearity table's policy (method code
// "LN"; a save only names the instrument), its header with the process variation, its computation
// and the linearity chart.
#include "GraficaLinealidad.h"
#include "Hoja.h"
#include "Linealidad.h"
#include "Metodos.h"

#include <algorithm>

namespace kem {

namespace {

using namespace lin;

// The worksheet and its printout both take this section number, so their texts come from the same
// section.
constexpr int kSeccion = 75;

DefinicionHoja DefinicionLinealidad()
{
    using L = LugarCampo;
    DefinicionHoja d;
    d.nombre = QStringLiteral("KemLine2");
    d.tabla = QStringLiteral("LINE");
    d.campoClave = QStringLiteral("LINENUMER");
    d.campoFecha = QStringLiteral("LINEFECHA");
    d.campoInstr = QStringLiteral("LINEINSTR");
    d.campoMetodo = QStringLiteral("LINEMETOD");
    // Must equal the code of the row MetodoLinealidad builds, since MetodoDeCodigo finds this
    // method for a stored record by table and this code.
    d.metodo = QStringLiteral("LN");
    // No instrument policy here, unlike the calibration's definition, which sets one.
    d.instrumento.reset();
    // LINEP + two-digit part; LINER + two-digit part + two-digit reading.
    d.nombreCampo = [](const QString& campo) {
        const QString c = campo.toUpper();
        // The digit test at position 5 keeps header columns apart from readings: LINEREALI is nine
        // characters and starts with LINER, but its 'E' rejects it. LINEP03 gives (part 3,
        // reference) and LINER0412 gives (part 4, reading 12); any other name gives an empty
        // string.
        if (c.size() == 7 && c.startsWith(QLatin1String("LINEP")) && c.at(5).isDigit())
            return QStringLiteral("(part %1, reference)").arg(c.mid(5, 2).toInt());
        if (c.size() == 9 && c.startsWith(QLatin1String("LINER")) && c.at(5).isDigit())
            return QStringLiteral("(part %1, reading %2)").arg(c.mid(5, 2).toInt()).arg(c.mid(7, 2).toInt());
        return QString();
    };
    d.seccion = kSeccion;
    d.entradaTitulo = 44;
    d.entradaMetodo = -1;
    d.entradaFecha = 32;
    d.entradaInstr = 33;
    d.entradaCaptura = 49;
    d.pestanas = {{RolPestana::Cabecera, 45},
                  {RolPestana::Lecturas, 46},
                  {RolPestana::Resultados, 47},
                  {RolPestana::Graficas, 48}};
    // The first number of each row is the header entry that the counts, the divisor and
    // EntradaDeGrafica read by index: 7 process variation, 15 parts, 16 readings, 18 decimals.
    d.cabecera = {
        {0, 31, 10, {}, QStringLiteral("LINENUMER"), L::Numero},
        {3, 34, 20, {}, QStringLiteral("LINEREALI")},
        {4, 35, 30, {}, QStringLiteral("LINEPRODU")},
        {5, 36, 30, {}, QStringLiteral("LINECARAC")},
        {6, 37, 8, {}, QStringLiteral("LINEUNIDA")},
        {7, 39, 8, QStringLiteral("1.0"), QStringLiteral("LINEVPROC")},
        {15, 41, 2, QStringLiteral("5"), QStringLiteral("LINENPART"), L::Derecha},
        {16, 42, 2, QStringLiteral("10"), QStringLiteral("LINENLECT"), L::Derecha},
        {17, 43, 255, {}, QStringLiteral("LINEOBSER"), L::Notas},
        {18, 38, 1, QStringLiteral("4"), QStringLiteral("LINEDECIM"), L::Derecha},
    };
    d.cuentas = {{15, kMinPartes, kMaxPartes, kMinPartes, kMaxPartes, QStringLiteral("parts")},
                 {16, kMinLecturas, kMaxLecturas, kMinLecturas, kMaxLecturas, QStringLiteral("readings")},
                 {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    // The process variation only multiplies the slope into the linearity.
    d.divisores = {{7, QStringLiteral("process variation")}};
    d.ordenAleatorio = false;
    d.ordenPorParte = true;
    d.pagina = {9600, 8325, 480, 240, 0.97, 1.22, 0.5, 0.5};
    d.impresion.seccionTitulo = kSeccion;
    d.impresion.entradaTitulo = 50;
    return d;
}

// Parts and readings of the last computation, else as typed.
EntradaLinealidad EntradaDeGrafica(const DatosGrafica& g)
{
    const CuentasHoja& c = g.resultado->cuentas;
    // A part count above 0 means a computation has run and fixed the layout; otherwise the text
    // typed in entry 15 is counted. Either way the count is clamped into kMinPartes..kMaxPartes,
    // so the cells read never go past the grid's limits.
    const int p = std::clamp(c.partes > 0 ? c.partes : CuentaTecleada(g.Campo(15)), kMinPartes, kMaxPartes);
    const int m =
        std::clamp(c.intentos > 0 ? c.intentos : CuentaTecleada(g.Campo(16)), kMinLecturas, kMaxLecturas);
    QString decimales = g.Campo(18);
    // The process variation from entry 7 goes in through DivisorPositivo, the same entry the
    // definition lists as a divisor.
    return EntradaDeCeldasLinealidad(*g.celdas, p, m, LimitaDecimales(decimales),
                                     DivisorPositivo(g.Campo(7)));
}

} // namespace

MetodoEstudio MetodoLinealidad()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("LINE");
    m.codigo = QStringLiteral("LN");
    m.ventana = QStringLiteral("KemLine2");
    m.lista = QStringLiteral("KemLine1");
    // A LINE record with no stored method code resolves to this row through MetodoDeCodigo.
    m.porOmision = true;
    m.ayuda = QStringLiteral("linearity");
    m.definicion = &DefinicionLinealidad;
    m.diseno = [] { return std::make_unique<DisenoLinealidad>(); };
    m.calcula = &CalculaLinealidad;
    m.graficas = {GraficaLinealidad(&EntradaDeGrafica)};
    return m;
}

} // namespace kem
