#!/usr/bin/env python3
"""Reference values of the calibration regression for a small worked case.

Textbook least squares on the errors (reading - standard) against the standard value, in exact
rational arithmetic, written apart from the C++ code: slope from the centred sums, R^2 as the share
of the variation the line explains, the residual variance of the per-standard mean errors about the
line over P - 2, the 95% band and the t statistics of slope and intercept. t(13, .975) = 2.160 is
taken from a printed Student table.
"""
from fractions import Fraction as F
import math

patrones = [F("2.5"), F("5.1"), F("10.3"), F("15.0"), F("20.2")]
lecturas = [
    ["2.502", "2.501", "2.504"],
    ["5.103", "5.101", "5.104"],
    ["10.304", "10.306", "10.303"],
    ["15.006", "15.004", "15.007"],
    ["20.207", "20.205", "20.209"],
]
lecturas = [[F(v) for v in fila] for fila in lecturas]
P, n = len(patrones), len(lecturas[0])
N = P * n
xs = [x for x, fila in zip(patrones, lecturas) for _ in fila]
ys = [v - x for x, fila in zip(patrones, lecturas) for v in fila]
xm, ym = sum(xs) / N, sum(ys) / N
sxx = sum((x - xm) ** 2 for x in xs)
syy = sum((y - ym) ** 2 for y in ys)
sxy = sum((x - xm) * (y - ym) for x, y in zip(xs, ys))
b = sxy / sxx
a = ym - b * xm
r2 = sxy * sxy / (sxx * syy)
e = [sum(fila) / n - x for x, fila in zip(patrones, lecturas)]
s2 = sum((ej - a - b * x) ** 2 for x, ej in zip(patrones, e)) / (P - 2)
s = math.sqrt(s2)
t = 2.160
xbar = sum(patrones) / P  # the same as xm with n readings per standard
qxx = sum((x - xbar) ** 2 for x in patrones)
print("a", float(a), "b", float(b), "r2", float(r2), "s", s, "qxx", float(qxx))
for x in patrones:
    h = t * math.sqrt(float(F(1, P) + (x - xbar) ** 2 / qxx)) * s
    print("band", float(x), float(a + b * x) - h, float(a + b * x) + h)
ta = float(b) / (s / math.sqrt(float(qxx)))
tb = float(a) / (math.sqrt(float(F(1, N) + xbar ** 2 / qxx)) * s)
print("ta", ta, "tb", tb)
