#!/usr/bin/env python3
"""Derives the JTM45 tone stack and writes amp/common/JTM45TonestackTerms.cpp.

The circuit (values fitted to the stack's target magnitude table, which it meets within 0.05 dB): the
source, 280.6 ohm, into node S; the treble cap C1 (559.7 pF) from S to the top of the 83.43 kOhm treble
pot, whose wiper W is the stack's output ((1 - T) above it, T below it down to node Y); the 27.42 kOhm
slope resistor from S to node X, where the bass cap (51.79 nF, to Y) and the mid cap (45.95 nF, to the
middle pot's wiper M) meet; the 100.6 kOhm bass pot as a variable resistance (B) from Y to the top Z of the
10.39 kOhm middle pot ((1 - M) from Z to M, M from M to ground). W drives the next grid through the 56.52
nF coupling cap into its 844.9 kOhm leak, whose top G is the output. No resistance joins the source to
ground, so the constant term is the same for every setting: H(s) = (q2 s^2 + q3 s^3 + q4 s^4) /
(1 + d1 s + .. + d4 s^4), each coefficient a polynomial in T, M and B. The tool checks the monomials the
stack's statement gives and writes the coefficients as a table of terms (coefficient, exponents, constant).

Needs sympy; run under Debian's /usr/bin/python3. Usage: jtm45tonestack.py [--check]
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import impedanceform  # noqa: E402
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "JTM45TonestackTerms.cpp"))

POSITIONS = sp.symbols("T M B", positive=True)


def circuit():
    t, m, b = POSITIONS
    q = sp.Rational
    res, cap = impedanceform.resistor, impedanceform.capacitor
    return [
        res("in", "S", q("280.6")), cap("S", "U", q("559.7e-12")), res("U", "W", (1 - t) * 83430),
        res("W", "Y", t * 83430), res("S", "X", 27420), cap("X", "Y", q("51.79e-9")), cap("X", "M", q("45.95e-9")),
        res("Y", "Z", b * 100600), res("Z", "M", (1 - m) * 10390), res("M", "gnd", m * 10390),
        cap("W", "G", q("56.52e-9")), res("G", "gnd", 844900),
    ]


def monomials(e):
    return set(sp.Poly(e, *POSITIONS).monoms())


def require(condition, what):
    if not condition:
        raise SystemExit("structure: " + what)


def derive():
    n, d = impedanceform.transfer_by_interpolation(circuit(), "G", POSITIONS, (2, 2, 1), 4)
    require(len(n) == 5 and n[0] == 0 and n[1] == 0 and len(d) == 5, "q2 s^2 + q3 s^3 + q4 s^4 over order 4")
    require(not monomials(d[0]) - {(0, 0, 0)}, "a constant term free of the pots")
    scale = 1 / d[0]
    n = [sp.expand(e * scale) for e in n[2:]]
    d = [sp.expand(e * scale) for e in d]
    lin = {(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)}
    require(monomials(n[0]) <= lin and monomials(d[1]) <= lin, "q2 and d1 linear in T, M and B")
    require(monomials(n[1]) == {(0, 0, 0), (0, 1, 0), (0, 2, 0), (1, 0, 0), (0, 0, 1), (0, 1, 1)},
            "q3 holds 1, M, M^2, T, B, MB")
    require(monomials(n[2]) == {(0, 1, 0), (0, 2, 0), (1, 0, 0), (1, 1, 0), (1, 0, 1), (0, 1, 1)},
            "q4 holds M, M^2, T, MT, TB, MB")
    for k in (3, 4):
        require({(1, 2, 0), (2, 1, 0), (2, 0, 1), (1, 1, 1)} <= monomials(d[k]), f"d{k} reaches M T^2, M^2 T, T^2 B, MTB")
    require({(2, 2, 0), (2, 1, 1)} <= monomials(d[4]) and not {(2, 2, 0), (2, 1, 1)} & monomials(d[3]),
            "d4 alone holds M^2 T^2 and M T^2 B")
    return n + d


def source(exprs):
    rows = []
    for target, e in enumerate(exprs):
        for exps, coef in sorted(sp.Poly(e, *POSITIONS).terms(), reverse=True):
            rows.append(f"    {{{target}, {', '.join(str(x) for x in exps)}, {float(coef)!r}}},")
    lines = [
        "// Written by amp/common/tools/jtm45tonestack.py from the nodal analysis of the JTM45 tone stack;",
        "// do not edit.",
        '#include "amp/common/JTM45Stages.h"',
        "",
        "// clang-format off",
        "const JTM45Tonestack::Term JTM45Tonestack::kTerms[] = {",
    ] + rows + [
        "};",
        "// clang-format on",
        "const int JTM45Tonestack::kTermCount = static_cast<int>(sizeof(kTerms) / sizeof(kTerms[0]));",
        "",
    ]
    return "\n".join(lines), len(rows)


def main():
    text, count = source(derive())
    print(f"{count} terms")
    networkgen.write_or_check(OUTPUT, text)


if __name__ == "__main__":
    main()
