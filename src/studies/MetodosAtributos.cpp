// The short and analytic attribute methods as rows of the method table: their grids, the
// computations behind the frame's Recalcular and the gauge performance curve.
#include "Atributos.h"
#include "DefinicionEstudio.h"
#include "GraficaCurvaAL.h"
#include "Metodos.h"
#include "Textos.h"

namespace kem {

namespace {

constexpr quint32 kNegro = 0x000000, kAzul = 0x0000FF;

// Twenty parts in rows, the four judgements and the agreement flag in columns.
class DisenoAC : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override
    {
        // The first column is "N", 840 wide, followed by five columns headed by texts 19 to 23 of
        // section 17, each 1620 wide: the four judgements and the agreement flag.
        QVector<ColumnaRejilla> c{{QStringLiteral("N"), 840}};
        for (int e = 19; e <= 23; ++e)
            c.append({Texto(17, e), 1620});
        return c;
    }
    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 855; }

    // The counts passed in are ignored, so the grid always gets the shape DimensionaAC gives it,
    // whatever the header or a stored record holds.
    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja&) override { DimensionaAC(celdas); }
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja&) override { NumeraMuestras(celdas, ac::kPartes); }
    // Reports 2 operators, ac::kPartes parts and 2 trials; CalculaAC reports the same counts in
    // its result, and the two must stay in step.
    CuentasHoja Dispuestas() const override { return {2, ac::kPartes, 2}; }

    bool Editable(const ArregloCeldas&, int, int col) const override
    {
        // Only the four judgement columns take input; the N column and the agreement column are
        // never editable.
        return col >= ac::kColJuicio1 && col <= ac::kColJuicio4;
    }
    // Only the keys "A" and "R" start an edit.
    bool EdicionPermitida(const ArregloCeldas& celdas, int fila, int col, const QString& tecla) const override
    {
        // The key test is added to Editable, so the N and agreement columns stay closed even to
        // "A" or "R".
        return Editable(celdas, fila, col) && (tecla == u"A" || tecla == u"R");
    }
    bool TextoAceptable(int, int col, const QString& texto) const override
    {
        // Text typed outside the judgement columns is always accepted; inside them, JuicioValido
        // decides.
        return col < ac::kColJuicio1 || col > ac::kColJuicio4 || JuicioValido(texto);
    }
    quint32 Color(const ArregloCeldas&, int, int col, const ResultadoEstudio&) const override
    {
        // The agreement column is drawn in kNegro; every other column, N included, is drawn in
        // kAzul.
        return col == ac::kColConcuerda ? kNegro : kAzul;
    }

    QPoint CeldaDePaso(const PasoLectura& p) const override
    {
        // The row is the part minus 1, and the column is operator × 2 + trial − 2: operator 1
        // trial 1 gives column 1, operator 1 trial 2 gives 2, operator 2 trial 1 gives 3, and
        // operator 2 trial 2 gives 4.
        return {p.parte - 1, p.operador * 2 + p.intento - 2};
    }
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override
    {
        CargaJuiciosAC(celdas, campo);
    }
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja&) const override
    {
        return CamposJuiciosAC(celdas);
    }
    // Tells the frame that this grid's readings are text judgements, not numbers.
    bool LecturasDeTexto() const override { return true; }
};

// Eight parts in rows: reference value, acceptances and the adjusted probability.
class DisenoAL : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override
    {
        QVector<ColumnaRejilla> c{{QStringLiteral("N"), 840}};
        // After "N" come three columns headed by texts 21 to 23 of section 18, each 2250 wide.
        for (int e = 21; e <= 23; ++e)
            c.append({Texto(18, e), 2250});
        return c;
    }
    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 855; }

    void Dimensiona(ArregloCeldas& celdas, const CuentasHoja&) override { DimensionaAL(celdas, true); }
    void Ajusta(ArregloCeldas& celdas, const CuentasHoja&) override { NumeraMuestras(celdas, al::kPartes); }
    // One operator, al::kPartes parts and al::kIntentos trials, the same counts CalculaAL puts in
    // its result.
    CuentasHoja Dispuestas() const override { return {1, al::kPartes, al::kIntentos}; }

    bool Editable(const ArregloCeldas&, int, int col) const override
    {
        // The probability column is never editable; only the reference and acceptance columns are.
        return col == al::kColReferencia || col == al::kColAceptaciones;
    }
    quint32 Color(const ArregloCeldas&, int, int col, const ResultadoEstudio&) const override
    {
        return col == al::kColProbabilidad ? kNegro : kAzul;
    }
    // The order goes down the reference values, then down the acceptances; a new study holds
    // zeros there, which wait for their value as blanks do.
    QPoint CeldaDePaso(const PasoLectura& p) const override
    {
        // Any trial number other than 1 lands in the acceptances column, so trial 2 of part 3 goes
        // to row 2 in that column.
        return {p.parte - 1, p.intento == 1 ? al::kColReferencia : al::kColAceptaciones};
    }
    bool PorLlenar(const ArregloCeldas& celdas, int fila, int col) const override
    {
        const QString t = celdas.Celda(fila, col).trimmed();
        bool ok = false;
        // The ok flag keeps text that is not a number from counting as zero: "0" and " 0.0 " still
        // wait for a value, "abc" parses to 0 with ok false and so counts as filled, and "" waits.
        return t.isEmpty() || (t.toDouble(&ok) == 0 && ok);
    }
    void CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const override
    {
        CargaLecturasAL(celdas, campo);
    }
    CamposRegistro CamposLecturas(const ArregloCeldas& celdas, const CuentasHoja&) const override
    {
        return CamposLecturasAL(celdas);
    }
};

ResultadoEstudio CalculaAC(ArregloCeldas& celdas, const EntradaHoja& e, const Criterios*, const QString&)
{
    // RecalculaAC takes the cells by non-const reference, so it can change the grid; its result is
    // then copied field by field into the frame's ResultadoEstudio.
    const ResultadoAC r = RecalculaAC(celdas);
    ResultadoEstudio s;
    s.cuentas = {2, ac::kPartes, 2};
    s.calculable = r.calculable;
    s.etiquetas = r.etiquetas;
    s.colorDiagnostico = r.colorDiagnostico;
    // The frame names the missing judgements as it names blank readings.
    s.lecturasVacias = r.vacias;
    // All invalid judgements go into one warning: text 30 of section 17, a line break, and then
    // their names joined by ", ".
    if (!r.invalidas.isEmpty())
        s.avisos << Texto(17, 30) + u'\n' + r.invalidas.join(QStringLiteral(", "));
    s.fondos = {{QStringLiteral("Diagnostico"), r.colorDiagnostico}};
    // The entry sheet plays no part in this method's computation.
    Q_UNUSED(e);
    // The counts are saved as the fixed strings "2", "20" and "2". ESTURRERR holds errorRR when
    // RecalculaAC produced one, and a null value otherwise.
    s.guardados = {{QStringLiteral("ESTUNOPER"), QStringLiteral("2")},
                   {QStringLiteral("ESTUNMUES"), QStringLiteral("20")},
                   {QStringLiteral("ESTUNINTE"), QStringLiteral("2")},
                   {QStringLiteral("ESTURRERR"), r.errorRR ? QVariant(*r.errorRR) : QVariant()}};
    return s;
}

ResultadoEstudio CalculaAL(ArregloCeldas& celdas, const EntradaHoja& e, const Criterios* criterios,
                           const QString&)
{
    EntradaAL entrada;
    entrada.tolerancia = e.Texto(7);
    // The configuration path is copied and the lambda captures it by value, so normInv keeps
    // working after e has gone.
    const QString ruta = e.rutaConfig;
    entrada.normInv = [ruta](double p) { return Stat_NormInv(p, ruta); };
    const ResultadoAL r = RecalculaAL(celdas, entrada, criterios);
    ResultadoEstudio s;
    s.cuentas = {1, al::kPartes, al::kIntentos};
    s.calculable = r.calculable;
    s.etiquetas = r.etiquetas;
    s.lecturasVacias = r.vacias;
    // Two reading cells per part, the reference and the acceptances, so this equals 2 ×
    // al::kPartes.
    s.celdasLectura = 2 * al::kPartes;
    s.lecturasNoNumericas = r.noNumericas;
    s.avisos = r.avisos;
    s.fondos = {{QStringLiteral("lblRepeTol"), r.colorRepeTol},
                {QStringLiteral("Diagnostico2"), r.colorDiagnostico2}};
    s.colorDiagnostico = r.colorDiagnostico;
    // Nothing is saved for what was not computed (a blank cell, no tolerance above 0).
    const bool hay = r.calculable && !r.porcentaje.isEmpty();
    const QVariant porcentaje = hay ? QVariant(r.porcentaje) : QVariant();
    // ESTUVEERR and ESTURRERR both receive the same percentage, and ESTUVOERR receives 0.0; all
    // three are null when nothing was computed.
    s.guardados = {{QStringLiteral("ESTUNOPER"), QStringLiteral("1")},
                   {QStringLiteral("ESTUNMUES"), QStringLiteral("8")},
                   {QStringLiteral("ESTUNINTE"), QStringLiteral("20")},
                   {QStringLiteral("ESTUVEERR"), porcentaje},
                   {QStringLiteral("ESTUVOERR"), hay ? QVariant(0.0) : QVariant()},
                   {QStringLiteral("ESTURRERR"), porcentaje}};
    // The curve is drawn with its limit, so only with a tolerance.
    s.valores = {{QStringLiteral("calculable"), r.calculable && r.conTolerancia ? 1.0 : 0.0},
                 {QStringLiteral("pendiente"), r.pendiente},
                 {QStringLiteral("ordenada"), r.ordenada},
                 {QStringLiteral("xt005"), r.xt005},
                 {QStringLiteral("xt05"), r.xt05},
                 {QStringLiteral("xt995"), r.xt995},
                 {QStringLiteral("limite"), r.limite}};
    return s;
}

bool DibujaCurvaAL(LienzoGraf& l, const DatosGrafica& g)
{
    DatosCurvaAL d;
    d.encabezado = g.encabezado;
    // QMap::value returns 0.0 for a missing key, so a result without "calculable" is treated like
    // one that cannot be computed; in that case only the header is drawn and the function returns
    // false.
    if (!g.resultado || !g.celdas || g.resultado->valores.value(QStringLiteral("calculable")) == 0) {
        CurvaDesempenoAL(l, d);
        return false;
    }
    const QMap<QString, double>& v = g.resultado->valores;
    // These values are the ones CalculaAL placed under the same keys.
    d.pendiente = v.value(QStringLiteral("pendiente"));
    d.ordenada = v.value(QStringLiteral("ordenada"));
    d.xt005 = v.value(QStringLiteral("xt005"));
    d.xt05 = v.value(QStringLiteral("xt05"));
    d.xt995 = v.value(QStringLiteral("xt995"));
    d.limite = v.value(QStringLiteral("limite"));
    const ArregloCeldas& c = *g.celdas;
    // When the grid is too small to hold every part and the probability column, the function
    // returns false without drawing anything at all.
    if (c.FilaMax() < al::kPartes - 1 || c.ColMax() < al::kColProbabilidad)
        return false;
    for (int p = 0; p < al::kPartes; ++p)
        d.puntos.append(
            {c.Celda(p, al::kColReferencia).toDouble(), c.Celda(p, al::kColProbabilidad).toDouble()});
    return CurvaDesempenoAL(l, d);
}

} // namespace

MetodoEstudio MetodoAtributosCorto()
{
    MetodoEstudio m = FilaEstudios("AC", "KemEstuAC", "OpAtrCorto", 1, QStringLiteral("Método Corto"),
                                   "attributes short method");
    m.ceroSinColor = true;
    m.definicion = [] {
        using L = LugarCampo;
        // Starts from the shared study-table definition and overrides only what this method
        // changes.
        DefinicionHoja d = DefinicionTablaEstudios();
        d.nombre = QStringLiteral("KemEstuAC");
        d.metodo = QStringLiteral("AC");
        d.seccion = 17;
        d.entradaTitulo = 13;
        d.entradaMetodo = 18;
        d.pestanas = {{RolPestana::Cabecera, 14}, {RolPestana::Lecturas, 15}, {RolPestana::Resultados, 16}};
        d.entradaFecha = 2;
        d.entradaInstr = 3;
        d.entradaCaptura = 17;
        d.cabecera = CamposIdentificacion();
        d.cabecera += {
            {14, 9, 1, QStringLiteral("2"), QStringLiteral("ESTUNOPER"), L::Derecha, true},
            {15, 10, 2, QStringLiteral("20"), QStringLiteral("ESTUNMUES"), L::Derecha, true},
            {16, 11, 1, QStringLiteral("2"), QStringLiteral("ESTUNINTE"), L::Derecha, true},
            {17, 12, 255, {}, QStringLiteral("ESTUOBSER"), L::Notas},
        };
        // Fixed counts: whatever a stored record says, the grid is 2 x 20 x 2.
        d.cuentas = {{14, 2, 2, 0, 0, QStringLiteral("operators")},
                     {15, 20, 20, 0, 0, QStringLiteral("parts")},
                     {16, 2, 2, 0, 0, QStringLiteral("trials")}};
        d.impresion.elecciones = {1};
        d.impresion.seccionTitulo = 17;
        d.impresion.entradaTitulo = 0;
        d.pagina = {9600, 6900, 480, 240, 1.05, 1.05, 1.03, 1.03};
        return d;
    };
    // Each call creates a new DisenoAC, so no two grids ever share a design object.
    m.diseno = [] { return std::make_unique<DisenoAC>(); };
    m.calcula = &CalculaAC;
    return m;
}

MetodoEstudio MetodoAtributosAnalitico()
{
    MetodoEstudio m = FilaEstudios("AL", "KemEstuAL", "OpAtrAnali", 1, QStringLiteral("Método Analítico"),
                                   "attributes analytic method");
    m.definicion = [] {
        using L = LugarCampo;
        DefinicionHoja d = DefinicionTablaEstudios();
        d.nombre = QStringLiteral("KemEstuAL");
        d.metodo = QStringLiteral("AL");
        d.seccion = 18;
        d.entradaTitulo = 15;
        d.entradaMetodo = 20;
        d.pestanas = {{RolPestana::Cabecera, 16},
                      {RolPestana::Lecturas, 17},
                      {RolPestana::Resultados, 18},
                      {RolPestana::Graficas, 36}};
        d.entradaFecha = 2;
        d.entradaInstr = 3;
        d.entradaCaptura = 19;
        d.ordenAleatorio = false;
        d.cabecera = CamposIdentificacion();
        d.cabecera += {
            {6, 7, 8, {}, QStringLiteral("ESTUUNIDA")},
            {7, 9, 8, QStringLiteral("0"), QStringLiteral("ESTUTOLER")},
            {8, 10, 8, QStringLiteral("5.15"), QStringLiteral("ESTUNSIGM"), L::Izquierda, true},
            {14, 11, 1, QStringLiteral("1"), QStringLiteral("ESTUNOPER"), L::Derecha, true},
            {15, 12, 2, QStringLiteral("8"), QStringLiteral("ESTUNMUES"), L::Derecha, true},
            {16, 13, 2, QStringLiteral("20"), QStringLiteral("ESTUNINTE"), L::Derecha, true},
            {17, 14, 255, {}, QStringLiteral("ESTUOBSER"), L::Notas},
        };
        // Minimum and maximum are equal, fixing the grid at 1 × 8 × 20; these match the count
        // strings CalculaAL saves.
        d.cuentas = {{14, 1, 1, 0, 0, QStringLiteral("operators")},
                     {15, 8, 8, 0, 0, QStringLiteral("parts")},
                     {16, 20, 20, 0, 0, QStringLiteral("trials")}};
        // n Sigma is kept, the method always takes 5.15.
        d.divisores = {{7, QStringLiteral("tolerance")}};
        d.impresion.seccionTitulo = 18;
        d.impresion.entradaTitulo = 0;
        d.pagina = {9600, 6000, 480, 240, 1.3, 1.3, 1.2, 1.2};
        return d;
    };
    m.diseno = [] { return std::make_unique<DisenoAL>(); };
    m.calcula = &CalculaAL;
    // One chart, "Curva", drawn by DibujaCurvaAL from the values CalculaAL stored.
    m.graficas = {{QStringLiteral("Curva"),
                   {QStringLiteral("GPC"), QStringLiteral("Grafica"), QStringLiteral("Gráfica")},
                   &DibujaCurvaAL}};
    return m;
}

} // namespace kem
