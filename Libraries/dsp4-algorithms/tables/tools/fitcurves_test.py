#!/usr/bin/env python3
"""Cases for fitcurves.py: fitting, the checks against stated points, and the refusals of bad data."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fitcurves  # noqa: E402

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
        }
        for what, text in bad.items():
            with self.subTest(what), self.assertRaises(fitcurves.CurveError):
                curves_of(text)

    def test_literals_read_back_as_the_same_float(self):
        for value in (0.1, -78.74644, 64.3223, 1e-10, 3.0, -0.0):
            text = fitcurves.literal(value)
            self.assertTrue(text.endswith("f"))
            self.assertEqual(fitcurves.f32(float(text[:-1])), fitcurves.f32(value))


if __name__ == "__main__":
    unittest.main()
