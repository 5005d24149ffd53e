/*
 * Defines the browser lists, the filters built from their search boxes and the background colors
 * of result and due-date cells. For each window name, DefinicionDe gives the table, the language
 * section, the caption entry, the shown columns with headings and widths, and a coloring mode.
 * Most column sets are found in the table schema by name suffix, so a heading whose column is
 * absent is left out instead of failing. FiltroDeCajas turns the box texts into a Filtro, and
 * TextoDeFiltro renders that Filtro back for the user to read.
 */
#include "Listas.h"

#include "Textos.h"

namespace kem {

namespace {

// Columns whose heading and width the list sets, by the name without its table prefix.
struct Encabezado
{
    // The column name without its 4-character table prefix, for example "CLAVE" for "INSTCLAVE".
    const char* sufijo;
    // The entry of the heading text within the list's section.
    int entrada;
    // The width in twips; 0 takes the default of columnasDe.
    int ancho;
};

// The result follows the order of encabezados, not the order of the table's columns.
QVector<ColumnaLista> columnasDe(const QString& tabla, int seccion, const QVector<Encabezado>& encabezados,
                                 int anchoPorOmision = 1500)
{
    const TablaEsquema* t = TablaKem(tabla);
    QVector<ColumnaLista> r;
    for (const Encabezado& e : encabezados) {
        const QString sufijo = QLatin1String(e.sufijo);
        for (const ColumnaEsquema& c : t->columnas)
            if (c.nombre.endsWith(sufijo, Qt::CaseInsensitive) && c.nombre.size() == sufijo.size() + 4) {
                r.append({c.nombre, Texto(seccion, e.entrada), e.ancho ? e.ancho : anchoPorOmision});
                break;
            }
    }
    return r;
}

} // namespace

DefinicionLista DefinicionDe(const QString& nombre)
{
    // The first columns every study list shares.
    const QVector<Encabezado> estudio{{"NUMER", 1, 1350}, {"FECHA", 2, 1350}, {"INSTR", 3, 1800},
                                      {"REALI", 4, 1800}, {"PRODU", 5, 2100}, {"CARAC", 6, 2100},
                                      {"UNIDA", 7, 1000}, {"TOLER", 9, 1000}};
    // KemEstu1 is the only study list colored by results. Bias, stability, calibration and
    // linearity keep ColoreoLista::Ninguno.
    if (nombre == u"KemEstu1")
        return {nombre, 9, QStringLiteral("ESTU"),
                columnasDe(QStringLiteral("ESTU"), 9,
                           estudio + QVector<Encabezado>{{"NSIGM", 10, 1000},
                                                         {"METOD", 12, 1000},
                                                         {"NOPER", 13, 1000},
                                                         {"NMUES", 14, 1000},
                                                         {"NINTE", 15, 1000},
                                                         {"OBSER", 19, 4500},
                                                         {"DECIM", 8, 1000},
                                                         {"VEERR", 16, 1500},
                                                         {"VOERR", 17, 1500},
                                                         {"RRERR", 18, 1500}}),
                ColoreoLista::Resultados};
    // The same section number is given to the definition and to columnasDe, so the caption and the
    // headings come from one section.
    if (nombre == u"KemBias1")
        return {nombre, 25, QStringLiteral("BIAS"),
                columnasDe(QStringLiteral("BIAS"), 25,
                           estudio + QVector<Encabezado>{{"VREFE", 10, 1000},
                                                         {"METOD", 12, 1000},
                                                         {"NOPER", 13, 1000},
                                                         {"NMUES", 14, 1000},
                                                         {"NINTE", 15, 1000},
                                                         {"OBSER", 19, 4500},
                                                         {"DECIM", 8, 1000}})};
    if (nombre == u"KemStab1")
        return {nombre, 19, QStringLiteral("STAB"),
                columnasDe(QStringLiteral("STAB"), 19,
                           estudio + QVector<Encabezado>{{"NSIGM", 10, 1000},
                                                         {"NMUES", 14, 1000},
                                                         {"NINTE", 15, 1000},
                                                         {"OBSER", 19, 4500},
                                                         {"DECIM", 8, 1000},
                                                         {"METOD", 12, 1000},
                                                         {"VEERR", 16, 1500}})};
    // Calibration does not reuse the shared study set. Its headings use other entries, and PROCE,
    // COAMB and DOCUM come between REALI and PRODU.
    if (nombre == u"KemCali1")
        return {
            nombre, 12, QStringLiteral("CALI"),
            columnasDe(QStringLiteral("CALI"), 12,
                       {{"NUMER", 1, 1350},  {"FECHA", 2, 1350},  {"INSTR", 3, 1800},  {"REALI", 4, 1800},
                        {"PROCE", 41, 2100}, {"COAMB", 42, 2100}, {"DOCUM", 43, 2100}, {"PRODU", 5, 2700},
                        {"CARAC", 6, 2700},  {"UNIDA", 7, 1000},  {"TOLER", 9, 1000},  {"NMUES", 10, 1000},
                        {"NINTE", 36, 1000}, {"OBSER", 15, 4500}, {"DECIM", 8, 1000},  {"DGRAL", 44, 1500},
                        {"PATRO", 11, 1200}, {"MEDIC", 12, 1200}, {"EXACT", 13, 1200}, {"PCERR", 14, 1200}})};
    if (nombre == u"KemLine1") {
        // Its headings follow the grid's and the results' texts in the same section.
        DefinicionLista d{
            nombre, 75, QStringLiteral("LINE"),
            columnasDe(QStringLiteral("LINE"), 75,
                       {{"NUMER", 31, 1350}, {"FECHA", 32, 1350}, {"INSTR", 33, 1800}, {"REALI", 34, 1800},
                        {"PRODU", 35, 2100}, {"CARAC", 36, 2100}, {"UNIDA", 37, 1000}, {"VPROC", 39, 1200},
                        {"METOD", 40, 1000}, {"NPART", 41, 1000}, {"NLECT", 42, 1000}, {"OBSER", 43, 4500},
                        {"DECIM", 38, 1000}, {"PENDI", 51, 1200}, {"ORDEN", 52, 1200}, {"DESVE", 53, 1200},
                        {"DETER", 54, 1000}, {"LINEA", 58, 1200}, {"PCLIN", 59, 1200}, {"SESGO", 60, 1200},
                        {"DIAGN", 62, 2100}})};
        // The caption comes from entry 30 instead of the default entry 0.
        d.entradaTitulo = 30;
        return d;
    }
    if (nombre == u"KemTipo1") {
        // TIPO columns have no 4-character prefix, so suffix matching cannot find them and they
        // are named in full. In all there are 22 columns: TIPO, DESCR, ATR01 to ATR10, then FUE01
        // to FUE10.
        DefinicionLista d{nombre, 6, QStringLiteral("TIPO"), {}};
        d.columnas.append({QStringLiteral("TIPO"), Texto(6, 1), 1350});
        d.columnas.append({QStringLiteral("DESCR"), Texto(6, 2), 3690});
        // The outer value is both the heading entry and the name choice: 3 gives the ATR columns,
        // 4 the FUE columns. Each heading is that text plus the number, so ATR07 is titled with
        // entry 3 followed by " 7".
        for (int e : {3, 4})
            for (int i = 1; i <= 10; ++i)
                d.columnas.append({(e == 3 ? QStringLiteral("ATR") : QStringLiteral("FUE")) +
                                       QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                                   Texto(6, e) + u' ' + QString::number(i), 3690});
        return d;
    }
    // DOCU1, DOCU2 and DOCU3 share heading entry 33, so all three show the same title.
    if (nombre == u"KemInst1")
        return {
            nombre, 7, QStringLiteral("INST"),
            columnasDe(QStringLiteral("INST"), 7,
                       {{"CLAVE", 1, 1800},  {"DESCR", 3, 3900},  {"MARCA", 4, 1500},  {"MODEL", 5, 1500},
                        {"CATAL", 6, 1500},  {"SERIE", 7, 1500},  {"RESOL", 36, 1800}, {"ASIGN", 8, 2100},
                        {"LOCAL", 9, 2100},  {"CLASI", 2, 1500},  {"RCALM", 10, 1100}, {"RCALD", 11, 1100},
                        {"ULCAL", 12, 1300}, {"PRCAL", 13, 1300}, {"DISPC", 37, 1500}, {"RKEMM", 14, 1100},
                        {"RKEMD", 15, 1100}, {"ULKEM", 16, 1300}, {"PRKEM", 17, 1300}, {"DISPO", 18, 1500},
                        {"OBSER", 19, 3000}, {"CONEX", 20, 1200}, {"PUERT", 21, 900},  {"DOCU1", 33, 2500},
                        {"DOCU2", 33, 2500}, {"DOCU3", 33, 2500}}),
            ColoreoLista::Vencimientos};
    // An unknown name gives a value-initialized definition: empty name and table, section 0 and no
    // columns.
    return {};
}

Filtro FiltroDeCajas(const QStringList& textos, const QVector<const ColumnaEsquema*>& columnas)
{
    Filtro f;
    // Boxes and columns are paired by index, and any extra entries on either side are ignored.
    for (int i = 0; i < columnas.size() && i < textos.size(); ++i) {
        const QString t = textos[i].trimmed();
        // A lone "%" is treated as an empty box, so it adds no condition.
        if (t.isEmpty() || t == u"%")
            continue;
        const int codigo = columnas[i]->codigoTipo();
        // Only these three type codes compare by number; any other code takes the text branch. For
        // example, "12" in a number column means equals 12, "A" in a text column means contains A,
        // and "AB" means begins with AB.
        if (codigo == kTipoEntero16 || codigo == kTipoEntero32 || codigo == kTipoDoble)
            f.partes.append({columnas[i]->nombre, Comparacion::IgualNumero, t});
        else
            f.partes.append(
                {columnas[i]->nombre, t.size() == 1 ? Comparacion::Contiene : Comparacion::Empieza, t});
    }
    return f;
}

QString TextoDeFiltro(const Filtro& filtro)
{
    QStringList partes;
    for (const Condicion& c : filtro.partes) {
        const QString v = c.valor.toString();
        // Each value is inserted as it is, without escaping, so the result is text to read, not a
        // query. Conditions joined by "and" give, for example, "INSTCLAVE like 'AB%' and INSTPUERT
        // = 3".
        switch (c.comparacion) {
        case Comparacion::IgualNumero:
            partes.append(c.columna + QStringLiteral(" = ") + v);
            break;
        case Comparacion::Contiene:
            partes.append(c.columna + QStringLiteral(" like '%") + v + QStringLiteral("%'"));
            break;
        case Comparacion::Empieza:
            partes.append(c.columna + QStringLiteral(" like '") + v + QStringLiteral("%'"));
            break;
        // Como and Igual both show as a quoted equality.
        default:
            partes.append(c.columna + QStringLiteral(" = '") + v + u'\'');
            break;
        }
    }
    return partes.join(QStringLiteral(" and "));
}

std::optional<quint32> ColorResultado(double x, double limite1, double limite2, bool ceroSinColor)
{
    // The limits are tested from the top down, and each test is strict. With limits 10 and 30: 35
    // is red, 30 is yellow, 10 is green, and 0 falls through to the final two cases.
    if (x > limite2)
        return kRojoLista;
    if (x > limite1)
        return kAmarilloLista;
    if (x > 0)
        return kVerdeLista;
    // Reached only for zero or negative values.
    if (ceroSinColor)
        return std::nullopt;
    return kVerdeLista;
}

std::optional<quint32> ColorVencimiento(const QDate& fecha, const QDate& hoy)
{
    if (!fecha.isValid())
        return std::nullopt;
    // daysTo is positive when fecha is later than hoy. With hoy on 1 March, 20 March gives 19 and
    // is yellow. Today itself gives 0 and is also yellow, 31 days is green, and yesterday is -1
    // and red.
    const qint64 d = hoy.daysTo(fecha);
    if (d < 0)
        return kRojoLista;
    if (d <= 30)
        return kAmarilloLista;
    return kVerdeLista;
}

} // namespace kem
