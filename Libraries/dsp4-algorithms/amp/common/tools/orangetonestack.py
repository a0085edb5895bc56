#!/usr/bin/env python3
"""Derives the OrangeRockerverb50MKIII tone stack and writes its coefficient polynomials.

The circuit: the source through RG into node A, which RA holds to ground (the driving stage's divider);
the treble cap C1 from A to the
top of the treble pot RT, whose wiper W is the stack's output and whose bottom Y meets the bass cap C2
and the bass pot (RB x bass, as a rheostat); the slope resistor RS from A to node X, where C2 and the
mid cap C3 meet. The bass pot's far end is the top of the mid pot RM, whose wiper Q takes C3 (top part
(1 - mid) RM, bottom part mid RM to ground). W feeds the volume pot RV (wiper V, top part (1 - vol) RV,
bottom part vol RV), loaded at V by the next grid's leak RL. Nodal analysis gives
H(s) = V / Vin = (B1 s + B2 s^2 + B3 s^3) / (A0 + A1 s + A2 s^2 + A3 s^3): every numerator term carries
vol; treble, mid and volume enter at most squared; the constant term A0 has no mid term (at DC the
whole mid pot is in the path).

The component values were fitted, by least squares on the logarithms, to the amp's coefficient targets
at the centre setting (every pot at 0.5) and with every pot at its top; the polynomials are written over
the normalisation that gives A0 its target at the centre (the common factor cancels in H). Every target
is met to the significant digits it carries, and so is the centre setting's response.

Needs sympy. Usage: orangetonestack.py [--check]   (writes amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIIIToneTerms.cpp;
--check: fail, naming what differs, when the committed source or a target differs from what the
circuit gives)
"""

import math
import os
import sys

import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "OrangeRockerverb50MKIII",
                                       "OrangeRockerverb50MKIIIToneTerms.cpp"))

# Farads and ohms.
PARTS = {
    "C1": 1.33885176e-10, "C2": 5.8909355e-09, "C3": 5.89080101e-09,
    "RT": 860811.341, "RB": 1848582.15, "RM": 91424.2042, "RS": 145651.377,
    "RG": 871.468179, "RA": 239.278865, "RV": 3159394.03, "RL": 2237170.0,
}

LABELS = ["B1", "B2", "B3", "A0", "A1", "A2", "A3"]
# The targets, each to its six significant digits: {B1, B2, B3, A0, A1, A2, A3} at a setting of all four pots.
TARGETS = {
    0.5: ["3.51892e8", "143378", "26.7406", "1.08149e12", "7.14906e9", "6.14223e6", "577.558"],
    1.0: ["1.34743e9", "8.75672e5", "203.844", "1.59055e12", "1.33591e10", "1.42074e7", "947.213"],
}
# The centre setting's target response, dB at Hz, to a tenth of a dB.
RESPONSE = [(100.0, -26.2), (400.0, -31.6), (8000.0, -26.8)]


def derive(parts):
    s = sp.symbols("s")
    p = {name: sp.Rational(repr(value)) for name, value in parts.items()}
    t, m, b, v = positions = sp.symbols("t m b v", positive=True)
    A, W, Y, X, Q, V = unknowns = sp.symbols("A W Y X Q V")
    treble = s * p["C1"] / (1 + s * p["C1"] * (1 - t) * p["RT"])
    bass = b * p["RB"] + (1 - m) * p["RM"]
    volume = (1 - v) * p["RV"]
    eqs = [
        (A - 1) / p["RG"] + A / p["RA"] + (A - W) * treble + (A - X) / p["RS"],
        (W - A) * treble + (W - Y) / (t * p["RT"]) + (W - V) / volume,
        (Y - W) / (t * p["RT"]) + (Y - X) * s * p["C2"] + (Y - Q) / bass,
        (X - A) / p["RS"] + (X - Y) * s * p["C2"] + (X - Q) * s * p["C3"],
        (Q - X) * s * p["C3"] + (Q - Y) / bass + Q / (m * p["RM"]),
        (V - W) / volume + V / (v * p["RV"]) + V / p["RL"],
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
    assert len(nc) == 4 and nc[0] == 0 and len(dc) == 4, "not a third-order network without a path at DC"
    exprs = nc[1:] + dc
    centre = {x: sp.Rational(1, 2) for x in positions}
    scale = sp.Rational(TARGETS[0.5][3]) / exprs[3].subs(centre)
    return positions, [sp.expand(scale * e) for e in exprs]


def structure_faults(positions, exprs):
    t, m, b, v = positions
    faults = []
    for label, e in zip(LABELS, exprs):
        poly = sp.Poly(e, *positions)
        for exps, _ in poly.terms():
            if max(exps) > 2:
                faults.append(f"{label} has a position above the second power")
        if label.startswith("B") and any(exps[3] == 0 for exps, _ in poly.terms()):
            faults.append(f"{label} has a term without the volume position")
    if any(exps[1] > 0 for exps, _ in sp.Poly(exprs[3], *positions).terms()):
        faults.append("A0 has a mid term")
    return faults


def target_faults(positions, exprs):
    faults = []
    for setting, printed in TARGETS.items():
        at = {x: setting for x in positions}
        for label, e, text in zip(LABELS, exprs, printed):
            value = float(e.subs(at))
            digits = len(text.split("e")[0].replace(".", "").lstrip("0"))
            if float(f"{value:.{digits - 1}e}") != float(text):
                faults.append(f"{label} at {setting}: {value:.8g} instead of {text}")
    centre = [float(e.subs({x: 0.5 for x in positions})) for e in exprs]
    for hz, db in RESPONSE:
        s = 2j * math.pi * hz
        h = sum(centre[k] * s ** (k + 1) for k in range(3)) / sum(centre[3 + k] * s**k for k in range(4))
        got = 20.0 * math.log10(abs(h))
        if round(got, 1) != db:
            faults.append(f"the centre setting gives {got:.2f} dB at {hz:g} Hz instead of {db}")
    return faults


def monomial(exps):
    names = [("t", "t2"), ("m", "m2"), ("b", "b2"), ("v", "v2")]
    return " * ".join(one if e == 1 else two for (one, two), e in zip(names, exps) if e)


def source(positions, exprs):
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
    for j, (label, e) in enumerate(zip(LABELS, exprs)):
        parts = []
        for exps, coef in sp.Poly(e, *positions).terms():
            mono = monomial(exps)
            lit = repr(float(coef))
            parts.append(f"{lit} * {mono}" if mono else lit)
        lines.append(f"    k[{j}] = // {label}")
        lines.append("        " + "\n        + ".join(parts) + ";")
    lines += ["}", "// clang-format on", ""]
    return "\n".join(lines)


def main():
    positions, exprs = derive(PARTS)
    faults = structure_faults(positions, exprs) + target_faults(positions, exprs)
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    text = source(positions, exprs)
    if "--check" in sys.argv[1:]:
        with open(OUTPUT, encoding="utf-8") as f:
            committed = f.read().splitlines()
        derived = text.splitlines()
        for number, (old, new) in enumerate(zip(committed, derived), 1):
            if old != new:
                print(f"{OUTPUT} line {number} differs from what the circuit gives:\n  {old}\n  {new}", file=sys.stderr)
                return 1
        if len(committed) != len(derived):
            print(f"{OUTPUT} has {len(committed)} lines, the circuit gives {len(derived)}", file=sys.stderr)
            return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"written to {OUTPUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
