"""How the chosen values of Vel65SablinGB.json below element 74 were placed (run once, against the
generated curves of that time; see ../README.md).

Over elements 0 to 73 the curve rises strictly within 0.008 dB of the response on the 0.99686 axis,
through the rows 0.34 (11), 2.95 (48), 3.10 (49), 5.96 (72) and 5.97 (73), with steps of 0.16 only
from element 51 to 60, eight of them. A dynamic program over (value, last step, number of steps
back) finds the course with the fewest steps smaller than the one before them before the eight
steps of 0.16 (two, at (11, 12) and (49, 50)), then the fewest values moved from the generated
curve, with no element newly agreeing with the rounded response (the agreement sits at its upper
bound) and as many values below 0.82 as before (which keeps the distinct-value count)."""
import os, sys, math
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Vel65SablinGB'
v = load()[name]
R = resp(name, 0.99686)
pins = {0: 13, 1: 14, 11: 34, 42: 220, 48: 295, 49: 310, 72: 596, 73: 597, 60: 482}


def allowed(i):
    lo, hi = math.ceil((R[i] - 0.008) * 100 - 1e-7), math.floor((R[i] + 0.008) * 100 + 1e-7)
    return [pins[i]] if i in pins else list(range(lo, hi + 1))


def cost(i, y):
    gain = (rnd(R[i]) == y) - (rnd(R[i]) == v[i])
    return (y != v[i]) + 1000 * max(0, gain) + 1000 * abs((y < 82) - (v[i] < 82))


layer = {(13, None, 0): (0, [13])}
for i in range(1, 61):
    nxt = {}
    for (x, s, c), (co, p) in layer.items():
        for y in allowed(i):
            d = y - x
            if d <= 0 or d > (16 if 51 <= i - 1 <= 59 else 15) or (i == 1 and d != 1):
                continue
            key, total = (y, d, c + (d == 16)), co + cost(i, y) + (100000 if s is not None and d < s else 0)
            if key not in nxt or nxt[key][0] > total:
                nxt[key] = (total, p + [y])
    layer = nxt
placed = min(v for k, v in layer.items() if k[2] == 8)[1] + v[61:74]
print('chosen:', [[i, placed[i] / 100] for i in range(74) if placed[i] != rnd(R[i]) and i not in pins])
