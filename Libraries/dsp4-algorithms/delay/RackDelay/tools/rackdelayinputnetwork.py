#!/usr/bin/env python3
"""Derives the rack delay's converter input network and writes delay/RackDelay/RackDelayInputNetworkTerms.cpp.

The circuit, four stages on ideal op-amps (c1..c7 capacitors in farads, c8 and c9 resistors in ohms):

1. an input shelf: 562 ohm + c8 in series from the input to node N, and from N to ground 13,700 ohm in
   series with c5, buffered by a follower;
2. a multiple-feedback low-pass (inverting): 5,490 ohm from the follower to node J, c6 from J to
   ground, 5,490 ohm from J back to the output, 1,210 ohm from J to the inverting input, and c1 + c2
   from the inverting input to the output;
3. a unity-gain Sallen-Key low-pass: 2,000 ohm + c9 to node K, 10,000 ohm from K to the follower's
   input P, c3 + c4 from K to the output, c7 from P to ground;
4. an inverting unity-gain output stage, 4,990 ohm in and 4,990 ohm in the feedback.

c1 and c3 are the capacitors the "Multiply" switch adds for the darker mode; with them at 0 the
network keeps its order and its corners move up. The two inverting stages cancel in sign, so the
gain at DC is 1. Each stage is solved by nodal analysis; the product is written over the constant
term 4,990^2 (the output stage's resistor product), so the tool writes the analog numerator n0..n5
and denominator d0..d5 as closed-form polynomials in c1..c9 whose constant terms are both 4,990^2.
The bilinear transform is applied at run time with the powers of K.

Needs sympy. Usage: rackdelayinputnetwork.py [--check]   (--check: fail, naming the difference, when the
committed source differs from what the circuit gives)
"""

import os
import re
import sys

import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "RackDelayInputNetworkTerms.cpp"))
R_OUT = 4990


def solve(eqs, unknowns, output):
    return sp.cancel(sp.solve(eqs, unknowns, dict=True)[0][output])


def derive():
    s = sp.symbols("s")
    c = sp.symbols("c1:10", positive=True)
    c1, c2, c3, c4, c5, c6, c7, c8, c9 = c
    vin = sp.Integer(1)

    # 1. Input shelf, unloaded (a follower reads N).
    n = sp.symbols("N")
    shelf = solve([(n - vin) / (562 + c8) + n / (13700 + 1 / (s * c5))], [n], n)

    # 2. Multiple-feedback low-pass: inverting input held at 0 V.
    j, o2 = sp.symbols("J O2")
    mfb = solve([(j - vin) / 5490 + j * s * c6 + (j - o2) / 5490 + j / 1210,
                 (0 - j) / 1210 + (0 - o2) * s * (c1 + c2)], [j, o2], o2)

    # 3. Unity-gain Sallen-Key low-pass: the output follows P.
    k, p = sp.symbols("K P")
    sallen_key = solve([(k - vin) / (2000 + c9) + (k - p) / 10000 + (k - p) * s * (c3 + c4),
                        (p - k) / 10000 + p * s * c7], [k, p], p)

    # 4. Inverting unity-gain output stage.
    output = -sp.Integer(R_OUT) / R_OUT

    num, den = sp.fraction(sp.cancel(shelf * mfb * sallen_key * output))
    num = sp.Poly(sp.expand(num), s).all_coeffs()[::-1]
    den = sp.Poly(sp.expand(den), s).all_coeffs()[::-1]
    num += [sp.Integer(0)] * (6 - len(num))
    assert len(den) == 6, "the network is not of fifth order"
    scale = sp.Integer(R_OUT) ** 2 / den[0]
    n_terms = [sp.expand(term * scale) for term in num]
    d_terms = [sp.expand(term * scale) for term in den]
    for term in n_terms + d_terms:
        assert term.is_polynomial(*c), "a coefficient is not a polynomial in the components"
    assert n_terms[0] == R_OUT**2 and d_terms[0] == R_OUT**2, "the gain at DC is not 1"
    return c, n_terms, d_terms


def literals(code):
    """Writes the integer constants as doubles."""
    return re.sub(r"(?<![c\d.\[])(\d+)(?![\d.\]])", r"\1.0", code)


def cexpr(term):
    return re.sub(r"\bc(\d)\b", lambda m: f"c[{int(m.group(1)) - 1}]", literals(sp.ccode(sp.expand(term))))


def source():
    _, n_terms, d_terms = derive()
    lines = [
        "// Written by delay/RackDelay/tools/rackdelayinputnetwork.py from the nodal analysis of the rack delay's",
        "// converter input network; do not edit.",
        '#include "delay/RackDelay/RackDelayInputFilter.h"',
        "",
        "// clang-format off",
        "void RackDelayInputFilter::analogNetwork(const double (&c)[9], double (&n)[6], double (&d)[6]) {",
    ]
    lines += [f"    n[{k}] = {cexpr(term)};" for k, term in enumerate(n_terms)]
    lines += [f"    d[{k}] = {cexpr(term)};" for k, term in enumerate(d_terms)]
    lines += ["}", "// clang-format on", ""]
    return "\n".join(lines)


def main():
    text = source()
    if "--check" in sys.argv[1:]:
        with open(OUTPUT, encoding="utf-8") as f:
            committed = f.read().splitlines()
        derived = text.splitlines()
        for number, (old, new) in enumerate(zip(committed, derived), 1):
            if old != new:
                print(f"{OUTPUT} line {number} differs from what the circuit gives:\n  {old}\n  {new}", file=sys.stderr)
                return 1
        if len(committed) != len(derived):
            print(f"{OUTPUT} has {len(committed)} lines, the circuit gives {len(derived)}", file=sys.stderr)
            return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"12 terms written to {OUTPUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
