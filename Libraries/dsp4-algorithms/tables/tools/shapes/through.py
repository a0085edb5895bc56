"""Curves through listed points: shape-preserving cubics in a transformed x (ln|x|, asinh(x / w),
sqrt(x), or x itself), and straight or logarithmic pieces between points."""

import math

from .registry import ShapeError, shape


def shape_preserving(u, us, ys, first, last):
    """The cubic in u through the points (us, ys), us rising: Hermite pieces whose inner slopes dy/du are
    the weighted harmonic means of the neighbouring secants (0 where they differ in sign), so that it
    cannot overshoot, its slopes first and last at the outer points (None: the outer secants); the outer
    pieces go on beyond the points."""
    secants = [(ys[i + 1] - ys[i]) / (us[i + 1] - us[i]) for i in range(len(us) - 1)]
    slopes = [secants[0] if first is None else first] + [0.0] * (len(us) - 2) + \
        [secants[-1] if last is None else last]
    for i in range(1, len(us) - 1):
        h0, h1 = us[i] - us[i - 1], us[i + 1] - us[i]
        if secants[i - 1] * secants[i] > 0.0:
            w0, w1 = 2.0 * h1 + h0, h1 + 2.0 * h0
            slopes[i] = (w0 + w1) / (w0 / secants[i - 1] + w1 / secants[i])
    i = next((i for i in range(len(us) - 2) if u <= us[i + 1]), len(us) - 2)
    h = us[i + 1] - us[i]
    t = (u - us[i]) / h
    return ((2 * t**3 - 3 * t**2 + 1) * ys[i] + (t**3 - 2 * t**2 + t) * h * slopes[i]
            + (-2 * t**3 + 3 * t**2) * ys[i + 1] + (t**3 - t**2) * h * slopes[i + 1])


@shape("logcubic", "<m1> <m2> through <x1> <y1> <x2> <y2> ...")
def log_cubic(x, m1, m2, *numbers):
    """The shape-preserving cubic in ln|x| through the points (|x| rising along them): Hermite pieces whose
    inner slopes are the weighted harmonic means of the neighbouring secants (0 where they differ in sign),
    its slopes dy/dx m1 and m2 at the first and last point."""
    xs, ys = numbers[::2], numbers[1::2]
    us = [math.log(abs(v)) for v in xs]
    return shape_preserving(math.log(abs(x)), us, ys, m1 * xs[0], m2 * xs[-1])  # dy/du = x·dy/dx


@shape("asinhcubic", "<w> <m1> <m2> through <x1> <y1> <x2> <y2> ...")
def asinh_cubic(x, w, m1, m2, *numbers):
    """The cubic of logcubic in asinh(x / w) in place of ln|x| (x rising along the points, which may lie on
    both sides of 0), its slopes dy/dx m1 and m2 at the first and last point.

    The shape-preserving cubic of log_cubic, in u = asinh(x / w) (nearly x / w inside |x| < w, nearly
    ln |2x / w| far out), so that it runs through 0; x rising along the points. dy/du = dy/dx · dx/du, and
    dx/du = w·cosh(u) = sqrt(w² + x²)."""
    xs, ys = numbers[::2], numbers[1::2]
    if not w > 0.0 or any(not a < b for a, b in zip(xs, xs[1:])):
        raise ShapeError("asinhcubic takes a width w > 0 and points of rising x")
    us = [math.asinh(v / w) for v in xs]
    return shape_preserving(math.asinh(x / w), us, ys, m1 * math.hypot(w, xs[0]), m2 * math.hypot(w, xs[-1]))


@shape("sqrtcubic", "through <x1> <y1> <x2> <y2> ...")
def sqrt_cubic(x, *numbers):
    """The shape-preserving cubic in sqrt(x) through the points (x from 0 rising along them): Hermite pieces
    whose inner slopes are the weighted harmonic means of the neighbouring secants (0 where they differ in
    sign), its outer slopes the outer secants; the first and last values beyond the points."""
    xs, ys = numbers[::2], numbers[1::2]
    if len(xs) < 2 or xs[0] < 0.0 or any(not a < b for a, b in zip(xs, xs[1:])):
        raise ShapeError("a cubic in sqrt(x) runs through points from x = 0 on, x rising")
    if x <= xs[0]:
        return ys[0]
    if x >= xs[-1]:
        return ys[-1]
    us = [math.sqrt(v) for v in xs]
    return shape_preserving(math.sqrt(x), us, ys, None, None)


@shape("logthrough", "<x1> <y1> <x2> <y2> ...")
def log_through(x, *numbers):
    """y straight in ln|x| from each point to the next, |x| rising along them (the outer pieces go on beyond
    them)."""
    points = list(zip(numbers[::2], numbers[1::2]))
    k = next((k for k in range(1, len(points) - 1) if abs(x) <= abs(points[k][0])), len(points) - 1)
    (xa, ya), (xb, yb) = points[k - 1], points[k]
    return ya + (yb - ya) * math.log(abs(x / xa)) / math.log(abs(xb / xa))


@shape("logrise", "<xb> <yb> <s> to <x1> <y1>")
def log_rise(x, xb, yb, s, x1, y1):
    """yb + (y1 - yb)·ln(1 + d / s) / ln(1 + |x1 - xb| / s), d the distance from xb towards x1: a
    logarithmic rise from (xb, yb) that reaches (x1, y1)."""
    towards = math.copysign(1.0, x1 - xb)  # the distance from xb counts towards x1
    return yb + (y1 - yb) * math.log1p(towards * (x - xb) / s) / math.log1p(abs(x1 - xb) / s)


@shape("hermite", "<x1> <y1> <m1> <x2> <y2> <m2>")
def hermite(x, x1, y1, m1, x2, y2, m2):
    """The cubic with value y1 and slope m1 at x1, y2 and m2 at x2."""
    return shape_preserving(x, [x1, x2], [y1, y2], m1, m2)  # two points leave no inner slope to limit
