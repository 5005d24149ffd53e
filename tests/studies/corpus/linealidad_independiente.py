#!/usr/bin/env python3
"""Independent check of the linearity study, from textbook formulas only.

Over all N = g m points (x the part's reference value, y the reading minus it), in exact fractions:
the least-squares line b = Sxy / Sxx, a = ybar - b xbar from the centred sums; the residual sum of
squares and s = sqrt(SSres / (N - 2)); R^2 = Sxy^2 / (Sxx Syy) (0 when the biases do not vary;
1 for an exact line that is not flat); the tests t(b) = |b| / (s / sqrt(Sxx)) and
t(a) = |a| / (s sqrt(1/N + xbar^2 / Sxx)) against t(N - 2, .975) read from a printed Student table
(a coefficient of 0 has t = 0; any other with s = 0 has no t and counts as significant); the 95 %
band a + b x -/+ t s sqrt(1/N + (x - xbar)^2 / Sxx) at every reference value, tested for holding 0
exactly by comparing squares; linearity |b| PV, %linearity 100 |b|; each part's mean bias and their
average. Verdict: linear when 0 is inside the band at every reference value and neither test is
significant.
Usage: linealidad_independiente.py   (prints every case's values and the texts the study shows)
       linealidad_independiente.py STUDY.json ...   (compares with STUDY.salida.json beside it)
"""
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction as F
import json
import math
import sys

# t(df, .975), printed table.
T975 = {2: 4.303, 3: 3.182, 4: 2.776, 6: 2.447, 7: 2.365, 10: 2.228, 16: 2.120, 58: 2.002}


def texto(valor, decimales):
    """A value as the study shows it: rounded half away from zero to the decimals."""
    d = Decimal(valor.numerator) / Decimal(valor.denominator) if isinstance(valor, F) else Decimal(repr(valor))
    t = d.copy_abs().quantize(Decimal(1).scaleb(-decimales), rounding=ROUND_HALF_UP)
    return ("-" if d < 0 and t != 0 else "") + str(t)


def estudio(nombre, referencias, lecturas, decimales, vp):
    refs = [F(r) for r in referencias]
    lect = [[F(v) for v in fila] for fila in lecturas]
    g, m = len(refs), len(lect[0])
    n = g * m
    puntos = [(x, v - x) for x, fila in zip(refs, lect) for v in fila]
    xm = sum(x for x, _ in puntos) / n
    ym = sum(y for _, y in puntos) / n
    sxx = sum((x - xm) ** 2 for x, _ in puntos)
    sxy = sum((x - xm) * (y - ym) for x, y in puntos)
    syy = sum((y - ym) ** 2 for _, y in puntos)
    b = sxy / sxx
    a = ym - b * xm
    ss = sum((y - a - b * x) ** 2 for x, y in puntos)
    s2 = ss / (n - 2)
    s = math.sqrt(s2)
    if ss == 0:
        r2 = F(0) if b == 0 else F(1)
    else:
        r2 = sxy * sxy / (sxx * syy) if syy > 0 else F(0)
    tc = F(str(T975[n - 2]))

    def prueba(coef, var):  # var: the coefficient's variance over s^2
        if coef == 0:
            return 0.0, False
        if s2 == 0:
            return None, True
        t = abs(float(coef)) / math.sqrt(float(s2 * var))
        # significant when t > tc, compared exactly: coef^2 > tc^2 s^2 var
        return t, coef * coef > tc * tc * s2 * var

    tb, sigb = prueba(b, 1 / sxx)
    ta, siga = prueba(a, F(1, n) + xm * xm / sxx)
    dentro = all((a + b * x) ** 2 <= tc * tc * s2 * (F(1, n) + (x - xm) ** 2 / sxx) for x in refs)
    lineal = dentro and not sigb and not siga
    sesgos = [sum(fila) / m - x for x, fila in zip(refs, lect)]
    prom = sum(sesgos) / g
    d2, d3 = decimales + 1, decimales + 2
    print("%s: g = %d, m = %d, N = %d, t(%d, .975) = %s" % (nombre, g, m, n, n - 2, tc))
    print("  slope      %14.8f  %s" % (b, texto(b, d3)))
    print("  intercept  %14.8f  %s" % (a, texto(a, d3)))
    print("  s          %14.8f  %s" % (s, texto(s, d3)))
    print("  R2         %14.8f  %s" % (r2, texto(r2, 4)))
    print("  t(b)       %s" % ("none" if tb is None else "%14.8f  %s" % (tb, texto(tb, 3))),
          "significant" if sigb else "not significant")
    print("  t(a)       %s" % ("none" if ta is None else "%14.8f  %s" % (ta, texto(ta, 3))),
          "significant" if siga else "not significant")
    if vp is not None:
        lin = abs(b) * F(str(vp))
        print("  linearity  %14.8f  %s" % (lin, texto(lin, d3)))
    print("  %%linearity %14.8f  %s" % (100 * abs(b), texto(100 * abs(b), 2)))
    for i, sg in enumerate(sesgos):
        print("  bias(%d)    %14.8f  %s" % (i, sg, texto(sg, d2)))
    print("  avg bias   %14.8f  %s" % (prom, texto(prom, d2)))
    for x in refs:
        c = a + b * x
        h = float(tc) * s * math.sqrt(float(F(1, n) + (x - xm) ** 2 / sxx))
        print("  band at %-6s %12.8f %12.8f" % (x, float(c) - h, float(c) + h))
    print("  zero inside the band:", dentro, "->", "linear" if lineal else "not linear")
    textos = {"lblLnPendiente": texto(b, d3), "lblLnOrdenada": texto(a, d3), "lblLnS": texto(s, d3),
              "lblLnR2": texto(r2, 4), "lblLnTCrit": texto(tc, 3), "lblLnPctLin": texto(100 * abs(b), 2),
              "lblLnSesgoProm": texto(prom, d2),
              "Diagnostico": "Sistema lineal" if lineal else "Sistema no lineal"}
    if tb is not None:
        textos["lblLnTPend"] = texto(tb, 3)
    if ta is not None:
        textos["lblLnTOrd"] = texto(ta, 3)
    if vp is not None:
        textos["lblLnLinealidad"] = texto(abs(b) * F(str(vp)), d3)
    for i, sg in enumerate(sesgos):
        textos["lblLnSesgo(%d)" % i] = texto(sg, d2)
    return textos


def registro(ruta):
    """A stored study: its parts' references and readings, compared with the output beside it."""
    r = {k.upper(): v for k, v in json.load(open(ruta, encoding="utf-8")).items()}
    salida = json.load(open(ruta[:-5] + ".salida.json", encoding="utf-8"))
    g, m = int(r["LINENPART"]), int(r["LINENLECT"])
    refs = [repr(r["LINEP%02d" % p]) for p in range(1, g + 1)]
    lect = [[repr(r["LINER%02d%02d" % (p, j)]) for j in range(1, m + 1)] for p in range(1, g + 1)]
    vp = F(str(r["LINEVPROC"]))
    textos = estudio(ruta, refs, lect, int(r["LINEDECIM"]), str(r["LINEVPROC"]) if vp > 0 else None)
    fallos = [(k, v, salida.get(k)) for k, v in sorted(textos.items()) if salida.get(k) != v]
    for k, esperado, visto in fallos:
        print("  DIFFERS %s: independent %s, kemcalc %s" % (k, esperado, visto))
    print("  %s: %d values compared, %s" % (ruta, len(textos), "all equal" if not fallos else "%d differ" % len(fallos)))
    return not fallos


# The reference manual's linearity example: five parts across the range, twelve readings each.
MANUAL = [
    ["2.7", "2.5", "2.4", "2.5", "2.7", "2.3", "2.5", "2.5", "2.4", "2.4", "2.6", "2.4"],
    ["5.1", "3.9", "4.2", "5.0", "3.8", "3.9", "3.9", "3.9", "3.9", "4.0", "4.1", "3.8"],
    ["5.8", "5.7", "5.9", "5.9", "6.0", "6.1", "6.0", "6.1", "6.4", "6.3", "6.0", "6.1"],
    ["7.6", "7.7", "7.8", "7.7", "7.8", "7.8", "7.8", "7.7", "7.8", "7.5", "7.6", "7.7"],
    ["9.1", "9.3", "9.5", "9.3", "9.4", "9.5", "9.5", "9.5", "9.6", "9.2", "9.3", "9.4"],
]
if len(sys.argv) > 1:
    sys.exit(0 if all([registro(ruta) for ruta in sys.argv[1:]]) else 1)
estudio("manual", ["2", "4", "6", "8", "10"], MANUAL, 2, "6")
# Small errors about 0 at three parts.
estudio("ruido", ["1", "2", "3"],
        [["1.01", "0.99", "1.00"], ["2.02", "1.98", "2.01"], ["2.99", "3.01", "3.00"]], 2, "0.5")
# Errors exactly 0.1 + 0.02 x.
estudio("exacta", ["1", "2", "3"], [["1.12", "1.12"], ["2.14", "2.14"], ["3.16", "3.16"]], 3, "1")
# Readings equal to their references.
estudio("cero", ["2", "4", "6"], [["2", "2", "2"], ["4", "4", "4"], ["6", "6", "6"]], 2, "1")
# A constant bias of 0.1.
estudio("constante", ["2", "4", "6", "8"], [["2.1", "2.1"], ["4.1", "4.1"], ["6.1", "6.1"], ["8.1", "8.1"]],
        2, "1")
