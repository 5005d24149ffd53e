/*
 * Looks up statistical values in fixed-record tables under the configuration path.
 * ArchivoRegistros opens a file, seeks a record by number and parses numeric fields, keeping the
 * first error it meets for the caller to return. Stat_NormInv inverts the normal distribution by
 * scanning the area table and interpolating linearly within a row. FCritica reads one critical F
 * value by degrees of freedom, and IntervaloBinomial95 combines two F lookups into 95 % binomial
 * bounds. Each result returns either a value or the error in ValorArchivo or Intervalo95.
 */
#include "Distribuciones.h"

#include "Estadistica.h"
#include "FormatoDistribuciones.h"

#include <algorithm>
#include <cmath>
#include <QFile>
#include <QFileInfo>

namespace kem {

namespace {

using namespace formato;

// A data file read by record number; every record is a fixed-length line ended by CR LF.
class ArchivoRegistros
{
public:
    // largo_ includes the CR LF, so record r starts at byte (r-1)*largo_.
    ArchivoRegistros(const QString& ruta, int largo) : archivo_(ruta), largo_(largo) {}

    bool abre()
    {
        const QString ruta = archivo_.fileName();
        // Checking isFile first gives a not-found error for a missing path or a folder rather than
        // an open failure.
        if (!QFileInfo(ruta).isFile())
            return falla(kErrNoEncontrado, QStringLiteral("File not found: ") + ruta);
        if (!archivo_.open(QIODevice::ReadOnly))
            return falla(kErrAcceso, QStringLiteral("Path/File access error: ") + ruta +
                                         QStringLiteral(": ") + archivo_.errorString());
        return true;
    }

    // Reads record r (from 1) into registro_.
    bool lee(int r)
    {
        numeroRegistro_ = r;
        // A failed seek and a short read both leave registro_ shorter than largo_ and are reported
        // as end of file. A 100-byte record 3 in a 250-byte file reads only 50 bytes.
        registro_ = archivo_.seek(qint64(r - 1) * largo_) ? archivo_.read(largo_) : QByteArray();
        if (registro_.size() < largo_)
            return falla(
                kErrFinDeArchivo,
                QStringLiteral("Input past end of file: %1, record %2").arg(archivo_.fileName()).arg(r));
        // A full-length read without CR LF at its end means the file's records are not largo_
        // bytes long.
        if (!registro_.endsWith("\r\n"))
            return falla(kErrLargoRegistro, QStringLiteral("Bad record length: %1, record %2 is not %3 bytes")
                                                .arg(archivo_.fileName())
                                                .arg(r)
                                                .arg(largo_));
        return true;
    }

    // The number in `ancho` characters from character `inicio` (1-based) of the record read last.
    // Blanks and the line end around the number are ignored; anything else is a damaged field.
    bool numero(int inicio, int ancho, double& valor)
    {
        // mid stops at the record's end, so a window past it is shorter or empty, and an empty
        // window fails as a type mismatch.
        const QByteArray ventana = registro_.mid(inicio - 1, ancho).trimmed();
        bool ok = false;
        for (qsizetype i = 0; i < ventana.size(); ++i) {
            const char c = ventana.at(i);
            if (c >= '0' && c <= '9') {
                ok = true;
            } else if (!(c == '.' || ((c == '-' || c == '+') && i == 0))) {
                ok = false;
                break;
            }
        }
        if (ok)
            valor = ventana.toDouble(&ok);
        if (ok)
            return true;
        return falla(kErrTipo, QStringLiteral("Type mismatch: %1, record %2, characters %3 to %4: \"%5\"")
                                   .arg(archivo_.fileName())
                                   .arg(numeroRegistro_)
                                   .arg(inicio)
                                   .arg(inicio + ancho - 1)
                                   .arg(QString::fromLatin1(ventana)));
    }

    bool falla(long numero, const QString& descripcion)
    {
        // Only the first failure is kept, so a later one cannot hide its cause.
        if (!error_.hay())
            error_ = {numero, descripcion};
        return false;
    }

    const ErrorArchivo& error() const { return error_; }
    QString ruta() const { return archivo_.fileName(); }

private:
    QFile archivo_;
    int largo_;
    QByteArray registro_;
    int numeroRegistro_ = 0;
    ErrorArchivo error_;
};

// Field k of the normal-area record read last, cut from its second character.
bool campoNormal(ArchivoRegistros& a, int k, double& valor)
{
    // The +1 skips the first character of each field: a field starting at character 20 is read
    // from 21, for kAnchoCampo characters.
    return a.numero(InicioCampoNormal(k) + 1, kAnchoCampo, valor);
}

// Interpolates b in the records [primero, ultimo] of the normal-area file. In the tenths records
// the fields are stored as (area - 0.4999) x 10000.
bool interpolaNormal(ArchivoRegistros& a, double b, int primero, int ultimo, bool decimas, double& z)
{
    // Turns a stored field back into an area; in the tenths records this undoes the scaling with
    // kBaseDecimas and kEscalaDecimas.
    auto area = [&](int k, double& v) {
        if (!campoNormal(a, k, v))
            return false;
        if (decimas)
            v = kBaseDecimas + v / kEscalaDecimas;
        return true;
    };
    // Hundredths rows step z by 0.01 per field, tenths rows by 0.1.
    const double paso = decimas ? 0.1 : 0.01;
    for (int r = primero; r <= ultimo; ++r) {
        double ultimoCampo = 0;
        if (!a.lee(r) || !area(kCamposNormal - 1, ultimoCampo))
            return false;
        // Each row is taken as rising to its last field, so rows whose last area is below b are
        // skipped without reading their other fields.
        if (ultimoCampo < b)
            continue;
        double z0 = 0;
        // The row's starting z sits in its first kAnchoZ characters.
        if (!a.numero(1, kAnchoZ, z0))
            return false;
        for (int i = 1; i < kCamposNormal; ++i) {
            double c = 0, d = 0;
            if (!area(i - 1, c) || !area(i, d))
                return false;
            if (b <= d) {
                // Linear interpolation between neighbouring fields. With z0 1.90, paso 0.01, i 3
                // and b halfway from c to d, z is 1.90 + 0.02 + 0.005 = 1.925.
                z = z0 + (i - 1) * paso + Divide(b - c, d - c) * paso;
                return true;
            }
        }
    }
    // Reached when no row in the range reaches b.
    return a.falla(
        kErrTipo,
        QStringLiteral("Type mismatch: %1 holds no area up to %2").arg(a.ruta()).arg(b, 0, 'g', 10));
}

} // namespace

QString ArchivoF(const QString& codigo)
{
    // Code "975" gives "F975.VDK".
    return QStringLiteral("F") + codigo + QStringLiteral(".VDK");
}

ValorArchivo Stat_NormInv(double p, const QString& rutaConfig)
{
    ValorArchivo res;
    if (std::isnan(p)) {
        res.error = {kErrArgumento, QStringLiteral("Invalid procedure call or argument: Stat_NormInv(NaN)")};
        return res;
    }
    // b is the distance from 0.5, and the z found for it takes p's sign at the end. p 0.975 and p
    // 0.025 both give b 0.475, with opposite signs for z.
    const double b = p < 0.5 ? 0.5 - p : p - 0.5;
    // Areas this close to 0.5 return ±6 without opening the file.
    if (b > 0.499999999) {
        res.valor = p < 0.5 ? -6 : 6;
        return res;
    }

    ArchivoRegistros archivo(rutaConfig + kArchivoNormal, kLargoNormal);
    double z = 0;
    bool ok = archivo.abre();
    // Areas up to 0.499968 are looked up in the hundredths records, larger ones in the two tenths
    // records after them.
    if (ok && b <= 0.499968)
        ok = interpolaNormal(archivo, b, 1, kRegistrosCentesimas, false, z);
    else if (ok)
        ok = interpolaNormal(archivo, b, kRegistrosCentesimas + 1, kRegistrosCentesimas + 2, true, z);
    if (!ok) {
        res.error = archivo.error();
        return res;
    }
    res.valor = p < 0.5 ? -z : z;
    return res;
}

ValorArchivo FCritica(const QString& codigo, int& df1, int& df2, const QString& rutaConfig)
{
    // The degrees of freedom are clamped in place, so callers see the values actually looked up.
    df1 = std::clamp(df1, kGradosMin, kGradosMax);
    df2 = std::clamp(df2, kGradosMin, kGradosMax);

    ValorArchivo res;
    ArchivoRegistros archivo(rutaConfig + ArchivoF(codigo), kLargoF);
    // For even df1 the record is 1 + df1/2, so df1 4 gives record 3. The start is 1 + 4*df2,
    // always whole, so df2 3 gives character 13.
    const int registro = int(RedondeoPar(1 + df1 / 2.0));
    const int inicio = int(RedondeoPar(1 + df2 / 2.0 * 8));
    // The chain stops at the first failing step. The value is then zeroed, so a failure never
    // returns a partly read number.
    if (!archivo.abre() || !archivo.lee(registro) || !archivo.numero(inicio, kAnchoValorF, res.valor)) {
        res.valor = 0;
        res.error = archivo.error();
    }
    return res;
}

Intervalo95 IntervaloBinomial95(int x, int n, const QString& rutaConfig)
{
    Intervalo95 res;
    // This also rejects any negative n, since no x is both at least 0 and at most n.
    if (x < 0 || x > n) {
        res.error = {kErrArgumento,
                     QStringLiteral("Invalid procedure call or argument: %1 of %2").arg(x).arg(n)};
        return res;
    }
    // The exact bounds at the ends: nothing below 0 successes, nothing above n.
    if (x == 0) {
        res.inferior = 0;
    } else {
        // FCritica may clamp a and b, and the clamped values are the ones used in the bound. For x
        // 3 and n 10, a is 6 and b is 16, so the lower bound is 6F/(16+6F).
        int a = 2 * x;
        int b = 2 * (n - x + 1);
        ValorArchivo f1 = FCritica(QStringLiteral("975"), a, b, rutaConfig);
        if (!f1.ok()) {
            res.error = f1.error;
            return res;
        }
        res.inferior = Divide(a * f1.valor, b + a * f1.valor);
    }
    if (x == n) {
        res.superior = 1;
    } else {
        // For x 3 and n 10, c is 8 and d is 14, so the upper bound is 8F/(14+8F), with F from the
        // "025" table.
        int c = 2 * (x + 1);
        int d = 2 * (n - x);
        ValorArchivo f2 = FCritica(QStringLiteral("025"), c, d, rutaConfig);
        if (!f2.ok()) {
            res.error = f2.error;
            return res;
        }
        res.superior = Divide(c * f2.valor, d + c * f2.valor);
    }
    return res;
}

} // namespace kem
