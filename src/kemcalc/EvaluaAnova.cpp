#include "Anova.h"
#include "EstudioJson.h"
#include "GraficasAnova.h"

namespace kem {

EstudioEvaluado EvaluaAnova(const RegistroJson& r, const Criterios* criterios)
{
    EntradaAnova entrada;
    entrada.operadores = r.TextoDe(QStringLiteral("ESTUNOPER"));
    entrada.muestras = r.TextoDe(QStringLiteral("ESTUNMUES"));
    entrada.intentos = r.TextoDe(QStringLiteral("ESTUNINTE"));
    entrada.nSigma = r.TextoDe(QStringLiteral("ESTUNSIGM"));
    entrada.decimales = r.TextoDe(QStringLiteral("ESTUDECIM"));
    const int n =
        CuentaKemcalc(r, QStringLiteral("ESTUNOPER"), QStringLiteral("operators"), 1, anova::kMaxOperadores);
    CuentaKemcalc(r, QStringLiteral("ESTUNMUES"), QStringLiteral("parts"), 1, anova::kMaxPartes);
    const int t = CuentaKemcalc(r, QStringLiteral("ESTUNINTE"), QStringLiteral("trials"), anova::kMinIntentos,
                                anova::kMaxIntentos);

    EstudioEvaluado e;
    e.encabezado = EncabezadoKemcalc(r);
    DimensionaTablaAnova(e.celdas, n, t);
    // Every reading the grid loads must be a number (or missing): LecturaDe refuses anything else.
    CargaLecturasAnova(e.celdas, n, t, [&](const QString& campo) { return r.LecturaDe(campo); });
    // The warning of the F table for a degenerate design is the worksheet's; kemcalc prints results.
    const ResultadoAnova res = RecalculaAnova(e.celdas, entrada, criterios);
    e.etiquetas = res.etiquetas;
    e.juegoColor = 2;
    e.dibuja = [res](LienzoGraf& l, const QString& nombre,
                     const EstudioEvaluado& est) -> std::optional<bool> {
        if (!anova::EsGVarProc(nombre))
            return std::nullopt;
        DatosGraficaAnova d;
        d.celdas = &est.celdas;
        d.operadores = res.operadores;
        d.partes = res.partes;
        d.intentos = res.intentos;
        d.decimales = res.decimales;
        d.encabezado = est.encabezado;
        return anova::GVarProc(l, d);
    };
    return e;
}

} // namespace kem
