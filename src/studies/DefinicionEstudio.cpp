#include "DefinicionEstudio.h"

#include "Instrumentos.h"

namespace kem {

DefinicionHoja DefinicionTablaEstudios()
{
    DefinicionHoja d;
    d.tabla = QStringLiteral("ESTU");
    d.campoClave = QStringLiteral("ESTUNUMER");
    d.campoFecha = QStringLiteral("ESTUFECHA");
    d.campoInstr = QStringLiteral("ESTUINSTR");
    d.campoMetodo = QStringLiteral("ESTUMETOD");
    d.instrumento = PoliticaRyR();
    // ESTU + operator letter + trial + two-digit part.
    d.nombreCampo = [](const QString& campo) {
        const QString c = campo.toUpper();
        if (c.size() != 8 || !c.startsWith(QLatin1String("ESTU")))
            return QString();
        return QStringLiteral("(operator %1, trial %2, part %3)")
            .arg(c.at(4))
            .arg(c.at(5))
            .arg(c.mid(6).toInt());
    };
    return d;
}

MetodoEstudio FilaEstudios(const char* codigo, const char* ventana, const char* opcion, int grupo,
                           const QString& textoOpcion, const char* ayuda)
{
    MetodoEstudio m;
    m.tabla = QStringLiteral("ESTU");
    m.codigo = QLatin1String(codigo);
    m.ventana = QLatin1String(ventana);
    m.lista = QStringLiteral("KemEstu1");
    m.selector = QStringLiteral("KemEstuX");
    m.opcion = QLatin1String(opcion);
    m.grupo = grupo;
    m.textoOpcion = textoOpcion;
    m.ayuda = QLatin1String(ayuda);
    return m;
}

QVector<CampoCabecera> CamposIdentificacion()
{
    return {
        {0, 1, 10, {}, QStringLiteral("ESTUNUMER"), LugarCampo::Numero},
        {3, 4, 20, {}, QStringLiteral("ESTUREALI")},
        {4, 5, 30, {}, QStringLiteral("ESTUPRODU")},
        {5, 6, 30, {}, QStringLiteral("ESTUCARAC")},
    };
}

DefinicionHoja DefinicionEstudioRR(const QString& nombre, const QString& metodo, int entradaMetodo)
{
    using L = LugarCampo;
    DefinicionHoja d = DefinicionTablaEstudios();
    d.nombre = nombre;
    d.metodo = metodo;
    d.entradaMetodo = entradaMetodo;
    d.cabecera = CamposIdentificacion();
    d.cabecera += {
        {6, 7, 8, {}, QStringLiteral("ESTUUNIDA")},
        {7, 9, 8, QStringLiteral("1.0"), QStringLiteral("ESTUTOLER")},
        {8, 10, 8, QStringLiteral("5.15"), QStringLiteral("ESTUNSIGM")},
        {14, 13, 1, QStringLiteral("2"), QStringLiteral("ESTUNOPER"), L::Derecha},
        {15, 14, 2, QStringLiteral("1"), QStringLiteral("ESTUNMUES"), L::Derecha},
        {16, 15, 1, QStringLiteral("2"), QStringLiteral("ESTUNINTE"), L::Derecha},
        {17, 19, 255, {}, QStringLiteral("ESTUOBSER"), L::Notas},
        {18, 8, 1, QStringLiteral("4"), QStringLiteral("ESTUDECIM"), L::Derecha},
    };
    d.cuentas = {{14, 1, 3, 1, 3, QStringLiteral("operators")},
                 {15, 1, 10, 1, 10, QStringLiteral("parts")},
                 {16, 2, 3, 2, 3, QStringLiteral("trials")},
                 {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
    d.divisores = {{7, QStringLiteral("tolerance")}, {8, QStringLiteral("n sigma")}};
    return d;
}

} // namespace kem
