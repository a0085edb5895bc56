"""Soft limits of a small-signal gain: the knee g·x / (1 + |g·x / L|^p)^(1/p) and the curves built on it."""

import math

from .registry import ShapeError, shape


@shape("knee", "<g> <limit> <p>")
def knee(x, g, limit, p):
    """g·x / (1 + |g·x / limit|^p)^(1/p), a soft limit of small-signal gain g."""
    return g * x / (1.0 + abs(g * x / limit) ** p) ** (1.0 / p)


@shape("kneereach", "<g> <below> <above> <p> <x1> <x2>")
def knee_reach(x, g, below, above, p, x1, x2):
    """The knee onto each side's own limit L (below below 0, above from 0), plus (L - knee(e))·(x / e)^4, e
    = x1 below 0 and x2 from 0: a knee that reaches its limit at e."""
    limit, end = (below, x1) if x < 0.0 else (above, x2)
    return knee(x, g, limit, p) + (limit - knee(end, g, limit, p)) * (x / end) ** 4


@shape("kneeninety", "<g> <below> <above> <x90> <x1> <x2>")
def knee_ninety(x, g, below, above, x90, x1, x2):
    """kneereach with p the one (at most 20) at which the knee above 0 gives 90 % of its limit at x90.

    The knee's value at x90 falls as p falls: p is found by bisection between 0.1 and 20."""
    lo, hi = 0.1, 20.0
    if knee(x90, g, above, hi) / above < 0.9:
        p = hi
    elif knee(x90, g, above, lo) / above > 0.9:
        raise ShapeError("no power of at most 20 gives 90 % of the limit there")
    else:
        while True:
            p = 0.5 * (lo + hi)
            if p in (lo, hi):
                break
            lo, hi = (lo, p) if knee(x90, g, above, p) / above > 0.9 else (p, hi)
    return knee_reach(x, g, below, above, p, x1, x2)


@shape("kneetanh", "<c> <x0> <p> <a> <w>")
def knee_tanh(x, c, x0, p, a, w):
    """c·u / (1 + |u|^p)^(1/p) + a·w·tanh(x / w), u = x / x0: a sharp knee of height c over a tanh of slope
    a at 0."""
    u = x / x0
    return c * u / (1.0 + abs(u) ** p) ** (1.0 / p) + a * w * math.tanh(x / w)
