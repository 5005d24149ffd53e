/*
 * Imports the tables of an earlier edition's database into this program's database.
 * MapasImportacion describes, for each source version, which source columns go to which target
 * columns; reading columns are copied only when the row's count columns reach their index.
 * ImportaBase first brings the target schema up to date, then reads every mapped table whole
 * through leeTabla, keeping only the needed values sorted by key. It then writes each found table
 * with copiaTabla in its own transaction. Rows with an empty key, or a key already present, are
 * skipped and counted. The progress callback runs every 100 rows while reading and before every
 * row while writing; returning false from it cancels the import.
 */
#include "Importacion.h"

#include "BaseDatos.h"
#include "Esquema.h"
#include "Filtro.h"
#include "Textos.h"
#include "VersionEsquema.h"

#include <algorithm>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kem {

namespace {

// Pads to at least two digits: 3 becomes "03", and 100 stays "100".
QString dos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Readings laid out by counts of the source row.
enum class Lecturas
{
    Ninguna,
    Estu,
    Cali,
    Stab
};

// The tables of versions 3.x, 2002 and 2004. Column lists are separated by blanks; "X{01-10}"
// stands for X01 ... X10. Readings follow the plain columns, then the columns of 'finales'.
struct TablaAnterior
{
    const char* tabla;
    // The language text number that MapasImportacion stores as the map's textoEtiqueta.
    int etiqueta;
    const char* clave;
    const char* columnas;
    // Added after 'columnas' only for VersionOrigen::V2004.
    const char* desde2004;
    Lecturas lecturas;
    // Appended after the generated reading columns.
    const char* finales;
};

constexpr TablaAnterior kTablasAnteriores[] = {
    {"TIPO", 10, "tipo", "DESCR ATR{01-10} FUE{01-10}", "", Lecturas::Ninguna, ""},
    {"INST", 11, "INSTCLAVE",
     "INSTCLASI INSTDESCR INSTMARCA INSTMODEL INSTCATAL INSTSERIE INSTASIGN INSTLOCAL INSTRCALM INSTRCALD "
     "INSTULCAL INSTPRCAL INSTRKEMM INSTRKEMD INSTULKEM INSTPRKEM INSTDISPO INSTCONEX INSTPUERT INSTOBSER",
     "INSTRESOL INSTDISPC INSTDOCU1 INSTDOCU2 INSTDOCU3", Lecturas::Ninguna, ""},
    {"ESTU", 12, "ESTUNUMER",
     "ESTUFECHA ESTUINSTR ESTUREALI ESTUPRODU ESTUCARAC ESTUUNIDA ESTUDECIM ESTUTOLER ESTUNSIGM ESTUMETOD "
     "ESTUNOPER ESTUNMUES ESTUNINTE ESTUVEERR ESTUVOERR ESTURRERR ESTUOBSER",
     "", Lecturas::Estu, "ESTUACA1 ESTUACA2 ESTUACB1 ESTUACB2"},
    {"CALI", 13, "CALINUMER",
     "CALIFECHA CALIINSTR CALIREALI CALIPRODU CALICARAC CALIUNIDA CALIDECIM CALITOLER CALINMUES CALININTE "
     "CALIPATRO CALIMEDIC CALIEXACT CALIPCERR CALIOBSER",
     "CaliPROCE CaliDOCUM CaliCOAMB CaliDGRAL", Lecturas::Cali, "CALIA{01-10} CALIU{01-10} CALIFCOBE"},
    {"STAB", 14, "STABNUMER",
     "STABFECHA STABINSTR STABREALI STABPRODU STABCARAC STABUNIDA STABDECIM STABTOLER STABNSIGM STABMETOD "
     "STABNOPER STABNMUES STABNINTE STABVEERR STABOBSER",
     "", Lecturas::Stab, ""},
};

// Labels of the tables of the Windows edition, in the order they are copied.
constexpr std::pair<const char*, int> kTablasWindows[] = {
    {"TIPO", 10}, {"INST", 11}, {"CONE", 15}, {"ESTU", 12}, {"CALI", 13}, {"STAB", 14}, {"BIAS", 16}};

// Expands the series in a blank-separated list. For example, "DESCR ATR{01-03}" gives DESCR,
// ATR01, ATR02, ATR03. A token that is not wholly "name{n-m}" is kept as it is, and an empty list
// gives an empty result.
QStringList expande(const char* lista)
{
    static const QRegularExpression serie(QStringLiteral("^(.*)\\{(\\d+)-(\\d+)\\}$"));
    QStringList r;
    for (const QString& p : QString::fromLatin1(lista).split(u' ', Qt::SkipEmptyParts)) {
        const auto m = serie.match(p);
        if (!m.hasMatch()) {
            r.append(p);
            continue;
        }
        for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
            r.append(m.captured(1) + dos(i));
    }
    return r;
}

// Only readings whose target column exists in 'destino' are mapped; the others are dropped without
// any warning.
void agregaLecturas(MapaTabla& m, Lecturas l, const TablaEsquema& destino)
{
    auto agrega = [&](const QString& origen, const QString& dest, QVector<QPair<QString, int>> req) {
        if (destino.columna(dest))
            m.columnas.append({origen, dest, std::move(req)});
    };
    switch (l) {
    case Lecturas::Ninguna:
        break;
    case Lecturas::Estu:
        // "ESTU" + appraiser letter + trial + two-digit part, within the study's counts.
        for (int a = 1; a <= 5; ++a)
            for (int t = 1; t <= 3; ++t)
                for (int p = 1; p <= 10; ++p) {
                    // QChar(64 + a) gives the letters A to E. For example, a=2, t=3, p=7 gives
                    // "ESTUB307", which is copied only when ESTUNOPER ≥ 2, ESTUNINTE ≥ 3 and
                    // ESTUNMUES ≥ 7.
                    const QString n = QStringLiteral("ESTU") + QChar(64 + a) + QString::number(t) + dos(p);
                    agrega(n, n,
                           {{QStringLiteral("ESTUNOPER"), a},
                            {QStringLiteral("ESTUNINTE"), t},
                            {QStringLiteral("ESTUNMUES"), p}});
                }
        break;
    case Lecturas::Cali:
        // The old layout held three readings per point: CALIRjj, CALIRjjB, CALIRjjC.
        for (int j = 1; j <= 10; ++j) {
            const QVector<QPair<QString, int>> req{{QStringLiteral("CALINMUES"), j}};
            agrega(QStringLiteral("CALIP") + dos(j), QStringLiteral("CaliP") + dos(j), req);
            // For example, j=5 maps CALIR05 to CaliR0501, CALIR05B to CaliR0502 and CALIR05C to
            // CaliR0503; all of them need CALINMUES ≥ 5.
            agrega(QStringLiteral("CALIR") + dos(j), QStringLiteral("CaliR") + dos(j) + QStringLiteral("01"),
                   req);
            agrega(QStringLiteral("CALIR") + dos(j) + u'B',
                   QStringLiteral("CaliR") + dos(j) + QStringLiteral("02"), req);
            agrega(QStringLiteral("CALIR") + dos(j) + u'C',
                   QStringLiteral("CaliR") + dos(j) + QStringLiteral("03"), req);
        }
        break;
    case Lecturas::Stab:
        // For each of 25 samples there is a date STABFECss and five readings STABssi. For example,
        // s=4, i=2 gives STAB042, which needs STABNMUES ≥ 4 and STABNINTE ≥ 2.
        for (int s = 1; s <= 25; ++s) {
            const QString f = QStringLiteral("STABFEC") + dos(s);
            agrega(f, f, {{QStringLiteral("STABNMUES"), s}});
            for (int i = 1; i <= 5; ++i) {
                const QString n = QStringLiteral("STAB") + dos(s) + QString::number(i);
                agrega(n, n, {{QStringLiteral("STABNMUES"), s}, {QStringLiteral("STABNINTE"), i}});
            }
        }
        break;
    }
}

// --- a Qt SQL database as source

class LectorSql : public LectorTabla
{
public:
    // The column names are taken once from the executed query's record.
    explicit LectorSql(QSqlQuery q) : q_(std::move(q))
    {
        const QSqlRecord r = q_.record();
        for (int i = 0; i < r.count(); ++i)
            columnas_.append(r.fieldName(i));
    }
    QStringList Columnas() const override { return columnas_; }
    bool Siguiente() override
    {
        if (q_.next())
            return true;
        // When next() fails, a valid lastError tells a failed read apart from the end of the rows.
        if (q_.lastError().isValid())
            throw ErrorDeSql(q_.lastError(), kErrConsulta, QString());
        return false;
    }
    QVariant Valor(int columna) const override { return q_.value(columna); }

private:
    QSqlQuery q_;
    QStringList columnas_;
};

class FuenteQtSql : public FuenteImportacion
{
public:
    FuenteQtSql(QSqlDatabase db, QString nombre) : db_(std::move(db)), nombre_(std::move(nombre)) {}
    QString Nombre() const override { return nombre_; }
    std::unique_ptr<LectorTabla> AbreTabla(const QString& tabla) override
    {
        QString real;
        // Every name that matches without regard to case is checked, so the last such name in
        // tables() wins; the name is then quoted as an identifier for the query.
        for (const QString& t : db_.tables())
            if (t.compare(tabla, Qt::CaseInsensitive) == 0)
                real = t;
        if (real.isEmpty())
            return nullptr;
        QSqlQuery q(db_);
        // Forward only, since each row is read once.
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM ") +
                    db_.driver()->escapeIdentifier(real, QSqlDriver::TableName)))
            throw ErrorDeSql(q.lastError(), kErrConsulta, nombre_ + QStringLiteral(": ") + real);
        return std::make_unique<LectorSql>(std::move(q));
    }

private:
    QSqlDatabase db_;
    QString nombre_;
};

// --- the copy

struct ColumnaCopia
{
    const ColumnaEsquema* destino;
    int origen; // position among the values kept of a row
    // Each pair holds the kept-row position of a count column and the minimum that count must
    // reach.
    QVector<QPair<int, int>> requisitos;
};

struct TablaLeida
{
    const MapaTabla* mapa = nullptr;
    const TablaEsquema* destino = nullptr;
    bool encontrada = false;
    // This stays -1 when the source has no key column; every row then has an empty key and is
    // counted as sinClave.
    int posClave = -1;
    QVector<ColumnaCopia> columnas;
    QVector<QVector<QVariant>> filas; // the values kept, in the order of 'usadas'
};

// Numbers go through TextoDeValor instead of toString, so numeric and text keys are both turned
// into text; the result is trimmed. The key is empty when there is no key column.
QString textoClave(const TablaLeida& t, const QVector<QVariant>& fila)
{
    if (t.posClave < 0)
        return {};
    const QVariant v = fila[t.posClave];
    return (v.typeId() == QMetaType::Double ? TextoDeValor(v) : v.toString()).trimmed();
}

// Throws ErrorDatos when the map names a table that is not in the schema. Returns with encontrada
// false when the source lacks the table. Sets 'cancelada' when the progress callback refuses.
TablaLeida leeTabla(FuenteImportacion& fuente, const MapaTabla& mapa, const FuncionAvance& avance,
                    bool& cancelada)
{
    TablaLeida t;
    t.mapa = &mapa;
    t.destino = TablaKem(mapa.tabla);
    if (!t.destino)
        throw ErrorDatos(kErrConsulta, mapa.tabla);
    std::unique_ptr<LectorTabla> lector = fuente.AbreTabla(mapa.tabla);
    if (!lector)
        return t;
    t.encontrada = true;
    QHash<QString, int> indice;
    const QStringList cols = lector->Columnas();
    // Names are upper-cased so lookups ignore case. When two names differ only in case, the later
    // position wins.
    for (int i = 0; i < cols.size(); ++i)
        indice.insert(cols[i].toUpper(), i);
    QVector<int> usadas; // source positions kept
    // Gives a column's position within the kept row, adding its source position only once, or -1
    // when the source lacks the column. For example, a key at source position 5 makes usadas [5],
    // and a later column that is also at 5 reuses position 0.
    auto usa = [&](const QString& nombre) {
        const int i = indice.value(nombre.toUpper(), -1);
        if (i < 0)
            return -1;
        const int p = int(usadas.indexOf(i));
        if (p >= 0)
            return p;
        usadas.append(i);
        return int(usadas.size()) - 1;
    };
    // The key is claimed first, so posClave is 0 whenever the source has the key column.
    t.posClave = usa(mapa.clave);
    for (const MapaColumna& c : mapa.columnas) {
        const ColumnaEsquema* dest = t.destino->columna(c.destino);
        const int o = usa(c.origen);
        if (!dest || o < 0)
            continue; // a column the source lacks is passed over
        ColumnaCopia cc{dest, o, {}};
        bool completa = true;
        for (const auto& [contador, minimo] : c.requisitos) {
            const int pc = usa(contador);
            completa = completa && pc >= 0;
            cc.requisitos.append({pc, minimo});
        }
        // A column is dropped whole when any of its count columns is missing from the source.
        if (completa)
            t.columnas.append(cc);
    }
    AvanceImportacion a{mapa.textoEtiqueta, true, {}, 0, 0};
    while (lector->Siguiente()) {
        QVector<QVariant> fila(usadas.size());
        for (int i = 0; i < usadas.size(); ++i)
            fila[i] = lector->Valor(usadas[i]);
        t.filas.append(std::move(fila));
        // Progress is reported every 100 rows, with 'leyendo' true and the total still 0.
        if (avance && t.filas.size() % 100 == 0 && !avance(a)) {
            cancelada = true;
            return t;
        }
    }
    // In key order, as the old statements read them.
    std::stable_sort(t.filas.begin(), t.filas.end(),
                     [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
                         return textoClave(t, a) < textoClave(t, b);
                     });
    return t;
}

// Adds the rows of one table in one transaction. Throws ErrorDatos on a failed write.
void copiaTabla(QSqlDatabase& db, const TablaLeida& t, ResumenTabla& r, ResumenImportacion& resumen,
                const FuncionAvance& avance, int& hechas, int total, bool& cancelada)
{
    // Precondition: t.destino is set and the target table has its key column, since colClave is
    // used without a check.
    const Motor motor = MotorDe(db);
    const TablaEsquema& dest = *t.destino;
    const ColumnaEsquema* colClave = dest.columna(dest.clave);
    // Confirmed only at the end. ImportaBase relies on the early return on cancel, and any throw,
    // leaving this table's rows unwritten.
    Transaccion tr(db);
    QSet<QString> claves;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The keys already in the target are loaded as text, to be compared with the text keys of
        // the source.
        if (!q.exec(QStringLiteral("SELECT ") + dest.clave + QStringLiteral(" FROM ") + dest.nombre))
            throw ErrorDeSql(q.lastError(), kErrConsulta, dest.nombre);
        while (q.next())
            claves.insert(q.value(0).toString());
    }
    QHash<QString, QSqlQuery> sentencias; // one prepared insert per set of columns
    for (const QVector<QVariant>& fila : t.filas) {
        QString clave = textoClave(t, fila);
        // The callback runs before every row, including rows that are then skipped, and 'hechas'
        // counts those rows as well.
        if (avance && !avance({t.mapa->textoEtiqueta, false, clave, hechas, total})) {
            cancelada = true;
            return;
        }
        ++hechas;
        if (clave.isEmpty()) {
            ++r.sinClave;
            continue;
        }
        // For example, with a width of 6, "ABCDEFG" is recorded in a warning and becomes "ABCDEF".
        // Another key that shares those six characters then counts as existing.
        if (clave.size() > colClave->ancho) {
            resumen.avisos.append({AvisoImportacion::TextoRecortado, dest.nombre, clave, colClave->nombre,
                                   clave, colClave->ancho});
            clave.truncate(colClave->ancho);
        }
        if (claves.contains(clave)) {
            ++r.existentes;
            continue;
        }
        QStringList nombres{colClave->nombre};
        QVariantList valores{clave};
        for (const ColumnaCopia& c : t.columnas) {
            // The key column is already first in the insert.
            if (c.destino == colClave)
                continue;
            bool dentro = true;
            for (const auto& [pos, minimo] : c.requisitos)
                dentro = dentro && fila[pos].toDouble() >= minimo;
            const QVariant& v = fila[c.origen];
            if (!dentro || v.isNull() || !v.isValid())
                continue;
            QVariant escrito;
            try {
                // Booleans are passed as the integers 0 and 1. A conversion that throws is treated
                // like one that gives null: a TipoNoConvertible warning is recorded and the column
                // is left out.
                escrito = ValorParaColumna(*c.destino,
                                           v.typeId() == QMetaType::Bool ? QVariant(v.toInt()) : v, motor);
            } catch (const ErrorDatos&) {
                escrito = QVariant();
            }
            // A number the column cannot hold (infinite, or too large to compute with) is not stored.
            if (escrito.isNull() ||
                (c.destino->tipo == TipoColumna::Numero && !c.destino->NumeroCabe(escrito.toDouble()))) {
                resumen.avisos.append({AvisoImportacion::TipoNoConvertible, dest.nombre, clave,
                                       c.destino->nombre, v.toString(), 0});
                continue;
            }
            // Text longer than the column is recorded in a warning and cut to the column's width.
            if (c.destino->tipo == TipoColumna::Texto && escrito.toString().size() > c.destino->ancho) {
                resumen.avisos.append({AvisoImportacion::TextoRecortado, dest.nombre, clave,
                                       c.destino->nombre, escrito.toString(), c.destino->ancho});
                escrito = escrito.toString().left(c.destino->ancho);
            }
            nombres.append(c.destino->nombre);
            valores.append(escrito);
        }
        const QString sql = QStringLiteral("INSERT INTO ") + dest.nombre + QStringLiteral(" (") +
                            nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                            QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                            QStringLiteral(")");
        // Prepared statements are cached by their SQL text, so rows with the same set of written
        // columns reuse one statement.
        auto it = sentencias.find(sql);
        if (it == sentencias.end()) {
            QSqlQuery q(db);
            if (!q.prepare(sql))
                throw ErrorDeSql(q.lastError(), kErrConsulta, dest.nombre + QStringLiteral(": ") + clave);
            it = sentencias.insert(sql, q);
        }
        // Values are bound by position, in the same order as 'nombres'.
        for (int i = 0; i < valores.size(); ++i)
            it->bindValue(i, valores[i]);
        if (!it->exec())
            throw ErrorDeSql(it->lastError(), kErrActualizacion, dest.nombre + QStringLiteral(": ") + clave);
        // Recording the key makes a later duplicate in the source count as existing.
        claves.insert(clave);
        ++r.agregadas;
    }
    sentencias.clear();
    tr.confirma();
}

} // namespace

std::unique_ptr<FuenteImportacion> FuenteSql(QSqlDatabase db, const QString& nombre)
{
    return std::make_unique<FuenteQtSql>(std::move(db), nombre);
}

QVector<MapaTabla> MapasImportacion(VersionOrigen version)
{
    QVector<MapaTabla> r;
    // In this version, every non-key column of the current schema maps to itself, with no count
    // requirements.
    if (version == VersionOrigen::Windows2018) {
        for (const auto& [tabla, etiqueta] : kTablasWindows) {
            const TablaEsquema* t = TablaKem(QLatin1String(tabla));
            // TablaKem is used without a null check, so every name in kTablasWindows must be a
            // table of the schema.
            MapaTabla m{t->nombre, etiqueta, t->clave, {}};
            for (const ColumnaEsquema& c : t->columnas)
                if (c.nombre != t->clave)
                    m.columnas.append({c.nombre, c.nombre, {}});
            r.append(m);
        }
        return r;
    }
    // Columns are added in this order: plain columns, the 2004 columns, the readings, then
    // 'finales'.
    for (const TablaAnterior& a : kTablasAnteriores) {
        const TablaEsquema* t = TablaKem(QLatin1String(a.tabla));
        MapaTabla m{t->nombre, a.etiqueta, QLatin1String(a.clave), {}};
        QStringList columnas = expande(a.columnas);
        if (version == VersionOrigen::V2004)
            columnas += expande(a.desde2004);
        for (const QString& c : columnas)
            m.columnas.append({c, c, {}});
        agregaLecturas(m, a.lecturas, *t);
        for (const QString& c : expande(a.finales))
            m.columnas.append({c, c, {}});
        r.append(m);
    }
    return r;
}

QString ArchivoDeVersion(VersionOrigen version)
{
    switch (version) {
    case VersionOrigen::V3x:
        return QStringLiteral("KEM.MDB");
    case VersionOrigen::V2004:
        return QStringLiteral("KEM2004.MDB");
    case VersionOrigen::Windows2018:
        // Windows2018 falls through to the return below.
        break;
    }
    return QStringLiteral("KEM2018.MDB");
}

ResumenImportacion ImportaBase(QSqlDatabase db, FuenteImportacion& fuente, const QVector<MapaTabla>& mapas,
                               const FuncionAvance& avance)
{
    ResumenImportacion resumen;
    // The target gets the tables and columns of this program's schema first.
    try {
        // If the schema cannot be updated, the import stops before anything is read from the
        // source.
        ActualizaEsquema(db);
    } catch (const ErrorDatos& e) {
        resumen.detenida = true;
        resumen.numeroError = e.numero();
        resumen.error = e.descripcion();
        return resumen;
    }
    QVector<TablaLeida> leidas;
    int total = 0;
    bool cancelada = false;
    // Every table is read before any is written, so a read error or a cancel here returns with
    // nothing written.
    for (const MapaTabla& m : mapas) {
        try {
            leidas.append(leeTabla(fuente, m, avance, cancelada));
        } catch (const ErrorDatos& e) {
            resumen.detenida = true;
            resumen.numeroError = e.numero();
            resumen.error =
                fuente.Nombre() + QStringLiteral(", ") + m.tabla + QStringLiteral(": ") + e.descripcion();
            resumen.tablaDetenida = m.tabla;
            return resumen;
        }
        if (cancelada) {
            resumen.detenida = resumen.cancelada = true;
            return resumen;
        }
        const TablaLeida& t = leidas.last();
        // The summary rows are added in the same order as 'leidas', so resumen.tablas[i] matches
        // leidas[i] in the loop below.
        resumen.tablas.append({m.tabla, m.textoEtiqueta, t.encontrada, int(t.filas.size()), 0, 0, 0});
        total += int(t.filas.size());
    }
    // If not a single mapped table exists in the source, nothing is written.
    if (std::none_of(leidas.begin(), leidas.end(), [](const TablaLeida& t) { return t.encontrada; })) {
        // Not a database of the program (or one cut short before its list of tables ends).
        const QString t = Texto(0, 154);
        resumen.detenida = true;
        resumen.numeroError = kErrFormatoNoReconocido;
        resumen.error = fuente.Nombre() + QStringLiteral(": ") +
                        (t.isEmpty() ? QStringLiteral("no tiene ninguna tabla de Kem") : t);
        return resumen;
    }
    int hechas = 0;
    for (int i = 0; i < leidas.size(); ++i) {
        TablaLeida& t = leidas[i];
        if (!t.encontrada)
            continue;
        ResumenTabla& r = resumen.tablas[i];
        // The counters and the number of warnings are kept, so they can be put back if this
        // table's copy is undone.
        const ResumenTabla antes = r;
        const qsizetype avisosAntes = resumen.avisos.size();
        try {
            copiaTabla(db, t, r, resumen, avance, hechas, total, cancelada);
        } catch (const ErrorDatos& e) {
            resumen.detenida = true;
            resumen.numeroError = e.numero();
            resumen.error = e.descripcion();
        }
        if (resumen.detenida || cancelada) {
            // The transaction was undone: nothing of this table stays.
            r = antes;
            resumen.avisos.resize(avisosAntes);
            resumen.tablaDetenida = t.mapa->tabla;
            resumen.detenida = true;
            resumen.cancelada = cancelada;
            return resumen;
        }
        // The rows of a table that has been written are freed before the next table is copied.
        t.filas.clear();
        t.filas.squeeze();
    }
    return resumen;
}

} // namespace kem
