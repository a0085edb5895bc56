#!/usr/bin/env python3
"""Derives the Alcorn vibrato channel's tone circuit and writes amp/Alcorn/AlcornVibratoToneCircuitTerms.cpp.

The circuit, eleven components (C1 250 pF, C2 100 nF, C3 22 nF, R4 250 kOhm treble pot, R5 250 kOhm bass
pot, R6 10 kOhm middle pot, R7 91.6 kOhm slope resistor, R8 38.46 kOhm source, R9 1 MOhm volume pot, R10
10 MOhm grid leak, C11 50 pF grid capacitance), every pot entering as its two parts p R and (1 - p) R:
the source R8 into node A; C1 from A to the top of the treble pot R4, whose wiper W is the stack's output
((1 - treble) R4 above it, treble R4 below it down to Y); R7 from A to node X, where C2 and C3 meet; the
bass pot R5 from Y ((1 - bass) R5) to its wiper B (bass R5) to Z, C2 from X to B; the middle pot R6 from
Z ((1 - mid) R6) to its wiper M (mid R6) to ground, C3 from X to M. W feeds the volume pot R9 ((1 - vol)
R9 to its wiper V, vol R9 to ground), V loaded by R10 and C11. Nodal analysis in impedance form
(impedanceform.py) gives H(s) = V / Vin = (n1 s + n2 s^2 + n3 s^3) / (d0 + .. + d4 s^4), each coefficient a
polynomial in the four positions with the eleven values folded into its constants, every numerator term
with the factor vol R9 R10. The tool writes the terms (coefficient, exponents, constant) and the eleven
values they were derived with.

Needs sympy; run under Debian's /usr/bin/python3. Usage: alcorntonecircuit.py [--check]
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import impedanceform  # noqa: E402
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "Alcorn", "AlcornVibratoToneCircuitTerms.cpp"))

COMPONENTS = sp.symbols("C1 C2 C3 R4 R5 R6 R7 R8 R9 R10 C11", positive=True)
# The circuit's eleven component values, in farads and ohms.
VALUES = [sp.Rational(250, 10**12), sp.Rational(100, 10**9), sp.Rational(22, 10**9), 250000, 250000, 10000, 91600,
          38460, 10**6, 10**7, sp.Rational(50, 10**12)]
POSITIONS = sp.symbols("bass mid treb vol", positive=True)


def circuit():
    C1, C2, C3, R4, R5, R6, R7, R8, R9, R10, C11 = COMPONENTS
    b, m, t, v = POSITIONS
    res, cap = impedanceform.resistor, impedanceform.capacitor
    return [
        res("in", "A", R8), cap("A", "T", C1), res("T", "W", (1 - t) * R4), res("W", "Y", t * R4),
        res("A", "X", R7), res("Y", "B", (1 - b) * R5), res("B", "Z", b * R5), cap("X", "B", C2),
        res("Z", "M", (1 - m) * R6), res("M", "gnd", m * R6), cap("X", "M", C3),
        res("W", "V", (1 - v) * R9), res("V", "gnd", v * R9), res("V", "gnd", R10), cap("V", "gnd", C11),
    ]


def require(condition, what):
    if not condition:
        raise SystemExit("structure: " + what)


def derive():
    parts = [(a, z, y.subs(dict(zip(COMPONENTS, VALUES)))) for a, z, y in circuit()]
    n, d = impedanceform.transfer_by_interpolation(parts, "V", POSITIONS, (2, 2, 2, 2), 4)
    require(len(n) == 4 and n[0] == 0 and len(d) == 5, "no constant and no s^4 term in the numerator, order 4")
    b, m, t, v = POSITIONS
    factor = v * VALUES[8] * VALUES[9]
    for k in (1, 2, 3):
        require(sp.Poly(sp.expand(n[k]), *POSITIONS).rem(sp.Poly(factor, *POSITIONS)).is_zero,
                f"n{k} carries vol R9 R10")
    everything = sp.Poly(sum(n) + sum(d), *POSITIONS)
    degrees = [max(e[i] for e in everything.monoms()) for i in range(4)]
    require(degrees == [2, 2, 2, 2], "every pot enters with p and p^2 (its two parts)")
    return n[1:] + d


def source(exprs):
    rows = []
    for target, e in enumerate(exprs):
        for exps, coef in sorted(sp.Poly(e, *POSITIONS).terms(), reverse=True):
            rows.append(f"    {{{target}, {', '.join(str(x) for x in exps)}, {float(coef)!r}}},")
    values = ", ".join(repr(float(v)) for v in VALUES)
    lines = [
        "// Written by amp/common/tools/alcorntonecircuit.py from the nodal analysis of the Alcorn vibrato",
        "// channel's tone circuit; do not edit.",
        '#include "amp/Alcorn/AlcornVibratoToneCircuit.h"',
        "",
        f"const AlcornVibratoToneCircuit::Components AlcornVibratoToneCircuit::kComponents = {{{values}}};",
        "",
        "// clang-format off",
        "const AlcornVibratoToneCircuit::Term AlcornVibratoToneCircuit::kTerms[] = {",
    ] + rows + [
        "};",
        "// clang-format on",
        "const int AlcornVibratoToneCircuit::kTermCount = static_cast<int>(sizeof(kTerms) / sizeof(kTerms[0]));",
        "",
    ]
    return "\n".join(lines), len(rows)


def main():
    text, count = source(derive())
    print(f"{count} terms")
    networkgen.write_or_check(OUTPUT, text)


if __name__ == "__main__":
    main()
