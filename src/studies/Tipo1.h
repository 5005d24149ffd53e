#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "DisenoRejilla.h"
#include "ResultadoEstudio.h"

#include <QString>
#include <QStringList>

namespace kem {

// Grid of the Type-1 gauge study: one row per reading (rows 0..n - 1) and columns 0..2: the reading
// number, the reading and its bias (the reading minus the reference value).
namespace t1 {
constexpr int kColNumero = 0;
constexpr int kColLectura = 1;
constexpr int kColSesgo = 2;
constexpr int kMinLecturas = 10, kMaxLecturas = 125;
// A gauge is capable when both Cg and Cgk reach this.
constexpr double kCapacidadMinima = 1.33;
} // namespace t1

// Two-sided probability of Student's t with gl degrees of freedom beyond |t|: P(|T| >= |t|).
// NaN for gl not above 0 or a t that is NaN.
double ProbabilidadT(double t, double gl);

// The grid design: n readings (the trials count, 10..125) down one column, stored five to a row of
// the bias table (reading 1 in Bias011, reading 6 in Bias021, reading 125 in Bias255).
class DisenoTipo1 : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override;
    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 900; }

    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    CuentasHoja Dispuestas() const override { return {1, 1, n_}; }

    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override;
    quint32 Color(const ArregloCeldas& celdas, int fila, int col, const ResultadoEstudio& r) const override;

    QPoint CeldaDePaso(const PasoLectura& paso) const override;
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override;
    // Readings 1..n; a blank or unusable cell is stored null.
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const override;

private:
    int n_ = t1::kMinLecturas;
};

// The computation of the Type-1 study: reads n (Text1(16)), the tolerance T (7), the reference value
// xm (8) and the decimals (18); the array must be laid out for n readings. Writes each reading in F1
// and its bias in F2, and fills the average, the standard deviation s (n - 1), the bias, its t and
// two-sided p-value with n - 1 degrees of freedom, Cg = 0.2 T / 6 s, Cgk = (0.1 T - |bias|) / 3 s,
// both percentages of the tolerance band and the verdict: capable when Cg and Cgk reach 1.33
// (lblT1Diag and Diagnostico; its colour in colorTexto). A blank or unusable reading, a reference
// value that is not a number, a tolerance that is not above 0 or equal readings leave the results
// that depend on them not computable, with a warning, and no verdict.
ResultadoEstudio CalculaTipo1(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios* criterios,
                              const QString& base);

// Control names of the result texts (for windows and kemcalc).
QStringList EtiquetasTipo1();

} // namespace kem
