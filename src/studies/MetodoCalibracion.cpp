// The calibration as a row of the method table: the calibration table's policy (no method column;
// a save moves the instrument's calibration dates), its header, the checklist and the budget on tabs
// of their own, the computation of the standards, the budget and the regression, and the regression
// chart.
#include "Calibracion.h"
#include "GraficaRegresion.h"
#include "Hoja.h"
#include "Instrumentos.h"
#include "Metodos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kem {

namespace {

using namespace cali;

constexpr int kSeccion = 12;
constexpr int kPestanaRegresion = 2, kPestanaAtributos = 3, kPestanaIncertidumbre = 4;

// A standard or reading that is not a usable number: the fit sees a value that is not finite.
double ValorRegresion(const QString& texto)
{
    ClaseLectura clase = ClaseLectura::Vacia;
    const double v = LeeLectura(texto, clase);
    return clase == ClaseLectura::Numero ? v : std::numeric_limits<double>::quiet_NaN();
}

EntradaRegresion EntradaDeCeldas(const ArregloCeldas& celdas, int patrones, int intentos, int decimales)
{
    EntradaRegresion e;
    e.decimales = decimales;
    const int np = std::min(patrones, celdas.Filas());
    for (int p = 0; p < np; ++p) {
        const int f = celdas.FilaMin() + p;
        e.patrones.append(ValorRegresion(celdas.Celda(f, kColPatron)));
        QVector<double> l;
        for (int j = 0; j < intentos; ++j)
            l.append(ValorRegresion(celdas.Celda(f, kColLectura1 + j)));
        e.lecturas.append(l);
    }
    return e;
}

DefinicionHoja DefinicionCalibracion()
{
    using L = LugarCampo;
    DefinicionHoja d;
    d.nombre = QStringLiteral("KemCali2");
    d.tabla = QStringLiteral("CALI");
    d.campoClave = QStringLiteral("CALINUMER");
    d.campoFecha = QStringLiteral("CALIFECHA");
    d.campoInstr = QStringLiteral("CALIINSTR");
    // CaliP + two-digit standard; CaliR + two-digit standard + two-digit reading.
    d.nombreCampo = [](const QString& campo) {
        const QString c = campo.toUpper();
        if (c.size() == 7 && c.startsWith(QLatin1String("CALIP")))
            return QStringLiteral("(standard %1)").arg(c.mid(5, 2).toInt());
        if (c.size() == 9 && c.startsWith(QLatin1String("CALIR")))
            return QStringLiteral("(standard %1, reading %2)")
                .arg(c.mid(5, 2).toInt())
                .arg(c.mid(7, 2).toInt());
        return QString();
    };
    d.seccion = kSeccion;
    d.entradaTitulo = 16;
    d.entradaMetodo = -1;
    d.pestanas = {{RolPestana::Cabecera, 17},
                  {RolPestana::Lecturas, 18},
                  {RolPestana::Graficas, 19},
                  {RolPestana::Otra, 20},
                  {RolPestana::Otra, 21}};
    d.entradaCaptura = 23;
    d.indiceUbicacion = 6;
    d.entradaUbicacion = 22;
    d.cabecera = {
        {0, 1, 10, {}, QStringLiteral("CALINUMER"), L::Numero},
        {3, 4, 20, {}, QStringLiteral("CALIREALI")},
        {2, 41, 20, {}, QStringLiteral("CaliPROCE")},
        {8, 42, 30, {}, QStringLiteral("CaliCOAMB")},
        {9, 43, 20, {}, QStringLiteral("CaliDOCUM")},
        {4, 5, 30, {}, QStringLiteral("CALIPRODU")},
        {5, 6, 30, {}, QStringLiteral("CALICARAC")},
        {6, 7, 8, {}, QStringLiteral("CALIUNIDA")},
        {18, 8, 1, QStringLiteral("4"), QStringLiteral("CALIDECIM"), L::Derecha},
        {7, 9, 8, QStringLiteral("1.0"), QStringLiteral("CALITOLER"), L::Derecha},
        {15, 10, 2, QStringLiteral("5"), QStringLiteral("CALINMUES"), L::Derecha},
        {16, 36, 2, QStringLiteral("10"), QStringLiteral("CALININTE"), L::Derecha},
        {17, 15, 255, {}, QStringLiteral("CALIOBSER"), L::Notas},
    };
    // The checklist: the general disposition Text4(0) and the judgements Text4(1..10).
    CampoCabecera disposicion{kCampoAtributo, 44, 15, {}, QStringLiteral("CaliDGRAL"), L::Propio};
    disposicion.pestana = kPestanaAtributos;
    disposicion.control = QStringLiteral("Text4_0");
    d.cabecera.append(disposicion);
    for (int i = 1; i <= kComponentes; ++i) {
        CampoCabecera a{
            kCampoAtributo + i, 33, 1, {}, QStringLiteral("CaliA%1").arg(i, 2, 10, QLatin1Char('0')),
            L::Propio};
        a.pestana = kPestanaAtributos;
        a.control = QStringLiteral("Text4_%1").arg(i);
        a.nuloSiVacio = true;
        d.cabecera.append(a);
    }
    // The budget: the coverage factor Text5(0) and the components Text5(1..10).
    CampoCabecera factor{kCampoIncertidumbre,         31,       14, QStringLiteral("2"),
                         QStringLiteral("CaliFCOBE"), L::Propio};
    factor.pestana = kPestanaIncertidumbre;
    factor.control = QStringLiteral("Text5_0");
    factor.omisionSiNulo = true;
    d.cabecera.append(factor);
    for (int i = 1; i <= kComponentes; ++i) {
        CampoCabecera u{kCampoIncertidumbre + i,
                        34,
                        14,
                        {},
                        QStringLiteral("CaliU%1").arg(i, 2, 10, QLatin1Char('0')),
                        L::Propio};
        u.pestana = kPestanaIncertidumbre;
        u.control = QStringLiteral("Text5_%1").arg(i);
        u.nuloSiVacio = true;
        d.cabecera.append(u);
    }
    d.cuentas = {{15, kMinPatrones, kMaxPatrones, kMinPatrones, kMaxPatrones, QStringLiteral("standards")},
                 {16, kMinLecturas, kMaxLecturas, kMinLecturas, kMaxLecturas, QStringLiteral("readings")},
                 {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    d.divisores = {{7, QStringLiteral("tolerance")}};
    d.ordenAleatorio = false;
    d.ordenPorParte = true;
    d.instrumento = PoliticaCalibracion();
    d.instrumento->indiceDisposicion = kCampoAtributo;
    d.juegoColor = 4;
    d.pagina = {9570, 6270, 480, 240, 1.4, 1.76, 0.61, 0.61};
    d.impresion.seccionTitulo = kSeccion;
    d.impresion.entradaTitulo = 35;
    d.impresion.graficasAparte = true;
    d.impresion.pareadasDesde = 2; // the checklist beside the budget
    return d;
}

// Standards and readings per standard of the last computation, else as typed.
EntradaRegresion EntradaDeGrafica(const DatosGrafica& g)
{
    const CuentasHoja& c = g.resultado->cuentas;
    const int p =
        std::clamp(c.partes > 0 ? c.partes : CuentaTecleada(g.Campo(15)), kMinPatrones, kMaxPatrones);
    const int n =
        std::clamp(c.intentos > 0 ? c.intentos : CuentaTecleada(g.Campo(16)), kMinLecturas, kMaxLecturas);
    QString decimales = g.Campo(18);
    return EntradaDeCeldas(*g.celdas, p, n, LimitaDecimales(decimales));
}

ResultadoEstudio CalculaCali(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios* criterios,
                             const QString& base)
{
    ResultadoEstudio r = CalculaCalibracion(celdas, entrada, criterios, base);

    // The budget: its texts stand whatever the readings; a component that is not a number or a
    // factor not above 0 is said and leaves the study without results.
    QStringList componentes;
    for (int i = 1; i <= kComponentes; ++i)
        componentes << entrada.Texto(kCampoIncertidumbre + i);
    const PresupuestoIncertidumbre u = CalculaIncertidumbre(componentes, entrada.Texto(kCampoIncertidumbre));
    for (auto i = u.etiquetas.cbegin(); i != u.etiquetas.cend(); ++i)
        r.etiquetas.insert(i.key(), i.value());
    if (!u.noNumericos.isEmpty()) {
        QStringList nombres;
        for (int i : u.noNumericos)
            nombres << QString::number(i);
        r.avisos << AvisoCalculo(Texto(kSeccion, 48).arg(nombres.join(QStringLiteral(", "))));
        r.calculable = false;
    }
    if (!u.factorValido) {
        r.avisos << AvisoCalculo(Texto(kSeccion, 49));
        r.calculable = false;
    }

    // The regression panel as plain values.
    const ResultadoRegresion g =
        CalculaRegresion(EntradaDeCeldas(celdas, r.cuentas.partes, r.cuentas.intentos, r.decimales));
    for (auto i = g.etiquetas.cbegin(); i != g.etiquetas.cend(); ++i)
        r.etiquetas.insert(i.key(), i.value());
    return r;
}

} // namespace

MetodoEstudio MetodoCalibracion()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("CALI");
    m.ventana = QStringLiteral("KemCali2");
    m.lista = QStringLiteral("KemCali1");
    m.porOmision = true;
    m.ayuda = QStringLiteral("calibration");
    m.definicion = &DefinicionCalibracion;
    m.diseno = [] { return std::make_unique<DisenoCalibracion>(); };
    m.calcula = &CalculaCali;
    m.graficas = {GraficaRegresion(&EntradaDeGrafica)};
    return m;
}

} // namespace kem
