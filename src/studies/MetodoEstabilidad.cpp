// The stability study as a row of the method table: the stability table's policy, its header and
// tabs, its computation and the X-R chart of the dated subgroups.
#include "Estabilidad.h"
#include "Hoja.h"
#include "Metodos.h"
#include "Subgrupos.h"
#include "Textos.h"

#include <algorithm>

namespace kem {

namespace {

using namespace estab;

constexpr int kSeccion = 19;

DefinicionHoja DefinicionEstabilidad()
{
    using L = LugarCampo;
    DefinicionHoja d;
    d.tabla = QStringLiteral("STAB");
    d.campoClave = QStringLiteral("STABNUMER");
    d.campoFecha = QStringLiteral("STABFECHA");
    d.campoInstr = QStringLiteral("STABINSTR");
    d.campoMetodo = QStringLiteral("STABMETOD");
    d.metodo = QStringLiteral("XR");
    d.instrumento.reset();
    // STAB + two-digit subgroup + trial; STABFEC + two-digit subgroup.
    d.nombreCampo = [](const QString& campo) {
        const QString c = campo.toUpper();
        if (c.size() == 9 && c.startsWith(QLatin1String("STABFEC")))
            return QStringLiteral("(subgroup %1, date)").arg(c.mid(7, 2).toInt());
        if (c.size() != 7 || !c.startsWith(QLatin1String("STAB")) || !c.at(4).isDigit())
            return QString();
        return QStringLiteral("(subgroup %1, trial %2)").arg(c.mid(4, 2).toInt()).arg(c.at(6));
    };
    d.nombre = QStringLiteral("KemStab2");
    d.seccion = kSeccion;
    d.entradaTitulo = 20;
    d.entradaMetodo = -1; // no method name over the header
    d.pestanas = {{RolPestana::Cabecera, 21},
                  {RolPestana::Lecturas, 22},
                  {RolPestana::Resultados, 23},
                  {RolPestana::Graficas, 24}};
    d.cabecera = {
        {0, 1, 10, {}, QStringLiteral("STABNUMER"), L::Numero},
        {3, 4, 20, {}, QStringLiteral("STABREALI")},
        {4, 5, 30, {}, QStringLiteral("STABPRODU")},
        {5, 6, 30, {}, QStringLiteral("STABCARAC")},
        {6, 7, 8, {}, QStringLiteral("STABUNIDA")},
        {7, 9, 8, QStringLiteral("1.0"), QStringLiteral("STABTOLER")},
        {8, 10, 8, QStringLiteral("6.0"), QStringLiteral("STABNSIGM")},
        {14, 13, 1, QStringLiteral("1"), QStringLiteral("STABNOPER"), L::Derecha, true},
        {15, 14, 2, QStringLiteral("5"), QStringLiteral("STABNMUES"), L::Derecha},
        {16, 15, 1, QStringLiteral("3"), QStringLiteral("STABNINTE"), L::Derecha},
        {17, 19, 255, {}, QStringLiteral("STABOBSER"), L::Notas},
        {18, 8, 1, QStringLiteral("4"), QStringLiteral("STABDECIM"), L::Derecha},
    };
    d.cuentas = {{14, 1, 1, 0, 0, QStringLiteral("operators")},
                 {15, kMinMuestras, kMaxMuestras, kMinMuestras, kMaxMuestras, QStringLiteral("subgroups")},
                 {16, kMinIntentos, kMaxIntentos, kMinIntentos, kMaxIntentos, QStringLiteral("trials")},
                 {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    // The tolerance only divides sigma for its per cent; n sigma is stored and not used.
    d.divisores = {{7, QStringLiteral("tolerance")}};
    d.ordenAleatorio = false;
    d.ordenPorParte = true;
    d.pagina = {9600, 8325, 480, 240, 0.99, 1.22, 1.02, 1.04};
    d.impresion.seccionTitulo = kSeccion;
    d.impresion.entradaTitulo = 43;
    return d;
}

// The X-R chart of the subgroups; nothing while a reading is missing.
bool GVarProcEstabilidad(LienzoGraf& l, const DatosGrafica& g)
{
    return DibujaXRDeSubgrupos(l, g, kColMedia, kColRango, Texto(kSeccion, 42), 277);
}

} // namespace

MetodoEstudio MetodoEstabilidad()
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("STAB");
    m.codigo = QStringLiteral("XR");
    m.ventana = QStringLiteral("KemStab2");
    m.lista = QStringLiteral("KemStab1");
    m.ayuda = QStringLiteral("stability");
    m.definicion = &DefinicionEstabilidad;
    m.diseno = [] { return std::make_unique<DisenoEstabilidad>(); };
    m.calcula = &CalculaEstabilidad;
    m.graficas = {{QStringLiteral("GVarProc"), {QStringLiteral("X-R")}, &GVarProcEstabilidad}};
    return m;
}

} // namespace kem
