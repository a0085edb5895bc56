#!/usr/bin/env python3
"""Derives the Ochrel tone stack from its circuit and writes amp/Ochrel/OchrelTonestackTerms.cpp.

The circuit, driven at "in" by the preamp's low-impedance output and unloaded at "out" (the next grid):
- input: 1 MOhm from in to A, bridged by the transparency capacitance C (33 nF, 13.2 nF with
  transparency on); 4.3 kOhm from A to B; the turbo resistance R from in to B (1e10 ohm open, 0.001 ohm
  shorted), so turbo bypasses the pair;
- bass: 100 kOhm from B to L, L to ground through 10 nF and 33 kOhm (a low-pass shelf); the 250 kOhm
  bass pot from B (bass x 250k) to its wiper W1 ((1 - bass) x 250k) to L, so the wiper takes more of the
  shelved signal as the bass rises;
- middle: a bridged T from W1 to N (100 kOhm, node M, 100 kOhm; 1.5 nF across; M to ground through 15 nF
  and the mid-frequency pot, 100 ohm + (1 - midFreq) x 100 kOhm), whose notch the mid-frequency pot moves
  up and deepens; the 500 kOhm mid pot from W1 ((1 - mid) x 500k) to its wiper W2 (mid x 500k) to N, so the
  mid rises as the wiper leaves the notched end;
- treble: 220 pF from W2 to the top of the 1 MOhm treble pot, 470 kOhm from W2 to its bottom, which 220 pF
  takes to ground; the wiper is the output ((1 - treble) x 1M above it, treble x 1M below), which 47 pF
  from W2 keeps from losing the top entirely.
No resistance reaches ground, so the stack passes DC at exactly unity for every setting, and the DC loops
(1M + 4.3k + R, the bass loop, the middle loop) hold no pot position. Nodal analysis in impedance form
(impedanceform.py, exact rational arithmetic) gives
H(s) = (B0 + B1 s + .. + B7 s^7) / (A0 + A1 s + .. + A7 s^7), each coefficient a polynomial in bass, mid,
treble (each with its x and x^2 from the pot's two parts), midFreq (linear), R and C, scaled so that
the constant term is 1.25e14 (1,004,300 + R). The tool checks that structure before it writes the terms
as a table (coefficient, exponents, constant).

Needs sympy; run under Debian's /usr/bin/python3. Usage: ochreltonestack.py [--check]
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import impedanceform  # noqa: E402
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "Ochrel", "OchrelTonestackTerms.cpp"))

S = impedanceform.S
INPUTS = sp.symbols("bass mid treble midFreq R C", positive=True)
ORDER = 7
SCALE = sp.Rational(125, 1) * 10**12  # the constant term's factor on (1,004,300 + R)


def circuit():
    b, m, t, f, R, C = INPUTS
    q = sp.Rational
    res, cap = impedanceform.resistor, impedanceform.capacitor

    return [
        res("in", "A", q(10**6)), cap("in", "A", C), res("A", "B", q(4300)), res("in", "B", R),
        res("B", "L", q(100000)), cap("L", "Q", q(10, 10**9)), res("Q", "gnd", q(33000)),
        res("B", "W1", b * 250000), res("W1", "L", (1 - b) * 250000),
        res("W1", "M", q(100000)), res("M", "N", q(100000)), cap("W1", "N", q(15, 10**10)),
        cap("M", "P", q(15, 10**9)), res("P", "gnd", 100 + (1 - f) * 100000),
        res("W1", "W2", (1 - m) * 500000), res("W2", "N", m * 500000),
        cap("W2", "T", q(220, 10**12)), cap("W2", "out", q(47, 10**12)), res("T", "out", (1 - t) * 10**6), res("out", "X", t * 10**6),
        res("W2", "X", q(470000)), cap("X", "gnd", q(220, 10**12)),
    ]


def derive():
    # Degree bounds: a pot's two legs, one leg of the mid-frequency pot, one turbo resistor, one capacitor.
    return impedanceform.transfer_by_interpolation(circuit(), "out", INPUTS, (2, 2, 2, 1, 1, 1), ORDER)


def require(condition, what):
    if not condition:
        raise SystemExit("structure: " + what)


def structured():
    n, d = derive()
    require(len(n) == ORDER + 1 and len(d) == ORDER + 1, f"order {len(n) - 1} over {len(d) - 1}, expected 7 over 7")
    b, m, t, f, R, C = INPUTS
    factor = sp.cancel(d[0] / (1004300 + R))
    require(factor.free_symbols == set(), "the constant term is a number times (1,004,300 + R)")
    scale = SCALE / factor
    n = [sp.expand(e * scale) for e in n]
    d = [sp.expand(e * scale) for e in d]
    require(sp.expand(d[0] - SCALE * (1004300 + R)) == 0, "the constant term is 1.25e14 (1,004,300 + R)")
    require(sp.expand(n[0] - d[0]) == 0, "numerator and denominator share the constant term (unity at DC)")
    everything = sp.Poly(sum(n) + sum(d), *INPUTS)
    degrees = [max(e[i] for e in everything.monoms()) for i in range(6)]
    require(degrees[:3] == [2, 2, 2], "bass, mid and treble enter with x and x^2")
    require(degrees[3] == 1, "midFreq enters linearly")
    require(max(degrees) <= 2, "no input above its square (the C++ side holds powers up to 2)")
    require(any(e[4] > 0 and e[5] > 0 for e in everything.monoms()), "products of R and C among the terms")
    return n, d


def source(n, d):
    rows = []
    for target, e in enumerate(n + d):
        for exps, coef in sorted(sp.Poly(e, *INPUTS).terms(), reverse=True):
            rows.append(f"    {{{target}, {', '.join(str(x) for x in exps)}, {float(coef)!r}}},")
    lines = [
        "// Written by amp/common/tools/ochreltonestack.py from the nodal analysis of the Ochrel tone stack;",
        "// do not edit.",
        '#include "amp/Ochrel/OchrelNetworks.h"',
        "",
        "// clang-format off",
        "const OchrelTonestack::Term OchrelTonestack::kTerms[] = {",
    ] + rows + [
        "};",
        "// clang-format on",
        "const int OchrelTonestack::kTermCount = static_cast<int>(sizeof(kTerms) / sizeof(kTerms[0]));",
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
