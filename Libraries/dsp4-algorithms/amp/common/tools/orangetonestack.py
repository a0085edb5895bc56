#!/usr/bin/env python3
"""Derives the OrangeRockerverb50MKIII tone stack and writes its coefficient polynomials.

The circuit: the source through its output resistance RG into node A; the treble cap C1 from A to the top
of the treble pot RT, whose wiper W is the stack's output and whose bottom meets the bass cap C2 and the
bass pot (RB x bass, as a rheostat); the slope resistor RS from A to node X, where C2 and the mid cap C3
meet. The bass pot's far end Z is the top of the mid pot RM, whose other end is ground and whose wiper Q
takes C3 (top part (1 - mid) RM, bottom part mid RM). W feeds the volume pot RV (wiper V, top part
(1 - vol) RV, bottom part vol RV), loaded at V by the next grid's leak RL. Nodal analysis gives
H(s) = V / Vin = (B1 s + B2 s^2 + B3 s^3) / (A0 + A1 s + A2 s^2 + A3 s^3): every numerator term carries
vol; treble, mid and volume enter squared; the constant term A0 has no mid term (at DC the whole mid pot
is in the path).

The component values were fitted, by least squares on the logarithms, to the amp's coefficient targets at
the centre setting (every pot at 0.5) and with every pot at its top, together with one scale K that sets
the coefficients' common normalisation (it cancels in H). The fit is not exact: the largest coefficient
departs from its target by about 5 %.

Needs sympy. Usage: orangetonestack.py   (writes amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIIIToneTerms.cpp)
"""

import math
import os

import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "OrangeRockerverb50MKIII",
                                       "OrangeRockerverb50MKIIIToneTerms.cpp"))

# Farads and ohms, then the scale.
PARTS = {
    "C1": 2.32956e-10, "C2": 3.06183e-09, "C3": 6.62064e-08,
    "RT": 607305.0, "RB": 676073.0, "RM": 7493.85, "RS": 14599.6, "RG": 73118.1,
    "RV": 706309.0, "RL": 2.23717e6,
}
SCALE = 0.303691


def derive():
    s = sp.symbols("s")
    C1, C2, C3, RT, RB, RM, RS, RG, RV, RL = sp.symbols("C1 C2 C3 RT RB RM RS RG RV RL", positive=True)
    t, m, b, v = sp.symbols("t m b v", positive=True)
    A, T1, W, Y, X, Z, Q, V = unknowns = sp.symbols("A T1 W Y X Z Q V")
    eqs = [
        (A - 1) / RG + (A - T1) * s * C1 + (A - X) / RS,
        (T1 - A) * s * C1 + (T1 - W) / ((1 - t) * RT),
        (W - T1) / ((1 - t) * RT) + (W - Y) / (t * RT) + (W - V) / ((1 - v) * RV),
        (Y - W) / (t * RT) + (Y - X) * s * C2 + (Y - Z) / (b * RB),
        (X - A) / RS + (X - Y) * s * C2 + (X - Q) * s * C3,
        (Z - Y) / (b * RB) + (Z - Q) / ((1 - m) * RM),
        (Q - X) * s * C3 + (Q - Z) / ((1 - m) * RM) + Q / (m * RM),
        (V - W) / ((1 - v) * RV) + V / (v * RV) + V / RL,
    ]
    # Cramer's rule on the node equations, each cleared of its denominators, then the factor the
    # clearing brought into both determinants divided out.
    matrix, rhs = sp.linear_eq_to_matrix([sp.together(e) for e in eqs], list(unknowns))
    rows, right = [], []
    for i in range(matrix.rows):
        row = list(matrix.row(i)) + [rhs[i]]
        common = sp.lcm([sp.fraction(sp.together(x))[1] for x in row])
        row = [sp.expand(sp.cancel(x * common)) for x in row]
        rows.append(row[:-1])
        right.append(row[-1])
    matrix, rhs = sp.Matrix(rows), sp.Matrix(right)
    withV = matrix.copy()
    withV[:, unknowns.index(V)] = rhs
    num = sp.expand(withV.det(method="berkowitz"))
    den = sp.expand(matrix.det(method="berkowitz"))
    common = sp.gcd(num, den)
    num, den = sp.expand(sp.quo(num, common)), sp.expand(sp.quo(den, common))
    nc = sp.Poly(num, s).all_coeffs()[::-1]
    dc = sp.Poly(den, s).all_coeffs()[::-1]
    assert len(nc) == 4 and sp.simplify(nc[0]) == 0 and len(dc) == 4
    values = {sp.Symbol(k, positive=True): val for k, val in PARTS.items()}
    exprs = [sp.expand(e.subs(values)) for e in nc[1:] + dc]
    # The nodal form comes out with a negative constant term; turn both polynomials over.
    sign = -1.0 if exprs[3].subs({t: 0.5, m: 0.5, b: 0.5, v: 0.5}) < 0 else 1.0
    return (t, m, b, v), [sp.expand(sign * SCALE * e) for e in exprs]


def monomial(exps):
    names = [("t", "t2"), ("m", "m2"), ("b", "b2"), ("v", "v2")]
    factors = []
    for (one, two), e in zip(names, exps):
        if e == 1:
            factors.append(one)
        elif e == 2:
            factors.append(two)
        elif e > 2:
            raise ValueError("a position above the second power")
    return " * ".join(factors)


def source(positions, exprs):
    labels = ["B1", "B2", "B3", "A0", "A1", "A2", "A3"]
    lines = [
        "// Written by amp/common/tools/orangetonestack.py from the nodal analysis of the tone stack and its",
        "// volume pot, with the fitted component values folded in; do not edit.",
        '#include "amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIIIFilters.h"',
        "",
        "// clang-format off",
        "void OrangeRockerverb50MKIIITonestack::analogue(double t, double m, double b, double v, double* k) {",
    ]
    squares = set()
    for e in exprs:
        for exps, _ in sp.Poly(e, *positions).terms():
            squares.update(name for name, power in zip("tmbv", exps) if power == 2)
    lines += [f"    const double {n}2 = {n} * {n};" for n in "tmbv" if n in squares]
    count = 0
    for j, (label, e) in enumerate(zip(labels, exprs)):
        parts = []
        for exps, coef in sp.Poly(e, *positions).terms():
            c = float(coef)
            mono = monomial(exps)
            lit = repr(c)
            parts.append(f"{lit} * {mono}" if mono else lit)
            count += 1
        lines.append(f"    k[{j}] = // {label}")
        lines.append("        " + "\n        + ".join(parts) + ";")
    lines += ["}", "// clang-format on", ""]
    return "\n".join(lines), count


def main():
    positions, exprs = derive()
    text, count = source(positions, exprs)
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    t, m, b, v = positions
    for x in (0.5, 0.999999):
        print(x, ["%.6g" % float(e.subs({t: x, m: x, b: x, v: x})) for e in exprs])
    print(f"{count} terms written to {OUTPUT}")


if __name__ == "__main__":
    main()
