"""VelDorrick610Neo, the plateau's levels as running medians over 101 values: 1.38 up to about
5,030 Hz, 1.39 up to about 5,966 Hz, 1.40 up to about 11,460 Hz, briefly 1.41 near 8,620 Hz, and 1.39
up to element 12724 (12,745 Hz), where the top fall starts. Each change is aimed at a few elements
around its stated place (1.38 to 1.39 at 5008 to 5013, 1.39 to 1.40 at 5947, at 5,966 Hz; 1.41
from about 8592 to 8608, around 8,620 Hz; 1.40 to 1.39 at 11437 to 11442): the data file holds
them to 5,020-5,040 Hz, 5,965-5,967 Hz, 8,610-8,630 Hz and 11,450-11,470 Hz.

The levels are moved by shifting run ends: an element at the end of its run (its run two or more
long) takes the value of the neighbouring run, one hundredth above or below. That moves one step
by one element, so every run, every step by size and the distinct values stay; a greedy search picks
the moves that bring each window's median to its level, and moves that leave every median as it is
give the sum back. Pinned elements, the 1.42 at 8435 and its neighbours, the bound of 1.39 below
element 5174 and everything from element 12725 on stay. Only the elements from 4718 to 12724 are
written as chosen values; the rest of the file's chosen values stay."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'VelDorrick610Neo'
H = 50  # half the window of 101 values
d = ct.doc(NAME)
v = list(ct.load()[NAME])
total = sum(v)
fixed = {e for e, _ in d['pins']}
for x in d['runs']:
    fixed |= set(range(x['from'], x['to'] + 1))
fixed |= {8434, 8435, 8436}
LO, HI = 4720, 12724 - H - 1      # elements that may change


# The levels each window's median may take: where a level changes, within a few elements of the
# place aimed at, either of the two.
def level(c):
    for end, lo, hi in ((5007, 138, 138), (5013, 138, 139), (5946, 139, 139), (5947, 139, 140),
                        (8591, 140, 140), (8597, 140, 141), (8602, 141, 141), (8608, 140, 141),
                        (11436, 140, 140), (11442, 139, 140), (12724, 139, 139)):
        if c <= end:
            return lo, hi
    return 138, 138


C0, C1 = 4718, 12724 + H
T = {c: level(c) for c in range(C0, C1 + 1)}
le = {c: sum(1 for x in v[c - H:c + H + 1] if x <= T[c][1]) for c in T}
ge = {c: sum(1 for x in v[c - H:c + H + 1] if x >= T[c][0]) for c in T}
M = 0
pen = lambda c, a, b: max(0, 51 + M - a) + max(0, 51 + M - b)


def delta(j, y):
    x, s = v[j], 0
    for c in range(max(C0, j - H), min(C1, j + H) + 1):
        lo, hi = T[c]
        a = le[c] + (y <= hi) - (x <= hi)
        b = ge[c] + (y >= lo) - (x >= lo)
        s += pen(c, a, b) - pen(c, le[c], ge[c])
    return s


def apply(j, y):
    x = v[j]
    for c in range(max(C0, j - H), min(C1, j + H) + 1):
        lo, hi = T[c]
        le[c] += (y <= hi) - (x <= hi)
        ge[c] += (y >= lo) - (x >= lo)
    v[j] = y


def moves(j):
    """The values element j may take by moving a run end."""
    if j in fixed: return []
    out = []
    for a, b in ((j - 1, j + 1), (j + 1, j - 1)):
        if v[a] == v[j] and abs(v[b] - v[j]) == 1:
            y = v[b]
            if 138 <= y <= 141 and not (j <= 5173 and y > 139):
                out.append(y)
    return out


def score():
    return sum(pen(c, le[c], ge[c]) for c in T)


def search():
    n = 0
    while score() > 0:
        bad = [c for c in T if pen(c, le[c], ge[c])]
        near = sorted({j for c in bad for j in range(c - H, c + H + 1) if LO <= j <= HI})
        best = None
        for j in near:
            for y in moves(j):
                s = delta(j, y)
                # prefer moves that also bring the sum back
                key = (s, abs(sum(v) - total + y - v[j]) - abs(sum(v) - total))
                if s < 0 and (best is None or key < best[0]):
                    best = (key, j, y)
        if not best:
            return n
        apply(best[1], best[2])
        n += 1
    return n


# first aim for medians that a few values more would not move, then for the medians themselves
it = 0
for M in (3, 0):
    it += search()
# give the sum back with moves that keep every median
import random
random.seed(1)
order = list(range(LO, HI + 1))
random.shuffle(order)
for j in order:
    r = sum(v) - total
    if r == 0: break
    for y in moves(j):
        if (y - v[j]) * r < 0 and delta(j, y) == 0:
            apply(j, y)
            break
assert sum(v) == total and score() == 0, (sum(v) - total, score(), [c for c in T if pen(c, le[c], ge[c])][:20])
print(it, ct.write_chosen(NAME, v, [ct.rnd(x) for x in ct.resp(NAME)], within=[(4718, 12724)]))
