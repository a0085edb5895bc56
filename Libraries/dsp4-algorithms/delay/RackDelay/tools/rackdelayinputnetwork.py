#!/usr/bin/env python3
"""Derives the rack delay's converter input network and writes delay/RackDelay/RackDelayInputNetworkTerms.cpp.

The circuit: an inverting first-order low-pass (4,990 ohm in, 4,990 ohm feedback with c5 across it),
two unity-gain Sallen-Key low-passes (2,000 ohm and c8 in series, c6 from their junction to the
output, c1 + c2 from the op-amp's input to ground; then 5,490 ohm and c9, c3 + c4 to the output,
c7 to ground) and an inverting unity-gain output stage (4,990 ohm in and feedback). c1 and c3 are
the capacitors the "Multiply" switch adds for the darker mode; with them at 0 the network keeps
its order and moves its corners up. The two inverting stages cancel in sign, so the gain at DC
is 1. The analog polynomials are scaled to the constant term 4,990^2 (the inverting stages'
resistor products), so the tool writes the six analog denominator terms d0..d5 as closed-form
expressions in c1..c9; the numerator is the constant 4,990^2. The bilinear transform is applied
at run time with the powers of K.

Needs sympy. Usage: rackdelayinputnetwork.py
"""

import os
import re

import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "RackDelayInputNetworkTerms.cpp"))
R_IN = 4990


def derive():
    s = sp.symbols("s")
    c = sp.symbols("c1:10", positive=True)
    c1, c2, c3, c4, c5, c6, c7, c8, c9 = c

    # Inverting first-order stage.
    h1 = -sp.Integer(R_IN) / (R_IN * (1 + s * R_IN * c5))

    def sallen_key(r1, r2, c_feedback, c_ground):
        # Junction J between the resistors, op-amp input P (= output).
        j, p = sp.symbols("J P")
        eqs = [
            (j - 1) / r1 + (j - p) / r2 + (j - p) * s * c_feedback,
            (p - j) / r2 + p * s * c_ground,
        ]
        return sp.solve(eqs, [j, p], dict=True)[0][p]

    h2 = sallen_key(2000, c8, c6, c1 + c2)
    h3 = sallen_key(5490, c9, c3 + c4, c7)
    # Inverting unity-gain output stage.
    h4 = -sp.Integer(R_IN) / R_IN

    num, den = sp.fraction(sp.together(sp.simplify(h1 * h2 * h3 * h4)))
    num = sp.Poly(sp.expand(num), s).all_coeffs()[::-1]
    den = sp.Poly(sp.expand(den), s).all_coeffs()[::-1]
    assert len(num) == 1 and len(den) == 6
    scale = sp.Integer(R_IN) ** 2 / den[0]
    d = [sp.simplify(sp.expand(term * scale)) for term in den]
    assert sp.simplify(num[0] * scale - R_IN**2) == 0
    assert d[0] == R_IN**2
    return c, d


def literals(code):
    """Writes the integer constants as doubles."""
    return re.sub(r"(?<![c\d.])(\d+)(?![\d.])", r"\1.0", code)


def main():
    c, d = derive()
    lines = [
        "// Written by delay/RackDelay/tools/rackdelayinputnetwork.py from the nodal analysis of the rack delay's",
        "// converter input network; do not edit.",
        '#include "delay/RackDelay/RackDelayInputFilter.h"',
        "",
        "// clang-format off",
        "void RackDelayInputFilter::analogDenominator(const double (&c)[9], double (&d)[6]) {",
    ]
    for k, term in enumerate(d):
        code = re.sub(r"\bc(\d)\b", lambda m: f"c[{int(m.group(1)) - 1}]", literals(sp.ccode(sp.expand(term))))
        lines.append(f"    d[{k}] = {code};")
    lines += ["}", "// clang-format on", ""]
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(f"6 terms written to {OUTPUT}")


if __name__ == "__main__":
    main()
