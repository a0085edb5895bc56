#!/usr/bin/env python3
"""Derives the BVDorrickTV tone network and writes amp/common/BVDorrickTVToneNetworkTerms.cpp.

The circuit (component values below): the source through Rs into node S; the treble cap C1 from S to
the top of the treble pot Rt, whose wiper W is the output and whose bottom Y meets the bass cap C2
and the bass pot (Rb x bass); the slope resistor R4 from S to node X, where C2 and the mid cap C3
meet; C3 to the top of the mid pot (Rm x mid) to ground, which the bass pot also reaches. The bright
switch (its resistance brightR in series with Cb) bridges S and W; the deep switch (deepR in series
with Cd) parallels the bass cap; Cl loads the output. Nodal analysis gives H(s) = W / Vin with a
numerator of degree 5 (no constant term) and a denominator of degree 6, each coefficient a polynomial
in bass, mid, treble, deepR and brightR; the volume only scales the response and is applied outside.
The tool writes every coefficient's terms (exponents and constant) as a table.

Needs sympy (the solve takes a few minutes). Usage: dorricktvnetwork.py [--check]   (--check: fail when the committed source differs)
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "BVDorrickTVToneNetworkTerms.cpp"))
VALUES = dict(Rs=38e3, C1=250e-12, C2=100e-9, C3=47e-9, Rt=250e3, Rb=250e3, Rm=10e3, R4=100e3, Cb=120e-12,
              Cd=100e-9, Cl=100e-12)


def derive():
    s = sp.symbols("s")
    controls = sp.symbols("bass mid treb deepR brightR", positive=True)
    bass, mid, treb, deepR, brightR = controls
    Rs, C1, C2, C3, Rt, Rb, Rm, R4, Cb, Cd, Cl = [
        sp.Float(VALUES[k]) for k in ["Rs", "C1", "C2", "C3", "Rt", "Rb", "Rm", "R4", "Cb", "Cd", "Cl"]
    ]
    S, T, W, Y, X, Z, B, D = sp.symbols("S T W Y X Z B D")
    eqs = [
        (S - 1) / Rs + (S - T) * s * C1 + (S - X) / R4 + (S - B) / brightR,
        (T - S) * s * C1 + (T - W) / ((1 - treb) * Rt),
        (W - T) / ((1 - treb) * Rt) + (W - Y) / (treb * Rt) + (W - B) * s * Cb + W * s * Cl,
        (B - S) / brightR + (B - W) * s * Cb,
        (Y - W) / (treb * Rt) + (Y - X) * s * C2 + (Y - Z) / (bass * Rb) + (Y - D) / deepR,
        (D - Y) / deepR + (D - X) * s * Cd,
        (X - S) / R4 + (X - Y) * s * C2 + (X - Z) * s * C3 + (X - D) * s * Cd,
        (Z - X) * s * C3 + (Z - Y) / (bass * Rb) + Z / (mid * Rm),
    ]
    solution = sp.solve(eqs, [S, T, W, Y, X, Z, B, D], dict=True)[0]
    num, den = sp.fraction(sp.together(solution[W]))
    nc = sp.Poly(sp.expand(num), s).all_coeffs()[::-1]
    dc = sp.Poly(sp.expand(den), s).all_coeffs()[::-1]
    assert len(nc) == 6 and sp.simplify(nc[0]) == 0 and len(dc) == 7
    return controls, [sp.expand(e) for e in nc] + [sp.expand(e) for e in dc]


def main():
    controls, exprs = derive()
    rows = []
    for target, e in enumerate(exprs):
        if e == 0:
            continue
        for exps, coef in sp.Poly(e, *controls).terms():
            rows.append(f"    {{{target}, {exps[0]}, {exps[1]}, {exps[2]}, {exps[3]}, {exps[4]}, {float(coef)!r}}},")
    lines = [
        "// Written by amp/common/tools/dorricktvnetwork.py from the nodal analysis of the BVDorrickTV tone",
        "// circuit; do not edit.",
        '#include "amp/common/BVDorrickTVToneNetwork.h"',
        "",
        "// clang-format off",
        f"const BVDorrickTVToneNetwork::Term BVDorrickTVToneNetwork::kTerms[{len(rows)}] = {{",
    ] + rows + ["};", "// clang-format on", ""]
    networkgen.write_or_check(OUTPUT, "\n".join(lines))
    print(f"{len(rows)} terms")


if __name__ == "__main__":
    main()
