#!/usr/bin/env python3
"""Independent check of the calibrations of the golden corpus, from textbook formulas only.

Per standard: the mean of its n readings, the accuracy (mean - standard) and its per cent of the
tolerance; over the P standards the mean standard, mean of the means, mean accuracy, mean absolute
accuracy and the accuracy of largest magnitude (the first on ties), each with its per cent.
Budget: every component u contributes u^2; each one's share of the sum in per cent, and the
expanded uncertainty k sqrt(sum).
Regression of the errors (reading - standard) on the standard over all N = P n readings, in exact
fractions: the least-squares line from the centred sums, R^2 the share of the variation the line
explains (0 when the errors do not vary), the residual spread s of the P mean errors about the line
over P - 2 degrees of freedom, and t tests of slope b / (s / sqrt(Qxx)) and intercept
a / (s sqrt(1/N + xbar^2 / Qxx)), 0 when s is 0; t(N - 2, .975) read from a printed Student table.
Usage: calibracion_independiente.py STUDY.json ...   (compares with STUDY.salida.json beside it)
"""
from fractions import Fraction as F
import json
import math
import sys

# t(df, .975), printed tables; rows beyond 30 at the tabulated df.
T975 = {1: 12.706, 2: 4.303, 3: 3.182, 4: 2.776, 5: 2.571, 6: 2.447, 7: 2.365, 8: 2.306, 9: 2.262,
        10: 2.228, 11: 2.201, 12: 2.179, 13: 2.160, 14: 2.145, 15: 2.131, 16: 2.120, 17: 2.110,
        18: 2.101, 19: 2.093, 20: 2.086, 21: 2.080, 22: 2.074, 23: 2.069, 24: 2.064, 25: 2.060,
        26: 2.056, 27: 2.052, 28: 2.048, 29: 2.045, 30: 2.042, 40: 2.021, 48: 2.011, 50: 2.009}
# The verdicts of the panel: not significant (t >= |statistic|), significant.
PENDIENTE = ("Pendiente no significativa", "Pendiente significativa")
ORDENADA = ("Ordenada no significativa", "Ordenada significativa")


def fr(v):
    """A JSON number or text as an exact fraction of its decimal digits."""
    return F(str(v).strip().replace(",", "."))


def compara(nombre, valor, mostrado, fallos):
    """The shown text is the value rounded to its decimals."""
    decimales = len(mostrado.split(".")[1]) if "." in mostrado else 0
    bien = abs(float(mostrado) - float(valor)) <= 0.5 * 10 ** -decimales + 1e-9
    print("  %-14s %16.8f  shown %-12s %s" % (nombre, float(valor), mostrado, "ok" if bien else "DIFFERS"))
    fallos.append(not bien)


def revisa(ruta):
    r = {k.upper(): v for k, v in json.load(open(ruta, encoding="utf-8")).items()}
    salida = json.load(open(ruta[:-5] + ".salida.json", encoding="utf-8"))
    P, n = int(r["CALINMUES"]), int(r["CALININTE"])
    tol = fr(r["CALITOLER"])
    x = [fr(r["CALIP%02d" % j]) for j in range(1, P + 1)]
    lect = [[fr(r["CALIR%02d%02d" % (j, k)]) for k in range(1, n + 1)] for j in range(1, P + 1)]
    fallos = []
    print("%s: P = %d, n = %d" % (ruta, P, n))

    # Per standard and summary.
    medias = [sum(f) / n for f in lect]
    exact = [m - s for m, s in zip(medias, x)]
    for j in range(P):
        fila = salida["Tabla"][j]
        compara("mean %d" % (j + 1), medias[j], fila[14], fallos)
        compara("accuracy %d" % (j + 1), exact[j], fila[15], fallos)
        compara("%% error %d" % (j + 1), exact[j] / tol * 100, fila[16], fallos)
    pa, me = sum(x) / P, sum(medias) / P
    ex = me - pa
    ab = sum(abs(e) for e in exact) / P
    mx = exact[0]
    for e in exact:
        if abs(e) > abs(mx):
            mx = e
    for nombre, v in (("lblAvgPA", pa), ("lblAvgME", me), ("lblAvgEX", ex), ("lblAvgPC", ex / tol * 100),
                      ("lblAbsDF", ab), ("lblAbsPC", ab / tol * 100), ("lblMaxDF", mx),
                      ("lblMaxPC", mx / tol * 100)):
        compara(nombre, v, salida[nombre], fallos)

    # Budget.
    u = {i: fr(r["CALIU%02d" % i]) for i in range(1, 11) if str(r.get("CALIU%02d" % i) or "").strip()}
    suma = sum(v * v for v in u.values())
    for i in range(1, 11):
        if i in u:
            compara("Label5(%d)" % (10 + i), 100 * u[i] ** 2 / suma, salida["Label5(%d)" % (10 + i)], fallos)
        elif salida["Label5(%d)" % (10 + i)] != "":
            print("  Label5(%d) should be empty" % (10 + i))
            fallos.append(True)
    k = fr(r.get("CALIFCOBE") or "2")
    compara("Label5(21)", float(k) * math.sqrt(suma), salida["Label5(21)"], fallos)

    # Regression: a line through fewer than three standards leaves no spread to test it by.
    N = P * n
    if P < 3:
        for nombre in ("RegreT", "RegreEcuacion", "RegreR2", "RegreTa", "RegreTb", "RegreTaDiag", "RegreTbDiag"):
            bien = salida[nombre] == "No calculable"
            print("  %-14s shown %-28s %s" % (nombre, salida[nombre], "ok" if bien else "DIFFERS"))
            fallos.append(not bien)
        fallos.append(salida["RegreN"] != "%d (%d x %d)" % (N, P, n))
        return sum(fallos)
    xs = [xj for xj, f in zip(x, lect) for _ in f]
    ys = [v - xj for xj, f in zip(x, lect) for v in f]
    xm, ym = sum(xs) / N, sum(ys) / N
    sxx = sum((a - xm) ** 2 for a in xs)
    syy = sum((b - ym) ** 2 for b in ys)
    sxy = sum((a - xm) * (b - ym) for a, b in zip(xs, ys))
    b = sxy / sxx
    a = ym - b * xm
    r2 = sxy * sxy / (sxx * syy) if syy else F(0)
    s2 = sum((e - a - b * xj) ** 2 for xj, e in zip(x, exact)) / (P - 2)
    s = math.sqrt(s2)
    qxx = sum((xj - xm) ** 2 for xj in x)
    t = T975[N - 2]
    ta = float(b) / (s / math.sqrt(qxx)) if s else 0.0
    tb = float(a) / (math.sqrt(float(F(1, N) + xm * xm / qxx)) * s) if s else 0.0
    print("  a %.8f b %.8f s %.8f" % (float(a), float(b), s))
    esperados = {"RegreN": "%d (%d x %d)" % (N, P, n), "RegreT": "%.3f" % t,
                 "RegreTaDiag": PENDIENTE[t < abs(ta)], "RegreTbDiag": ORDENADA[t < abs(tb)]}
    for nombre, v in esperados.items():
        bien = salida[nombre] == v
        print("  %-14s %-28s shown %-28s %s" % (nombre, v, salida[nombre], "ok" if bien else "DIFFERS"))
        fallos.append(not bien)
    compara("RegreR2", r2, salida["RegreR2"], fallos)
    compara("RegreTa", ta, salida["RegreTa"], fallos)
    compara("RegreTb", tb, salida["RegreTb"], fallos)
    # "Y = a + b X" or "Y = a - |b| X".
    ec = salida["RegreEcuacion"].split()
    signo = -1 if ec[3] == "-" else 1
    compara("a", a, ec[2], fallos)
    compara("b", b, ("-" if signo < 0 else "") + ec[4], fallos)
    print("  R^2 %s (green from 0.800)" % ("green" if r2 >= F(4, 5) else "red"))
    return sum(fallos)


if __name__ == "__main__":
    sys.exit(1 if sum(revisa(a) for a in sys.argv[1:]) else 0)
