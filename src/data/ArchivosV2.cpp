/*
 * Reads fixed-width record files and loads their records into database tables. disenos describes
 * each file: its record length, each field's place, width, column and type, and constant values
 * added to every record; DisenoArchivoV2 returns one of these. LeeArchivoV2 checks the layout and
 * takes the record count from the first record. It decodes each active record through valorCampo,
 * collecting failures and values that do not fit instead of stopping. ImportaArchivoV2 then writes
 * the accepted records inside one Transaccion, updating rows whose key already exists and
 * inserting the rest.
 */
#include "ArchivosV2.h"

#include "BaseDatos.h"
#include "Esquema.h"
#include "Filtro.h"

#include <optional>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

namespace kem {

namespace {

constexpr auto T = TipoCampoV2::Texto;
constexpr auto N = TipoCampoV2::Numero;
constexpr auto F = TipoCampoV2::Fecha;

// Zero-padded to two digits: 3 gives "03", and 100 stays "100".
QString dos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ESTU.DAT: reading n (from 1) at 210 + 7 n, up to the observations at 899.
constexpr int kEstuLecturas = 210;
constexpr int kEstuObservaciones = 899;
// CALI.DAT: point j (from 1) at 161 + 28 (j - 1): the standard, then three readings, 7 characters each.
constexpr int kCaliPuntos = 161;
// Point 10 starts at 161 + 28 x 9 = 413, and its last reading ends at 440, just before the
// observations at 441.
constexpr int kCaliAnchoPunto = 28;
constexpr int kCaliMaxPuntos = 10;

QVector<DisenoV2> disenos()
{
    // Each design gives the kind, the file name, the table, the key column and the record length
    // including its CR LF. Then come the fields as 1-based position, width, column and type, and
    // last the constants. Position 1 holds the record's mark, so fields start at 2. In every
    // design the first field is the key column.
    return {
        {ArchivoV2::Inst,
         QStringLiteral("INST.DAT"),
         QStringLiteral("INST"),
         QStringLiteral("INSTCLAVE"),
         324,
         {{2, 15, "INSTCLAVE", T},
          {17, 40, "INSTDESCR", T},
          {57, 15, "INSTMARCA", T},
          {72, 15, "INSTMODEL", T},
          {87, 15, "INSTCATAL", T},
          {102, 15, "INSTSERIE", T},
          {117, 20, "INSTASIGN", T},
          {137, 20, "INSTLOCAL", T},
          {157, 6, "INSTRCALD", N},
          {163, 6, "INSTULCAL", F},
          {169, 6, "INSTPRCAL", F},
          {175, 6, "INSTRKEMD", N},
          {181, 6, "INSTULKEM", F},
          {187, 6, "INSTPRKEM", F},
          {193, 15, "INSTDISPO", T},
          {208, 55, "INSTOBSER", T},
          {263, 8, "INSTCLASI", T}},
         {{"INSTRCALM", 0.0}, {"INSTRKEMM", 0.0}, {"INSTCONEX", QString()}, {"INSTPUERT", 1.0}}},
        {ArchivoV2::Estu,
         QStringLiteral("ESTU.DAT"),
         QStringLiteral("ESTU"),
         QStringLiteral("ESTUNUMER"),
         1000,
         {{2, 5, "ESTUNUMER", T},
          {7, 6, "ESTUFECHA", F},
          {13, 15, "ESTUINSTR", T},
          {28, 15, "ESTUREALI", T},
          {43, 30, "ESTUPRODU", T},
          {73, 30, "ESTUCARAC", T},
          {103, 6, "ESTUUNIDA", T},
          {109, 9, "ESTUTOLER", N},
          {118, 4, "ESTUNSIGM", N},
          {122, 1, "ESTUMETOD", T},
          {124, 1, "ESTUNOPER", N},
          {125, 2, "ESTUNMUES", N},
          {127, 1, "ESTUNINTE", N},
          {172, 7, "ESTUVEERR", N},
          {179, 7, "ESTUVOERR", N},
          {186, 7, "ESTURRERR", N},
          {899, 100, "ESTUOBSER", T}},
         {{"ESTUDECIM", 6.0}}},
        {ArchivoV2::Cali,
         QStringLiteral("CALI.DAT"),
         QStringLiteral("CALI"),
         QStringLiteral("CALINUMER"),
         600,
         {{2, 5, "CALINUMER", T},
          {7, 6, "CALIFECHA", F},
          {13, 15, "CALIINSTR", T},
          {28, 15, "CALIREALI", T},
          {43, 30, "CALIPRODU", T},
          {73, 30, "CALICARAC", T},
          {103, 6, "CALIUNIDA", T},
          {109, 9, "CALITOLER", N},
          {118, 2, "CALINMUES", N},
          {120, 1, "CALIDECIM", N},
          {121, 10, "CALIPATRO", T},
          {131, 10, "CALIMEDIC", T},
          {141, 10, "CALIEXACT", T},
          {151, 10, "CALIPCERR", T},
          {441, 100, "CALIOBSER", T}},
         {{"CALININTE", 3.0}}},
        {ArchivoV2::Perfiles,
         QStringLiteral("SCINS.DAT"),
         QStringLiteral("CONE"),
         QStringLiteral("CLAVE"),
         75,
         {{2, 8, "CLAVE", T},
          {10, 40, "DESCR", T},
          {50, 5, "BAUDI", T},
          {55, 1, "PARID", T},
          {56, 1, "BDATO", T},
          {57, 1, "BPARO", T},
          {58, 3, "TERMI", N},
          {61, 5, "BUFFE", N},
          {66, 3, "RCVTH", N},
          {69, 3, "INICI", N},
          {72, 1, "TABLA", T}},
         {{"TIPOC", QStringLiteral("RS-232")}}},
    };
}

// Whether a field has the form of a number, "inf" or "nan" although it does not convert: a
// literal beyond a double's range, or a word Qt does not take ("infinity").
bool FormaDeNumero(const QString& t)
{
    // Case-insensitive: "1e999" and "Infinity" match, while "12abc" does not and so fails its
    // record.
    static const QRegularExpression forma(
        QStringLiteral(R"(^[+-]?(inf(inity)?|nan|(\d+([.,]\d*)?|[.,]\d+)(e[+-]?\d+)?)$)"),
        QRegularExpression::CaseInsensitiveOption);
    return forma.match(t).hasMatch();
}

// The value of a field, or the failure that leaves its record out. A number its column cannot hold
// (not finite, or out of its range) is left empty and 'noCabe' set; the record stays.
std::optional<FalloV2::Tipo> valorCampo(const QString& texto, TipoCampoV2 tipo, const ColumnaEsquema* columna,
                                        QVariant& valor, bool& noCabe)
{
    const QString t = texto.trimmed();
    noCabe = false;
    switch (tipo) {
    case TipoCampoV2::Texto:
        // Texts are kept trimmed; an empty field gives an empty text, not a null value.
        valor = t;
        return std::nullopt;
    case TipoCampoV2::Numero: {
        valor = QVariant();
        if (t.isEmpty())
            return std::nullopt;
        bool ok = false;
        double v = t.toDouble(&ok);
        // A comma decimal is tried second: "3,5" gives 3.5.
        if (!ok)
            v = QString(t).replace(u',', u'.').toDouble(&ok);
        if (!ok && !FormaDeNumero(t))
            return FalloV2::Numero;
        // With no schema column, or a value the column cannot take, the value stays null and the
        // record is kept with a note.
        if (!ok || !columna || !columna->NumeroCabe(v))
            noCabe = true;
        else
            valor = v;
        return std::nullopt;
    }
    case TipoCampoV2::Fecha: {
        // An empty field or "000000" means no date.
        if (t.isEmpty() || t == u"000000") {
            valor = QVariant();
            return std::nullopt;
        }
        bool ok = t.size() == 6;
        for (QChar c : t)
            ok = ok && c.isDigit();
        if (!ok)
            return FalloV2::Fecha;
        const int aa = t.left(2).toInt();
        // The field is YYMMDD, and years 00 to 29 fall in the 2000s: aa 26 gives 2026, aa 95 gives
        // 1995.
        const QDate d(aa < 30 ? 2000 + aa : 1900 + aa, t.mid(2, 2).toInt(), t.mid(4, 2).toInt());
        // Impossible dates, such as month 13, fail the record.
        if (!d.isValid())
            return FalloV2::Fecha;
        valor = d;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

const DisenoV2& DisenoArchivoV2(ArchivoV2 archivo)
{
    // Built once, on the first call; the references it hands out stay valid afterwards.
    static const QVector<DisenoV2> todos = disenos();
    for (const DisenoV2& d : todos)
        if (d.archivo == archivo)
            return d;
    // A kind that is not listed gets the first design.
    return todos.first();
}

LecturaV2 LeeArchivoV2(const QByteArray& datos, const DisenoV2& diseno)
{
    LecturaV2 r;
    const int L = diseno.longitud;
    // The first record holds the count. It must be a full record ending in CR LF with no LF before
    // that, or the whole file is refused.
    if (datos.size() < L || datos.mid(L - 2, 2) != "\r\n" || datos.left(L - 2).contains('\n')) {
        r.longitudErronea = true;
        return r;
    }
    QStringDecoder ansi("windows-1252");
    // Counts the records after the first, where the last may be short: 1000 bytes at length 324
    // give (1000 + 323) / 324 - 1 = 3.
    const int enArchivo = int((datos.size() + L - 1) / L) - 1; // data records, the last may be short
    const QByteArray cuenta = datos.left(6).trimmed();
    bool ok = false;
    // The count includes the first record: "     4" declares 3 data records.
    const int declarada = cuenta.toInt(&ok) - 1;
    // An unreadable count, or one beyond the file, is reported as record 0 at position 1 and
    // replaced by the number of records present. A smaller count wins, and the records after it
    // are not read.
    if (!ok || declarada < 0) {
        r.fallos.append({0, FalloV2::Conteo, 1, QString::fromLatin1(datos.left(6))});
        r.cuenta = enArchivo;
    } else if (declarada > enArchivo) {
        r.fallos.append({0, FalloV2::Conteo, 1, QString::fromLatin1(datos.left(6))});
        r.cuenta = enArchivo;
    } else {
        r.cuenta = declarada;
    }
    const TablaEsquema* tabla = TablaKem(diseno.tabla);
    for (int n = 1; n <= r.cuenta; ++n) {
        const QByteArray reg = datos.mid(qsizetype(n) * L, L);
        // Short records, and records with a CR or LF inside, are reported as incomplete.
        if (reg.size() < L || !reg.endsWith("\r\n") || reg.left(L - 2).contains('\n') ||
            reg.left(L - 2).contains('\r')) {
            r.fallos.append({n, FalloV2::Incompleto, 0, {}});
            continue;
        }
        // Any first byte other than 'A' marks an unused slot, which is counted but not reported.
        if (reg.at(0) != 'A') {
            ++r.sinUso;
            continue;
        }
        auto campo = [&](int posicion, int largo) -> QString { return ansi(reg.mid(posicion - 1, largo)); };
        RegistroV2 rv{n, {}, {}};
        std::optional<FalloV2> fallo;
        QVector<ValorNoCabeV2> noCaben;
        auto lee = [&](int posicion, int largo, const QString& destino, TipoCampoV2 tipo) {
            // After the first failure the remaining fields are skipped, so a record reports one
            // failure, with its position and raw text.
            if (fallo)
                return QVariant();
            const QString texto = campo(posicion, largo);
            QVariant v;
            bool noCabe = false;
            // A column missing from the schema makes a number not fit; a text or a date is kept.
            if (auto f = valorCampo(texto, tipo, tabla->columna(destino), v, noCabe)) {
                fallo = FalloV2{n, *f, posicion, texto};
                return QVariant();
            }
            if (noCabe)
                noCaben.append({n, posicion, destino, texto.trimmed()});
            rv.campos.append({destino, v});
            return v;
        };
        for (const CampoV2& c : diseno.campos)
            lee(c.posicion, c.largo, c.destino, c.tipo);
        if (!fallo) {
            rv.clave = rv.campos.first().second.toString();
            if (rv.clave.isEmpty())
                fallo = FalloV2{n, FalloV2::SinClave, diseno.campos.first().posicion, {}};
        }
        // Returns the value of a field already read, truncated, or 0 when it is absent or empty.
        auto contador = [&](const char* columna) {
            for (const auto& [c, v] : rv.campos)
                if (c == QLatin1String(columna))
                    return int(v.toDouble());
            return 0;
        };
        if (!fallo && diseno.archivo == ArchivoV2::Estu) {
            // A running counter over appraiser, trial and part.
            const int operadores = contador("ESTUNOPER"), intentos = contador("ESTUNINTE"),
                      partes = contador("ESTUNMUES");
            // k counts by appraiser, then trial, then part: 3 appraisers, 3 trials and 10 parts
            // use k 1 to 90, the last at 210 + 630 = 840. Column names join a letter, the trial
            // and the two-digit part: appraiser 2, trial 3, part 4 is ESTUB304.
            int k = 0;
            for (int a = 1; a <= operadores && !fallo; ++a)
                for (int t = 1; t <= intentos && !fallo; ++t)
                    for (int p = 1; p <= partes && !fallo; ++p) {
                        ++k;
                        const int pos = kEstuLecturas + 7 * k;
                        const QString col =
                            QStringLiteral("ESTU") + QChar(64 + a) + QString::number(t) + dos(p);
                        // A reading past the observations (k over 97) or with no column fails the
                        // whole record. It is reported at 124 with the four characters that hold
                        // the three counts.
                        if (pos + 7 > kEstuObservaciones || !tabla->columna(col))
                            fallo = FalloV2{n, FalloV2::Lecturas, 124, campo(124, 4)};
                        else
                            lee(pos, 7, col, N);
                    }
        }
        if (!fallo && diseno.archivo == ArchivoV2::Cali) {
            // The point count sits at 118, width 2; more than 10 points fails the record.
            const int puntos = contador("CALINMUES");
            if (puntos > kCaliMaxPuntos)
                fallo = FalloV2{n, FalloV2::Lecturas, 118, campo(118, 2)};
            for (int j = 1; j <= puntos && !fallo; ++j) {
                // For point 2, the standard is at 189 as CaliP02, and the readings are at 196, 203
                // and 210 as CaliR0201 to CaliR0203. Here a missing column only marks the value as
                // not fitting.
                const int pos = kCaliPuntos + kCaliAnchoPunto * (j - 1);
                lee(pos, 7, QStringLiteral("CaliP") + dos(j), N);
                for (int i = 1; i <= 3; ++i)
                    lee(pos + 7 * i, 7, QStringLiteral("CaliR") + dos(j) + dos(i), N);
            }
        }
        if (fallo) {
            r.fallos.append(*fallo);
            continue;
        }
        // Notes of values that do not fit are kept only for accepted records.
        r.noCaben += noCaben;
        // The constants follow the fields, so they are written with every accepted record.
        for (const auto& c : diseno.constantes)
            rv.campos.append(c);
        r.registros.append(std::move(rv));
    }
    return r;
}

ResumenV2 ImportaArchivoV2(QSqlDatabase db, const DisenoV2& diseno, const LecturaV2& lectura,
                           const std::function<bool(int, const QString&)>& avance)
{
    ResumenV2 r;
    const TablaEsquema* tabla = TablaKem(diseno.tabla);
    const Motor motor = MotorDe(db);
    Transaccion tr(db);
    QSet<QString> claves;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The existing keys are read once into a set and compared as text.
    if (!q.exec(QStringLiteral("SELECT ") + tabla->clave + QStringLiteral(" FROM ") + tabla->nombre))
        throw ErrorDeSql(q.lastError(), kErrConsulta, tabla->nombre);
    while (q.next())
        claves.insert(q.value(0).toString());
    for (const RegistroV2& reg : lectura.registros) {
        // avance sees each record's number and key before it is written. A false answer returns an
        // empty summary with cancelado set, before confirma.
        if (avance && !avance(reg.numero, reg.clave)) {
            r = {};
            r.cancelado = true;
            return r;
        }
        QStringList columnas;
        QVariantList valores;
        for (const auto& [columna, valor] : reg.campos) {
            const ColumnaEsquema* c = tabla->columna(columna);
            // Columns unknown to the schema are dropped. The key is left out here; it goes to the
            // WHERE or to the front of the INSERT.
            if (!c || c->nombre == tabla->clave)
                continue;
            columnas.append(c->nombre);
            valores.append(ValorParaColumna(*c, valor, motor));
        }
        const bool existe = claves.contains(reg.clave);
        QString sql;
        if (existe) {
            QStringList asignaciones;
            for (const QString& c : columnas)
                asignaciones.append(c + QStringLiteral(" = ?"));
            sql = QStringLiteral("UPDATE ") + tabla->nombre + QStringLiteral(" SET ") +
                  asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + tabla->clave +
                  QStringLiteral(" = ?");
            // The key is the last value, matching the final placeholder of the WHERE.
            valores.append(reg.clave);
        } else {
            // The key goes first in both lists, so columns and values stay aligned, with one
            // placeholder each.
            columnas.prepend(tabla->clave);
            valores.prepend(reg.clave);
            sql = QStringLiteral("INSERT INTO ") + tabla->nombre + QStringLiteral(" (") +
                  columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                  QStringLiteral(")");
        }
        QSqlQuery w(db);
        // A failed statement throws with the file, table and key, leaving before confirma.
        if (!Ejecuta(db, w, sql, valores))
            throw ErrorDeSql(w.lastError(), kErrActualizacion,
                             diseno.nombreArchivo + QStringLiteral(", ") + tabla->nombre +
                                 QStringLiteral(": ") + reg.clave);
        if (existe) {
            ++r.reemplazados;
        } else {
            ++r.agregados;
            // A key inserted now counts as existing, so a later record with the same key updates
            // that row and is counted as replaced.
            claves.insert(reg.clave);
        }
    }
    // Reached only when every record was written.
    tr.confirma();
    return r;
}

} // namespace kem
