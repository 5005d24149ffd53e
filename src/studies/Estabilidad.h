#pragma once

#include "ArregloCeldas.h"
#include "Criterios.h"
#include "DisenoRejilla.h"
#include "ResultadoEstudio.h"
#include "Subgrupos.h"

#include <QString>
#include <QStringList>

namespace kem {

// Grid of the stability study: one row per dated subgroup (rows 0..g - 1) and columns 0..8: the
// subgroup number, its date, the readings of trials 1..5, the subgroup average and range.
namespace estab {
constexpr int kColNumero = 0;
constexpr int kColFecha = 1;
constexpr int kColIntento1 = 2; // trials 1..5 in columns 2..6
constexpr int kColMedia = 7;
constexpr int kColRango = 8;
constexpr int kMinMuestras = 1, kMaxMuestras = 25, kMinIntentos = 2, kMaxIntentos = 5;
} // namespace estab

// Column names of subgroup s: its date ("STABFEC" + two digits) and its reading of trial j
// ("STAB" + two digits + trial).
QString CampoFechaEstab(int muestra);
QString CampoLecturaEstab(int muestra, int intento);

// The grid design: g subgroups (the parts count) of m trials (the trials count), one operator.
// The date column holds a date typed in any form LeeFecha reads; the readings of trials beyond m
// stay in the array, hidden; rows beyond g are removed.
class DisenoEstabilidad : public DisenoSubgrupos
{
public:
    DisenoEstabilidad() : DisenoSubgrupos(estab::kColIntento1) {}
    QVector<ColumnaRejilla> Columnas() const override;
    // The date column as well as the trials counted.
    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override;
    // The date column takes a date or nothing; the reading columns a number.
    bool ColumnaDeTexto(int col) const override { return col == estab::kColFecha; }
    bool TextoAceptable(int fila, int col, const QString& texto) const override;
    QString Rechazo(int fila, int col, const QString& texto) const override;

    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override;
    // Subgroups 1..g: the date (null when blank) and trials 1..m (null when blank or unusable).
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& cuentas) const override;
    // The subgroup dates are stored as dates, not numbers.
    bool CampoTexto(const QString& campo) const override;
};

// The computation behind Recalcular: reads g (Text1(15)), m (Text1(16)), the tolerance (7) and the
// decimals (18); the array must be laid out for g subgroups. Writes the dates in the program's date
// format, the readings in F1, the subgroup averages and ranges back into the grid, and fills the
// control limits of both charts, their verdicts (lblXDiag, lblRDiag, with colours), sigma = Rbar / d2
// and its per cent of the tolerance (STABVEERR; null when the tolerance is not a number above 0).
ResultadoEstudio CalculaEstabilidad(ArregloCeldas& celdas, const EntradaHoja& entrada,
                                    const Criterios* criterios, const QString& base);

// Control names of the result texts, readings tab then results tab (for windows and kemcalc).
QStringList EtiquetasEstabilidad();

} // namespace kem
