#!/usr/bin/env python3
"""Derives the Corvint gain networks and writes amp/common/CorvintGainNetworkTerms.cpp.

Each network sits between two triodes: the driving plate's resistance Rs and the coupling cap Cc feed the
top A of the gain pot R, whose upper part (1 - p) R is bridged by the bright cap Cb; the wiper W is loaded
by the lower part p R and by the next grid.
  Green: W loaded by a treble bleed Rsh in series with Csh; the output is W (third order, its numerator in
         s, s^2 and s^3: the bleed leaves the top a resistive divider, so the network passes it).
  Blue:  W loaded by the grid's input capacitance Cl, then the grid stopper Rst + q Rq (the second pot) into
         the grid capacitance Co; the output is the grid O (fourth order).
  Red:   W through a grid stopper Rst bridged by Cst into the grid O, which a leak Rg + q Rq and a treble
         bleed Rsh in series with Csh take to ground (fourth order, its numerator in s to s^4: one coupling
         cap in the path at the bottom, flat at high frequencies).
Nodal analysis gives H(s) = (n1 s + ... + nm s^m) / (d0 + d1 s + ... + dm s^m) with every coefficient a
polynomial in the pot positions p and q (at most p^2, q only where the second pot is). The tool checks
those powers before it writes anything. The tool writes each as terms (coefficient index, the powers of p
and q, value), coefficient index k < m + 1 for n_k and m + 1 + k for d_k, so that a network forms its
polynomials with one sum and hands them to the bilinear transform.

Needs sympy. Usage: corvintnetworks.py [--check]   (writes the source beside this folder; --check: fail when
the committed one differs)
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "CorvintGainNetworkTerms.cpp"))

s, p, q = sp.symbols("s p q")
N1, A, W, O = sp.symbols("N1 A W O")


def network(kind, v):
    Rs, Cc, R, Cb = v["Rs"], v["Cc"], v["R"], v["Cb"]
    upper = (A - W) * (1 / ((1 - p) * R) + s * Cb)
    eqs = [(N1 - 1) / Rs + (N1 - A) * s * Cc, (A - N1) * s * Cc + upper]
    if kind == "green":
        bleed = 1 / (v["Rsh"] + 1 / (s * v["Csh"]))
        eqs.append(-upper + W / (p * R) + W * bleed)
        unknowns, out = [N1, A, W], W
    elif kind == "blue":
        rst = v["Rst"] + q * v["Rq"]
        eqs.append(-upper + W / (p * R) + W * s * v["Cl"] + (W - O) / rst)
        eqs.append((O - W) / rst + O * s * v["Co"])
        unknowns, out = [N1, A, W, O], O
    else:
        rg = v["Rg"] + q * v["Rq"]
        bleed = 1 / (v["Rsh"] + 1 / (s * v["Csh"]))
        stopper = 1 / v["Rst"] + s * v["Cst"]
        eqs.append(-upper + W / (p * R) + (W - O) * stopper)
        eqs.append((O - W) * stopper + O / rg + O * bleed)
        unknowns, out = [N1, A, W, O], O
    solution = sp.solve(eqs, unknowns, dict=True)[0]
    num, den = sp.fraction(sp.together(sp.simplify(solution[out])))
    num, den = sp.expand(num), sp.expand(den)
    nc = sp.Poly(num, s).all_coeffs()[::-1]
    dc = sp.Poly(den, s).all_coeffs()[::-1]
    order = len(dc) - 1
    nc += [0] * (order + 1 - len(nc))
    assert sp.simplify(nc[0]) == 0, kind
    # The powers of s each network's numerator has, and the pots its coefficients follow.
    powers = {"green": (3, [1, 2, 3], False), "blue": (4, [1, 2], True), "red": (4, [1, 2, 3, 4], True)}[kind]
    assert order == powers[0], f"{kind}: order {order}"
    present = [k for k, c in enumerate(nc) if sp.simplify(c) != 0]
    assert present == powers[1], f"{kind}: numerator powers {present}"
    for c in nc + dc:
        poly = sp.Poly(sp.expand(c), p, q)
        assert poly.degree(p) <= 2 and (poly.degree(q) <= 1 if powers[2] else poly.degree(q) <= 0), kind
    assert any(sp.Poly(sp.expand(c), p).degree() == 2 for c in dc), f"{kind}: quadratic in p"
    # Scale so that the largest denominator term of d0 is 1 (p and q at their middle).
    norm = sp.N(dc[0].subs({p: sp.Rational(1, 2), q: 0}))
    terms = []
    for index, c in enumerate(nc + dc):
        c = sp.expand(c / norm)
        if c == 0:
            continue
        for (pp, qp), value in sp.Poly(c, p, q).terms():
            terms.append((index, pp, qp, float(value)))
    return order, terms


VALUES = {
    "green": {"Rs": 40e3, "Cc": 22e-9, "R": 1e6, "Cb": 120e-12, "Rsh": 1e6, "Csh": 47e-12},
    "blue": {"Rs": 38e3, "Cc": 22e-9, "R": 1e6, "Cb": 470e-12, "Cl": 47e-12, "Rst": 33e3, "Rq": 220e3, "Co": 220e-12},
    "red": {"Rs": 40e3, "Cc": 22e-9, "R": 1e6, "Cb": 250e-12, "Rst": 47e3, "Cst": 220e-12, "Rg": 470e3, "Rq": 1e6,
            "Rsh": 220e3, "Csh": 1e-9},
}
NAMES = {"green": "kCorvintGreenGainTerms", "blue": "kCorvintBlueGainTerms", "red": "kCorvintRedGainTerms"}


def main():
    lines = [
        "// Written by amp/common/tools/corvintnetworks.py from the nodal analysis of the Corvint gain networks;",
        "// do not edit.",
        '#include "amp/common/CorvintPreampBlocks.h"',
        "",
        "// clang-format off",
    ]
    for kind in ("blue", "green", "red"):
        order, terms = network(kind, VALUES[kind])
        lines.append(f"const CorvintNetworkTerm {NAMES[kind]}[{len(terms)}] = {{ // order {order}")
        for index, pp, qp, value in terms:
            lines.append(f"    {{{index}, {pp}, {qp}, {value!r}}},")
        lines.append("};")
        lines.append(f"const int {NAMES[kind]}Count = {len(terms)};")
    lines.append("// clang-format on")
    networkgen.write_or_check(OUTPUT, "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
