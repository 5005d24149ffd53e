#!/usr/bin/env python3
"""Independent reference for the attribute risk-analysis test (Python 3 standard library only).

Makes one realistic study (3 appraisers x 3 trials x 50 parts, seed fixed), prints it as a study
record (JSON) and the results computed here from first principles: Cohen's kappa from the 2 x 2
table, Clopper-Pearson 95% bounds as beta quantiles (regularised incomplete beta by its continued
fraction, inverted by bisection), effectiveness, miss and false-alarm rates and the
signal-detection %GRR.  Run: python3 riesgo_referencia.py
"""
import json
import math
import random

LSL, USL = 0.45, 0.55
TOL = USL - LSL


def estudio():
    rnd = random.Random(2013)
    valores = sorted(round(rnd.uniform(0.40, 0.60), 4) for _ in range(50))
    rnd.shuffle(valores)
    ref = [1 if LSL <= v <= USL else 0 for v in valores]
    sigma = 0.006  # gauge spread
    decisiones = []
    for sesgo in (0.0, 0.002, -0.003):
        filas = []
        for _ in range(3):
            filas.append([1 if LSL <= v + sesgo + rnd.gauss(0, sigma) <= USL else 0 for v in valores])
        decisiones.append(filas)
    return valores, ref, decisiones


def kappa(x, y):
    a = [[0, 0], [0, 0]]
    for i, j in zip(x, y):
        a[i][j] += 1
    m = len(x)
    po = (a[0][0] + a[1][1]) / m
    pe = ((a[0][0] + a[0][1]) * (a[0][0] + a[1][0]) + (a[1][0] + a[1][1]) * (a[0][1] + a[1][1])) / m / m
    return 0.0 if pe == 1 else (po - pe) / (1 - pe)


def betacf(a, b, x):
    tiny = 1e-300
    c, d = 1.0, 1.0 - (a + b) * x / (a + 1)
    d = 1 / (d if abs(d) > tiny else tiny)
    h = d
    for m in range(1, 500):
        m2 = 2 * m
        for num in (m * (b - m) * x / ((a + m2 - 1) * (a + m2)), -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1))):
            d = 1 + num * d
            d = 1 / (d if abs(d) > tiny else tiny)
            c = 1 + num / c
            c = c if abs(c) > tiny else tiny
            h *= d * c
    return h


def ibeta(a, b, x):
    if x <= 0:
        return 0.0
    if x >= 1:
        return 1.0
    lbt = math.lgamma(a + b) - math.lgamma(a) - math.lgamma(b) + a * math.log(x) + b * math.log(1 - x)
    if x < (a + 1) / (a + b + 2):
        return math.exp(lbt) * betacf(a, b, x) / a
    return 1 - math.exp(lbt) * betacf(b, a, 1 - x) / b


def beta_inv(a, b, p):
    lo, hi = 0.0, 1.0
    for _ in range(200):
        mid = (lo + hi) / 2
        if ibeta(a, b, mid) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def limites(x, n):
    inf = 0.0 if x == 0 else beta_inv(x, n - x + 1, 0.025)
    sup = 1.0 if x == n else beta_inv(x + 1, n - x, 0.975)
    return inf, sup


def main():
    valores, ref, dec = estudio()
    n, t, p = 3, 3, 50
    registro = {"ESTUNUMER": "AR-REF", "ESTUMETOD": "AR", "ESTUNOPER": "3", "ESTUNMUES": "50",
                "ESTUNINTE": "3", "ESTUTOLER": "0.1", "ESTUDECIM": "4", "ESTUFECHA": "2026-12-13",
                "ESTUACRE": "".join(map(str, ref))}
    for k in range(n):
        for i in range(t):
            registro["ESTUAC" + "ABC"[k] + str(i + 1)] = "".join(map(str, dec[k][i]))
    for j, v in enumerate(valores, 1):
        g = (j - 1) // 10 + 1
        registro["ESTU%s1%02d" % ("ABCDE"[g - 1], j - 10 * (g - 1))] = v
    print(json.dumps(registro))

    plano = [[d for i in range(t) for d in dec[k][i]] for k in range(n)]
    refs = [r for i in range(t) for r in ref]
    for a, b in ((0, 1), (1, 2), (0, 2)):
        print("kappa %s-%s %.10f" % ("ABC"[a], "ABC"[b], kappa(plano[a], plano[b])))
    for k in range(n):
        print("kappa %s-Ref %.10f" % ("ABC"[k], kappa(plano[k], refs)))
    r1 = sum(ref)
    r0 = p - r1
    for k in range(n):
        dentro = coincide = fn = fp = 0
        for j in range(p):
            s = sum(dec[k][i][j] for i in range(t))
            dentro += s in (0, t)
            if (s == 0 and ref[j] == 0) or (s == t and ref[j] == 1):
                coincide += 1
            elif s == 0:
                fn += 1
            elif s == t:
                fp += 1
        falso1 = sum(1 for i in range(t) for j in range(p) if dec[k][i][j] == 1 and ref[j] == 0)
        falso0 = sum(1 for i in range(t) for j in range(p) if dec[k][i][j] == 0 and ref[j] == 1)
        print("%s within %d %.10f %.10f" % (("ABC"[k], dentro) + limites(dentro, p)))
        print("%s reference %d %.10f %.10f fn %d fp %d mixed %d miss %.10f falsealarm %.10f" % (
            ("ABC"[k], coincide) + limites(coincide, p) + (fn, fp, p - coincide - fn - fp, falso1 / (r0 * t), falso0 / (r1 * t))))
    todos = sum(1 for j in range(p) if sum(dec[k][i][j] for k in range(n) for i in range(t)) in (0, n * t))
    todosRef = sum(1 for j in range(p) if sum(dec[k][i][j] for k in range(n) for i in range(t)) + ref[j] in (0, n * t + 1))
    print("system %d %.10f %.10f" % ((todos,) + limites(todos, p)))
    print("system reference %d %.10f %.10f" % ((todosRef,) + limites(todosRef, p)))
    # Signal detection: codes, parts sorted by value, the grey zones between the runs.
    codigos = []
    for j in range(p):
        c = "+" if ref[j] == 1 else "-"
        if any(dec[k][i][j] != ref[j] for k in range(n) for i in range(t)):
            c = "x"
        codigos.append(c)
    orden = sorted(zip(valores, codigos), key=lambda vc: vc[0])
    cambios = [i for i in range(1, p) if orden[i][1] != orden[i - 1][1]]  # 1-based i: c(i+1) != c(i)
    print("codes sorted " + "".join(c for _, c in orden))
    i1 = cambios[0]
    i2 = [c for c in cambios if c >= i1 + 1][0] + 1
    i3 = [c for c in cambios if c >= i2][0]
    i4 = [c for c in cambios if c >= i3 + 1][0] + 1
    v = [None] + [vc[0] for vc in orden]
    dlsl, dusl = v[i2] - v[i1], v[i4] - v[i3]
    print("dLSL %.4f - %.4f = %.4f; dUSL %.4f - %.4f = %.4f; %%GRR %.4f" % (
        v[i2], v[i1], dlsl, v[i4], v[i3], dusl, 100 * (dlsl + dusl) / 2 / TOL))


main()
