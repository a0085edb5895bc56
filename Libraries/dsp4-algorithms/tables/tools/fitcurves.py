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
    below|above constant <c>          end row: the constant c
    below|above line <m> <b>          end row: m·x + b
    below|above row <a> <b> <c> <d>   end row: a·x³ + b·x² + c·x + d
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
                                      as taken:
                                        knee <g> <limit> <p>   g·x / (1 + |g·x / limit|^p)^(1/p), a
                                                               soft limit of small-signal gain g
                                        kneereach <g> <below> <above> <p> <x1> <x2>
                                                               the knee onto each side's own limit L
                                                               (below below 0, above from 0), plus
                                                               (L - knee(e))·(x / e)^4, e = x1 below
                                                               0 and x2 from 0: a knee that reaches
                                                               its limit at e
                                        kneeninety <g> <below> <above> <x90> <x1> <x2>
                                                               kneereach with p the one (at most 20)
                                                               at which the knee above 0 gives 90 %
                                                               of its limit at x90
                                        cubicsides <y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>
                                                               on each side of 0 the cubic y0 + m0·x
                                                               + a·x² + b·x³ that ends at (x1, y1)
                                                               with slope m1 (below 0) or at (x2, y2)
                                                               with slope m2 (from 0)
                                        tanhonto <y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>
                                                               on each side of 0, y0 + m·x + (y - y0
                                                               - m·xe)·tanh(k·x) / tanh(k·xe), with
                                                               (xe, y, m) = (x1, y1, m1) below 0 and
                                                               (x2, y2, m2) from 0, k the one that
                                                               gives it the slope m0 at 0: a tanh of
                                                               slope m0 that reaches the end value and
                                                               settles onto the slope m
                                        tanhcubic <y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>
                                                               below 0 the tanh of tanhonto, from 0
                                                               the cubic of cubicsides
                                        tailcubic <y0> <m0> <x1> <yc> <y1> <x2> <y2> <m2>
                                                               below 0, yc + (y0 - yc)·exp(k·x) +
                                                               a·x², k = m0 / (y0 - yc), a the one
                                                               that takes it to y1 at x1: a tail of
                                                               slope m0 at 0 down to the cut-off
                                                               level yc; from 0, the cubic of
                                                               cubicsides
                                        tailtanh <y0> <m0> <x1> <yc> <y1> <x2> <y2> <m2>
                                                               below 0 the tail of tailcubic, from 0
                                                               the tanh of tanhonto
                                        logcubic <m1> <m2> through <x1> <y1> <x2> <y2> ...
                                                               the shape-preserving cubic in ln|x|
                                                               through the points (|x| rising along
                                                               them): Hermite pieces whose inner
                                                               slopes are the weighted harmonic means
                                                               of the neighbouring secants (0 where
                                                               they differ in sign), its slopes dy/dx
                                                               m1 and m2 at the first and last point
                                        tanhrest <y0> <below> <above> through <x1> <y1>
                                                               y0 + (L - y0)·tanh(g·x / (L - y0)), L
                                                               the end value below 0 (below) or from
                                                               0 (above), g solved so that it passes
                                                               through (x1, y1): a tanh of gain g
                                                               from its rest value y0 onto each end
                                        tanhthrough <s> through <x1> <y1> <x2> <y2> <x3> <y3>
                                                               a + b·tanh((x - x0) / s), its a, b and
                                                               x0 solved so that it passes through the
                                                               three points
                                        tanhsides <g> <below> <above>
                                                               L·tanh(g·x / L), of small-signal gain
                                                               g, L the limit of |y| below 0 (below)
                                                               or from 0 (above)
                                        tanhreach <x1> <y1> <w1> <x2> <y2> <w2>
                                                               y1·tanh(x / w1) / tanh(x1 / w1) below 0,
                                                               y2·tanh(x / w2) / tanh(x2 / w2) from 0:
                                                               a tanh of width w on each side, scaled
                                                               to reach (x1, y1) and (x2, y2)
                                        logrise <xb> <yb> <s> to <x1> <y1>
                                                               yb + (y1 - yb)·ln(1 + d / s) / ln(1 +
                                                               |x1 - xb| / s), d the distance from xb
                                                               towards x1: a logarithmic rise from
                                                               (xb, yb) that reaches (x1, y1)
                                        logthrough <x1> <y1> <x2> <y2> ...
                                                               y straight in ln|x| from each point to
                                                               the next, |x| rising along them (the
                                                               outer pieces go on beyond them)
                                        railknee <k> <w1> <m1> <b1> <w2> <m2> <b2>
                                                               x between -k and k; below, -k + (l1(x)
                                                               + k)·tanh((-x - k) / w1), above, k +
                                                               (l2(x) - k)·tanh((x - k) / w2), l1 and
                                                               l2 the rails m·x + b: the identity
                                                               bending onto sloping rails
                                        kneeto <x0> <p> <below> <above>
                                                               x up to |x| = x0, then, with the sign of
                                                               x, x0 + A·s / (1 + s^p)^(1/p), s = (|x|
                                                               - x0) / A, A = the level (below or
                                                               above) - x0: the identity flattening
                                                               onto a level on each side
                                        quadbend <s> <k1> <y1> <k2> <y2>
                                                               s·x between -k1 and k2; beyond, a
                                                               quadratic that leaves with slope s and
                                                               meets the level y1 (below) or y2
                                                               (above) with slope 0, then the level
                                        bendto <x0> <x1> <y1>  x up to |x| = x0, then, with the sign of
                                                               x and w = |y1| - x0, x0 + w·tanh((|x| -
                                                               x0) / w) / tanh((|x1| - x0) / w): the
                                                               identity bending over to reach (x1, y1)
                                        asinhcubic <w> <m1> <m2> through <x1> <y1> <x2> <y2> ...
                                                               the cubic of logcubic in asinh(x / w)
                                                               in place of ln|x| (x rising along the
                                                               points, which may lie on both sides of
                                                               0), its slopes dy/dx m1 and m2 at the
                                                               first and last point
                                        cubicbend <s> <k1> <x1> <y1> <m1> <k2> <x2> <y2> <m2>
                                                               s·x between -k1 and k2; beyond, the
                                                               cubic that leaves it with its value and
                                                               slope s there and ends at (x1, y1) with
                                                               slope m1 (below) or at (x2, y2) with
                                                               slope m2 (above)
                                        sqrtcubic through <x1> <y1> <x2> <y2> ...
                                                               the shape-preserving cubic in sqrt(x)
                                                               through the points (x from 0 rising
                                                               along them): Hermite pieces whose inner
                                                               slopes are the weighted harmonic means
                                                               of the neighbouring secants (0 where
                                                               they differ in sign), its outer slopes
                                                               the outer secants; the first and last
                                                               values beyond the points
                                        tanhratio <y0> <r> <x1> <m1> <b1> <x2> <m2> <b2>
                                                               on each side of 0, m·x + b·tanh(k·x) /
                                                               tanh(k·xe) + y0·(1 - (x / xe)²), with
                                                               (xe, m, b) = (x1, m1, b1) below 0 and
                                                               (x2, m2, b2) from 0: the end line m·x +
                                                               b reached at xe by a tanh, plus the
                                                               value y0 at 0 fading out at xe; the k
                                                               of both sides give one slope at 0, r
                                                               times the secant b / xe of the tanh on
                                                               the side where that is the steeper
                                                               (added by m), the other side's tanh
                                                               more saturated at its end
                                        cubictanh <y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>
                                                               below 0 the cubic of cubicsides, from
                                                               0 the tanh of tanhonto
                                        hyperbolas <x0> <y0> <a1> <s1> <a2> <s2>
                                                               y0 - a + sqrt(a² + (s·(x - x0))²), with
                                                               (a, s) = (a1, s1) below x0 and (a2, s2)
                                                               from x0: a rounded V of least value y0
                                                               at x0, each branch of slope s far out,
                                                               rounded over a
                                        tanhpower <y0> <m0> <x1> <y1> <m1> <x2> <y2>
                                                               below 0 the tanh of tanhonto; from 0,
                                                               y0 + (y2 - y0)·(1 - (1 - x / x2)^q), q
                                                               = m0·x2 / (y2 - y0): a power of slope
                                                               m0 at 0 that reaches y2 at x2 level
                                        expsides <y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>
                                                               on each side of 0, y0 + m·x + (m0 -
                                                               m)·(1 - exp(-k·x)) / k, m and k the
                                                               ones that take it to the end value y
                                                               with the end slope m' at xe, (xe, y,
                                                               m') = (x1, y1, m1) below 0 and (x2, y2,
                                                               m2) from 0: an exponential bend from
                                                               the slope m0 at 0 onto the end line
                                        peakexp <m0> <xp> <yp> <x1> <y1> <m1> <x2> <y2> <m2>
                                                               below 0, the cubic m0·x + a·x² + b·x³
                                                               that peaks (slope 0) at (xp, yp), then
                                                               from xp the Hermite cubic onto (x1, y1)
                                                               with slope m1; from 0, the exponential
                                                               bend of expsides (y0 = 0) onto (x2, y2)
                                                               with slope m2
                                        expskew <y0> <m0> <x1> <y1> <m1> <c> <w1> <w2> <x2> <y2> <m2>
                                                               below 0, the exponential bend of
                                                               expsides onto (x1, y1) with slope m1;
                                                               from 0, yc + m·x + s·w·tanh((x - c) /
                                                               w) + q·(x / x2)^4, w = w1 below c and
                                                               w2 from c, yc, m, s and q the ones that
                                                               give it y0 and slope m0 at 0 and y2
                                                               and slope m2 at x2: a tanh step about
                                                               c, of its own width on each side of
                                                               it, on a line, bent onto its end
                                        peakskew <m0> <xp> <yp> <x1> <y1> <m1> <c> <w1> <w2> <x2> <y2> <m2>
                                                               below 0 the peak and the cubic onto
                                                               (x1, y1) of peakexp; from 0 the tanh
                                                               step of expskew (y0 = 0)
                                        tanhstep <a> <b> <x0> <s>
                                                               a + b·tanh((x - x0) / s)
                                        tanhfromrest <b> <x0> <s>
                                                               b·(tanh((x - x0) / s) - tanh(-x0 / s)):
                                                               the tanh less its value at rest, x = 0
                                        kneetanh <c> <x0> <p> <a> <w>
                                                               c·u / (1 + |u|^p)^(1/p) + a·w·tanh(x /
                                                               w), u = x / x0: a sharp knee of height
                                                               c over a tanh of slope a at 0
                                        polysoften <a1> <a2> <a3> from <xb> <b3> <b4> <b5> <b6>
                                                               a1·x + a2·x² + a3·x³, less b3·s³ +
                                                               b4·s⁴ + b5·s⁵ + b6·s⁶ beyond xb (s = x
                                                               - xb): a cubic that softens past xb
                                        tanhpast <s> <k> <a> <g>
                                                               s·x up to x = k, beyond s·k + a·tanh(g·(x
                                                               - k) / a): the line leaving k at the
                                                               slope g onto the level s·k + a
                                        hermite <x1> <y1> <m1> <x2> <y2> <m2>
                                                               the cubic with value y1 and slope m1
                                                               at x1, y2 and m2 at x2
                                        kneecubic <g> <c> <below> <above> <p>
                                                               u / (1 + |u / L|^p)^(1/p), u = g·x +
                                                               c·x³, L the limit below 0 (below) or
                                                               from 0 (above): the knee of a gain
                                                               that rises with the level
                                        softramps <y0> <s1> <c1> <w1> <s2> <c2> <w2>
                                                               y0 + s1·w1·ln(1 + exp((x - c1) / w1))
                                                               + s2·w2·ln(1 + exp((x - c2) / w2)):
                                                               the level y0 far below c1, taking the
                                                               slope s1 from about c1 (rounded over
                                                               w1 > 0) and s1 + s2 from about c2
                                                               (rounded over w2 > 0)
                                        flattanhs <y0> <m0> <c0> <x1> <y1> <m> <a1> <w1> <w2>
                                                               below 0, the quintic of value y0,
                                                               slope m0 and second derivative c0 at
                                                               0 that reaches y1 at x1 with slope and
                                                               second derivative 0, then y1 beyond
                                                               x1; from 0, y0 + m·x + a1·w1·tanh(x /
                                                               w1) + a2·w2·tanh(x / w2), a2 = m0 - m
                                                               - a1: two tanh terms on a line, of
                                                               slope m0 at 0
                                        tanhbump <y0> <m0> <x1> <y1> <m1> <c> <p> <q> <x2> <y2> <m2>
                                                               below 0 the tanh of tanhonto plus
                                                               c·s^p·(1 - s)^q, s = x / x1 (p, q >
                                                               1): a bump on the tanh that leaves its
                                                               value and slope at 0 and at x1 as they
                                                               are; from 0 the tanh of tanhonto
                                        peaktail <y0> <m0> <xp> <yp> <w> <x1> <y1> <x2> <y2> <m2>
                                                               below 0 down to xp the tanh of
                                                               tanhonto onto the peak (xp, yp) with
                                                               slope 0; below xp, y1 + (yp - y1)·(e^(-u
                                                               / w) - e^(-U / w)) / (1 - e^(-U / w)),
                                                               u = xp - x, U = xp - x1 (x1 < xp < 0):
                                                               a fall of width w from the peak that
                                                               settles onto y1 at x1; from 0 the tanh
                                                               of tanhonto
                                        tanhwidths <s1> <w1> <s2> <w2>
                                                               s1·tanh(x / w1) below 0, s2·tanh(x /
                                                               w2) from 0: a tanh of its own scale
                                                               and width on each side
                                        powerfall <f> <a> <p>  f·(a - 2a·((x + 1) / 2)^p) over x from
                                                               -1: from f·a at -1 down to -f·a at 1,
                                                               flat near -1 and falling ever faster
                                                               towards 1 (p > 1), or the other way
                                                               round (p < 1)
                                        fadeline <m0> <m> <w> <p> <q>
                                                               m·x + (m0 - m)·x / (1 + (|x| /
                                                               w)^p)^(q / p): a gain m0 at 0 whose
                                                               part above the slope m fades beyond
                                                               about |x| = w (w, p, q > 0, q > 1 for
                                                               a curve that settles onto the slope m)
                                        cutofftail <y0> <m0> <x1> <yc> <y1>
                                                               the tail of tailcubic alone, yc + (y0 -
                                                               yc)·exp(k·x) + a·x², k = m0 / (y0 -
                                                               yc), a the one that takes it to y1 at
                                                               x1: for a curve whose other side is
                                                               its own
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
        self.precision = "float"
        self.below = self.above = None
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
                elif word in ("below", "above"):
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
                    syntax, words = SHAPES[rest[0]][0].split(), rest[1:-2]
                    if syntax[-1] == "...":  # more points, in pairs
                        syntax = syntax[:-1]
                        syntax += ["<x>", "<y>"] * max(0, (len(words) - len(syntax)) // 2)
                    if len(words) != len(syntax) or any(w != s for w, s in zip(words, syntax) if s[0] != "<"):
                        curve.fail(f"a shape {rest[0]} is 'shape {rest[0]} {SHAPES[rest[0]][0]} at knots', "
                                   f"not {line!r}")
                    numbers = [float(w) for w, s in zip(words, syntax) if s[0] == "<"]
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


def knee(x, g, limit, p):
    return g * x / (1.0 + abs(g * x / limit) ** p) ** (1.0 / p)


def knee_reach(x, g, below, above, p, x1, x2):
    limit, end = (below, x1) if x < 0.0 else (above, x2)
    return knee(x, g, limit, p) + (limit - knee(end, g, limit, p)) * (x / end) ** 4


def knee_ninety(x, g, below, above, x90, x1, x2):
    """The knee's value at x90 falls as p falls: p is found by bisection between 0.1 and 20."""
    lo, hi = 0.1, 20.0
    if knee(x90, g, above, hi) / above < 0.9:
        p = hi
    elif knee(x90, g, above, lo) / above > 0.9:
        raise CurveError("no power of at most 20 gives 90 % of the limit there")
    else:
        while True:
            p = 0.5 * (lo + hi)
            if p in (lo, hi):
                break
            lo, hi = (lo, p) if knee(x90, g, above, p) / above > 0.9 else (p, hi)
    return knee_reach(x, g, below, above, p, x1, x2)


def end_cubic(x, y0, m0, x1, y1, m1):
    """y0 + m0·x + a·x² + b·x³ with value y1 and slope m1 at x1: a and b from those two conditions."""
    rise, turn = y1 - y0 - m0 * x1, m1 - m0
    b = (turn * x1 - 2.0 * rise) / x1**3
    a = (rise - b * x1**3) / (x1 * x1)
    return y0 + m0 * x + a * x * x + b * x**3


def cubic_sides(x, y0, m0, x1, y1, m1, x2, y2, m2):
    return end_cubic(x, y0, m0, x1, y1, m1) if x < 0.0 else end_cubic(x, y0, m0, x2, y2, m2)


def tanh_onto(x, y0, m0, xe, ye, m):
    """y0 + m·x + span·tanh(k·x) / tanh(k·xe), span = ye - y0 - m·xe: its slope at 0 is m + span·k /
    tanh(k·xe), which runs from m + span / xe upwards in |k|, so k, of the sign of (m0 - m) / span, is
    found by bisection."""
    span, rise = ye - y0 - m * xe, m0 - m
    if span == 0.0 or not rise * xe / span > 1.0:
        raise CurveError("no tanh of that slope at 0 reaches the end value")
    slope = lambda k: span * k / math.tanh(k * xe)
    lo, hi = 0.0, math.copysign(1.0, rise / span) / abs(xe)
    while abs(slope(hi)) < abs(rise):
        lo, hi = hi, 2.0 * hi
    while True:
        k = 0.5 * (lo + hi)
        if k in (lo, hi):
            break
        lo, hi = (k, hi) if abs(slope(k)) < abs(rise) else (lo, k)
    return y0 + m * x + span * math.tanh(k * x) / math.tanh(k * xe)


def tanh_onto_sides(x, y0, m0, x1, y1, m1, x2, y2, m2):
    return tanh_onto(x, y0, m0, x1, y1, m1) if x < 0.0 else tanh_onto(x, y0, m0, x2, y2, m2)


def tanh_cubic(x, y0, m0, x1, y1, m1, x2, y2, m2):
    return tanh_onto(x, y0, m0, x1, y1, m1) if x < 0.0 else end_cubic(x, y0, m0, x2, y2, m2)


def tail_cubic(x, y0, m0, x1, yc, y1, x2, y2, m2):
    return end_cubic(x, y0, m0, x2, y2, m2) if x >= 0.0 else cut_off_tail(x, y0, m0, x1, yc, y1)


def tail_tanh(x, y0, m0, x1, yc, y1, x2, y2, m2):
    return tanh_onto(x, y0, m0, x2, y2, m2) if x >= 0.0 else cut_off_tail(x, y0, m0, x1, yc, y1)


def cut_off_tail(x, y0, m0, x1, yc, y1):
    span = y0 - yc
    tail = lambda at: yc + span * math.exp(m0 / span * at)
    return tail(x) + (y1 - tail(x1)) * (x / x1) ** 2


def log_cubic(x, m1, m2, *numbers):
    xs, ys = numbers[::2], numbers[1::2]
    us = [math.log(abs(v)) for v in xs]
    secants = [(ys[i + 1] - ys[i]) / (us[i + 1] - us[i]) for i in range(len(us) - 1)]
    slopes = [m1 * xs[0]] + [0.0] * (len(us) - 2) + [m2 * xs[-1]]  # dy/du = x·dy/dx
    for i in range(1, len(us) - 1):
        h0, h1 = us[i] - us[i - 1], us[i + 1] - us[i]
        if secants[i - 1] * secants[i] > 0.0:
            w0, w1 = 2.0 * h1 + h0, h1 + 2.0 * h0
            slopes[i] = (w0 + w1) / (w0 / secants[i - 1] + w1 / secants[i])
    u = math.log(abs(x))
    i = next((i for i in range(len(us) - 2) if u <= us[i + 1]), len(us) - 2)
    h = us[i + 1] - us[i]
    t = (u - us[i]) / h
    return ((2 * t**3 - 3 * t**2 + 1) * ys[i] + (t**3 - 2 * t**2 + t) * h * slopes[i]
            + (-2 * t**3 + 3 * t**2) * ys[i + 1] + (t**3 - t**2) * h * slopes[i + 1])


def tanh_rest(x, y0, below, above, x1, y1):
    """For x1 on one side of 0, the gain is found by bisection: the value at x1 runs monotonically with
    it from y0 towards that side's end value."""
    def at(g, x):
        limit = (below if x < 0.0 else above) - y0
        return y0 + limit * math.tanh(g * x / limit)

    span = abs((below if x1 < 0.0 else above) - y0)
    lo, hi = -1e6 / abs(x1), 1e6 / abs(x1)
    if not min(at(lo, x1), at(hi, x1)) < y1 < max(at(lo, x1), at(hi, x1)) or not abs(y1 - y0) < span:
        raise CurveError("no gain takes it through the point")
    rising = at(hi, x1) > at(lo, x1)
    while True:
        g = 0.5 * (lo + hi)
        if g in (lo, hi):
            break
        lo, hi = (g, hi) if (at(g, x1) < y1) == rising else (lo, g)
    return at(lo, x)


def tanh_through(x, s, x1, y1, x2, y2, x3, y3):
    """a + b·tanh((x - x0) / s) through (x1, y1), (x2, y2) and (x3, y3): for a given x0, a and b follow
    from the first two points; x0 is the root, found by bisection, at which the third is met too."""
    def ab(x0):
        t1, t2 = math.tanh((x1 - x0) / s), math.tanh((x2 - x0) / s)
        b = (y1 - y2) / (t1 - t2)
        return y1 - b * t1, b

    def miss(x0):
        a, b = ab(x0)
        return a + b * math.tanh((x3 - x0) / s) - y3

    # The root lies where the bend sits among the points: look for a sign change over a span well
    # beyond them, then halve the bracket to the last bit.
    lo, hi = min(x1, x2, x3) - 8.0 * s, max(x1, x2, x3) + 8.0 * s
    grid = [lo + (hi - lo) * k / 512 for k in range(513)]
    brackets = [(a, b) for a, b in zip(grid, grid[1:]) if (miss(a) < 0.0) != (miss(b) < 0.0)]
    if len(brackets) != 1:
        raise CurveError("no single bend passes through the three points")
    a, b = brackets[0]
    while True:
        m = 0.5 * (a + b)
        if m in (a, b):
            break
        a, b = (m, b) if (miss(a) < 0.0) == (miss(m) < 0.0) else (a, m)
    offset, gain = ab(a)
    return offset + gain * math.tanh((x - a) / s)


def tanh_sides(x, g, below, above):
    limit = below if x < 0.0 else above
    return limit * math.tanh(g * x / limit)


def tanh_reach(x, x1, y1, w1, x2, y2, w2):
    if x < 0.0:
        return y1 * math.tanh(x / w1) / math.tanh(x1 / w1)
    return y2 * math.tanh(x / w2) / math.tanh(x2 / w2)


def log_through(x, *numbers):
    points = list(zip(numbers[::2], numbers[1::2]))
    k = next((k for k in range(1, len(points) - 1) if abs(x) <= abs(points[k][0])), len(points) - 1)
    (xa, ya), (xb, yb) = points[k - 1], points[k]
    return ya + (yb - ya) * math.log(abs(x / xa)) / math.log(abs(xb / xa))


def rail_knee(x, k, w1, m1, b1, w2, m2, b2):
    if x < -k:
        return -k + (m1 * x + b1 + k) * math.tanh((-x - k) / w1)
    if x > k:
        return k + (m2 * x + b2 - k) * math.tanh((x - k) / w2)
    return x


def knee_to(x, x0, p, below, above):
    if abs(x) <= x0:
        return x
    a = (below if x < 0.0 else above) - x0
    s = (abs(x) - x0) / a
    return math.copysign(x0 + a * s / (1.0 + s**p) ** (1.0 / p), x)


def quad_bend(x, s, k1, y1, k2, y2):
    if -k1 <= x <= k2:
        return s * x
    start, level, d = (-s * k1, y1, -k1 - x) if x < -k1 else (s * k2, y2, x - k2)
    height = abs(level - start)  # the bend covers twice its height
    if d >= 2.0 * height:
        return level
    return start + math.copysign(d - d * d / (4.0 * height), level - start)


def bend_to(x, x0, x1, y1):
    if abs(x) <= x0:
        return x
    w = abs(y1) - x0
    return math.copysign(x0 + w * math.tanh((abs(x) - x0) / w) / math.tanh((abs(x1) - x0) / w), x)


def log_rise(x, xb, yb, s, x1, y1):
    towards = math.copysign(1.0, x1 - xb)  # the distance from xb counts towards x1
    return yb + (y1 - yb) * math.log1p(towards * (x - xb) / s) / math.log1p(abs(x1 - xb) / s)


def asinh_cubic(x, w, m1, m2, *numbers):
    """The shape-preserving cubic of log_cubic, in u = asinh(x / w) (nearly x / w inside |x| < w, nearly
    ln |2x / w| far out), so that it runs through 0; x rising along the points. dy/du = dy/dx · dx/du, and
    dx/du = w·cosh(u) = sqrt(w² + x²)."""
    xs, ys = numbers[::2], numbers[1::2]
    if not w > 0.0 or any(not a < b for a, b in zip(xs, xs[1:])):
        raise CurveError("asinhcubic takes a width w > 0 and points of rising x")
    us = [math.asinh(v / w) for v in xs]
    secants = [(ys[i + 1] - ys[i]) / (us[i + 1] - us[i]) for i in range(len(us) - 1)]
    slopes = [m1 * math.hypot(w, xs[0])] + [0.0] * (len(us) - 2) + [m2 * math.hypot(w, xs[-1])]
    for i in range(1, len(us) - 1):
        h0, h1 = us[i] - us[i - 1], us[i + 1] - us[i]
        if secants[i - 1] * secants[i] > 0.0:
            w0, w1 = 2.0 * h1 + h0, h1 + 2.0 * h0
            slopes[i] = (w0 + w1) / (w0 / secants[i - 1] + w1 / secants[i])
    u = math.asinh(x / w)
    i = next((i for i in range(len(us) - 2) if u <= us[i + 1]), len(us) - 2)
    h = us[i + 1] - us[i]
    t = (u - us[i]) / h
    return ((2 * t**3 - 3 * t**2 + 1) * ys[i] + (t**3 - 2 * t**2 + t) * h * slopes[i]
            + (-2 * t**3 + 3 * t**2) * ys[i + 1] + (t**3 - t**2) * h * slopes[i + 1])


def cubic_bend(x, s, k1, x1, y1, m1, k2, x2, y2, m2):
    """s·x between -k1 and k2; beyond, the cubic that leaves it with its value and slope s and ends at
    (x1, y1) with slope m1 (below) or at (x2, y2) with slope m2 (above), going on past that end."""
    if x < -k1:
        return end_cubic(x + k1, -s * k1, s, x1 + k1, y1, m1)
    if x > k2:
        return end_cubic(x - k2, s * k2, s, x2 - k2, y2, m2)
    return s * x

def sqrt_cubic(x, *numbers):
    xs, ys = numbers[::2], numbers[1::2]
    if len(xs) < 2 or xs[0] < 0.0 or any(not a < b for a, b in zip(xs, xs[1:])):
        raise CurveError("a cubic in sqrt(x) runs through points from x = 0 on, x rising")
    if x <= xs[0]:
        return ys[0]
    if x >= xs[-1]:
        return ys[-1]
    us = [math.sqrt(v) for v in xs]
    secants = [(ys[i + 1] - ys[i]) / (us[i + 1] - us[i]) for i in range(len(us) - 1)]
    slopes = [secants[0]] + [0.0] * (len(us) - 2) + [secants[-1]]
    for i in range(1, len(us) - 1):
        h0, h1 = us[i] - us[i - 1], us[i + 1] - us[i]
        if secants[i - 1] * secants[i] > 0.0:
            w0, w1 = 2.0 * h1 + h0, h1 + 2.0 * h0
            slopes[i] = (w0 + w1) / (w0 / secants[i - 1] + w1 / secants[i])
    u = math.sqrt(x)
    i = next(i for i in range(len(us) - 1) if u <= us[i + 1])
    h = us[i + 1] - us[i]
    t = (u - us[i]) / h
    return ((2 * t**3 - 3 * t**2 + 1) * ys[i] + (t**3 - 2 * t**2 + t) * h * slopes[i]
            + (-2 * t**3 + 3 * t**2) * ys[i + 1] + (t**3 - t**2) * h * slopes[i + 1])


def tanh_ratio(x, y0, r, x1, m1, b1, x2, m2, b2):
    """b·tanh(k·x) / tanh(k·xe) has the slope b·k / tanh(k·xe) at 0, which runs from b / xe upwards in
    |k|: k is found by bisection for the shared slope, at least r times the secant on either side."""
    if not (x1 < 0.0 < x2 and b1 * b2 < 0.0 and r > 1.0):
        raise CurveError("each side's tanh runs from 0 onto an end line across 0, r above 1")
    slope = max((m1 + r * b1 / x1, m2 + r * b2 / x2), key=abs)
    if not min((slope - m1) * x1 / b1, (slope - m2) * x2 / b2) > 1.0:
        raise CurveError("no tanh of the shared slope at 0 reaches its end line on both sides")
    xe, m, b = (x1, m1, b1) if x < 0.0 else (x2, m2, b2)
    rise = slope - m
    at_zero = lambda k: b * k / math.tanh(k * xe)
    lo, hi = 0.0, 1.0 / abs(xe)
    while abs(at_zero(hi)) < abs(rise):
        lo, hi = hi, 2.0 * hi
    while True:
        k = 0.5 * (lo + hi)
        if k in (lo, hi):
            break
        lo, hi = (k, hi) if abs(at_zero(k)) < abs(rise) else (lo, k)
    return m * x + b * math.tanh(k * x) / math.tanh(k * xe) + y0 * (1.0 - (x / xe) ** 2)


def cubic_tanh(x, y0, m0, x1, y1, m1, x2, y2, m2):
    above = tanh_onto(max(x, 0.0), y0, m0, x2, y2, m2)  # refuses a tanh that cannot be, whatever x
    return end_cubic(x, y0, m0, x1, y1, m1) if x < 0.0 else above


def hyperbolas(x, x0, y0, a1, s1, a2, s2):
    if not min(a1, s1, a2, s2) > 0.0:
        raise CurveError("each branch of the V has a rounding a > 0 and a slope s > 0")
    a, s = (a1, s1) if x < x0 else (a2, s2)
    return y0 - a + math.sqrt(a * a + (s * (x - x0)) ** 2)


def tanh_power(x, y0, m0, x1, y1, m1, x2, y2):
    q = m0 * x2 / (y2 - y0) if y2 != y0 else 0.0
    if not (x2 > 0.0 and q > 1.0):
        raise CurveError("no power of that slope at 0 reaches its end level with slope 0")
    if x < 0.0:
        return tanh_onto(x, y0, m0, x1, y1, m1)
    return y0 + (y2 - y0) * (1.0 - (1.0 - min(x, x2) / x2) ** q)


def exp_reach(x, y0, m0, xe, ye, me):
    """y0 + m·x + (m0 - m)·(1 - e^(-k·x)) / k with value ye and slope me at xe: for a given k the slope
    condition gives m = (me - m0·E) / (1 - E), E = e^(-k·xe); k, of the sign of xe, is the root of the
    value condition, bracketed on a geometric grid and halved to the last bit."""
    def line(k):
        e = math.exp(-k * xe)
        return (me - m0 * e) / (1.0 - e)

    def miss(k):
        m = line(k)
        return y0 + m * xe + (m0 - m) * (1.0 - math.exp(-k * xe)) / k - ye

    grid = [math.copysign(1e-4 * 1.05**n, xe) / abs(xe) for n in range(400)]
    try:
        brackets = [(a, b) for a, b in zip(grid, grid[1:]) if (miss(a) < 0.0) != (miss(b) < 0.0)]
    except OverflowError:
        brackets = []
    if len(brackets) != 1:
        raise CurveError("no single exponential bend from the slope at 0 meets the end value and slope")
    a, b = brackets[0]
    while True:
        k = 0.5 * (a + b)
        if k in (a, b):
            break
        a, b = (k, b) if (miss(a) < 0.0) == (miss(k) < 0.0) else (a, k)
    m = line(a)
    return y0 + m * x + (m0 - m) * (1.0 - math.exp(-a * x)) / a


def exp_sides(x, y0, m0, x1, y1, m1, x2, y2, m2):
    below, above = exp_reach(x, y0, m0, x1, y1, m1), exp_reach(x, y0, m0, x2, y2, m2)  # each side must be
    return below if x < 0.0 else above


def peak_exp(x, m0, xp, yp, x1, y1, m1, x2, y2, m2):
    if not x1 < xp < 0.0:
        raise CurveError("the peak lies between the low end and 0")
    exp_reach(x2, 0.0, m0, x2, y2, m2)  # refuses a bend that cannot be, whatever x
    if x >= 0.0:
        return exp_reach(x, 0.0, m0, x2, y2, m2)
    return peak_cubics(x, m0, xp, yp, x1, y1, m1)


def peak_cubics(x, m0, xp, yp, x1, y1, m1):
    if x >= xp:
        return end_cubic(x, 0.0, m0, xp, yp, 0.0)
    h = x1 - xp
    t = (x - xp) / h
    return (2 * t**3 - 3 * t**2 + 1) * yp + (-2 * t**3 + 3 * t**2) * y1 + (t**3 - t**2) * h * m1


def skew_tanh(x, y0, m0, c, w1, w2, xe, ye, me):
    """yc + m·x + s·g(x) + q·(x / xe)^4, g(x) = w·tanh((x - c) / w) with w = w1 below c and w2 from c
    (one slope s at c, so the step is smooth there): its four terms are linear in yc, m, s and q, solved
    from the value and slope at 0 and at xe."""
    if not (xe > 0.0 and 0.0 < c < xe and w1 > 0.0 and w2 > 0.0):
        raise CurveError("a tanh step lies between 0 and its end, of widths above 0")
    g = lambda v: w1 * math.tanh((v - c) / w1) if v < c else w2 * math.tanh((v - c) / w2)
    dg = lambda v: 1.0 / math.cosh((v - c) / w1) ** 2 if v < c else 1.0 / math.cosh((v - c) / w2) ** 2
    yc, m, s, q = solve([[1.0, 0.0, g(0.0), 0.0], [0.0, 1.0, dg(0.0), 0.0], [1.0, xe, g(xe), 1.0],
                         [0.0, 1.0, dg(xe), 4.0 / xe]], [y0, m0, ye, me])
    return yc + m * x + s * g(x) + q * (x / xe) ** 4


def exp_skew(x, y0, m0, x1, y1, m1, c, w1, w2, x2, y2, m2):
    skew_tanh(0.0, y0, m0, c, w1, w2, x2, y2, m2)  # refuses a step that cannot be, whatever x
    return exp_reach(x, y0, m0, x1, y1, m1) if x < 0.0 else skew_tanh(x, y0, m0, c, w1, w2, x2, y2, m2)


def peak_skew(x, m0, xp, yp, x1, y1, m1, c, w1, w2, x2, y2, m2):
    if not x1 < xp < 0.0:
        raise CurveError("the peak lies between the low end and 0")
    skew_tanh(0.0, 0.0, m0, c, w1, w2, x2, y2, m2)
    return peak_cubics(x, m0, xp, yp, x1, y1, m1) if x < 0.0 else skew_tanh(x, 0.0, m0, c, w1, w2, x2, y2, m2)


def soft_ramps(x, y0, s1, c1, w1, s2, c2, w2):
    if not min(w1, w2) > 0.0:
        raise CurveError("each ramp is rounded over a width w > 0")
    softplus = lambda z: max(z, 0.0) + math.log1p(math.exp(-abs(z)))
    return y0 + s1 * w1 * softplus((x - c1) / w1) + s2 * w2 * softplus((x - c2) / w2)


def flat_tanhs(x, y0, m0, c0, x1, y1, m, a1, w1, w2):
    if not (x1 < 0.0 and min(w1, w2) > 0.0):
        raise CurveError("the flat level starts below 0 and each tanh has a width w > 0")
    if x >= 0.0:
        a2 = m0 - m - a1
        return y0 + m * x + a1 * w1 * math.tanh(x / w1) + a2 * w2 * math.tanh(x / w2)
    if x <= x1:
        return y1
    # y0 + m0·x + c0·x²/2 + d·x³ + e·x⁴ + f·x⁵ with value y1, slope 0 and second derivative 0 at x1:
    # in u = x / x1 the three conditions on (d, e, f)·x1³ are solved in closed form.
    r0 = (y1 - y0 - m0 * x1 - 0.5 * c0 * x1 * x1) / x1**3
    r1 = (-m0 - c0 * x1) / x1**2
    r2 = -c0 / x1
    d = 10.0 * r0 - 4.0 * r1 + 0.5 * r2
    e = -15.0 * r0 + 7.0 * r1 - r2
    f = 6.0 * r0 - 3.0 * r1 + 0.5 * r2
    u = x / x1
    return y0 + m0 * x + 0.5 * c0 * x * x + x1**3 * (d * u**3 + e * u**4 + f * u**5)


# A formula's name -> the words after its name (<number>, a word as written, or '...' for more <x> <y> pairs)
# and the formula at x.
SHAPES = {"knee": ("<g> <limit> <p>", knee),
          "kneereach": ("<g> <below> <above> <p> <x1> <x2>", knee_reach),
          "kneeninety": ("<g> <below> <above> <x90> <x1> <x2>", knee_ninety),
          "tanhthrough": ("<s> through <x1> <y1> <x2> <y2> <x3> <y3>", tanh_through),
          "cubicsides": ("<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>", cubic_sides),
          "tanhonto": ("<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>", tanh_onto_sides),
          "tanhcubic": ("<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>", tanh_cubic),
          "tailcubic": ("<y0> <m0> <x1> <yc> <y1> <x2> <y2> <m2>", tail_cubic),
          "tailtanh": ("<y0> <m0> <x1> <yc> <y1> <x2> <y2> <m2>", tail_tanh),
          "logcubic": ("<m1> <m2> through <x1> <y1> <x2> <y2> ...", log_cubic),
          "tanhrest": ("<y0> <below> <above> through <x1> <y1>", tanh_rest),
          "tanhsides": ("<g> <below> <above>", tanh_sides),
          "tanhreach": ("<x1> <y1> <w1> <x2> <y2> <w2>", tanh_reach),
          "logrise": ("<xb> <yb> <s> to <x1> <y1>", log_rise),
          "logthrough": ("<x1> <y1> <x2> <y2> ...", log_through),
          "railknee": ("<k> <w1> <m1> <b1> <w2> <m2> <b2>", rail_knee),
          "kneeto": ("<x0> <p> <below> <above>", knee_to),
          "quadbend": ("<s> <k1> <y1> <k2> <y2>", quad_bend),
          "bendto": ("<x0> <x1> <y1>", bend_to)}
SHAPES.update({"asinhcubic": ("<w> <m1> <m2> through <x1> <y1> <x2> <y2> ...", asinh_cubic),
               "cubicbend": ("<s> <k1> <x1> <y1> <m1> <k2> <x2> <y2> <m2>", cubic_bend)})
SHAPES.update({"sqrtcubic": ("through <x1> <y1> <x2> <y2> ...", sqrt_cubic),
               "tanhratio": ("<y0> <r> <x1> <m1> <b1> <x2> <m2> <b2>", tanh_ratio),
               "cubictanh": ("<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>", cubic_tanh),
               "hyperbolas": ("<x0> <y0> <a1> <s1> <a2> <s2>", hyperbolas),
               "tanhpower": ("<y0> <m0> <x1> <y1> <m1> <x2> <y2>", tanh_power),
               "expsides": ("<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>", exp_sides),
               "peakexp": ("<m0> <xp> <yp> <x1> <y1> <m1> <x2> <y2> <m2>", peak_exp),
               "expskew": ("<y0> <m0> <x1> <y1> <m1> <c> <w1> <w2> <x2> <y2> <m2>", exp_skew),
               "peakskew": ("<m0> <xp> <yp> <x1> <y1> <m1> <c> <w1> <w2> <x2> <y2> <m2>", peak_skew)})
SHAPES.update({"softramps": ("<y0> <s1> <c1> <w1> <s2> <c2> <w2>", soft_ramps),
               "flattanhs": ("<y0> <m0> <c0> <x1> <y1> <m> <a1> <w1> <w2>", flat_tanhs)})


def tanh_step(x, a, b, x0, s):
    return a + b * math.tanh((x - x0) / s)


def tanh_from_rest(x, b, x0, s):
    """b·tanh((x - x0) / s) less its value at rest (x = 0): a tanh through 0."""
    return b * (math.tanh((x - x0) / s) - math.tanh(-x0 / s))


def knee_tanh(x, c, x0, p, a, w):
    u = x / x0
    return c * u / (1.0 + abs(u) ** p) ** (1.0 / p) + a * w * math.tanh(x / w)


def poly_soften(x, a1, a2, a3, xb, b3, b4, b5, b6):
    y = a1 * x + a2 * x**2 + a3 * x**3
    if x > xb:
        s = x - xb
        y -= b3 * s**3 + b4 * s**4 + b5 * s**5 + b6 * s**6
    return y


def tanh_past(x, s, k, a, g):
    if x <= k:
        return s * x
    return s * k + a * math.tanh(g * (x - k) / a)


def hermite(x, x1, y1, m1, x2, y2, m2):
    h = x2 - x1
    t = (x - x1) / h
    return ((2 * t**3 - 3 * t**2 + 1) * y1 + (t**3 - 2 * t**2 + t) * h * m1
            + (-2 * t**3 + 3 * t**2) * y2 + (t**3 - t**2) * h * m2)


def knee_cubic(x, g, c, below, above, p):
    u = g * x + c * x**3
    limit = below if x < 0.0 else above
    return u / (1.0 + abs(u / limit) ** p) ** (1.0 / p)


SHAPES.update({"tanhstep": ("<a> <b> <x0> <s>", tanh_step),
               "tanhfromrest": ("<b> <x0> <s>", tanh_from_rest),
               "kneetanh": ("<c> <x0> <p> <a> <w>", knee_tanh),
               "polysoften": ("<a1> <a2> <a3> from <xb> <b3> <b4> <b5> <b6>", poly_soften),
               "tanhpast": ("<s> <k> <a> <g>", tanh_past),
               "hermite": ("<x1> <y1> <m1> <x2> <y2> <m2>", hermite),
               "kneecubic": ("<g> <c> <below> <above> <p>", knee_cubic)})


def tanh_bump(x, y0, m0, x1, y1, m1, c, p, q, x2, y2, m2):
    if not (x1 < 0.0 and p > 1.0 and q > 1.0):
        raise CurveError("the bump lies below 0, with powers p, q > 1")
    if x >= 0.0:
        return tanh_onto(x, y0, m0, x2, y2, m2)
    s = x / x1
    return tanh_onto(x, y0, m0, x1, y1, m1) + c * s**p * max(1.0 - s, 0.0) ** q


def peak_tail(x, y0, m0, xp, yp, w, x1, y1, x2, y2, m2):
    if not (x1 < xp < 0.0 and w > 0.0):
        raise CurveError("the peak lies between the range end and 0, the fall has a width w > 0")
    if x >= 0.0:
        return tanh_onto(x, y0, m0, x2, y2, m2)
    if x >= xp:
        return tanh_onto(x, y0, m0, xp, yp, 0.0)
    rest = math.exp(-(xp - x1) / w)
    return y1 + (yp - y1) * (math.exp(-(xp - x) / w) - rest) / (1.0 - rest)


def tanh_widths(x, s1, w1, s2, w2):
    if not min(w1, w2) > 0.0:
        raise CurveError("each side's tanh has a width w > 0")
    return s1 * math.tanh(x / w1) if x < 0.0 else s2 * math.tanh(x / w2)


def power_fall(x, f, a, p):
    if not (p > 0.0 and x >= -1.0):
        raise CurveError("the power p is above 0 and the input runs from -1")
    return f * (a - 2.0 * a * ((x + 1.0) / 2.0) ** p)


SHAPES.update({"tanhbump": ("<y0> <m0> <x1> <y1> <m1> <c> <p> <q> <x2> <y2> <m2>", tanh_bump),
               "peaktail": ("<y0> <m0> <xp> <yp> <w> <x1> <y1> <x2> <y2> <m2>", peak_tail),
               "tanhwidths": ("<s1> <w1> <s2> <w2>", tanh_widths),
               "powerfall": ("<f> <a> <p>", power_fall)})


def fade_line(x, m0, m, w, p, q):
    if not min(w, p, q) > 0.0:
        raise CurveError("the fade's width w and powers p and q are above 0")
    return m * x + (m0 - m) * x / (1.0 + (abs(x) / w) ** p) ** (q / p)


SHAPES.update({"fadeline": ("<m0> <m> <w> <p> <q>", fade_line),
               "cutofftail": ("<y0> <m0> <x1> <yc> <y1>", cut_off_tail)})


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
        formula = SHAPES[name][1]
        try:
            formula(c.lo, *numbers)
        except (CurveError, ArithmeticError) as error:
            c.fail(f"shape {name}: {error}")
        written = {x for x, _ in c.points}
        for x in knots:
            at = float(f"{x:{formats[0]}}")
            # The knots of the fit and of the sampling are the same up to the last bit of their sums.
            if at in written or x in written:
                continue
            if not any(abs(x - h) <= 1e-12 * (c.hi - c.lo) for h in held):
                y = formula(at if rounded else x, *numbers)
                c.points.append((at, float(f"{y:{formats[1]}}")))


def validate(c):
    if c.form is None:
        c.fail("say 'spline N' or 'piecewise'")
    if c.lo is None or not c.lo < c.hi:
        c.fail("needs a range lo < hi")
    if c.scale == 0.0:
        c.fail("a scale of 0 makes every point unreachable")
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
                row = [f32(v) for v in stated[k]]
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
        if c.below is not None and self.x[0] == c.lo:
            m[0] = row_slope(c.below, c.lo) / c.scale
        if c.above is not None and self.x[-1] == c.hi:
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


def solve(matrix, rhs):
    """Gaussian elimination with partial pivoting for the few targets of one row."""
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(n):
            if r != col and a[col][col] != 0.0:
                factor = a[r][col] / a[col][col]
                a[r] = [x - factor * y for x, y in zip(a[r], a[col])]
    return [a[i][n] / a[i][i] if a[i][i] != 0.0 else 0.0 for i in range(n)]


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
    joins = {0: c.below is not None, last: c.above is not None}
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
        row = [f32(v) for v in cut(k)]
        if c.symmetry and last - 1 - k == k:
            # The middle row is its own mirror image: odd has no even terms, even no odd ones.
            row = [row[0], 0.0, row[2], 0.0] if c.symmetry == "odd" else [0.0, row[1], 0.0, row[3]]
        rows.append(row)
    for side in range(c.row_count - c.segments):
        k = c.segments + side
        rows.append(stated[k] if k in stated else [v / c.scale for v in (c.below, c.above)[side]])
    rows = [[f32(v) for v in row] for row in rows]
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
        if rows[k] != [f32(v) for v in row]:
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
            outside = row_value([f32(v) for v in c.stated_rows[k]], x) * c.scale
            if not abs(inside - outside) <= c.tolerance:
                problems.append(f"{c.origin}: curve {c.name}: the table gives {inside:.7g} at {x:g} but its stated row "
                                f"{name} gives {outside:.7g}")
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
        return (f"CubicSpline<{c.points_count}, float> table over [{c.lo:g}, {c.hi:g}], "
                f"{c.points_count + 1} rows (the last two below and above the range)")
    rows = 10 if c.end_rows else 8
    extra = ", then the rows below and above the range" if c.end_rows else ""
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
