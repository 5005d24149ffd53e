// The attribute risk-analysis method as a row of the method table: its header, grid design and
// computation.
#include "DefinicionEstudio.h"
#include "Metodos.h"
#include "RiesgoAtributos.h"
#include "Textos.h"

namespace kem {

namespace {

using namespace ra;

constexpr quint32 kNegro = 0x000000, kAzul = 0x0000FF;

// Grid design of the risk-analysis worksheet. It remembers the operator, trial and part counts the
// array was last laid out for, because AjustaTablaRiesgo needs the old layout and the reading
// loads and saves work on it.
class DisenoRiesgo : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override
    {
        QVector<ColumnaRejilla> c{{QString(), 0}, {QStringLiteral("Op"), 720}, {QStringLiteral("I"), 270}};
        for (int p = 1; p <= kMaxPartes; ++p)
            c.append({QString::number(p), 870});
        return c;
    }
    int ColumnasFijas() const override { return kColParte1; }
    QVector<int> ColumnasOcultas() const override { return {kColLetra}; }
    // Width of the frozen columns: Op and I (720 + 270, the hidden letter column counting 0) plus
    // 60.
    int AnchoIzquierdaTwips() const override { return 720 + 270 + 60; }

    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja& c) override
    {
        DimensionaTablaRiesgo(celdas, c.operadores, c.intentos);
        n_ = c.operadores;
        t_ = c.intentos;
        p_ = c.partes;
    }
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja& c) override
    {
        // n_ and t_ still describe the current layout at this point; the part count is not passed
        // to the adjustment, only recorded afterwards.
        AjustaTablaRiesgo(celdas, n_, t_, c.operadores, c.intentos);
        n_ = c.operadores;
        t_ = c.intentos;
        p_ = c.partes;
    }
    CuentasHoja Dispuestas() const override { return {n_, p_, t_}; }

    // Decisions, reference decisions and values; never the separators nor the codes.
    bool Editable(const ArregloCeldas& celdas, int fila, int col) const override
    {
        // Editability rests on the trial cell alone: any row with a nonblank trial label is
        // editable in the part columns, so the layout must leave that cell blank on separator and
        // code rows.
        return col >= kColParte1 && col <= kColUltima && !celdas.Celda(fila, kColIntento).isEmpty();
    }
    quint32 Color(const ArregloCeldas& celdas, int fila, int, const ResultadoEstudio&) const override
    {
        const QString t = celdas.Celda(fila, kColIntento);
        // Rows labelled 1, 2, 3, R or V draw blue and every other row black; the column is not
        // looked at.
        return t == u"1" || t == u"2" || t == u"3" || t == u"R" || t == u"V" ? kAzul : kNegro;
    }
    bool ColumnaVisible(int col, const CuentasHoja& usadas) const override
    {
        const int p = col - kColParte1 + 1;
        // Example: the first part column gives p = 1; the columns before it give p below 1 and
        // always show; with 20 parts used, part 21's column hides.
        return p < 1 || p <= usadas.partes;
    }

    QPoint CeldaDePaso(const PasoLectura& p) const override
    {
        // The row comes from the trial count of the layout, so Dimensiona or Ajusta must have run
        // first.
        return {FilaDecisionRiesgo(p.operador, p.intento, t_), kColParte1 + p.parte - 1};
    }
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override
    {
        CargaTablaRiesgo(celdas, n_, t_, p_, campo);
    }
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja& c) const override
    {
        // Operators and trials come from the layout, the number of parts from the counts given.
        return CamposTablaRiesgo(celdas, n_, t_, c.partes);
    }
    bool CampoTexto(const QString& campo) const override
    {
        // Columns starting ESTUAC, in any case, are the text columns of this method.
        return campo.startsWith(QLatin1String("ESTUAC"), Qt::CaseInsensitive);
    }

private:
    // These minima stand until the first Dimensiona.
    int n_ = kMinOperadores, t_ = kMinIntentos, p_ = kMinPartes;
};

ResultadoEstudio CalculaRiesgo(ArregloCeldas& celdas, const EntradaHoja& e, const Criterios* criterios,
                               const QString&)
{
    // Entries 14, 15 and 16 give operators, parts and trials, 7 the tolerance and 18 the decimals;
    // the n sigma of entry 8 is not passed.
    const EntradaRiesgo entrada{e.Texto(14), e.Texto(15), e.Texto(16), e.Texto(7), e.Texto(18), e.rutaConfig};
    return ResultadoEstudioRiesgo(RecalculaRiesgo(celdas, entrada, criterios));
}

} // namespace

MetodoEstudio MetodoRiesgo()
{
    MetodoEstudio m =
        FilaEstudios("AR", "KemEstuAHT", "OpAtrRisk", 1, QStringLiteral("Métodos de Análisis de Riesgo"),
                     "attributes risk analysis");
    m.definicion = [] {
        DefinicionHoja d = DefinicionEstudioRR(QStringLiteral("KemEstuAHT"), QStringLiteral("AR"), 33);
        d.pestanas = {{RolPestana::Cabecera, 21}, {RolPestana::Lecturas, 22}, {RolPestana::Resultados, 23}};
        // Entry 8 (n sigma) is fixed at 6.0 and locked, operators and trials default to 3, parts
        // to 50.
        for (CampoCabecera& c : d.cabecera) {
            if (c.indice == 8) {
                c.omision = QStringLiteral("6.0");
                c.bloqueado = true;
            } else if (c.indice == 14 || c.indice == 16) {
                c.omision = QStringLiteral("3");
            } else if (c.indice == 15) {
                c.omision = QStringLiteral("50");
            }
        }
        d.cuentas = {{14, kMinOperadores, kMaxOperadores, kMinOperadores, kMaxOperadores,
                      QStringLiteral("appraisers")},
                     {15, kMinPartes, kMaxPartes, kMinPartes, kMaxPartes, QStringLiteral("parts")},
                     {16, kMinIntentos, kMaxIntentos, kMinIntentos, kMaxIntentos, QStringLiteral("trials")},
                     {18, 0, 0, 0, 6, QStringLiteral("decimals")}};
        // The fixed n sigma takes no part in the computation.
        d.divisores = {{7, QStringLiteral("tolerance")}};
        // Landscape only: header and results side by side, the grid across the page under them.
        d.pagina = {12600, 6900, 660, 390, 1.02, 1.1, 0.95, 0.562};
        d.impresion.elecciones = {3};
        // The title is two text entries joined by a full stop and a space, closed with a full
        // stop.
        d.impresion.titulo = Texto(9, 49) + QStringLiteral(". ") + Texto(23, 15) + u'.';
        return d;
    };
    m.diseno = [] { return std::make_unique<DisenoRiesgo>(); };
    m.calcula = &CalculaRiesgo;
    return m;
}

} // namespace kem
