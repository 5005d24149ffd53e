#include "Estabilidad.h"

#include "ErrorDatos.h"
#include "Estadistica.h"
#include "Fechas.h"
#include "Formatos.h"
#include "Hoja.h"
#include "Subgrupos.h"
#include "Textos.h"

#include <algorithm>
#include <cmath>

namespace kem {

using namespace estab;

namespace {

constexpr long kErrSubindice = 9;
constexpr int kSeccion = 19;
constexpr quint32 kVerde = 0x00A000, kRojo = 0xC00000; // in control, out of control
// Wide enough for "dd/mmm/yyyy".
constexpr int kAnchoFecha = 1500;

QString DosCifras(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString NombreLecturaEstab(int s, int j)
{
    return Texto(kSeccion, 45).arg(s).arg(j);
}

// A date cell: blank, or a date LeeFecha reads.
bool FechaAceptable(const QString& texto)
{
    return texto.trimmed().isEmpty() || LeeFecha(texto.trimmed()).isValid();
}

} // namespace

QString CampoFechaEstab(int muestra)
{
    return QStringLiteral("STABFEC") + DosCifras(muestra);
}

QString CampoLecturaEstab(int muestra, int intento)
{
    return QStringLiteral("STAB") + DosCifras(muestra) + QString::number(intento);
}

// ---- The grid design.

QVector<ColumnaRejilla> DisenoEstabilidad::Columnas() const
{
    QVector<ColumnaRejilla> c{{QStringLiteral("N"), 480}, {Texto(kSeccion, 2), kAnchoFecha}};
    for (int j = 1; j <= kMaxIntentos; ++j)
        c.append({QString::number(j), 1020});
    c.append({Texto(kSeccion, 17), 1110});
    c.append({Texto(kSeccion, 18), 990});
    return c;
}

bool DisenoEstabilidad::Editable(const ArregloCeldas& celdas, int fila, int col) const
{
    return col == kColFecha || DisenoSubgrupos::Editable(celdas, fila, col);
}

bool DisenoEstabilidad::TextoAceptable(int, int col, const QString& texto) const
{
    return col != kColFecha || FechaAceptable(texto);
}

QString DisenoEstabilidad::Rechazo(int, int col, const QString& texto) const
{
    return col == kColFecha ? Texto(kSeccion, 44).arg(texto.trimmed()) : QString();
}

void DisenoEstabilidad::CargaLecturas(ArregloCeldas& celdas, const LeeCampo& campo) const
{
    for (int f = celdas.FilaMin(); f <= celdas.FilaMax() && f - celdas.FilaMin() < kMaxMuestras; ++f) {
        const int s = f - celdas.FilaMin() + 1;
        const QVariant fecha = campo(CampoFechaEstab(s));
        QDate d;
        if (fecha.typeId() == QMetaType::QDate || fecha.typeId() == QMetaType::QDateTime)
            d = fecha.toDate();
        else if (!fecha.isNull())
            d = LeeFecha(fecha.toString().left(10));
        celdas.PonCelda(f, kColFecha, d.isValid() ? FormatoFecha(d) : QString());
        for (int j = 1; j <= kMaxIntentos; ++j)
            celdas.PonCelda(f, kColIntento1 + j - 1, TextoLectura(campo(CampoLecturaEstab(s, j))));
    }
}

CamposRegistro DisenoEstabilidad::CamposLecturas(const ArregloCeldas& celdas,
                                                 const CuentasHoja& cuentas) const
{
    const int g = std::min(std::clamp(cuentas.partes, kMinMuestras, kMaxMuestras), celdas.Filas());
    const int m = std::clamp(cuentas.intentos, kMinIntentos, kMaxIntentos);
    CamposRegistro campos;
    for (int s = 1; s <= g; ++s) {
        const int f = celdas.FilaMin() + s - 1;
        const QDate d = LeeFecha(celdas.Celda(f, kColFecha).trimmed());
        campos.append({CampoFechaEstab(s), d.isValid() ? QVariant(d) : QVariant()});
        for (int j = 1; j <= m; ++j) {
            ClaseLectura clase = ClaseLectura::Vacia;
            const double v = LeeLectura(celdas.Celda(f, kColIntento1 + j - 1), clase);
            campos.append(
                {CampoLecturaEstab(s, j), clase == ClaseLectura::Numero ? QVariant(v) : QVariant()});
        }
    }
    return campos;
}

bool DisenoEstabilidad::CampoTexto(const QString& campo) const
{
    return campo.startsWith(QLatin1String("STABFEC"), Qt::CaseInsensitive);
}

// ---- The computation.

ResultadoEstudio CalculaEstabilidad(ArregloCeldas& celdas, const EntradaHoja& entrada, const Criterios*,
                                    const QString&)
{
    ResultadoEstudio r;
    const int g = std::clamp(CuentaTecleada(entrada.Texto(15)), kMinMuestras, kMaxMuestras);
    const int m = std::clamp(CuentaTecleada(entrada.Texto(16)), kMinIntentos, kMaxIntentos);
    r.cuentas = {1, g, m};
    r.celdasLectura = g * m;
    if (celdas.FilaMin() != 0 || celdas.Filas() != g || celdas.ColMin() != 0 || celdas.ColMax() < kColRango)
        throw ErrorDatos(kErrSubindice,
                         QStringLiteral("the readings are not laid out for %1 subgroups").arg(g));

    const Subgrupos sub = LeeSubgrupos(celdas, g, m, kColIntento1, &NombreLecturaEstab, r);
    VigiaFinitos finito;
    if (!r.lecturasVacias.isEmpty() || !r.lecturasNoNumericas.isEmpty())
        finito.Invalida();
    const double xMedia = sub.granMedia, rMedio = sub.rangoMedio;

    const int d = DecimalesDeEntrada(entrada, r);
    const QString f1 = FormatoDecimales(d, 0), f2 = FormatoDecimales(d, 1);

    // The grid: dates in the program's format, readings in F1, subgroup average in F2 and range in F1.
    for (int s = 0; s < g; ++s) {
        const QDate fecha = LeeFecha(celdas.Celda(s, kColFecha).trimmed());
        if (fecha.isValid())
            celdas.PonCelda(s, kColFecha, FormatoFecha(fecha));
    }
    EscribeSubgrupos(celdas, sub, kColIntento1, kColMedia, kColRango, f1, f2);

    const double d2 = Stat_d2(m), d3 = Stat_dd3(m), d4 = Stat_dd4(m);
    const double a2 = Divide(3, d2) / std::sqrt(double(m));
    const double licX = xMedia - a2 * rMedio, lscX = xMedia + a2 * rMedio;
    const double licR = d3 * rMedio, lscR = d4 * rMedio;
    const double sigma = rMedio / d2;
    const std::optional<double> tolerancia = DivisorPositivo(entrada.Texto(7));
    for (double v : {xMedia, rMedio, licX, lscX, licR, lscR, sigma})
        finito(v);
    const bool lecturas = finito.Calculable();
    const double porcentaje = tolerancia ? sigma / *tolerancia * 100 : 0;
    const bool conPorcentaje = lecturas && tolerancia && std::isfinite(porcentaje);
    r.calculable = lecturas;

    const QString nc = TextoNoCalculable();
    auto valor = [&](double v) { return lecturas ? FormatoNumero(v, f2) : nc; };
    auto formula = [&](const QString& texto) { return lecturas ? texto : QString(); };
    const QString x2 = FormatoNumero(xMedia, f2), r2 = FormatoNumero(rMedio, f2);

    QMap<QString, QString>& e = r.etiquetas;
    e[QStringLiteral("lblXAvg")] = valor(xMedia);
    e[QStringLiteral("lblRAvg")] = valor(rMedio);
    e[QStringLiteral("lblXLICFor2")] =
        formula(QStringLiteral("= ") + x2 + QStringLiteral(" - ") + FormatoNumero(a2, f2) +
                QStringLiteral(" * ") + r2 + QStringLiteral(" ="));
    e[QStringLiteral("lblXLIC")] = valor(licX);
    e[QStringLiteral("lblXLSCFor2")] =
        formula(QStringLiteral("= ") + x2 + QStringLiteral(" + ") + FormatoNumero(a2, f2) +
                QStringLiteral(" * ") + r2 + QStringLiteral(" ="));
    e[QStringLiteral("lblXLSC")] = valor(lscX);
    e[QStringLiteral("lblRLICFor2")] = formula(QStringLiteral("= ") + FormatoNumero(d3, f2) +
                                               QStringLiteral(" * ") + r2 + QStringLiteral(" ="));
    e[QStringLiteral("lblRLIC")] = valor(licR);
    e[QStringLiteral("lblRLSCFor2")] = formula(QStringLiteral("= ") + FormatoNumero(d4, f2) +
                                               QStringLiteral(" * ") + r2 + QStringLiteral(" ="));
    e[QStringLiteral("lblRLSC")] = valor(lscR);
    e[QStringLiteral("lblRDSFor2")] = formula(QStringLiteral("= ") + r2 + QStringLiteral(" / ") +
                                              FormatoNumero(d2, f2) + QStringLiteral(" ="));
    e[QStringLiteral("lblRDS")] = valor(sigma);
    const QString porcentajeTexto = FormatoNumero(porcentaje, QStringLiteral("###0.##"));
    e[QStringLiteral("lblRDSTol")] = conPorcentaje ? porcentajeTexto : nc;

    // Verdicts: a subgroup exactly on a limit is within it.
    QString diagX, diagR;
    if (lecturas) {
        bool fueraX = false, fueraR = false;
        for (int s = 0; s < g; ++s) {
            fueraX = fueraX || sub.media[s] < licX || sub.media[s] > lscX;
            fueraR = fueraR || sub.rango[s] < licR || sub.rango[s] > lscR;
        }
        diagX = Texto(kSeccion, fueraX ? 38 : 37);
        diagR = Texto(kSeccion, fueraR ? 40 : 39);
        r.colorTexto[QStringLiteral("lblXDiag")] = fueraX ? kRojo : kVerde;
        r.colorTexto[QStringLiteral("lblRDiag")] = fueraR ? kRojo : kVerde;
    }
    e[QStringLiteral("lblXDiag")] = diagX;
    e[QStringLiteral("lblRDiag")] = diagR;
    e[QStringLiteral("Diagnostico")] = lecturas ? diagX + QStringLiteral(". ") + diagR + u'.' : QString();

    if (lecturas)
        r.valores = {{QStringLiteral("media"), xMedia}, {QStringLiteral("rangoPromedio"), rMedio}};
    // The per cent saved is the number shown.
    r.guardados = {
        {QStringLiteral("STABNOPER"), QStringLiteral("1")},
        {QStringLiteral("STABVEERR"), conPorcentaje ? QVariant(porcentajeTexto.toDouble()) : QVariant()}};
    return r;
}

QStringList EtiquetasEstabilidad()
{
    return {QStringLiteral("lblXAvg"),     QStringLiteral("lblRAvg"),     QStringLiteral("lblXLICFor2"),
            QStringLiteral("lblXLIC"),     QStringLiteral("lblXLSCFor2"), QStringLiteral("lblXLSC"),
            QStringLiteral("lblXDiag"),    QStringLiteral("lblRLICFor2"), QStringLiteral("lblRLIC"),
            QStringLiteral("lblRLSCFor2"), QStringLiteral("lblRLSC"),     QStringLiteral("lblRDiag"),
            QStringLiteral("lblRDSFor2"),  QStringLiteral("lblRDS"),      QStringLiteral("lblRDSTol"),
            QStringLiteral("Diagnostico")};
}

} // namespace kem
