// The three variables R&R methods as rows of the method table: their grid designs, the computations
// behind the frame's Recalcular and their charts.
#include "Anova.h"
#include "BloquesOperador.h"
#include "DefinicionEstudio.h"
#include "GraficasAnova.h"
#include "GraficasMR.h"
#include "GraficasRangos.h"
#include "MediasRangos.h"
#include "Metodos.h"
#include "Rangos.h"
#include "Textos.h"

namespace kem {

namespace {

constexpr quint32 kNegro = 0x000000, kAzul = 0x0000FF, kRojo = 0xFF0000;

// Columns of the variables grids: the operator letter (hidden), "Op", "I", the ten parts and, when
// given, the row statistic.
QVector<ColumnaRejilla> ColumnasRR(const QString* ultima)
{
    QVector<ColumnaRejilla> c{{QString(), 0}, {QStringLiteral("Op"), 390}, {QStringLiteral("I"), 270}};
    for (int p = 1; p <= bloques::kMaxPartes; ++p)
        c.append({QString::number(p), 1050});
    if (ultima)
        c.append({*ultima, 1200});
    return c;
}

bool ParteVisible(int col, const CuentasHoja& usadas)
{
    // p is the 1-based part number of the column. Columns left of the parts (p < 1) and right of
    // them (the statistic) are always visible. A part column is visible only up to usadas.partes,
    // so with 5 parts in use, the column kColParte1 + 5 gives p = 6 and is hidden.
    const int p = col - bloques::kColParte1 + 1;
    return p < 1 || p > bloques::kMaxPartes || p <= usadas.partes;
}

// Operator blocks of T trials with result rows (average-and-range, ANOVA).
class DisenoBloquesRR : public DisenoRejilla
{
public:
    // entradaUltima_ picks the section-9 text that heads the statistic column, and rangosEnRojo_
    // turns on the red range cells in Color.
    DisenoBloquesRR(DisenoBloques d, int entradaUltima, bool rangosEnRojo)
        : d_(std::move(d)), entradaUltima_(entradaUltima), rangosEnRojo_(rangosEnRojo)
    {
    }

    QVector<ColumnaRejilla> Columnas() const override
    {
        const QString ultima = Texto(9, entradaUltima_);
        return ColumnasRR(&ultima);
    }
    int ColumnasFijas() const override { return bloques::kColParte1; }
    QVector<int> ColumnasOcultas() const override { return {bloques::kColLetra}; }
    int AnchoIzquierdaTwips() const override { return 390 + 270 + 60; }

    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& c) override
    {
        // The counts are kept here so that Ajusta, Dispuestas, CeldaDePaso and the load and save
        // calls work on the shape that was actually built. Dimensiona must therefore run before
        // any of them.
        DimensionaBloques(celdas, d_, c.operadores, c.intentos);
        n_ = c.operadores;
        t_ = c.intentos;
    }
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja& c) override
    {
        // The counts from the last Dimensiona are passed as the current shape and c's counts as
        // the new one; n_ and t_ are not updated here.
        AjustaBloques(celdas, d_, n_, t_, c.operadores, c.intentos);
    }
    CuentasHoja Dispuestas() const override { return {n_, 0, t_}; }

    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override
    {
        // Every column but the statistic column is editable, but only on rows whose trial cell has
        // a label; rows without one are closed.
        return col < celdas.ColMax() && !celdas.Celda(fila, bloques::kColIntento).isEmpty();
    }
    quint32 Color(const ArregloCeldas& celdas, int fila, int col, const ResultadoEstudio& r) const override
    {
        if (col == celdas.ColMax())
            return kNegro;
        // On a row labelled "R…", a cell turns red only when its value is a number and is above
        // UCLR. An empty cell, or a missing UCLR because the results could not be computed, stays
        // black. For example, with UCLR 0.5, a cell holding 0.62 is red.
        if (rangosEnRojo_ && celdas.Celda(fila, bloques::kColRotulo).startsWith(u'R')) {
            bool ok = false;
            const double v = celdas.Celda(fila, col).toDouble(&ok);
            const auto uclr = r.valores.constFind(QStringLiteral("UCLR"));
            return ok && uclr != r.valores.cend() && v > *uclr ? kRojo : kNegro;
        }
        const QString t = celdas.Celda(fila, bloques::kColIntento);
        // Outside range rows, only rows whose trial label is "1", "2" or "3" are blue; every other
        // row is black.
        return t == u"1" || t == u"2" || t == u"3" ? kAzul : kNegro;
    }
    bool ColumnaVisible(int col, const CuentasHoja& usadas) const override
    {
        return ParteVisible(col, usadas);
    }

    QPoint CeldaDePaso(const PasoLectura& p) const override
    {
        return {FilaLecturaBloques(d_, p.operador, p.intento, t_), bloques::kColParte1 + p.parte - 1};
    }
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override
    {
        CargaLecturasBloques(celdas, d_, n_, t_, campo);
    }
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& c) const override
    {
        // The operator and trial counts come from the last Dimensiona, but the part count comes
        // from the counts passed in.
        return CamposLecturasBloques(celdas, n_, c.partes, t_);
    }

private:
    DisenoBloques d_;
    int entradaUltima_;
    bool rangosEnRojo_;
    int n_ = 0, t_ = 0;
};

// One reading row per operator, then the part averages and ranges (range method).
class DisenoRangos : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override { return ColumnasRR(nullptr); }
    int ColumnasFijas() const override { return rg::kColParte1; }
    QVector<int> ColumnasOcultas() const override { return {rg::kColLetra}; }
    int AnchoIzquierdaTwips() const override { return 390 + 270; }

    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& c) override
    {
        DimensionaTablaRangos(celdas, c.operadores);
        n_ = c.operadores;
    }
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja& c) override
    {
        AjustaTablaRangos(celdas, n_, c.operadores);
    }
    CuentasHoja Dispuestas() const override { return {n_, 0, 1}; }

    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override
    {
        // Only the part columns of reading rows, those with a trial label, can be edited.
        return col >= rg::kColParte1 && col <= rg::kColUltima &&
               !celdas.Celda(fila, rg::kColIntento).isEmpty();
    }
    quint32 Color(const ArregloCeldas& celdas, int fila, int, const ResultadoEstudio&) const override
    {
        return celdas.Celda(fila, rg::kColIntento).isEmpty() ? kNegro : kAzul;
    }
    bool ColumnaVisible(int col, const CuentasHoja& usadas) const override
    {
        return ParteVisible(col, usadas);
    }

    QPoint CeldaDePaso(const PasoLectura& p) const override
    {
        return {FilaLecturaRangos(p.operador), rg::kColParte1 + p.parte - 1};
    }
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override
    {
        CargaLecturasRangos(celdas, n_, campo);
    }
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& c) const override
    {
        return CamposLecturasRangos(celdas, n_, c.partes);
    }

private:
    int n_ = 0;
};

// What every variables chart reads from the frame's data; no grid, so no chart, when the results
// cannot be computed (the grid then has empty cells where a reading is missing).
template <class D> D DatosDe(const DatosGrafica& g)
{
    D d;
    // g.resultado is dereferenced without a check, so callers must pass a result. The cells are
    // handed over only when the results are computable.
    d.celdas = g.resultado->calculable ? g.celdas : nullptr;
    d.operadores = g.resultado->cuentas.operadores;
    d.partes = g.resultado->cuentas.partes;
    // Compiled only for chart data types that have an intentos member; for other types the line
    // does not exist.
    if constexpr (requires { d.intentos; })
        d.intentos = g.resultado->cuentas.intentos;
    d.decimales = g.resultado->decimales;
    d.encabezado = g.encabezado;
    return d;
}

// The fields every variables computation shares.
template <class R> ResultadoEstudio Comun(const R& r, int intentos)
{
    ResultadoEstudio s;
    // Trials are passed in separately rather than read from r: the range method always reports 1.
    s.cuentas = {r.operadores, r.partes, intentos};
    s.decimales = r.decimales;
    s.decimalesCorregidos = r.decimalesCorregidos;
    s.lecturasVacias = r.lecturasVacias;
    s.lecturasNoNumericas = r.lecturasNoNumericas;
    s.calculable = r.calculable;
    s.etiquetas = r.etiquetas;
    return s;
}

// The saved percentages; null when the results cannot be computed or the list is empty.
CamposRegistro Porcentajes(const QStringList& p, bool calculable)
{
    // Index 0 goes to ESTUVEERR, 1 to ESTUVOERR and 2 to ESTURRERR. With p = {"12.3"} and
    // computable results, only ESTUVEERR gets "12.3" and the other two are null.
    auto valor = [&](int i) { return calculable && i < p.size() ? QVariant(p[i]) : QVariant(); };
    return {{QStringLiteral("ESTUVEERR"), valor(0)},
            {QStringLiteral("ESTUVOERR"), valor(1)},
            {QStringLiteral("ESTURRERR"), valor(2)}};
}

ResultadoEstudio CalculaMR(ArregloCeldas& celdas, const EntradaHoja& e, const Criterios* criterios,
                           const QString& base)
{
    // Aggregate initialisation, so these entry texts (14, 15, 16, 7, 8, 18) must stay in the order
    // of EntradaMR's members.
    const EntradaMR entrada{e.Texto(14), e.Texto(15), e.Texto(16), e.Texto(7), e.Texto(8), e.Texto(18)};
    const ResultadoMR r = RecalculaMR(celdas, entrada, criterios);
    ResultadoEstudio s = Comun(r, r.intentos);
    s.fondos = {{QStringLiteral("lblKemTol"), r.colorKemTol}, {QStringLiteral("lblKemVar"), r.colorKemVar}};
    // The lblLC text turns red when lcRojo is set; otherwise it is black.
    s.colorTexto = {{QStringLiteral("lblLC"), r.lcRojo ? kRojo : kNegro}};
    s.colorDiagnostico = r.colorDiagnostico;
    // No limit to colour the ranges against when the results cannot be computed.
    if (r.calculable)
        s.valores = {{QStringLiteral("UCLR"), r.limiteRangos}};
    // Only this method uses the base argument, which is passed on to choose the saved percentages.
    s.guardados = Porcentajes(PorcentajesGuardadosMR(r, base), r.calculable);
    return s;
}

ResultadoEstudio CalculaAnova(ArregloCeldas& celdas, const EntradaHoja& e, const Criterios* criterios,
                              const QString&)
{
    // Entry 7, the tolerance, is not passed in; the definition below keeps the tolerance only as a
    // stored field.
    const EntradaAnova entrada{e.Texto(14), e.Texto(15), e.Texto(16), e.Texto(8), e.Texto(18)};
    const ResultadoAnova r = RecalculaAnova(celdas, entrada, criterios);
    ResultadoEstudio s = Comun(r, r.intentos);
    s.avisos = AvisosDeTextos(r.avisos, true); // the F table's, under its own name
    s.fondos = {{ControlAnova("lblPV", kCompRyR), r.colorRyR}};
    s.colorDiagnostico = r.colorDiagnostico;
    s.guardados = Porcentajes(PorcentajesGuardadosAnova(r), r.calculable);
    // The interaction flag reaches the frame as 1.0 or 0.0.
    s.valores = {{QStringLiteral("interaccion"), r.interaccion ? 1.0 : 0.0}};
    return s;
}

ResultadoEstudio CalculaRangos(ArregloCeldas& celdas, const EntradaHoja& e, const Criterios* criterios,
                               const QString&)
{
    // There is no entry 16 because this method has no trials field.
    const EntradaRangos entrada{e.Texto(14), e.Texto(15), e.Texto(7), e.Texto(8), e.Texto(18)};
    const ResultadoRangos r = RecalculaRangos(celdas, entrada, criterios);
    ResultadoEstudio s = Comun(r, 1);
    s.fondos = {{QStringLiteral("lblKem"), r.colorKem}};
    s.colorDiagnostico = r.colorKem;
    // One trial; the range method stores %GRR only.
    s.guardados = {{QStringLiteral("ESTUNINTE"), 1},
                   {QStringLiteral("ESTUVEERR"), 0.0},
                   {QStringLiteral("ESTUVOERR"), 0.0},
                   {QStringLiteral("ESTURRERR"), r.calculable && r.conPorcentaje
                                                     ? QVariant(r.etiquetas.value(QStringLiteral("lblKem")))
                                                     : QVariant()}};
    return s;
}

// Paired by index with the chart names in MetodoMediasRangos; QStringList::value returns an empty
// string for any index past the sixth.
const QStringList kProcedimientosMR = {QStringLiteral("StackProc"),    QStringLiteral("GVarProc"),
                                       QStringLiteral("RunChartProc"), QStringLiteral("ScatterProc"),
                                       QStringLiteral("WhiskerProc"),  QStringLiteral("ErrorProc")};

} // namespace

MetodoEstudio MetodoRangos()
{
    MetodoEstudio m = FilaEstudios("C", "KemEstuC", "OpCorto", 0, QStringLiteral("Método Corto o de Rangos."),
                                   "range method");
    m.ceroSinColor = true;
    m.definicion = [] {
        // Starts from the shared R&R definition with section 26, then changes the header and
        // counts below.
        DefinicionHoja d = DefinicionEstudioRR(QStringLiteral("KemEstuC"), QStringLiteral("C"), 26);
        d.juegoColor = 1;
        d.pagina = {9600, 6000, 480, 600, 1.477, 1.6, 0.79, 0.79};
        d.impresion.cajasVertical = true;
        // The tolerance box takes the process variation; there is no trials field.
        d.cabecera.removeIf([](const CampoCabecera& c) { return c.indice == 16; });
        for (CampoCabecera& c : d.cabecera)
            if (c.indice == 7)
                c.entrada = 28;
        // The trials entry stays only to keep the decimals on spin bar 4; operators go up to 5.
        d.cuentas = {{14, 1, 5, 1, 5, QStringLiteral("operators")},
                     {15, 1, 10, 1, 10, QStringLiteral("parts")},
                     {16, 0, 0, 0, 0, {}},
                     {18, 0, 6, 0, 6, {}}};
        // The tolerance box, which holds the process variation here, and n sigma are both
        // registered as divisors.
        d.divisores = {{7, QStringLiteral("process variation")}, {8, QStringLiteral("n sigma")}};
        return d;
    };
    m.diseno = [] { return std::make_unique<DisenoRangos>(); };
    m.calcula = &CalculaRangos;
    m.graficas = {{kGraficaRangos, {}, [](LienzoGraf& l, const DatosGrafica& g) {
                       return GVarProcRangos(l, DatosDe<DatosGraficaRangos>(g));
                   }}};
    return m;
}

MetodoEstudio MetodoMediasRangos()
{
    MetodoEstudio m =
        FilaEstudios("L", "KemEstuL", "OpLargo", 0, QStringLiteral("Método Largo o de Medias y Rangos."),
                     "average-and-range method");
    m.porOmision = true;
    m.definicion = [] { return DefinicionEstudioRR(QStringLiteral("KemEstuL"), QStringLiteral("L"), 33); };
    // Entry 74 heads the statistic column, and range cells above UCLR turn red.
    m.diseno = [] { return std::make_unique<DisenoBloquesRR>(DisenoMR(), 74, true); };
    m.calcula = &CalculaMR;
    const QStringList nombres = NombresGraficasMR();
    // Each chart name gets its own entry; the lambda captures i by value, so each entry draws its
    // own GraficaMR(i) rather than the loop's final index.
    for (int i = 0; i < nombres.size(); ++i)
        m.graficas.append(
            {nombres[i], {kProcedimientosMR.value(i)}, [i](LienzoGraf& l, const DatosGrafica& g) {
                 return DibujaGraficaMR(l, GraficaMR(i), DatosDe<DatosGraficaMR>(g));
             }});
    // The chart shown by default is the one at the index of GraficaMR::PorOperador.
    m.graficaPorOmision = int(GraficaMR::PorOperador);
    return m;
}

MetodoEstudio MetodoAnova()
{
    MetodoEstudio m = FilaEstudios("A", "KemEstuA", "OpAnova", 0,
                                   QStringLiteral("Método ANOVA o de Análisis de Varianza."), "ANOVA method");
    m.definicion = [] {
        DefinicionHoja d = DefinicionEstudioRR(QStringLiteral("KemEstuA"), QStringLiteral("A"), 50);
        // The tolerance is kept but takes no part in the computation.
        d.divisores = {{8, QStringLiteral("n sigma")}};
        d.pagina = {9600, 6000, 480, 600, 1.354, 1.5, 0.75, 0.75};
        d.impresion.cajasVertical = true;
        return d;
    };
    // Entry 81 heads the statistic column. With no red ranges, Color colours cells by their trial
    // label alone.
    m.diseno = [] { return std::make_unique<DisenoBloquesRR>(DisenoAnova(), 81, false); };
    m.calcula = &CalculaAnova;
    m.graficas = {{QStringLiteral("GVarProc"), {}, [](LienzoGraf& l, const DatosGrafica& g) {
                       return anova::GVarProc(l, DatosDe<DatosGraficaAnova>(g));
                   }}};
    return m;
}

} // namespace kem
