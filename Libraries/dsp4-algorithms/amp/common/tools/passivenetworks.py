#!/usr/bin/env python3
"""Derives the passive tone networks of several amps and writes amp/common/PassiveNetworkPolynomials.{h,cpp}.

Each network below is written once, as a circuit: a list of two-terminal parts (a resistor, a pot leg
whose resistance is a position times the pot's value, a capacitor) between named nodes, driven at
node "in" by an ideal source, its output at one node. Nodal analysis (the admittance matrix with the
source column moved to the right-hand side, Cramer's rule) gives the transfer function
H(s) = (n1 s + .. + n4 s^4) / (d0 + d1 s + .. + d4 s^4), each coefficient a polynomial in the pot
positions with the component values folded into its constants. The common factors of numerator and
denominator are cancelled; the scale is the impedance form (each coefficient a sum of products of
component values) where a network's reference polynomials fix it, else d0's constant term is 1.

The tool checks the structure each amp's network must have (which products appear, which terms are
constant, the reference example polynomials) before it writes anything, and writes one C++ function per
network that returns the polynomial values at given positions.

Needs sympy (Debian's /usr/bin/python3). Usage:
  passivenetworks.py           writes the two sources beside this folder
  passivenetworks.py --check   exits 1, naming the file, when a committed source differs from the derivation
"""

import os
import sys

import sympy as sp
from sympy.polys.matrices import DomainMatrix

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.normpath(os.path.join(HERE, ".."))
HEADER = "PassiveNetworkPolynomials.h"
SOURCE = "PassiveNetworkPolynomials.cpp"

S = sp.Symbol("s")


def R(a, b, ohms, leg=1):
    """A resistor (leg = 1) or a pot leg (leg = a position expression) of `ohms` between nodes a and b."""
    return (a, b, 1 / (leg * sp.Rational(ohms)))


def C(a, b, farads):
    return (a, b, S * sp.Rational(farads))


def determinant(matrix):
    """The determinant of a matrix of polynomials, computed over their polynomial ring (much faster than on
    expressions)."""
    m = DomainMatrix.from_Matrix(matrix)
    return m.domain.to_sympy(m.det())


def transfer(parts, out):
    """Numerator and denominator polynomials in s of V(out) / V(in), common factors cancelled."""
    nodes = sorted({n for a, b, _ in parts for n in (a, b)} - {"in", "gnd"})
    index = {n: i for i, n in enumerate(nodes)}
    size = len(nodes)
    Y = sp.zeros(size, size)
    rhs = sp.zeros(size, 1)
    for a, b, y in parts:
        for p, q in ((a, b), (b, a)):
            if p not in index:
                continue
            Y[index[p], index[p]] += y
            if q in index:
                Y[index[p], index[q]] -= y
            elif q == "in":
                rhs[index[p]] += y
    for r in range(size):  # clear each row's denominators so the determinants are polynomials
        row = [sp.together(e) for e in list(Y.row(r)) + [rhs[r]]]
        den = sp.lcm([sp.fraction(e)[1] for e in row])
        Y[r, :] = sp.Matrix([[sp.expand(sp.cancel(e * den)) for e in row[:-1]]])
        rhs[r] = sp.expand(sp.cancel(row[-1] * den))
    den = determinant(Y)
    Y[:, index[out]] = rhs
    num = determinant(Y)
    num, den = sp.fraction(sp.cancel(sp.expand(num) / sp.expand(den)))
    return sp.expand(num), sp.expand(den)


class Network:
    def __init__(self, name, function, positions, parts, out, order, doc):
        self.name = name
        self.function = function
        self.positions = positions
        self.order = order
        self.doc = doc
        num, den = transfer(parts, out)
        self.n = sp.Poly(num, S).all_coeffs()[::-1]
        self.d = sp.Poly(den, S).all_coeffs()[::-1]
        if len(self.n) > order + 1 or len(self.d) != order + 1:
            raise SystemExit(f"{name}: order {len(self.d) - 1} over {len(self.n) - 1}, expected {order}")
        self.n += [sp.Integer(0)] * (order + 1 - len(self.n))
        self.scale(1 / self.term(self.d[0], ()))

    def scale(self, factor):
        self.n = [sp.expand(e * factor) for e in self.n]
        self.d = [sp.expand(e * factor) for e in self.d]

    def terms(self, e):
        """{exponent tuple: constant} of a coefficient polynomial in the positions."""
        if e == 0:
            return {}
        return dict(sp.Poly(e, *self.positions).terms())

    def term(self, e, exps):
        exps = tuple(exps) + (0,) * (len(self.positions) - len(exps))
        return self.terms(e).get(exps, sp.Integer(0))


def require(condition, what):
    if not condition:
        raise SystemExit("structure: " + what)


def near(a, b, rel=5e-6):
    return abs(float(a) - float(b)) <= rel * max(abs(float(a)), abs(float(b)))


# ---- The bass/middle/treble stack with its volume pot (TonestackCore and the two Sablin cores) -----------

def volume_stack(v, *, slope, treble_cap, bass_cap, mid_cap, treble_pot, bass_pot, mid, volume_pot, load,
                 load_cap):
    """The treble cap to the top of the treble pot, whose wiper feeds the volume pot and whose other end meets
    the bass cap and the bass pot (a variable resistance down to the middle resistance); the slope resistor
    to the node of the bass and middle caps. The volume pot's wiper is the output, loaded by the next
    grid's leak and its input capacitance."""
    b, m, t, vol = v
    return [
        C("in", "T1", treble_cap), R("T1", "W", treble_pot, 1 - t), R("W", "Y", treble_pot, t),
        R("in", "X", slope), C("X", "Y", bass_cap), C("X", "Z", mid_cap),
        R("Y", "Z", bass_pot, b), R("Z", "gnd", mid, m),
        R("W", "V", volume_pot, 1 - vol), R("V", "gnd", volume_pot, vol), R("V", "gnd", load), C("V", "gnd", load_cap),
    ]


BMTV = sp.symbols("b m t v", positive=True)

CORE_PARTS = dict(slope="100e3", treble_cap="250e-12", bass_cap="100e-9", mid_cap="47e-9", treble_pot="242e3",
                  bass_pot="242e3", mid="10e3", volume_pot="1e6", load="10e6", load_cap="1e-9")
# The SablinReverb65 normal channel: the same stack, its volume wiper loaded by a smaller capacitance.
SABLIN65_PARTS = dict(CORE_PARTS, load_cap="330e-12")
# The SablinReverb68Custom: its own parts throughout.
SABLIN68_PARTS = dict(slope="82e3", treble_cap="220e-12", bass_cap="47e-9", mid_cap="22e-9", treble_pot="250e3",
                      bass_pot="250e3", mid="6.8e3", volume_pot="500e3", load="1.5e6", load_cap="470e-12")

# The reference example polynomials of the shared core, {(b, m, t, v) exponents: constant}.
CORE_STATED_N1 = {(0, 1, 0, 1): 1.4725e10, (1, 0, 0, 1): 2.42605e11, (0, 0, 1, 1): 6.05e8}
CORE_STATED_D0 = {(1, 0, 0, 1): 2.42e11, (1, 0, 0, 0): 2.42e12, (0, 1, 0, 1): 1e10, (0, 1, 0, 0): 1e11,
                  (0, 0, 1, 1): 2.42e11, (0, 0, 1, 0): 2.42e12, (0, 0, 0, 2): -1e12, (0, 0, 0, 1): 1e12,
                  (0, 0, 0, 0): 1e13}


def volume_stack_network(name, function, parts, doc):
    net = Network(name, function, BMTV, volume_stack(BMTV, **parts), "V", 4, doc)
    # impedance form: d0's constant term is the product of the volume pot and the load
    net.scale(sp.Rational(parts["volume_pot"]) * sp.Rational(parts["load"]))
    require(net.n[0] == 0 and net.n[4] == 0, f"{name}: numerator s^1..s^3")
    for k in (1, 2, 3):
        require(all(e[3] == 1 for e in net.terms(net.n[k])), f"{name}: every numerator term proportional to v")
    require(all(e[0] >= 1 for e in net.terms(net.d[4])), f"{name}: d4 has no term without b")
    require(set(net.terms(net.n[1])) == set(CORE_STATED_N1), f"{name}: n1 in b v, m v and t v")
    require(set(net.terms(net.n[2])) == {(1, 1, 0, 1), (1, 0, 0, 1), (0, 1, 0, 1), (0, 0, 1, 1)},
            f"{name}: n2 in b m v, b v, m v and t v")
    require(set(net.terms(net.n[3])) == {(1, 1, 0, 1), (1, 0, 1, 1)}, f"{name}: n3 in b m v and b t v")
    return net


def check_core(core, sablin65, sablin68):
    for exps, value in CORE_STATED_N1.items():
        require(near(core.terms(core.n[1]).get(exps, 0), value), f"TonestackCore n1 term {exps}")
    require(set(core.terms(core.d[0])) == set(CORE_STATED_D0), "TonestackCore d0 terms")
    for exps, value in CORE_STATED_D0.items():
        require(near(core.terms(core.d[0])[exps], value), f"TonestackCore d0 term {exps}")
    differing = 0
    for k, (a, b) in enumerate(zip(core.n + core.d, sablin65.n + sablin65.d)):
        ta, tb = core.terms(a), sablin65.terms(b)
        require(set(ta) == set(tb), f"SablinReverb65 core: the terms of coefficient {k} are those of the shared core")
        for exps in ta:
            require(exps[3] > 0 or ta[exps] == tb[exps], f"SablinReverb65 core: term {exps} without v differs")
            differing += ta[exps] != tb[exps]
    require(differing > 0, "SablinReverb65 core: the volume loading differs from the shared core")
    for k, (a, b) in enumerate(zip(core.n + core.d, sablin68.n + sablin68.d)):
        ta, tb = core.terms(a), sablin68.terms(b)
        require(set(ta) == set(tb), f"SablinReverb68Custom core: the terms of coefficient {k}")
        require(all(not near(ta[e], tb[e], 1e-9) for e in ta), f"SablinReverb68Custom core: a term of {k} is shared")


# ---- The Kdz100S Blue and Red networks --------------------------------------------------------------------

BMT = sp.symbols("b m t", positive=True)


def kdz_blue(v):
    """The Blue channel, driven from a plate (its source resistance): the treble cap, treble pot and slope resistor as in the classic stack; the bass pot
    (a variable resistance) down to the top of the mid pot, whose wiper takes the mid cap and whose bottom is
    grounded, so both legs of the mid pot work; the treble wiper is the output, loaded by the next grid
    (leak and input capacitance)."""
    b, m, t = v
    return [
        R("in", "S", "40e3"), C("S", "T1", "470e-12"), R("T1", "W", "250e3", 1 - t), R("W", "Y", "250e3", t),
        R("S", "X", "100e3"), C("X", "Y", "22e-9"), C("X", "Mw", "22e-9"),
        R("Y", "Z", "1e6", b), R("Z", "Mw", "10e3", 1 - m), R("Mw", "gnd", "10e3", m),
        R("W", "gnd", "1e6"), C("W", "gnd", "100e-12"),
    ]


def kdz_red(v):
    """The Red channel, driven from a plate (its source resistance): the classic stack (the mid pot a variable resistance to ground), its output loaded by
    the next grid (leak and input capacitance)."""
    b, m, t = v
    return [
        R("in", "S", "40e3"), C("S", "T1", "500e-12"), R("T1", "W", "250e3", 1 - t), R("W", "Y", "250e3", t),
        R("S", "X", "100e3"), C("X", "Y", "22e-9"), C("X", "Z", "47e-9"),
        R("Y", "Z", "1e6", b), R("Z", "gnd", "10e3", m),
        R("W", "gnd", "1e6"), C("W", "gnd", "150e-12"),
    ]


def kdz_green(v):
    """The Green channel: the Blue channel's stack (both legs of the mid pot) with other parts, its output
    loaded by the next grid's leak alone, so three caps make it third order."""
    b, m, t = v
    return [
        C("in", "T1", "250e-12"), R("T1", "W", "250e3", 1 - t), R("W", "Y", "250e3", t),
        R("in", "X", "100e3"), C("X", "Y", "47e-9"), C("X", "Mw", "22e-9"),
        R("Y", "Z", "1e6", b), R("Z", "Mw", "25e3", 1 - m), R("Mw", "gnd", "25e3", m),
        R("W", "gnd", "1e6"),
    ]


def check_kdz(blue, red, green):
    for net in (blue, red, green):
        require(net.n[0] == 0, f"{net.name}: no constant numerator term")
        for e in net.n + net.d:
            require(all(x[0] <= 1 for x in net.terms(e)), f"{net.name}: linear in bass")
        require(any(x[2] == 2 for e in net.n + net.d for x in net.terms(e)), f"{net.name}: treble squared")
    for net in (blue, green):
        require(any(x[1] == 2 for e in net.n + net.d for x in net.terms(e)), f"{net.name}: mid squared")
    require(all(x[1] <= 1 for e in red.n + red.d for x in red.terms(e)), "Kdz100S Red: no mid square")


# ---- The DiezelVh4Ch3 stack ------------------------------------------------------------------------------------

def diezel_vh4(v):
    """The classic stack, driven from a plate (its source resistance; the mid pot a variable resistance),
    whose treble wiper drives the volume pot, a bright cap across the pot's upper leg; the volume wiper is the
    output, loaded by the next grid's leak."""
    b, m, t, vol = v
    return [
        R("in", "S", "40e3"), C("S", "T1", "330e-12"), R("T1", "W", "250e3", 1 - t), R("W", "Y", "250e3", t),
        R("S", "X", "100e3"), C("X", "Y", "47e-9"), C("X", "Z", "22e-9"),
        R("Y", "Z", "1e6", b), R("Z", "gnd", "10e3", m),
        R("W", "V", "1e6", 1 - vol), C("W", "V", "100e-12"), R("V", "gnd", "1e6", vol), R("V", "gnd", "1e6"),
    ]


def check_diezel(net):
    require(net.n[0] == 0 and all(net.n[k] != 0 for k in range(1, 5)), "DiezelVh4Ch3: numerator s^1..s^4")
    for k in range(1, 5):
        require(all(x[3] >= 1 for x in net.terms(net.n[k])), "DiezelVh4Ch3: volume a factor of every numerator term")
    everything = [x for e in net.n + net.d for x in net.terms(e)]
    require(any(x[2] == 2 for x in everything) and any(x[3] == 2 for x in everything),
            "DiezelVh4Ch3: treble and volume squared")


# ---- The DualRectifier stack with its master and presence pots ------------------------------------------

BDTMP = sp.symbols("b d t M P", positive=True)  # bass, mid, treble, master, presence


def dual_rectifier(v):
    """The treble path runs through the presence pot (a variable resistance, less of it the higher the
    presence) into the treble cap and the treble pot; the slope resistor, bass cap and bass pot as in the
    classic stack; the bass pot goes down into the top of the mid pot, whose wiper takes the mid cap and whose
    bottom is grounded. The treble wiper is loaded by the master pot, a bright cap across its upper leg; the
    master wiper is the output. At DC the output sees only the treble and bass legs and the whole tracks of
    the mid and master pots, so d0 depends on bass and treble only."""
    b, d, t, M, P = v
    return [
        R("in", "Pn", "250e3", 1 - P), C("Pn", "T1", "470e-12"), R("T1", "W", "250e3", 1 - t), R("W", "Y", "250e3", t),
        R("in", "X", "100e3"), C("X", "Y", "22e-9"), C("X", "Mw", "47e-9"),
        R("Y", "Z", "1e6", b), R("Z", "Mw", "10e3", 1 - d), R("Mw", "gnd", "10e3", d),
        R("W", "O", "1e6", 1 - M), C("W", "O", "47e-12"), R("O", "gnd", "1e6", M),
    ]


def check_dual_rectifier(net):
    b, _, t, _, _ = BDTMP
    require(net.n[0] == 0 and all(net.n[k] != 0 for k in range(1, 5)), "DualRectifier: numerator s^1..s^4")
    for k in range(1, 5):
        require(all(x[3] >= 1 for x in net.terms(net.n[k])), "DualRectifier: master a factor of every numerator term")
    require(net.d[0].free_symbols == {b, t}, "DualRectifier: d0 depends on bass and treble only")
    everything = [x for e in net.n + net.d for x in net.terms(e)]
    require(any(x[1] == 2 for x in everything) and any(x[2] == 2 for x in everything),
            "DualRectifier: mid and treble squared")
    require(any(x[4] >= 1 for x in everything), "DualRectifier: presence takes part")


# ---- The AC30's treble and bass network --------------------------------------------------------------------

BT = sp.symbols("b t", positive=True)
AC30_PARTS = dict(treble_cap="47e-12", bass_cap="22e-9", mid_cap="22e-9", treble_pot="1e6", bass_pot="1e6",
                  mid="9.6e3", load="415e3", slope="100e3")
# The reference polynomials the AC30 network must give, {(b, t) exponents: constant}.
AC30_STATED_D0 = {(2, 0): -1e12, (1, 1): -1e12, (1, 0): 5.85e11, (0, 1): 1.0096e12, (0, 0): 4.28584e11}
AC30_STATED_N1 = {(2, 0): -9.149505e9, (1, 1): -1.9505e7, (1, 0): 9.061857e9, (0, 1): 19692248.0,
                  (0, 0): 175483248.0}


def ac30(v, p):
    """The treble cap to the top of the treble pot, whose wiper is the output (loaded by the next stage) and
    whose bottom meets the bass cap and the top of the bass pot; the bass pot's wiper takes the mid cap and
    goes down through the mid resistor, its bottom grounded, so both legs of the bass pot work; the slope
    resistor feeds the node of the bass and mid caps."""
    b, t = v
    return [
        C("in", "T1", p["treble_cap"]), R("T1", "W", p["treble_pot"], 1 - t), R("W", "E", p["treble_pot"], t),
        R("in", "X", p["slope"]), C("X", "E", p["bass_cap"]), C("X", "J", p["mid_cap"]),
        R("E", "J", p["bass_pot"], b), R("J", "gnd", p["bass_pot"], 1 - b), R("J", "gnd", p["mid"]),
        R("W", "gnd", p["load"]),
    ]


def ac30_network():
    net = Network("AC30ToneNetwork", "ac30ToneNetworkPolynomials", BT, ac30(BT, AC30_PARTS), "W", 3,
                  "The AC30's treble and bass network, third order (positions b, t).")
    rb, ry, rx = (sp.Rational(AC30_PARTS[k]) for k in ("bass_pot", "mid", "load"))
    net.scale(rb * rx + rb * ry + rx * ry)  # impedance form
    require(net.n[0] == 0, "AC30: no constant numerator term")
    for stated, e, what in ((AC30_STATED_D0, net.d[0], "d0"), (AC30_STATED_N1, net.n[1], "n1")):
        require(set(net.terms(e)) == set(stated), f"AC30: the terms of {what}")
        for exps, value in stated.items():
            require(near(net.terms(e)[exps], value), f"AC30: {what} term {exps}")
    for e in net.n + net.d:
        require(all(x[0] <= 2 and x[1] <= 2 for x in net.terms(e)), "AC30: powers up to b^2 t^2")
    return net


# ---- The PellumIV stack, from its circuit's parts -----------------------------------------------------------

PELLUM_PARTS = dict(C1="250e-12", C2="22e-9", C3="22e-9", R1="250e3", R2="250e3", R3="25e3", R4="100e3",
                    R5="38.46e3", R6="360e3")


def pellum_iv(v, p):
    """The classic stack: the treble pot R1 (its wiper the output) through the treble cap C1, the bass pot R2
    in series below it down to the mid pot R3 (both variable resistances), the slope resistor R4 to the node of
    the bass and mid caps C2 and C3; driven through R5 (the plate resistance of the stage before it, in parallel
    with its plate load) and loaded by R6 (the next stage's grid return)."""
    b, m, t = v
    return [
        R("in", "S", p["R5"]), C("S", "T1", p["C1"]), R("T1", "W", p["R1"], 1 - t), R("W", "Y", p["R1"], t),
        R("S", "X", p["R4"]), C("X", "Y", p["C2"]), C("X", "Z", p["C3"]),
        R("Y", "Z", p["R2"], b), R("Z", "gnd", p["R3"], m), R("W", "gnd", p["R6"]),
    ]


# ---- The Corvint channels' tone stacks ----------------------------------------------------------------------

# Blue and Green: each channel's own parts in the stack with its volume pot (fourth order).
CORVINT_BLUE_PARTS = dict(slope="82e3", treble_cap="250e-12", bass_cap="47e-9", mid_cap="22e-9", treble_pot="250e3",
                          bass_pot="500e3", mid="10e3", volume_pot="1e6", load="1e6", load_cap="470e-12")
CORVINT_GREEN_PARTS = dict(slope="100e3", treble_cap="330e-12", bass_cap="47e-9", mid_cap="22e-9", treble_pot="250e3",
                           bass_pot="1e6", mid="10e3", volume_pot="1e6", load="1e6", load_cap="220e-12")
CORVINT_RED_PARTS = dict(slope="33e3", treble_cap="500e-12", bass_cap="22e-9", mid_cap="22e-9", treble_pot="250e3",
                         bass_pot="1e6", mid="25e3", volume_pot="1e6", load="1e6")


def corvint_red_stack(v, *, slope, treble_cap, bass_cap, mid_cap, treble_pot, bass_pot, mid, volume_pot, load):
    """The Red channel's stack: the circuit of volume_stack() with the volume wiper loaded by the next grid's
    leak alone, so three caps make it third order."""
    b, m, t, vol = v
    return [
        C("in", "T1", treble_cap), R("T1", "W", treble_pot, 1 - t), R("W", "Y", treble_pot, t),
        R("in", "X", slope), C("X", "Y", bass_cap), C("X", "Z", mid_cap),
        R("Y", "Z", bass_pot, b), R("Z", "gnd", mid, m),
        R("W", "V", volume_pot, 1 - vol), R("V", "gnd", volume_pot, vol), R("V", "gnd", load),
    ]


def corvint_networks():
    blue = Network("CorvintBlueTonestack", "corvintBlueTonestackPolynomials", BMTV,
                   volume_stack(BMTV, **CORVINT_BLUE_PARTS), "V", 4,
                   "The Corvint Blue channel's stack with its volume pot (positions b, m, t, v).")
    green = Network("CorvintGreenTonestack", "corvintGreenTonestackPolynomials", BMTV,
                    volume_stack(BMTV, **CORVINT_GREEN_PARTS), "V", 4,
                    "The Corvint Green channel's stack with its volume pot (positions b, m, t, v).")
    red = Network("CorvintRedTonestack", "corvintRedTonestackPolynomials", BMTV,
                  corvint_red_stack(BMTV, **CORVINT_RED_PARTS), "V", 3,
                  "The Corvint Red channel's stack with its volume pot, third order (positions b, m, t, v).")
    for net, order in ((blue, 4), (green, 4), (red, 3)):
        require(net.n[0] == 0, f"{net.name}: no constant numerator term")
        require(all(net.n[k] != 0 for k in range(1, order)), f"{net.name}: numerator s^1..s^{order - 1}")
        require(net.d[order] != 0, f"{net.name}: order {order}")
        for e in net.n:
            require(all(x[3] >= 1 for x in net.terms(e)), f"{net.name}: the volume a factor of every numerator term")
    return [blue, green, red]


# ---- Output ------------------------------------------------------------------------------------------------

def networks():
    core = volume_stack_network(
        "TonestackCore", "tonestackCorePolynomials", CORE_PARTS,
        "The shared bass/middle/treble stack with its volume pot (positions b, m, t, v).")
    sablin65 = volume_stack_network(
        "SablinReverb65TonestackCore", "sablinReverb65TonestackPolynomials", SABLIN65_PARTS,
        "The SablinReverb65 normal channel's stack: the shared one, its volume wiper loaded differently.")
    sablin68 = volume_stack_network(
        "SablinReverb68CustomTonestackCore", "sablinReverb68CustomTonestackPolynomials", SABLIN68_PARTS,
        "The SablinReverb68Custom stack: the same circuit with its own parts.")
    check_core(core, sablin65, sablin68)
    blue = Network("Kdz100SBlueToneNetwork", "kdz100SBlueToneNetworkPolynomials", BMT, kdz_blue(BMT), "W", 4,
                   "The Kdz100S Blue channel's stack (positions b, m, t).")
    red = Network("Kdz100SRedToneNetwork", "kdz100SRedToneNetworkPolynomials", BMT, kdz_red(BMT), "W", 4,
                  "The Kdz100S Red channel's stack (positions b, m, t).")
    green = Network("Kdz100SGreenToneNetwork", "kdz100SGreenToneNetworkPolynomials", BMT, kdz_green(BMT), "W", 3,
                    "The Kdz100S Green channel's stack, third order (positions b, m, t).")
    check_kdz(blue, red, green)
    diezel = Network("DiezelVh4Ch3Tonestack", "diezelVh4Ch3TonestackPolynomials", BMTV, diezel_vh4(BMTV), "V", 4,
                     "The DiezelVh4Ch3 stack with its volume pot behind it (positions b, m, t, v).")
    check_diezel(diezel)
    rect = Network("DualRectifierTonestack", "dualRectifierTonestackPolynomials", BDTMP, dual_rectifier(BDTMP), "O",
                   4, "The DualRectifier stack with its master and presence pots (bass, mid, treble, master, "
                   "presence).")
    check_dual_rectifier(rect)
    pellum = Network("PellumIVToneStack", "pellumIVToneStackPolynomials", BMT, pellum_iv(BMT, PELLUM_PARTS), "W", 3,
                     "The PellumIV stack, third order (positions b, m, t).")
    require(pellum.n[0] == 0, "PellumIV: no constant numerator term")
    return [core, sablin65, sablin68, blue, red, green, rect, diezel, ac30_network(), pellum] + corvint_networks()


ARG_NAMES = {"b": "bass", "m": "mid", "t": "treble", "v": "volume", "d": "mid", "M": "master", "P": "presence"}


def cpp_number(value):
    text = repr(float(value))
    return text if ("e" in text or "." in text) else text + ".0"


def cpp_polynomial(net, e):
    names = [ARG_NAMES[str(p)] for p in net.positions]
    out = []
    for exps, coef in sorted(net.terms(e).items(), reverse=True):
        factors = [cpp_number(coef)]
        for name, k in zip(names, exps):
            factors += [name] * k
        out.append(" * ".join(factors))
    return " +\n             ".join(out).replace("+\n             -", "-\n             ") if out else "0.0"


def cpp_signature(net):
    args = ", ".join(f"double {ARG_NAMES[str(p)]}" for p in net.positions)
    return f"NetworkPolynomials {net.function}({args})"


BANNER = ["// Written by amp/common/tools/passivenetworks.py from the nodal analysis of each circuit; do not edit."]


def header_text(nets):
    lines = BANNER + [
        "#pragma once",
        "",
        "#include <array>",
        "",
        "// A passive network's transfer function H(s) = (n[1] s + .. + n[4] s^4) / (d[0] + d[1] s + .. + d[4] s^4)",
        "// at given pot positions (n[0] is always 0: no network passes DC; a third-order one leaves n[4] and d[4]",
        "// at 0). Each coefficient is in the impedance form of its circuit or scaled so that d[0] at positions 0",
        "// is 1 (see the tool).",
        "struct NetworkPolynomials {",
        "    std::array<double, 5> n;",
        "    std::array<double, 5> d;",
        "};",
        "",
    ]
    for net in nets:
        lines += [f"// {net.doc}", cpp_signature(net) + ";", ""]
    return "\n".join(lines)


def source_text(nets):
    lines = BANNER + ['#include "amp/common/PassiveNetworkPolynomials.h"', "", "// clang-format off"]
    for net in nets:
        lines += ["", cpp_signature(net) + " {", "    NetworkPolynomials p{};"]
        for k, e in enumerate(net.n):
            if e != 0:
                lines.append(f"    p.n[{k}] = {cpp_polynomial(net, e)};")
        for k, e in enumerate(net.d):
            if e != 0:
                lines.append(f"    p.d[{k}] = {cpp_polynomial(net, e)};")
        lines += ["    return p;", "}"]
    lines += ["// clang-format on", ""]
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv[1:]
    nets = networks()
    outputs = {HEADER: header_text(nets), SOURCE: source_text(nets)}
    if check:
        stale = []
        for name, text in outputs.items():
            path = os.path.join(OUT_DIR, name)
            try:
                with open(path, encoding="utf-8") as f:
                    committed = f.read()
            except OSError:
                committed = None
            if committed != text:
                stale.append(name)
        for name in stale:
            print(f"amp/common/{name} differs from what tools/passivenetworks.py derives", file=sys.stderr)
        return 1 if stale else 0
    for name, text in outputs.items():
        with open(os.path.join(OUT_DIR, name), "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote amp/common/{name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
