"""Curves drawn by one closed formula over the whole range: a rounded V, soft ramps, a power fall, a
fading gain."""

import math

from .registry import ShapeError, shape


@shape("hyperbolas", "<x0> <y0> <a1> <s1> <a2> <s2>")
def hyperbolas(x, x0, y0, a1, s1, a2, s2):
    """y0 - a + sqrt(a² + (s·(x - x0))²), with (a, s) = (a1, s1) below x0 and (a2, s2) from x0: a rounded V
    of least value y0 at x0, each branch of slope s far out, rounded over a."""
    if not min(a1, s1, a2, s2) > 0.0:
        raise ShapeError("each branch of the V has a rounding a > 0 and a slope s > 0")
    a, s = (a1, s1) if x < x0 else (a2, s2)
    return y0 - a + math.sqrt(a * a + (s * (x - x0)) ** 2)


@shape("softramps", "<y0> <s1> <c1> <w1> <s2> <c2> <w2>")
def soft_ramps(x, y0, s1, c1, w1, s2, c2, w2):
    """y0 + s1·w1·ln(1 + exp((x - c1) / w1)) + s2·w2·ln(1 + exp((x - c2) / w2)): the level y0 far below c1,
    taking the slope s1 from about c1 (rounded over w1 > 0) and s1 + s2 from about c2 (rounded over w2 > 0)."""
    if not min(w1, w2) > 0.0:
        raise ShapeError("each ramp is rounded over a width w > 0")
    softplus = lambda z: max(z, 0.0) + math.log1p(math.exp(-abs(z)))
    return y0 + s1 * w1 * softplus((x - c1) / w1) + s2 * w2 * softplus((x - c2) / w2)


@shape("powerfall", "<f> <a> <p>")
def power_fall(x, f, a, p):
    """f·(a - 2a·((x + 1) / 2)^p) over x from -1: from f·a at -1 down to -f·a at 1, flat near -1 and falling
    ever faster towards 1 (p > 1), or the other way round (p < 1)."""
    if not (p > 0.0 and x >= -1.0):
        raise ShapeError("the power p is above 0 and the input runs from -1")
    return f * (a - 2.0 * a * ((x + 1.0) / 2.0) ** p)


@shape("fadeline", "<m0> <m> <w> <p> <q>")
def fade_line(x, m0, m, w, p, q):
    """m·x + (m0 - m)·x / (1 + (|x| / w)^p)^(q / p): a gain m0 at 0 whose part above the slope m fades
    beyond about |x| = w (w, p, q > 0, q > 1 for a curve that settles onto the slope m)."""
    if not min(w, p, q) > 0.0:
        raise ShapeError("the fade's width w and powers p and q are above 0")
    return m * x + (m0 - m) * x / (1.0 + (abs(x) / w) ** p) ** (q / p)
