/*
 * Defines the program's built-in tables and turns them into SQL for either engine. Small builders
 * make each kind of column, and one function per table lists its columns, including generated
 * grids of reading columns, and its list indexes. A function-local static vector holds these
 * tables plus any added at run time. Lookups by name return pointers into that vector, so it keeps
 * spare capacity and never reallocates. The SQL helpers keep only the columns and indexes whose
 * version is not newer than the one asked for, so a database can be created as of an older schema.
 */
#include "Esquema.h"

#include <algorithm>
#include <cmath>

namespace kem {

namespace {

ColumnaEsquema txt(const QString& n, int ancho)
{
    return {n, TipoColumna::Texto, ancho};
}
ColumnaEsquema memo(const QString& n)
{
    return {n, TipoColumna::Memo, 0};
}
ColumnaEsquema num(const QString& n)
{
    return {n, TipoColumna::Numero, 0};
}
ColumnaEsquema fecha(const QString& n)
{
    return {n, TipoColumna::Fecha, 0};
}

// Zero-padded two-digit text for generated column names: 3 gives "03", 12 gives "12".
QString dos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The header columns shared by the study tables, by suffix.
ColumnaEsquema encabezado(const QString& prefijo, const QString& sufijo)
{
    const QString n = prefijo + sufijo;
    if (sufijo == u"NUMER")
        return txt(n, 10);
    if (sufijo == u"FECHA")
        return fecha(n);
    if (sufijo == u"INSTR")
        return txt(n, 15);
    if (sufijo == u"REALI")
        return txt(n, 20);
    if (sufijo == u"PRODU" || sufijo == u"CARAC")
        return txt(n, 30);
    if (sufijo == u"UNIDA")
        return txt(n, 8);
    if (sufijo == u"METOD")
        return txt(n, 2);
    if (sufijo == u"OBSER")
        return memo(n);
    // Every other suffix, such as TOLER, NSIGM or DECIM, becomes a number column.
    return num(n);
}

QVector<ColumnaEsquema> encabezados(const QString& prefijo, const QStringList& sufijos)
{
    QVector<ColumnaEsquema> r;
    for (const QString& s : sufijos)
        r.append(encabezado(prefijo, s));
    return r;
}

// Indexes that let a list sort by a shown column (with the key as second column) and
// count or filter without reading the wide rows.
QVector<QStringList> indicesLista(const QString& clave, const QStringList& columnas)
{
    // For key INSTCLAVE and column INSTDESCR the index is {INSTDESCR, INSTCLAVE}.
    QVector<QStringList> r;
    for (const QString& c : columnas)
        r.append({c, clave});
    return r;
}

// Key TIPO and DESCR, then ATR01..ATR10 and FUE01..FUE10 as 50-character text; no extra indexes.
TablaEsquema tipo()
{
    TablaEsquema t{QStringLiteral("TIPO"), QStringLiteral("TIPO"), {txt("TIPO", 8), txt("DESCR", 40)}, {}};
    for (const char* p : {"ATR", "FUE"})
        for (int i = 1; i <= 10; ++i)
            t.columnas.append(txt(QLatin1String(p) + dos(i), 50));
    return t;
}

TablaEsquema inst()
{
    TablaEsquema t{QStringLiteral("INST"),
                   QStringLiteral("INSTCLAVE"),
                   {txt("INSTCLAVE", 15), txt("INSTDESCR", 40), txt("INSTMARCA", 15), txt("INSTMODEL", 15),
                    txt("INSTCATAL", 15), txt("INSTSERIE", 15), txt("INSTRESOL", 20), txt("INSTASIGN", 20),
                    txt("INSTLOCAL", 20), txt("INSTCLASI", 8),  num("INSTRCALM"),     num("INSTRCALD"),
                    fecha("INSTULCAL"),   fecha("INSTPRCAL"),   txt("INSTDISPC", 15), num("INSTRKEMM"),
                    num("INSTRKEMD"),     fecha("INSTULKEM"),   fecha("INSTPRKEM"),   txt("INSTDISPO", 15),
                    memo("INSTOBSER"),    txt("INSTCONEX", 11), num("INSTPUERT"),     memo("INSTDOCU1"),
                    memo("INSTDOCU2"),    memo("INSTDOCU3")},
                   {}};
    // Five list indexes, each with INSTCLAVE as its second column.
    t.indices = indicesLista(t.clave, {"INSTCLASI", "INSTDESCR", "INSTPRCAL", "INSTPRKEM", "INSTLOCAL"});
    return t;
}

// Fourteen columns keyed by CLAVE, with no extra indexes.
TablaEsquema cone()
{
    return {QStringLiteral("CONE"),
            QStringLiteral("CLAVE"),
            {txt("CLAVE", 8), txt("DESCR", 40), txt("TIPOC", 6), txt("BAUDI", 6), txt("PARID", 1),
             txt("BDATO", 1), txt("BPARO", 1), num("BUFFE"), num("RCVTH"), txt("RMTIP", 15), num("TCPPR"),
             num("INICI"), num("TERMI"), txt("TABLA", 1)},
            {}};
}

TablaEsquema estu()
{
    TablaEsquema t{
        QStringLiteral("ESTU"),
        QStringLiteral("ESTUNUMER"),
        encabezados(QStringLiteral("ESTU"),
                    {"NUMER", "FECHA", "INSTR", "REALI", "PRODU", "CARAC", "UNIDA", "TOLER", "NSIGM", "METOD",
                     "NOPER", "NMUES", "NINTE", "OBSER", "DECIM", "VEERR", "VOERR", "RRERR"}),
        {}};
    // Appraiser A..C with trials 1..3 and A..E with trial 1, parts 01..10. The attribute
    // reference values and the analytic rows use names inside this same set.
    for (QChar op : QStringLiteral("ABCDE"))
        for (int intento = 1; intento <= (op <= u'C' ? 3 : 1); ++intento)
            for (int parte = 1; parte <= 10; ++parte)
                t.columnas.append(num(QStringLiteral("ESTU") + op + QString::number(intento) + dos(parte)));
    // Attribute decisions: one character per part.
    for (QChar op : QStringLiteral("ABC"))
        for (int intento = 1; intento <= 3; ++intento)
            t.columnas.append(txt(QStringLiteral("ESTUAC") + op + QString::number(intento), 50));
    // With the nine ESTUAC<op><trial> columns this makes ten attribute columns; in all, ESTU has
    // 18 header, 110 reading and 10 attribute columns.
    t.columnas.append(txt(QStringLiteral("ESTUACRE"), 50));
    t.indices = indicesLista(
        t.clave, {"ESTUFECHA", "ESTUINSTR", "ESTUREALI", "ESTUPRODU", "ESTUCARAC", "ESTUMETOD", "ESTURRERR"});
    return t;
}

// 15 header columns, then 125 readings named Bias<subgroup><trial>: Bias031 is subgroup 03, trial
// 1. The mixed-case prefix stays as spelled in the SQL, while schema lookups ignore case.
TablaEsquema bias()
{
    TablaEsquema t{QStringLiteral("BIAS"),
                   QStringLiteral("BiasNUMER"),
                   encabezados(QStringLiteral("Bias"),
                               {"NUMER", "FECHA", "INSTR", "REALI", "PRODU", "CARAC", "UNIDA", "TOLER",
                                "VREFE", "METOD", "NOPER", "NMUES", "NINTE", "OBSER", "DECIM"}),
                   {}};
    for (int sub = 1; sub <= 25; ++sub)
        for (int intento = 1; intento <= 5; ++intento)
            t.columnas.append(num(QStringLiteral("Bias") + dos(sub) + QString::number(intento)));
    t.indices = indicesLista(t.clave, {"BiasFECHA", "BiasINSTR"});
    return t;
}

// 16 header columns, 25 date columns STABFEC01..STABFEC25, then 125 readings named like the BIAS
// ones (STAB031). Those readings have a digit right after STAB, so they cannot clash with the
// header names.
TablaEsquema stab()
{
    TablaEsquema t{QStringLiteral("STAB"),
                   QStringLiteral("STABNUMER"),
                   encabezados(QStringLiteral("STAB"),
                               {"NUMER", "FECHA", "INSTR", "REALI", "PRODU", "CARAC", "UNIDA", "TOLER",
                                "NSIGM", "NOPER", "NMUES", "NINTE", "OBSER", "DECIM", "METOD", "VEERR"}),
                   {}};
    for (int sub = 1; sub <= 25; ++sub)
        t.columnas.append(fecha(QStringLiteral("STABFEC") + dos(sub)));
    for (int sub = 1; sub <= 25; ++sub)
        for (int intento = 1; intento <= 5; ++intento)
            t.columnas.append(num(QStringLiteral("STAB") + dos(sub) + QString::number(intento)));
    t.indices = indicesLista(t.clave, {"STABFECHA", "STABINSTR"});
    return t;
}

// 21 fixed columns, then 10 CaliP, 120 CaliR<part><reading>, 10 one-character CaliA and 10 CaliU
// columns: 171 in all.
TablaEsquema cali()
{
    TablaEsquema t{QStringLiteral("CALI"),
                   QStringLiteral("CALINUMER"),
                   {txt("CALINUMER", 10),  fecha("CALIFECHA"),    txt("CALIINSTR", 15),
                    txt("CALIREALI", 20),  txt("CaliPROCE", 20),  txt("CaliCOAMB", 30),
                    txt("CaliDOCUM", 20),  txt("CALIPRODU", 30),  txt("CALICARAC", 30),
                    txt("CALIUNIDA", 8),   num("CALITOLER"),      num("CALINMUES"),
                    num("CALININTE"),      memo("CALIOBSER"),     num("CALIDECIM"),
                    txt("CaliDGRAL", 15),  txt("CALIPATRO", 255), txt("CALIMEDIC", 255),
                    txt("CALIEXACT", 255), txt("CALIPCERR", 255), txt("CaliFCOBE", 14)},
                   {}};
    for (int p = 1; p <= 10; ++p)
        t.columnas.append(num(QStringLiteral("CaliP") + dos(p)));
    for (int p = 1; p <= 10; ++p)
        for (int r = 1; r <= 12; ++r)
            t.columnas.append(num(QStringLiteral("CaliR") + dos(p) + dos(r)));
    for (int i = 1; i <= 10; ++i)
        t.columnas.append(txt(QStringLiteral("CaliA") + dos(i), 1));
    for (int i = 1; i <= 10; ++i)
        t.columnas.append(txt(QStringLiteral("CaliU") + dos(i), 14));
    t.indices = indicesLista(t.clave, {"CALIFECHA", "CALIINSTR"});
    return t;
}

// The linearity study: g reference parts (values LINEP01..10) with m readings each (LINERppmm).
TablaEsquema line()
{
    // The trailing 2 is the table's version: LINE belongs to schema version 2.
    TablaEsquema t{
        QStringLiteral("LINE"),
        QStringLiteral("LINENUMER"),
        encabezados(QStringLiteral("LINE"), {"NUMER", "FECHA", "INSTR", "REALI", "PRODU", "CARAC", "UNIDA",
                                             "OBSER", "METOD", "NPART", "NLECT", "VPROC", "DECIM"}),
        {},
        2};
    for (int p = 1; p <= 10; ++p)
        t.columnas.append(num(QStringLiteral("LINEP") + dos(p)));
    for (int p = 1; p <= 10; ++p)
        for (int r = 1; r <= 25; ++r)
            t.columnas.append(num(QStringLiteral("LINER") + dos(p) + dos(r)));
    // Every column takes the table's version, so SqlCreaTabla at version 1 lists none of them, and
    // VersionIndice gives 2 for LINE's indexes.
    for (ColumnaEsquema& c : t.columnas)
        c.version = t.version;
    t.indices = indicesLista(t.clave, {"LINEFECHA", "LINEINSTR"});
    return t;
}

// Dates map to TIMESTAMP(0) on PostgreSQL, which keeps whole seconds, and to DATETIME on SQLite,
// where ValorParaColumna writes them as ISO text.
QString tipoSql(const ColumnaEsquema& c, Motor motor)
{
    switch (c.tipo) {
    case TipoColumna::Texto:
        return QStringLiteral("VARCHAR(%1)").arg(c.ancho);
    case TipoColumna::Memo:
        return QStringLiteral("TEXT");
    case TipoColumna::Numero:
        return QStringLiteral("DOUBLE PRECISION");
    case TipoColumna::Fecha:
        return motor == Motor::PostgreSQL ? QStringLiteral("TIMESTAMP(0)") : QStringLiteral("DATETIME");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

} // namespace

// Texto leaves the switch and takes the text code; Memo gets the unsortable code.
int ColumnaEsquema::codigoTipo() const
{
    switch (tipo) {
    case TipoColumna::Numero:
        return kTipoDoble;
    case TipoColumna::Fecha:
        return kTipoFecha;
    case TipoColumna::Memo:
        return kTipoNoOrdenable;
    case TipoColumna::Texto:
        break;
    }
    return kTipoTexto;
}

// Example: 1e150 squares to 1e300 and fits. 1e200 is finite, but its square overflows to infinity,
// so it is refused, as are NaN and any value for a non-number column.
bool ColumnaEsquema::NumeroCabe(double v) const
{
    return tipo == TipoColumna::Numero && std::isfinite(v) && std::isfinite(v * v);
}

// A linear scan that returns the first case-insensitive match; the pointer points into columnas
// and stays valid while that vector is not changed.
const ColumnaEsquema* TablaEsquema::columna(const QString& n) const
{
    for (const ColumnaEsquema& c : columnas)
        if (c.nombre.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {
QVector<TablaEsquema>& tablasKem()
{
    // Room for added tables: a table never moves, so pointers to it stay valid.
    static QVector<TablaEsquema> tablas = [] {
        // The eight built-in tables, in the order EsquemaKem reports them; the reserve that
        // follows leaves room for at least 24 more.
        QVector<TablaEsquema> t{tipo(), inst(), cone(), estu(), bias(), stab(), cali(), line()};
        t.reserve(32);
        return t;
    }();
    return tablas;
}
} // namespace

const QVector<TablaEsquema>& EsquemaKem()
{
    return tablasKem();
}

// Ignores a table whose name is already present, ignoring case, and any table once capacity is
// full. Appending past capacity would reallocate and leave dangling the pointers TablaKem has
// handed out, such as ConsultaLista's tabla_.
void AgregaTablaEsquema(const TablaEsquema& tabla)
{
    QVector<TablaEsquema>& t = tablasKem();
    if (TablaKem(tabla.nombre) || t.size() >= t.capacity())
        return;
    t.append(tabla);
}

// A linear, case-insensitive scan; the pointer stays valid for the run because the vector never
// reallocates.
const TablaEsquema* TablaKem(const QString& nombre)
{
    for (const TablaEsquema& t : EsquemaKem())
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Keeps the columns whose version is at most version; the key gets NOT NULL PRIMARY KEY, matched
// by exact spelling. The first statement is CREATE TABLE, then one CREATE INDEX for each index not
// newer than version. Example: INST gives CREATE TABLE INST (INSTCLAVE VARCHAR(15) NOT NULL
// PRIMARY KEY, ...) and five index statements.
QStringList SqlCreaTabla(const TablaEsquema& t, Motor motor, int version)
{
    QStringList columnas;
    for (const ColumnaEsquema& c : t.columnas)
        if (c.version <= version)
            columnas.append(c.nombre + u' ' + tipoSql(c, motor) +
                            (c.nombre == t.clave ? QStringLiteral(" NOT NULL PRIMARY KEY") : QString()));
    QStringList sql{QStringLiteral("CREATE TABLE ") + t.nombre + QStringLiteral(" (") +
                    columnas.join(QStringLiteral(", ")) + QStringLiteral(")")};
    for (const QStringList& indice : t.indices)
        if (VersionIndice(t, indice) <= version)
            sql.append(SqlCreaIndice(t, indice));
    return sql;
}

// No default is given, so rows already in the table hold NULL in the new column.
QString SqlAgregaColumna(const TablaEsquema& t, const ColumnaEsquema& c, Motor motor)
{
    return QStringLiteral("ALTER TABLE ") + t.nombre + QStringLiteral(" ADD COLUMN ") + c.nombre + u' ' +
           tipoSql(c, motor);
}

// Starts from the table's version and raises it to each named column's version; names not in the
// table are skipped. LINE's {LINEFECHA, LINENUMER} gives 2.
int VersionIndice(const TablaEsquema& t, const QStringList& indice)
{
    int v = t.version;
    for (const QString& n : indice)
        if (const ColumnaEsquema* c = t.columna(n))
            v = std::max(v, c->version);
    return v;
}

// Only the first column names the index: INST's {INSTDESCR, INSTCLAVE} is IX_INST_INSTDESCR. Two
// indexes of one table must therefore not begin with the same column.
QString NombreIndice(const TablaEsquema& t, const QStringList& indice)
{
    return QStringLiteral("IX_") + t.nombre + u'_' + indice.first();
}

// IF NOT EXISTS lets the statement run again without error; an index that already has that name is
// left as it is.
QString SqlCreaIndice(const TablaEsquema& t, const QStringList& indice)
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS ") + NombreIndice(t, indice) + QStringLiteral(" ON ") +
           t.nombre + QStringLiteral(" (") + indice.join(QStringLiteral(", ")) + QStringLiteral(")");
}

} // namespace kem
