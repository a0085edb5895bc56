#!/usr/bin/env python3
"""Writes the Morvel65 tone-stack grid (tables/Morvel65Tonestack.cpp) from its corner and centre rows.

The grid holds, at every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1, the three band gains
(linear) and the two crossovers (Hz) of the three-band tone stack; row (b * 5 + m) * 5 + t. Only eight
corners and the centre are our own measurements of the network; the other rows follow from them:
each column is interpolated in its logarithm, trilinearly between the corners, plus a bump that
vanishes on every face of the cube and lifts the centre to its measured row. Working in logarithms
keeps every gain and crossover positive, and no gain rises above 0.99999 (the stack is passive).

Usage: morvel65tonestack.py [--check]   (--check: fail when the committed source differs, or a
measured row is not in the grid as stated)
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "Morvel65Tonestack.cpp"))

# (bass, mid, treble) -> low, mid, high gain, lower and upper crossover (Hz).
CORNERS = {
    (0, 0, 0): (0.080899, 0.008899, 0.060899, 376.0, 2160.0),
    (0, 0, 1): (0.063089, 0.004, 0.99999, 576.0, 2832.0),
    (1, 0, 0): (0.48069, 0.004, 0.064693, 76.0, 2344.0),
    (0, 1, 0): (0.10254, 0.098539, 0.17854, 432.0, 2064.0),
    (1, 1, 1): (0.35465, 0.058, 0.99999, 88.0, 2712.0),
    (1, 0, 1): (0.41, 0.003, 0.99999, 80.0, 2900.0),
    (0, 1, 1): (0.09, 0.07, 0.99999, 500.0, 2700.0),
    (1, 1, 0): (0.5, 0.09, 0.15, 80.0, 2100.0),
}
CENTRE = (0.18376, 0.008, 0.34376, 180.0, 2512.0)
MAX_GAIN = 0.99999


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def literal(value):
    value = f32(value)
    for digits in range(6, 10):
        text = f"{value:.{digits}g}"
        if f32(float(text)) == value:
            break
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def trilinear(column, b, m, t):
    total = 0.0
    for (cb, cm, ct), row in CORNERS.items():
        weight = (b if cb else 1 - b) * (m if cm else 1 - m) * (t if ct else 1 - t)
        total += weight * math.log(row[column])
    return total


def value(column, b, m, t):
    bump = 64.0 * b * (1 - b) * m * (1 - m) * t * (1 - t)
    lifted = trilinear(column, b, m, t) + bump * (math.log(CENTRE[column]) - trilinear(column, 0.5, 0.5, 0.5))
    v = math.exp(lifted)
    return min(v, MAX_GAIN) if column < 3 else v


def grid():
    rows = []
    for i in range(5):
        for j in range(5):
            for k in range(5):
                rows.append([f32(value(c, i / 4, j / 4, k / 4)) for c in range(5)])
    return rows


def source(rows):
    lines = [
        "// Written by tables/tools/morvel65tonestack.py from the corner and centre rows it holds; do not edit.",
        '#include "tables/Morvel65Tables.h"',
        "",
        "namespace tables {",
        "",
        "constexpr std::array<float, 625> kMorvel65TonestackTable{",
    ]
    for n, row in enumerate(rows):
        b, m, t = n // 25, (n // 5) % 5, n % 5
        lines.append("    " + ", ".join(literal(v) for v in row) + f",  // bass {b}/4, mid {m}/4, treble {t}/4")
    lines += ["};", "", "} // namespace tables", ""]
    return "\n".join(lines)


def main():
    rows = grid()
    for (b, m, t), row in list(CORNERS.items()) + [((0.5, 0.5, 0.5), CENTRE)]:
        got = rows[int((b * 4 * 5 + m * 4) * 5 + t * 4)]
        for c in range(5):
            if abs(got[c] - row[c]) > 1e-6 * max(1.0, abs(row[c])):
                print(f"row {b, m, t} column {c}: {got[c]} instead of {row[c]}", file=sys.stderr)
                return 1
    text = source(rows)
    if "--check" in sys.argv[1:]:
        with open(OUTPUT, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{OUTPUT} differs from what the rows give; run the tool", file=sys.stderr)
                return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
