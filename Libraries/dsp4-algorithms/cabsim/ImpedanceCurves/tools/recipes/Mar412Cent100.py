"""How the chosen values of Mar412Cent100.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md).

The curve follows the response on the 0.9969 axis (R9); it must agree with it at 18,822 elements and
with the response at the elements' own frequencies (R1) at 16,919. Counting the moves: an element
on R9 one below R1 moving up gains R1 and loses R9 (a), an element on both moving a hundredth off
loses both (b), an element on R9 two off R1 moving towards it loses R9 only (c): a - b = 135,
a + b + c = 970 gives a = 552, b = 417, c = 1. Below 14,980 every rise to a new level falls back
once, for two elements; the a moves take the new level earlier (run ends just before the step,
where R1 has already stepped) and the b moves add alternate dips after the fall-back, so each
level's alternation widens with frequency towards the 28 to 45 elements above 14,980, whose
stretches and the fall-back counts (151, 14) stay as they are."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Mar412Cent100'
v = load()[name]; base = list(v)
R9 = [rnd(x) for x in resp(name, 0.9969)]; R1 = [rnd(x) for x in resp(name, 1.0)]
d = doc(name)
F = Facts(d, lambda m, s: list(resp(m, s)))
P = Placer(name, DATA, lambda m, s, w: list(resp(m, s, w)))
P.tighten_lines(v)
fixed = set(e for e, _ in d['chosen']) | set(F.fixed)
eq = lambda a, b: sum(x == y for x, y in zip(a, b))
A_WANT, B_WANT = 552, 417


def fbs(w, a, b):
    return [(l['first'], l['lastBelow'], l['h']) for l in rise_levels(w, a, b) if l['fb']]


def ok(w, i):
    return F.hard_local(w, i) and P.lo[i] <= w[i] <= P.hi[i]


levels = [x for x in fbs(v, 708, 19979) if x[0] < 14980]
capA, capB = [], []
for f, l, h in levels:
    k, i = 0, f - 1
    while v[i] == h - 1 and R9[i] == h - 1 and R1[i] == h and i not in fixed: k += 1; i -= 1
    m, j = 0, l + 2
    while (v[j] == h and v[j - 1] == h and v[j + 1] == h and R9[j] == h and R1[j] == h
           and R1[j + 1] == h and j not in fixed): m += 1; j += 2
    capA.append(k); capB.append(m)


def share(total, weights, caps):
    # largest remainders, proportional to the weights, within each level's room
    raw = [total * w / sum(weights) for w in weights]
    out = [min(int(r), c) for r, c in zip(raw, caps)]
    order = sorted(range(len(raw)), key=lambda k: raw[k] - int(raw[k]), reverse=True)
    while sum(out) < total:
        for k in order:
            if sum(out) < total and out[k] < caps[k]: out[k] += 1
    return out


nA = share(A_WANT, capA, capA); nB = share(B_WANT, capA, capB)
for (f, l, h), ka, kb in zip(levels, nA, nB):
    for i in range(f - ka, f): v[i] = h
    for t in range(kb): v[l + 2 + 2 * t] = h - 1
bad = [i for i in range(LAST + 1) if v[i] != base[i] and not ok(v, i)]
print('moved', sum(a != b for a, b in zip(v, base)), 'bad', bad[:10])

# one element on R9 two hundredths off R1 moves towards R1
for i in range(LAST + 1):
    if i in fixed or v[i] != R9[i] or abs(R1[i] - R9[i]) != 2: continue
    w = list(v); w[i] += 1 if R1[i] > R9[i] else -1
    if ok(w, i) and F.shape_ok(w): v = w; print('towards R1 at', i); break

print('R1', eq(v, R1), 'R9', eq(v, R9), 'offR1', max(abs(a - b) for a, b in zip(v, R1)),
      'offR9', max(abs(a - b) for a, b in zip(v, R9)), 'distinct', len(set(v)), 'shape', F.shape_ok(v))
s = fbs(v, 708, 19979); top = fbs(v, 14980, 19979)
print('fallBacks', len(s), len(top), sorted(l - f + 1 for f, l, h in top)[::13],
      'widths below', [l - f + 1 for f, l, h in s if f < 14980][::10])
print('chosen', write_chosen(name, v, R9))
