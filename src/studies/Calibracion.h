#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "DisenoRejilla.h"
#include "ResultadoEstudio.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kem {

// Grid of the calibration: one row per reference standard (rows 0..P - 1) and columns 0..16: the
// standard's number, its value, its readings 1..12, their mean, the accuracy (mean - standard) and
// the per cent error of the accuracy against the tolerance.
namespace cali {
constexpr int kColNumero = 0;
constexpr int kColPatron = 1;
constexpr int kColLectura1 = 2; // readings 1..12 in columns 2..13
constexpr int kColMedia = 14;
constexpr int kColExactitud = 15;
constexpr int kColError = 16;
constexpr int kMinPatrones = 1, kMaxPatrones = 10, kMinLecturas = 1, kMaxLecturas = 12;
constexpr int kComponentes = 10; // components of the uncertainty budget
// Indexes of the worksheet's fields: the checklist's disposition Text4(0) and judgements Text4(1..10)
// at kCampoAtributo + i, the budget's factor Text5(0) and components Text5(1..10) at
// kCampoIncertidumbre + i.
constexpr int kCampoAtributo = 100, kCampoIncertidumbre = 200;
} // namespace cali

// Column names of standard p: its value ("CaliP" + two digits) and its reading r ("CaliR" + two
// digits of the standard + two of the reading).
QString CampoPatronCali(int patron);
QString CampoLecturaCali(int patron, int lectura);

// The grid design: P standards (the parts count) of n readings (the trials count), one operator.
// The capture fills standard by standard. Readings beyond n stay in the array, hidden; the rows
// follow P at the end of the array.
class DisenoCalibracion : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override;
    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 495; }

    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    CuentasHoja Dispuestas() const override { return {1, p_, n_}; }

    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override;
    quint32 Color(const ArregloCeldas& celdas, int fila, int col, const ResultadoEstudio& r) const override;
    bool ColumnaVisible(int col, const CuentasHoja& usadas) const override;

    QPoint CeldaDePaso(const PasoLectura& paso) const override;
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override;
    // Standards 1..P: the value and readings 1..n (null when blank or unusable).
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const override;

private:
    int p_ = 0, n_ = 0;
};

// The computation behind Recalcular: reads P (Text1(15)), n (Text1(16)), the tolerance (7) and the
// decimals (18); the array must be laid out for P standards. Rewrites the standards and readings
// with D decimals and writes per standard its mean and accuracy (D + 1 decimals) and per cent error;
// fills the summary labels over the standards. A blank or unusable standard or reading leaves its
// row without results and the summary not computable (null saved). A tolerance that is not a number
// above 0 makes every per cent not computable, with one warning; the rest is still shown.
ResultadoEstudio CalculaCalibracion(ArregloCeldas& celdas, const EntradaHoja& entrada,
                                    const Criterios* criterios, const QString& base);

// Control names of the summary labels.
QStringList EtiquetasCalibracion();

// The uncertainty budget: the component boxes Text5(1..10) and the coverage factor Text5(0).
// Every non-blank component u contributes u²; the contribution labels Label5(11..20) show each
// one's per cent of their sum (empty for a blank box) and Label5(21) the expanded uncertainty
// k × √(sum), "0" for an empty budget.
// A component that is not a usable number makes the sum unknown: every contribution and the
// expanded uncertainty say TextoNoCalculable() and the component is listed in noNumericos. A
// factor that is not a number above 0 leaves the contributions and makes the expanded uncertainty
// not computable.
struct PresupuestoIncertidumbre
{
    QMap<QString, QString> etiquetas; // "Label5(11)" .. "Label5(21)"
    QVector<int> noNumericos;         // components (1..10) that are not usable numbers
    bool factorValido = true;
};
PresupuestoIncertidumbre CalculaIncertidumbre(const QStringList& componentes, const QString& factor);

} // namespace kem
