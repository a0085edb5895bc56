#!/usr/bin/env python3
"""Fits transfer curves to stated points and writes them as constant tables.

Each fitted/<Name>.curves file describes one or more curves; the tool writes fitted/<Name>Curves.h and
fitted/<Name>Curves.cpp from it, and checks every fitted table, evaluated in 32-bit floats exactly as
CubicSpline and PiecewiseCubic evaluate it, against every point the file states.

The data format, one statement a line, '#' to the end of a line is a comment:

    curve <name>                      starts a curve; <name> is the C++ constant
    note <text>                       a line of the comment above the constant (repeatable)
    spline <N>                        a CubicSpline<N, float> table: N - 1 rows over [lo, hi], then
                                      the row below lo and the row above hi (N + 1 rows)
    piecewise [endrows]               a PiecewiseCubic table: 8 rows over the range cut at the 7
                                      breakpoints (32 floats), or with the rows below and above (40)
    range <lo> <hi>                   the input range
    breakpoints <b1> ... <b7>         piecewise only: ascending, inside the range
    scale <s>                         output scale of the evaluation (default 1); points are outputs
    below|above constant <c>          end row: the constant c
    below|above line <m> <b>          end row: m·x + b
    below|above row <a> <b> <c> <d>   end row: a·x³ + b·x² + c·x + d
    monotone increasing|decreasing    the fitted curve may not turn over [lo, hi]
    tolerance <t>                     largest allowed |table(x) - y| at a stated point (default 1e-3)
    point <x> <y>                     a stated point; a point outside [lo, hi] is checked against the
                                      end row there (the clamped value for piecewise without end rows)

Between the points the curve is a cubic Hermite interpolant: slopes by three-point differences, or,
for a monotone curve, limited as Fritsch and Carlson do so that it cannot overshoot. At a range end with
an end row the slope is the end row's, so the table joins its end rows smoothly. Every table row is the
Hermite cubic between two neighbouring knots (the uniform knots of a spline, the breakpoints of a
piecewise curve), written in the input x itself as the evaluators expect.

Usage: fitcurves.py [--check]   (--check: fail when a committed output differs from what the data gives
or a fitted table misses a stated point; without it, write the outputs)
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FITTED = os.path.normpath(os.path.join(HERE, "..", "fitted"))


class CurveError(Exception):
    pass


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def literal(value):
    """The shortest decimal that reads back as the same 32-bit float, as a C++ float literal."""
    value = f32(value)
    if value == 0.0:
        return "-0.0f" if math.copysign(1.0, value) < 0 else "0.0f"
    for digits in range(6, 10):
        text = f"{value:.{digits}g}"
        if f32(float(text)) == value:
            break
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


class Curve:
    def __init__(self, name, origin):
        self.name = name
        self.origin = origin
        self.notes = []
        self.form = None
        self.points_count = None
        self.end_rows = False
        self.lo = self.hi = None
        self.breakpoints = None
        self.scale = 1.0
        self.below = self.above = None
        self.monotone = None
        self.tolerance = 1e-3
        self.points = []

    def fail(self, message):
        raise CurveError(f"{self.origin}: curve {self.name}: {message}")


def parse_row(curve, words):
    kind, values = words[0], [float(w) for w in words[1:]]
    shapes = {"constant": 1, "line": 2, "row": 4}
    if kind not in shapes or len(values) != shapes[kind]:
        curve.fail(f"an end row is 'constant c', 'line m b' or 'row a b c d', not {' '.join(words)!r}")
    return [0.0] * (4 - len(values)) + values


def parse(path):
    curves = []
    curve = None
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            origin = f"{os.path.basename(path)}:{number}"
            word, *rest = line.split()
            if word == "curve":
                if len(rest) != 1:
                    raise CurveError(f"{origin}: 'curve' takes one name")
                curve = Curve(rest[0], origin)
                curves.append(curve)
                continue
            if curve is None:
                raise CurveError(f"{origin}: {word!r} before the first 'curve'")
            try:
                if word == "note":
                    curve.notes.append(raw.split("note", 1)[1].strip())
                elif word == "spline":
                    curve.form, curve.points_count = "spline", int(rest[0])
                    if curve.points_count < 2:
                        curve.fail("a spline needs N of at least 2")
                elif word == "piecewise":
                    curve.form, curve.end_rows = "piecewise", rest == ["endrows"]
                elif word == "range":
                    curve.lo, curve.hi = float(rest[0]), float(rest[1])
                elif word == "breakpoints":
                    curve.breakpoints = [float(w) for w in rest]
                elif word == "scale":
                    curve.scale = float(rest[0])
                elif word in ("below", "above"):
                    setattr(curve, word, parse_row(curve, rest))
                elif word == "monotone":
                    if rest not in (["increasing"], ["decreasing"]):
                        curve.fail("monotone is 'increasing' or 'decreasing'")
                    curve.monotone = rest[0]
                elif word == "tolerance":
                    curve.tolerance = float(rest[0])
                elif word == "point":
                    curve.points.append((float(rest[0]), float(rest[1])))
                else:
                    raise CurveError(f"{origin}: unknown statement {word!r}")
            except (IndexError, ValueError):
                raise CurveError(f"{origin}: cannot read {line!r}")
    for c in curves:
        validate(c)
    return curves


def validate(c):
    if c.form is None:
        c.fail("say 'spline N' or 'piecewise'")
    if c.lo is None or not c.lo < c.hi:
        c.fail("needs a range lo < hi")
    if c.scale == 0.0:
        c.fail("a scale of 0 makes every point unreachable")
    if c.form == "spline" and (c.below is None or c.above is None):
        c.fail("a spline table has a row below and a row above its range: state both")
    if c.form == "piecewise":
        if c.breakpoints is None or len(c.breakpoints) != 7:
            c.fail("a piecewise curve has exactly 7 breakpoints")
        knots = [c.lo] + c.breakpoints + [c.hi]
        if any(not a < b for a, b in zip(knots, knots[1:])):
            c.fail("the breakpoints must ascend strictly inside the range")
        if c.end_rows != (c.below is not None and c.above is not None):
            c.fail("'piecewise endrows' needs both end rows, and end rows need 'piecewise endrows'")
    inside = sorted(p for p in c.points if c.lo <= p[0] <= c.hi)
    if len(inside) < 2:
        c.fail("needs at least two points inside its range")
    if any(a[0] == b[0] for a, b in zip(inside, inside[1:])):
        c.fail("two points at the same x")


def row_value(row, x):
    return ((row[0] * x + row[1]) * x + row[2]) * x + row[3]


def row_slope(row, x):
    return (3.0 * row[0] * x + 2.0 * row[1]) * x + row[2]


def limit_monotone(y0, y1, m0, m1, h):
    """Fritsch-Carlson: slopes for which the Hermite cubic over [y0, y1] cannot turn over."""
    delta = (y1 - y0) / h
    if delta == 0.0:
        return 0.0, 0.0
    a, b = m0 / delta, m1 / delta
    a, b = max(a, 0.0), max(b, 0.0)
    if a * a + b * b > 9.0:
        tau = 3.0 / math.sqrt(a * a + b * b)
        a, b = tau * a, tau * b
    return a * delta, b * delta


class Interpolant:
    """The cubic Hermite curve through the points inside the range, in output units / scale."""

    def __init__(self, c):
        pts = sorted((x, y / c.scale) for x, y in c.points if c.lo <= x <= c.hi)
        self.x = [p[0] for p in pts]
        self.y = [p[1] for p in pts]
        n = len(pts)
        secants = [(self.y[i + 1] - self.y[i]) / (self.x[i + 1] - self.x[i]) for i in range(n - 1)]
        m = [0.0] * n
        for i in range(1, n - 1):
            h0, h1 = self.x[i] - self.x[i - 1], self.x[i + 1] - self.x[i]
            m[i] = (h1 * secants[i - 1] + h0 * secants[i]) / (h0 + h1)
        m[0], m[-1] = secants[0], secants[-1]
        # At an end that meets an end row, take its slope so that the table joins it smoothly.
        if c.below is not None and self.x[0] == c.lo:
            m[0] = row_slope(c.below, c.lo)
        if c.above is not None and self.x[-1] == c.hi:
            m[-1] = row_slope(c.above, c.hi)
        if c.monotone:
            for i in range(n - 1):
                m[i], m[i + 1] = limit_monotone(self.y[i], self.y[i + 1], m[i], m[i + 1], self.x[i + 1] - self.x[i])
        self.m = m

    def segment(self, x):
        i = 0
        while i < len(self.x) - 2 and x > self.x[i + 1]:
            i += 1
        return i

    def value_and_slope(self, x):
        """Inside the points: the Hermite cubic; beyond the outer points: the straight continuation."""
        if x <= self.x[0]:
            return self.y[0] + self.m[0] * (x - self.x[0]), self.m[0]
        if x >= self.x[-1]:
            return self.y[-1] + self.m[-1] * (x - self.x[-1]), self.m[-1]
        i = self.segment(x)
        h = self.x[i + 1] - self.x[i]
        t = (x - self.x[i]) / h
        y0, y1, m0, m1 = self.y[i], self.y[i + 1], self.m[i], self.m[i + 1]
        value = ((2 * t**3 - 3 * t**2 + 1) * y0 + (t**3 - 2 * t**2 + t) * h * m0 + (-2 * t**3 + 3 * t**2) * y1
                 + (t**3 - t**2) * h * m1)
        slope = ((6 * t**2 - 6 * t) * y0 + (3 * t**2 - 4 * t + 1) * h * m0 + (-6 * t**2 + 6 * t) * y1
                 + (3 * t**2 - 2 * t) * h * m1) / h
        return value, slope


def hermite_row(x0, x1, y0, y1, m0, m1):
    """The cubic with these end values and slopes, as (a, b, c, d) of a·x³ + b·x² + c·x + d."""
    h = x1 - x0
    delta = (y1 - y0) / h
    c2 = (3.0 * delta - 2.0 * m0 - m1) / h
    c3 = (m0 + m1 - 2.0 * delta) / (h * h)
    return [c3, c2 - 3.0 * c3 * x0, m0 - 2.0 * c2 * x0 + 3.0 * c3 * x0 * x0,
            y0 - m0 * x0 + c2 * x0 * x0 - c3 * x0 * x0 * x0]


def knots_of(c):
    if c.form == "spline":
        segments = c.points_count - 1
        return [c.lo + (c.hi - c.lo) * k / segments for k in range(segments)] + [c.hi]
    return [c.lo] + c.breakpoints + [c.hi]


def fit(c):
    curve = Interpolant(c)
    knots = knots_of(c)
    ends = [curve.value_and_slope(x) for x in knots]
    rows = []
    for k in range(len(knots) - 1):
        (y0, m0), (y1, m1) = ends[k], ends[k + 1]
        if c.monotone:
            m0, m1 = limit_monotone(y0, y1, m0, m1, knots[k + 1] - knots[k])
        rows.append(hermite_row(knots[k], knots[k + 1], y0, y1, m0, m1))
    if c.below is not None:
        rows.append([v / c.scale for v in c.below])
        rows.append([v / c.scale for v in c.above])
    return [[f32(v) for v in row] for row in rows]


class Table:
    """A fitted table evaluated as the C++ evaluators do, every operation rounded to a 32-bit float."""

    def __init__(self, c, rows):
        self.c, self.rows = c, rows
        self.lo, self.hi, self.scale = f32(c.lo), f32(c.hi), f32(c.scale)
        if c.form == "piecewise":
            self.breakpoints = [f32(b) for b in c.breakpoints]

    def __call__(self, x):
        x = f32(x)
        if self.c.form == "spline":
            return self.spline(x)
        return self.piecewise(x)

    def spline(self, x):
        n = self.c.points_count
        if x > self.hi:
            r = self.rows[n]
        elif x < self.lo:
            r = self.rows[n - 1]
        else:
            position = f32(f32(f32(n - 1) / f32(self.hi - self.lo)) * f32(x - self.lo))
            r = self.rows[n - 2 if position >= n - 1 else int(position)]
        xx = f32(x * x)
        total = f32(f32(f32(xx * x) * r[0]) + f32(xx * r[1]))
        total = f32(f32(total + r[3]) + f32(x * r[2]))
        return f32(total * self.scale)

    def piecewise(self, x):
        if self.c.end_rows and x > self.hi:
            r = self.rows[9]
        elif self.c.end_rows and x < self.lo:
            r = self.rows[8]
        else:
            x = min(max(x, self.lo), self.hi)
            r = self.rows[sum(1 for b in self.breakpoints if x > b)]
        value = f32(f32(f32(f32(f32(f32(r[0] * x) + r[1]) * x) + r[2]) * x) + r[3])
        return f32(value * self.scale)


def check(c, rows):
    """Every stated point, the joins with the end rows, and the direction of a monotone curve."""
    problems = []
    table = Table(c, rows)
    for x, y in c.points:
        got = table(x)
        if not abs(got - y) <= c.tolerance:
            problems.append(f"{c.origin}: curve {c.name}: at x = {x:g} the table gives {got:.7g}, "
                            f"the point says {y:.7g} (tolerance {c.tolerance:g})")
    for name, row, x in (("below", c.below, c.lo), ("above", c.above, c.hi)):
        if row is not None:
            inside = table(x)
            outside = row_value(row, x)
            if not abs(inside - outside) <= c.tolerance:
                problems.append(f"{c.origin}: curve {c.name}: the table gives {inside:.7g} at {x:g} but its row "
                                f"{name} gives {outside:.7g}")
    if c.monotone:
        knots = knots_of(c)
        samples = [knots[k] + (knots[k + 1] - knots[k]) * s / 16.0 for k in range(len(knots) - 1) for s in range(16)]
        values = [table(x) for x in samples + [c.hi]]
        spread = abs(max(values) - min(values))
        sign = 1.0 if c.monotone == "increasing" else -1.0
        for (xa, a), (xb, b) in zip(zip(samples, values), zip(samples[1:] + [c.hi], values[1:])):
            # The evaluation in floats may wobble by a few units in the last place where rows meet.
            if sign * (b - a) < -1e-6 * spread:
                problems.append(f"{c.origin}: curve {c.name}: not {c.monotone} between {xa:.6g} and {xb:.6g}")
                break
    return problems


def describe(c):
    if c.form == "spline":
        return (f"CubicSpline<{c.points_count}, float> table over [{c.lo:g}, {c.hi:g}], "
                f"{c.points_count + 1} rows (the last two below and above the range)")
    rows = 10 if c.end_rows else 8
    extra = ", then the rows below and above the range" if c.end_rows else ""
    return f"PiecewiseCubic table over [{c.lo:g}, {c.hi:g}], {rows} rows{extra}"


def render(stem, curves, fitted):
    banner = [f"// Generated by tables/tools/fitcurves.py from fitted/{stem}.curves; do not edit.",
              "// These curves are our own: fitted to the sample points and end rows of the data file, not",
              "// measured data. Change the data file and run the tool to change them."]
    h = ["#pragma once", ""] + banner + ["", "// clang-format off", '#include "tables/fitted/FittedCurve.h"', "",
                                         "namespace tables {", ""]
    cpp = [f'#include "tables/fitted/{stem}Curves.h"', ""] + banner + ["", "// clang-format off",
                                                                     "namespace tables {", ""]
    for c, rows in zip(curves, fitted):
        h += [f"// {note}" for note in c.notes] + [f"// {describe(c)}, output scale {c.scale:g}."]
        scale, lo, hi = literal(c.scale), literal(c.lo), literal(c.hi)
        body = ["    {"] + [f"        {{{', '.join(literal(v) for v in row)}}}," for row in rows] + ["    },"]
        if c.form == "spline":
            h.append(f"extern const FittedSpline<{c.points_count}> {c.name};")
            cpp += [f"constexpr FittedSpline<{c.points_count}> {c.name}{{"] + body
        else:
            h.append(f"extern const FittedPiecewiseCubic<{len(rows)}> {c.name};")
            # The eighth breakpoint is never compared; it holds the top of the range.
            points = ", ".join(literal(b) for b in c.breakpoints + [c.hi])
            cpp += [f"constexpr FittedPiecewiseCubic<{len(rows)}> {c.name}{{"] + body + [f"    {{{points}}},"]
        cpp += [f"    {scale}, {lo}, {hi},", "};", ""]
        h.append("")
    h += ["} // namespace tables", "// clang-format on", ""]
    cpp += ["} // namespace tables", "// clang-format on", ""]
    return "\n".join(h), "\n".join(cpp)


def main():
    checking = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        print(__doc__.rsplit("Usage: ", 1)[1])
        return 2
    problems = []
    stems = sorted(name[: -len(".curves")] for name in os.listdir(FITTED) if name.endswith(".curves"))
    for stem in stems:
        try:
            curves = parse(os.path.join(FITTED, stem + ".curves"))
        except CurveError as error:
            problems.append(str(error))
            continue
        fitted = [fit(c) for c in curves]
        for c, rows in zip(curves, fitted):
            problems += check(c, rows)
        for suffix, text in zip(("Curves.h", "Curves.cpp"), render(stem, curves, fitted)):
            path = os.path.join(FITTED, stem + suffix)
            if checking:
                current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
                if current != text:
                    problems.append(f"{path} is not what fitcurves.py writes from {stem}.curves: run the tool")
            else:
                with open(path, "w", encoding="utf-8") as out:
                    out.write(text)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(stems)} curve file(s): every fitted table meets every stated point"
          + (" and matches its committed sources." if checking else "; sources written."))
    return 0


if __name__ == "__main__":
    sys.exit(main())
