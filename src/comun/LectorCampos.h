#pragma once

#include <QString>

namespace kem {

// Reads settings text one delimited field or one whole line at a time:
// leading blanks are skipped; a field that begins with a double quote runs to the
// closing quote (commas inside stay, the quotes are dropped); otherwise it runs to
// the next comma or line end with trailing blanks dropped. The reader then moves
// past the comma or the line end.
class LectorCampos
{
public:
    explicit LectorCampos(QString texto);

    bool alFinal() const { return pos_ >= texto_.size(); }

    // False when the text is exhausted (the field is then empty).
    bool siguienteCampo(QString& campo);
    // The field as an integer; false when exhausted or not a number.
    bool siguienteEntero(int& valor);
    // The rest of the current line, unchanged; false when exhausted.
    bool siguienteLinea(QString& linea);

    // The line (1-based) on which the last field read begins.
    int lineaCampo() const;

    // Inside a quoted field, "" stands for one quote. Only password files use this.
    void comillasDobles(bool si) { comillasDobles_ = si; }

private:
    void saltaFinDeLinea();

    QString texto_;
    qsizetype pos_ = 0;
    qsizetype inicioCampo_ = 0;
    bool comillasDobles_ = false;
};

// Numeric value of a text read as a leading number ("12abc" gives 12, "abc" gives 0).
double ValorNumerico(const QString& texto);

} // namespace kem
