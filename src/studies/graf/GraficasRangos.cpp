#include "GraficasRangos.h"

#include "GraficaXR.h"
#include "Hoja.h"
#include "Rangos.h"

#include <algorithm>

namespace kem {

bool GVarProcRangos(LienzoGraf& l, const DatosGraficaRangos& d, QString* titulo)
{
    DatosGraficaXR xr;
    xr.encabezado = d.encabezado;
    xr.encabezado.titulo = QStringLiteral("Kem. Medias y Rangos por Parte.");
    if (titulo)
        *titulo = xr.encabezado.titulo;

    const int n = d.operadores, p = d.partes;
    if (!d.celdas || n < 1 || n > rg::kMaxOperadores || p < 1 || p > rg::kMaxPartes)
        return false;
    const ArregloCeldas& c = *d.celdas;
    if (c.FilaMin() != 0 || c.FilaMax() < FilaRangosRangos(n) || c.ColMin() != 0 ||
        c.ColMax() < rg::kColUltima)
        return false;

    // The last computation, as the grid shows it: a subgroup per part, of the N operators' readings.
    SerieXR serie;
    for (int i = 0; i < p; ++i) {
        serie.medias.append(ValCelda(c.Celda(FilaMediasRangos(n), rg::kColParte1 + i)));
        serie.rangos.append(ValCelda(c.Celda(FilaRangosRangos(n), rg::kColParte1 + i)));
    }
    xr.series = {serie};
    xr.subgrupo = n;
    xr.decimales = std::clamp(d.decimales, 1, 6);
    return DibujaGraficaXR(l, xr);
}

} // namespace kem
