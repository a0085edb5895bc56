#!/usr/bin/env python3
"""Derives the CorlanSablin tone networks and writes amp/common/CorlanSablinToneNetworkTerms.cpp.

The circuit: each channel's stage, through its output resistance (Rsi, Rsm), drives the top of its
1M volume pot, the instrument pot with a bright cap Cb (behind a 10k stop resistor) across its upper
leg; each wiper feeds a
coupling cap (Cc) and a mixing resistor (Rmix) into the grid node N of the next stage, which has its
grid leak Rg, its input capacitance Cn and the tone control: the 1M tone pot from N to ground with
Ct from its wiper to ground, again behind a 10k stop resistor. The stop resistors keep the order at
five when a pot reaches its end (a cap across a leg of zero ohms would otherwise drop out). Each pot enters through its two legs, (1 - x) R above the wiper and
x R below it. Network A is the transfer from the instrument stage to N with the mic stage at rest,
network B the transfer from the mic stage; they share the denominator. H(s) = (p1 s + .. + p4 s^4) /
(d0 + d1 s + .. + d5 s^5): the coupling caps leave no output at DC (p0 = 0) and Cn none at very
high frequencies (p5 = 0); at DC nothing loads a wiper, so d0 is a constant, written as
1.918919357e15, and p1 is the path's own volume times Cc (Rg || Rt) and the divider its output
resistance makes with its pot. The output resistances are chosen so that p1 is 8.956375894e13 i
(instrument) and 8.980279176e13 m (mic). Every coefficient is a polynomial in the instrument volume,
mic volume and tone positions, each at most squared. The tool writes the terms (numerator A s^0..s^5
as 0..5, numerator B as 6..11, denominator as 12..17) and, from the same terms, the filters' per-sample
coefficient update written out as straight-line arithmetic.

Needs sympy. Usage: corlansablinnetwork.py [--check]
"""

import os
import sys

import sympy as sp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import networkgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "CorlanSablinToneNetworkTerms.cpp"))
R = sp.Rational
D0 = R("1.918919357e15")
SLOPE_INST = R("8.956375894e13")
SLOPE_MIC = R("8.980279176e13")
VALUES = dict(R1=R(10**6), R2=R(10**6), Cb=R(100, 10**12), Cc=R(100, 10**9), Rmix=R(470000), Rg=R(10**6),
              Cn=R(100, 10**12), Ct=R(47, 10**10), Rt=R(10**6), Rstop=R(10000))


def source_resistance(slope, pot):
    # p1 / d0 = Cc (Rg || Rt) pot / (Rs + pot)
    v = VALUES
    k = slope / D0 / (v["Cc"] * v["Rg"] * v["Rt"] / (v["Rg"] + v["Rt"]))
    return pot * (1 / k - 1)


def derive():
    s = sp.symbols("s")
    positions = sp.symbols("inst mic tone", positive=True)
    iv, mv, tone = positions
    v = VALUES
    Rsi, Rsm = source_resistance(SLOPE_INST, v["R1"]), source_resistance(SLOPE_MIC, v["R2"])
    legs = sp.symbols("Ia Ib Ma Mb Ta Tb", positive=True)
    Ia, Ib, Ma, Mb, Ta, Tb = legs
    I, BA, WA, XA, M, WB, XB, N, WT, CT = sp.symbols("I BA WA XA M WB XB N WT CT")
    nodes = [I, BA, WA, XA, M, WB, XB, N, WT, CT]

    def transfer(vi, vm):
        eqs = [
            (I - vi) / Rsi + (I - WA) / Ia + (I - BA) * s * v["Cb"],
            (BA - I) * s * v["Cb"] + (BA - WA) / v["Rstop"],
            (WA - I) / Ia + (WA - BA) / v["Rstop"] + WA / Ib + (WA - XA) * s * v["Cc"],
            (XA - WA) * s * v["Cc"] + (XA - N) / v["Rmix"],
            (M - vm) / Rsm + (M - WB) / Ma,
            (WB - M) / Ma + WB / Mb + (WB - XB) * s * v["Cc"],
            (XB - WB) * s * v["Cc"] + (XB - N) / v["Rmix"],
            (N - XA) / v["Rmix"] + (N - XB) / v["Rmix"] + N / v["Rg"] + N * s * v["Cn"] + (N - WT) / Ta,
            (WT - N) / Ta + WT / Tb + (WT - CT) / v["Rstop"],
            (CT - WT) / v["Rstop"] + CT * s * v["Ct"],
        ]
        num, den = networkgen.transfer(nodes, eqs, N, s)
        legs_of = {Ia: (1 - iv) * v["R1"], Ib: iv * v["R1"], Ma: (1 - mv) * v["R2"], Mb: mv * v["R2"],
                   Ta: (1 - tone) * v["Rt"], Tb: tone * v["Rt"]}
        num = [sp.expand(e.subs(legs_of)) for e in num]
        den = [sp.expand(e.subs(legs_of)) for e in den]
        return networkgen.rescale(num, den, den[0], D0)

    nA, dA = transfer(1, 0)
    nB, dB = transfer(0, 1)
    nA, nB = [(n + [0] * 6)[:6] for n in (nA, nB)]
    assert len(dA) == 6 and all(sp.expand(a - b) == 0 for a, b in zip(dA, dB))
    assert nA[0] == 0 and nB[0] == 0 and nA[5] == 0 and nB[5] == 0
    assert sp.expand(nA[1] - SLOPE_INST * iv) == 0 and sp.expand(nB[1] - SLOPE_MIC * mv) == 0
    exprs = [sp.expand(e) for e in nA + nB + dA]
    for e in exprs:
        if e != 0:
            assert max(sp.Poly(e, *positions).degree(x) for x in positions) <= 2
    return positions, exprs


def source(positions, exprs):
    rows = []
    for target, e in enumerate(exprs):
        if e == 0:
            continue
        for exps, coef in sp.Poly(e, *positions).terms():
            rows.append(f"    {{{target}, {exps[0]}, {exps[1]}, {exps[2]}, {float(coef)!r}}},")
    lines = [
        "// Written by amp/common/tools/corlansablinnetwork.py from the nodal analysis of the CorlanSablin tone",
        "// networks; do not edit.",
        '#include "amp/common/CorlanSablinToneNetwork.h"',
        "",
        "// clang-format off",
        f"const CorlanSablinTonestack::Term CorlanSablinTonestack::kTerms[{len(rows)}] = {{",
    ] + rows + ["};", ""] + update_source(positions, exprs) + ["// clang-format on", ""]
    return "\n".join(lines), len(rows)


def bilinear_table():
    """c[j][k]: the coefficient of z^-k in (1 - z^-1)^j (1 + z^-1)^(5 - j), built as the C++ table is."""
    table = []
    for j in range(6):
        poly = [1, 0, 0, 0, 0, 0]
        for f in range(5):
            sign = -1 if f < j else 1
            for k in range(5, 0, -1):
                poly[k] += sign * poly[k - 1]
        table.append(poly)
    return table


def update_source(positions, exprs):
    """The per-sample coefficient update written out, in the operations and order of
    CorlanSablinTonestack::analogue and coefficientsAt: each analogue coefficient summed from 0.0 over
    its terms in the table's order (each term the constant times the powers, left to right), each
    transformed coefficient summed from 0.0 over j of (analogue j times K^j) times the table's c[j][k],
    K^j as the running product from 1.0, then all multiplied by the reciprocal of a0."""
    powers = [["", " * i1", " * i2"], ["", " * m1", " * m2"], ["", " * t1", " * t2"]]
    out = [
        "// A path's coefficient update, written out: it runs at every oversampled sample of a glide, so it is",
        "// straight-line arithmetic, with no loop, branch or call. Its operations and their order are those",
        "// of CorlanSablinTonestack::coefficientsAt over the terms above, so the two agree bit for bit. Both",
        "// numerators are formed; the filter keeps its own (numerator_ 0 or 6) and the shared denominator.",
        "void CorlanSablinToneFilter::updateCoefficients(float inst, float mic, float tone) {",
        "    const double i1 = inst, m1 = mic, t1 = tone;",
        "    const double i2 = i1 * i1, m2 = m1 * m1, t2 = t1 * t1;",
        "    const double k0 = 1.0, k1 = k0 * k_, k2 = k1 * k_, k3 = k2 * k_, k4 = k3 * k_, k5 = k4 * k_;",
    ]
    for target, e in enumerate(exprs):
        terms = ""
        if e != 0:
            for exps, coef in sp.Poly(e, *positions).terms():
                terms += f" + {float(coef)!r}" + "".join(powers[v][exps[v]] for v in range(3))
        out.append(f"    const double p{target} = 0.0{terms};")
    for target in range(18):
        out.append(f"    const double v{target} = p{target} * k{target % 6};")
    table = bilinear_table()
    out.append("    const double z[18] = {")
    for block in range(3):
        for k in range(6):
            sums = "".join(f" + v{block * 6 + j} * {float(table[j][k])!r}" for j in range(6))
            out.append(f"        0.0{sums},")
    out += [
        "    };",
        "    const double reciprocal = 1.0 / z[12];",
        "    b_[0] = z[numerator_] * reciprocal;",
        "    b_[1] = z[numerator_ + 1] * reciprocal;",
        "    b_[2] = z[numerator_ + 2] * reciprocal;",
        "    b_[3] = z[numerator_ + 3] * reciprocal;",
        "    b_[4] = z[numerator_ + 4] * reciprocal;",
        "    b_[5] = z[numerator_ + 5] * reciprocal;",
        "    a_[0] = 1.0;",
        "    a_[1] = z[13] * reciprocal;",
        "    a_[2] = z[14] * reciprocal;",
        "    a_[3] = z[15] * reciprocal;",
        "    a_[4] = z[16] * reciprocal;",
        "    a_[5] = z[17] * reciprocal;",
        "}",
        "",
    ]
    return out


def main():
    text, count = source(*derive())
    networkgen.write_or_check(OUTPUT, text)
    print(f"{count} terms")


if __name__ == "__main__":
    main()
