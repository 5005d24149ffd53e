/*
 * A forward-only cursor over one settings text: each call consumes a field or a whole line plus
 * its delimiter. inicioCampo_ keeps where the last field began, so lineaCampo can count line
 * breaks up to it. siguienteEntero is siguienteCampo plus a conversion.
 */
#include "LectorCampos.h"

#include <QRegularExpression>

namespace kem {

namespace {
bool esFinDeLinea(QChar c)
{
    return c == u'\r' || c == u'\n';
}
} // namespace

LectorCampos::LectorCampos(QString texto) : texto_(std::move(texto)) {}

void LectorCampos::saltaFinDeLinea()
{
    // "\r\n", a lone "\r" and a lone "\n" each count as one line end.
    if (pos_ < texto_.size() && texto_.at(pos_) == u'\r')
        ++pos_;
    if (pos_ < texto_.size() && texto_.at(pos_) == u'\n')
        ++pos_;
}

bool LectorCampos::siguienteCampo(QString& campo)
{
    campo.clear();
    const qsizetype n = texto_.size();
    while (pos_ < n && (texto_.at(pos_) == u' ' || texto_.at(pos_) == u'\t'))
        ++pos_;
    inicioCampo_ = pos_;
    // When only blanks are left there is no field; an empty line gives one empty field instead.
    if (pos_ >= n)
        return false;

    if (texto_.at(pos_) == u'"') {
        ++pos_;
        // A quoted field may run over line ends; without a closing quote it takes the rest of the
        // text.
        while (pos_ < n) {
            QChar c = texto_.at(pos_);
            if (c == u'"') {
                // Without comillasDobles_ the first quote closes the field: "a""b" reads a, and
                // the rest up to the comma is skipped.
                if (comillasDobles_ && pos_ + 1 < n && texto_.at(pos_ + 1) == u'"') {
                    campo.append(u'"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            campo.append(c);
            ++pos_;
        }
        // Whatever follows the closing quote up to the delimiter is skipped.
        while (pos_ < n && texto_.at(pos_) != u',' && !esFinDeLinea(texto_.at(pos_)))
            ++pos_;
    } else {
        qsizetype inicio = pos_;
        while (pos_ < n && texto_.at(pos_) != u',' && !esFinDeLinea(texto_.at(pos_)))
            ++pos_;
        qsizetype fin = pos_;
        while (fin > inicio && (texto_.at(fin - 1) == u' ' || texto_.at(fin - 1) == u'\t'))
            --fin;
        campo = texto_.mid(inicio, fin - inicio);
    }

    if (pos_ < n && texto_.at(pos_) == u',')
        ++pos_;
    else
        saltaFinDeLinea();
    return true;
}

int LectorCampos::lineaCampo() const
{
    // A lone "\r" or "\n" counts, and "\r\n" counts once. The scan restarts from the top on every
    // call.
    int linea = 1;
    for (qsizetype i = 0; i < inicioCampo_ && i < texto_.size(); ++i)
        if (texto_.at(i) == u'\n' ||
            (texto_.at(i) == u'\r' && (i + 1 >= texto_.size() || texto_.at(i + 1) != u'\n')))
            ++linea;
    return linea;
}

bool LectorCampos::siguienteEntero(int& valor)
{
    QString campo;
    if (!siguienteCampo(campo))
        return false;
    bool ok = false;
    // Empty fields and fractional ones such as "1.5" fail.
    valor = campo.trimmed().toInt(&ok);
    return ok;
}

bool LectorCampos::siguienteLinea(QString& linea)
{
    linea.clear();
    const qsizetype n = texto_.size();
    if (pos_ >= n)
        return false;
    qsizetype inicio = pos_;
    while (pos_ < n && !esFinDeLinea(texto_.at(pos_)))
        ++pos_;
    linea = texto_.mid(inicio, pos_ - inicio);
    saltaFinDeLinea();
    return true;
}

double ValorNumerico(const QString& texto)
{
    // Optional blanks and sign, then digits with an optional point, or a point and digits, then an
    // optional exponent: "1e5x" gives 100000, "-.5" gives -0.5, "e5" gives 0.
    static const QRegularExpression numero(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    auto m = numero.match(texto);
    if (!m.hasMatch())
        return 0.0;
    return m.captured(0).trimmed().toDouble();
}

} // namespace kem
