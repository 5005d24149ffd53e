/*
 * Grid helpers and computations for two attribute gage studies. The short method keeps A/R
 * judgements in four judgement columns, paired by operator. It stores each column as a string with
 * one character per part, and counts parts whose paired trials, or all four judgements, agree. The
 * analytic method reads a reference value and an acceptance count per part and turns each count
 * into an adjusted probability. It maps that probability to a normal quantile through the caller's
 * normInv and fits a line of z on the reference value. The limit, repeatability, bias and its t
 * test all come from that line.
 */
#include "Atributos.h"

#include "Formatos.h"
#include "Hoja.h"
#include "Textos.h"

#include <cmath>

namespace kem {

namespace {

const QString kAceptable = QStringLiteral("ACEPTABLE");
const QString kInaceptable = QStringLiteral("INACEPTABLE");

// Pads to two digits for field names: 7 gives "07"; 100 stays three digits.
QString Dos(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

// Part numbers 1..partes go into column 0, one row per part starting at row 0.
void NumeraMuestras(ArregloCeldas& celdas, int partes)
{
    for (int p = 1; p <= partes; ++p)
        celdas.PonCelda(p - 1, 0, QString::number(p));
}

// ---- Short method ----

void DimensionaAC(ArregloCeldas& celdas)
{
    // Rows 0..kPartes-1 and columns up to the agreement column.
    celdas.Dimensiona(0, ac::kPartes - 1, 0, ac::kColConcuerda);
    NumeraMuestras(celdas, ac::kPartes);
}

// Case matters: "a" is not valid. A blank is valid here, but RecalculaAC checks for blanks first.
bool JuicioValido(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || t == u"A" || t == u"R";
}

QString CampoJuicioAC(int columna)
{
    // Two columns per operator: columna 3 gives k = 1 and t = 1, so the field is "ESTUACB1".
    const int k = (columna - 1) / 2, t = (columna - 1) % 2 + 1;
    return QStringLiteral("ESTUAC") + QChar(u'A' + k) + QString::number(t);
}

void CargaJuiciosAC(ArregloCeldas& celdas, const std::function<QVariant(const QString&)>& campo)
{
    for (int col = ac::kColJuicio1; col <= ac::kColJuicio4; ++col) {
        const QVariant v = campo(CampoJuicioAC(col));
        // A null field leaves every part of the column blank; a string shorter than kPartes leaves
        // the remaining parts blank.
        const QString texto = v.isNull() ? QString() : v.toString();
        for (int p = 1; p <= ac::kPartes; ++p) {
            // A stored space trims to an empty cell.
            const QString c = p <= texto.size() ? QString(texto.at(p - 1)).trimmed() : QString();
            celdas.PonCelda(p - 1, col, c);
        }
    }
}

CamposRegistro CamposJuiciosAC(const ArregloCeldas& celdas)
{
    CamposRegistro c;
    for (int col = ac::kColJuicio1; col <= ac::kColJuicio4; ++col) {
        // Starts as kPartes spaces, so a blank cell is stored as a space. Only the first character
        // of a cell is kept.
        QString texto(ac::kPartes, u' ');
        for (int p = 1; p <= ac::kPartes; ++p) {
            const QString j = celdas.Celda(p - 1, col).trimmed();
            if (!j.isEmpty())
                texto[p - 1] = j.at(0);
        }
        c.append({CampoJuicioAC(col), texto});
    }
    return c;
}

ResultadoAC RecalculaAC(ArregloCeldas& celdas)
{
    ResultadoAC r;
    for (int p = 1; p <= ac::kPartes; ++p) {
        QString j[5];
        bool completa = true;
        for (int col = ac::kColJuicio1; col <= ac::kColJuicio4; ++col) {
            // j is indexed by column, so j[1]..j[4] are the four judgements compared below.
            j[col] = celdas.Celda(p - 1, col).trimmed();
            const int k = (col - 1) / 2 + 1, t = (col - 1) % 2 + 1;
            if (j[col].isEmpty()) {
                r.vacias << NombreLectura(k, t, p);
                completa = false;
            } else if (!JuicioValido(j[col])) {
                r.invalidas << NombreLectura(k, t, p);
                completa = false;
            }
        }
        // Compares trimmed text, so blank cells agree with each other. The calculable check below
        // stops those counts from becoming a result.
        const bool concuerda = j[1] == j[2] && j[2] == j[3] && j[3] == j[4];
        if (concuerda)
            ++r.concordancias;
        if (j[1] == j[2])
            ++r.repeticionesA;
        if (j[3] == j[4])
            ++r.repeticionesB;
        // The agreement text is written only when all four judgements of the part are present and
        // valid.
        celdas.PonCelda(p - 1, ac::kColConcuerda, completa ? Texto(17, concuerda ? 28 : 29) : QString());
    }
    // Count divided by ac::kPartes, times 100, to one decimal.
    auto porc = [](int n) { return FormatoNumero(n / double(ac::kPartes) * 100, QStringLiteral("##0.0")); };
    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblRepetiA")] = porc(r.repeticionesA);
    e[QStringLiteral("lblRepetiB")] = porc(r.repeticionesB);
    e[QStringLiteral("lblConcuerda")] = porc(r.concordancias);
    // Every judgement must be there: empty cells would agree with each other.
    r.calculable = r.vacias.isEmpty() && r.invalidas.isEmpty();
    if (!r.calculable) {
        MarcaNoCalculable(e, {});
        e[QStringLiteral("Diagnostico")] = QString();
        return r;
    }
    // Acceptable only when every part's four judgements agree.
    const bool aceptable = r.concordancias == ac::kPartes;
    e[QStringLiteral("Diagnostico")] = aceptable ? kAceptable : kInaceptable;
    r.colorDiagnostico = aceptable ? kColorBueno : kColorMalo;
    // Read back from the formatted label, so it carries the one-decimal rounding; it is 0 when
    // every part agrees.
    r.errorRR = 100 - e[QStringLiteral("lblConcuerda")].toDouble();
    return r;
}

QStringList EtiquetasAC()
{
    return {QStringLiteral("lblRepetiA"), QStringLiteral("lblRepetiB"), QStringLiteral("lblConcuerda"),
            QStringLiteral("Diagnostico")};
}

// ---- Analytic method ----

void DimensionaAL(ArregloCeldas& celdas, bool ceros)
{
    celdas.Dimensiona(0, al::kPartes - 1, 0, al::kColProbabilidad);
    NumeraMuestras(celdas, al::kPartes);
    if (ceros)
        for (int p = 1; p <= al::kPartes; ++p) {
            celdas.PonCelda(p - 1, al::kColReferencia, QStringLiteral("0"));
            celdas.PonCelda(p - 1, al::kColAceptaciones, QStringLiteral("0"));
        }
}

// No count gives 0 or 1, so the normal quantile stays finite. Counts below half of al::kIntentos
// move half a count up, those above it half a count down, and exactly half gives 0.5.
double ProbabilidadAjustada(int a)
{
    const double n = al::kIntentos;
    if (a <= 0)
        return 0.025;
    if (a >= al::kIntentos)
        return 0.975;
    if (a / n < 0.5)
        return (a + 0.5) / n;
    if (a / n == 0.5)
        return 0.5;
    return (a - 0.5) / n;
}

void CargaLecturasAL(ArregloCeldas& celdas, const std::function<QVariant(const QString&)>& campo)
{
    for (int p = 1; p <= al::kPartes; ++p) {
        // ESTUA1nn holds the reference value and ESTUA2nn the acceptance count of part nn.
        celdas.PonCelda(p - 1, al::kColReferencia, TextoLectura(campo(QStringLiteral("ESTUA1") + Dos(p))));
        celdas.PonCelda(p - 1, al::kColAceptaciones, TextoLectura(campo(QStringLiteral("ESTUA2") + Dos(p))));
    }
}

CamposRegistro CamposLecturasAL(const ArregloCeldas& celdas)
{
    CamposRegistro c;
    // fila is both the column read and the digit of the field name. A cell that is not a number is
    // stored as null.
    for (int fila = 1; fila <= 2; ++fila)
        for (int p = 1; p <= al::kPartes; ++p) {
            ClaseLectura clase = ClaseLectura::Vacia;
            const double v = LeeLectura(celdas.Celda(p - 1, fila), clase);
            c.append({QStringLiteral("ESTUA") + QString::number(fila) + Dos(p),
                      clase == ClaseLectura::Numero ? QVariant(v) : QVariant()});
        }
    return c;
}

ResultadoAL RecalculaAL(ArregloCeldas& celdas, const EntradaAL& entrada, const Criterios* criterios)
{
    ResultadoAL r;
    QMap<QString, QString>& e = r.etiquetas;
    const QString fx = QStringLiteral("#####0.0#####");
    auto nombre = [](int col, int p) {
        return Texto(18, col == al::kColReferencia ? 21 : 22) + u' ' + Texto(0, 52) + u' ' +
               QString::number(p);
    };

    // Reference values and acceptances; the adjusted probability of every valid count.
    double x[al::kPartes] = {}, pa[al::kPartes] = {};
    QStringList fueraDeRango;
    for (int p = 1; p <= al::kPartes; ++p) {
        ClaseLectura clase = ClaseLectura::Vacia;
        x[p - 1] = LeeLectura(celdas.Celda(p - 1, al::kColReferencia), clase);
        if (clase == ClaseLectura::Vacia)
            r.vacias << nombre(al::kColReferencia, p);
        else if (clase != ClaseLectura::Numero)
            r.noNumericas << nombre(al::kColReferencia, p);
        const double a = LeeLectura(celdas.Celda(p - 1, al::kColAceptaciones), clase);
        if (clase == ClaseLectura::Vacia)
            r.vacias << nombre(al::kColAceptaciones, p);
        else if (clase != ClaseLectura::Numero)
            r.noNumericas << nombre(al::kColAceptaciones, p);
        const bool cuenta = clase == ClaseLectura::Numero;
        // A negative, fractional or too large count leaves the row's probability blank and pa at
        // 0. It is listed in one warning, which blocks the fit.
        if (cuenta && (a < 0 || a > al::kIntentos || a != std::floor(a))) {
            fueraDeRango << nombre(al::kColAceptaciones, p);
            celdas.PonCelda(p - 1, al::kColProbabilidad, QString());
            continue;
        }
        pa[p - 1] = ProbabilidadAjustada(int(a));
        // A non-numeric count still gets a probability in pa, but its grid cell is cleared.
        celdas.PonCelda(p - 1, al::kColProbabilidad,
                        cuenta ? FormatoNumero(pa[p - 1], QStringLiteral("0.0###")) : QString());
    }
    if (!fueraDeRango.isEmpty())
        r.avisos << Texto(18, 32) + u'\n' + fueraDeRango.join(QStringLiteral(", "));

    // The lower limit is the negative of a tolerance above 0; without one the curve is still read,
    // but nothing measured against the limit.
    const std::optional<double> tolerancia = DivisorPositivo(entrada.tolerancia);
    r.conTolerancia = tolerancia.has_value();

    // A missing value is not a zero: nothing is computed until every cell holds one.
    bool valido = r.vacias.isEmpty() && r.noNumericas.isEmpty() && r.avisos.isEmpty();
    if (!r.conTolerancia)
        r.avisos << Texto(18, 33);
    double z[al::kPartes] = {};
    if (valido) {
        for (int p = 0; p < al::kPartes; ++p) {
            // The first failed lookup adds its warning and stops the loop; later z values stay 0.
            const ValorArchivo v = entrada.normInv ? entrada.normInv(pa[p]) : ValorArchivo{};
            if (!v.ok()) {
                r.avisos << AvisoCalculo(v.error.descripcion, v.error.numero);
                valido = false;
                break;
            }
            z[p] = v.valor;
        }
    }

    VigiaFinitos finito;
    double sx = 0, sx2 = 0, sz = 0, sxz = 0;
    const double n = al::kPartes;
    // Every part's point is appended, even when the fit is not computed.
    for (int p = 0; p < al::kPartes; ++p) {
        sx += x[p];
        sx2 += x[p] * x[p];
        sz += z[p];
        sxz += x[p] * z[p];
        r.puntos.append({x[p], pa[p]});
    }
    const double xm = sx / n, zm = sz / n;
    // Sum of squared deviations of the reference values; it is 0 when they are all equal, and that
    // case is caught below.
    const double sxx = finito(sx2 - sx * xm);
    bool planas = true;
    for (int p = 1; p < al::kPartes; ++p)
        planas = planas && pa[p] == pa[0];
    if (valido) {
        // No line through reference values that are all equal, nor a curve that does not rise.
        bool iguales = true;
        for (int p = 1; p < al::kPartes; ++p)
            iguales = iguales && x[p] == x[0];
        if (iguales) {
            r.avisos << Texto(18, 34);
            valido = false;
        }
    }
    if (valido) {
        // Least-squares line z = ordenada + pendiente·x. The test !(pendiente > 0) also rejects a
        // NaN slope.
        r.pendiente = finito((sxz - sx * sz / n) / sxx);
        r.ordenada = finito(zm - r.pendiente * xm);
        if (planas || !(r.pendiente > 0)) {
            r.avisos << Texto(18, 35);
            valido = false;
        }
    }
    if (valido) {
        const double b = r.pendiente, c = r.ordenada;
        // The reference values where z is -kZ995, 0 and +kZ995, solved from that line.
        r.xt005 = finito((-al::kZ995 - c) / b);
        r.xt05 = finito(-c / b);
        r.xt995 = finito((al::kZ995 - c) / b);
        r.repetibilidad = finito((r.xt995 - r.xt005) / al::kFactorRepe);
        r.sigmaR = finito(r.repetibilidad / 5.15);
        if (tolerancia) {
            // Bias of the point at probability 0.5 from the lower limit. The t value is 0 when
            // sigmaR is 0. A tolerance of 0.5 with R = 0.1 gives porcR = 10.
            r.limite = -*tolerancia;
            r.exactitud = finito(r.limite - r.xt05);
            r.t = finito(r.sigmaR != 0 ? 6.078 * std::fabs(r.exactitud) / r.sigmaR : 0);
            r.porcR = finito(100 * r.repetibilidad / (2 * *tolerancia));
        }
        valido = finito.Calculable();
    }

    // The labels are filled even when the result is not valid; MarcaNoCalculable then overwrites
    // the labels not in its list.
    auto f = [&](double v) { return FormatoNumero(v, fx); };
    e[QStringLiteral("lblExacFor1")] = Texto(18, 24);
    e[QStringLiteral("lblExacFor2")] =
        QStringLiteral("= ") + f(r.limite) + QStringLiteral(" - (") + f(r.xt05) + QStringLiteral(") =");
    e[QStringLiteral("lblExac")] = f(r.exactitud);
    e[QStringLiteral("lblRepeFor1")] = Texto(18, 25);
    e[QStringLiteral("lblRepeFor2")] = QStringLiteral("= (") + f(r.xt995) + QStringLiteral(" - ") +
                                       f(r.xt005) + QStringLiteral(") / 1.08 =");
    e[QStringLiteral("lblRepe")] = f(r.repetibilidad);
    r.porcentaje = FormatoNumero(r.porcR, QStringLiteral("##0.0"));
    e[QStringLiteral("lblRepeTol")] = r.porcentaje;
    e[QStringLiteral("lblSigma")] = QStringLiteral("Sigma R = R / 5.15 = ") + f(r.repetibilidad) +
                                    QStringLiteral(" / 5.15 = ") + f(r.sigmaR);
    e[QStringLiteral("lblTestFor1")] = Texto(18, 26);
    e[QStringLiteral("lblTestFor2")] = QStringLiteral("= 6.078 * Abs(") + f(r.exactitud) +
                                       QStringLiteral(") / ") + f(r.sigmaR) + QStringLiteral(" =");
    e[QStringLiteral("lblTest")] = FormatoNumero(r.t, QStringLiteral("#####0.0##"));
    // Compared with al::kTCritico, while the label text shows 2.093 as written.
    const bool significativa = r.t > al::kTCritico;
    e[QStringLiteral("lblTestFor3")] = significativa ? QStringLiteral("> 2.093") : QStringLiteral("<= 2.093");
    e[QStringLiteral("Diagnostico2")] = Texto(18, significativa ? 30 : 31);
    e[QStringLiteral("Diagnostico")] = QString();

    r.calculable = valido;
    // A new study holds zeros everywhere: no result yet, and nothing to warn about.
    bool sinDatos = r.noNumericas.isEmpty();
    for (int p = 1; p <= al::kPartes; ++p)
        for (int col : {al::kColReferencia, al::kColAceptaciones})
            sinDatos = sinDatos && ValCelda(celdas.Celda(p - 1, col)) == 0;
    if (sinDatos)
        r.avisos.clear();
    if (!valido) {
        MarcaNoCalculable(
            e, {QStringLiteral("lblExacFor1"), QStringLiteral("lblRepeFor1"), QStringLiteral("lblTestFor1")});
        e[QStringLiteral("Diagnostico2")] = QString();
        r.porcentaje.clear();
        return r;
    }
    // Without a tolerance, the curve, repeatability and sigma stay shown; only the results tied to
    // the limit are marked.
    if (!r.conTolerancia) {
        // What is measured against the limit.
        for (const char* c :
             {"lblExacFor2", "lblExac", "lblRepeTol", "lblTestFor2", "lblTest", "lblTestFor3"})
            e[QLatin1String(c)] = TextoNoCalculable();
        e[QStringLiteral("Diagnostico2")] = QString();
        r.porcentaje.clear();
        return r;
    }
    // A significant bias is shown with the bad colour.
    r.colorDiagnostico2 = significativa ? kColorMalo : kColorBueno;
    if (criterios) {
        // %R of the tolerance whatever the basis of the criteria.
        const Clasificacion c = ClasificaPorcentaje(r.porcR, *criterios);
        e[QStringLiteral("Diagnostico")] = c.disposicion;
        r.colorRepeTol = c.color;
        r.colorDiagnostico = c.color;
    }
    return r;
}

QStringList EtiquetasAL()
{
    return {QStringLiteral("lblExacFor1"),  QStringLiteral("lblExacFor2"), QStringLiteral("lblExac"),
            QStringLiteral("lblRepeFor1"),  QStringLiteral("lblRepeFor2"), QStringLiteral("lblRepe"),
            QStringLiteral("lblRepeTol"),   QStringLiteral("lblSigma"),    QStringLiteral("lblTestFor1"),
            QStringLiteral("lblTestFor2"),  QStringLiteral("lblTest"),     QStringLiteral("lblTestFor3"),
            QStringLiteral("Diagnostico2"), QStringLiteral("Diagnostico")};
}

} // namespace kem
