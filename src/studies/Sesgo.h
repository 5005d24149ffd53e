#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "DisenoRejilla.h"
#include "ResultadoEstudio.h"
#include "Subgrupos.h"

#include <QString>
#include <QStringList>

namespace kem {

// Grid of the bias study by the control-chart method: one row per subgroup (rows 0..g - 1) and
// columns 0..7: the subgroup number, the readings of trials 1..5, the subgroup average and range.
namespace gc {
constexpr int kColNumero = 0;
constexpr int kColIntento1 = 1; // trials 1..5 in columns 1..5
constexpr int kColMedia = 6;
constexpr int kColRango = 7;
constexpr int kMinMuestras = 1, kMaxMuestras = 25, kMinIntentos = 2, kMaxIntentos = 5;
} // namespace gc

// Grid of the bias study by the independent-sample method: one row per reading (rows 0..n - 1) and
// columns 0..3: the reading number, the reading, its bias and its squared deviation from the average.
namespace mi {
constexpr int kColNumero = 0;
constexpr int kColLectura = 1;
constexpr int kColSesgo = 2;
constexpr int kColCuadrado = 3;
constexpr int kMinLecturas = 10, kMaxLecturas = 50, kBarraMax = 30;
} // namespace mi

// Column name of a reading: "Bias" + two-digit subgroup + trial (Bias011 .. Bias255).
QString CampoLecturaBias(int muestra, int intento);

// The grid design: g subgroups (the parts count) of m trials (the trials count), one operator.
// Readings of trials beyond m stay in the array, hidden; rows beyond g are removed.
class DisenoBiasGC : public DisenoSubgrupos
{
public:
    DisenoBiasGC() : DisenoSubgrupos(gc::kColIntento1) {}
    QVector<ColumnaRejilla> Columnas() const override;
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override;
    // Subgroups 1..g, trials 1..m of the counts; a blank or unusable cell is stored null.
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const override;
};

// Column name of reading r (1..50) by the independent-sample method: five readings to a subgroup of
// the control-chart layout (reading 1 in Bias011, reading 6 in Bias021, reading 50 in Bias105).
QString CampoLecturaBiasMI(int lectura);

// The grid design: n readings (the trials count) of one column; rows beyond n are removed.
class DisenoBiasMI : public DisenoRejilla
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

    // Reading by reading down the column.
    QPoint CeldaDePaso(const PasoLectura& paso) const override;
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override;
    // Readings 1..n; a blank or unusable cell is stored null.
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const override;

private:
    int n_ = mi::kMinLecturas;
};

// The computation behind Recalcular: reads g (Text1(15)), m (Text1(16)), the tolerance (7), the
// reference value (8) and the decimals (18); the array must be laid out for g subgroups. Writes the
// readings in F1 and the subgroup averages and ranges back into the grid, and fills the results:
// d2*, the repeatability, the bias and its t test at 95 %, the confidence interval and the verdict
// (lblBiasDiag and Diagnostico; its colour in colorTexto).
ResultadoEstudio CalculaBiasGC(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios* criterios,
                               const QString& base);

// Control names of the result texts, in the order of the readings and results tabs (for windows and
// kemcalc).
QStringList EtiquetasBiasGC();

// The computation of the independent-sample method: reads n (Text1(16)), the tolerance (7), the
// reference value (8) and the decimals (18); the array must be laid out for n readings. Writes the
// readings in F1, each reading's bias and squared deviation in F2, and fills the averages, the
// standard deviation, the t test at 95 % with n - 1 degrees of freedom, the interval and the verdict.
ResultadoEstudio CalculaBiasMI(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios* criterios,
                               const QString& base);
QStringList EtiquetasBiasMI();

} // namespace kem
