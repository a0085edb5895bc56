#!/usr/bin/env python3
"""Cases for fitcurves.py: fitting, stated rows, points and slopes, the checks, and the refusals of bad data."""

import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fitcurves  # noqa: E402
from shapes.sides import exp_reach  # noqa: E402

SPLINE = """
curve kCubic
  spline 9
  range -1 1
  below line 2 -1
  above constant 3
  point -1 {a}
  point -0.5 {b}
  point 0 0
  point 0.5 {c}
  point 1 {d}
"""

PIECEWISE = """
curve kStage
  piecewise endrows
  range -1 1
  breakpoints -0.75 -0.5 -0.25 0 0.25 0.45 0.6
  scale 0.5
  below constant 0.5
  above constant -0.5
  monotone decreasing
  tolerance 1e-4
  point -1 0.5
  point -0.75 0.49
  point -0.5 0.45
  point -0.25 0.3
  point 0 0
  point 0.25 -0.3
  point 0.45 -0.42
  point 0.6 -0.47
  point 1 -0.5
  point 3 -0.5
"""

# y = x - x³/3 on [-1, 1]: row 3 (over [-0.25, 0]) and the row below are stated, the rest is sketch.
STATED = """
curve kOdd
  spline 9
  range -1 1
  row 3 -0.3333333 0 1 0 stated
  row 8 0 0 0 -0.6666667 stated
  above constant 0.6666667
  symmetric odd
  point -1 -0.666667
  point -0.75 -0.609375
  point -0.5 -0.458333
  point 0.2 0.1973 stated
  point 0.5 0.458333
  point 0.75 0.609375
  point 1 0.666667
  slope 0 1.0000 stated
"""


def shape_at(line):
    """The formula of a shape line's family and numbers ("tanhstep 1 2 0 3"), as a function of x."""
    name, *words = line.split()
    family = fitcurves.SHAPES[name]
    numbers = family.read(words)
    return lambda x: family.formula(x, *numbers)


def curves_of(text):
    with tempfile.NamedTemporaryFile("w", suffix=".curves", delete=False) as data:
        data.write(text)
    try:
        return fitcurves.parse(data.name)
    finally:
        os.unlink(data.name)


class Fitting(unittest.TestCase):
    def test_a_spline_keeps_its_end_rows_and_meets_its_points(self):
        # Points on y = x³ + x: the table meets them and its last two rows are the stated end rows.
        f = lambda x: x**3 + x
        (c,) = curves_of(SPLINE.format(a=f(-1), b=f(-0.5), c=f(0.5), d=f(1)))
        rows = fitcurves.fit(c)
        self.assertEqual(len(rows), 10)
        self.assertEqual(rows[8], [0.0, 0.0, 2.0, -1.0])
        self.assertEqual(rows[9], [0.0, 0.0, 0.0, 3.0])
        table = fitcurves.Table(c, rows)
        for x, y in c.points:
            self.assertAlmostEqual(table(x), y, places=5)
        self.assertEqual(table(4.0), 3.0)
        self.assertAlmostEqual(table(-2.0), -5.0, places=6)
        # The end slopes are the end rows': 2 at -1 (the line), 0 at 1 (the constant).
        self.assertAlmostEqual((table(-0.999) - table(-1.0)) / 0.001, 2.0, delta=0.05)
        self.assertAlmostEqual((table(1.0) - table(0.999)) / 0.001, 0.0, delta=0.05)

    def test_an_end_row_apart_is_kept_as_stated_and_the_table_keeps_its_own_end(self):
        # A zero row above a curve that ends at 1: the row is written as stated, the check does not
        # hold the table's end to it, and the table's end slope is its own (the secant's, not 0).
        f = lambda x: x**3 + x
        text = (SPLINE.format(a=f(-1), b=f(-0.5), c=f(0.5), d=f(1))
                .replace("below line 2 -1", "below line 4 2")  # joins y = x³ + x at -1
                .replace("above constant 3", "above constant 0 apart"))
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        self.assertEqual(rows[9], [0.0, 0.0, 0.0, 0.0])
        self.assertEqual(fitcurves.check(c, rows), [])
        table = fitcurves.Table(c, rows)
        self.assertAlmostEqual(table(1.0), 2.0, places=5)
        self.assertEqual(table(1.5), 0.0)
        self.assertGreater((table(1.0) - table(0.999)) / 0.001, 1.0)
        # Without "apart" the same row is a step the check reports.
        (joined,) = curves_of(text.replace(" apart", ""))
        self.assertNotEqual(fitcurves.check(joined, fitcurves.fit(joined)), [])

    def test_a_piecewise_curve_with_end_rows_is_forty_floats_and_monotone(self):
        (c,) = curves_of(PIECEWISE)
        rows = fitcurves.fit(c)
        self.assertEqual(len(rows), 10)
        self.assertEqual(rows[8], [0.0, 0.0, 0.0, 1.0])  # rows are in units before the output scale
        self.assertEqual(fitcurves.check(c, rows), [])
        table = fitcurves.Table(c, rows)
        values = [table(-1 + 2 * k / 400) for k in range(401)]
        self.assertTrue(all(b <= a + 1e-7 for a, b in zip(values, values[1:])))
        self.assertEqual(table(-7.0), 0.5)

    def test_a_point_the_table_misses_is_reported(self):
        (c,) = curves_of(PIECEWISE + "  point 0.1 0.9\n")
        problems = fitcurves.check(c, fitcurves.fit(c))
        self.assertTrue(any("at x = 0.1" in p for p in problems), problems)

    def test_data_that_turns_over_is_not_passed_as_monotone(self):
        (c,) = curves_of(PIECEWISE.replace("point 0.25 -0.3", "point 0.25 0.2"))
        problems = fitcurves.check(c, fitcurves.fit(c))
        self.assertTrue(problems)

    def test_bad_data_is_refused_with_its_line(self):
        bad = {
            "six breakpoints": PIECEWISE.replace(" 0.6\n", "\n", 1),
            "no end rows for a spline": "curve k\n spline 4\n range 0 1\n point 0 0\n point 1 1\n",
            "an unknown statement": PIECEWISE + "  wobble 3\n",
            "a range that does not ascend": SPLINE.format(a=0, b=0, c=0, d=0).replace("range -1 1", "range 1 -1"),
            "end rows without the end-row form": PIECEWISE.replace("piecewise endrows", "piecewise"),
            "an unknown formula": SPLINE.format(a=0, b=0, c=0, d=0) + "  shape wave 1 2 3 at knots\n",
            "a formula short of a number": SPLINE.format(a=0, b=0, c=0, d=0) + "  shape knee 1 2 at knots\n",
            "a formula without its grid": SPLINE.format(a=0, b=0, c=0, d=0) + "  shape knee 1 2 6\n",
            "points in ln|x| without their last y": SPLINE.format(a=0, b=0, c=0, d=0)
            + "  shape logthrough 1 0 2 1 3 at knots\n",
            "a solved formula without its 'through'": PIECEWISE + "  shape tanhthrough 0.35 -1 1 1 -1 0 0 at knots\n",
        }
        for what, text in bad.items():
            with self.subTest(what), self.assertRaises(fitcurves.CurveError):
                curves_of(text)

    def test_stated_rows_are_copied_and_the_fitted_rows_meet_them_smoothly(self):
        (c,) = curves_of(STATED)
        rows = fitcurves.fit(c)
        self.assertEqual(fitcurves.check(c, rows), [])
        f32 = fitcurves.f32
        self.assertEqual(rows[3], [f32(-0.3333333), 0.0, 1.0, 0.0])
        self.assertEqual(rows[8], [0.0, 0.0, 0.0, f32(-0.6666667)])
        # Odd: the mirror of the stated row 3 is row 4, and every fitted row is its partner's mirror image.
        for k in range(4):
            self.assertEqual(rows[7 - k], fitcurves.mirror_row(rows[k], "odd"), k)
        # Row 2 takes value and slope at -0.25 from the stated row 3, and row 5 likewise at 0.25.
        for fitted, stated, x in ((2, 3, -0.25), (5, 4, 0.25)):
            self.assertAlmostEqual(fitcurves.row_value(rows[fitted], x), fitcurves.row_value(rows[stated], x), places=6)
            self.assertAlmostEqual(fitcurves.row_slope(rows[fitted], x), fitcurves.row_slope(rows[stated], x), places=5)
        # A sketch point inside a stated row's span plays no part in the fit, but the check reports it.
        (c,) = curves_of(STATED + "  point -0.1 -0.5\n")
        self.assertEqual(fitcurves.fit(c), rows)
        problems = fitcurves.check(c, rows)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("at x = -0.1 the table gives -0.09966667", problems[0])

    def test_a_stated_value_binds_to_half_a_unit_of_its_last_digit_whatever_the_tolerance(self):
        for text, half in (("-0.1427", 5e-5), ("10.00405", 5e-6), ("-2.2e-5", 5e-7), ("+0.000006", 5e-7), ("1.0", 0.05)):
            with self.subTest(text):
                self.assertAlmostEqual(fitcurves.half_unit(text), half, delta=half * 1e-9)
        # The stated row gives 0.197333 at 0.2: 0.1973 is met, 0.1974 is not, though the tolerance allows it.
        loose = STATED.replace("symmetric odd", "symmetric odd\n  tolerance 0.1")
        (c,) = curves_of(loose.replace("0.1973 stated", "0.1974 stated"))
        problems = fitcurves.check(c, fitcurves.fit(c))
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("at x = 0.2", problems[0])
        self.assertIn("the stated value is 0.1974 (to within 5e-05)", problems[0])
        (c,) = curves_of(loose.replace("slope 0 1.0000", "slope 0 1.0001"))
        problems = fitcurves.check(c, fitcurves.fit(c))
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("the stated slope is 1.0001", problems[0])

    def test_a_stated_value_or_slope_with_its_own_bound_is_held_to_that_bound(self):
        # The stated row gives 0.197333 at 0.2 and the slope 1 at 0: within 1e-4 of 0.1974 and 0.02 of
        # 1.01 they are met, within 1e-4 of 0.1975 and 0.005 of 1.01 they are not.
        loose = STATED.replace("symmetric odd", "symmetric odd\n  tolerance 0.1")
        for point, slope, missed in (("0.1974 stated within 1e-4", "1.01 stated within 0.02", []),
                                     ("0.1975 stated within 1e-4", "1.01 stated within 0.005",
                                      ["the stated value is 0.1975 (to within 0.0001)", "the stated slope is 1.01"])):
            with self.subTest(point):
                (c,) = curves_of(loose.replace("0.1973 stated", point).replace("1.0000 stated", slope))
                problems = fitcurves.check(c, fitcurves.fit(c))
                self.assertEqual(len(problems), len(missed), problems)
                for text, problem in zip(missed, problems):
                    self.assertIn(text, problem)
        # A sketch point on a knot gives way to a steep stated point in the row beside it; a stated value
        # there holds the knot to its bound.
        clipper = """
curve k
  piecewise
  range 0 4.5
  breakpoints 0.03 0.18 0.3 1.5 2.3 2.6 2.95
  monotone decreasing
  tolerance 0.1
  point 0 0
  point 0.01 -0.3 stated
  point 0.1 -0.85
  point 0.5 -1.2747
  point 1 -1.6922
  point 2 -2.4648
  point 4.5 -2.9762
"""
        for text, held in ((clipper, False), (clipper.replace("point 0 0\n", "point 0 0 stated within 0.0003\n"), True)):
            (c,) = curves_of(text)
            rows = fitcurves.fit(c)
            self.assertEqual(fitcurves.check(c, rows), [])
            self.assertEqual(abs(fitcurves.Table(c, rows)(0.0)) <= 0.0003, held)

    def test_a_stated_band_is_checked_between_the_points_and_refused_where_it_cannot_be(self):
        # On y = x at 0 and 0.5, then steeply up: the slope at 0.5 leans on the steep side, so the row
        # between the points sags below y = x where no point shows it.
        text = "curve k\n spline 5\n range 0 1\n below line 1 0\n above constant 2\n"
        text += " point 0 0\n point 0.5 0.5\n point 0.75 1.5\n point 1 2\n"
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        table = fitcurves.Table(c, rows)
        sag = min(table(0.5 * k / 100) - 0.5 * k / 100 for k in range(101))
        self.assertLess(sag, -0.01)
        for bound, met in ((-1.5 * sag, True), (-0.5 * sag, False)):
            with self.subTest(bound):
                (c,) = curves_of(text + f" within {bound:.6f} of line 1 0 between 0 0.5 stated\n")
                problems = fitcurves.check(c, rows)
                self.assertEqual(problems == [], met, problems)
                if not met:
                    self.assertIn("off its reference, outside the stated band", problems[0])
                    x = float(problems[0].split("at x = ")[1].split()[0])
                    self.assertTrue(0.0 < x < 0.5 and x not in (0.25,), x)
        # The worst x is the row's own extreme, not only the best of the grid.
        (c,) = curves_of(text + " within 1 of line 1 0 between 0 0.5 stated\n")
        x, got = fitcurves.worst_in_band(c, table, [0.0, 0.0, 1.0, 0.0], 0.0, 0.5)
        self.assertAlmostEqual(got - x, sag, delta=abs(sag) * 0.02)
        self.assertLessEqual(got - x, min(table(x + d) - (x + d) for d in (-1e-3, 0.0, 1e-3)) + 1e-9)
        bad = {
            "a band beyond the range": " within 0.1 of line 1 0 between 0 1.5 stated\n",
            "a band not marked stated": " within 0.1 of line 1 0 between 0 0.5\n",
            "a band without a reference": " within 0.1 of between 0 0.5 stated\n",
            "a band of no width": " within 0 of constant 1 between 0 0.5 stated\n",
            "a bound on a sketch point": " point 0.3 0.3 within 0.1\n",
            "a bound on a point at another curve's output": " point k(0.5) 0.5 stated within 0.1\n",
        }
        for what, line in bad.items():
            with self.subTest(what), self.assertRaises(fitcurves.CurveError):
                curves_of(text + line)

    def test_a_row_between_knots_meets_a_stated_point_inside_it_and_stays_continuous(self):
        # Sparse sketch points on a bend: the row cut around 0.3 would miss the stated value there by far
        # more than 5e-5; the knots' slopes and values move so that it meets it, and neighbouring rows
        # still join.
        text = "curve k\n spline 5\n range 0 1\n below constant 0\n above constant 1\n tolerance 0.05\n"
        text += " point 0 0\n point 0.3 0.6512 stated\n point 0.6 0.9\n point 1 1\n"
        (sketch,) = curves_of(text.replace(" stated", ""))
        self.assertGreater(abs(fitcurves.Table(sketch, fitcurves.fit(sketch))(0.3) - 0.6512), 1e-3)
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        self.assertEqual(fitcurves.check(c, rows), [])
        for k in range(3):
            x = 0.25 * (k + 1)
            self.assertAlmostEqual(fitcurves.row_value(rows[k], x), fitcurves.row_value(rows[k + 1], x), places=6)
            self.assertAlmostEqual(fitcurves.row_slope(rows[k], x), fitcurves.row_slope(rows[k + 1], x), places=4)

    def test_rounding_to_floats_keeps_a_stated_point_whose_row_has_large_terms(self):
        # ln x over [30, 34]: the row's terms are far larger than its value, so a constant a few units
        # in the last place off misses the stated value at 31.7 by more than 5e-8; the rounding step
        # picks the constant that meets it, and touches nothing else.
        text = "curve k\n spline 9\n range 30 34\n below constant 0\n above constant 1\n"
        text += "".join(f" point {x} {math.log(x):.7f}\n" for x in (30, 31, 32, 33, 34))
        text += f" point 31.7 {math.log(31.7):.7f} stated\n"
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        self.assertEqual([p for p in fitcurves.check(c, rows) if "at x = 31.7" in p], [])
        k = fitcurves.Table(c, rows).row_index(fitcurves.f32(31.7))
        off = [row[:] for row in rows]
        off[k][3] = fitcurves.f32_step(off[k][3], 6)
        self.assertTrue([p for p in fitcurves.check(c, off) if "at x = 31.7" in p])
        fitcurves.round_onto_stated_points(c, off, [(k, 31.7, float(f"{math.log(31.7):.7f}"))])
        self.assertEqual([p for p in fitcurves.check(c, off) if "at x = 31.7" in p], [])
        self.assertEqual([row[:3] for row in off], [row[:3] for row in rows])

    def test_a_curve_evaluated_in_double_is_fitted_and_checked_in_double(self):
        # The same ln x rows as above, widened to double as the stage reads them: the table gives the
        # double evaluation (not the float one), and the stated points at a knot (30.5) and inside a row
        # (31.7) are met in double to 5e-8, the terms being near 100 times larger.
        text = "curve k\n spline 9\n evaluate double\n range 30 34\n below constant 3.4012\n above constant 3.5264\n"
        text += "".join(f" point {x} {math.log(x):.7f}\n" for x in (30, 31, 32, 33, 34))
        text += f" point 30.5 {math.log(30.5):.7f} stated\n point 31.7 {math.log(31.7):.7f} stated\n"
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        self.assertEqual(fitcurves.check(c, rows), [])
        table = fitcurves.Table(c, rows)
        r = rows[table.row_index(fitcurves.f32(31.7))]
        x = fitcurves.f32(31.7)
        self.assertEqual(table(31.7), x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2])
        self.assertNotEqual(table(31.7), fitcurves.evaluate_row(curves_of(text.replace(" evaluate double\n", ""))[0], r, x))
        # A stated point that the rows as cut miss is still met after the rounding, at a knot too.
        for k, at in ((1, 30.5), (3, 31.7)):
            off = [row[:] for row in rows]
            off[k][3] = fitcurves.f32_step(off[k][3], 40)
            self.assertTrue([p for p in fitcurves.check(c, off) if f"at x = {at:g}" in p])
            fitcurves.round_onto_missed_points(c, off, {})
            self.assertEqual(fitcurves.check(c, off), [])
        # A piecewise curve evaluated in double: the cubic in double, rounded to a float once.
        (p,) = curves_of(PIECEWISE.replace("piecewise endrows", "piecewise endrows\n  evaluate double"))
        r = [0.1, -0.2, 0.3, -0.4]
        x = fitcurves.f32(0.3)
        self.assertEqual(fitcurves.evaluate_row(p, r, x), fitcurves.f32((((0.1 * x - 0.2) * x + 0.3) * x - 0.4) * 0.5))
        with self.assertRaises(fitcurves.CurveError):
            curves_of(STATED.replace("spline 9", "spline 9\n  evaluate twice"))

    def test_double_rows_keep_a_switch_with_narrow_segments_continuous(self):
        # A steep switch around 1 whose middle segments are a hundredth wide: rows written in x there have
        # terms thousands of times the value, and float rows leave steps where they meet; double rows
        # are the cut rows themselves, continuous to rounding, and are written as double literals.
        switch = ("curve kSwitch\n piecewise\n range 0 2\n breakpoints 0.9 0.95 0.99 1 1.01 1.05 1.1\n"
                  " evaluate double\n{rows} tolerance 1e-3\n")
        switch += "".join(f" point {x} {-math.tanh((x - 1) * 40):.9f}\n"
                          for x in (0, 0.9, 0.95, 0.99, 1, 1.01, 1.05, 1.1, 2))
        (wide,) = curves_of(switch.format(rows=" rows double\n"))
        (narrow,) = curves_of(switch.format(rows=""))
        knots = fitcurves.knots_of(wide)

        def largest_step(rows):
            return max(abs(fitcurves.row_value(rows[k + 1], knots[k + 1]) - fitcurves.row_value(rows[k], knots[k + 1]))
                       for k in range(7))

        rows = fitcurves.fit(wide)
        self.assertEqual(fitcurves.check(wide, rows), [])
        self.assertLess(largest_step(rows), 1e-9)
        self.assertGreater(largest_step(fitcurves.fit(narrow)), 1e-5)
        self.assertTrue(any(v != fitcurves.f32(v) for row in rows for v in row))
        header, source = fitcurves.render("Switch", [wide], [rows])
        self.assertIn("extern const FittedPiecewiseCubicDouble<8> kSwitch;", header)
        for row in rows:
            self.assertIn(", ".join(fitcurves.double_literal(v) for v in row), source)
        self.assertEqual([float(fitcurves.double_literal(v)) for row in rows for v in row], [v for row in rows for v in row])
        (spline,) = curves_of(STATED.replace("spline 9", "spline 9\n  evaluate double\n  rows double"))
        self.assertEqual(fitcurves.check(spline, fitcurves.fit(spline)), [], "a spline evaluated in double keeps double rows")
        for what, text in {"evaluated in float": switch.format(rows="").replace(" evaluate double\n", " rows double\n"),
                           "not double": switch.format(rows=" rows half\n")}.items():
            with self.subTest(what), self.assertRaises(fitcurves.CurveError):
                curves_of(text)

    def test_an_end_line_joins_with_its_own_slope_whatever_the_output_scale(self):
        # End lines are written in output units: with a scale of 4 the table still leaves the range
        # along the lines' slopes (2 below, -1 above), not along four times them.
        text = "curve k\n spline 9\n range -1 1\n scale 4\n below line 2 1\n above line -1 4\n tolerance 0.05\n"
        text += " point -1 -1\n point -0.5 0.2\n point 0 1.5\n point 0.5 2.6\n point 1 3\n"
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        self.assertEqual(fitcurves.check(c, rows), [])
        table = fitcurves.Table(c, rows)
        self.assertAlmostEqual(table.slope(-1.0), 2.0, delta=1e-4)
        self.assertAlmostEqual(table.slope(1.0), -1.0, delta=1e-4)
        self.assertEqual(rows[9], [0.0, 0.0, -0.25, 1.0])

    def test_a_point_at_an_earlier_curves_output_is_met_where_that_curve_puts_it(self):
        # Two stages in a row: the second curve, at the first one's output for 0, gives the stated 0.30125.
        text = "curve kFirst\n spline 5\n range -1 1\n below constant -0.5\n above constant 0.5\n"
        text += " point -1 -0.5\n point -0.5 -0.3\n point 0 0.0123\n point 0.5 0.3\n point 1 0.5\n"
        text += "curve kSecond\n spline 5\n range -1 1\n below line 1 0\n above line 1 0\n tolerance 0.05\n"
        text += " point -1 -1\n point 0 0.3\n point 1 1\n point kFirst(0) 0.30125 stated\n"
        first, second = curves_of(text)
        rows = fitcurves.fit_all([first, second])
        at = fitcurves.f32(fitcurves.Table(first, rows[0])(0.0))
        self.assertIn(at, second.stated_points)
        self.assertAlmostEqual(fitcurves.Table(second, rows[1])(at), 0.30125, delta=5e-6)
        self.assertEqual(fitcurves.check(second, rows[1]), [])
        first, second = curves_of(text.replace("kFirst(0)", "kThird(0)"))
        with self.assertRaises(fitcurves.CurveError):
            fitcurves.fit_all([first, second])

    def test_a_stated_slope_inside_a_fitted_row_is_met_by_the_row(self):
        # Points on a line of slope 1 at the knots of four rows; the stated slope 1.500 at 0.1 (no point
        # there) lies inside row 0, which turns to meet it while both rows still join at 0.25.
        text = "curve k\n spline 5\n range 0 1\n below constant 0\n above constant 1\n tolerance 0.05\n"
        text += "".join(f" point {x / 4} {x / 4}\n" for x in range(5)) + " slope 0.1 1.500 stated\n"
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        self.assertEqual(fitcurves.check(c, rows), [])
        self.assertAlmostEqual(fitcurves.row_value(rows[0], 0.25), fitcurves.row_value(rows[1], 0.25), places=6)
        self.assertAlmostEqual(fitcurves.row_slope(rows[0], 0.25), fitcurves.row_slope(rows[1], 0.25), places=5)

    def test_a_stated_slope_at_a_point_is_kept_by_the_fit(self):
        # Sketch points on a line of slope 1 with a stated slope of 2 at 0: the fitted table has it.
        text = "curve k\n spline 17\n range -1 1\n below constant 0\n above constant 0\n"
        text += "".join(f" point {x / 4} {x / 4}\n" for x in range(-4, 5)) + " slope 0 2.000 stated\n"
        (c,) = curves_of(text)
        rows = fitcurves.fit(c)
        self.assertAlmostEqual(fitcurves.Table(c, rows).slope(0.0), 2.0, delta=5e-4)
        self.assertEqual([p for p in fitcurves.check(c, rows) if "slope" in p], [])

    def test_a_stated_row_not_in_the_table_and_a_broken_symmetry_are_reported(self):
        (c,) = curves_of(STATED)
        rows = fitcurves.fit(c)
        rows[3] = [rows[3][0], 0.0, 1.0000001, 0.0]
        rows[1] = [rows[1][0] * 2] + rows[1][1:]
        problems = fitcurves.check(c, rows)
        self.assertTrue(any(p.endswith("the stated row is -0.3333333 0 1 0") for p in problems), problems)
        self.assertTrue(any("rows 1 and 6 are not odd mirror images" in p for p in problems), problems)

    def test_bad_stated_data_is_refused(self):
        bad = {
            "a row that is not marked stated": STATED.replace("-0.3333333 0 1 0 stated", "-0.3333333 0 1 0"),
            "a row beyond the table": STATED.replace("row 3 ", "row 10 "),
            "an end row stated twice": STATED.replace("above constant", "row 9 0 0 0 0.6666667 stated\n  above constant"),
            "a row stated twice": STATED.replace("row 8 ", "row 3 "),
            "a slope that is not marked stated": STATED.replace("1.0000 stated", "1.0000"),
            "a symmetry off centre": STATED.replace("range -1 1", "range -1 1.5"),
            "an unknown symmetry": STATED.replace("symmetric odd", "symmetric sideways"),
            "a point with a stray word": STATED.replace("0.1973 stated", "0.1973 measured"),
        }
        for what, text in bad.items():
            with self.subTest(what), self.assertRaises(fitcurves.CurveError):
                curves_of(text)

    def test_a_shape_is_its_formula_sampled_at_the_knots_to_nine_digits(self):
        # The same curve with its points written out and sampled from 'shape knee': the same points, so
        # the same table; a point written beside the shape at one of its knots takes the formula's place.
        knee = lambda x: -3.5 * x / (1.0 + abs(-3.5 * x / 1.2) ** 6) ** (1.0 / 6.0)
        head = "curve kKnee\n  spline 9\n  range -1 1.5\n  below line 0 1.2\n  above line 0 -1.2\n"
        knots = [-1 + k * 2.5 / 8 for k in range(9)]
        written = head + "".join(f"  point {x:.9g} {knee(x):.9g}\n" for x in knots)
        (explicit,) = curves_of(written)
        (shaped,) = curves_of(head + "  shape knee -3.5 1.2 6 at knots\n")
        self.assertEqual(shaped.points, explicit.points)
        self.assertEqual(fitcurves.fit(shaped), fitcurves.fit(explicit))
        (own,) = curves_of(head + "  shape knee -3.5 1.2 6 at knots\n  point -1 1\n")
        self.assertEqual(sorted(own.points), sorted([(-1.0, 1.0)] + shaped.points[1:]))
        # A stated row holds its knots: the shape is not sampled there, and the table keeps the row.
        (held,) = curves_of(head + "  row 0 0 0 -0.1 1.1 stated\n  shape knee -3.5 1.2 6 at knots\n")
        self.assertEqual([x for x, _ in held.points], [float(f"{x:.9g}") for x in knots[2:]])
        self.assertEqual(fitcurves.check(held, fitcurves.fit(held)), [])

    def test_a_tanh_through_three_points_is_solved_and_sampled_at_a_piecewise_curves_knots(self):
        # 0.2 - 0.7·tanh((x - 0.3) / 0.35) through three of its own points: the shape recovers it at every
        # breakpoint and range end, except the end whose value is stated (the stated value holds there).
        tanh = lambda x: 0.2 - 0.7 * math.tanh((x - 0.3) / 0.35)
        head = ("curve kBend\n  piecewise\n  range -1 1\n  breakpoints -0.75 -0.5 -0.25 0 0.25 0.45 0.6\n"
                "  monotone decreasing\n  point 1 -0.4 stated\n")
        through = f"{tanh(-1):.12g} 0.8 {tanh(0.8):.12g} 0.05 {tanh(0.05):.12g}"
        (c,) = curves_of(head + f"  shape tanhthrough 0.35 through -1 {through} at knots\n")
        knots = [-1, -0.75, -0.5, -0.25, 0, 0.25, 0.45, 0.6]
        self.assertEqual(sorted(c.points), sorted([(x, float(f"{tanh(x):.9g}")) for x in knots] + [(1.0, -0.4)]))
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        # Three points no single bend passes through (a dip and a rise) are refused.
        with self.assertRaises(fitcurves.CurveError):
            curves_of(head + "  shape tanhthrough 0.35 through -1 0.5 0 -0.5 0.8 0.5 at knots\n")

    def test_each_formula_at_the_knots_and_their_decimal_places(self):
        # Each formula at the knots against its values written out, x and y to the places asked for
        # (9 significant digits without them).
        sides = "curve k\n  piecewise\n  range -6 6\n  breakpoints -3 -2 -1 0 2 2.5 4\n  monotone {}\n"
        # The rise and the interpolation in ln|x| reach a little past their first point, where they go on.
        rise = "curve k\n  spline 5\n  range -2500 -3.3\n  below constant -1.88\n  above constant -1.2\n"
        logs = "curve k\n  spline 6\n  range 9.9 3000\n  below constant -1.74\n  above constant -2.28\n"
        bend = "curve k\n  spline 7\n  range -12 0\n  below constant -7\n  above constant 0\n"
        rails = ("curve k\n  spline 13\n  range -4.5 4.5\n  below line 0.001 -3.5\n  above line 0.002 3.5\n"
                 "  tolerance 0.01\n")
        tanh_sides = lambda x: (3.2 if x < 0 else 4.0) * math.tanh(-3.0 * x / (3.2 if x < 0 else 4.0))
        reach = lambda x: (-45 * math.tanh(x / 3.75) / math.tanh(-6 / 3.75) if x < 0
                           else 48 * math.tanh(x / 5) / math.tanh(6 / 5))
        log_rise = lambda x: -1.2 - 0.68 * math.log1p((-3.4 - x) / 20) / math.log1p(2496.6 / 20)
        log_through = lambda x: (-1.74 - 0.22 * math.log(x / 10) / math.log(10) if x <= 100
                                 else -1.96 - 0.32 * math.log(x / 100) / math.log(30))
        rail_knee = lambda x: (-3.4 + (0.001 * x - 3.5 + 3.4) * math.tanh((-x - 3.4) / 0.1) if x < -3.4 else
                               3.4 + (0.002 * x + 3.5 - 3.4) * math.tanh((x - 3.4) / 0.11) if x > 3.4 else x)
        def cubic_to(x, x1, y1, m1):  # 0.2 - 3x + a x² + b x³, meeting y1 with slope m1 at x1
            b = ((m1 + 3) * x1 - 2 * (y1 - 0.2 + 3 * x1)) / x1**3
            return 0.2 - 3 * x + (y1 - 0.2 + 3 * x1 - b * x1**3) / x1**2 * x * x + b * x**3
        cubic_sides = lambda x: cubic_to(x, -6, 9, -0.2) if x < 0 else cubic_to(x, 6, -12, -0.5)
        # Tanhs of slope -3 at 0 whose k·x1 is so large that tanh(k·x1) is 1 in doubles: below 0, onto 0.5
        # at -6 and the level there; onto 1.1 at -6 and the slope -0.1; from 0, onto -3.05 at 6 and -0.5.
        tanh_cubic = lambda x: 0.2 + 0.3 * math.tanh(-10 * x) if x < 0 else cubic_to(x, 6, -12, -0.5)
        tanh_onto = lambda x: (0.2 - 0.1 * x + 0.3 * math.tanh(-2.9 / 0.3 * x) if x < 0 else
                               0.2 - 0.5 * x - 0.25 * math.tanh(10 * x))
        # A tail of slope -3 at 0 from 0.2 onto the level 1.2, bent by (x / -6)² to reach 1.3 at -6.
        tail = lambda x: 1.2 - math.exp(3 * x) + (0.1 + math.exp(-18)) * (x / 6) ** 2
        tail_cubic = lambda x: tail(x) if x < 0 else cubic_to(x, 6, -12, -0.5)
        tail_tanh = lambda x: tail(x) if x < 0 else tanh_onto(x)
        bend_to = lambda x: x if x >= -5 else -(5 + 2 * math.tanh((-x - 5) / 2) / math.tanh(7 / 2))
        cases = ((sides.format("decreasing"), "tanhsides -3 3.2 4 at knots to 6 places", tanh_sides, "{:.6f}"),
                 (sides.format("increasing"), "tanhreach -6 -45 3.75 6 48 5 at knots", reach, "{:.9g}"),
                 (sides.format("increasing"), "tanhreach -6 -45 3.75 6 48 5 at knots to 3 places", reach, "{:.3f}"),
                 (rise, "logrise -3.4 -1.2 20 to -2500 -1.88 at knots to 7 places", log_rise, "{:.7f}"),
                 (logs, "logthrough 10 -1.74 100 -1.96 3000 -2.28 at knots", log_through, "{:.9g}"),
                 (bend, "bendto 5 -12 -7 at knots", bend_to, "{:.9g}"),
                 (sides.format("decreasing"), "cubicsides 0.2 -3 -6 9 -0.2 6 -12 -0.5 at knots", cubic_sides,
                  "{:.9g}"),
                 (sides.format("decreasing"), "tanhcubic 0.2 -3 -6 0.5 0 6 -12 -0.5 at knots", tanh_cubic, "{:.9g}"),
                 (sides.format("decreasing"), "tanhonto 0.2 -3 -6 1.1 -0.1 6 -3.05 -0.5 at knots", tanh_onto,
                  "{:.9g}"),
                 (sides.format("decreasing"), "tailcubic 0.2 -3 -6 1.2 1.3 6 -12 -0.5 at knots", tail_cubic, "{:.9g}"),
                 (sides.format("decreasing"), "tailtanh 0.2 -3 -6 1.2 1.3 6 -3.05 -0.5 at knots", tail_tanh, "{:.9g}"))
        def knee_to(x):
            level = 0.5 if x < 0 else 0.6
            t = (abs(x) - 2) / level
            return x if abs(x) <= 2 else math.copysign(2 + level * t / (1 + t**14) ** (1 / 14), x)

        # Through points on 2·asinh(x / 0.5) - 1 with its own end slopes, the cubic in asinh(x / 0.5) is
        # that curve itself, on both sides of 0.
        asinh = lambda x: 2 * math.asinh(x / 0.5) - 1
        through = " ".join(f"{x} {asinh(x):.15g}" for x in (-6, -1, 0.5, 6))
        slope = f"{2 / math.hypot(0.5, 6):.15g}"
        cases += ((sides.format("increasing"), f"asinhcubic 0.5 {slope} {slope} through {through} at knots", asinh,
                   "{:.9g}"),)
        # x between -1 and 1; beyond, -1 + d - 0.075 d² - 0.1 d³ (d = x + 1) onto -2.5 at -3 with slope 0.1,
        # and 1 + d - 0.175 d² - 0.025 d³ (d = x - 1) onto 2.1 at 3 with slope 0.
        bend = lambda x: (-1 + (x + 1) - 0.075 * (x + 1) ** 2 - 0.1 * (x + 1) ** 3 if x < -1 else
                          1 + (x - 1) - 0.175 * (x - 1) ** 2 - 0.025 * (x - 1) ** 3 if x > 1 else x)
        ends = "curve k\n  spline 9\n  range -3 3\n  below line 0.1 -2.2\n  above constant 2.1\n  monotone increasing\n"
        cases += ((ends, "bends 1 1 1 below cubic -3 -2.5 0.1 above cubic 3 2.1 0 at knots", bend, "{:.9g}"),)
        levels = rails.replace("-3.5\n", "-2.5\n").replace(" 3.5\n", " 2.6\n")
        cases += ((levels, "bends 1 2 2 below knee 14 2.5 above knee 14 2.6 at knots", knee_to, "{:.9g}"),)
        cases += ((rails, "railknee 3.4 0.1 0.001 -3.5 0.11 0.002 3.5 at knots to 7 8 places", rail_knee,
                   ("{:.7f}", "{:.8f}")),)
        # A tanh of its own offset, height, centre and width; and one less its value at rest, through 0.
        cases += ((sides.format("decreasing"), "tanhstep -2 -9 0.5 2.5 at knots to 6 places",
                   lambda x: -2 - 9 * math.tanh((x - 0.5) / 2.5), "{:.6f}"),
                  (sides.format("increasing"), "tanhfromrest 1.5 2 3 at knots",
                   lambda x: 1.5 * math.tanh((x - 2) / 3) + 1.5 * math.tanh(2 / 3), "{:.9g}"),
                  (sides.format("decreasing"), "kneetanh -0.16 0.003 1.2 -0.45 0.2 at knots",
                   lambda x: -0.16 * (x / 0.003) / (1 + abs(x / 0.003) ** 1.2) ** (1 / 1.2) - 0.09 * math.tanh(x / 0.2),
                   "{:.9g}"),
                  # The cubic alone up to 2.5, softened by the higher powers of x - 2.5 beyond.
                  (sides.format("increasing"), "polysoften 1 0.01 0.002 from 2.5 0.06 0.03 -0.02 0.002 at knots",
                   lambda x: x + 0.01 * x * x + 0.002 * x**3 - (0 if x <= 2.5 else
                             0.06 * (x - 2.5) ** 3 + 0.03 * (x - 2.5) ** 4 - 0.02 * (x - 2.5) ** 5 + 0.002 * (x - 2.5) ** 6),
                   "{:.9g}"),
                  # -x up to 2, then leaving at slope -1.6 onto -2.5.
                  (sides.format("decreasing"), "bends -1 0 2 below line above tanh -0.5 -1.6 at knots",
                   lambda x: -x if x <= 2 else -2 - 0.5 * math.tanh(1.6 * (x - 2) / 0.5), "{:.9g}"),
                  # The cubic of its end values and slopes is the cubic itself: 2 - x - 0.01 x³.
                  (sides.format("decreasing"), "hermite -6 10.16 -2.08 6 -6.16 -2.08 at knots to 6 places",
                   lambda x: 2 - x - 0.01 * x**3, "{:.6f}"),
                  # The knee of 0.7 x + 0.004 x³ onto -2.3 below 0 and 2.6 above, at the power 6.
                  (sides.format("increasing"), "sides 0 0.7 below knee 0.004 -2.3 6 above knee 0.004 2.6 6 at knots",
                   lambda x: (0.7 * x + 0.004 * x**3) / (1 + abs((0.7 * x + 0.004 * x**3) / (-2.3 if x < 0 else 2.6)) ** 6)
                   ** (1 / 6), "{:.9g}"))
        for head, shape, formula, written in cases:
            with self.subTest(shape):
                (c,) = curves_of(head + f"  shape {shape}\n")
                knots = fitcurves.knots_of(c)
                wx, wy = written if isinstance(written, tuple) else (written, written)
                self.assertEqual(c.points, [(float(wx.format(x)), float(wy.format(formula(x)))) for x in knots])
                self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        with self.assertRaises(fitcurves.CurveError):
            curves_of(sides.format("decreasing") + "  shape tanhsides -3 3.2 4 at knots to many places\n")
        with self.assertRaises(fitcurves.CurveError):  # the points of the cubic in asinh x rise in x
            curves_of(sides.format("increasing") + "  shape asinhcubic 0.5 0 0 through -6 -4 1 0 0.5 1 at knots\n")
        with self.assertRaises(fitcurves.CurveError):  # no tanh of a slope so shallow reaches 1.1 at -6
            curves_of(sides.format("decreasing") + "  shape tanhonto 0.2 -0.01 -6 1.1 -0.1 6 -3.05 -0.5 at knots\n")
        # 'at rounded knots': the formula is taken at each knot's x as written (here to two places), the
        # inverting quadratic bend onto its two levels.
        clip = "curve k\n  spline 8\n  range -20 20\n  below constant 13\n  above constant -11.8\n"
        def quad_bend(x):
            start, level, d = (12.3, 13.0, -12.3 - x) if x < -12.3 else (-11.3, -11.8, x - 11.3)
            return -x if -12.3 <= x <= 11.3 else level if d >= 2 * abs(level - start) else \
                start + math.copysign(d - d * d / (4 * abs(level - start)), level - start)
        (c,) = curves_of(clip + "  shape quadbend -1 12.3 13 11.3 -11.8 at rounded knots to 2 5 places\n")
        xs = [float(f"{x:.2f}") for x in fitcurves.knots_of(c)]
        self.assertEqual(c.points, [(x, float(f"{quad_bend(x):.5f}")) for x in xs])
        (at_knots,) = curves_of(clip + "  shape quadbend -1 12.3 13 11.3 -11.8 at knots to 2 5 places\n")
        self.assertNotEqual(c.points, at_knots.points)
        # 'every h': a tanh from its rest value onto each end value, its gain solved through the value at
        # 1, on a grid of 0.5 from the range's low end (held here by a point of its own) that stops a step
        # short of the high end, and at the high end.
        grid = ("curve k\n  piecewise endrows\n  range -2.4 4.3\n  breakpoints -2 -1 -0.5 0 0.7 2 3\n"
                "  below constant 1.4\n  above constant -13.7\n  monotone decreasing\n  tolerance 0.5\n"
                "  point -2.4 1.4\n  point 1 -4.6 stated\n")
        (c,) = curves_of(grid + "  shape tanhrest -0.007 1.4 -16 through 1 -4.6 every 0.5 to 4 6 places\n")
        gain = math.atanh((-4.6 + 0.007) / (-16 + 0.007)) * (-16 + 0.007)
        rest = lambda x: -0.007 + (1.407 if x < 0 else -15.993) * math.tanh(gain * x / (1.407 if x < 0 else -15.993))
        xs = [-2.4 + 0.5 * k for k in range(1, 13)] + [4.3]
        sampled = [(float(f"{x:.4f}"), float(f"{rest(x):.6f}")) for x in xs]
        self.assertEqual(sorted(c.points), sorted([(-2.4, 1.4), (1.0, -4.6)] + sampled))
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        with self.assertRaises(fitcurves.CurveError):
            curves_of(grid + "  shape tanhrest -0.007 1.4 -16 through 1 -17 every 0.5\n")

    def test_a_grid_from_an_origin_keeps_the_range_ends_and_their_own_points(self):
        # Every 0.5 from 0 over a range whose ends are no multiples of it: the ends, then -2 ... 4.
        # The low end, written to more digits than the shape takes x to, holds its own point (no second
        # point beside it at its rounded x).
        head = ("curve k\n  spline 9\n  range -2.2360679775 4.3\n  below constant -1.5\n  above constant 2\n"
                "  tolerance 0.5\n  point -2.2360679775 -1.5\n")
        (c,) = curves_of(head + "  shape kneereach 4 -1.5 2 3 -2.2360679775 4.3 every 0.5 from 0 to 4 places\n")
        xs = [-2.0 + 0.5 * k for k in range(13)] + [4.3]
        self.assertEqual([x for x, _ in c.points], [-2.2360679775] + xs)
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])

    def test_a_grid_in_decades_and_a_grid_kept_between_two_x(self):
        # Every half decade from 10^0.6 over a range of either sign: the ends, then +-10^(0.6 + k/2)
        # inside, x to 5 significant digits and y to 4 places (log10 |x| itself, through its own points).
        logs = lambda lo, hi: (f"curve k\n  spline 9\n  range {lo} {hi}\n  below constant 0.5\n"
                               f"  above constant 3.4\n  tolerance 0.5\n")
        for lo, hi, sign in ((3.3, 2500, 1.0), (-2500, -3.3, -1.0)):
            with self.subTest(lo=lo):
                (c,) = curves_of(logs(lo, hi) + f"  shape logthrough {sign * 10} 1 {sign * 1000} 3 every 0.5 decades "
                                 f"from 10^0.6 to 5 digits 4 places\n")
                xs = sorted([float(lo), float(hi)] + [sign * float(f"{10 ** (0.6 + k / 2):.5g}") for k in range(6)])
                self.assertEqual(sorted(x for x, _ in c.points), xs)
                self.assertEqual([y for _, y in c.points],
                                 [float(f"{math.log10(abs(x)):.4f}") for x, _ in c.points])
        # 'between a b' keeps only the grid's x from a to b: the low end out, the high end in (the grid of
        # 2 from the low end stops a step short of the high end: -2.2, -0.2, 1.8, 4.3).
        head = "curve k\n  spline 9\n  range -2.2 4.3\n  below constant -1.5\n  above constant 2\n  tolerance 0.5\n"
        (c,) = curves_of(head + "  shape kneereach 4 -1.5 2 3 -2.2 4.3 every 0.5 from 0 between -1 1\n"
                         "  shape kneereach 4 -1.5 2 3 -2.2 4.3 every 2 between 1.5 4.3\n")
        self.assertEqual([x for x, _ in c.points], [-1.0, -0.5, 0.0, 0.5, 1.0, 1.8, 4.3])
        for bad in ("every 0.5 decades from 10^0.6", "every 0.5 decades from 4", "at knots between -1 1",
                    "every 0.5 between 1 -1"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape kneereach 4 -1.5 2 3 -2.2 4.3 {bad}\n")

    def test_a_shape_at_the_x_it_lists(self):
        # Only the x listed, to the places asked for; the knots are not sampled, and an x outside the range
        # is refused.
        head = "curve k\n  spline 9\n  range -2 3\n  below constant 1\n  above constant -1\n  tolerance 0.5\n"
        (c,) = curves_of(head + "  shape tanhstep 0 -1 0 0.5 at x -1.5 0.25 0.3 3 to 4 places\n")
        self.assertEqual(c.points, [(x, float(f"{-math.tanh(x / 0.5):.4f}")) for x in (-1.5, 0.25, 0.3, 3.0)])
        with self.assertRaises(fitcurves.CurveError):
            curves_of(head + "  shape tanhstep 0 -1 0 0.5 at x -1.5 3.5\n")
        # 'at fractions': at f·lo and f·hi, the formula at the x itself, x and y to 3 significant digits.
        (c,) = curves_of(head + "  shape tanhstep 0 -1 0 0.5 at fractions 1 0.37 to 3 3 digits\n")
        xs = (-2.0, -0.74, 1.11, 3.0)
        self.assertEqual(c.points, [(float(f"{x:.3g}"), float(f"{-math.tanh(x / 0.5):.3g}")) for x in xs])
        for bad in ("at fractions 0.5 1.5", "at fractions 0 0.5"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape tanhstep 0 -1 0 0.5 {bad}\n")

    def test_a_cubic_in_log_x_at_log_steps(self):
        # Through points on log10 x with the slopes of log10 x at the ends, the cubic in ln x is log10 x
        # itself; through a turn (1, 2, 1 at 10, 100, 1000) its slope is 0 there, and halfway in ln x
        # each piece is (1 + 2) / 2 + ln 10 · (1 / ln 10 - 0) / 8. Values to 7 significant digits.
        head = "curve k\n  spline 5\n  range 10 1000\n  below constant 1\n  above constant {}\n  tolerance 0.5\n"
        (c,) = curves_of(head.format(3) + "  shape logcubic 0.0434294482 0.000434294482 through 10 1 100 2 1000 3 "
                         "at 3 log steps to 7 digits\n")
        xs = [10.0, 46.4158883, 215.443469, 1000.0]
        self.assertEqual(c.points, [(x, float(f"{math.log10(x):.7g}")) for x in xs])
        (turn,) = curves_of(head.format(1) + "  shape logcubic 0.0434294482 -0.000434294482 through 10 1 100 2 "
                            "1000 1 at 4 log steps to 7 digits\n")
        self.assertEqual([y for _, y in turn.points], [1.0, 1.625, 2.0, 1.625, 1.0])
        with self.assertRaises(fitcurves.CurveError):  # log steps cannot cross 0
            curves_of(head.format(3).replace("range 10", "range -10") + "  shape logcubic 0 0 through 10 1 1000 3 "
                      "at 3 log steps\n")

    def test_a_knee_reaches_each_limit_at_its_end_and_its_power_follows_the_ninety_percent_point(self):
        head = ("curve k\n  spline 13\n  range -2 3\n  below constant -1.5\n  above constant 2\n"
                "  tolerance 0.01\n")
        def reach(x, p):
            limit, end = (-1.5, -2.0) if x < 0 else (2.0, 3.0)
            knee = lambda v: 4 * v / (1 + abs(4 * v / limit) ** p) ** (1 / p)
            return knee(x) + (limit - knee(end)) * (x / end) ** 4
        (c,) = curves_of(head + "  shape kneereach 4 -1.5 2 1.5 -2 3 at knots\n")
        knots = fitcurves.knots_of(c)
        self.assertEqual(c.points, [(float(f"{x:.9g}"), float(f"{reach(x, 1.5):.9g}")) for x in knots])
        self.assertEqual((c.points[0][1], c.points[-1][1]), (-1.5, 2.0))
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        # The knee above 0 at power p gives 90 % of its limit 2 at x90 = 2/4 · (0.9^p / (1 - 0.9^p))^(1/p);
        # an x90 the knee reaches only above the power 20 takes 20, and one no power down to 0.1 keeps that
        # far from its limit is refused.
        x90 = 0.5 * (0.9**1.5 / (1 - 0.9**1.5)) ** (1 / 1.5)
        for at, p in ((f"{x90:.15g}", 1.5), ("0.4501", 20.0)):
            with self.subTest(x90=at):
                (c,) = curves_of(head + f"  shape kneeninety 4 -1.5 2 {at} -2 3 at knots\n")
                for (_, y), knot in zip(c.points, knots):
                    self.assertAlmostEqual(y, reach(knot, p), places=8)
        with self.assertRaises(fitcurves.CurveError):
            curves_of(head + "  shape kneeninety 4 -1.5 2 1e30 -2 3 at knots\n")

    def test_a_cubic_in_sqrt_x_through_figures_held_beyond_them(self):
        # Figures on a straight line in sqrt(x) give that line; through a turn (1, 2, 1 at sqrt(x) = 0, 1, 2)
        # the slope is 0 at the turn, the outer ones the outer secants, so halfway in sqrt(x) each piece is
        # 1.625. Beyond the last figure the value stays; figures must start at 0 or above and rise.
        head = ("curve k\n  piecewise\n  range 0 5\n  breakpoints 0.25 0.5 1 2 2.25 3 4\n"
                "  tolerance 0.5\n")
        (line,) = curves_of(head + "  shape sqrtcubic through 0 0 1 -1 4 -2 at knots to 7 places\n")
        knots = [0, 0.25, 0.5, 1, 2, 2.25, 3, 4, 5]
        self.assertEqual(line.points, [(x, float(f"{-math.sqrt(min(x, 4)):.7f}")) for x in knots])
        (turn,) = curves_of(head + "  shape sqrtcubic through 0 1 1 2 4 1 at knots\n")
        self.assertEqual([y for x, y in turn.points if x in (0.25, 1, 2.25, 5)], [1.625, 2.0, 1.625, 1.0])
        for through in ("-1 0 1 -1 4 -2", "0 0 4 -1 1 -2"):
            with self.subTest(through=through), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape sqrtcubic through {through} at knots\n")

    def test_tanh_sides_onto_end_lines_share_a_slope_set_by_the_steeper_secant(self):
        # Below 0 onto the level 1 at -2 (secant -0.5), from 0 onto the line -0.1·x - 1 at 4 (secant -0.25,
        # plus -0.1): 2.5 times the steeper gives the shared slope -1.25, so below 0 k·2 solves
        # c / tanh(c) = 2.5 (c = 2.4640597); both ends meet their lines, 0 gives its value, 0.02.
        shape = "tanhratio 0.02 2.5 -2 0 1 4 -0.1 -1"
        f = lambda x: shape_at("tanhratio 0.02 2.5 -2 0 1 4 -0.1 -1")(x)
        self.assertAlmostEqual(f(-2), 1.0, places=12)
        self.assertAlmostEqual(f(4), -1.4, places=12)
        self.assertEqual(f(0), 0.02)
        h = 1e-6
        for slope in ((f(0) - f(-h)) / h, (f(h) - f(0)) / h):
            self.assertAlmostEqual(slope, -1.25, places=5)
        self.assertAlmostEqual(f(-1) - 0.02 * 0.75, math.tanh(2.4640597 / 2) / math.tanh(2.4640597), places=7)
        head = ("curve k\n  spline 13\n  range -2 4\n  below line 0 1\n  above line -0.1 -1\n"
                "  monotone decreasing\n  tolerance 0.01\n")
        (c,) = curves_of(head + f"  shape {shape} at knots\n")
        self.assertEqual(c.points, [(x, float(f"{f(x):.9g}")) for x in fitcurves.knots_of(c)])
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        # A ratio of 1 or less is no tanh, and ends on one side of 0 leave no tanh across it.
        for bad in ("tanhratio 0 1 -2 0 1 4 -0.1 -1", "tanhratio 0 2.5 -2 0 1 4 -0.1 1"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape {bad} at knots\n")

    def test_a_parabola_below_a_tanh_a_power_onto_a_level_and_a_rounded_v(self):
        # Each formula at the knots against its values written out: the cubic ending on the parabola
        # 0.2 - 3x + 5x² at -6 is that parabola; the tanhs onto -3.05 at 6 and -0.9 at -6, whose k·6 is so
        # large that tanh(k·6) is 1 in doubles, are 0.2 - 0.5x - 0.25·tanh(10x) and 0.2 + 0.1x +
        # 0.5·tanh(3.8x); the power of slope 2 onto 5 at 6 has q = 2.5 and is flat beyond 6; the V's
        # branches meet at 0.4, 0.3 high.
        sides = "curve k\n  piecewise\n  range -6 7\n  breakpoints -3 -2 -1 0 2 2.5 4\n  tolerance 0.05\n"
        parabola_tanh = lambda x: 0.2 - 3 * x + 5 * x * x if x < 0 else 0.2 - 0.5 * x - 0.25 * math.tanh(10 * x)
        power = lambda x: (0.2 + 0.1 * x + 0.5 * math.tanh(3.8 * x) if x < 0 else
                           0.2 + 4.8 * (1 - (1 - min(x, 6) / 6) ** 2.5))
        v = lambda x: 0.3 - 0.2 + math.sqrt(0.04 + (1.5 * (x - 0.4)) ** 2) if x < 0.4 else \
            0.3 - 0.7 + math.sqrt(0.49 + (2.5 * (x - 0.4)) ** 2)
        cases = (("sides 0.2 -3 below cubic -6 198.2 -63 above tanh 6 -3.05 -0.5", parabola_tanh, "decreasing"),
                 ("sides 0.2 2 below tanh -6 -0.9 0.1 above power 6 5", power, "increasing"),
                 ("hyperbolas 0.4 0.3 0.2 1.5 0.7 2.5", v, None))
        for shape, formula, monotone in cases:
            with self.subTest(shape):
                head = sides + (f"  monotone {monotone}\n" if monotone else "")
                (c,) = curves_of(head + f"  shape {shape} at knots\n")
                self.assertEqual(c.points, [(x, float(f"{formula(x):.9g}")) for x in fitcurves.knots_of(c)])
                self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        # A power of a slope too shallow to reach its level with slope 0, a tanh from 0 that cannot reach
        # its end value with that slope, and a V without a rounding.
        for bad in ("sides 0.2 0.5 below tanh -6 -0.9 0.1 above power 6 5", "sides 0.2 -3 below cubic -6 198.2 -63 above tanh 6 -3.05 -3",
                    "hyperbolas 0.4 0.3 0 1.5 0.7 2.5"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(sides + f"  shape {bad} at knots\n")

    def test_exponential_bends_a_peak_and_a_skewed_tanh_step_meet_their_ends(self):
        # An exponential bend y0 + m·x + (m0 - m)·(1 - exp(-k·x)) / k on each side, written with its own m
        # and k: given only its end values and slopes, the shape finds the same curve.
        bend = lambda x, m, k: 0.1 + m * x + (-3 - m) * (1 - math.exp(-k * x)) / k
        slope = lambda x, m, k: m + (-3 - m) * math.exp(-k * x)
        below, above = (-0.05, -0.4), (-0.2, 0.5)
        ends = f"-6 {bend(-6, *below)!r} {slope(-6, *below)!r} 4 {bend(4, *above)!r} {slope(4, *above)!r}"
        head = "curve k\n  spline 11\n  range -6 4\n  below constant 0\n  above constant 0\n  tolerance 9\n"
        (c,) = curves_of(head + f"  shape expsides 0.1 -3 {ends} at knots\n")
        for x, y in c.points:
            self.assertAlmostEqual(y, bend(x, *(below if x < 0 else above)), places=7)
        # Below 0 a peak: slope -3 at 0, highest value 2 at -1 (slope 0 there), then onto 1.5 with slope 0.2
        # at -6; above 0 the same bend.
        f = lambda x: shape_at(f"peakexp -3 -1 2 -6 1.5 0.2 4 {bend(4, *above)!r} {slope(4, *above)!r}")(x)
        h = 1e-6
        for x, value, rise in ((0, 0, -3), (-1, 2, 0), (-6, 1.5, 0.2)):
            with self.subTest(peak_at=x):
                self.assertAlmostEqual(f(x), value, places=9)
                self.assertAlmostEqual((f(x + h) - f(x - h)) / (2 * h), rise, places=5)
        self.assertLess(max(f(-1 + d / 100) for d in range(-100, 101) if d), 2)
        # The tanh step: from 0.1 with slope -3 at 0 onto 1 with slope 0 at 8, about 3 with widths 1 and 2;
        # its value and slope hold at both ends, and its slope is continuous at the centre.
        step = shape_at("expskew 0.1 -3 -6 1.5 0.2 3 1 2 8 -20 0")
        for x, value, rise in ((0, 0.1, -3), (8, -20, 0)):
            with self.subTest(step_at=x):
                self.assertAlmostEqual(step(x), value, places=9)
                self.assertAlmostEqual((step(x + h) - step(x - h)) / (2 * h), rise, places=4)
        self.assertAlmostEqual((step(3) - step(3 - h)) / h, (step(3 + h) - step(3)) / h, places=3)
        self.assertEqual(step(-2), exp_reach(-2, 0.1, -3, -6, 1.5, 0.2))
        # No bend reaches an end value beyond the line of its slope at 0; a step centred beyond its end,
        # and a peak above 0, are refused.
        for bad in ("expsides 0.1 -3 -6 1.5 0.2 4 -40 -0.1", "expskew 0.1 -3 -6 1.5 0.2 9 1 2 8 -20 0",
                    "peakexp -3 1 2 -6 1.5 0.2 4 -2 -0.2"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape {bad} at knots\n")

    def test_two_soft_ramps_keep_their_level_and_slopes_far_from_their_corners(self):
        # 60 - 40·0.5·ln(1 + e^((x + 4) / 0.5)) + 30·0.5·ln(1 + e^((x - 4) / 0.5)) every 0.5 from 0: far
        # below -4 it is the level 60, between the corners it falls with slope -40, far above 4 with -10,
        # on the line -10·x - 220.
        head = "curve k\n  spline 41\n  range -10 10\n  below constant 60\n  above line -10 -220\n  tolerance 0.01\n"
        (c,) = curves_of(head + "  monotone decreasing\n  shape softramps 60 -40 -4 0.5 30 4 0.5 every 0.5 from 0\n")
        ramps = lambda x: 60 - 20 * math.log1p(math.exp((x + 4) / 0.5)) + 15 * math.log1p(math.exp((x - 4) / 0.5))
        self.assertEqual(c.points, [(-10 + 0.5 * k, float(f"{ramps(-10 + 0.5 * k):.9g}")) for k in range(41)])
        for x, level, slope in ((-10, 60, 0), (0, -100, -40), (10, -320, -10)):
            self.assertAlmostEqual(ramps(x), level, delta=0.01)
            self.assertAlmostEqual((ramps(x + 0.01) - ramps(x - 0.01)) / 0.02, slope, delta=0.05)
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        # Far out the exponent would overflow a double unless the formula keeps it below 0.
        self.assertAlmostEqual(shape_at("softramps 60 -40 -4 0.5 30 4 0.5")(2000.0), -20220)
        for bad in ("60 -40 -4 0 30 4 0.5", "60 -40 -4 0.5 30 4 -0.5"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape softramps {bad} every 0.5 from 0\n")

    def test_a_quintic_onto_a_flat_level_and_two_tanhs_on_a_line_share_their_slope_at_0(self):
        # Below 0 the quintic 0.1 - 2x + 1.5x² + d·x³ + e·x⁴ + f·x⁵ that settles on 4 at -2 (value, slope and
        # second derivative, by a linear solve here), then 4; from 0 the tanhs of slopes -1.5 and -0.45 at 0
        # on the line -0.05·x.
        y0, m0, c0, x1, y1 = 0.1, -2.0, 3.0, -2.0, 4.0
        rhs = [y1 - y0 - m0 * x1 - 0.5 * c0 * x1 * x1, -m0 - c0 * x1, -c0]
        rows = [[x1**3, x1**4, x1**5], [3 * x1**2, 4 * x1**3, 5 * x1**4], [6 * x1, 12 * x1**2, 20 * x1**3]]
        d, e, f = fitcurves.solve(rows, rhs)
        quintic = lambda x: y0 + m0 * x + 0.5 * c0 * x * x + d * x**3 + e * x**4 + f * x**5
        formula = lambda x: (4.0 if x <= x1 else quintic(x) if x < 0 else
                             0.1 - 0.05 * x - 1.5 * 0.5 * math.tanh(x / 0.5) - 0.45 * 1.5 * math.tanh(x / 1.5))
        head = "curve k\n  spline 21\n  range -4 6\n  below constant 4\n  above line -0.05 -1.32455\n  tolerance 0.01\n"
        (c,) = curves_of(head + "  shape sides 0.1 -2 below flat 3 -2 4 above tanhs -0.05 -1.5 0.5 1.5 at knots\n")
        self.assertEqual(len(c.points), 21)
        for x, y in c.points:
            self.assertAlmostEqual(y, formula(x), places=7)
        h = 1e-6
        for x, slope in ((x1 + h, 0.0), (-h, -2.0), (h, -2.0)):
            g = shape_at("sides 0.1 -2 below flat 3 -2 4 above tanhs -0.05 -1.5 0.5 1.5")
            self.assertAlmostEqual((g(x + h) - g(x - h)) / (2 * h), slope, places=4)
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        for bad in ("0.1 -2 below flat 3 2 4 above tanhs -0.05 -1.5 0.5 1.5",
                    "0.1 -2 below flat 3 -2 4 above tanhs -0.05 -1.5 0 1.5"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape sides {bad} at knots\n")

    def test_a_bump_on_a_tanh_and_a_peak_that_falls_onto_a_level_keep_the_ends_of_their_tanhs(self):
        h = 1e-6
        slope = lambda f, x: (f(x + h) - f(x - h)) / (2 * h)
        # The tanh from 0 (slope -4) onto the line of slope 0.5 through (-5, 10), with the bump 6·s³·(1 - s)²:
        # the value and slope at 0 and at -5 are the tanh's, and in between the bump adds exactly its term.
        bump = shape_at("sides 0 -4 below bump -5 10 0.5 6 3 2 above tanh 5 -12 0")
        tanh = shape_at("tanhonto 0 -4 -5 10 0.5 5 -12 0")
        for x in (0, -5, 5, -1e-3):
            with self.subTest(bump_at=x):
                self.assertAlmostEqual(bump(x), tanh(x), places=9)
                self.assertAlmostEqual(slope(bump, x), slope(tanh, x), places=5)
        self.assertAlmostEqual(slope(bump, 0), -4, places=5)
        self.assertAlmostEqual(bump(-2.5) - tanh(-2.5), 6 * 0.5**5, places=12)
        # The tanh (slope -12 at 0) onto the peak 9 at -3, then a fall of width 3 onto 7 at -10: it is
        # continuous at the peak, falls all the way down to 7 and never rises above the peak.
        peak = shape_at("sides 0 -12 below peakfall -3 9 3 -10 7 above tanh 10 -12 0")
        for x, value in ((0, 0), (-3, 9), (-10, 7), (10, -12)):
            with self.subTest(peak_at=x):
                self.assertAlmostEqual(peak(x), value, places=9)
        self.assertAlmostEqual(peak(-3 - h), 9, places=5)
        self.assertAlmostEqual(slope(peak, 0), -12, places=5)
        tail = [peak(-3 - k / 10) for k in range(71)]
        self.assertTrue(all(a > b for a, b in zip(tail, tail[1:])))
        self.assertLessEqual(max(peak(-k / 100) for k in range(1001)), 9)
        self.assertAlmostEqual(peak(-6) - 7, 2 * (math.exp(-1) - math.exp(-7 / 3)) / (1 - math.exp(-7 / 3)), places=12)
        head = "curve k\n  spline 41\n  range -10 10\n  below constant 7\n  above constant -12\n  tolerance 0.05\n"
        (c,) = curves_of(head + "  shape sides 0 -12 below peakfall -3 9 3 -10 7 above tanh 10 -12 0 at knots\n  point -3 9 stated\n")
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        # The bump lies below 0 and vanishes at both of its ends; the peak lies inside the negative side and
        # its fall has a width.
        for bad in ("sides 0 -4 below bump 5 10 0.5 6 3 2 above tanh 5 -12 0",
                    "sides 0 -4 below bump -5 10 0.5 6 1 2 above tanh 5 -12 0",
                    "sides 0 -4 below bump -5 10 0.5 6 3 1 above tanh 5 -12 0",
                    "sides 0 -12 below peakfall -12 9 3 -10 7 above tanh 10 -12 0",
                    "sides 0 -12 below peakfall -3 9 0 -10 7 above tanh 10 -12 0"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape {bad} at knots\n")

    def test_a_tanh_of_its_own_scale_and_width_on_each_side(self):
        # -25·tanh(x / 2) below 0 and -20·tanh(x / 1.5) from 0, at the knots of a piecewise curve: one
        # slope at 0 is not required, each side keeps its own.
        head = "curve k\n  piecewise\n  range -6 6\n  breakpoints -2.5 -1.6 -1.3 0 1.4 1.51 2\n  tolerance 1e-4\n"
        (c,) = curves_of(head + "  shape tanhwidths -25 2 -20 1.5 at knots to 6 places\n")
        expected = [(x, round(-25 * math.tanh(x / 2) if x < 0 else -20 * math.tanh(x / 1.5), 6))
                    for x in (-6, -2.5, -1.6, -1.3, 0, 1.4, 1.51, 2, 6)]
        self.assertEqual(sorted(c.points), expected)
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        with self.assertRaises(fitcurves.CurveError):
            curves_of(head + "  shape tanhwidths -25 0 -20 1.5 at knots\n")

    def test_a_power_falls_from_plus_to_minus_its_level_over_the_normalised_input(self):
        # 0.8·(0.995 - 1.99·((x + 1) / 2)^3): 0.796 at -1, -0.796 at 1, 0.8·(0.995 - 1.99 / 8) at 0, and
        # falling all the way; a power of 0 or below is refused.
        fall = shape_at("powerfall 0.8 0.995 3")
        for x, value in ((-1, 0.796), (1, -0.796), (0, 0.8 * (0.995 - 1.99 / 8))):
            with self.subTest(x=x):
                self.assertAlmostEqual(fall(x), value, places=12)
        values = [fall(-1 + k / 50) for k in range(101)]
        self.assertTrue(all(a > b for a, b in zip(values, values[1:])))
        head = "curve k\n  piecewise\n  range -1 1\n  breakpoints -0.75 -0.5 -0.25 0 0.25 0.5 0.7\n  scale 0.8\n"
        (c,) = curves_of(head + "  monotone decreasing\n  shape powerfall 0.8 0.995 3 at knots to 6 places\n")
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        with self.assertRaises(fitcurves.CurveError):
            curves_of(head + "  shape powerfall 0.8 0.995 0 at knots\n")

    def test_a_gain_at_0_fades_onto_a_line(self):
        # -35·x at 0, -7·x far out, half way through the fade's power at |x| = w (its added part there
        # is the gain's excess times w / 2^(q / p)), odd in x; a width, a power of 0 or below is refused.
        fade = shape_at("fadeline -35 -7 4 2 3")
        h = 1e-6
        self.assertAlmostEqual((fade(h) - fade(-h)) / (2 * h), -35, places=6)
        self.assertAlmostEqual((fade(1e4 + 1) - fade(1e4)), -7, places=6)
        self.assertAlmostEqual(fade(4), -28 - 28 * 4 / 2**1.5, places=12)
        self.assertEqual(fade(-2.5), -fade(2.5))
        values = [fade(-6 + k / 10) for k in range(121)]
        self.assertTrue(all(a > b for a, b in zip(values, values[1:])))
        head = ("curve k\n  piecewise\n  range -6 6\n  breakpoints -4 -2 -1 0 1 2 4\n  monotone decreasing\n"
                "  tolerance 1e-4\n")
        (c,) = curves_of(head + "  shape fadeline -35 -7 4 2 3 at knots to 6 places\n")
        self.assertEqual(sorted(c.points), [(x, round(fade(x), 6)) for x in (-6, -4, -2, -1, 0, 1, 2, 4, 6)])
        self.assertEqual(fitcurves.check(c, fitcurves.fit(c)), [])
        for bad in ("-35 -7 0 2 3", "-35 -7 4 0 3", "-35 -7 4 2 0"):
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape fadeline {bad} at knots\n")

    def test_a_cut_off_tail_alone_keeps_the_value_and_slope_at_0_and_reaches_its_end(self):
        # -4.621 and slope -0.17207 at 0, -0.04937 at -81.11295, the points of 'tailcubic' below 0.
        tail = shape_at("cutofftail -4.621 -0.17207 -81.11295 0.22196 -0.04937")
        h = 1e-6
        self.assertAlmostEqual(tail(0), -4.621, places=12)
        self.assertAlmostEqual((tail(h) - tail(-h)) / (2 * h), -0.17207, places=7)
        self.assertAlmostEqual(tail(-81.11295), -0.04937, places=12)
        head = "curve k\n  piecewise\n  range -81.11295 80\n  breakpoints -40 -20 0 20 52 56 60\n"
        (c,) = curves_of(head + "  shape cutofftail -4.621 -0.17207 -81.11295 0.22196 -0.04937 at x -40 -20 -0.5"
                                " to 5 places\n")
        self.assertEqual(sorted(c.points), [(-40, -0.94725), (-20, -2.15763), (-0.5, -4.53572)])
        below = shape_at("tailcubic -4.621 -0.17207 -81.11295 0.22196 -0.04937 80 -21 0")(-20)
        self.assertEqual(tail(-20), below)

    def test_each_side_takes_its_own_piece_and_a_line_that_names_none_is_refused(self):
        # A piece is checked on the side it draws even where no knot lies below 0 to sample it: the tanh
        # above 0 here cannot reach -3 from 0 with the slope -3 at 0, so the line is refused at the range end.
        head = "curve k\n  piecewise\n  range -6 7\n  breakpoints -3 -2 -1 0 2 2.5 4\n  tolerance 0.05\n"
        below = shape_at("cubicsides 0.2 -3 -6 198.2 -63 6 -3.05 -0.5")
        above = shape_at("tanhonto 0.2 -3 -6 -0.9 0.1 6 -3.05 -0.5")
        mixed = shape_at("sides 0.2 -3 below cubic -6 198.2 -63 above tanh 6 -3.05 -0.5")
        for x in (-6, -1.5, -1e-9, 0, 1e-9, 2.5, 7):
            with self.subTest(x=x):
                self.assertEqual(mixed(x), (below if x < 0 else above)(x))
        for bad in ("0.2 -3 below cubic -6 198.2 -63 above tanh 6 -3.05 -3",  # no such tanh above 0
                    "0.2 -3 below cubic -6 198.2 -63",                          # no piece above
                    "0.2 -3 above tanh 6 -3.05 -0.5 below cubic -6 198.2 -63",  # the sides swapped
                    "0.2 -3 below cubic -6 198.2 above tanh 6 -3.05 -0.5",      # a number short
                    "0.2 -3 below spline -6 198.2 -63 above tanh 6 -3.05 -0.5"):  # no such piece
            with self.subTest(bad), self.assertRaises(fitcurves.CurveError):
                curves_of(head + f"  shape sides {bad} at x -3 -1\n")

    def test_literals_read_back_as_the_same_float(self):
        for value in (0.1, -78.74644, 64.3223, 1e-10, 3.0, -0.0):
            text = fitcurves.literal(value)
            self.assertTrue(text.endswith("f"))
            self.assertEqual(fitcurves.f32(float(text[:-1])), fitcurves.f32(value))

    def test_a_float_step_crosses_zero(self):
        # A fitted row whose constant is exactly 0 is rounded over the floats on both sides of 0.
        tiny = 1.401298464324817e-45
        for value, steps, expected in ((0.0, -1, -tiny), (0.0, 1, tiny), (-tiny, 2, tiny), (-1.0, 1, -0.99999994),
                                       (1.0, -1, 0.99999994)):
            with self.subTest(value=value, steps=steps):
                self.assertEqual(fitcurves.f32_step(value, steps), fitcurves.f32(expected))


if __name__ == "__main__":
    unittest.main()
