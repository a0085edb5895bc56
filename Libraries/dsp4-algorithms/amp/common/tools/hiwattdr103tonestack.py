#!/usr/bin/env python3
"""Derives the HiwattDR103CanMod tone network; writes amp/HiwattDR103CanMod/HiwattDR103CanModTonestackTerms.cpp.

The circuit: the tone stack driven from a low-impedance source: the treble cap (250 pF) from in to the top
of the 250 kOhm treble pot, whose wiper W is the stack's output ((1 - treble) x 250k above it, treble x
250k below it down to node Y); the 56 kOhm slope resistor from in to node X, bridged by 470 pF that lifts
the upper mids; the bass cap (20 nF) from X to Y and the mid cap (20 nF) from X to Z; the 1 MOhm bass pot
as a variable resistance (bass x 1M) from Y to Z and the 25 kOhm middle pot (middle x 25k) from Z to
ground. W is the top of the 1 MOhm master pot ((1 - master) x 1M from W to its wiper V, master x 1M from
V to ground); V is the output, loaded by the next grid: its 68 kOhm stopper into 150 pF (the grid's input
capacitance) to ground. Nodal analysis in impedance form (impedanceform.py) gives
H(s) = (p1 s + .. + p5 s^5) / (d0 + d1 s + .. + d5 s^5), each coefficient a polynomial in bass, middle,
treble and master; every numerator term carries master. The tool checks that structure and writes the
eleven coefficients as a table of terms (coefficient, exponents, constant).

Needs sympy; run under Debian's /usr/bin/python3. Usage: hiwattdr103tonestack.py [--check]
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import impedanceform  # noqa: E402
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(
    os.path.join(HERE, "..", "..", "HiwattDR103CanMod", "HiwattDR103CanModTonestackTerms.cpp"))

INPUTS = sp.symbols("bass middle treble master", positive=True)


def circuit():
    b, m, t, v = INPUTS
    q = sp.Rational
    res, cap = impedanceform.resistor, impedanceform.capacitor
    return [
        cap("in", "T", q(250, 10**12)), res("T", "W", (1 - t) * 250000), res("W", "Y", t * 250000),
        res("in", "X", 56000), cap("X", "Y", q(20, 10**9)), cap("X", "Z", q(20, 10**9)),
        res("Y", "Z", b * 10**6), res("Z", "gnd", m * 25000),
        cap("in", "X", q(470, 10**12)),
        res("W", "V", (1 - v) * 10**6), res("V", "gnd", v * 10**6),
        res("V", "G", 68000), cap("G", "gnd", q(150, 10**12)),
    ]


def require(condition, what):
    if not condition:
        raise SystemExit("structure: " + what)


def structured():
    n, d = impedanceform.transfer(circuit(), "V", INPUTS)
    require(len(d) == 6 and len(n) == 6 and n[0] == 0, "order 5 over 5 with no constant numerator term")
    b, m, t, v = INPUTS
    for k in range(1, 6):
        require(all(e[3] >= 1 for e in sp.Poly(n[k], *INPUTS).monoms()), f"every term of p{k} carries master")
    monoms = set().union(*[set(sp.Poly(e, *INPUTS).monoms()) for e in d])
    require((1, 1, 1, 1) in monoms, "the denominator reaches bass middle treble master")
    require(any(e[2] == 2 for e in monoms) and any(e[3] == 2 for e in monoms), "treble^2 and master^2 terms")
    require(all(e[0] <= 1 and e[1] <= 1 and e[2] <= 2 and e[3] <= 2 for e in monoms), "degrees within b m t^2 v^2")
    return n[1:], d


def source(n, d):
    rows = []
    for target, e in enumerate(n + d):
        for exps, coef in sorted(sp.Poly(e, *INPUTS).terms(), reverse=True):
            rows.append(f"    {{{target}, {', '.join(str(x) for x in exps)}, {float(coef)!r}}},")
    lines = [
        "// Written by amp/common/tools/hiwattdr103tonestack.py from the nodal analysis of the",
        "// HiwattDR103CanMod tone network and master volume; do not edit.",
        '#include "amp/HiwattDR103CanMod/HiwattDR103CanModStages.h"',
        "",
        "// clang-format off",
        "const HiwattDR103CanModTonestack::Term HiwattDR103CanModTonestack::kTerms[] = {",
    ] + rows + [
        "};",
        "// clang-format on",
        "const int HiwattDR103CanModTonestack::kTermCount = static_cast<int>(sizeof(kTerms) / sizeof(kTerms[0]));",
        "",
    ]
    return "\n".join(lines), len(rows)


def main():
    n, d = structured()
    text, count = source(n, d)
    print(f"{count} terms")
    networkgen.write_or_check(OUTPUT, text)


if __name__ == "__main__":
    main()
