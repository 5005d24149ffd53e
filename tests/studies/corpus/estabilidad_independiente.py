#!/usr/bin/env python3
"""Independent check of the stability studies of the golden corpus, from textbook formulas only.

X-R chart of g subgroups of m readings: subgroup averages and ranges, grand average X and average
range R; d2, D3 and D4 read from a printed table of control-chart constants, A2 = 3 / (d2 sqrt m);
limits X -/+ A2 R and D3 R, D4 R; sigma = R / d2 and its per cent of the tolerance. A subgroup on a
limit is within it. Every number is compared with the text of STUDY.salida.json beside the record
to half a unit of its last shown decimal; the verdicts by the words of the texts.
Usage: estabilidad_independiente.py STUDY.json ...
"""
import json
import math
import sys

# Printed table of control-chart constants for subgroups of m = 2..5.
D2 = {2: 1.128, 3: 1.693, 4: 2.059, 5: 2.326}
D3 = {2: 0.0, 3: 0.0, 4: 0.0, 5: 0.0}
D4 = {2: 3.267, 3: 2.574, 4: 2.282, 5: 2.114}
# The printed A2, for comparison with 3 / (d2 sqrt m).
A2_TABLA = {2: 1.880, 3: 1.023, 4: 0.729, 5: 0.577}

FUERA = ("fuera", "out of")


def numero(texto):
    return float(texto.replace(",", "."))


def decimales(texto):
    return len(texto.split(".")[1]) if "." in texto else 0


def compara(nombre, texto, valor, fallos):
    """The shown text equals the value to half a unit of its last decimal."""
    margen = 0.5 * 10 ** -decimales(texto) + 1e-9 * max(1.0, abs(valor))
    if abs(numero(texto) - valor) > margen:
        fallos.append("%s: shown %s, computed %.8g" % (nombre, texto, valor))


def revisa(ruta):
    r = {k.upper(): v for k, v in json.load(open(ruta, encoding="utf-8")).items()}
    salida = json.load(open(ruta[:-5] + ".salida.json", encoding="utf-8"))
    g, m = int(r["STABNMUES"]), int(r["STABNINTE"])
    x = [[r["STAB%02d%d" % (s + 1, j + 1)] for j in range(m)] for s in range(g)]
    medias = [sum(v) / m for v in x]
    rangos = [max(v) - min(v) for v in x]
    xbar, rbar = sum(medias) / g, sum(rangos) / g
    a2 = 3 / (D2[m] * math.sqrt(m))
    lic_x, lsc_x = xbar - a2 * rbar, xbar + a2 * rbar
    lic_r, lsc_r = D3[m] * rbar, D4[m] * rbar
    sigma = rbar / D2[m]
    porcentaje = sigma / numero(r["STABTOLER"]) * 100
    eps = 1e-9 * max(1.0, abs(xbar))
    fuera_x = any(v < lic_x - eps or v > lsc_x + eps for v in medias)
    fuera_r = any(v < lic_r - eps or v > lsc_r + eps for v in rangos)

    fallos = []
    for nombre, valor in (("lblXAvg", xbar), ("lblRAvg", rbar), ("lblXLIC", lic_x), ("lblXLSC", lsc_x),
                          ("lblRLIC", lic_r), ("lblRLSC", lsc_r), ("lblRDS", sigma),
                          ("lblRDSTol", porcentaje)):
        compara(nombre, salida[nombre], valor, fallos)
    # The constants shown in the formulas.
    for nombre, posicion, valor in (("lblXLICFor2", 3, a2), ("lblXLSCFor2", 3, a2), ("lblRLICFor2", 1, D3[m]),
                                    ("lblRLSCFor2", 1, D4[m]), ("lblRDSFor2", 3, D2[m])):
        compara(nombre, salida[nombre].split()[posicion], valor, fallos)
    for s, fila in enumerate(salida["Tabla"]):
        compara("average of subgroup %d" % (s + 1), fila[7], medias[s], fallos)
        compara("range of subgroup %d" % (s + 1), fila[8], rangos[s], fallos)
    for nombre, fuera in (("lblXDiag", fuera_x), ("lblRDiag", fuera_r)):
        if any(p in salida[nombre].lower() for p in FUERA) != fuera:
            fallos.append("%s: shown %r, computed %s" % (nombre, salida[nombre], "out" if fuera else "in"))
    if len(salida["Tabla"]) != g:
        fallos.append("Tabla: %d rows for %d subgroups" % (len(salida["Tabla"]), g))

    print("%s: g = %d, m = %d, A2 = %.4f (table %.3f), X %s, R %s" %
          (ruta, g, m, a2, A2_TABLA[m], "out" if fuera_x else "in", "out" if fuera_r else "in"))
    for f in fallos:
        print("  " + f)
    return not fallos


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(0 if all([revisa(ruta) for ruta in sys.argv[1:]]) else 1)
