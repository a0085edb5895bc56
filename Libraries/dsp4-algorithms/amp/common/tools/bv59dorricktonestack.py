#!/usr/bin/env python3
"""Derives the BV59Dorrick tone stack and writes amp/common/BV59DorrickTonestackTerms.cpp.

The circuit (component values below): a cathode follower (source resistance Rs) drives node S; the
treble cap C1 from S to the top A of the treble pot, whose wiper W is the stack's output and whose
bottom B meets the bass cap C2 and the bass pot (Rb x bass, a rheostat) down to node M, the top of
the mid pot (Rm x mid) to ground; the slope resistor R1 from S to node X, where C2 and the mid cap C3
(X to M) meet. The wiper feeds the next grid through the coupling cap Cc into the grid leak Rg, whose
top O is the output. Nodal analysis gives H(s) = O / Vin with a numerator of s^2 .. s^4 (the stack
and the coupling cap each put a zero at DC) and a denominator of degree 4, each coefficient a
polynomial in treble, mid and bass. The tool writes every coefficient's terms (exponents and
constant) as a table.

Needs sympy. Usage: bv59dorricktonestack.py [--check]   (--check: fail when the committed source differs)
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "BV59DorrickTonestackTerms.cpp"))
VALUES = dict(Rs=1.5e3, C1=250e-12, C2=20e-9, C3=20e-9, R1=56e3, Rt=250e3, Rb=1e6, Rm=25e3, Cc=20e-9, Rg=1e6)


def derive():
    s = sp.symbols("s")
    controls = sp.symbols("treble mid bass", positive=True)
    treble, mid, bass = controls
    Rs, C1, C2, C3, R1, Rt, Rb, Rm, Cc, Rg = [
        sp.Float(VALUES[k]) for k in ["Rs", "C1", "C2", "C3", "R1", "Rt", "Rb", "Rm", "Cc", "Rg"]
    ]
    S, A, W, B, X, M, O = sp.symbols("S A W B X M O")
    eqs = [
        (S - 1) / Rs + (S - A) * s * C1 + (S - X) / R1,
        (A - S) * s * C1 + (A - W) / ((1 - treble) * Rt),
        (W - A) / ((1 - treble) * Rt) + (W - B) / (treble * Rt) + (W - O) * s * Cc,
        (B - W) / (treble * Rt) + (B - X) * s * C2 + (B - M) / (bass * Rb),
        (X - S) / R1 + (X - B) * s * C2 + (X - M) * s * C3,
        (M - B) / (bass * Rb) + (M - X) * s * C3 + M / (mid * Rm),
        (O - W) * s * Cc + O / Rg,
    ]
    solution = sp.solve(eqs, [S, A, W, B, X, M, O], dict=True)[0]
    num, den = sp.fraction(sp.together(solution[O]))
    num = sp.expand(num * treble * (1 - treble) * mid * bass)
    den = sp.expand(den * treble * (1 - treble) * mid * bass)
    num, den = sp.fraction(sp.cancel(num / den))
    nc = sp.Poly(sp.expand(num), s).all_coeffs()[::-1]
    dc = sp.Poly(sp.expand(den), s).all_coeffs()[::-1]
    nc += [0] * (5 - len(nc))
    assert len(dc) == 5 and sp.simplify(nc[0]) == 0 and sp.simplify(nc[1]) == 0, (len(nc), len(dc))
    return controls, [sp.expand(e) for e in nc] + [sp.expand(e) for e in dc]


def main():
    controls, exprs = derive()
    rows = []
    for target, e in enumerate(exprs):
        if e == 0:
            continue
        for exps, coef in sp.Poly(e, *controls).terms():
            rows.append(f"    {{{target}, {exps[0]}, {exps[1]}, {exps[2]}, {float(coef)!r}}},")
    lines = [
        "// Written by amp/common/tools/bv59dorricktonestack.py from the nodal analysis of the BV59Dorrick tone",
        "// stack; do not edit.",
        '#include "amp/common/BV59DorrickNetworks.h"',
        "",
        "// clang-format off",
        f"const BV59DorrickTonestack::Term BV59DorrickTonestack::kTerms[{len(rows)}] = {{",
    ] + rows + ["};", "// clang-format on", ""]
    networkgen.write_or_check(OUTPUT, "\n".join(lines))
    print(f"{len(rows)} terms")


if __name__ == "__main__":
    main()
