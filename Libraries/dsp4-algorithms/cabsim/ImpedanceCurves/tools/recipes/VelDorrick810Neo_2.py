"""How the alternation stretches of VelDorrick810Neo.json were made to grow with frequency, none narrower than
the one before it (run once, after VelDorrick810Neo.py, against the generated curves of that time; see
../README.md).

The stated signs of zero fix the stretches at the change from -0.01 to 0 (16 elements, 2080 to 2095) and from
0 to +0.01 (17, 2156 to 2172). The stretches before them are made 11 to 16 elements wide in order, those
after them 17, then 18 up to 4,590 Hz, then 83, 142 and 656 as they were: a stretch narrows by its first
new value taking the old one (or its last old value the new one) and widens by the old run before it giving
its last element (or the new run after it its first), always where the run given up goes on, so no
reversal is added or lost, and where the value stays within 0.0113 dB of the response at both the element
frequency and 20 + i Hz. The whole-hertz agreement (19,056, with 652 below and 272 above) is then given
back by run ends moved one element at level changes that do not alternate, below 1,500 Hz."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelDorrick810Neo'
R = list(resp(name, 1.0)); W = list(resp(name, 1.0, True))
SOURCE = [rnd(x) for x in R]; RW = [rnd(x) for x in W]
v = list(load()[name])
d = doc(name); F = Facts(d, lambda m, s: R)
lo = [max(math.ceil((R[i] - 0.0113) * 100 - 1e-7), math.ceil((W[i] - 0.0113) * 100 - 1e-7)) for i in range(LAST + 1)]
hi = [min(math.floor((R[i] + 0.0113) * 100 + 1e-7), math.floor((W[i] + 0.0113) * 100 + 1e-7)) for i in range(LAST + 1)]

def reversals(w, a, b):
    n = 0; last = 0
    for i in range(a, b):
        s = (w[i + 1] > w[i]) - (w[i + 1] < w[i])
        if s:
            n += last != 0 and s != last; last = s
    return n
def split(w):
    eq = sum(1 for a, b in zip(w, RW) if a == b)
    return eq, sum(1 for a, b in zip(w, RW) if a < b), sum(1 for a, b in zip(w, RW) if a > b)
def counts_increase(w):
    c = [sum(1 for i in range(2173, LAST + 1) if w[i] == L) for L in range(1, 17)]
    return all(c[k] > c[k - 1] for k in range(1, len(c)))
def kept(w):
    return dict(rev=(reversals(w, 343, LAST), reversals(w, 4979, 9397), reversals(w, 343, 449)),
                fb=[len(spans(w, a, b)) for a, b in ((343, 448), (448, 1056), (1056, 1479), (1479, LAST))],
                inc=counts_increase(w), shape=F.shape_ok(w), distinct=len(set(w)))
before = kept(v); agree = split(v)

def free(i):
    return i not in F.fixed and F.lo[i] <= v[i] <= F.hi[i]
def try_set(i, x):
    if i in F.fixed or not lo[i] <= x <= hi[i] or not F.lo[i] <= x <= F.hi[i]: return False
    old = v[i]; v[i] = x
    if F.hard_local(v, i): return True
    v[i] = old; return False

def widths(): return [t[2] for t in spans(v, 343, LAST)]
target = [11, 11, 12, 12, 12, 12, 12, 12, 12, 12, 13, 14, 14, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
          16, 16, 16, 17, 17, 17, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 83, 142, 656]
assert len(widths()) == len(target) == 45
touched = []
for k in range(45):
    while True:
        first, last, wd, h = spans(v, 343, LAST)[k]
        if wd == target[k]: break
        new, old = h, h - 1
        done = False
        if wd > target[k]:
            # narrow: the first new value takes the old one where the new run there goes on, else the last
            # old value takes the new one where the old run there goes back
            if v[first + 1] == new and try_set(first, old): touched.append(first); done = True
            elif v[last - 1] == old and try_set(last, new): touched.append(last); done = True
        else:
            if v[first - 1] == old and v[first - 2] == old and try_set(first - 1, new): touched.append(first - 1); done = True
            elif v[last + 1] == new and v[last + 2] == new and try_set(last + 1, old): touched.append(last + 1); done = True
        assert done, (k, first, last, wd, target[k])
assert widths() == target, widths()
k = kept(v)
assert k == before, (k, before)
print('stretches placed, moved', len(touched), 'agreement', split(v), 'wanted', agree)

# The whole-hertz agreement comes back through run ends at level changes that do not alternate.
def end_moves(w):
    for i in list(range(114, 254)) + list(range(344, 1479)):
        if i in F.fixed: continue
        for j, k2 in ((i - 1, i + 1), (i + 1, i - 1)):
            if abs(w[j] - w[i]) == 1 and w[k2] == w[i] and w[j - (1 if j < i else -1)] == w[j]:
                yield i, w[j]
def gap(s): return abs(s[0] - agree[0]) + abs(s[1] - agree[1]) + abs(s[2] - agree[2])
def sides(s): return abs(s[1] - agree[1]) + abs(s[2] - agree[2])
for _ in range(60):
    g = gap(split(v)); sg = sides(split(v))
    if g == 0: break
    best = None
    for i, x in end_moves(v):
        if any(abs(i - t) < 3 for t in touched): continue
        old = v[i]
        if not try_set(i, x): continue
        ok = kept(v) == before
        ng = (gap(split(v)), sides(split(v))) if ok else None
        v[i] = old
        # a move onto the response from the side with too many, or off it to the side with too few,
        # keeps the total and brings the split nearer
        if ok and (ng[0] < g or (ng[0] == g and ng[1] < sg)) and (best is None or ng < best[0]): best = (ng, i, x)
    assert best, split(v)
    v[best[1]] = best[2]; touched.append(best[1])
assert split(v) == agree and kept(v) == before
print('moved', len(touched), 'elements; agreement', split(v))
print('chosen', write_chosen(name, v, SOURCE))
