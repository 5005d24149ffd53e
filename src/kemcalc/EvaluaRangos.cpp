#include "EstudioJson.h"
#include "GraficasRangos.h"
#include "Rangos.h"

namespace kem {

EstudioEvaluado EvaluaRangos(const RegistroJson& r, const Criterios* criterios)
{
    EntradaRangos entrada;
    entrada.operadores = r.TextoDe(QStringLiteral("ESTUNOPER"));
    entrada.muestras = r.TextoDe(QStringLiteral("ESTUNMUES"));
    entrada.tolerancia = r.TextoDe(QStringLiteral("ESTUTOLER"));
    entrada.nSigma = r.TextoDe(QStringLiteral("ESTUNSIGM"));
    entrada.decimales = r.TextoDe(QStringLiteral("ESTUDECIM"));
    const int n =
        CuentaKemcalc(r, QStringLiteral("ESTUNOPER"), QStringLiteral("operators"), 1, rg::kMaxOperadores);
    CuentaKemcalc(r, QStringLiteral("ESTUNMUES"), QStringLiteral("parts"), 1, rg::kMaxPartes);

    EstudioEvaluado e;
    e.juegoColor = 1;
    e.encabezado = EncabezadoKemcalc(r);
    DimensionaTablaRangos(e.celdas, n);
    // Every reading the grid loads must be a number (or missing): LecturaDe refuses anything else.
    CargaLecturasRangos(e.celdas, n, [&](const QString& campo) { return r.LecturaDe(campo); });
    const ResultadoRangos res = RecalculaRangos(e.celdas, entrada, criterios);
    e.etiquetas = res.etiquetas;
    e.dibuja = [res](LienzoGraf& l, const QString& nombre,
                     const EstudioEvaluado& est) -> std::optional<bool> {
        if (nombre.trimmed().compare(kGraficaRangos, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        DatosGraficaRangos d;
        d.celdas = &est.celdas;
        d.operadores = res.operadores;
        d.partes = res.partes;
        d.decimales = res.decimales;
        d.encabezado = est.encabezado;
        return GVarProcRangos(l, d);
    };
    return e;
}

} // namespace kem
