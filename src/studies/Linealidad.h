#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "DisenoRejilla.h"
#include "ResultadoEstudio.h"

#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// Grid of the linearity study: one row per reference part (rows 0..g - 1) and columns 0..27: the
// part's number, its reference value, its readings 1..25 and the part's mean bias (mean reading
// minus reference).
namespace lin {
constexpr int kColNumero = 0;
constexpr int kColReferencia = 1;
constexpr int kColLectura1 = 2; // readings 1..25 in columns 2..26
constexpr int kColSesgo = 27;
constexpr int kMinPartes = 2, kMaxPartes = 10, kMinLecturas = 2, kMaxLecturas = 25;
} // namespace lin

// Column names of part p: its reference value ("LINEP" + two digits) and its reading r ("LINER" +
// two digits of the part + two of the reading).
QString CampoReferenciaLinea(int parte);
QString CampoLecturaLinea(int parte, int lectura);

// The grid design: g reference parts (the parts count) of m readings (the trials count), one
// operator. The capture fills part by part. Readings beyond m stay in the array, hidden; the rows
// follow g at the end of the array.
class DisenoLinealidad : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override;
    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 495; }

    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    CuentasHoja Dispuestas() const override { return {1, g_, m_}; }

    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override;
    quint32 Color(const ArregloCeldas& celdas, int fila, int col, const ResultadoEstudio& r) const override;
    bool ColumnaVisible(int col, const CuentasHoja& usadas) const override;

    QPoint CeldaDePaso(const PasoLectura& paso) const override;
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override;
    // Reference parts 1..g: the reference value and readings 1..m (null when blank or unusable).
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const override;

private:
    int g_ = lin::kMinPartes, m_ = lin::kMinLecturas;
};

// What the fit reads: the reference value of each part and its readings (a value that is not a
// usable number is NaN), and the process variation (none when it is not a number above 0).
struct EntradaLinealidad
{
    QVector<double> referencias;
    QVector<QVector<double>> lecturas; // as many lists as parts
    std::optional<double> variacion;
    int decimales = 4; // clamped 1..6
};

// The straight line fitted to the biases (reading minus reference) against the reference values
// over all g x m points, its 95 % band at every reference value and the t tests of its coefficients.
struct AjusteLinealidad
{
    int partes = 0, lecturas = 0, puntos = 0; // g, m, g x m
    int decimales = 4;
    bool calculable = false; // false: none of the fit's numbers below is meaningful
    // Why the fit cannot be computed (those that apply).
    bool pocasPartes = false;        // fewer than two parts, or not all with m >= 2 readings
    QVector<int> partesSinLecturas;  // parts (1-based) none of whose readings is a usable number
    bool noFinito = false;           // a reference, reading or result is not a usable number
    bool referenciasIguales = false; // every part has the same reference value (Sxx = 0)

    // Per part: whether its reference and readings are all usable numbers, and then its mean bias.
    QVector<bool> parteCompleta;
    QVector<double> sesgos;
    bool conSesgoMedio = false; // every part complete
    double sesgoMedio = 0;

    double xMedia = 0, yMedia = 0, sxx = 0, sxy = 0, syy = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0; // of the points
    double pendiente = 0, ordenada = 0, s = 0, r2 = 0;
    double tCritica = 0; // t(g m - 2, .975)
    // A coefficient that is not 0 with s = 0 (the biases exactly on the line) has no finite t:
    // its test is significant and its t is not shown.
    std::optional<double> tPendiente, tOrdenada;
    bool pendienteSignificativa = false, ordenadaSignificativa = false;
    QVector<double> inferior, superior; // the band at each part's reference value
    bool ceroEnBanda = false;           // the zero line inside the band at every reference value
    bool lineal = false;
    std::optional<double> linealidad; // |slope| x process variation
    double pctLinealidad = 0;         // 100 |slope|
};

AjusteLinealidad AjustaLinealidad(const EntradaLinealidad& e);

// The fit's input from a grid laid out for g parts of m readings.
EntradaLinealidad EntradaDeCeldasLinealidad(const ArregloCeldas& celdas, int partes, int lecturas,
                                            int decimales, std::optional<double> variacion);

// Verdict colours.
inline constexpr quint32 kColorLineal = 0x008000, kColorNoLineal = 0xff0000;

// The result labels of a fit by control name (see EtiquetasLinealidad): each value with the
// worksheet's decimals, TextoNoCalculable() for all of them and an empty verdict when the fit (or
// 'conAjuste') fails; the linearity alone when there is no process variation, a test's t alone
// when it has no finite value.
QMap<QString, QString> TextosLinealidad(const AjusteLinealidad& a, bool conAjuste = true);

// The computation behind Recalcular: reads g (Text1(15)), m (Text1(16)), the process variation (7)
// and the decimals (18); the array must be laid out for g parts. Rewrites the references and
// readings with D decimals and writes each complete part's mean bias (D + 1 decimals); fills the
// labels of the fit and the verdict. A blank or unusable reference or reading, a part without
// readings, fewer than two parts or equal reference values for every part leave the fit, the
// tests and the verdict not computable (null saved). A process variation that is not a number
// above 0 leaves the linearity not computable, with a warning; the rest stands.
ResultadoEstudio CalculaLinealidad(ArregloCeldas& celdas, const EntradaHoja& entrada,
                                   const Criterios* criterios, const QString& base);

// Control names of the result labels for g parts (lblLnSesgo(0) .. lblLnSesgo(g - 1)), the verdict last.
QStringList EtiquetasLinealidad(int partes = lin::kMaxPartes);

} // namespace kem
