#!/usr/bin/env python3
"""Fits transfer curves to stated points and writes them as constant tables.

Each fitted/<Name>.curves file describes one or more curves; at build time the tool writes
<Name>Curves.h and <Name>Curves.cpp from it into the build tree (included as "tables/fitted/<Name>Curves.h";
nothing it writes is committed), and checks every fitted table, evaluated exactly as its stage evaluates
it (CubicSpline and PiecewiseCubic in 32-bit floats, or a spline's float rows widened to double), against
every point the file states: the build fails when one is missed.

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
    evaluate float|double             how the stage evaluates the table (default float): double is, for
                                      a spline, a CubicSpline<N, double> over the float rows widened to
                                      double, the input rounded to a float first; for a piecewise curve,
                                      PiecewiseCubic::calcPrecise (the cubic in double, then a float)
    rows double                       evaluated in double: the rows are written as doubles
                                      (FittedPiecewiseCubicDouble, for a PiecewiseCubicShaper<double>,
                                      for curves whose segments are too narrow for float rows written in x;
                                      FittedSplineDouble, for a WideSpline<N>, for a spline whose stated
                                      rows carry more digits than a float holds)
    below|above constant <c>          end row: the constant c
    below|above line <m> <b>          end row: m·x + b
    below|above row <a> <b> <c> <d>   end row: a·x³ + b·x² + c·x + d
    below|above ... apart             an end row that does not join the table: the table keeps its
                                      own slope at that end and its end value is not held to the row's
                                      (a curve whose input past the range meets a step, such as a zero row)
    monotone increasing|decreasing    the fitted curve may not turn over [lo, hi]
    tolerance <t>                     largest allowed |table(x) - y| at a sketch point (default 1e-3)
    point <x> <y>                     our own sketch point, held to the tolerance; a point outside
                                      [lo, hi] is checked against the end row there (the clamped value
                                      for piecewise without end rows)
    point <x> <y> stated              a stated point: the table meets it to half a unit in the last digit
                                      of y as written ("-0.1427" binds to 0.00005, "-2.2e-5" to 5e-7)
    point <x> <y> stated within <e>   a stated point given with its own bound: the table meets y to
                                      within e ("within 0.0003 of 0 at 0")
    point <curve>(<x>) <y> stated     a stated point of a stage that feeds this curve from an earlier
                                      curve of the file: at the earlier curve's output for x (as its stage
                                      evaluates it, stored as a float), this curve gives y ("the two
                                      curves give y at rest")
    shape <formula> <numbers> at [rounded] knots [to <n> [<ny>] places | to <n> digits]
    shape <formula> <numbers> every <h> [from <x0>] [to ...]
    shape <formula> <numbers> at <n> log steps [to ...]
    shape <formula> <numbers> every <h> decades from 10^<u0> [to ...]
    shape <formula> <numbers> every <h> [from <x0>] between <a> <b> [to ...]
    shape <formula> <numbers> at x <x1> <x2> ... [to ...]
    shape <formula> <numbers> at fractions <f1> <f2> ... [to ...]
                                      our own sketch points sampled from a named formula at every knot
                                      (a spline's x = lo + k·h, h = (hi - lo) / (N - 1); a piecewise
                                      curve's range ends and breakpoints), or, 'every h', at lo + k·h
                                      for k = 0, 1, ... up to hi - h, and at hi (with 'from x0', at lo,
                                      at every x0 + k·h strictly inside the range and at hi), or, 'at n
                                      log steps', at lo·(hi / lo)^(k / n) for k = 0 to n, or, 'every h
                                      decades from 10^u0', at lo, at every ±10^(u0 + k·h) (the sign of
                                      the range) strictly inside the range and at hi ('between a b' keeps
                                      only the x of an 'every' grid from a to b, the range ends among
                                      them only if they lie there; a piecewise curve's fit passes
                                      through every point, not only its breakpoints), or, 'at x x1 x2
                                      ...', at each x listed (inside the range), or, 'at fractions f1
                                      f2 ...', at f·lo and f·hi for each f (0 < f <= 1, lo < 0 < hi),
                                      at each such x
                                      that holds no point of its own and is no knot of a stated row (the
                                      point or the stated row holds there), x and y each taken to 9
                                      significant digits (to n decimal places with 'to n places'; x to n,
                                      y to ny with 'to n ny places'; y to n significant digits with 'to n
                                      digits'; x to n significant digits, y to ny places with 'to n
                                      digits ny places'; x to n, y to ny significant digits with 'to n
                                      ny digits'), as if each were a 'point x y'; the formula is
                                      taken at the knot itself, or, 'at rounded knots', at the knot's x
                                      as taken. <formula> names a family of the shapes package, which
                                      documents its numbers and what it draws where it registers it.
    slope <x> <m> stated              a stated slope of the table (its derivative at x, in output units),
                                      held to half a unit in the last digit of m as written
    slope <x> <m> stated within <e>   a stated slope held to within e
    within <e> of <reference> between <a> <b> stated
                                      a stated band: from a to b the table stays within e of the
                                      reference ('constant c', 'line m b' or 'row a b c d', as for an end
                                      row, in output units), checked on every row it spans at the
                                      extremes of the row less the reference and on a grid of 64 steps
                                      a row, each x rounded to a float and evaluated as the stage does
    row <k> <a> <b> <c> <d> stated    a stated table row (cubic, quadratic, linear, constant, before the
                                      output scale): written into the table as it stands, rounded to a
                                      32-bit float only. k counts the table's rows, the end rows included
                                      (a spline's row N - 1 is the row below, N the row above; a piecewise
                                      curve's 8 and 9), so a stated end row takes the place of below/above
    symmetric odd|even                the rows are odd (or even) about x = 0: row k and its mirror row
                                      share the cubic and linear coefficients and have opposite quadratic
                                      and constant ones (odd), or the other way round (even)

A stated value binds: no tolerance loosens it. The tool fills only the rows that are not stated. At
every knot a stated row shares with a fitted row, the fitted row takes its value and slope from the
stated row, so the table stays continuous and smooth there; sketch points inside the span of a stated
row play no part in the fit (they are still checked). The curve the rows are cut from passes through
every point and keeps a stated slope at a point; where a stated point or slope lies inside a fitted
row, the slopes and values at that row's knots move until the row itself meets it, and its constant
is rounded to the float (of the few nearest) with which the row, evaluated in floats, comes closest of
those with which it meets it as its stage evaluates it. A row that still misses a stated point (one on a
knot, or where its terms dwarf the point's precision) has one coefficient stepped by the fewest units in
the last place, each with the constant that then comes nearest, until it meets them.
With a symmetry, the mirror of a stated row is its mirror image unless it is stated itself, and every
fitted row is the mirror image of its partner.

Between the points the curve is a cubic Hermite interpolant: slopes by three-point differences, or,
for a monotone curve, limited as Fritsch and Carlson do so that it cannot overshoot. At a range end with
an end row the slope is the end row's, so the table joins its end rows smoothly. Every table row is the
Hermite cubic between two neighbouring knots (the uniform knots of a spline, the breakpoints of a
piecewise curve), written in the input x itself as the evaluators expect.

Usage: fitcurves.py [--check] --output-dir <dir> [<Name>.curves ...]
    Without --check, write <dir>/<Name>Curves.h and <dir>/<Name>Curves.cpp for each data file named (all
    of fitted/ when none is), leaving a file that is already so untouched, and fail, removing both files,
    when a table misses a stated point, a slope, a symmetry or a stated row (the build runs it so, into
    its own tree). With --check, write nothing
    and fail as well when a file in <dir> is not what the tool writes from its data file.
"""

import decimal
import math
import os
import re
import struct
import sys

from shapes import SHAPES, ShapeError, solve

HERE = os.path.dirname(os.path.abspath(__file__))
FITTED = os.path.normpath(os.path.join(HERE, "..", "fitted"))


class CurveError(Exception):
    pass


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def coefficient(c, value):
    """A table coefficient as the table holds it: a 32-bit float, or the double itself for double rows."""
    return value if c.rows_type == "double" else f32(value)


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


def double_literal(value):
    """The shortest decimal that reads back as the same double, as a C++ double literal."""
    text = repr(float(value))
    if "e" not in text and "." not in text:
        text += ".0"
    return text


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
        self.precision = "float"
        self.rows_type = "float"
        self.below = self.above = None
        self.apart = [False, False]  # whether the row below (0) or above (1) stands apart from the table
        self.monotone = None
        self.tolerance = 1e-3
        self.points = []
        self.stated_points = {}  # x -> (y as written, half a unit in its last digit)
        self.stated_slopes = []  # (x, m, m as written, half a unit in its last digit)
        self.bands = []  # (bound, reference row in output units, a, b, the statement as written)
        self.stated_rows = {}  # row index -> [a, b, c, d] as written (table units)
        self.symmetry = None
        self.chained = []  # (earlier curve, its input, y as written): points at that curve's output
        # (formula, its numbers, decimal places of x and y or None, taken at the rounded x, the step of
        # its grid or None for the knots): sketch points
        self.shapes = []

    @property
    def row_count(self):
        if self.form == "spline":
            return self.points_count + 1
        return 10 if self.end_rows else 8

    @property
    def segments(self):
        return self.points_count - 1 if self.form == "spline" else 8

    def end_row(self, side):
        """The row below (0) or above (1) the range in table units, stated or not; None without one."""
        k = self.segments + side
        if k in self.stated_rows:
            return self.stated_rows[k]
        row = self.below if side == 0 else self.above
        return None if row is None else [v / self.scale for v in row]

    def fail(self, message):
        raise CurveError(f"{self.origin}: curve {self.name}: {message}")


def half_unit(text):
    """Half a unit in the last digit of a number as written: "-0.1427" gives 0.00005."""
    return 0.5 * 10.0 ** decimal.Decimal(text).as_tuple().exponent


def stated_bound(curve, words, usage):
    """The e of a trailing 'stated within e', None for a bare 'stated' or none at all."""
    if words[1:2] != ["within"]:
        return None
    if len(words) != 3 or words[0] != "stated":
        curve.fail(usage)
    bound = float(words[2])
    if not bound > 0.0:
        curve.fail(usage)
    return bound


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
                elif word == "evaluate":
                    if rest not in (["float"], ["double"]):
                        curve.fail("evaluate is 'float' or 'double'")
                    curve.precision = rest[0]
                elif word == "rows":
                    if rest != ["double"]:
                        curve.fail("rows is 'double'")
                    curve.rows_type = "double"
                elif word in ("below", "above"):
                    if rest[-1:] == ["apart"]:
                        curve.apart[0 if word == "below" else 1] = True
                        rest = rest[:-1]
                    setattr(curve, word, parse_row(curve, rest))
                elif word == "monotone":
                    if rest not in (["increasing"], ["decreasing"]):
                        curve.fail("monotone is 'increasing' or 'decreasing'")
                    curve.monotone = rest[0]
                elif word == "tolerance":
                    curve.tolerance = float(rest[0])
                elif word == "point":
                    bound = stated_bound(curve, rest[2:], f"a point is 'point x y', 'point x y stated' or "
                                                          f"'point x y stated within e', not {line!r}")
                    rest = rest[:3]
                    if len(rest) not in (2, 3) or rest[2:] not in ([], ["stated"]):
                        curve.fail(f"a point is 'point x y' or 'point x y stated', not {line!r}")
                    source = re.fullmatch(r"(\w+)\((\S+)\)", rest[0])
                    if source:
                        if rest[2:] != ["stated"] or bound is not None:
                            curve.fail(f"a point at another curve's output is stated, to half a unit, not {line!r}")
                        curve.chained.append((source.group(1), float(source.group(2)), rest[1]))
                        continue
                    x = float(rest[0])
                    curve.points.append((x, float(rest[1])))
                    if rest[2:] == ["stated"]:
                        curve.stated_points[x] = (rest[1], half_unit(rest[1]) if bound is None else bound)
                elif word == "shape":
                    places = None
                    digits_places = None
                    if len(rest) > 5 and rest[-5] == "to" and rest[-3] == "digits" and rest[-1] == "places":
                        # x to n significant digits, y to ny decimal places
                        digits_places, rest = (int(rest[-4]), int(rest[-2])), rest[:-5]
                        if not (1 <= digits_places[0] <= 17 and 0 <= digits_places[1] <= 12):
                            curve.fail(f"a shape's x are taken to 1 to 17 digits and its y to 0 to 12 places, "
                                       f"not {line!r}")
                    for count in (1, 2):
                        if len(rest) > 2 + count and rest[-2 - count] == "to" and rest[-1] == "places":
                            places, rest = [int(w) for w in rest[-1 - count:-1]], rest[:-2 - count]
                            places *= 3 - count  # one count is for x and y alike
                            break
                    if places is not None and not all(0 <= n <= 12 for n in places):
                        curve.fail(f"a shape's points are taken to 0 to 12 places, not {line!r}")
                    formats = [".9g", ".9g"] if places is None else [f".{n}f" for n in places]
                    if digits_places is not None:
                        formats = [f".{digits_places[0]}g", f".{digits_places[1]}f"]
                    if len(rest) > 4 and rest[-4] == "to" and rest[-1] == "digits" and rest[-3] != "digits":
                        # x to n significant digits, y to ny
                        formats, rest = [f".{int(rest[-3])}g", f".{int(rest[-2])}g"], rest[:-4]
                        if not all(1 <= int(f[1:-1]) <= 17 for f in formats):
                            curve.fail(f"a shape's points are taken to 1 to 17 digits, not {line!r}")
                    if len(rest) > 3 and rest[-3] == "to" and rest[-1] == "digits":
                        formats, rest = [".9g", f".{int(rest[-2])}g"], rest[:-3]
                        if not 1 <= int(formats[1][1:-1]) <= 17:
                            curve.fail(f"a shape's values are taken to 1 to 17 digits, not {line!r}")
                    rounded = rest[-3:-1] == ["at", "rounded"]
                    if rounded:
                        rest = rest[:-2] + rest[-1:]
                    listed = None
                    at_x = [i for i in range(1, len(rest) - 2) if rest[i:i + 2] in (["at", "x"], ["at", "fractions"])]
                    if at_x:
                        listed = (rest[at_x[-1] + 1], [float(w) for w in rest[at_x[-1] + 2:]])
                        rest = rest[:at_x[-1]] + ["at", "knots"]
                    steps = None
                    if len(rest) > 4 and rest[-4] == "at" and rest[-2:] == ["log", "steps"]:
                        steps, rest = int(rest[-3]), rest[:-4] + ["at", "knots"]
                        if steps < 1:
                            curve.fail(f"a shape is sampled at n >= 1 log steps, not {line!r}")
                    every = origin = span = None
                    decades = False
                    if len(rest) > 5 and rest[-3] == "between":
                        span, rest = (float(rest[-2]), float(rest[-1])), rest[:-3]
                        if not span[0] < span[1] or not (len(rest) > 2 and "every" in rest[-5:]):
                            curve.fail(f"'between a b' follows 'every h' and has a < b, not {line!r}")
                    if len(rest) > 5 and rest[-5] == "every" and rest[-3:-1] == ["decades", "from"]:
                        if not rest[-1].startswith("10^"):
                            curve.fail(f"a grid in decades starts from 10^<u>, not {line!r}")
                        decades, origin, rest = True, float(rest[-1][3:]), rest[:-3]
                    if len(rest) > 4 and rest[-4] == "every" and rest[-2] == "from":
                        origin, rest = float(rest[-1]), rest[:-2]
                    if len(rest) > 2 and rest[-2] == "every":
                        every, rest = float(rest[-1]), rest[:-2] + ["at", "knots"]
                        if not every > 0.0:
                            curve.fail(f"a shape is sampled every h > 0, not {line!r}")
                    if len(rest) < 3 or rest[-2:] != ["at", "knots"] or rest[0] not in SHAPES:
                        curve.fail(f"a shape is 'shape <{'|'.join(sorted(SHAPES))}> <numbers> at [rounded] knots "
                                   f"(or every <h>) [to <n> places]', not {line!r}")
                    numbers = SHAPES[rest[0]].read(rest[1:-2])
                    if numbers is None:
                        curve.fail(f"a shape {rest[0]} is 'shape {rest[0]} {SHAPES[rest[0]].syntax} at knots', "
                                   f"not {line!r}")
                    curve.shapes.append((rest[0], numbers, formats, rounded, every, origin, steps, decades, span,
                                         listed))
                elif word == "slope":
                    bound = stated_bound(curve, rest[2:], f"a slope is 'slope x m stated' or 'slope x m stated "
                                                          f"within e', not {line!r}")
                    if len(rest) < 3 or rest[2] != "stated":
                        curve.fail(f"a slope is 'slope x m stated', not {line!r}")
                    curve.stated_slopes.append((float(rest[0]), float(rest[1]), rest[1],
                                                half_unit(rest[1]) if bound is None else bound))
                elif word == "within":
                    if len(rest) < 7 or rest[1] != "of" or rest[-4] != "between" or rest[-1] != "stated":
                        curve.fail(f"a band is 'within e of <reference> between a b stated', not {line!r}")
                    bound, lo, hi = float(rest[0]), float(rest[-3]), float(rest[-2])
                    if not (bound > 0.0 and lo < hi):
                        curve.fail(f"a band has a bound e > 0 and a < b, not {line!r}")
                    curve.bands.append((bound, parse_row(curve, rest[2:-4]), lo, hi, line))
                elif word == "row":
                    if len(rest) != 6 or rest[5] != "stated":
                        curve.fail(f"a row is 'row k a b c d stated', not {line!r}")
                    k = int(rest[0])
                    if k in curve.stated_rows:
                        curve.fail(f"row {k} is stated twice")
                    curve.stated_rows[k] = [float(w) for w in rest[1:5]]
                elif word == "symmetric":
                    if rest not in (["odd"], ["even"]):
                        curve.fail("symmetric is 'odd' or 'even'")
                    curve.symmetry = rest[0]
                else:
                    raise CurveError(f"{origin}: unknown statement {word!r}")
            except (IndexError, ValueError):
                raise CurveError(f"{origin}: cannot read {line!r}")
    for c in curves:
        sample_shapes(c)
        validate(c)
    return curves


def sample_shapes(c):
    """The sketch points of each shape statement, at the knots (or on its grid) that hold no point of
    their own and meet no stated row."""
    for name, numbers, formats, rounded, every, origin, steps, decades, span, listed in c.shapes:
        if c.lo is None or c.form is None or (c.form == "piecewise" and (c.breakpoints or [])[6:] == []):
            c.fail(f"shape {name} is sampled at the knots of a spline or a piecewise curve with its range")
        if listed is not None and listed[0] == "x":
            if any(not c.lo <= x <= c.hi for x in listed[1]):
                c.fail(f"shape {name} is sampled at x inside its range")
            knots = listed[1]
        elif listed is not None:
            if not c.lo < 0.0 < c.hi or any(not 0.0 < f <= 1.0 for f in listed[1]):
                c.fail(f"shape {name} is sampled at fractions 0 < f <= 1 of a range about 0")
            knots = sorted([f * c.lo for f in listed[1]] + [f * c.hi for f in listed[1]])
        elif steps is not None:
            if not c.lo * c.hi > 0.0:
                c.fail(f"shape {name} is sampled at log steps over a range of one sign")
            knots = [c.lo * (c.hi / c.lo) ** (k / steps) for k in range(steps)] + [c.hi]
        elif decades:
            if not c.lo * c.hi > 0.0:
                c.fail(f"shape {name} is sampled in decades over a range of one sign")
            sign = math.copysign(1.0, c.lo)
            ends = sorted(math.log10(abs(v)) for v in (c.lo, c.hi))
            first, last = math.ceil((ends[0] - origin) / every), math.floor((ends[1] - origin) / every)
            inside = sorted(sign * 10.0 ** (origin + k * every) for k in range(first, last + 1))
            knots = [c.lo] + [x for x in inside if c.lo < x < c.hi] + [c.hi]
        elif origin is not None:
            first, last = math.ceil((c.lo - origin) / every), math.floor((c.hi - origin) / every)
            inside = [origin + k * every for k in range(first, last + 1)]
            knots = [c.lo] + [x for x in inside if c.lo < x < c.hi] + [c.hi]
        elif every is not None:
            steps = int((c.hi - c.lo) / every * (1.0 + 1e-12))
            knots = [c.lo + k * every for k in range(steps)] + [c.hi]
        elif c.form == "spline":
            step = (c.hi - c.lo) / (c.points_count - 1)
            knots = [c.lo + k * step for k in range(c.points_count)]
        else:
            knots = [c.lo] + c.breakpoints + [c.hi]
        if span is not None:
            knots = [x for x in knots if span[0] <= x <= span[1]]
        held = set(anchors_of(c)) if all(0 <= k < c.row_count for k in c.stated_rows) else set()
        formula = SHAPES[name].formula
        try:
            # Both range ends, so that a family refuses what it cannot draw on either side of 0.
            formula(c.lo, *numbers)
            formula(c.hi, *numbers)
        except (ShapeError, ArithmeticError) as error:
            c.fail(f"shape {name}: {error}")
        written = {x for x, _ in c.points}
        for x in knots:
            at = float(f"{x:{formats[0]}}")
            # The knots of the fit and of the sampling are the same up to the last bit of their sums.
            if at in written or x in written:
                continue
            if not any(abs(x - h) <= 1e-12 * (c.hi - c.lo) for h in held):
                try:
                    y = formula(at if rounded else x, *numbers)
                except ShapeError as error:
                    c.fail(f"shape {name}: {error}")
                c.points.append((at, float(f"{y:{formats[1]}}")))


def validate(c):
    if c.form is None:
        c.fail("say 'spline N' or 'piecewise'")
    if c.lo is None or not c.lo < c.hi:
        c.fail("needs a range lo < hi")
    if c.scale == 0.0:
        c.fail("a scale of 0 makes every point unreachable")
    if c.rows_type == "double" and c.precision != "double":
        c.fail("double rows are for a curve evaluated in double")
    for k in sorted(c.stated_rows):
        if not 0 <= k < c.row_count:
            c.fail(f"row {k} is stated but the table has rows 0 to {c.row_count - 1}")
        if k >= c.segments and (c.below, c.above)[k - c.segments] is not None:
            c.fail(f"row {k} is the row {('below', 'above')[k - c.segments]} the range: state it once")
    has_ends = [c.end_row(side) is not None for side in (0, 1)]
    if c.form == "spline" and not all(has_ends):
        c.fail("a spline table has a row below and a row above its range: state both")
    if c.form == "piecewise":
        if c.breakpoints is None or len(c.breakpoints) != 7:
            c.fail("a piecewise curve has exactly 7 breakpoints")
        knots = [c.lo] + c.breakpoints + [c.hi]
        if any(not a < b for a, b in zip(knots, knots[1:])):
            c.fail("the breakpoints must ascend strictly inside the range")
        if c.end_rows != all(has_ends) or (any(has_ends) and not all(has_ends)):
            c.fail("'piecewise endrows' needs both end rows, and end rows need 'piecewise endrows'")
    if c.symmetry:
        knots = knots_of(c)
        if any(abs(a + b) > 1e-12 * (c.hi - c.lo) for a, b in zip(knots, reversed(knots))):
            c.fail(f"a {c.symmetry} curve needs knots symmetric about 0")
    if any(not c.lo <= a < b <= c.hi for _, _, a, b, _ in c.bands):
        c.fail("a band must lie inside the range")
    inside = sorted(p for p in c.points if c.lo <= p[0] <= c.hi)
    if any(a[0] == b[0] for a, b in zip(inside, inside[1:])):
        c.fail("two points at the same x")
    if len(fit_points(c)) < 2 and any(k not in rows_stated(c) for k in range(c.segments)):
        c.fail("needs at least two points inside its range")


def mirror_row(row, symmetry):
    a, b, c, d = row
    return [a, -b, c, -d] if symmetry == "odd" else [-a, b, -c, d]


def rows_stated(c):
    """The table rows fixed by the data: the stated ones and, with a symmetry, their mirror images."""
    rows = dict(c.stated_rows)
    if c.symmetry:
        last = c.segments - 1
        for k, row in c.stated_rows.items():
            mirror = last - k if k < c.segments else 2 * c.segments + 1 - k
            rows.setdefault(mirror, mirror_row(row, c.symmetry))
    return rows


def anchors_of(c):
    """Knot x -> (value, slope) in table units, taken from the stated rows that meet the knot. At a knot
    between two stated rows the row the evaluation uses there (the upper one inside the range) counts."""
    stated = rows_stated(c)
    knots = knots_of(c)
    last = len(knots) - 1
    anchors = {}
    for j, x in enumerate(knots):
        candidates = [j, j - 1] if 0 < j < last else ([0, c.segments] if j == 0 else [j - 1, c.segments + 1])
        for k in candidates:
            if k in stated:
                row = [coefficient(c, v) for v in stated[k]]
                anchors[x] = (row_value(row, x), row_slope(row, x))
                break
    return anchors


def fit_points(c):
    """The points the fit passes through: the points inside the range, less those inside the span of a
    stated row (the row holds there), and the knots of the stated rows, each with its fixed slope or
    None. Sorted by x, in table units."""
    stated = rows_stated(c)
    knots = knots_of(c)
    spans = [(knots[k], knots[k + 1]) for k in stated if k < c.segments]
    anchors = anchors_of(c)
    pts = [(x, y / c.scale, None) for x, y in c.points
           if c.lo <= x <= c.hi and x not in anchors and not any(a < x < b for a, b in spans)]
    pts += [(x, value, slope) for x, (value, slope) in anchors.items()]
    return sorted(pts)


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
    """The cubic Hermite curve through the points of the fit (fit_points), in output units / scale.
    The knots of stated rows keep their rows' slopes, and a stated slope at a point is kept there."""

    def __init__(self, c):
        pts = fit_points(c)
        self.x = [p[0] for p in pts]
        self.y = [p[1] for p in pts]
        fixed = {x: slope for x, _, slope in pts if slope is not None}
        for x, slope, _, _ in c.stated_slopes:
            if x in self.x and x not in fixed:
                fixed[x] = slope / c.scale
        n = len(pts)
        secants = [(self.y[i + 1] - self.y[i]) / (self.x[i + 1] - self.x[i]) for i in range(n - 1)]
        m = [0.0] * n
        for i in range(1, n - 1):
            h0, h1 = self.x[i] - self.x[i - 1], self.x[i + 1] - self.x[i]
            m[i] = (h1 * secants[i - 1] + h0 * secants[i]) / (h0 + h1)
        m[0], m[-1] = secants[0], secants[-1]
        # At an end that meets an end row, take its slope so that the table joins it smoothly.
        # The end rows are written in output units, the interpolant runs in table units (before the scale).
        if c.below is not None and not c.apart[0] and self.x[0] == c.lo:
            m[0] = row_slope(c.below, c.lo) / c.scale
        if c.above is not None and not c.apart[1] and self.x[-1] == c.hi:
            m[-1] = row_slope(c.above, c.hi) / c.scale
        for i, x in enumerate(self.x):
            if x in fixed:
                m[i] = fixed[x]
        if c.monotone:
            for i in range(n - 1):
                m0, m1 = limit_monotone(self.y[i], self.y[i + 1], m[i], m[i + 1], self.x[i + 1] - self.x[i])
                if self.x[i] not in fixed:
                    m[i] = m0
                if self.x[i + 1] not in fixed:
                    m[i + 1] = m1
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


def meet_stated_points(c, knots, anchors, stated, ends, cut):
    """A row cut between two knots need not pass through a stated point between them, though the
    interpolant does. Where a fitted row misses its stated points or slopes by more than a quarter of
    their precision, change the slopes (and, less willingly, the values) at its free knots by the least
    that makes it meet them all; the neighbouring rows share the knots, so the table stays continuous and
    smooth. A knot is free unless a stated row meets it or it joins an end row, and a stated point or
    slope on a knot holds that value or slope; under a symmetry the mirror knots follow."""
    last = len(knots) - 1
    odd = c.symmetry == "odd"
    by_row = {}
    for x, y in c.points:
        if x in c.stated_points and knots[0] < x < knots[-1] and x not in knots:
            k = max(j for j in range(last) if knots[j] < x)
            if k not in stated:
                by_row.setdefault(k, []).append((x, y / c.scale, c.stated_points[x][1] / abs(c.scale), False))
    for x, m, _, half in c.stated_slopes:
        if knots[0] < x < knots[-1] and x not in knots:
            k = max(j for j in range(last) if knots[j] < x)
            if k not in stated:
                by_row.setdefault(k, []).append((x, m / c.scale, half / abs(c.scale), True))
    joins = {0: c.below is not None and not c.apart[0], last: c.above is not None and not c.apart[1]}
    free = lambda j: knots[j] not in anchors and not joins.get(j, False)
    # A stated point on a knot holds that knot's value, a stated slope on a knot its slope.
    held_values = {x for x in c.stated_points}
    held_slopes = {x for x, _, _, _ in c.stated_slopes}
    for _ in range(100 if by_row else 0):
        moved = False
        for k, points in sorted(by_row.items()):
            h = knots[k + 1] - knots[k]
            row = cut(k)
            # A slope target counts in value units across the row (times h), like its basis below.
            misses = [(y - row_slope(row, x)) * h if slope else y - row_value(row, x) for x, y, _, slope in points]
            if all(abs(m) <= 0.25 * half * (h if slope else 1.0) for m, (_, _, half, slope) in zip(misses, points)):
                continue  # met with room to spare for the rounding to floats: leave the sketch alone
            moved = True
            # The changes: value at k, slope at k (times h), value at k + 1, slope at k + 1 (times h).
            dofs = [d for d, j in ((0, k), (1, k), (2, k + 1), (3, k + 1))
                    if free(j) and knots[j] not in (held_values if d % 2 == 0 else held_slopes)]
            if not dofs:
                continue  # pinned at both ends: the check reports the miss
            def basis(t, slope):
                if slope:
                    return [6 * t**2 - 6 * t, 3 * t**2 - 4 * t + 1, -6 * t**2 + 6 * t, 3 * t**2 - 2 * t]
                return [2 * t**3 - 3 * t**2 + 1, t**3 - 2 * t**2 + t, -2 * t**3 + 3 * t**2, t**3 - t**2]
            # Slopes first: a value change costs fifty times a slope change of the same effect, so knot
            # values (and the sketch points on them) move only where slopes alone would have to swing.
            scales = [0.02 if d % 2 == 0 else 1.0 for d in dofs]
            a = [[basis((x - knots[k]) / h, slope)[d] * s for d, s in zip(dofs, scales)] for x, _, _, slope in points]
            # A point that the free knots barely reach (right beside a held knot) is left to the check:
            # meeting it would swing the far knot without bound.
            reach = [sum(v * v for v in r) for r in a]
            if min(reach) < 1e-6:
                keep = [i for i, r in enumerate(reach) if r >= 1e-6]
                a, misses = [a[i] for i in keep], [misses[i] for i in keep]
                if not a:
                    continue
            gram = [[sum(p * q for p, q in zip(ri, rj)) + (1e-12 if i == j else 0.0) for j, rj in enumerate(a)]
                    for i, ri in enumerate(a)]
            weights = solve(gram, misses)
            for n, d in enumerate(dofs):
                change = scales[n] * sum(weights[i] * a[i][n] for i in range(len(a)))
                j = k if d < 2 else k + 1
                v, m = ends[j]
                ends[j] = (v + change, m) if d % 2 == 0 else (v, m + change / h)
                if c.symmetry and last - j != j:
                    vm, mm = ends[last - j]
                    same = (d % 2 == 1) == odd  # odd curves: slopes mirror as they are, values negated
                    ends[last - j] = (vm + (change if same else -change), mm) if d % 2 == 0 else \
                        (vm, mm + (change if same else -change) / h)
        if not moved:
            break
    return [(k, x, y) for k, points in by_row.items() for x, y, _, slope in points if not slope]

def fit(c):
    """The table rows: the stated rows as written, the others cut from the interpolant at the knots."""
    curve = Interpolant(c)
    knots = knots_of(c)
    anchors = anchors_of(c)
    stated = rows_stated(c)
    ends = [anchors[x] if x in anchors else curve.value_and_slope(x) for x in knots]
    last = len(knots) - 1
    if c.symmetry:
        sign = -1.0 if c.symmetry == "odd" else 1.0
        sketch = list(ends)
        for j in range(last + 1):
            if knots[j] not in anchors and knots[last - j] not in anchors:
                (v, m), (vm, mm) = sketch[j], sketch[last - j]
                ends[j] = ((v + sign * vm) / 2.0, (m - sign * mm) / 2.0)

    def cut(k):
        (y0, m0), (y1, m1) = ends[k], ends[k + 1]
        if c.monotone:
            l0, l1 = limit_monotone(y0, y1, m0, m1, knots[k + 1] - knots[k])
            m0 = m0 if knots[k] in anchors else l0
            m1 = m1 if knots[k + 1] in anchors else l1
        return hermite_row(knots[k], knots[k + 1], y0, y1, m0, m1)

    targets = meet_stated_points(c, knots, anchors, stated, ends, cut)
    rows = []
    for k in range(last):
        if k in stated:
            rows.append(stated[k])
            continue
        if c.symmetry and last - 1 - k < k:
            rows.append(mirror_row(rows[last - 1 - k], c.symmetry))
            continue
        row = [coefficient(c, v) for v in cut(k)]
        if c.symmetry and last - 1 - k == k:
            # The middle row is its own mirror image: odd has no even terms, even no odd ones.
            row = [row[0], 0.0, row[2], 0.0] if c.symmetry == "odd" else [0.0, row[1], 0.0, row[3]]
        rows.append(row)
    for side in range(c.row_count - c.segments):
        k = c.segments + side
        rows.append(stated[k] if k in stated else [v / c.scale for v in (c.below, c.above)[side]])
    rows = [[coefficient(c, v) for v in row] for row in rows]
    if c.rows_type == "double":
        # Double rows hold the cut rows as they are: there is no rounding to make up for.
        return rows
    round_onto_stated_points(c, rows, [(k, x, y * c.scale) for k, x, y in targets])
    round_onto_missed_points(c, rows, stated)
    return rows


class Table:
    """A fitted table evaluated as the C++ evaluators do: every operation rounded to a 32-bit float, or,
    for a curve evaluated in double, on the float rows, range and scale widened to double."""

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

    def row_index(self, x):
        """The row the evaluator uses at x (a 32-bit float); None where a piecewise curve clamps."""
        if self.c.form == "spline":
            n = self.c.points_count
            if x > self.hi:
                return n
            if x < self.lo:
                return n - 1
            if self.c.precision == "double":
                position = (float(n - 1) / (self.hi - self.lo)) * (x - self.lo)
            else:
                position = f32(f32(f32(n - 1) / f32(self.hi - self.lo)) * f32(x - self.lo))
            return n - 2 if position >= n - 1 else int(position)
        if self.c.end_rows and x > self.hi:
            return 9
        if self.c.end_rows and x < self.lo:
            return 8
        if x > self.hi or x < self.lo:
            return None
        return sum(1 for b in self.breakpoints if x > b)

    def slope(self, x):
        """The table's derivative at x in output units, from the row used there."""
        x = f32(x)
        k = self.row_index(x)
        return 0.0 if k is None else row_slope(self.rows[k], x) * self.scale

    def spline(self, x):
        return evaluate_row(self.c, self.rows[self.row_index(x)], x)

    def piecewise(self, x):
        if not (self.c.end_rows and (x > self.hi or x < self.lo)):
            x = min(max(x, self.lo), self.hi)
        return evaluate_row(self.c, self.rows[self.row_index(x)], x)


def evaluate_row(c, r, x):
    """One row at a 32-bit float x, every operation rounded as the C++ evaluator of the form rounds it."""
    if c.precision == "double" and c.form == "spline":
        return (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * f32(c.scale)
    if c.precision == "double":
        return f32((((r[0] * x + r[1]) * x + r[2]) * x + r[3]) * f32(c.scale))
    if c.form == "spline":
        xx = f32(x * x)
        total = f32(f32(f32(xx * x) * r[0]) + f32(xx * r[1]))
        total = f32(f32(total + r[3]) + f32(x * r[2]))
        return f32(total * f32(c.scale))
    value = f32(f32(f32(f32(f32(f32(r[0] * x) + r[1]) * x) + r[2]) * x) + r[3])
    return f32(value * f32(c.scale))


def f32_step(value, steps):
    """The float `steps` units in the last place away from value (towards +inf for positive steps)."""
    # On a line of integers that orders the floats, negative ones below -0.0 = +0.0, so that a step
    # may cross zero.
    bits = struct.unpack("<I", struct.pack("<f", value))[0]
    ordered = bits if bits < 0x80000000 else -(bits & 0x7FFFFFFF)
    ordered += steps
    bits = ordered if ordered >= 0 else 0x80000000 | -ordered
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def round_onto_stated_points(c, rows, targets):
    """Rounding a fitted row to floats can cost a stated point more than half a unit of its last digit
    where the terms are large. Pick, among the floats next to the rounded constant, the one with which
    the row, evaluated in floats, comes closest to the row's stated points, of those with which it meets
    them all as its stage evaluates it (in floats, or widened to double)."""
    by_row = {}
    for k, x, y in targets:
        by_row.setdefault(k, []).append((f32(x), y, c.stated_points[x][1]))
    last = c.segments - 1
    in_floats = Curve(c.name, c.origin)
    in_floats.form, in_floats.scale = c.form, c.scale
    for k, points in sorted(by_row.items()):
        source, sign = k, 1.0
        if c.symmetry and last - k < k:
            source, sign = last - k, (-1.0 if c.symmetry == "odd" else 1.0)
        def rank(n):
            row = rows[k][:3] + [sign * f32_step(d0, n)]
            meets = all(abs(evaluate_row(c, row, x) - y) <= half * (1.0 + 1e-9) for x, y, half in points)
            return (not meets, max(abs(evaluate_row(in_floats, row, x) - y) for x, y, _ in points), abs(n))
        d0 = rows[source][3]
        best = min(range(-16, 17), key=rank)
        rows[source][3] = f32_step(d0, best)
        if source != k:
            rows[k] = mirror_row(rows[source], c.symmetry)


def round_onto_missed_points(c, rows, stated):
    """Where a fitted row still misses a stated point inside the range (one on a knot, or where its terms
    are large against the point's precision), step one of its cubic, quadratic or linear coefficients by
    the fewest units in the last place, each with the constant that then comes nearest, until the row,
    as its stage evaluates it, meets every stated point it serves."""
    table = Table(c, rows)
    by_row = {}
    for x, (text, half) in c.stated_points.items():
        if c.lo <= x <= c.hi:
            k = table.row_index(f32(x))
            if k is not None and k < c.segments and k not in stated:
                by_row.setdefault(k, []).append((f32(x), float(text), half))
    last = c.segments - 1
    for k, points in sorted(by_row.items()):
        def misses(row):
            return [abs(evaluate_row(c, row, x) - y) - half * (1.0 + 1e-9) for x, y, half in points]
        if max(misses(rows[k])) <= 0.0:
            continue
        if c.symmetry and last - k != k:
            continue  # a mirrored pair moves together: the check reports the miss
        # For each step of a coefficient, the constant that comes nearest the tightest point is found
        # directly (the row is linear in it), and its neighbours tried.
        x0, y0, _ = min(points, key=lambda p: p[2])
        d0 = rows[k][3]
        candidates = sorted(((n, i) for i in range(3) for n in range(-256, 257) if rows[k][i] != 0.0 or n == 0),
                            key=lambda t: (abs(t[0]), t[1], t[0]))
        for n, i in candidates:
            base = rows[k][:]
            base[i] = f32_step(base[i], n)
            d = f32(d0 + (y0 - evaluate_row(c, base, x0)) / f32(c.scale))
            for nd in (0, -1, 1, -2, 2, -3, 3):
                row = base[:3] + [f32_step(d, nd)]
                if max(misses(row)) <= 0.0:
                    rows[k] = row
                    break
            else:
                continue
            break


def check(c, rows):
    """Every stated point, the joins with the end rows, and the direction of a monotone curve."""
    problems = []
    table = Table(c, rows)
    for x, y in c.points:
        got = table(x)
        if x in c.stated_points:
            text, half = c.stated_points[x]
            # Half a unit as written, widened by the rounding of the decimal itself only.
            if not abs(got - y) <= half * (1.0 + 1e-9):
                problems.append(f"{c.origin}: curve {c.name}: at x = {x:g} the table gives {got:.9g}, "
                                f"the stated value is {text} (to within {half:g})")
        elif not abs(got - y) <= c.tolerance:
            problems.append(f"{c.origin}: curve {c.name}: at x = {x:g} the table gives {got:.7g}, "
                            f"the point says {y:.7g} (tolerance {c.tolerance:g})")
    for x, m, text, half in c.stated_slopes:
        got = table.slope(x)
        if not abs(got - m) <= half * (1.0 + 1e-9):
            problems.append(f"{c.origin}: curve {c.name}: at x = {x:g} the table's slope is {got:.9g}, "
                            f"the stated slope is {text} (to within {half:g})")
    for bound, reference, a, b, text in c.bands:
        x, got = worst_in_band(c, table, reference, a, b)
        want = row_value(reference, x)
        if not abs(got - want) <= bound * (1.0 + 1e-9):
            problems.append(f"{c.origin}: curve {c.name}: at x = {x:.9g} the table gives {got:.9g}, "
                            f"{got - want:+.3g} off its reference, outside the stated band '{text}'")
    for k, row in sorted(c.stated_rows.items()):
        if rows[k] != [coefficient(c, v) for v in row]:
            problems.append(f"{c.origin}: curve {c.name}: row {k} of the table is "
                            f"{' '.join(f'{v:.9g}' for v in rows[k])}, the stated row is "
                            f"{' '.join(f'{v:.9g}' for v in row)}")
    if c.symmetry:
        last = c.segments - 1
        pairs = [(k, last - k) for k in range(last // 2 + 1)] + [(c.segments, c.segments + 1)] * (c.row_count > c.segments)
        for k, mirror in pairs:
            if rows[mirror] != mirror_row(rows[k], c.symmetry):
                problems.append(f"{c.origin}: curve {c.name}: rows {k} and {mirror} are not {c.symmetry} mirror images")
    for side, (name, x) in enumerate((("below", c.lo), ("above", c.hi))):
        k = c.segments + side
        if k in c.stated_rows:
            inside = table(x)
            outside = row_value([coefficient(c, v) for v in c.stated_rows[k]], x) * c.scale
            if not abs(inside - outside) <= c.tolerance:
                problems.append(f"{c.origin}: curve {c.name}: the table gives {inside:.7g} at {x:g} but its stated row "
                                f"{name} gives {outside:.7g}")
    for side, (name, row, x) in enumerate((("below", c.below, c.lo), ("above", c.above, c.hi))):
        if row is not None and not c.apart[side]:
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


def worst_in_band(c, table, reference, a, b):
    """The x in [a, b] (a float) at which the table, as its stage evaluates it, lies farthest from the
    reference, and the table's value there. Each row's distance from the reference is a cubic: its
    extremes are found from the roots of its derivative, and a grid of 64 steps a row catches what the
    rounding of the evaluation adds between them."""
    knots = [f32(x) for x in knots_of(c)]
    candidates = {f32(a), f32(b)}
    for k0, k1 in zip(knots, knots[1:]):
        lo, hi = max(a, k0), min(b, k1)
        if not lo < hi:
            continue
        candidates.update(f32(lo + (hi - lo) * j / 64.0) for j in range(65))
        k = table.row_index(f32(0.5 * (lo + hi)))
        if k is None:
            continue
        d = [v * table.scale - r for v, r in zip(table.rows[k], reference)]
        # d'(x) = 3 d0 x² + 2 d1 x + d2
        qa, qb, qc = 3.0 * d[0], 2.0 * d[1], d[2]
        roots = []
        if qa != 0.0:
            disc = qb * qb - 4.0 * qa * qc
            if disc >= 0.0:
                roots = [(-qb + sign * math.sqrt(disc)) / (2.0 * qa) for sign in (1.0, -1.0)]
        elif qb != 0.0:
            roots = [-qc / qb]
        for root in roots:
            if lo <= root <= hi:
                near = f32(root)
                candidates.update(v for v in (f32_step(near, -1), near, f32_step(near, 1)) if a <= v <= b)
    return max(((x, table(x)) for x in sorted(candidates)), key=lambda p: abs(p[1] - row_value(reference, p[0])))


def describe(c):
    if c.form == "spline":
        kind = "double" if c.rows_type == "double" else "float"
        return (f"CubicSpline<{c.points_count}, {kind}> table over [{c.lo:g}, {c.hi:g}], "
                f"{c.points_count + 1} {kind} rows (the last two below and above the range)")
    rows = 10 if c.end_rows else 8
    extra = ", then the rows below and above the range" if c.end_rows else ""
    if c.rows_type == "double":
        return f"PiecewiseCubicShaper<double> table over [{c.lo:g}, {c.hi:g}], {rows} double rows{extra}"
    return f"PiecewiseCubic table over [{c.lo:g}, {c.hi:g}], {rows} rows{extra}"


def render(stem, curves, fitted):
    banner = [f"// Generated by tables/tools/fitcurves.py from fitted/{stem}.curves; do not edit.",
              "// These curves are our own: fitted to the sample points and end rows of the data file, not",
              "// measured data. Change the data file and run the tool to change them."]
    if any(c.stated_rows or c.stated_points or c.stated_slopes for c in curves):
        banner[1:] = ["// Stated rows are copied from the data file as written and every stated point and slope is",
                      "// met; the other rows are fitted to our own sketch points. Change the data file and run the",
                      "// tool to change them."]
    h = ["#pragma once", ""] + banner + ["", "// clang-format off", '#include "tables/fitted/FittedCurve.h"', "",
                                         "namespace tables {", ""]
    cpp = [f'#include "tables/fitted/{stem}Curves.h"', ""] + banner + ["", "// clang-format off",
                                                                     "namespace tables {", ""]
    for c, rows in zip(curves, fitted):
        widened = ", evaluated on its rows widened to double" if c.precision == "double" else ""
        h += [f"// {note}" for note in c.notes] + [f"// {describe(c)}, output scale {c.scale:g}{widened}."]
        if c.stated_rows:
            mirrors = sorted(set(rows_stated(c)) - set(c.stated_rows))
            text = f"// Stated rows: {', '.join(str(k) for k in sorted(c.stated_rows))}"
            if mirrors:
                text += f"; their mirror images: {', '.join(str(k) for k in mirrors)}"
            h.append(text + "; the others are fitted.")
        scale, lo, hi = literal(c.scale), literal(c.lo), literal(c.hi)
        write = double_literal if c.rows_type == "double" else literal
        body = ["    {"] + [f"        {{{', '.join(write(v) for v in row)}}}," for row in rows] + ["    },"]
        if c.form == "spline":
            form = "FittedSplineDouble" if c.rows_type == "double" else "FittedSpline"
            h.append(f"extern const {form}<{c.points_count}> {c.name};")
            cpp += [f"constexpr {form}<{c.points_count}> {c.name}{{"] + body
        else:
            form = "FittedPiecewiseCubicDouble" if c.rows_type == "double" else "FittedPiecewiseCubic"
            h.append(f"extern const {form}<{len(rows)}> {c.name};")
            # The eighth breakpoint is never compared; it holds the top of the range.
            points = ", ".join(literal(b) for b in c.breakpoints + [c.hi])
            cpp += [f"constexpr {form}<{len(rows)}> {c.name}{{"] + body + [f"    {{{points}}},"]
        cpp += [f"    {scale}, {lo}, {hi},", "};", ""]
        h.append("")
    h += ["} // namespace tables", "// clang-format on", ""]
    cpp += ["} // namespace tables", "// clang-format on", ""]
    return "\n".join(h), "\n".join(cpp)


def fit_all(curves):
    """The rows of every curve of one file, in order; a point at an earlier curve's output is placed
    where that curve's fitted table puts it."""
    fitted = {}
    for c in curves:
        for name, x, text in c.chained:
            if name not in fitted:
                c.fail(f"a point at the output of {name}, which is not an earlier curve of this file")
            source, rows = fitted[name]
            at = f32(Table(source, rows)(x))
            if any(p[0] == at for p in c.points):
                c.fail(f"the point at the output of {name}({x:g}) falls on another point")
            c.points.append((at, float(text)))
            c.stated_points[at] = (text, half_unit(text))
        fitted[c.name] = (c, fit(c))
    return [rows for _, rows in fitted.values()]


def generate(path):
    """The header and source text for one data file, and the problems of its tables (none when every
    table meets every point, slope, row and symmetry its file states)."""
    stem = os.path.basename(path)[: -len(".curves")]
    try:
        curves = parse(path)
        fitted = fit_all(curves)
    except CurveError as error:
        return stem, None, [str(error)]
    problems = []
    for c, rows in zip(curves, fitted):
        problems += check(c, rows)
    return stem, render(stem, curves, fitted), problems


def main(argv):
    usage = __doc__.rsplit("Usage:", 1)[1]
    checking = argv[:1] == ["--check"]
    args = argv[1:] if checking else argv
    if args[:1] != ["--output-dir"] or len(args) < 2:
        print("Usage:" + usage)
        return 2
    out_dir, inputs = args[1], args[2:]
    if not inputs:
        inputs = [os.path.join(FITTED, name) for name in sorted(os.listdir(FITTED)) if name.endswith(".curves")]
    if any(not path.endswith(".curves") for path in inputs):
        print("Usage:" + usage)
        return 2
    problems = []
    for path in inputs:
        stem, texts, found = generate(path)
        problems += found
        for suffix, text in zip(("Curves.h", "Curves.cpp"), texts or ("", "")):
            target = os.path.join(out_dir, stem + suffix)
            if checking:
                current = open(target, encoding="utf-8").read() if os.path.exists(target) else None
                if texts is not None and current != text:
                    problems.append(f"{target} is not what fitcurves.py writes from {stem}.curves")
            elif found:
                # A table that misses a stated point is never left for the build to compile.
                if os.path.exists(target):
                    os.remove(target)
            else:
                # A file already as written keeps its time, so the build recompiles only what changed.
                current = open(target, encoding="utf-8").read() if os.path.exists(target) else None
                if current != text:
                    os.makedirs(out_dir, exist_ok=True)
                    with open(target, "w", encoding="utf-8") as out:
                        out.write(text)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    if checking:
        print(f"{len(inputs)} curve file(s): every fitted table meets every stated point and matches its "
              f"generated sources.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
