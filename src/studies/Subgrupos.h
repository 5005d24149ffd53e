#pragma once

#include "ArregloCeldas.h"
#include "DisenoRejilla.h"
#include "Lienzo.h"
#include "PiezasHoja.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <QString>
#include <QVector>

namespace kem {

// Readings of one part in subgroups, one subgroup a row of the grid with its trials in consecutive
// columns (bias by the control-chart method, stability), with their averages and ranges.
struct Subgrupos
{
    int g = 0, m = 0;
    QVector<QVector<double>> x; // [s][j]; 0 where the cell is not a number
    QVector<bool> completa;     // every reading of the subgroup is a number
    QVector<double> media, rango;
    double granMedia = 0, rangoMedio = 0;
    bool Completas() const { return !completa.contains(false); }
};

// A grid of subgroups: row s - 1 is subgroup s (1..25), numbered in column 0; its trials 1..5 from
// column 'primera', then its average and range. The counts are the parts (g) and trials (m) of
// one operator. Rows are added or removed at the end; readings of trials beyond m stay, hidden.
class DisenoSubgrupos : public DisenoRejilla
{
public:
    static constexpr int kMaxMuestras = 25, kMinIntentos = 2, kMaxIntentos = 5;

    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 480; }
    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas) override;
    CuentasHoja Dispuestas() const override { return {1, g_, m_}; }
    // The trials counted; blue up to the average, black from it.
    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override;
    quint32 Color(const ArregloCeldas& celdas, int fila, int col, const ResultadoEstudio& r) const override;
    bool ColumnaVisible(int col, const CuentasHoja& usadas) const override;
    // Subgroup by subgroup: the step's part is the subgroup, its trial the column.
    QPoint CeldaDePaso(const PasoLectura& paso) const override;

protected:
    explicit DisenoSubgrupos(int primera) : primera_(primera) {}
    int ColMedia() const { return primera_ + kMaxIntentos; }
    int ColRango() const { return primera_ + kMaxIntentos + 1; }
    int Primera() const { return primera_; }
    int g_ = 0, m_ = 0;

private:
    int primera_;
};

// Reads g subgroups of m trials from column 'primera' of rows 0..g - 1; each blank or unusable cell
// is named by 'nombre'(subgroup, trial), both from 1, in r's lists. Ranges run from -1e30 and 1e30.
Subgrupos LeeSubgrupos(const ArregloCeldas& celdas, int g, int m, int primera,
                       const std::function<QString(int, int)>& nombre, ResultadoEstudio& r);

// Writes each reading that is a number back in f1 (a text that is not a number stays for the user to
// fix), and the average in f2 and the range in f1 of every complete subgroup (blank otherwise).
void EscribeSubgrupos(ArregloCeldas& celdas, const Subgrupos& s, int primera, int colMedia, int colRango,
                      const QString& f1, const QString& f2);

// The decimals of Text1(18) clamped to 1..6, with the correction noted in r.
int DecimalesDeEntrada(const EntradaHoja& entrada, ResultadoEstudio& r);

// The X-R chart of the subgroups, from the averages and ranges the grid shows (columns colMedia and
// colRango); nothing while the last computation had no averages ("media" among its values).
bool DibujaXRDeSubgrupos(LienzoGraf& l, const DatosGrafica& g, int colMedia, int colRango,
                         const QString& titulo, double yRotulos = 276);

} // namespace kem
