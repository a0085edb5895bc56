#!/usr/bin/env python3
"""Writes the allpass sections of the two-tank spring reverb's tanks (TwoTankSpringSections.cpp).

Each tank is ninety true second-order allpass sections (b0 = a2, b1 = a1, b2 = 1) whose pole angles
rise in even steps and whose pole radii rise from the first section's to the last's, faster at first:
r(t) = r_last - (r_last - r_first) (1 - t)^p, t = k / 89, with p chosen so that the middle of the
cascade has the stated radius. The first and last sections are the stated ones exactly.
"""
import argparse
import math
import os
import sys

RATE = 44100.0
SECTIONS = 90
# (name, first (a1, a2), last (a1, a2), radius at the middle)
TANKS = [
    ("kTwoTankSpringTank1Sections", (-0.893369, 0.201462), (-0.93808, 0.990025), 0.80),
    ("kTwoTankSpringTank2Sections", (-0.690574, 0.119962), (-0.869327, 0.992016), 0.79),
]


def pole(a1, a2):
    r = math.sqrt(a2)
    return r, math.acos(-a1 / (2.0 * r))


def sections(first, last, middle):
    r0, w0 = pole(*first)
    r1, w1 = pole(*last)
    p = math.log((r1 - middle) / (r1 - r0)) / math.log(0.5)
    rows = []
    for k in range(SECTIONS):
        if k == 0:
            a1, a2 = first
        elif k == SECTIONS - 1:
            a1, a2 = last
        else:
            t = k / (SECTIONS - 1)
            r = r1 - (r1 - r0) * (1.0 - t) ** p
            w = w0 + (w1 - w0) * t
            a1, a2 = -2.0 * r * math.cos(w), r * r
        rows.append((a1, a2))
    return rows


def main():
    parser = argparse.ArgumentParser()
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--output", help="write the sections to this file")
    group.add_argument("--check", action="store_true", help="fail when the committed file differs")
    args = parser.parse_args()
    lines = [
        "// Written by tools/springtanks.py; do not edit.",
        '#include "tables/TwoTankSpringConfigs.h"',
        "",
        "namespace tables {",
        "",
        "// clang-format off",
    ]
    for name, first, last, middle in TANKS:
        lines.append(f"constexpr std::array<ReverbSection, {SECTIONS}> {name}{{{{")
        for a1, a2 in sections(first, last, middle):
            lines.append(f"    {{{a1:.7g}f, {a2:.7g}f, 1.0f, {a1:.7g}f, {a2:.7g}f}},")
        lines.append("}};")
        lines.append("")
    lines.append("// clang-format on")
    lines.append("")
    lines.append("} // namespace tables")
    text = "\n".join(lines) + "\n"
    if args.check:
        committed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TwoTankSpringSections.cpp")
        with open(committed, encoding="utf-8") as f:
            if f.read() != text:
                print("TwoTankSpringSections.cpp differs from what tools/springtanks.py writes")
                return 1
        print("TwoTankSpringSections.cpp is what tools/springtanks.py writes")
        return 0
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
