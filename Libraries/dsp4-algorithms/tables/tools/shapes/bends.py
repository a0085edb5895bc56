"""Lines s·x that bend past a knee on each side (-k1 and k2): the family 'bends' takes a piece beyond
each knee, and the other families here bend past a knee of their own."""

import math

from .registry import Shape, shape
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


def knee_onto(x, s, knee, p, level):
    """Beyond the knee, with the sign of x, |knee| + A·t / (1 + t^p)^(1/p), t = (|x| - |knee|) / A, A =
    level - |knee|: the identity (s = 1) flattening onto the level."""
    a = level - abs(knee)
    t = (abs(x) - abs(knee)) / a
    return math.copysign(abs(knee) + a * t / (1.0 + t**p) ** (1.0 / p), x)


def cubic_onto(x, s, knee, xe, ye, me):
    """The cubic that leaves the line with its value and slope s at the knee and ends at (xe, ye) with
    slope me, going on past that end."""
    return end_cubic(x - knee, s * knee, s, xe - knee, ye, me)


def tanh_past(x, s, knee, a, g):
    """s·knee + a·tanh(g·(x - knee) / a): the line leaving the knee at the slope g onto the level s·knee +
    a."""
    return s * knee + a * math.tanh(g * (x - knee) / a)


def line_on(x, s, knee):
    """The line s·x going on."""
    return s * x


# A piece's name -> the words after it and its formula beyond the knee, given the line's slope s and the
# knee (-k1 below, k2 above).
BEYOND = {"knee": Shape("<p> <level>", knee_onto),
          "cubic": Shape("<xe> <ye> <me>", cubic_onto),
          "tanh": Shape("<a> <g>", tanh_past),
          "line": Shape("", line_on)}


@shape("bends", "<s> <k1> <k2> below <piece> <numbers> above <piece> <numbers>", pieces=BEYOND)
def bends(x, s, k1, k2, below, below_numbers, above, above_numbers):
    """s·x between -k1 and k2, beyond each knee a piece of BEYOND (each piece's formula says what it
    draws): 'bends -1 0 2 below line above tanh -0.5 -1.6' is -x up to 2, then -2 - 0.5·tanh(1.6·(x - 2)
    / 0.5)."""
    if x < -k1:
        return below(x, s, -k1, *below_numbers)
    if x > k2:
        return above(x, s, k2, *above_numbers)
    return s * x


@shape("polysoften", "<a1> <a2> <a3> from <xb> <b3> <b4> <b5> <b6>")
def poly_soften(x, a1, a2, a3, xb, b3, b4, b5, b6):
    """a1·x + a2·x² + a3·x³, less b3·s³ + b4·s⁴ + b5·s⁵ + b6·s⁶ beyond xb (s = x - xb): a cubic that softens
    past xb."""
    y = a1 * x + a2 * x**2 + a3 * x**3
    if x > xb:
        s = x - xb
        y -= b3 * s**3 + b4 * s**4 + b5 * s**5 + b6 * s**6
    return y
