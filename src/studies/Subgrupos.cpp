/*
 * Lays out a grid of subgroups and turns its readings into subgroup averages and ranges.
 * Dimensiona sizes the array and hands over to Ajusta, which fixes the row count and stores g_ and
 * m_; Editable and Dispuestas then follow those counts. LeeSubgrupos reads the readings and lists
 * blank or unusable cells. EscribeSubgrupos writes the formatted readings, averages and ranges
 * back. DibujaXRDeSubgrupos charts whatever averages and ranges that write left in the grid.
 */
#include "Subgrupos.h"

#include "Formatos.h"
#include "GraficaXR.h"
#include "Hoja.h"

#include <algorithm>

namespace kem {

void DisenoSubgrupos::Dimensiona(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    // Rows 0..g - 1, with g clamped to 1..25 (30 parts give 25 rows), and columns 0 through the
    // range column at primera + 6.
    celdas.Dimensiona(0, std::clamp(cuentas.partes, 1, kMaxMuestras) - 1, 0, ColRango());
    Ajusta(celdas, cuentas);
}

void DisenoSubgrupos::Ajusta(ArregloCeldas& celdas, const CuentasHoja& cuentas)
{
    const int g = std::clamp(cuentas.partes, 1, kMaxMuestras);
    // Rows change only at the end, so the readings of the first subgroups survive; going from 8
    // rows to 5 removes the last 3.
    if (celdas.Filas() < g)
        celdas.InsertaFilas(celdas.FilaMax() + 1, g - celdas.Filas());
    else if (celdas.Filas() > g)
        celdas.EliminaFilas(celdas.FilaMin() + g, celdas.Filas() - g);
    g_ = g;
    // m is clamped apart from the columns, so all five trial columns stay in the array whatever m
    // is.
    m_ = std::clamp(cuentas.intentos, kMinIntentos, kMaxIntentos);
    // Renumbers every row, since rows may just have been added.
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax(); ++f)
        celdas.PonCelda(f, 0, QString::number(f - celdas.FilaMin() + 1));
}

bool DisenoSubgrupos::Editable(const ArregloCeldas&, int, int col) const
{
    // Only the first m trial columns are editable; with primera 1 and m 3 that is columns 1..3.
    return col >= primera_ && col < primera_ + m_;
}

quint32 DisenoSubgrupos::Color(const ArregloCeldas&, int, int col, const ResultadoEstudio&) const
{
    return col < ColMedia() ? 0x0000FF : 0x000000;
}

bool DisenoSubgrupos::ColumnaVisible(int col, const CuentasHoja& usadas) const
{
    const int j = col - primera_ + 1;
    // j is the trial number of the column. Columns before the first trial (j < 1) and the average
    // and range (j > 5) always show, while trial columns show only up to the trials used; with
    // primera 1, column 4 is trial 4 and hides when 3 trials are used.
    return j < 1 || j > kMaxIntentos || j <= usadas.intentos;
}

QPoint DisenoSubgrupos::CeldaDePaso(const PasoLectura& paso) const
{
    // Row first, then column: part 3, trial 2 with primera 1 gives row 2, column 2.
    return {paso.parte - 1, primera_ + paso.intento - 1};
}

Subgrupos LeeSubgrupos(const ArregloCeldas& celdas, int g, int m, int primera,
                       const std::function<QString(int, int)>& nombre, ResultadoEstudio& r)
{
    Subgrupos s;
    s.g = g;
    s.m = m;
    s.x = QVector<QVector<double>>(g, QVector<double>(m));
    s.completa = QVector<bool>(g, true);
    s.media = s.rango = QVector<double>(g);
    double sumaMedias = 0, sumaRangos = 0;
    for (int i = 0; i < g; ++i) {
        // The extreme starting values let the first reading set both the largest and the smallest.
        double suma = 0, mayor = -1e30, menor = 1e30;
        for (int j = 0; j < m; ++j) {
            ClaseLectura clase = ClaseLectura::Vacia;
            const double v = LeeLectura(celdas.Celda(celdas.FilaMin() + i, primera + j), clase);
            if (clase == ClaseLectura::Vacia)
                r.lecturasVacias << nombre(i + 1, j + 1);
            else if (clase != ClaseLectura::Numero)
                r.lecturasNoNumericas << nombre(i + 1, j + 1);
            if (clase != ClaseLectura::Numero)
                s.completa[i] = false;
            // A reading that is not a number counts as 0 in the sum and the range, so its subgroup
            // is marked incomplete.
            s.x[i][j] = clase == ClaseLectura::Numero ? v : 0;
            suma += s.x[i][j];
            mayor = std::max(mayor, s.x[i][j]);
            menor = std::min(menor, s.x[i][j]);
        }
        // The divisor stays m even for an incomplete subgroup: readings 2, 4 and a blank give 2,
        // 4, 0, average 2 and range 4.
        s.media[i] = suma / m;
        s.rango[i] = mayor - menor;
        sumaMedias += s.media[i];
        sumaRangos += s.rango[i];
    }
    // The grand average and the average range include incomplete subgroups.
    s.granMedia = sumaMedias / g;
    s.rangoMedio = sumaRangos / g;
    return s;
}

void EscribeSubgrupos(ArregloCeldas& celdas, const Subgrupos& s, int primera, int colMedia, int colRango,
                      const QString& f1, const QString& f2)
{
    for (int i = 0; i < s.g; ++i) {
        const int f = celdas.FilaMin() + i;
        for (int j = 0; j < s.m; ++j) {
            ClaseLectura clase = ClaseLectura::Vacia;
            // Re-reads the cell so that only cells holding numbers are reformatted.
            LeeLectura(celdas.Celda(f, primera + j), clase);
            if (clase == ClaseLectura::Numero)
                celdas.PonCelda(f, primera + j, FormatoNumero(s.x[i][j], f1));
        }
        celdas.PonCelda(f, colMedia, s.completa[i] ? FormatoNumero(s.media[i], f2) : QString());
        celdas.PonCelda(f, colRango, s.completa[i] ? FormatoNumero(s.rango[i], f1) : QString());
    }
}

int DecimalesDeEntrada(const EntradaHoja& entrada, ResultadoEstudio& r)
{
    QString texto = entrada.Texto(18);
    const int d = LimitaDecimales(texto);
    r.decimales = d;
    // LimitaDecimales may rewrite the text; any change from what was typed is noted as a
    // correction.
    if (texto != entrada.Texto(18))
        r.decimalesCorregidos = texto;
    return d;
}

bool DibujaXRDeSubgrupos(LienzoGraf& l, const DatosGrafica& g, int colMedia, int colRango,
                         const QString& titulo, double yRotulos)
{
    const ResultadoEstudio& r = *g.resultado;
    // No chart without the grid, or before a computation has left its average.
    if (!g.celdas || !r.valores.contains(QStringLiteral("media")))
        return false;
    const ArregloCeldas& c = *g.celdas;
    const int s = r.cuentas.partes;
    // The grid must hold a row for each part and reach both columns.
    if (s < 1 || c.Filas() < s || c.ColMax() < std::max(colMedia, colRango))
        return false;
    SerieXR serie;
    serie.color = kColSerieAnova1;
    for (int i = 0; i < s; ++i) {
        serie.medias.append(ValCelda(c.Celda(c.FilaMin() + i, colMedia)));
        serie.rangos.append(ValCelda(c.Celda(c.FilaMin() + i, colRango)));
    }
    DatosGraficaXR xr;
    xr.series = {serie};
    // The trials count is the subgroup size, and the decimals are kept within 1..6.
    xr.subgrupo = r.cuentas.intentos;
    xr.decimales = std::clamp(r.decimales, 1, 6);
    xr.yRotulos = yRotulos;
    xr.encabezado = g.encabezado;
    xr.encabezado.titulo = titulo;
    return DibujaGraficaXR(l, xr);
}

} // namespace kem
