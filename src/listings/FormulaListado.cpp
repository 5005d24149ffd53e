#include "FormulaListado.h"

#include "Fechas.h"
#include "Textos.h"

#include <QDate>

namespace kem {

namespace {

CampoListado c(const char* nombre, char tipo, int seccion, int entrada)
{
    return {QLatin1String(nombre), QLatin1Char(tipo), seccion, entrada};
}

// The instrument fields the study and calibration listings show after their own first three.
void agregaInstrumento(QVector<CampoListado>& v)
{
    v += {c("INST.INSTDESCR", 'T', 7, 3), c("INST.INSTCLASI", 'T', 7, 2), c("INST.INSTMARCA", 'T', 7, 4),
          c("INST.INSTMODEL", 'T', 7, 5), c("INST.INSTSERIE", 'T', 7, 7)};
}

QVector<CampoListado> instrumentos()
{
    return {c("INST.INSTCLAVE", 'T', 7, 1),  c("INST.INSTCLASI", 'T', 7, 2),  c("INST.INSTDESCR", 'T', 7, 3),
            c("INST.INSTRESOL", 'T', 7, 36), c("INST.INSTMARCA", 'T', 7, 4),  c("INST.INSTMODEL", 'T', 7, 5),
            c("INST.INSTCATAL", 'T', 7, 6),  c("INST.INSTSERIE", 'T', 7, 7),  c("INST.INSTLOCAL", 'T', 7, 9),
            c("INST.INSTASIGN", 'T', 7, 8),  c("INST.INSTULCAL", 'F', 7, 12), c("INST.INSTRCALM", 'N', 7, 10),
            c("INST.INSTRCALD", 'N', 7, 11), c("INST.INSTPRCAL", 'F', 7, 13), c("INST.INSTDISPC", 'T', 7, 37),
            c("INST.INSTULKEM", 'F', 7, 16), c("INST.INSTRKEMM", 'N', 7, 14), c("INST.INSTRKEMD", 'N', 7, 15),
            c("INST.INSTPRKEM", 'F', 7, 17), c("INST.INSTDISPO", 'T', 7, 18), c("INST.INSTCONEX", 'T', 7, 20),
            c("INST.INSTPUERT", 'N', 7, 21), c("INST.INSTOBSER", 'T', 7, 19), c("INST.INSTDOCU1", 'T', 7, 33),
            c("INST.INSTDOCU2", 'T', 7, 33), c("INST.INSTDOCU3", 'T', 7, 33)};
}

QVector<CampoListado> estudios()
{
    QVector<CampoListado> v{c("ESTU.ESTUINSTR", 'T', 9, 3), c("ESTU.ESTUNUMER", 'T', 9, 1),
                            c("ESTU.ESTUFECHA", 'F', 9, 2)};
    agregaInstrumento(v);
    v += {c("ESTU.ESTUREALI", 'T', 9, 4),  c("ESTU.ESTUPRODU", 'T', 9, 5),  c("ESTU.ESTUCARAC", 'T', 9, 6),
          c("ESTU.ESTUTOLER", 'N', 9, 9),  c("ESTU.ESTUUNIDA", 'T', 9, 7),  c("ESTU.ESTUNSIGM", 'N', 9, 10),
          c("ESTU.ESTUMETOD", 'T', 9, 12), c("ESTU.ESTUNOPER", 'N', 9, 13), c("ESTU.ESTUNMUES", 'N', 9, 14),
          c("ESTU.ESTUNINTE", 'N', 9, 15), c("ESTU.ESTUVEERR", 'N', 9, 16), c("ESTU.ESTUVOERR", 'N', 9, 17),
          c("ESTU.ESTURRERR", 'N', 9, 18), c("ESTU.ESTUOBSER", 'T', 9, 19)};
    return v;
}

QVector<CampoListado> calibraciones()
{
    QVector<CampoListado> v{c("CALI.CALIINSTR", 'T', 12, 3), c("CALI.CALINUMER", 'T', 12, 1),
                            c("CALI.CALIFECHA", 'F', 12, 2)};
    agregaInstrumento(v);
    // Documents and ambient conditions take the headings the calibration list gives them.
    v += {
        c("CALI.CALIREALI", 'T', 12, 4),  c("CALI.CALIPROCE", 'T', 12, 41), c("CALI.CALIDOCUM", 'T', 12, 43),
        c("CALI.CALICOAMB", 'T', 12, 42), c("CALI.CALIPRODU", 'T', 12, 5),  c("CALI.CALICARAC", 'T', 12, 6),
        c("CALI.CALITOLER", 'N', 12, 9),  c("CALI.CALIUNIDA", 'T', 12, 7),  c("CALI.CALINMUES", 'N', 12, 10),
        c("CALI.CALIPATRO", 'N', 12, 11), c("CALI.CALIMEDIC", 'N', 12, 12), c("CALI.CALIEXACT", 'N', 12, 13),
        c("CALI.CALIPCERR", 'N', 12, 14), c("CALI.CALIDGRAL", 'T', 12, 44), c("CALI.CALIOBSER", 'T', 12, 15)};
    return v;
}

QDate fechaDe(const QString& texto)
{
    const QString t = texto.trimmed();
    // Only d/m/yyyy (or d/m/yy): the form the window puts in its boxes.
    if (t.count(u'/') != 2)
        return {};
    return LeeFecha(t);
}

bool numeroDe(const QString& texto, double& valor)
{
    bool ok = false;
    valor = texto.trimmed().toDouble(&ok);
    return ok;
}

// "'" + v + "' in {G}[1 to n]" or, for a value beginning with "%", "'" + rest + "' in {G}".
QString contiene(const QString& campo, const QString& v)
{
    if (v.startsWith(u'%'))
        return LiteralFormula(v.mid(1)) + QStringLiteral(" in {") + campo + u'}';
    return LiteralFormula(v) + QStringLiteral(" in {") + campo + QStringLiteral("}[1 to ") +
           QString::number(v.size()) + u']';
}

} // namespace

std::optional<Listado> ListadoDeReporte(const QString& reporte)
{
    const QString r = reporte.left(7).toUpper();
    if (r == u"KEMRINS")
        return Listado::Instrumentos;
    if (r == u"KEMREST")
        return Listado::Estudios;
    if (r == u"KEMRCAL")
        return Listado::Calibraciones;
    return std::nullopt;
}

QString NombreReporte(Listado listado, int idioma)
{
    static const char* nombres[] = {"KEMRINS", "KEMREST", "KEMRCAL"};
    return QLatin1String(nombres[int(listado)]) + QString::number(idioma);
}

QString TablaDeListado(Listado listado)
{
    static const char* tablas[] = {"INST", "ESTU", "CALI"};
    return QLatin1String(tablas[int(listado)]);
}

QString CampoListado::titulo() const
{
    QString t = Texto(seccion, entrada).trimmed();
    if (t.endsWith(u':'))
        t.chop(1);
    return t.trimmed();
}

QString CampoListado::rotulo() const
{
    return titulo() + QStringLiteral(" (") + tipo + u')';
}

const QVector<CampoListado>& CamposDeListado(Listado listado)
{
    static const QVector<CampoListado> listas[] = {instrumentos(), estudios(), calibraciones()};
    return listas[int(listado)];
}

const CampoListado* CampoPorNombre(Listado listado, const QString& nombre)
{
    for (const CampoListado& c : CamposDeListado(listado))
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

RangoListado RangoPorOmision(QChar tipo)
{
    if (tipo == u'N')
        return {QStringLiteral("0"), QStringLiteral("999999")};
    if (tipo == u'F')
        return {QStringLiteral("1/1/2000"), QStringLiteral("31/12/2999")};
    return {QString(), QStringLiteral("ZZZZ")};
}

QString FechaCrystal(const QString& texto)
{
    const QDate d = fechaDe(texto);
    if (!d.isValid())
        return {};
    return QStringLiteral("Date(%1,%2,%3)").arg(d.year()).arg(d.month()).arg(d.day());
}

QString RutaPlantillaListado(const QString& rutaReportes, const QString& reporte, const QString& tipoConexion)
{
    return rutaReportes + reporte +
           (tipoConexion == u"SQLSERVER" ? QStringLiteral("S.RPT") : QStringLiteral(".RPT"));
}

QString LiteralFormula(const QString& texto)
{
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString ValorFormula(const QString& texto)
{
    return u'"' + QString(texto).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

PreparacionListado PreparaListado(const EntradaListado& e)
{
    PreparacionListado r;
    const std::optional<Listado> listado = ListadoDeReporte(e.reporte);
    if (!listado) {
        r.errores.append(Texto(0, 144) + e.reporte);
        return r;
    }
    const QVector<CampoListado>& campos = CamposDeListado(*listado);
    auto campo = [&](int i) { return i >= 0 && i < campos.size() ? &campos[i] : nullptr; };
    const CampoListado* f1 = campo(e.campo1);
    if (!f1) {
        r.errores.append(Texto(0, 144) + QString::number(e.campo1));
        return r;
    }

    // A literal of a value of a field's type; records an error when it is not one.
    auto literal = [&r](QChar tipo, const QString& v) -> QString {
        if (tipo == u'F') {
            const QString f = FechaCrystal(v);
            if (f.isEmpty())
                r.errores.append(Texto(0, 140) + v);
            return f;
        }
        if (tipo == u'N') {
            double x = 0;
            if (!numeroDe(v, x)) {
                r.errores.append(Texto(0, 141) + v);
                return {};
            }
            return v.trimmed();
        }
        return LiteralFormula(v);
    };

    // Sort fields and their description.
    r.sortCampo1 = f1->nombre;
    r.sortDir1 = e.ascendente1 ? QStringLiteral("+") : QStringLiteral("-");
    r.descOrden = Texto(8, 14) + u' ' + f1->titulo();
    if (const CampoListado* f2 = campo(e.campo2)) {
        r.sortCampo2 = f2->nombre;
        r.sortDir2 = e.ascendente2 ? QStringLiteral("+") : QStringLiteral("-");
        r.descOrden += Texto(8, 9) + f2->titulo() + QStringLiteral(". ");
    } else {
        r.descOrden += QStringLiteral(". ");
    }

    // The range of the first sort field, when the user typed one.
    if (!e.rangoPorOmision) {
        const QString campo1 = u'{' + f1->nombre + u'}';
        const QString ini = literal(f1->tipo, e.claIni), fin = literal(f1->tipo, e.claFin);
        if (r.errores.isEmpty()) {
            bool alReves = false;
            if (f1->tipo == u'F') {
                alReves = fechaDe(e.claIni) > fechaDe(e.claFin);
            } else if (f1->tipo == u'N') {
                double a = 0, b = 0;
                numeroDe(e.claIni, a);
                numeroDe(e.claFin, b);
                alReves = a > b;
            } else {
                alReves = e.claIni.compare(e.claFin, Qt::CaseInsensitive) > 0;
            }
            if (alReves)
                r.errores.append(Texto(0, 142) + e.claIni + QStringLiteral(" > ") + e.claFin);
        }
        r.formula = campo1 + QStringLiteral(">=") + ini + QStringLiteral(" and ") + campo1 +
                    QStringLiteral("<=") + fin;
    }

    // The selection conditions that take part.
    QStringList formulas, descripciones;
    for (const CondicionListado& k : e.condiciones) {
        const CampoListado* g = campo(k.campo);
        const QString v = k.valor.trimmed();
        if (!g || k.comparacion.isEmpty() || v.isEmpty())
            continue;
        if (!kComparaciones.contains(k.comparacion)) {
            r.errores.append(Texto(0, 143) + k.comparacion);
            continue;
        }
        const QString campoG = u'{' + g->nombre + u'}';
        QString cf;
        if (g->tipo != u'T' || (k.comparacion != u"=" && k.comparacion != u"<>"))
            cf = campoG + k.comparacion + literal(g->tipo, v);
        else if (k.comparacion == u"=")
            cf = contiene(g->nombre, v);
        else
            cf = QStringLiteral("not (") + contiene(g->nombre, v) + u')';
        formulas.append(cf);
        descripciones.append(g->titulo() + u' ' + k.comparacion + u' ' + v);
    }
    if (formulas.size() == 2)
        formulas = {u'(' + formulas[0] + (e.unionY ? QStringLiteral(" and ") : QStringLiteral(" or ")) +
                    formulas[1] + u')'};
    if (!formulas.isEmpty()) {
        if (r.formula.isEmpty())
            r.formula = formulas[0];
        else
            r.formula += QStringLiteral(" and ") + formulas[0];
    }
    if (!descripciones.isEmpty())
        r.descSeleccion = Texto(8, 13) + u' ' +
                          descripciones.join(e.unionY ? Texto(8, 9) : Texto(8, 10).replace(u'ó', u'o')) +
                          u'.';

    r.valores = {{QStringLiteral("{@COMPA}"), ValorFormula(e.empresa)},
                 {QStringLiteral("{@TITU1}"), ValorFormula(e.titulo1.trimmed())},
                 {QStringLiteral("{@TITU2}"), ValorFormula(e.titulo2.trimmed())},
                 {QStringLiteral("{@TITU3}"), ValorFormula(r.descOrden + r.descSeleccion)}};
    while (r.valores.size() < 9)
        r.valores.append(ValorFormulaListado{});
    return r;
}

} // namespace kem
