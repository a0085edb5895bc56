#!/usr/bin/env python3
"""Derives the CorlanSablin tone networks and writes amp/common/CorlanSablinToneNetworkTerms.cpp.

The circuit (component values below): each channel's source, through its plate resistance Rs and
coupling cap, drives the top of its volume pot (1 Mohm, with a bright cap across the top part); the
two wipers meet through mixing resistors at the grid node N (grid leak Rg), which the tone control
(a cap Ct and the tone pot as a variable resistance to ground) bleeds of treble. Network A is the
transfer from the instrument source to N with the mic source at rest, network B the transfer from
the mic source; they share the denominator. Every coefficient of the fifth-order H(s) is a
polynomial in the instrument volume, mic volume (both at most quadratic) and tone positions. The
tool writes the terms (numerator A s^0..s^5 as 0..5, numerator B as 6..11, denominator as 12..17).

Needs sympy. Usage: corlansablinnetwork.py
"""

import os

import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "CorlanSablinToneNetworkTerms.cpp"))
VALUES = dict(Rs=38e3, Ci=22e-9, Cm=22e-9, R1=1e6, R2=1e6, Cbi=100e-12, Cbm=100e-12, Rmix=470e3, Rg=1e6, Ct=10e-9,
              Rt=1e6)


def derive():
    s = sp.symbols("s")
    positions = sp.symbols("inst mic tone", positive=True)
    iv, mv, tone = positions
    Rs, Ci, Cm, R1, R2, Cbi, Cbm, Rmix, Rg, Ct, Rt = [
        sp.Float(VALUES[k]) for k in ["Rs", "Ci", "Cm", "R1", "R2", "Cbi", "Cbm", "Rmix", "Rg", "Ct", "Rt"]
    ]
    SI, I, WA, SM, M, WB, N, T = sp.symbols("SI I WA SM M WB N T")

    def transfer(vi, vm):
        eqs = [
            (SI - vi) / Rs + (SI - I) * s * Ci,
            (I - SI) * s * Ci + (I - WA) / ((1 - iv) * R1) + (I - WA) * s * Cbi,
            (WA - I) / ((1 - iv) * R1) + (WA - I) * s * Cbi + WA / (iv * R1) + (WA - N) / Rmix,
            (SM - vm) / Rs + (SM - M) * s * Cm,
            (M - SM) * s * Cm + (M - WB) / ((1 - mv) * R2) + (M - WB) * s * Cbm,
            (WB - M) / ((1 - mv) * R2) + (WB - M) * s * Cbm + WB / (mv * R2) + (WB - N) / Rmix,
            (N - WA) / Rmix + (N - WB) / Rmix + N / Rg + (N - T) * s * Ct,
            (T - N) * s * Ct + T / (tone * Rt),
        ]
        solution = sp.solve(eqs, [SI, I, WA, SM, M, WB, N, T], dict=True)[0]
        num, den = sp.fraction(sp.together(solution[N]))
        return sp.Poly(sp.expand(num), s).all_coeffs()[::-1], sp.Poly(sp.expand(den), s).all_coeffs()[::-1]

    nA, dA = transfer(1, 0)
    nB, dB = transfer(0, 1)
    assert len(nA) == 6 and len(nB) == 6 and len(dA) == 6
    assert all(sp.expand(a - b) == 0 for a, b in zip(dA, dB))
    return positions, [sp.expand(e) for e in nA + nB + dA]


def main():
    positions, exprs = derive()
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
        f"const CorlanSablinToneNetworks::Term CorlanSablinToneNetworks::kTerms[{len(rows)}] = {{",
    ] + rows + ["};", "// clang-format on", ""]
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(f"{len(rows)} terms written to {OUTPUT}")


if __name__ == "__main__":
    main()
