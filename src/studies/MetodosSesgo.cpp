// The bias study by the control-chart method as a row of the method table: the bias table's policy,
// its header and tabs, its computation, the X-R chart of the subgroups and the histogram of the readings.
#include "GraficaXR.h"
#include "Histograma.h"
#include "Hoja.h"
#include "Metodos.h"
#include "Sesgo.h"
#include "Textos.h"

#include <algorithm>
#include <QSize>

namespace kem {

namespace {

using namespace gc;

constexpr int kSeccion = 25;
constexpr int kPestanaHistograma = 4;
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

DefinicionHoja DefinicionBiasGC()
{
    using L = LugarCampo;
    DefinicionHoja d = DefinicionTablaBias();
    d.nombre = QStringLiteral("KemBiasGC");
    d.metodo = QStringLiteral("GC");
    d.seccion = kSeccion;
    d.entradaTitulo = 20;
    d.entradaMetodo = 49;
    d.pestanas = {{RolPestana::Cabecera, 21},
                  {RolPestana::Lecturas, 22},
                  {RolPestana::Resultados, 23},
                  {RolPestana::Graficas, 24},
                  {RolPestana::Histograma, 47, true}}; // draws whatever the grid holds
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
    intervalos.pestana = kPestanaHistograma;
    intervalos.control = QStringLiteral("txtInterval");
    d.cabecera.append(intervalos);
    d.cuentas = {{14, 1, 1, 0, 0, QStringLiteral("operators")},
                 {15, kMinMuestras, kMaxMuestras, kMinMuestras, kMaxMuestras, QStringLiteral("subgroups")},
                 {16, kMinIntentos, kMaxIntentos, kMinIntentos, kMaxIntentos, QStringLiteral("trials")},
                 {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    // The tolerance only divides the repeatability; the reference value may be any number.
    d.divisores = {{7, QStringLiteral("tolerance")}};
    d.ordenAleatorio = false;
    d.ordenPorParte = true;
    d.pagina = {9600, 8325, 480, 240, 0.97, 1.22, 1.14, 1.17};
    d.impresion.seccionTitulo = kSeccion;
    d.impresion.entradaTitulo = 43;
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

// The X-R chart of the subgroups, from the averages and ranges the grid shows; nothing while a
// reading is missing.
bool GVarProcBias(LienzoGraf& l, const DatosGrafica& g)
{
    const ResultadoEstudio& r = *g.resultado;
    if (!g.celdas || !r.valores.contains(QStringLiteral("media")))
        return false;
    const ArregloCeldas& c = *g.celdas;
    const int s = r.cuentas.partes;
    if (s < 1 || c.Filas() < s || c.ColMax() < kColRango)
        return false;
    SerieXR serie;
    serie.color = kColSerieAnova1;
    for (int i = 0; i < s; ++i) {
        serie.medias.append(ValCelda(c.Celda(c.FilaMin() + i, kColMedia)));
        serie.rangos.append(ValCelda(c.Celda(c.FilaMin() + i, kColRango)));
    }
    DatosGraficaXR xr;
    xr.series = {serie};
    xr.subgrupo = r.cuentas.intentos;
    xr.decimales = std::clamp(r.decimales, 1, 6);
    xr.encabezado = g.encabezado;
    xr.encabezado.titulo = Texto(kSeccion, 42);
    return DibujaGraficaXR(l, xr);
}

} // namespace

MetodoEstudio MetodoBiasGC()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("BIAS");
    m.codigo = QStringLiteral("GC");
    m.ventana = QStringLiteral("KemBiasGC");
    m.lista = QStringLiteral("KemBias1");
    m.opcion = QStringLiteral("OpGC");
    m.textoOpcion = QStringLiteral("Método de Gráfica de Control");
    m.ayuda = QStringLiteral("bias, control-chart method");
    m.definicion = &DefinicionBiasGC;
    m.diseno = [] { return std::make_unique<DisenoBiasGC>(); };
    m.calcula = &CalculaBiasGC;
    m.graficas = {{QStringLiteral("GVarProc"), {}, &GVarProcBias}};
    m.superficies = {{QStringLiteral("H1"),
                      kPestanaHistograma,
                      {GraficaHistograma(&LecturasBias, kCampoIntervalosBias)},
                      0}};
    return m;
}

} // namespace kem
