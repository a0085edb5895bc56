#!/usr/bin/env python3
"""Derives the BVDorrickTV tone network and writes amp/common/BVDorrickTVToneNetworkTerms.cpp.

The coefficient polynomials are the circuit's, from nodal analysis, plus a fitted correction
(FITTED_CORRECTION, at the end): the circuit alone misses the reference response by up to 0.62 dB
and its poles and zeros at rest lie far from the reference's.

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

The correction adds a constant to circuit terms: it keeps every coefficient's degree in each control,
and the numerator's missing constant term.

--check does not re-derive: it reads the committed table, takes the correction back off, and compares
the transfer function left with the circuit's nodal solution, both in exact rational arithmetic, at a
few random control points and frequencies (it catches a changed part, an edited correction and an
edited table), and checks the table's degrees and its text.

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
        "// circuit and the correction fitted to the reference response; do not edit.",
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
    """Raises SystemExit naming the first departure from the structure the network must have."""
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


def corrected(rows):
    """The circuit's terms with FITTED_CORRECTION added; every correction meets a circuit term."""
    table = {(t, e): c for t, e, c in rows}
    for t, *exps, delta in FITTED_CORRECTION:
        key = (t, tuple(exps))
        if key not in table:
            raise SystemExit(f"correction term {key} has no circuit term")
        table[key] = table[key] + delta
    return [(t, e, table[(t, e)]) for t, e, _ in rows]


def uncorrected(rows):
    """The committed terms with FITTED_CORRECTION taken off, exactly (as fractions)."""
    table = {(t, e): Fraction(c) for t, e, c in rows}
    for t, *exps, delta in FITTED_CORRECTION:
        key = (t, tuple(exps))
        if key not in table:
            raise SystemExit(f"{OUTPUT_SOURCE}: no term {key} for the correction")
        table[key] -= Fraction(delta)
    return [(t, e, table[(t, e)]) for t, e, _ in rows]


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
    circuit = uncorrected(rows)
    rng = random.Random(20261220)
    worst = 0.0
    for _ in range(4):
        controls = dict(bass=Fraction(rng.randint(1, 99), 100), mid=Fraction(rng.randint(1, 99), 100),
                        treble=Fraction(rng.randint(1, 99), 100), deepR=Fraction(rng.choice([1000, 1000000, rng.randint(1000, 1000000)])),
                        brightR=Fraction(rng.choice([1, 1000000, rng.randint(1, 1000000)])))
        for hz in (Fraction(7), Fraction(130), Fraction(2200), Fraction(19000)):
            s = 2 * Fraction(355, 113) * hz  # a real point s = 2 pi f, within rounding
            exact = solve_exact(controls, s)
            committed_value = evaluate(circuit, controls, s)
            worst = max(worst, float(abs(committed_value - exact) / abs(exact)))
    if worst > 1e-12:
        raise SystemExit(f"{OUTPUT_SOURCE}: the table departs from the circuit (relative error {worst:.3g})")
    print(f"{OUTPUT_SOURCE} matches the circuit and its correction (worst relative error {worst:.2g})")


# ---- the fitted correction ----------------------------------------------------------------------------------
#
# Fitted to the reference response, not derived: (coefficient index as in the table, powers of bass,
# mid, treble, deepR and brightR, the constant added to the circuit's term of that monomial). The fit
# held all the target rows and the deep switch's lifts, the target poles and zeros at rest as soft
# targets, and over a grid of every control (the switch resistances from 1 ohm to 1 megohm) a strictly
# stable denominator with no pole below about 0.5 Hz and none damped less than 0.25, and a response
# within a few dB of the circuit's from 20 Hz to 20 kHz. The overall scale of numerator and
# denominator is free; it is chosen so that the largest and smallest factors on the circuit's terms
# are reciprocal.
FITTED_CORRECTION = (
    (0, 1, 0, 0, 2, 1, -256.6415029021829),
    (0, 1, 0, 0, 2, 0, -311573.42619639146),
    (0, 1, 0, 0, 1, 1, -386146.2320894192),
    (0, 1, 0, 0, 1, 0, -473743951.78393567),
    (0, 1, 0, 0, 0, 1, -27222704.663353536),
    (0, 1, 0, 0, 0, 0, -33443326676.89262),
    (0, 0, 1, 0, 2, 1, -5.140287697162016),
    (0, 0, 1, 0, 2, 0, -6295.5703272554865),
    (0, 0, 1, 0, 1, 1, -7749.16712887866),
    (0, 0, 1, 0, 1, 0, -9507364.983474962),
    (0, 0, 1, 0, 0, 1, -547338.7286942881),
    (0, 0, 1, 0, 0, 0, -671526757.026093),
    (0, 0, 0, 1, 2, 1, -57.370985631742506),
    (0, 0, 0, 1, 2, 0, -69440.26980965416),
    (0, 0, 0, 1, 1, 1, -86340.43781125899),
    (0, 0, 0, 1, 1, 0, -105824703.80632538),
    (0, 0, 0, 1, 0, 1, -6096947.4318433255),
    (0, 0, 0, 1, 0, 0, -7460819771.503929),
    (1, 1, 1, 0, 2, 1, -0.21864909594652565),
    (1, 1, 1, 0, 2, 0, -274.0291293711074),
    (1, 1, 1, 0, 1, 1, -337.22781269445824),
    (1, 1, 1, 0, 1, 0, -412660.5448738874),
    (1, 1, 1, 0, 0, 1, -23830.079439826302),
    (1, 1, 1, 0, 0, 0, -29210322.53345382),
    (1, 1, 0, 0, 2, 1, -3.298879189212403),
    (1, 1, 0, 0, 2, 0, -4016.073984295759),
    (1, 1, 0, 0, 1, 1, -4951.170477878966),
    (1, 1, 0, 0, 1, 0, -6046188.366459442),
    (1, 1, 0, 0, 0, 1, -348574.4089620576),
    (1, 1, 0, 0, 0, 0, -426109805.48800045),
    (1, 0, 1, 0, 2, 1, -0.2214102881441059),
    (1, 0, 1, 0, 2, 0, -269.7711278672953),
    (1, 0, 1, 0, 1, 1, -331.8462240415206),
    (1, 0, 1, 0, 1, 0, -405488.57874393434),
    (1, 0, 1, 0, 0, 1, -23288.681005796614),
    (1, 0, 1, 0, 0, 0, -28518696.42565355),
    (1, 0, 0, 1, 2, 1, -0.02278090775023513),
    (1, 0, 0, 1, 2, 0, -26.19228169687112),
    (1, 0, 0, 1, 1, 1, -31.424099089247594),
    (1, 0, 0, 1, 1, 0, -34753.754240459304),
    (1, 0, 0, 1, 0, 1, -2149.814425754521),
    (1, 0, 0, 1, 0, 0, -2410199.148078779),
    (2, 1, 1, 0, 2, 1, -0.0028738664035402955),
    (2, 1, 1, 0, 2, 0, -3.325541118163141),
    (2, 1, 1, 0, 1, 1, -4.247438340791515),
    (2, 1, 1, 0, 1, 0, -4996.106646566679),
    (2, 1, 1, 0, 0, 1, -294.47219479474234),
    (2, 1, 1, 0, 0, 0, -359614.4008681878),
    (2, 1, 0, 1, 2, 1, -0.00010424230892337944),
    (2, 1, 0, 1, 2, 0, -0.13027536641198284),
    (2, 1, 0, 1, 1, 1, -0.16767445531130995),
    (2, 1, 0, 1, 1, 0, -182.66444871561134),
    (2, 1, 0, 1, 0, 1, -11.791034937479301),
    (2, 1, 0, 1, 0, 0, -14403.210623888916),
    (2, 1, 0, 0, 2, 1, -0.0007555939092269819),
    (2, 1, 0, 0, 2, 0, -0.7318425146823686),
    (2, 1, 0, 0, 1, 1, -0.5318193538821037),
    (2, 1, 0, 0, 1, 0, -416.9769526586232),
    (2, 1, 0, 0, 0, 1, -29.794582149352447),
    (2, 1, 0, 0, 0, 0, -21677.98119802933),
    (2, 0, 1, 0, 2, 1, -4.2344043086257855e-05),
    (2, 0, 1, 0, 2, 0, -0.044514207202142886),
    (2, 0, 1, 0, 1, 1, -0.0534093443675686),
    (2, 0, 1, 0, 1, 0, -51.81895442557597),
    (2, 0, 1, 0, 0, 1, -2.0159052983786356),
    (2, 0, 1, 0, 0, 0, -1507.1403760737364),
    (2, 0, 0, 1, 2, 1, -8.357839633611157e-05),
    (2, 0, 0, 1, 2, 0, -0.10468199330884613),
    (2, 0, 0, 1, 1, 1, -0.008387092149299322),
    (2, 0, 0, 1, 1, 0, -10.241750228892911),
    (2, 0, 0, 1, 0, 1, -0.012921298494059397),
    (3, 1, 1, 0, 2, 1, -4.1093264426287995e-07),
    (3, 1, 1, 0, 2, 0, -0.0003560172409949947),
    (3, 1, 1, 0, 1, 1, -0.000389153553348346),
    (3, 1, 1, 0, 1, 0, -0.3506208839749366),
    (3, 1, 1, 0, 0, 1, -0.021515865964102297),
    (3, 1, 1, 0, 0, 0, -16.301512998115697),
    (3, 1, 0, 1, 2, 1, -1.0841257728870407e-06),
    (3, 1, 0, 1, 2, 0, -0.001289406909862287),
    (3, 1, 0, 1, 1, 1, -6.702029976221306e-05),
    (3, 1, 0, 1, 1, 0, -0.08318622712215726),
    (3, 1, 0, 1, 0, 1, -6.643058808534477e-05),
    (3, 1, 0, 0, 2, 1, -9.546307820654905e-09),
    (3, 1, 0, 0, 2, 0, -4.269840904340699e-05),
    (3, 1, 0, 0, 1, 1, 1.3080608426015451e-05),
    (3, 1, 0, 0, 1, 0, -0.0016799462205622775),
    (3, 1, 0, 0, 0, 1, -0.00010025878131518047),
    (3, 0, 1, 0, 2, 1, 4.649967689755594e-10),
    (3, 0, 1, 0, 2, 0, -1.7168158796558779e-06),
    (3, 0, 1, 0, 1, 1, -1.7960270577779939e-06),
    (3, 0, 1, 0, 1, 0, -0.0012919876693535226),
    (3, 0, 1, 0, 0, 1, -6.680846821095486e-06),
    (3, 0, 0, 1, 2, 1, -4.907082398372385e-09),
    (3, 0, 0, 1, 2, 0, -7.005373695453697e-06),
    (3, 0, 0, 1, 1, 1, -4.519582626665637e-08),
    (4, 1, 1, 0, 2, 1, 2.5159282256946822e-11),
    (4, 1, 1, 0, 2, 0, 1.4479007464822686e-09),
    (4, 1, 1, 0, 1, 1, 3.3917984721383995e-08),
    (4, 1, 1, 0, 1, 0, 9.325595090127372e-06),
    (4, 1, 1, 0, 0, 1, 3.3339277756005767e-07),
    (4, 1, 0, 1, 2, 1, -1.585544456864071e-11),
    (4, 1, 0, 1, 2, 0, 2.7239529901970667e-08),
    (4, 1, 0, 1, 1, 1, 1.5407034586321766e-09),
    (4, 1, 0, 0, 2, 1, 7.110031325310554e-12),
    (4, 1, 0, 0, 1, 1, 1.6610508225850888e-09),
    (4, 0, 1, 0, 2, 1, 6.10365987812919e-14),
    (4, 0, 1, 0, 1, 1, 2.5097067476150715e-11),
    (4, 0, 0, 1, 2, 1, 3.1994600618210675e-13),
    (5, 1, 1, 0, 2, 1, 3.5180284666047486e-15),
    (5, 1, 1, 0, 1, 1, 2.2950835984182756e-12),
    (5, 1, 0, 1, 2, 1, 1.0256042573795645e-14),
    (6, 1, 0, 0, 2, 1, -10234.383847301899),
    (6, 1, 0, 0, 2, 0, -12515254.54278411),
    (6, 1, 0, 0, 1, 1, -15450896.156488555),
    (6, 1, 0, 0, 1, 0, -18955484653.05338),
    (6, 1, 0, 0, 0, 1, -1091387701.6642246),
    (6, 1, 0, 0, 0, 0, -1338182368407.3235),
    (6, 0, 1, 0, 2, 1, -205.47982899113603),
    (6, 0, 1, 0, 2, 0, -252072.01387309728),
    (6, 0, 1, 0, 1, 1, -310285.47192232945),
    (6, 0, 1, 0, 1, 0, -380688595.9086687),
    (6, 0, 1, 0, 0, 1, -21917099.726455774),
    (6, 0, 1, 0, 0, 0, -26890857151.811054),
    (6, 0, 0, 1, 2, 1, -2288.695690289815),
    (6, 0, 0, 1, 2, 0, -2806406.59169807),
    (6, 0, 0, 1, 1, 1, -3455114.11411636),
    (6, 0, 0, 1, 1, 0, -4239007133.414208),
    (6, 0, 0, 1, 0, 1, -244054175.51249006),
    (6, 0, 0, 1, 0, 0, -299412353235.8345),
    (6, 0, 0, 0, 2, 1, -3792.687657102273),
    (6, 0, 0, 0, 2, 0, -4644611.385662709),
    (6, 0, 0, 0, 1, 1, -5724010.00463061),
    (6, 0, 0, 0, 1, 0, -7021921644.288143),
    (6, 0, 0, 0, 0, 1, -404301517.98571426),
    (6, 0, 0, 0, 0, 0, -496541647945.3923),
    (7, 1, 1, 0, 2, 1, -8.964707740366345),
    (7, 1, 1, 0, 2, 0, -10993.2018419083),
    (7, 1, 1, 0, 1, 1, -13529.40346754449),
    (7, 1, 1, 0, 1, 0, -16599303.435614327),
    (7, 1, 1, 0, 0, 1, -955653.5906431995),
    (7, 1, 1, 0, 0, 0, -1172492608.1388178),
    (7, 1, 0, 1, 2, 1, 253.60320700183797),
    (7, 1, 0, 1, 2, 0, 311491.8359539749),
    (7, 1, 0, 1, 1, 1, 383177.7801941171),
    (7, 1, 0, 1, 1, 0, 461003546.79986393),
    (7, 1, 0, 1, 0, 1, 27063349.653697368),
    (7, 1, 0, 1, 0, 0, 33214260949.10338),
    (7, 1, 0, 0, 2, 1, -1435.423564005959),
    (7, 1, 0, 0, 2, 0, -1741501.0725638282),
    (7, 1, 0, 0, 1, 1, -2017973.1081890785),
    (7, 1, 0, 0, 1, 0, -2477574855.3681355),
    (7, 1, 0, 0, 0, 1, -141343530.4086211),
    (7, 1, 0, 0, 0, 0, -173312358774.61588),
    (7, 0, 1, 1, 2, 1, 3.0939304528642575),
    (7, 0, 1, 1, 2, 0, 3796.1067154689963),
    (7, 0, 1, 1, 1, 1, 4672.360673775584),
    (7, 0, 1, 1, 1, 0, 5732434.774833217),
    (7, 0, 1, 1, 0, 1, 330029.9166848913),
    (7, 0, 1, 1, 0, 0, 404912197.95901185),
    (7, 0, 1, 0, 2, 1, -25.399659847017524),
    (7, 0, 1, 0, 2, 0, -31119.02442801257),
    (7, 0, 1, 0, 1, 1, -35523.91767587214),
    (7, 0, 1, 0, 1, 0, -43556669.350019306),
    (7, 0, 1, 0, 0, 1, -2481853.3379251175),
    (7, 0, 1, 0, 0, 0, -3043096417.1545215),
    (7, 0, 0, 2, 2, 1, 61.33957798714994),
    (7, 0, 0, 2, 2, 0, 81097.70221269729),
    (7, 0, 0, 2, 1, 1, 99850.59019350926),
    (7, 0, 0, 2, 1, 0, 122371329.02082482),
    (7, 0, 0, 2, 0, 1, 7053187.489215859),
    (7, 0, 0, 2, 0, 0, 8638792437.444618),
    (7, 0, 0, 1, 2, 1, -222.95293653045894),
    (7, 0, 0, 1, 2, 0, -275452.42749923543),
    (7, 0, 0, 1, 1, 1, -309150.42919380084),
    (7, 0, 0, 1, 1, 0, -379657040.15776587),
    (7, 0, 0, 1, 0, 1, -21525506.78677706),
    (7, 0, 0, 1, 0, 0, -26454681564.321068),
    (7, 0, 0, 0, 2, 1, -374.6652272183312),
    (7, 0, 0, 0, 2, 0, -455444.2978217789),
    (7, 0, 0, 0, 1, 1, -510851.6006447234),
    (7, 0, 0, 0, 1, 0, -628810201.9678698),
    (7, 0, 0, 0, 0, 1, -35769431.560175605),
    (7, 0, 0, 0, 0, 0, -43836986113.41326),
    (8, 1, 1, 1, 2, 1, 0.13492413837067924),
    (8, 1, 1, 1, 2, 0, 164.97027432115365),
    (8, 1, 1, 1, 1, 1, 203.081824559945),
    (8, 1, 1, 1, 1, 0, 249036.97616957861),
    (8, 1, 1, 1, 0, 1, 14345.656679865973),
    (8, 1, 1, 1, 0, 0, 17598596.67881417),
    (8, 1, 1, 0, 2, 1, -0.8287364454273597),
    (8, 1, 1, 0, 2, 0, -1022.2078953547166),
    (8, 1, 1, 0, 1, 1, -1138.8613443880752),
    (8, 1, 1, 0, 1, 0, -1033311.8400409331),
    (8, 1, 1, 0, 0, 1, -79447.50006603642),
    (8, 1, 1, 0, 0, 0, -97489996.55713053),
    (8, 1, 0, 2, 2, 1, 0.9931741700232758),
    (8, 1, 0, 2, 2, 0, 1257.1582613063815),
    (8, 1, 0, 2, 1, 1, 1538.6793930784768),
    (8, 1, 0, 2, 1, 0, 1903982.5843575806),
    (8, 1, 0, 2, 0, 1, 108949.98373027694),
    (8, 1, 0, 2, 0, 0, 134653145.36641377),
    (8, 1, 0, 1, 2, 1, -2.1576431235742515),
    (8, 1, 0, 1, 2, 0, -2663.371961543478),
    (8, 1, 0, 1, 1, 1, -4626.108879021263),
    (8, 1, 0, 1, 1, 0, -5678542.193614637),
    (8, 1, 0, 1, 0, 1, -329479.39120972034),
    (8, 1, 0, 1, 0, 0, -405586768.3823915),
    (8, 1, 0, 0, 2, 1, -11.227663930955048),
    (8, 1, 0, 0, 2, 0, -13690.677639401363),
    (8, 1, 0, 0, 1, 1, -8711.225833236833),
    (8, 1, 0, 0, 1, 0, -10556546.591160357),
    (8, 1, 0, 0, 0, 1, -574085.9434545647),
    (8, 1, 0, 0, 0, 0, -696697516.2829533),
    (8, 0, 1, 2, 2, 1, 0.042651444170679266),
    (8, 0, 1, 2, 2, 0, 52.29807320109211),
    (8, 0, 1, 2, 1, 1, 64.38948408694834),
    (8, 0, 1, 2, 1, 0, 78896.45186057426),
    (8, 0, 1, 2, 0, 1, 4547.361654788179),
    (8, 0, 1, 2, 0, 0, 5578956.206768666),
    (8, 0, 1, 1, 2, 1, -0.12890131226736656),
    (8, 0, 1, 1, 2, 0, -159.50123576704496),
    (8, 0, 1, 1, 1, 1, -195.87929542175866),
    (8, 0, 1, 1, 1, 0, -241058.6221785534),
    (8, 0, 1, 1, 0, 1, -13739.635998731452),
    (8, 0, 1, 1, 0, 0, -16888583.25359554),
    (8, 0, 1, 0, 2, 1, -0.3026098504806948),
    (8, 0, 1, 0, 2, 0, -372.83538329338364),
    (8, 0, 1, 0, 1, 1, -341.4013834862201),
    (8, 0, 1, 0, 1, 0, -417773.29714583454),
    (8, 0, 1, 0, 0, 1, -23328.337086519274),
    (8, 0, 1, 0, 0, 0, -28531055.227313),
    (8, 0, 0, 2, 2, 1, 0.3058277053996286),
    (8, 0, 0, 2, 2, 0, 381.6483501146794),
    (8, 0, 0, 2, 1, 1, 51.013473915929715),
    (8, 0, 0, 2, 1, 0, 58389.5109745088),
    (8, 0, 0, 2, 0, 1, 1431.2724371310296),
    (8, 0, 0, 2, 0, 0, 1452915.3870697827),
    (8, 0, 0, 1, 2, 1, -0.9533217838427503),
    (8, 0, 0, 1, 2, 0, -1160.9354314443233),
    (8, 0, 0, 1, 1, 1, -121.06554958147032),
    (8, 0, 0, 1, 1, 0, -134389.3878753007),
    (8, 0, 0, 1, 0, 1, -1935.1425240877018),
    (8, 0, 0, 1, 0, 0, -1446441.1575927546),
    (8, 0, 0, 0, 2, 1, -1.5813266939517407),
    (8, 0, 0, 0, 2, 0, -1920.81067114763),
    (8, 0, 0, 0, 1, 1, -199.7992437847718),
    (8, 0, 0, 0, 1, 0, -221772.09338778222),
    (8, 0, 0, 0, 0, 1, -3192.5350232979235),
    (8, 0, 0, 0, 0, 0, -2390586.2075350885),
    (9, 1, 1, 2, 2, 1, 0.0005454263305762128),
    (9, 1, 1, 2, 2, 0, 0.6585835440136801),
    (9, 1, 1, 2, 1, 1, 0.8080985397870681),
    (9, 1, 1, 2, 1, 0, 994.1468801828944),
    (9, 1, 1, 2, 0, 1, 56.82156753799599),
    (9, 1, 1, 2, 0, 0, 70429.06646501229),
    (9, 1, 1, 1, 2, 1, -0.0016470253163811935),
    (9, 1, 1, 1, 2, 0, -1.9622485291061702),
    (9, 1, 1, 1, 1, 1, -2.415511729538057),
    (9, 1, 1, 1, 1, 0, -2978.914801106415),
    (9, 1, 1, 1, 0, 1, -171.3991067903586),
    (9, 1, 1, 1, 0, 0, -209103.52941073306),
    (9, 1, 1, 0, 2, 1, -0.0040121865662253505),
    (9, 1, 1, 0, 2, 0, -4.394879188603768),
    (9, 1, 1, 0, 1, 1, -4.235898219147206),
    (9, 1, 1, 0, 1, 0, -5322.018342207361),
    (9, 1, 1, 0, 0, 1, -299.1091468533858),
    (9, 1, 1, 0, 0, 0, -363193.418400906),
    (9, 1, 0, 2, 2, 1, 0.004120422265002555),
    (9, 1, 0, 2, 2, 0, 4.853902896338306),
    (9, 1, 0, 2, 1, 1, 0.6295334155975898),
    (9, 1, 0, 2, 1, 0, 708.6710437571481),
    (9, 1, 0, 2, 0, 1, 21.831800169158615),
    (9, 1, 0, 2, 0, 0, 22306.648195318226),
    (9, 1, 0, 1, 2, 1, -0.011954540897989117),
    (9, 1, 0, 1, 2, 0, -13.813702201371829),
    (9, 1, 0, 1, 1, 1, -1.338889590727924),
    (9, 1, 0, 1, 1, 0, -1446.2314794172462),
    (9, 1, 0, 1, 0, 1, -29.726434795744982),
    (9, 1, 0, 1, 0, 0, -22044.880447771466),
    (9, 1, 0, 0, 2, 1, -0.02120222600530539),
    (9, 1, 0, 0, 2, 0, -25.197058903539784),
    (9, 1, 0, 0, 1, 1, -2.2977359605210808),
    (9, 1, 0, 0, 1, 0, -2480.783085853382),
    (9, 1, 0, 0, 0, 1, -49.11898755157263),
    (9, 1, 0, 0, 0, 0, -36272.5870451315),
    (9, 0, 1, 2, 2, 1, 1.4013057556777378e-05),
    (9, 0, 1, 2, 2, 0, 0.015344463972441968),
    (9, 0, 1, 2, 1, 1, 0.01757721755549133),
    (9, 0, 1, 2, 1, 0, 19.120374525435423),
    (9, 0, 1, 2, 0, 1, 0.897676226605731),
    (9, 0, 1, 2, 0, 0, 917.6756903415862),
    (9, 0, 1, 1, 2, 1, -1.9249534062232767e-05),
    (9, 0, 1, 1, 2, 0, -0.017987422500989683),
    (9, 0, 1, 1, 1, 1, -0.031720882036775755),
    (9, 0, 1, 1, 1, 0, -30.320751332684885),
    (9, 0, 1, 1, 0, 1, -1.231463739866964),
    (9, 0, 1, 1, 0, 0, -916.8366226958839),
    (9, 0, 1, 0, 2, 1, -5.251527223772827e-05),
    (9, 0, 1, 0, 2, 0, -0.06133442290820141),
    (9, 0, 1, 0, 1, 1, -0.05468818355261312),
    (9, 0, 1, 0, 1, 0, -52.58602968802808),
    (9, 0, 1, 0, 0, 1, -2.0320141136742422),
    (9, 0, 1, 0, 0, 0, -1520.0929281977676),
    (9, 0, 0, 2, 2, 1, 8.499192044050436e-05),
    (9, 0, 0, 2, 2, 0, 0.08994225483206113),
    (9, 0, 0, 2, 1, 1, 0.006113294815295911),
    (9, 0, 0, 2, 1, 0, 6.206938470517799),
    (9, 0, 0, 2, 0, 1, 0.007879829202125209),
    (9, 0, 0, 1, 2, 1, -0.0001055430507341233),
    (9, 0, 0, 1, 2, 0, -0.14359308906299525),
    (9, 0, 0, 1, 1, 1, -0.008406331637211533),
    (9, 0, 0, 1, 1, 0, -6.092455640520578),
    (9, 0, 0, 1, 0, 1, -0.00787937903239786),
    (9, 0, 0, 0, 2, 1, -0.0002097532745941661),
    (9, 0, 0, 0, 2, 0, -0.21917951674178698),
    (9, 0, 0, 0, 1, 1, -0.013753307901337409),
    (9, 0, 0, 0, 1, 0, -10.070381475398802),
    (9, 0, 0, 0, 0, 1, -0.013048380877778093),
    (10, 1, 1, 2, 2, 1, 1.1460290786406999e-07),
    (10, 1, 1, 2, 2, 0, 0.0001224108189487706),
    (10, 1, 1, 2, 1, 1, 0.00014319708951360678),
    (10, 1, 1, 2, 1, 0, 0.148842635350365),
    (10, 1, 1, 2, 0, 1, 0.007631760593932558),
    (10, 1, 1, 2, 0, 0, 9.125263403798517),
    (10, 1, 1, 1, 2, 1, -1.0671859144901651e-07),
    (10, 1, 1, 1, 2, 0, -9.29932257432574e-05),
    (10, 1, 1, 1, 1, 1, -0.0002029655675318439),
    (10, 1, 1, 1, 1, 0, -0.17511476540026422),
    (10, 1, 1, 1, 0, 1, -0.01264814732575561),
    (10, 1, 1, 1, 0, 0, -8.838620496284467),
    (10, 1, 1, 0, 2, 1, -4.610577133991854e-07),
    (10, 1, 1, 0, 2, 0, -0.00039156816941429186),
    (10, 1, 1, 0, 1, 1, -0.00035209608498711423),
    (10, 1, 1, 0, 1, 0, -0.32312868934014016),
    (10, 1, 1, 0, 0, 1, -0.0205335401652524),
    (10, 1, 1, 0, 0, 0, -14.994101342787832),
    (10, 1, 0, 2, 2, 1, 7.70391058784465e-07),
    (10, 1, 0, 2, 2, 0, 0.0007937642308883479),
    (10, 1, 0, 2, 1, 1, 5.2265988802567456e-05),
    (10, 1, 0, 2, 1, 0, 0.05263286028030948),
    (10, 1, 0, 2, 0, 1, 0.00010027421794047537),
    (10, 1, 0, 1, 2, 1, -1.1457832202354637e-06),
    (10, 1, 0, 1, 2, 0, -0.0003809506338954509),
    (10, 1, 0, 1, 1, 1, -6.235030149801001e-05),
    (10, 1, 0, 1, 1, 0, -0.0458012263682581),
    (10, 1, 0, 1, 0, 1, -8.166130286311335e-05),
    (10, 1, 0, 0, 2, 1, -1.8493732205470137e-06),
    (10, 1, 0, 0, 2, 0, -0.0012704329204775075),
    (10, 1, 0, 0, 1, 1, -0.0001028208004669663),
    (10, 1, 0, 0, 1, 0, -0.08987044140775158),
    (10, 1, 0, 0, 0, 1, -0.00013264049119009368),
    (10, 0, 1, 2, 2, 1, 6.809952064325671e-10),
    (10, 0, 1, 2, 2, 0, 6.66663112238844e-07),
    (10, 0, 1, 2, 1, 1, 7.749525006221805e-07),
    (10, 0, 1, 2, 1, 0, 0.000733092077622988),
    (10, 0, 1, 2, 0, 1, 3.876657283686251e-06),
    (10, 0, 1, 1, 2, 1, -5.668265425083926e-10),
    (10, 0, 1, 1, 2, 0, -3.466992293918378e-07),
    (10, 0, 1, 1, 1, 1, -1.046196962064591e-06),
    (10, 0, 1, 1, 1, 0, -0.0007362923564318896),
    (10, 0, 1, 1, 0, 1, -3.87679836713105e-06),
    (10, 0, 1, 0, 2, 1, -2.2670354845668197e-09),
    (10, 0, 1, 0, 2, 0, -1.9587916377170047e-06),
    (10, 0, 1, 0, 1, 1, -1.766277244840798e-06),
    (10, 0, 1, 0, 1, 0, -0.0012232976789547168),
    (10, 0, 1, 0, 0, 1, -6.427840578729363e-06),
    (10, 0, 0, 2, 2, 1, 3.781315676444674e-09),
    (10, 0, 0, 2, 2, 0, 3.468089051049145e-06),
    (10, 0, 0, 2, 1, 1, 2.6082355377924918e-08),
    (10, 0, 0, 1, 2, 1, -4.855612559641772e-09),
    (10, 0, 0, 1, 2, 0, -3.6850353611164756e-06),
    (10, 0, 0, 1, 1, 1, -2.607881512294425e-08),
    (10, 0, 0, 0, 2, 1, 2.5518684780751226e-09),
    (10, 0, 0, 0, 2, 0, -6.32472719979104e-06),
    (10, 0, 0, 0, 1, 1, -4.3407653257483497e-08),
    (11, 1, 1, 2, 2, 1, 8.355811863988039e-14),
    (11, 1, 1, 2, 2, 0, -7.513725685050693e-09),
    (11, 1, 1, 2, 1, 1, -7.172768598469678e-09),
    (11, 1, 1, 2, 1, 0, -8.160613687045168e-06),
    (11, 1, 1, 2, 0, 1, -8.030991986785103e-08),
    (11, 1, 1, 1, 2, 1, 1.6762600348622725e-12),
    (11, 1, 1, 1, 2, 0, 2.742543555756248e-09),
    (11, 1, 1, 1, 1, 1, 1.0399417258839724e-08),
    (11, 1, 1, 1, 1, 0, 6.08928128382255e-06),
    (11, 1, 1, 1, 0, 1, 1.343339617783843e-07),
    (11, 1, 1, 0, 2, 1, 3.409089696131764e-11),
    (11, 1, 1, 0, 2, 0, 3.685761931318283e-08),
    (11, 1, 1, 0, 1, 1, 2.3840570877419113e-08),
    (11, 1, 1, 0, 1, 0, 1.7280751169659464e-05),
    (11, 1, 1, 0, 0, 1, 2.2933927900114116e-07),
    (11, 1, 0, 2, 2, 1, 1.824987661236314e-11),
    (11, 1, 0, 2, 2, 0, -3.808582924686673e-08),
    (11, 1, 0, 2, 1, 1, -3.7452551082879775e-10),
    (11, 1, 0, 1, 2, 1, 4.0420652130527785e-11),
    (11, 1, 0, 1, 2, 0, 3.764086090066616e-08),
    (11, 1, 0, 1, 1, 1, 1.1131515694548609e-09),
    (11, 1, 0, 0, 2, 1, 1.919619947989836e-10),
    (11, 1, 0, 0, 2, 0, 2.296575218570252e-09),
    (11, 1, 0, 0, 1, 1, 1.5404934844060564e-09),
    (11, 0, 1, 2, 2, 1, -8.492820520567234e-15),
    (11, 0, 1, 2, 1, 1, -9.418724040227746e-12),
    (11, 0, 1, 1, 2, 1, 4.539810136724689e-15),
    (11, 0, 1, 1, 1, 1, 9.727862966620163e-12),
    (11, 0, 1, 0, 2, 1, 2.815828588175735e-14),
    (11, 0, 1, 0, 1, 1, 1.6361643967111268e-11),
    (11, 0, 0, 2, 2, 1, -3.6994310431975785e-14),
    (11, 0, 0, 1, 2, 1, 5.058478270845068e-14),
    (11, 0, 0, 0, 2, 1, 4.695265498882116e-13),
    (12, 1, 1, 2, 2, 1, -1.2483055019950362e-14),
    (12, 1, 1, 2, 1, 1, -1.7193724393911635e-12),
    (12, 1, 1, 1, 2, 1, 1.2649820592065246e-16),
    (12, 1, 1, 1, 1, 1, 1.4557154181529581e-12),
    (12, 1, 1, 0, 2, 1, 8.799286111478272e-15),
    (12, 1, 1, 0, 1, 1, 2.001890374259881e-12),
    (12, 1, 0, 2, 2, 1, -1.7639467204461774e-15),
    (12, 1, 0, 1, 2, 1, 9.076049690003107e-15),
    (12, 1, 0, 0, 2, 1, 1.2291976355632664e-14),
)


def main():
    if "--check" in sys.argv[1:]:
        check()
        return
    num, den = derive()
    rows = corrected(terms_of(num, den))
    check_structure(rows)
    text = source_text(rows)
    with open(OUTPUT_SOURCE, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"written {OUTPUT_SOURCE}: {len(rows)} terms (kTermCount in {HEADER})")


if __name__ == "__main__":
    main()
