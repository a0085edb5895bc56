#!/usr/bin/env python3
"""Derives the Halvard tone stack and writes amp/Halvard/HalvardTonestackTerms.cpp.

The circuit: the source, whose resistance R5 (38,460 ohms) is the plate resistance of the driving
stage in parallel with its load, into node A; the treble cap C1 from A to the top of the treble pot
R1, whose wiper W is the output ((1 - treble) R1 above, treble R1 below, down to node Y); the bass
pot as a variable resistance bass R2 from Y to the top of the mid pot R3, whose wiper V divides it
into (1 - mid) R3 above and mid R3 below, to ground; the slope resistor R4 from A to node X, with
the bass cap C2 from X to Y and the mid cap C3 from X to the mid wiper V; R6 (100k) loads W. Nodal
analysis gives H(s) = W / Vin = (n1 s + n2 s^2 + n3 s^3) / (d0 + d1 s + d2 s^2 + d3 s^3), written
with d0 = R6 + treble R1 + bass R2 + R3 (the loop the output sees at DC). With no source
resistance and no load the same tool gives the textbook stack (checked below). The coefficients
are written as C++ expressions of the components (c[0..8] = C1 C2 C3 R1 .. R6) and the positions.

Needs sympy. Usage: halvardtonestack.py [--check]
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "Halvard", "HalvardTonestackTerms.cpp"))


def derive():
    s = sp.symbols("s")
    comps = sp.symbols("C1 C2 C3 R1 R2 R3 R4 R5 R6", positive=True)
    C1, C2, C3, R1, R2, R3, R4, R5, R6 = comps
    positions = sp.symbols("bass mid treble", positive=True)
    bass, mid, treble = positions
    A, T, W, Y, X, V = sp.symbols("A T W Y X V")
    # The pot legs as resistances of their own while solving: the treble pot above and below its
    # wiper, the bass pot in series with the mid pot above its wiper, the mid pot below it.
    legs = sp.symbols("Ru Rl Rb Rm", positive=True)
    Ru, Rl, Rb, Rm = legs
    eqs = [
        (A - 1) / R5 + (A - T) * s * C1 + (A - X) / R4,
        (T - A) * s * C1 + (T - W) / Ru,
        (W - T) / Ru + (W - Y) / Rl + W / R6,
        (Y - W) / Rl + (Y - X) * s * C2 + (Y - V) / Rb,
        (X - A) / R4 + (X - Y) * s * C2 + (X - V) * s * C3,
        (V - X) * s * C3 + (V - Y) / Rb + V / Rm,
    ]
    num, den = networkgen.transfer([A, T, W, Y, X, V], eqs, W, s)
    values = {Ru: (1 - treble) * R1, Rl: treble * R1, Rb: bass * R2 + (1 - mid) * R3, Rm: mid * R3}
    num = [sp.expand(e.subs(values)) for e in num]
    den = [sp.expand(e.subs(values)) for e in den]
    assert len(num) == 4 and num[0] == 0 and len(den) == 4
    loop = R6 + treble * R1 + bass * R2 + R3
    num, den = networkgen.rescale(num, den, den[0], loop)
    # Without source resistance and load: the textbook stack, first-order terms
    # n1 = treble C1 R1 + mid C3 R3 + bass (C1 + C2) R2 + (C1 + C2) R3 once divided by R6.
    def unloaded(e):
        return sp.Poly(sp.expand(e.subs(R5, 0)), R6).LC()

    textbook = treble * C1 * R1 + mid * C3 * R3 + bass * (C1 + C2) * R2 + (C1 + C2) * R3
    assert sp.expand(unloaded(num[1]) - textbook * unloaded(den[0])) == 0
    return comps, positions, num[1:] + den


def source(comps, positions, exprs):
    names = {c: sp.Symbol(f"c[{i}]") for i, c in enumerate(comps)}
    targets = [f"n[{i}]" for i in range(3)] + [f"d[{i}]" for i in range(4)]
    lines = [
        "// Written by amp/common/tools/halvardtonestack.py from the nodal analysis of the Halvard tone stack;",
        "// do not edit.",
        '#include "amp/Halvard/Halvard.h"',
        "",
        "// clang-format off",
        "void halvardToneAnalogue(const std::array<double, 9>& c, double bass, double mid, double treble,",
        "                         std::array<double, 3>& n, std::array<double, 4>& d) {",
    ]
    lines += networkgen.cpp_statements(exprs, targets, names)
    lines += ["}", "// clang-format on", ""]
    return "\n".join(lines)


def main():
    networkgen.write_or_check(OUTPUT, source(*derive()))


if __name__ == "__main__":
    main()
