/*
 * Holds the fixed layout of the fourteen profile columns and the rules the profile grid applies to
 * them. It looks up a column's format without regard to case, checks a key character by character
 * against a fixed set, and builds the text shown for a refused key. It also gives the values a new
 * row starts with and the sort clause that changes on header clicks. OrdenTrasClic gives the next
 * sort order, and Clausula turns that order into the text added to the query.
 */
#include "Perfiles.h"

namespace kem {

const QVector<FormatoColumnaPerfil>& FormatosPerfil()
{
    // Built once on the first call. Pointers that FormatoDePerfil returns into it stay valid for
    // the rest of the run.
    static const QVector<FormatoColumnaPerfil> formatos{
        {QStringLiteral("CLAVE"), 1200, 1, QStringLiteral(" (8)"), 8},
        {QStringLiteral("DESCR"), 4000, 2, QStringLiteral(" (40)"), 40},
        {QStringLiteral("TIPOC"), 900, 3, QStringLiteral(" (6)"), 6},
        {QStringLiteral("BAUDI"), 900, 4, QStringLiteral(" (6)"), 6},
        {QStringLiteral("PARID"), 690, 5, QStringLiteral(" (1)"), 1},
        {QStringLiteral("BDATO"), 690, 6, QStringLiteral(" (1)"), 1},
        {QStringLiteral("BPARO"), 690, 7, QStringLiteral(" (1)"), 1},
        {QStringLiteral("BUFFE"), 900, 8, QStringLiteral(" (5)"), 5},
        {QStringLiteral("RCVTH"), 690, 9, QStringLiteral(" (5)"), 5},
        {QStringLiteral("RMTIP"), 1500, 10, QStringLiteral(" (15)"), 15},
        {QStringLiteral("TCPPR"), 810, 11, QStringLiteral(" (6)"), 6},
        {QStringLiteral("INICI"), 690, 12, QStringLiteral(" (5)"), 5},
        {QStringLiteral("TERMI"), 690, 13, QStringLiteral(" (3)"), 3},
        {QStringLiteral("TABLA"), 690, 14, QStringLiteral(" (1)"), 1},
    };
    return formatos;
}

const FormatoColumnaPerfil* FormatoDePerfil(const QString& campo)
{
    // A linear scan where the first match wins. For example, "descr" finds the DESCR entry, and an
    // unknown name gives nullptr.
    for (const FormatoColumnaPerfil& f : FormatosPerfil())
        if (f.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

std::optional<CaracterInvalido> RevisaClavePerfil(const QString& clave)
{
    static const QString validos = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
    // Stops at the first refused character, so only one fault is reported. An empty key passes.
    // For example, "AB C" gives position 2, a space, code 32.
    for (int i = 0; i < clave.size(); ++i) {
        const QChar c = clave[i];
        // Only ASCII letters pass: an accented letter upper-cases to a letter outside the set.
        if (!validos.contains(c.toUpper(), Qt::CaseSensitive))
            return CaracterInvalido{i, c, int(c.unicode())};
    }
    return std::nullopt;
}

QString TextoClaveInvalida(const CaracterInvalido& falla, const QString& texto, const QString& clave)
{
    // For a space the result begins "[   ] (32) ", followed by the caller's text, one blank and
    // the key as given.
    return QStringLiteral("[ ") + falla.caracter + QStringLiteral(" ] (") + QString::number(falla.codigo) +
           QStringLiteral(") ") + texto + u' ' + clave;
}

QVector<QPair<QString, QString>> ValoresPerfilNuevo()
{
    // CLAVE is left out of this list, and the other columns keep the table's order.
    return {
        {QStringLiteral("DESCR"), QStringLiteral("..")},
        {QStringLiteral("TIPOC"), QStringLiteral("RS-232")},
        {QStringLiteral("BAUDI"), QStringLiteral("9600")},
        {QStringLiteral("PARID"), QStringLiteral("N")},
        {QStringLiteral("BDATO"), QStringLiteral("8")},
        {QStringLiteral("BPARO"), QStringLiteral("1")},
        {QStringLiteral("BUFFE"), QStringLiteral("1024")},
        {QStringLiteral("RCVTH"), QStringLiteral("1")},
        {QStringLiteral("RMTIP"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("TCPPR"), QStringLiteral("1007")},
        {QStringLiteral("INICI"), QStringLiteral("1")},
        {QStringLiteral("TERMI"), QStringLiteral("10")},
        {QStringLiteral("TABLA"), QStringLiteral("0")},
    };
}

QString OrdenPerfil::Clausula() const
{
    // The column name goes into the clause exactly as it is stored in the order.
    return QStringLiteral(" order by ") + campo +
           (descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

OrdenPerfil OrdenTrasClic(const OrdenPerfil& actual, const QString& campo)
{
    // The comparison ignores case but keeps the stored spelling. From CLAVE ASC, a click on
    // "clave" gives CLAVE DESC, and a click on "descr" gives DESCR ASC.
    if (actual.campo.compare(campo, Qt::CaseInsensitive) == 0)
        return {actual.campo, !actual.descendente};
    return {campo.toUpper(), false};
}

} // namespace kem
