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

Needs sympy; run under Debian's /usr/bin/python3. Usage: tonenetwork.py [--check]
Without --check it derives the polynomials symbolically (slow: tens of minutes) and writes the source
beside this folder. --check is quick: it reads the committed terms and folding statements and evaluates
them, exactly in rationals, against the circuit's own nodal solution at a few points (components,
positions and s each a different rational), so that a committed table that no longer gives this
circuit's V / Vin fails. It also holds the structure: numerator terms only in s^1..s^3, each carrying
vol; bass and mid at most linear, treble and volume at most quadratic; the term count the header states.
"""

import ast
import os
import re
import sys
from fractions import Fraction

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "BVAlcornToneNetworkTerms.cpp"))
HEADER = os.path.normpath(os.path.join(HERE, "..", "BVAlcornToneNetwork.h"))

S = sp.symbols("s")
COMPONENTS = sp.symbols("C1 C2 C3 R4 R5 R6 R7 R8 R9 R10 C11", positive=True)
POSITIONS = sp.symbols("bass mid treb vol", positive=True)
NODES = sp.symbols("A T1 W Y X Z V")
# Highest power of each position (bass, mid, treble, volume) in any coefficient.
DEGREES = (1, 1, 2, 2)


def equations():
    """The circuit's nodal equations, the source driving 1 V."""
    s = S
    C1, C2, C3, R4, R5, R6, R7, R8, R9, R10, C11 = COMPONENTS
    bass, mid, treb, vol = POSITIONS
    A, T1, W, Y, X, Z, V = NODES
    return [
        (A - 1) / R8 + (A - T1) * s * C1 + (A - X) / R7,
        (T1 - A) * s * C1 + (T1 - W) / ((1 - treb) * R4),
        (W - T1) / ((1 - treb) * R4) + (W - Y) / (treb * R4) + (W - V) / ((1 - vol) * R9),
        (Y - W) / (treb * R4) + (Y - X) * s * C2 + (Y - Z) / (bass * R5),
        (X - A) / R7 + (X - Y) * s * C2 + (X - Z) * s * C3,
        (Z - X) * s * C3 + (Z - Y) / (bass * R5) + Z / (mid * R6),
        (V - W) / ((1 - vol) * R9) + V / (vol * R9) + V / R10 + V * s * C11,
    ]


def derive():
    comps, positions, s = COMPONENTS, POSITIONS, S
    solution = sp.solve(equations(), list(NODES), dict=True)[0]
    num, den = sp.fraction(sp.together(solution[NODES[-1]]))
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


def _exact(expr, env):
    """A folding expression of the committed source evaluated with Fractions."""
    tree = ast.parse(expr, mode="eval")

    class Exact(ast.NodeTransformer):
        def visit_Subscript(self, node):  # c[i] keeps its index
            return node

        def visit_Constant(self, node):
            return ast.Call(ast.Name("Fraction", ast.Load()), [ast.Constant(str(node.value))], [])

    tree = ast.fix_missing_locations(Exact().visit(tree))
    return eval(compile(tree, "<fold>", "eval"), {"__builtins__": {}, "Fraction": Fraction, "pow": pow}, env)


def committed_network(path=OUTPUT):
    """The committed terms [(coefficient, exponents)] and a function folding components into constants."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    table = text.split("kTerms[BVAlcornToneNetwork::kTermCount] = {", 1)[1].split("};", 1)[0]
    terms = [(int(m[0]), tuple(int(x) for x in m[1:]))
             for m in re.findall(r"\{(\d+), (\d+), (\d+), (\d+), (\d+)\}", table)]
    body = text.split("foldComponents(const double* c, double* k) {", 1)[1].split("\n}", 1)[0]
    statements = re.findall(r"^\s*(?:const double (t\d+)|k\[(\d+)\]) = (.+);$", body, re.M)

    def fold(c):
        env = {"c": c}
        k = {}
        for shared, index, expr in statements:
            value = _exact(expr, env)
            if shared:
                env[shared] = value
            else:
                k[int(index)] = value
        if sorted(k) != list(range(len(terms))):
            raise SystemExit(f"{path}: the folding statements do not give one constant per term")
        return [k[j] for j in range(len(terms))]

    return terms, fold


def nodal_solution(components, positions, s):
    """V / Vin of the circuit at one point, exactly."""
    values = dict(zip(COMPONENTS, components))
    values.update(zip(POSITIONS, positions))
    values[S] = s
    matrix, rhs = sp.linear_eq_to_matrix([e.subs(values) for e in equations()], list(NODES))
    return matrix.LUsolve(rhs)[len(NODES) - 1]


# Points for the check: rational component values near the circuit's magnitudes (farads and ohms), rational
# positions inside the pots' travel and rational s; no two alike, so that no term can hide behind another.
CHECK_POINTS = [
    ([Fraction(250, 10**12), Fraction(1, 10**7), Fraction(22, 10**9), 250000, 1000000, 10000, 100000, 38000,
      1000000, 1000000, Fraction(50, 10**12)], [Fraction(1, 3), Fraction(2, 7), Fraction(3, 5), Fraction(5, 9)],
     Fraction(6283)),
    ([Fraction(470, 10**12), Fraction(47, 10**9), Fraction(33, 10**9), 220000, 470000, 22000, 56000, 100000,
      500000, 220000, Fraction(120, 10**12)], [Fraction(7, 8), Fraction(1, 11), Fraction(1, 13), Fraction(9, 10)],
     Fraction(125000, 3)),
    ([Fraction(180, 10**12), Fraction(68, 10**9), Fraction(10, 10**9), 1000000, 250000, 4700, 33000, 12000,
      250000, 470000, Fraction(20, 10**12)], [Fraction(1, 17), Fraction(13, 14), Fraction(19, 20), Fraction(1, 6)],
     Fraction(1571, 2)),
]


def check():
    terms, fold = committed_network()
    with open(HEADER, encoding="utf-8") as f:
        stated = re.search(r"kTermCount = (\d+);", f.read())
    failures = []
    if not stated or int(stated.group(1)) != len(terms):
        failures.append(f"the header's kTermCount is not the {len(terms)} committed terms")
    for coefficient, exps in terms:
        if not 0 <= coefficient <= 7 or any(e > d for e, d in zip(exps, DEGREES)):
            failures.append(f"term {coefficient} {exps} is outside the circuit's form")
        if coefficient <= 2 and exps[3] == 0:
            failures.append(f"numerator term {coefficient} {exps} lacks the volume factor")
    for number, (components, positions, s) in enumerate(CHECK_POINTS, 1):
        constants = fold([Fraction(c) for c in components])
        coefficients = [Fraction(0)] * 8
        for (coefficient, exps), k in zip(terms, constants):
            for x, e in zip(positions, exps):
                k *= x**e
            coefficients[coefficient] += k
        num = sum(coefficients[j] * s ** (j + 1) for j in range(3))
        den = sum(coefficients[3 + j] * s**j for j in range(5))
        expected = nodal_solution([sp.Rational(c.numerator, c.denominator) for c in map(Fraction, components)],
                                  [sp.Rational(p.numerator, p.denominator) for p in positions],
                                  sp.Rational(s.numerator, s.denominator))
        if den == 0 or sp.Rational((num / den).numerator, (num / den).denominator) != expected:
            failures.append(f"point {number}: the committed terms do not give the circuit's V / Vin")
    if failures:
        print(f"{OUTPUT}:")
        print("\n".join("  " + f for f in failures))
        sys.exit(1)
    print(f"{OUTPUT} gives the circuit's V / Vin at {len(CHECK_POINTS)} points ({len(terms)} terms)")


def main():
    if "--check" in sys.argv[1:]:
        check()
        return
    text, count = source(*derive())
    networkgen.write_or_check(OUTPUT, text)
    print(f"{count} terms")


if __name__ == "__main__":
    main()
