import math

from .registry import shape
from .sides import end_cubic


@shape("railknee", "<k> <w1> <m1> <b1> <w2> <m2> <b2>")
def rail_knee(x, k, w1, m1, b1, w2, m2, b2):
    """x between -k and k; below, -k + (l1(x) + k)·tanh((-x - k) / w1), above, k + (l2(x) - k)·tanh((x - k)
    / w2), l1 and l2 the rails m·x + b: the identity bending onto sloping rails."""
    if x < -k:
        return -k + (m1 * x + b1 + k) * math.tanh((-x - k) / w1)
    if x > k:
        return k + (m2 * x + b2 - k) * math.tanh((x - k) / w2)
    return x


@shape("kneeto", "<x0> <p> <below> <above>")
def knee_to(x, x0, p, below, above):
    """x up to |x| = x0, then, with the sign of x, x0 + A·s / (1 + s^p)^(1/p), s = (|x| - x0) / A, A = the
    level (below or above) - x0: the identity flattening onto a level on each side."""
    if abs(x) <= x0:
        return x
    a = (below if x < 0.0 else above) - x0
    s = (abs(x) - x0) / a
    return math.copysign(x0 + a * s / (1.0 + s**p) ** (1.0 / p), x)


@shape("quadbend", "<s> <k1> <y1> <k2> <y2>")
def quad_bend(x, s, k1, y1, k2, y2):
    """s·x between -k1 and k2; beyond, a quadratic that leaves with slope s and meets the level y1 (below)
    or y2 (above) with slope 0, then the level."""
    if -k1 <= x <= k2:
        return s * x
    start, level, d = (-s * k1, y1, -k1 - x) if x < -k1 else (s * k2, y2, x - k2)
    height = abs(level - start)  # the bend covers twice its height
    if d >= 2.0 * height:
        return level
    return start + math.copysign(d - d * d / (4.0 * height), level - start)


@shape("bendto", "<x0> <x1> <y1>")
def bend_to(x, x0, x1, y1):
    """x up to |x| = x0, then, with the sign of x and w = |y1| - x0, x0 + w·tanh((|x| - x0) / w) /
    tanh((|x1| - x0) / w): the identity bending over to reach (x1, y1)."""
    if abs(x) <= x0:
        return x
    w = abs(y1) - x0
    return math.copysign(x0 + w * math.tanh((abs(x) - x0) / w) / math.tanh((abs(x1) - x0) / w), x)


@shape("cubicbend", "<s> <k1> <x1> <y1> <m1> <k2> <x2> <y2> <m2>")
def cubic_bend(x, s, k1, x1, y1, m1, k2, x2, y2, m2):
    """s·x between -k1 and k2; beyond, the cubic that leaves it with its value and slope s there and ends at
    (x1, y1) with slope m1 (below) or at (x2, y2) with slope m2 (above).

    s·x between -k1 and k2; beyond, the cubic that leaves it with its value and slope s and ends at
    (x1, y1) with slope m1 (below) or at (x2, y2) with slope m2 (above), going on past that end."""
    if x < -k1:
        return end_cubic(x + k1, -s * k1, s, x1 + k1, y1, m1)
    if x > k2:
        return end_cubic(x - k2, s * k2, s, x2 - k2, y2, m2)
    return s * x


@shape("tanhpast", "<s> <k> <a> <g>")
def tanh_past(x, s, k, a, g):
    """s·x up to x = k, beyond s·k + a·tanh(g·(x - k) / a): the line leaving k at the slope g onto the level
    s·k + a."""
    if x <= k:
        return s * x
    return s * k + a * math.tanh(g * (x - k) / a)


@shape("polysoften", "<a1> <a2> <a3> from <xb> <b3> <b4> <b5> <b6>")
def poly_soften(x, a1, a2, a3, xb, b3, b4, b5, b6):
    """a1·x + a2·x² + a3·x³, less b3·s³ + b4·s⁴ + b5·s⁵ + b6·s⁶ beyond xb (s = x - xb): a cubic that softens
    past xb."""
    y = a1 * x + a2 * x**2 + a3 * x**3
    if x > xb:
        s = x - xb
        y -= b3 * s**3 + b4 * s**4 + b5 * s**5 + b6 * s**6
    return y
