#!/usr/bin/env python3
"""Independent check of the bias studies of the golden corpus, from textbook formulas only.

Control-chart method ("GC"): d2 and d3 of the range of m normal readings; Patnaik's fit of the
average range of g subgroups to c * chi(nu) / sqrt(nu) gives d2* = c and the degrees of freedom nu;
sigma = Rbar / d2*, SE = sigma / sqrt(g m), t = bias / SE, the 95 % interval bias -/+ t(nu, .975) SE
with t read from a printed two-sided 5 % table at the row of the whole degrees of freedom (the exact
quantile at the fractional degrees of freedom is printed beside it for comparison).
Independent-sample method ("MI"): the n readings' bias x - reference, s = sqrt(sum (x - mean)^2 /
(n - 1)), SE = s / sqrt(n), t = bias / SE with n - 1 degrees of freedom.
Usage: sesgo_independiente.py STUDY.json ...   (compares with STUDY.salida.json beside it)
"""
import json
import math
import sys

# Range of m standard normal readings: mean d2 and standard deviation d3.
D2 = {2: 1.128379, 3: 1.692569, 4: 2.058751, 5: 2.325929}
D3 = {2: 0.852502, 3: 0.888368, 4: 0.879808, 5: 0.864082}
# t(df, .975), printed tables.
T975 = [12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.160,
        2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064, 2.060, 2.056,
        2.052, 2.048, 2.045, 2.042]


def k_chi(nu):
    """E[chi(nu)] / sqrt(nu)."""
    return math.sqrt(2 / nu) * math.exp(math.lgamma((nu + 1) / 2) - math.lgamma(nu / 2))


def patnaik(g, m):
    """d2* and degrees of freedom of the average range of g subgroups of m."""
    objetivo = D3[m] ** 2 / (g * D2[m] ** 2)  # coefficient of variation squared
    bajo, alto = 0.01, 1e6
    for _ in range(200):
        nu = math.sqrt(bajo * alto)
        k = k_chi(nu)
        if (1 - k * k) / (k * k) > objetivo:
            bajo = nu
        else:
            alto = nu
    return D2[m] / k_chi(nu), nu


def t_exacta(nu, p=0.975):
    """The t quantile by Simpson's rule on the density, for comparison only."""
    c = math.exp(math.lgamma((nu + 1) / 2) - math.lgamma(nu / 2)) / math.sqrt(nu * math.pi)

    def acumulada(t):
        n = 2000
        h = t / n
        s = sum((1 if i in (0, n) else 4 if i % 2 else 2) * c * (1 + (i * h) ** 2 / nu) ** (-(nu + 1) / 2)
                for i in range(n + 1))
        return 0.5 + s * h / 3

    bajo, alto = 0.0, 50.0
    for _ in range(60):
        medio = (bajo + alto) / 2
        bajo, alto = (medio, alto) if acumulada(medio) < p else (bajo, medio)
    return bajo


def numero(texto):
    return float(texto.replace(",", "."))


def revisa(ruta):
    r = {k.upper(): v for k, v in json.load(open(ruta, encoding="utf-8")).items()}
    salida = json.load(open(ruta[:-5] + ".salida.json", encoding="utf-8"))
    referencia = numero(r["BIASVREFE"])
    if r["BIASMETOD"] == "MI":
        n = int(r["BIASNINTE"])
        x = [r["BIAS%02d%d" % ((i + 4) // 5, (i - 1) % 5 + 1)] for i in range(1, n + 1)]
        xbar = sum(x) / n
        cuadrados = sum((v - xbar) ** 2 for v in x)
        sigma = math.sqrt(cuadrados / (n - 1))
        se = sigma / math.sqrt(n)
        nu = n - 1
        extra = {"lblSumSq": cuadrados, "lblBAvg": xbar - referencia}
        print("%s: n = %d, df = %d (t exact %.4f)" % (ruta, n, nu, t_exacta(nu)))
    else:
        g, m = int(r["BIASNMUES"]), int(r["BIASNINTE"])
        x = [[r["BIAS%02d%d" % (s, j)] for j in range(1, m + 1)] for s in range(1, g + 1)]
        xbar = sum(sum(f) / m for f in x) / g
        rbar = sum(max(f) - min(f) for f in x) / g
        d2s, nu = patnaik(g, m)
        sigma = rbar / d2s
        se = sigma / math.sqrt(g * m)
        extra = {"lblRAvg": rbar}
        print("%s: g = %d, m = %d, d2* = %.5f, df = %.3f (t exact %.4f)"
              % (ruta, g, m, d2s, nu, t_exacta(nu)))
    sesgo = xbar - referencia
    t = sesgo / se
    # Tables give the degrees of freedom to one decimal; a printed t table is read at its whole part.
    fila = int(round(nu, 1))
    tc = T975[fila - 1]
    medio = tc * se
    calculados = {"lblXAvg": xbar, "lblXStdDev": sigma, "lblXBias": sesgo,
                  "lblXStdErr": se, "lblXT": t, "lblXDF": nu, "lblXTValue": tc, "lblXHalf": medio,
                  "lblXLower": sesgo - medio, "lblXUpper": sesgo + medio,
                  "lblXEqV": 100 * sigma / numero(r["BIASTOLER"])}
    calculados.update(extra)
    print("  t table row %d: %.3f" % (fila, tc))
    fallos = 0
    for nombre, v in calculados.items():
        mostrado = salida[nombre]
        decimales = len(mostrado.split(".")[1]) if "." in mostrado else 0
        # The shown text is the value rounded; the degrees of freedom are printed to one decimal.
        tolerancia = 0.051 if nombre == "lblXDF" else 0.5 * 10 ** -decimales + 1e-12
        bien = abs(numero(mostrado) - v) <= tolerancia
        fallos += not bien
        print("  %-11s %14.6f  shown %-10s %s" % (nombre, v, mostrado, "ok" if bien else "DIFFERS"))
    veredicto = "not significant" if abs(t) <= tc else "significant"
    ok = (veredicto == "significant") == (abs(sesgo) > medio)
    print("  verdict: the bias is %s; shown: %s" % (veredicto, salida["Diagnostico"]))
    return fallos + (not ok)


if __name__ == "__main__":
    sys.exit(1 if sum(revisa(a) for a in sys.argv[1:]) else 0)
