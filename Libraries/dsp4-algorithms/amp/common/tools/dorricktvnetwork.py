#!/usr/bin/env python3
"""Derives the BVDorrickTV tone network and writes amp/common/BVDorrickTVToneNetworkTerms.cpp.

The circuit is written once, in PARTS below: two-terminal parts between named nodes, driven at node
"in" by an ideal source, the tone output at node OUTPUT. The volume pot's whole resistance loads that
node and its wiper feeds an input that draws no current, so the volume only scales the response and
is applied outside. A pot leg's resistance is
its position (or one minus it) times the pot's value; the bright and deep switches are resistances,
brightR and deepR, whose values the caller gives (closed 1 ohm and 1 kilohm, open 1 megohm).

Derivation: nodal analysis with every resistance a symbol g = 1/R, the determinant of the admittance
matrix (denominator) and, by Cramer's rule, the one with the output column replaced by the source
column (numerator), both over the polynomial ring in s and the conductances. Multiplying by the
product of all resistances turns each into the impedance form: every term a product of component
values, each coefficient of s a polynomial in bass, mid, treble, deepR and brightR. The tool checks
the structure the network must have (degree six over six, no constant term in the numerator, the
degrees in each control) and writes every coefficient's terms as a table.

--check does not re-derive: it reads the committed table and compares the transfer function it gives
with the circuit's nodal solution, both in exact rational arithmetic, at a few random control points
and frequencies (it catches a changed part as well as an edited table), and checks the table's degrees
and its text.

Needs sympy (Debian's /usr/bin/python3). Usage: dorricktvnetwork.py [--check]
"""

import os
import random
import re
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT_SOURCE = os.path.normpath(os.path.join(HERE, "..", "BVDorrickTVToneNetworkTerms.cpp"))
HEADER = os.path.normpath(os.path.join(HERE, "..", "BVDorrickTVToneNetwork.h"))

CONTROLS = ("bass", "mid", "treble", "deepR", "brightR")

# (kind, node, node, value, leg): kind "R" (value in ohms, times the leg) or "C" (farads, leg None). A
# leg is "1", a control name, or "1-" and a pot's control name (the pot's other leg).
#
# The source drives the treble cap, whose series resistor the bright switch shorts, and beside it a
# second cap straight into the top T of the treble pot. The slope resistor runs from T to D2 and on,
# through the deep switch's second pole (its resistor shorted when closed), to X, where the bass cap
# (to the treble pot's bottom Y) and the mid cap (to Z) meet. The bass pot, a variable resistance,
# joins Y and Z; the mid pot, another, takes Z to ground. The lows reach X from the source through a
# cap and a resistor that the deep switch's first pole shorts; a cap from Y to D2 returns to the far
# end of the slope resistor. The treble wiper W is the output, loaded by the volume pot's resistance.
# Every path from the source passes a cap, so the network blocks DC.
VALUES = dict(Ct="2.8936e-08", Rx="1226.9", Cp="6.8976e-09", Rt="2294.1", Rs="4730.9", Cb="4.2065e-07",
              Cm="4.2696e-06", Rb="10259.0", Rm="206.02", Cd1="6.5579e-06", Rd1="1435.8", Cd2="1.3616e-06",
              Rd2="74.290", Rv="3800.3")
PARTS = [
    ("C", "in", "T1", VALUES["Ct"], None), ("R", "T1", "T", VALUES["Rx"], "1"), ("R", "T1", "T", "1", "brightR"),
    ("C", "in", "T", VALUES["Cp"], None),
    ("R", "T", "W", VALUES["Rt"], "1-treble"), ("R", "W", "Y", VALUES["Rt"], "treble"),
    ("R", "T", "D2", VALUES["Rs"], "1"), ("C", "X", "Y", VALUES["Cb"], None), ("C", "X", "Z", VALUES["Cm"], None),
    ("R", "Y", "Z", VALUES["Rb"], "bass"), ("R", "Z", "gnd", VALUES["Rm"], "mid"),
    ("C", "in", "D1", VALUES["Cd1"], None), ("R", "D1", "X", VALUES["Rd1"], "1"), ("R", "D1", "X", "1", "deepR"),
    ("C", "Y", "D2", VALUES["Cd2"], None), ("R", "D2", "X", VALUES["Rd2"], "1"), ("R", "D2", "X", "1", "deepR"),
    ("R", "W", "gnd", VALUES["Rv"], "1"),
]
OUTPUT = "W"

# Highest power of each control over the numerator's and the denominator's coefficients, and over the
# coefficients of s^0 and s^1 (the lowest two denominator terms and the numerator's first).
MAX_DEGREE = dict(bass=2, mid=2, treble=2, deepR=2, brightR=2)
MAX_DEGREE_NUMERATOR = dict(treble=1)
MAX_DEGREE_LOW = dict(treble=1, brightR=1)  # alpha0 for treble; alpha0, alpha1 and beta1 for brightR


def leg_value(leg, controls):
    if leg == "1":
        return 1
    if leg.startswith("1-"):
        return 1 - controls[leg[2:]]
    return controls[leg]


def nodes_of(parts):
    return sorted({n for p in parts for n in p[1:3]} - {"in", "gnd"})


# ---- exact nodal solution at one point -------------------------------------------------------------------


def solve_exact(controls, s):
    """V(OUTPUT) / V(in) of the circuit at rational control values and a rational s."""
    nodes = nodes_of(PARTS)
    index = {n: i for i, n in enumerate(nodes)}
    size = len(nodes)
    m = [[Fraction(0)] * (size + 1) for _ in range(size)]
    for kind, a, b, value, leg in PARTS:
        y = 1 / (Fraction(value) * leg_value(leg, controls)) if kind == "R" else s * Fraction(value)
        for p, q in ((a, b), (b, a)):
            if p not in index:
                continue
            m[index[p]][index[p]] += y
            if q in index:
                m[index[p]][index[q]] -= y
            elif q == "in":
                m[index[p]][size] += y
    for col in range(size):  # Gauss-Jordan
        pivot = next(r for r in range(col, size) if m[r][col] != 0)
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(size):
            if r != col and m[r][col] != 0:
                f = m[r][col] / m[col][col]
                m[r] = [x - f * y for x, y in zip(m[r], m[col])]
    i = index[OUTPUT]
    return m[i][size] / m[i][i]


# ---- symbolic derivation ---------------------------------------------------------------------------------


def derive():
    """The numerator and denominator coefficients (s^0 .. s^6) as sympy polynomials in the controls."""
    import sympy as sp
    from sympy.polys.matrices import DomainMatrix

    s = sp.Symbol("s")
    ctl = {name: sp.Symbol(name, positive=True) for name in CONTROLS}
    resistors = [p for p in PARTS if p[0] == "R"]
    g = sp.symbols(f"g0:{len(resistors)}")
    nodes = nodes_of(PARTS)
    index = {n: i for i, n in enumerate(nodes)}
    size = len(nodes)
    Y = sp.zeros(size, size)
    rhs = sp.zeros(size, 1)
    k = 0
    for kind, a, b, value, leg in PARTS:
        if kind == "R":
            y = g[k]
            k += 1
        else:
            y = s * sp.Rational(value)
        for p, q in ((a, b), (b, a)):
            if p not in index:
                continue
            Y[index[p], index[p]] += y
            if q in index:
                Y[index[p], index[q]] -= y
            elif q == "in":
                rhs[index[p]] += y

    def det(matrix):
        dm = DomainMatrix.from_Matrix(matrix)
        return dm.domain.to_sympy(dm.det())

    den = sp.expand(det(Y))
    Y[:, index[OUTPUT]] = rhs
    num = sp.expand(det(Y))
    # Impedance form: each conductance missing from a term contributes its resistance.
    ohms = [sp.Rational(value) * sp.sympify(leg.replace("1-", "1 - "), locals=ctl) for _, _, _, value, leg in resistors]
    gens = (s,) + tuple(g)

    def impedance_form(e):
        out = 0
        for exps, coef in sp.Poly(e, *gens).terms():
            term = coef * s ** exps[0]
            for j, e_j in enumerate(exps[1:]):
                assert e_j <= 1
                if e_j == 0:
                    term *= ohms[j]
            out += term
        poly = sp.Poly(sp.expand(out), s)
        coeffs = poly.all_coeffs()[::-1]
        return [sp.Poly(c, *[ctl[n] for n in CONTROLS]) for c in coeffs + [0] * (7 - len(coeffs))]

    return impedance_form(num), impedance_form(den)


def terms_of(num, den):
    """(coefficient index, exponents, constant): numerator s^1 .. s^6 as 0 .. 5, denominator s^0 .. s^6 as 6 .. 12."""
    rows = []
    for target, poly in enumerate(num[1:] + den):
        if poly.is_zero:
            continue
        for exps, coef in sorted(poly.terms(), reverse=True):
            rows.append((target, tuple(exps), float(coef)))
    return rows


# ---- the source text and its table -------------------------------------------------------------------------

ROW = re.compile(r"^    \{(\d+), (\d+), (\d+), (\d+), (\d+), (\d+), (\S+)\},$")


def source_text(rows):
    body = [f"    {{{t}, {e[0]}, {e[1]}, {e[2]}, {e[3]}, {e[4]}, {c!r}}}," for t, e, c in rows]
    return "\n".join([
        "// Written by amp/common/tools/dorricktvnetwork.py from the nodal analysis of the BVDorrickTV tone",
        "// circuit; do not edit.",
        '#include "amp/common/BVDorrickTVToneNetwork.h"',
        "",
        "// clang-format off",
        f"const BVDorrickTVToneNetwork::Term BVDorrickTVToneNetwork::kTerms[kTermCount] = {{",
    ] + body + ["};", "// clang-format on", ""])


def parse(text):
    rows = []
    for line in text.splitlines():
        match = ROW.match(line)
        if match:
            v = match.groups()
            rows.append((int(v[0]), tuple(int(x) for x in v[1:6]), float(v[6])))
    return rows


def check_structure(rows):
    """Raises SystemExit naming the first departure from the network's stated structure."""
    def fail(what):
        raise SystemExit("structure: " + what)

    present = {t for t, _, _ in rows}
    if not {0, 5, 6, 12} <= present:
        fail("a numerator s (beta1 + .. + beta6 s^5), one zero at DC, over a denominator of degree six")
    for t, exps, _ in rows:
        for name, e in zip(CONTROLS, exps):
            limit = MAX_DEGREE[name]
            if t <= 5:
                limit = min(limit, MAX_DEGREE_NUMERATOR.get(name, limit))
            if t in (0, 6, 7) and name == "brightR" or t == 6 and name == "treble":
                limit = min(limit, MAX_DEGREE_LOW[name])
            if e > limit:
                fail(f"coefficient {t} has {name}^{e}")


def evaluate(rows, controls, s):
    num = den = Fraction(0)
    for t, exps, c in rows:
        v = Fraction(c)
        for name, e in zip(CONTROLS, exps):
            v *= controls[name] ** e
        if t <= 5:
            num += v * s ** (t + 1)
        else:
            den += v * s ** (t - 6)
    return num / den


def check():
    try:
        with open(OUTPUT_SOURCE, encoding="utf-8") as f:
            committed = f.read()
    except OSError as error:
        raise SystemExit(f"{OUTPUT_SOURCE}: cannot read the committed source ({error})")
    rows = parse(committed)
    if not rows or source_text(rows) != committed:
        raise SystemExit(f"{OUTPUT_SOURCE}: not the text the tool writes")
    check_structure(rows)
    with open(HEADER, encoding="utf-8") as f:
        declared = re.search(r"kTermCount = (\d+);", f.read())
    if not declared or int(declared.group(1)) != len(rows):
        raise SystemExit(f"{HEADER}: kTermCount is not the table's {len(rows)} terms")
    rng = random.Random(20261220)
    worst = 0.0
    for _ in range(4):
        controls = dict(bass=Fraction(rng.randint(1, 99), 100), mid=Fraction(rng.randint(1, 99), 100),
                        treble=Fraction(rng.randint(1, 99), 100), deepR=Fraction(rng.choice([1000, 1000000, rng.randint(1000, 1000000)])),
                        brightR=Fraction(rng.choice([1, 1000000, rng.randint(1, 1000000)])))
        for hz in (Fraction(7), Fraction(130), Fraction(2200), Fraction(19000)):
            s = 2 * Fraction(355, 113) * hz  # a real point s = 2 pi f, within rounding
            exact = solve_exact(controls, s)
            committed_value = evaluate(rows, controls, s)
            worst = max(worst, float(abs(committed_value - exact) / abs(exact)))
    if worst > 1e-12:
        raise SystemExit(f"{OUTPUT_SOURCE}: the table departs from the circuit (relative error {worst:.3g})")
    print(f"{OUTPUT_SOURCE} matches the circuit (worst relative error {worst:.2g})")


def main():
    if "--check" in sys.argv[1:]:
        check()
        return
    num, den = derive()
    rows = terms_of(num, den)
    check_structure(rows)
    text = source_text(rows)
    with open(OUTPUT_SOURCE, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"written {OUTPUT_SOURCE}: {len(rows)} terms (kTermCount in {HEADER})")


if __name__ == "__main__":
    main()
