#!/usr/bin/env python3
"""Derives the JC120 tone stack and writes amp/JC120/JC120TonestackTerms.cpp.

The circuit, nine components: the source (R5) into node A; the treble cap C1 from A to the top of
the treble pot R1, whose wiper W is the output, (1 - treble) R1 above it and treble R1 below it
down to node Y; the bass pot as a variable resistance bass R2 from Y to node Z; the mid pot as a
variable resistance mid R3 from Z to ground; the slope resistor R4 from A to node X, with the bass
cap C2 from X to Y and the mid cap C3 from X to Z; R6, the next stage's input, loads W. Nodal
analysis gives H(s) = W / Vin = (n1 s + n2 s^2 + n3 s^3) / (d0 + d1 s + d2 s^2 + d3 s^3), written
with n1 = R6 (bass R2 (C1 + C2) + treble R1 C1 + mid R3 (C1 + C2 + C3)): no constant term above,
and d0 = R6 + treble R1 + bass R2 + mid R3, the resistance of the loop the output sees at DC. The
tool writes the seven coefficients as C++ expressions of the components (c[0..8] = C1 C2 C3 R1
.. R6) and the three positions.

Needs sympy. Usage: jc120tonestack.py [--check]
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "JC120", "JC120TonestackTerms.cpp"))


def derive():
    s = sp.symbols("s")
    comps = sp.symbols("C1 C2 C3 R1 R2 R3 R4 R5 R6", positive=True)
    C1, C2, C3, R1, R2, R3, R4, R5, R6 = comps
    positions = sp.symbols("bass mid treble", positive=True)
    bass, mid, treble = positions
    A, T, W, Y, X, Z = sp.symbols("A T W Y X Z")
    eqs = [
        (A - 1) / R5 + (A - T) * s * C1 + (A - X) / R4,
        (T - A) * s * C1 + (T - W) / ((1 - treble) * R1),
        (W - T) / ((1 - treble) * R1) + (W - Y) / (treble * R1) + W / R6,
        (Y - W) / (treble * R1) + (Y - X) * s * C2 + (Y - Z) / (bass * R2),
        (X - A) / R4 + (X - Y) * s * C2 + (X - Z) * s * C3,
        (Z - X) * s * C3 + (Z - Y) / (bass * R2) + Z / (mid * R3),
    ]
    num, den = networkgen.transfer([A, T, W, Y, X, Z], eqs, W, s)
    assert len(num) == 4 and num[0] == 0 and len(den) == 4
    slope = R6 * (bass * R2 * (C1 + C2) + treble * R1 * C1 + mid * R3 * (C1 + C2 + C3))
    num, den = networkgen.rescale(num, den, num[1], slope)
    assert sp.expand(num[1] - slope) == 0
    assert sp.expand(den[0] - (R6 + treble * R1 + bass * R2 + mid * R3)) == 0
    return comps, positions, num[1:] + den


def source(comps, positions, exprs):
    names = {c: sp.Symbol(f"c[{i}]") for i, c in enumerate(comps)}
    targets = [f"n[{i}]" for i in range(3)] + [f"d[{i}]" for i in range(4)]
    lines = [
        "// Written by amp/common/tools/jc120tonestack.py from the nodal analysis of the JC120 tone stack;",
        "// do not edit.",
        '#include "amp/JC120/JC120.h"',
        "",
        "// clang-format off",
        "void JC120Tonestack::network(const std::array<double, 9>& c, double bass, double mid, double treble,",
        "                             std::array<double, 3>& n, std::array<double, 4>& d) {",
    ]
    lines += networkgen.cpp_statements(exprs, targets, names)
    lines += ["}", "// clang-format on", ""]
    return "\n".join(lines)


def main():
    networkgen.write_or_check(OUTPUT, source(*derive()))


if __name__ == "__main__":
    main()
