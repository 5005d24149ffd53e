#!/usr/bin/env python3
"""Independent reference for the signal detection of a study whose sorted codes do not form the five
runs "-", "x", "+", "x", "-" (Python 3 standard library only).

3 appraisers x 3 trials x 50 parts, tolerance 0.1 (limits 0.45 and 0.55). By value the parts read
10 rejects, a grey zone of 3 with one part every appraiser accepts inside it, the accepted parts with
part 16 mixed (A3 and C2 reject it), a grey zone of 6 and 10 rejects:
    ----------xxx+xx++++++++++++++++++xxxxxx----------
The grey zones are taken from the last "-" of the leading run to the first "+" part and from the last
"+" part to the first "-" of the trailing run.  Prints the record and the expected results.
Run: python3 riesgo_zona_gris.py
"""
import json
import re

LSL, USL = 0.45, 0.55
N, T, P = 3, 3, 50


def valor(rango):
    """Reference value of the part of the given rank (1 = lowest)."""
    fijos = {10: 0.4380, 11: 0.4420, 12: 0.4455, 13: 0.4490, 14: 0.4540, 15: 0.4570, 16: 0.4610,
             17: 0.4652, 34: 0.5381, 35: 0.5430, 36: 0.5470, 37: 0.5510, 38: 0.5550, 39: 0.5600,
             40: 0.5650, 41: 0.5779}
    if rango in fijos:
        return fijos[rango]
    if rango < 10:
        return round(0.400 + 0.004 * (rango - 1), 4)
    if rango < 34:
        return round(0.4652 + (0.5381 - 0.4652) * (rango - 17) / 17, 4)
    return round(0.5779 + 0.0025 * (rango - 41), 4)


def estudio():
    rangos = [(7 * p + 3) % P + 1 for p in range(1, P + 1)]  # part p -> its rank by value
    assert sorted(rangos) == list(range(1, P + 1)) and rangos[15] == 16
    valores = [valor(r) for r in rangos]
    ref = [1 if LSL <= v <= USL else 0 for v in valores]
    dec = [[[ref[j] for j in range(P)] for _ in range(T)] for _ in range(N)]
    for j, r in enumerate(rangos):
        if r in (11, 12, 13, 15, 35, 36, 37, 38, 39, 40):  # grey zones: B misjudges one trial
            dec[1][r % 3][j] = 1 - ref[j]
    dec[0][2][15] = 0  # part 16: A3 and C2 reject it
    dec[2][1][15] = 0
    return valores, ref, dec


def main():
    valores, ref, dec = estudio()
    codigos = []
    for j in range(P):
        c = "+" if ref[j] else "-"
        if any(dec[k][i][j] != ref[j] for k in range(N) for i in range(T)):
            c = "x"
        codigos.append(c)
    registro = {"ESTUACRE": "".join(map(str, ref))}
    for k in range(N):
        for i in range(T):
            registro["ESTUAC" + "ABC"[k] + str(i + 1)] = "".join(map(str, dec[k][i]))
    print(json.dumps(registro, indent=1))
    print("values", valores)
    orden = sorted(zip(valores, codigos))
    cadena = "".join(c for _, c in orden)
    v = [x for x, _ in orden]
    print("codes sorted", cadena)
    m = re.fullmatch(r"(-+)([^+]*)\+(.*)\+([^+]*?)(-+)", cadena)
    a = len(m.group(1)) - 1                # last of the leading "-" run (0-based)
    mas1 = cadena.index("+")
    mas2 = cadena.rindex("+")
    b = len(cadena) - len(m.group(5))      # first of the trailing "-" run
    dlsl, dusl = v[mas1] - v[a], v[b] - v[mas2]
    print("dLSL %.4f - %.4f = %.4f; dUSL %.4f - %.4f = %.4f; %%GRR %.4f" % (
        v[mas1], v[a], dlsl, v[b], v[mas2], dusl, 100 * (dlsl + dusl) / 2 / (USL - LSL)))
    # The first four code changes instead: both distances at the lower limit.
    cambios = [i for i in range(1, P) if cadena[i] != cadena[i - 1]]
    i1, j2, i3, j4 = cambios[:4]
    print("first four changes: %%GRR %.4f" % (100 * ((v[j2] - v[i1 - 1]) + (v[j4] - v[i3 - 1])) / 2 / (USL - LSL)))


main()
