// The bias studies as rows of the method table: the bias table's policy, the header and tabs of each
// method, its computation, the X-R chart of the subgroups and the histogram of the readings.
#include "GraficaCorrida.h"
#include "Histograma.h"
#include "Hoja.h"
#include "Metodos.h"
#include "Sesgo.h"
#include "Subgrupos.h"
#include "Textos.h"
#include "Tipo1.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <QSize>

namespace kem {

namespace {

using namespace gc;

constexpr int kSeccion = 25;
constexpr int kPestanaHistogramaGC = 4, kPestanaHistogramaMI = 3, kPestanaHistogramaT1 = 4;
// Index of the interval box among the worksheet's fields.
constexpr int kCampoIntervalosBias = 50;

// The bias table: key, date, instrument and method columns; a save only names the instrument.
DefinicionHoja DefinicionTablaBias()
{
    DefinicionHoja d;
    d.tabla = QStringLiteral("BIAS");
    d.campoClave = QStringLiteral("BiasNUMER");
    d.campoFecha = QStringLiteral("BiasFECHA");
    d.campoInstr = QStringLiteral("BiasINSTR");
    d.campoMetodo = QStringLiteral("BiasMETOD");
    d.instrumento.reset();
    // Bias + two-digit subgroup + trial.
    d.nombreCampo = [](const QString& campo) {
        const QString c = campo.toUpper();
        if (c.size() != 7 || !c.startsWith(QLatin1String("BIAS")))
            return QString();
        return QStringLiteral("(subgroup %1, trial %2)").arg(c.mid(4, 2).toInt()).arg(c.at(6));
    };
    return d;
}

// The header of both methods; the counts differ.
DefinicionHoja DefinicionBias(int pestanaHistograma)
{
    using L = LugarCampo;
    DefinicionHoja d = DefinicionTablaBias();
    d.seccion = kSeccion;
    d.entradaTitulo = 20;
    d.cabecera = {
        {0, 1, 10, {}, QStringLiteral("BiasNUMER"), L::Numero},
        {3, 4, 20, {}, QStringLiteral("BiasREALI")},
        {4, 5, 30, {}, QStringLiteral("BiasPRODU")},
        {5, 6, 30, {}, QStringLiteral("BiasCARAC")},
        {6, 7, 8, {}, QStringLiteral("BiasUNIDA")},
        {7, 9, 8, QStringLiteral("1.0"), QStringLiteral("BiasTOLER")},
        {8, 10, 8, QStringLiteral("0.0"), QStringLiteral("BiasVREFE")},
        {14, 13, 1, QStringLiteral("1"), QStringLiteral("BiasNOPER"), L::Derecha, true},
        {15, 14, 2, QStringLiteral("5"), QStringLiteral("BiasNMUES"), L::Derecha},
        {16, 15, 1, QStringLiteral("3"), QStringLiteral("BiasNINTE"), L::Derecha},
        {17, 19, 255, {}, QStringLiteral("BiasOBSER"), L::Notas},
        {18, 8, 1, QStringLiteral("4"), QStringLiteral("BiasDECIM"), L::Derecha},
    };
    // The histogram's interval count: a control of its tab, not stored.
    CampoCabecera intervalos{kCampoIntervalosBias, 54, 2, QStringLiteral("11"), {}, L::Izquierda};
    intervalos.pestana = pestanaHistograma;
    intervalos.control = QStringLiteral("txtInterval");
    d.cabecera.append(intervalos);
    // The tolerance only divides the standard deviation; the reference value may be any number.
    d.divisores = {{7, QStringLiteral("tolerance")}};
    d.ordenAleatorio = false;
    d.ordenPorParte = true;
    d.impresion.seccionTitulo = kSeccion;
    d.impresion.entradaTitulo = 43;
    return d;
}

DefinicionHoja DefinicionBiasGC()
{
    DefinicionHoja d = DefinicionBias(kPestanaHistogramaGC);
    d.nombre = QStringLiteral("KemBiasGC");
    d.metodo = QStringLiteral("GC");
    d.entradaMetodo = 49;
    // The histogram draws whatever the grid holds; the X-R chart is the one printed.
    PestanaHoja histograma{RolPestana::Histograma, 47, true};
    histograma.impresa = false;
    d.pestanas = {{RolPestana::Cabecera, 21},
                  {RolPestana::Lecturas, 22},
                  {RolPestana::Resultados, 23},
                  {RolPestana::Graficas, 24},
                  histograma};
    d.cuentas = {{14, 1, 1, 0, 0, QStringLiteral("operators")},
                 {15, kMinMuestras, kMaxMuestras, kMinMuestras, kMaxMuestras, QStringLiteral("subgroups")},
                 {16, kMinIntentos, kMaxIntentos, kMinIntentos, kMaxIntentos, QStringLiteral("trials")},
                 {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    d.pagina = {9600, 8325, 480, 240, 0.97, 1.22, 1.14, 1.17};
    return d;
}

DefinicionHoja DefinicionBiasMI()
{
    DefinicionHoja d = DefinicionBias(kPestanaHistogramaMI);
    d.nombre = QStringLiteral("KemBiasMI");
    d.metodo = QStringLiteral("MI");
    d.entradaMetodo = 48;
    d.pestanas = {{RolPestana::Cabecera, 21},
                  {RolPestana::Lecturas, 22},
                  {RolPestana::Resultados, 23},
                  {RolPestana::Histograma, 47}};
    // One column of n readings.
    for (CampoCabecera& c : d.cabecera) {
        if (c.indice == 15) {
            c.omision = QStringLiteral("1");
            c.bloqueado = true;
        } else if (c.indice == 16) {
            c.omision = QString::number(mi::kMinLecturas);
            c.largo = 2;
        }
    }
    d.cuentas = {
        {14, 1, 1, 0, 0, QStringLiteral("operators")},
        {15, 1, 1, 0, 0, QStringLiteral("samples")},
        {16, mi::kMinLecturas, mi::kMaxLecturas, mi::kMinLecturas, mi::kBarraMax, QStringLiteral("readings")},
        {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    d.pagina = {9600, 8805, 480, 240, 0.95, 1.09, 1.02, 1.03};
    return d;
}

DefinicionHoja DefinicionBiasT1()
{
    DefinicionHoja d = DefinicionBias(kPestanaHistogramaT1);
    d.nombre = QStringLiteral("KemBiasT1");
    d.metodo = QStringLiteral("T1");
    d.entradaMetodo = 60;
    d.pestanas = {{RolPestana::Cabecera, 21},
                  {RolPestana::Lecturas, 22},
                  {RolPestana::Resultados, 23},
                  {RolPestana::Graficas, 75},
                  {RolPestana::Histograma, 47}};
    // One column of n readings.
    for (CampoCabecera& c : d.cabecera) {
        if (c.indice == 15) {
            c.omision = QStringLiteral("1");
            c.bloqueado = true;
        } else if (c.indice == 16) {
            c.omision = QStringLiteral("50");
            c.largo = 3;
        }
    }
    d.cuentas = {{14, 1, 1, 0, 0, QStringLiteral("operators")},
                 {15, 1, 1, 0, 0, QStringLiteral("samples")},
                 {16, t1::kMinLecturas, t1::kMaxLecturas, t1::kMinLecturas, t1::kMaxLecturas,
                  QStringLiteral("readings")},
                 {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    d.pagina = {9600, 8805, 480, 240, 0.95, 1.09, 1.02, 1.03};
    d.impresion.entradaTitulo = 61;
    // The long column of readings runs down into the quarter under it: the charts print on pages of
    // their own.
    d.impresion.graficasAparte = true;
    // Portrait: the readings beside the results, the column running down the page.
    d.impresion.pareadasDesde = 1;
    return d;
}

// The readings of the Type-1 grid in order, a reading that is not a number as NaN.
QVector<double> LecturasOrdenT1(const DatosGrafica& g)
{
    QVector<double> r;
    if (!g.celdas || g.celdas->Filas() < 1 || g.celdas->ColMax() < t1::kColLectura)
        return r;
    const ArregloCeldas& c = *g.celdas;
    const int n =
        g.resultado->cuentas.intentos > 1 ? g.resultado->cuentas.intentos : CuentaTecleada(g.Campo(16));
    for (int i = 0; i < std::min(std::clamp(n, t1::kMinLecturas, t1::kMaxLecturas), c.Filas()); ++i) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double v = LeeLectura(c.Celda(c.FilaMin() + i, t1::kColLectura), clase);
        r.append(clase == ClaseLectura::Numero ? v : std::numeric_limits<double>::quiet_NaN());
    }
    return r;
}

QVector<double> LecturasT1(const DatosGrafica& g)
{
    QVector<double> r;
    for (double v : LecturasOrdenT1(g))
        if (!std::isnan(v))
            r.append(v);
    return r;
}

// The run chart: the readings in order, the reference value and its band of a tenth of the
// tolerance, and the average of the last computation.
DatosCorrida CorridaT1(const DatosGrafica& g)
{
    DatosCorrida d;
    d.lecturas = LecturasOrdenT1(g);
    const QMap<QString, double>& v = g.resultado->valores;
    if (v.contains(QStringLiteral("media")))
        d.media = v.value(QStringLiteral("media"));
    bool ok = false;
    const double xm = g.Campo(8).trimmed().toDouble(&ok);
    if (ok && std::isfinite(xm))
        d.referencia = xm;
    if (const std::optional<double> t = DivisorPositivo(g.Campo(7)))
        d.banda = 0.1 * *t;
    d.decimales = g.resultado->decimales;
    d.encabezado = g.encabezado;
    return d;
}

// The subgroups and trials of the last computation, else those typed in the header.
QSize CuentasBias(const DatosGrafica& g)
{
    const CuentasHoja& c = g.resultado->cuentas;
    const int s = c.partes > 0 ? c.partes : CuentaTecleada(g.Campo(15));
    const int m = c.intentos > 0 ? c.intentos : CuentaTecleada(g.Campo(16));
    return {std::clamp(m, kMinIntentos, kMaxIntentos), std::clamp(s, kMinMuestras, kMaxMuestras)};
}

// Every reading of the independent-sample grid that is a number, in order.
QVector<double> LecturasBiasMI(const DatosGrafica& g)
{
    QVector<double> r;
    if (!g.celdas || g.celdas->Filas() < 1 || g.celdas->ColMax() < mi::kColCuadrado)
        return r;
    const ArregloCeldas& c = *g.celdas;
    const int n =
        g.resultado->cuentas.intentos > 1 ? g.resultado->cuentas.intentos : CuentaTecleada(g.Campo(16));
    for (int i = 0; i < std::min(std::clamp(n, mi::kMinLecturas, mi::kMaxLecturas), c.Filas()); ++i) {
        ClaseLectura clase = ClaseLectura::Vacia;
        const double v = LeeLectura(c.Celda(c.FilaMin() + i, mi::kColLectura), clase);
        if (clase == ClaseLectura::Numero)
            r.append(v);
    }
    return r;
}

// Every reading of the grid that is a number, subgroup by subgroup.
QVector<double> LecturasBias(const DatosGrafica& g)
{
    QVector<double> r;
    if (!g.celdas || g.celdas->Filas() < 1 || g.celdas->ColMax() < kColRango)
        return r;
    const ArregloCeldas& c = *g.celdas;
    const QSize n = CuentasBias(g);
    for (int s = 0; s < std::min(n.height(), c.Filas()); ++s)
        for (int j = 0; j < n.width(); ++j) {
            ClaseLectura clase = ClaseLectura::Vacia;
            const double v = LeeLectura(c.Celda(c.FilaMin() + s, kColIntento1 + j), clase);
            if (clase == ClaseLectura::Numero)
                r.append(v);
        }
    return r;
}

// The X-R chart of the subgroups; nothing while a reading is missing.
bool GVarProcBias(LienzoGraf& l, const DatosGrafica& g)
{
    return DibujaXRDeSubgrupos(l, g, kColMedia, kColRango, Texto(kSeccion, 42));
}

} // namespace

MetodoEstudio MetodoBiasGC()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("BIAS");
    m.codigo = QStringLiteral("GC");
    m.ventana = QStringLiteral("KemBiasGC");
    m.lista = QStringLiteral("KemBias1");
    m.selector = QStringLiteral("KemBiasX");
    m.opcion = QStringLiteral("OpGC");
    m.textoOpcion = QStringLiteral("Método de Gráfica de Control");
    m.ayuda = QStringLiteral("bias, control-chart method");
    m.definicion = &DefinicionBiasGC;
    m.diseno = [] { return std::make_unique<DisenoBiasGC>(); };
    m.calcula = &CalculaBiasGC;
    m.graficas = {{QStringLiteral("GVarProc"), {}, &GVarProcBias}};
    m.superficies = {{QStringLiteral("H1"),
                      kPestanaHistogramaGC,
                      {GraficaHistograma(&LecturasBias, kCampoIntervalosBias)},
                      0}};
    return m;
}

MetodoEstudio MetodoBiasMI()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("BIAS");
    m.codigo = QStringLiteral("MI");
    m.ventana = QStringLiteral("KemBiasMI");
    m.lista = QStringLiteral("KemBias1");
    m.selector = QStringLiteral("KemBiasX");
    m.opcion = QStringLiteral("OpMI");
    m.textoOpcion = QStringLiteral("Método de Muestra Independiente");
    m.ayuda = QStringLiteral("bias, independent-sample method");
    m.definicion = &DefinicionBiasMI;
    m.diseno = [] { return std::make_unique<DisenoBiasMI>(); };
    m.calcula = &CalculaBiasMI;
    // No charts tab: the histogram is the chart.
    m.superficies = {{QStringLiteral("H1"),
                      kPestanaHistogramaMI,
                      {GraficaHistograma(&LecturasBiasMI, kCampoIntervalosBias, {kSeccion, 41},
                                         QStringLiteral("HistoProc"), 11)},
                      0}};
    return m;
}

MetodoEstudio MetodoBiasT1()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("BIAS");
    m.codigo = QStringLiteral("T1");
    m.ventana = QStringLiteral("KemBiasT1");
    m.lista = QStringLiteral("KemBias1");
    m.selector = QStringLiteral("KemBiasX");
    m.opcion = QStringLiteral("OpT1");
    m.textoOpcion = QStringLiteral("Estudio Tipo 1");
    m.ayuda = QStringLiteral("Type-1 gauge study (Cg, Cgk)");
    m.definicion = &DefinicionBiasT1;
    m.diseno = [] { return std::make_unique<DisenoTipo1>(); };
    m.calcula = &CalculaTipo1;
    m.graficas = {GraficaCorrida(&CorridaT1)};
    m.superficies = {{QStringLiteral("H1"),
                      kPestanaHistogramaT1,
                      {GraficaHistograma(&LecturasT1, kCampoIntervalosBias)},
                      0}};
    return m;
}

} // namespace kem
