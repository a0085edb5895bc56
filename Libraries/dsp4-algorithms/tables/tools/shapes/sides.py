"""Curves of a value y0 and slope m0 at rest (x = 0) that run onto an end of their own on each side of
0: each side is a piece (a cubic, a tanh, an exponential bend, ...), and the family 'sides' takes any
piece on either side."""

import math

from .algebra import solve
from .registry import Shape, ShapeError, shape


def end_cubic(x, y0, m0, x1, y1, m1):
    """y0 + m0·x + a·x² + b·x³ with value y1 and slope m1 at x1: a and b from those two conditions."""
    rise, turn = y1 - y0 - m0 * x1, m1 - m0
    b = (turn * x1 - 2.0 * rise) / x1**3
    a = (rise - b * x1**3) / (x1 * x1)
    return y0 + m0 * x + a * x * x + b * x**3


def tanh_onto(x, y0, m0, xe, ye, m):
    """y0 + m·x + span·tanh(k·x) / tanh(k·xe), span = ye - y0 - m·xe: its slope at 0 is m + span·k /
    tanh(k·xe), which runs from m + span / xe upwards in |k|, so k, of the sign of (m0 - m) / span, is
    found by bisection."""
    span, rise = ye - y0 - m * xe, m0 - m
    if span == 0.0 or not rise * xe / span > 1.0:
        raise ShapeError("no tanh of that slope at 0 reaches the end value")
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


@shape("cutofftail", "<y0> <m0> <x1> <yc> <y1>")
def cut_off_tail(x, y0, m0, x1, yc, y1):
    """The tail of tailcubic alone, yc + (y0 - yc)·exp(k·x) + a·x², k = m0 / (y0 - yc), a the one that takes
    it to y1 at x1: for a curve whose other side is its own."""
    span = y0 - yc
    tail = lambda at: yc + span * math.exp(m0 / span * at)
    return tail(x) + (y1 - tail(x1)) * (x / x1) ** 2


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
        raise ShapeError("no single exponential bend from the slope at 0 meets the end value and slope")
    a, b = brackets[0]
    while True:
        k = 0.5 * (a + b)
        if k in (a, b):
            break
        a, b = (k, b) if (miss(a) < 0.0) == (miss(k) < 0.0) else (a, k)
    m = line(a)
    return y0 + m * x + (m0 - m) * (1.0 - math.exp(-a * x)) / a


def peak_cubics(x, y0, m0, xp, yp, x1, y1, m1):
    """y0 + m0·x + a·x² + b·x³ that peaks (slope 0) at (xp, yp), then from xp the Hermite cubic onto
    (x1, y1) with slope m1."""
    if not x1 < xp < 0.0:
        raise ShapeError("the peak lies between the low end and 0")
    if x >= xp:
        return end_cubic(x, y0, m0, xp, yp, 0.0)
    h = x1 - xp
    t = (x - xp) / h
    return (2 * t**3 - 3 * t**2 + 1) * yp + (-2 * t**3 + 3 * t**2) * y1 + (t**3 - t**2) * h * m1


def skew_tanh(x, y0, m0, c, w1, w2, xe, ye, me):
    """yc + m·x + s·g(x) + q·(x / xe)^4, g(x) = w·tanh((x - c) / w) with w = w1 below c and w2 from c
    (one slope s at c, so the step is smooth there): its four terms are linear in yc, m, s and q, solved
    from the value and slope at 0 and at xe."""
    if not (xe > 0.0 and 0.0 < c < xe and w1 > 0.0 and w2 > 0.0):
        raise ShapeError("a tanh step lies between 0 and its end, of widths above 0")
    g = lambda v: w1 * math.tanh((v - c) / w1) if v < c else w2 * math.tanh((v - c) / w2)
    dg = lambda v: 1.0 / math.cosh((v - c) / w1) ** 2 if v < c else 1.0 / math.cosh((v - c) / w2) ** 2
    yc, m, s, q = solve([[1.0, 0.0, g(0.0), 0.0], [0.0, 1.0, dg(0.0), 0.0], [1.0, xe, g(xe), 1.0],
                         [0.0, 1.0, dg(xe), 4.0 / xe]], [y0, m0, ye, me])
    return yc + m * x + s * g(x) + q * (x / xe) ** 4


def power_onto(x, y0, m0, xe, ye):
    """y0 + (ye - y0)·(1 - (1 - x / xe)^q), q = m0·xe / (ye - y0): a power of slope m0 at 0 that reaches ye
    at xe > 0 level, and stays there."""
    q = m0 * xe / (ye - y0) if ye != y0 else 0.0
    if not (xe > 0.0 and q > 1.0):
        raise ShapeError("no power of that slope at 0 reaches its end level with slope 0")
    return y0 + (ye - y0) * (1.0 - (1.0 - min(x, xe) / xe) ** q)


def tanh_bump(x, y0, m0, xe, ye, me, c, p, q):
    """The tanh of tanh_onto plus c·s^p·(1 - s)^q, s = x / xe (xe < 0, p, q > 1): a bump on the tanh that
    leaves its value and slope at 0 and at xe as they are."""
    if not (xe < 0.0 and p > 1.0 and q > 1.0):
        raise ShapeError("the bump lies below 0, with powers p, q > 1")
    s = x / xe
    return tanh_onto(x, y0, m0, xe, ye, me) + c * s**p * max(1.0 - s, 0.0) ** q


def peak_fall(x, y0, m0, xp, yp, w, xe, ye):
    """Down to xp the tanh of tanh_onto onto the peak (xp, yp) with slope 0; below xp, ye + (yp -
    ye)·(e^(-u / w) - e^(-U / w)) / (1 - e^(-U / w)), u = xp - x, U = xp - xe (xe < xp < 0): a fall of width
    w from the peak that settles onto ye at xe."""
    if not (xe < xp < 0.0 and w > 0.0):
        raise ShapeError("the peak lies between the range end and 0, the fall has a width w > 0")
    if x >= xp:
        return tanh_onto(x, y0, m0, xp, yp, 0.0)
    rest = math.exp(-(xp - xe) / w)
    return ye + (yp - ye) * (math.exp(-(xp - x) / w) - rest) / (1.0 - rest)


def flat_quintic(x, y0, m0, c0, xe, ye):
    """The quintic of value y0, slope m0 and second derivative c0 at 0 that reaches ye at xe < 0 with slope
    and second derivative 0, then ye beyond xe."""
    if not xe < 0.0:
        raise ShapeError("the flat level starts below 0")
    if x <= xe:
        return ye
    # y0 + m0·x + c0·x²/2 + d·x³ + e·x⁴ + f·x⁵ with value ye, slope 0 and second derivative 0 at xe:
    # in u = x / xe the three conditions on (d, e, f)·xe³ are solved in closed form.
    r0 = (ye - y0 - m0 * xe - 0.5 * c0 * xe * xe) / xe**3
    r1 = (-m0 - c0 * xe) / xe**2
    r2 = -c0 / xe
    d = 10.0 * r0 - 4.0 * r1 + 0.5 * r2
    e = -15.0 * r0 + 7.0 * r1 - r2
    f = 6.0 * r0 - 3.0 * r1 + 0.5 * r2
    u = x / xe
    return y0 + m0 * x + 0.5 * c0 * x * x + xe**3 * (d * u**3 + e * u**4 + f * u**5)


def cubic_flat(x, y0, m0, x1, y1, m1, xe, ye):
    """The cubic of end_cubic onto (x1, y1) with slope m1, then the quintic that leaves it there with its
    value, slope and curvature and reaches (xe, ye) with slope and curvature 0, then ye beyond xe (x1 and
    xe on one side of 0, x1 the nearer)."""
    if not (0.0 < x1 / xe < 1.0):
        raise ShapeError("the cubic's end lies between 0 and the flat level's start, on its side")
    if (x - xe) * xe >= 0.0:
        return ye
    if (x - x1) * x1 <= 0.0:
        return end_cubic(x, y0, m0, x1, y1, m1)
    # The cubic's curvature at x1: 2 a + 6 b x1 of end_cubic's a and b.
    rise, turn = y1 - y0 - m0 * x1, m1 - m0
    b = (turn * x1 - 2.0 * rise) / x1**3
    a = (rise - b * x1**3) / (x1 * x1)
    c1 = 2.0 * a + 6.0 * b * x1
    h = xe - x1
    t = (x - x1) / h
    start = 1 - 10 * t**3 + 15 * t**4 - 6 * t**5
    slope = t - 6 * t**3 + 8 * t**4 - 3 * t**5
    bend = 0.5 * (t**2 - 3 * t**3 + 3 * t**4 - t**5)
    end = 10 * t**3 - 15 * t**4 + 6 * t**5
    return start * y1 + slope * h * m1 + bend * h * h * c1 + end * ye


def tanhs_on_line(x, y0, m0, m, a1, w1, w2):
    """y0 + m·x + a1·w1·tanh(x / w1) + a2·w2·tanh(x / w2), a2 = m0 - m - a1: two tanh terms on a line, of
    slope m0 at 0."""
    if not min(w1, w2) > 0.0:
        raise ShapeError("each tanh has a width w > 0")
    a2 = m0 - m - a1
    return y0 + m * x + a1 * w1 * math.tanh(x / w1) + a2 * w2 * math.tanh(x / w2)


def knee_of_cubic(x, y0, m0, c, limit, p):
    """y0 + u / (1 + |u / limit|^p)^(1/p), u = m0·x + c·x³: the knee of a gain that rises with the level,
    onto the limit."""
    u = m0 * x + c * x**3
    return y0 + u / (1.0 + abs(u / limit) ** p) ** (1.0 / p)


# A piece's name -> the words after it and its formula at x, after the value y0 and slope m0 at 0 that
# both sides share. An end (xe, ye) lies on the piece's own side of 0.
PIECES = {"cubic": Shape("<xe> <ye> <me>", end_cubic),
          "tanh": Shape("<xe> <ye> <me>", tanh_onto),
          "exp": Shape("<xe> <ye> <me>", exp_reach),
          "tail": Shape("<xe> <yc> <ye>", cut_off_tail),
          "peak": Shape("<xp> <yp> <xe> <ye> <me>", peak_cubics),
          "skew": Shape("<c> <w1> <w2> <xe> <ye> <me>", skew_tanh),
          "power": Shape("<xe> <ye>", power_onto),
          "bump": Shape("<xe> <ye> <me> <c> <p> <q>", tanh_bump),
          "peakfall": Shape("<xp> <yp> <w> <xe> <ye>", peak_fall),
          "flat": Shape("<c0> <xe> <ye>", flat_quintic),
          "cubicflat": Shape("<x1> <y1> <m1> <xe> <ye>", cubic_flat),
          "tanhs": Shape("<m> <a1> <w1> <w2>", tanhs_on_line),
          "knee": Shape("<c> <limit> <p>", knee_of_cubic)}


@shape("sides", "<y0> <m0> below <piece> <numbers> above <piece> <numbers>", pieces=PIECES)
def sides(x, y0, m0, below, below_numbers, above, above_numbers):
    """Below 0 one piece of PIECES, from 0 another, both of value y0 and slope m0 at 0 (each piece's
    formula says what it draws): 'sides 0 -48.5 below cubic -0.05 3.22 -80.37 above tanh 1 -1.91 0' is
    the cubic from 0 onto (-0.05, 3.22) with slope -80.37 below 0 and the tanh onto (1, -1.91) with slope
    0 above."""
    return below(x, y0, m0, *below_numbers) if x < 0.0 else above(x, y0, m0, *above_numbers)


# The pairs that several curves use keep a name of their own.
@shape("cubicsides", "<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>")
def cubic_sides(x, y0, m0, x1, y1, m1, x2, y2, m2):
    """On each side of 0 the cubic y0 + m0·x + a·x² + b·x³ that ends at (x1, y1) with slope m1 (below 0) or
    at (x2, y2) with slope m2 (from 0)."""
    return end_cubic(x, y0, m0, x1, y1, m1) if x < 0.0 else end_cubic(x, y0, m0, x2, y2, m2)


@shape("tanhonto", "<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>")
def tanh_onto_sides(x, y0, m0, x1, y1, m1, x2, y2, m2):
    """On each side of 0, y0 + m·x + (y - y0 - m·xe)·tanh(k·x) / tanh(k·xe), with (xe, y, m) = (x1, y1, m1)
    below 0 and (x2, y2, m2) from 0, k the one that gives it the slope m0 at 0: a tanh of slope m0 that
    reaches the end value and settles onto the slope m."""
    return tanh_onto(x, y0, m0, x1, y1, m1) if x < 0.0 else tanh_onto(x, y0, m0, x2, y2, m2)


@shape("tanhcubic", "<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>")
def tanh_cubic(x, y0, m0, x1, y1, m1, x2, y2, m2):
    """Below 0 the tanh of tanhonto, from 0 the cubic of cubicsides."""
    return tanh_onto(x, y0, m0, x1, y1, m1) if x < 0.0 else end_cubic(x, y0, m0, x2, y2, m2)


@shape("tailcubic", "<y0> <m0> <x1> <yc> <y1> <x2> <y2> <m2>")
def tail_cubic(x, y0, m0, x1, yc, y1, x2, y2, m2):
    """Below 0, yc + (y0 - yc)·exp(k·x) + a·x², k = m0 / (y0 - yc), a the one that takes it to y1 at x1: a
    tail of slope m0 at 0 down to the cut-off level yc; from 0, the cubic of cubicsides."""
    return end_cubic(x, y0, m0, x2, y2, m2) if x >= 0.0 else cut_off_tail(x, y0, m0, x1, yc, y1)


@shape("tailtanh", "<y0> <m0> <x1> <yc> <y1> <x2> <y2> <m2>")
def tail_tanh(x, y0, m0, x1, yc, y1, x2, y2, m2):
    """Below 0 the tail of tailcubic, from 0 the tanh of tanhonto."""
    return tanh_onto(x, y0, m0, x2, y2, m2) if x >= 0.0 else cut_off_tail(x, y0, m0, x1, yc, y1)


@shape("expsides", "<y0> <m0> <x1> <y1> <m1> <x2> <y2> <m2>")
def exp_sides(x, y0, m0, x1, y1, m1, x2, y2, m2):
    """On each side of 0, y0 + m·x + (m0 - m)·(1 - exp(-k·x)) / k, m and k the ones that take it to the end
    value y with the end slope m' at xe, (xe, y, m') = (x1, y1, m1) below 0 and (x2, y2, m2) from 0: an
    exponential bend from the slope m0 at 0 onto the end line."""
    below, above = exp_reach(x, y0, m0, x1, y1, m1), exp_reach(x, y0, m0, x2, y2, m2)  # each side must be
    return below if x < 0.0 else above


@shape("peakexp", "<m0> <xp> <yp> <x1> <y1> <m1> <x2> <y2> <m2>")
def peak_exp(x, m0, xp, yp, x1, y1, m1, x2, y2, m2):
    """Below 0, the cubic m0·x + a·x² + b·x³ that peaks (slope 0) at (xp, yp), then from xp the Hermite
    cubic onto (x1, y1) with slope m1; from 0, the exponential bend of expsides (y0 = 0) onto (x2, y2) with
    slope m2."""
    if not x1 < xp < 0.0:
        raise ShapeError("the peak lies between the low end and 0")
    exp_reach(x2, 0.0, m0, x2, y2, m2)  # refuses a bend that cannot be, whatever x
    if x >= 0.0:
        return exp_reach(x, 0.0, m0, x2, y2, m2)
    return peak_cubics(x, 0.0, m0, xp, yp, x1, y1, m1)


@shape("expskew", "<y0> <m0> <x1> <y1> <m1> <c> <w1> <w2> <x2> <y2> <m2>")
def exp_skew(x, y0, m0, x1, y1, m1, c, w1, w2, x2, y2, m2):
    """Below 0, the exponential bend of expsides onto (x1, y1) with slope m1; from 0, yc + m·x + s·w·tanh((x
    - c) / w) + q·(x / x2)^4, w = w1 below c and w2 from c, yc, m, s and q the ones that give it y0 and
    slope m0 at 0 and y2 and slope m2 at x2: a tanh step about c, of its own width on each side of it, on a
    line, bent onto its end."""
    skew_tanh(0.0, y0, m0, c, w1, w2, x2, y2, m2)  # refuses a step that cannot be, whatever x
    return exp_reach(x, y0, m0, x1, y1, m1) if x < 0.0 else skew_tanh(x, y0, m0, c, w1, w2, x2, y2, m2)
