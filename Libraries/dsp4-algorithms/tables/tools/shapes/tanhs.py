"""Curves made of tanh terms, each solved or scaled so that it meets its stated ends or points."""

import math

from .registry import ShapeError, shape


@shape("tanhthrough", "<s> through <x1> <y1> <x2> <y2> <x3> <y3>")
def tanh_through(x, s, x1, y1, x2, y2, x3, y3):
    """a + b·tanh((x - x0) / s), its a, b and x0 solved so that it passes through the three points.

    a + b·tanh((x - x0) / s) through (x1, y1), (x2, y2) and (x3, y3): for a given x0, a and b follow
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
        raise ShapeError("no single bend passes through the three points")
    a, b = brackets[0]
    while True:
        m = 0.5 * (a + b)
        if m in (a, b):
            break
        a, b = (m, b) if (miss(a) < 0.0) == (miss(m) < 0.0) else (a, m)
    offset, gain = ab(a)
    return offset + gain * math.tanh((x - a) / s)


@shape("tanhrest", "<y0> <below> <above> through <x1> <y1>")
def tanh_rest(x, y0, below, above, x1, y1):
    """y0 + (L - y0)·tanh(g·x / (L - y0)), L the end value below 0 (below) or from 0 (above), g solved so
    that it passes through (x1, y1): a tanh of gain g from its rest value y0 onto each end.

    For x1 on one side of 0, the gain is found by bisection: the value at x1 runs monotonically with
    it from y0 towards that side's end value."""
    def at(g, x):
        limit = (below if x < 0.0 else above) - y0
        return y0 + limit * math.tanh(g * x / limit)

    span = abs((below if x1 < 0.0 else above) - y0)
    lo, hi = -1e6 / abs(x1), 1e6 / abs(x1)
    if not min(at(lo, x1), at(hi, x1)) < y1 < max(at(lo, x1), at(hi, x1)) or not abs(y1 - y0) < span:
        raise ShapeError("no gain takes it through the point")
    rising = at(hi, x1) > at(lo, x1)
    while True:
        g = 0.5 * (lo + hi)
        if g in (lo, hi):
            break
        lo, hi = (g, hi) if (at(g, x1) < y1) == rising else (lo, g)
    return at(lo, x)


@shape("tanhsides", "<g> <below> <above>")
def tanh_sides(x, g, below, above):
    """L·tanh(g·x / L), of small-signal gain g, L the limit of |y| below 0 (below) or from 0 (above)."""
    limit = below if x < 0.0 else above
    return limit * math.tanh(g * x / limit)


@shape("tanhreach", "<x1> <y1> <w1> <x2> <y2> <w2>")
def tanh_reach(x, x1, y1, w1, x2, y2, w2):
    """y1·tanh(x / w1) / tanh(x1 / w1) below 0, y2·tanh(x / w2) / tanh(x2 / w2) from 0: a tanh of width w on
    each side, scaled to reach (x1, y1) and (x2, y2)."""
    if x < 0.0:
        return y1 * math.tanh(x / w1) / math.tanh(x1 / w1)
    return y2 * math.tanh(x / w2) / math.tanh(x2 / w2)


@shape("tanhratio", "<y0> <r> <x1> <m1> <b1> <x2> <m2> <b2>")
def tanh_ratio(x, y0, r, x1, m1, b1, x2, m2, b2):
    """On each side of 0, m·x + b·tanh(k·x) / tanh(k·xe) + y0·(1 - (x / xe)²), with (xe, m, b) = (x1, m1,
    b1) below 0 and (x2, m2, b2) from 0: the end line m·x + b reached at xe by a tanh, plus the value y0 at
    0 fading out at xe; the k of both sides give one slope at 0, r times the secant b / xe of the tanh on
    the side where that is the steeper (added by m), the other side's tanh more saturated at its end.

    b·tanh(k·x) / tanh(k·xe) has the slope b·k / tanh(k·xe) at 0, which runs from b / xe upwards in
    |k|: k is found by bisection for the shared slope, at least r times the secant on either side."""
    if not (x1 < 0.0 < x2 and b1 * b2 < 0.0 and r > 1.0):
        raise ShapeError("each side's tanh runs from 0 onto an end line across 0, r above 1")
    slope = max((m1 + r * b1 / x1, m2 + r * b2 / x2), key=abs)
    if not min((slope - m1) * x1 / b1, (slope - m2) * x2 / b2) > 1.0:
        raise ShapeError("no tanh of the shared slope at 0 reaches its end line on both sides")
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


@shape("tanhstep", "<a> <b> <x0> <s>")
def tanh_step(x, a, b, x0, s):
    """a + b·tanh((x - x0) / s)."""
    return a + b * math.tanh((x - x0) / s)


@shape("tanhfromrest", "<b> <x0> <s>")
def tanh_from_rest(x, b, x0, s):
    """b·(tanh((x - x0) / s) - tanh(-x0 / s)): the tanh less its value at rest, x = 0.

    b·tanh((x - x0) / s) less its value at rest (x = 0): a tanh through 0."""
    return b * (math.tanh((x - x0) / s) - math.tanh(-x0 / s))


@shape("tanhwidths", "<s1> <w1> <s2> <w2>")
def tanh_widths(x, s1, w1, s2, w2):
    """s1·tanh(x / w1) below 0, s2·tanh(x / w2) from 0: a tanh of its own scale and width on each side."""
    if not min(w1, w2) > 0.0:
        raise ShapeError("each side's tanh has a width w > 0")
    return s1 * math.tanh(x / w1) if x < 0.0 else s2 * math.tanh(x / w2)
