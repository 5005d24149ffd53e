#!/usr/bin/env python3
"""Independent check of the Type-1 gauge studies of the golden corpus ("T1"), from textbook formulas.

The n readings x of one reference part of value xm with tolerance T: mean, s = sqrt(sum (x - mean)^2
/ (n - 1)) computed in exact fractions (the root in decimal arithmetic), bias = mean - xm,
t = |bias| / (s / sqrt(n)), the two-sided p-value 2 * (1 - F(t)) of Student's t with n - 1 degrees
of freedom by Simpson's rule on the density, Cg = 0.2 T / 6 s, Cgk = (0.1 T - |bias|) / 3 s,
%Var(repeatability) = 100 * 6 s / 0.2 T, %Var(repeatability and bias) = 100 (3 s + |bias|) / 0.1 T;
capable when Cg and Cgk are both 1.33 or more.
Usage: tipo1_independiente.py STUDY.json ...   (compares with STUDY.salida.json beside it)
"""
import decimal
import json
import math
import sys
from fractions import Fraction

decimal.getcontext().prec = 40


def fraccion(v):
    return Fraction(str(v).replace(",", "."))


def raiz(f):
    """The square root of a fraction to 40 digits."""
    return Fraction((decimal.Decimal(f.numerator) / decimal.Decimal(f.denominator)).sqrt())


def p_dos_colas(t, nu):
    """P(|T| >= t) by Simpson's rule on the density of t with nu degrees of freedom."""
    c = math.exp(math.lgamma((nu + 1) / 2) - math.lgamma(nu / 2)) / math.sqrt(nu * math.pi)
    n = 20000
    h = t / n
    s = sum((1 if i in (0, n) else 4 if i % 2 else 2) * (1 + (i * h) ** 2 / nu) ** (-(nu + 1) / 2)
            for i in range(n + 1))
    return 1 - 2 * c * s * h / 3


def revisa(ruta):
    r = {k.upper(): v for k, v in json.load(open(ruta, encoding="utf-8")).items()}
    salida = json.load(open(ruta[:-5] + ".salida.json", encoding="utf-8"))
    n = int(r["BIASNINTE"])
    x = [fraccion(r["BIAS%02d%d" % ((i + 4) // 5, (i - 1) % 5 + 1)]) for i in range(1, n + 1)]
    xm, tol = fraccion(r["BIASVREFE"]), fraccion(r["BIASTOLER"])
    media = sum(x) / n
    s = raiz(sum((v - media) ** 2 for v in x) / (n - 1))
    sesgo = media - xm
    t = abs(sesgo) / (s / raiz(Fraction(n)))
    p = p_dos_colas(float(t), n - 1)
    cg = Fraction(2, 10) * tol / (6 * s)
    cgk = (Fraction(1, 10) * tol - abs(sesgo)) / (3 * s)
    calculados = {"lblT1Media": media, "lblT1DE": s, "lblT1Sesgo": sesgo, "lblT1T": t, "lblT1P": p,
                  "lblT1Cg": cg, "lblT1Cgk": cgk, "lblT1PctRep": 100 * 6 * s / (Fraction(2, 10) * tol),
                  "lblT1PctRepSesgo": 100 * (3 * s + abs(sesgo)) / (Fraction(1, 10) * tol)}
    print("%s: n = %d, df = %d" % (ruta, n, n - 1))
    fallos = 0
    for nombre, v in calculados.items():
        mostrado = salida[nombre]
        decimales = len(mostrado.split(".")[1]) if "." in mostrado else 0
        bien = abs(float(mostrado) - float(v)) <= 0.5 * 10 ** -decimales + 1e-12
        fallos += not bien
        print("  %-17s %16.8f  shown %-12s %s" % (nombre, float(v), mostrado, "ok" if bien else "DIFFERS"))
    capaz = cg >= Fraction(133, 100) and cgk >= Fraction(133, 100)
    dicho = salida["Diagnostico"]
    ok = ("no es capaz" not in dicho) == capaz and "capaz" in dicho
    print("  verdict: %s; shown: %s %s" % ("capable" if capaz else "not capable", dicho, "ok" if ok else "DIFFERS"))
    return fallos + (not ok)


if __name__ == "__main__":
    sys.exit(1 if sum(revisa(a) for a in sys.argv[1:]) else 0)
