#!/usr/bin/env python3
"""Derives the BVAlcorn tone network and writes amp/common/BVAlcornToneNetworkTerms.cpp.

The circuit: the source through R8 into node A; the treble cap C1 from A to the top of the treble pot
R4, whose wiper W is the stack's output and whose bottom meets the bass cap C2 and the bass pot
(R5 x bass); the slope resistor R7 from A to node X, where C2 and the mid cap C3 meet; C3 to the top
of the mid resistor (R6 x mid) to ground, which the bass pot also reaches. W feeds the volume pot R9
(wiper V, top part (1 - vol) R9, bottom part vol R9), loaded at V by the next grid's leak R10 and its
input capacitance C11. Nodal analysis gives H(s) = V / Vin = (n1 s + n2 s^2 + n3 s^3) / (d0 + d1 s +
d2 s^2 + d3 s^3 + d4 s^4); each coefficient is a polynomial in the four positions (bass and mid
linear, treble and volume quadratic, vol a factor of every numerator term). The tool writes those
polynomials as a table of terms (coefficient index, exponents) and a function that folds the eleven
component values into each term's constant, so that a network evaluates one sum per coefficient.

Needs sympy. Usage: tonenetwork.py [--check]   (writes the source beside this folder; --check: fail when the
committed one differs)
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "BVAlcornToneNetworkTerms.cpp"))


def derive():
    s = sp.symbols("s")
    comps = sp.symbols("C1 C2 C3 R4 R5 R6 R7 R8 R9 R10 C11", positive=True)
    C1, C2, C3, R4, R5, R6, R7, R8, R9, R10, C11 = comps
    positions = sp.symbols("bass mid treb vol", positive=True)
    bass, mid, treb, vol = positions
    A, T1, W, Y, X, Z, V = sp.symbols("A T1 W Y X Z V")
    eqs = [
        (A - 1) / R8 + (A - T1) * s * C1 + (A - X) / R7,
        (T1 - A) * s * C1 + (T1 - W) / ((1 - treb) * R4),
        (W - T1) / ((1 - treb) * R4) + (W - Y) / (treb * R4) + (W - V) / ((1 - vol) * R9),
        (Y - W) / (treb * R4) + (Y - X) * s * C2 + (Y - Z) / (bass * R5),
        (X - A) / R7 + (X - Y) * s * C2 + (X - Z) * s * C3,
        (Z - X) * s * C3 + (Z - Y) / (bass * R5) + Z / (mid * R6),
        (V - W) / ((1 - vol) * R9) + V / (vol * R9) + V / R10 + V * s * C11,
    ]
    solution = sp.solve(eqs, [A, T1, W, Y, X, Z, V], dict=True)[0]
    num, den = sp.fraction(sp.together(solution[V]))
    nc = sp.Poly(sp.expand(num), s).all_coeffs()[::-1]
    dc = sp.Poly(sp.expand(den), s).all_coeffs()[::-1]
    assert len(nc) == 4 and sp.simplify(nc[0]) == 0 and len(dc) == 5
    return comps, positions, [sp.expand(e) for e in nc[1:]] + [sp.expand(e) for e in dc]


def source(comps, positions, exprs):
    terms = []
    for target, e in enumerate(exprs):
        for exps, coef in sp.Poly(e, *positions).terms():
            terms.append((target, exps, sp.factor(coef)))
    named = {c: sp.Symbol(f"c[{i}]") for i, c in enumerate(comps)}
    shared, reduced = sp.cse([t[2].subs(named) for t in terms], symbols=sp.numbered_symbols("t"))
    lines = [
        "// Written by amp/common/tools/tonenetwork.py from the nodal analysis of the BVAlcorn tone circuit;",
        "// do not edit.",
        '#include "amp/common/BVAlcornToneNetwork.h"',
        "",
        "// clang-format off",
        "const BVAlcornToneNetwork::Term BVAlcornToneNetwork::kTerms[BVAlcornToneNetwork::kTermCount] = {",
    ]
    lines += [f"    {{{t[0]}, {t[1][0]}, {t[1][1]}, {t[1][2]}, {t[1][3]}}}," for t in terms]
    lines += ["};", "", "void BVAlcornToneNetwork::foldComponents(const double* c, double* k) {"]
    lines += [f"    const double {sym} = {sp.ccode(val)};" for sym, val in shared]
    lines += [f"    k[{j}] = {sp.ccode(val)};" for j, val in enumerate(reduced)]
    lines += ["}", "// clang-format on", ""]
    return "\n".join(lines), len(terms)


def main():
    text, count = source(*derive())
    networkgen.write_or_check(OUTPUT, text)
    print(f"{count} terms")


if __name__ == "__main__":
    main()
