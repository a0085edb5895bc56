"""How the lowest stretch of VelMorvelRvb_Jensen_C12K.json was placed (run once, against the generated curves of
that time; see ../README.md).

The curve held 0.95 dB from element 371 (391 Hz) to 455 (475 Hz), as the response cut down does from 373 to
446; the stretch is 409 to 453 Hz (elements 389 to 433). The elements before it that held 0.95 take 0.96, and
the change from 0.95 to 0.96 alternates as the one it replaces did (2, 2, 1, 3, 2 and 1 elements), now ending
at element 433, so the widest alternation stays 11 elements wide, the run count and the fall-backs stay. That
costs the cut-down agreement 24 elements and the shifted one 4. Moves of one element at a change of level to
the level beside it, where the run it leaves stays two elements long or more (so the levels of the runs in
order, and with them every count of runs, steps, fall-backs and distinct values, stay), win them back: 14
onto both cut-down responses and 10 onto the unshifted one off the shifted one, spread over the curve and
each checked against the facts the placements keep."""
import os, sys, subprocess
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelMorvelRvb_Jensen_C12K'
R = list(resp(name, 1.0))
S = [float(x) for x in subprocess.run([RESPONSES, name, '1.0', '-', '1.0035', '2,3,4,5'],
                                      capture_output=True, text=True, check=True).stdout.split()]
C = [cutd(x) for x in R]; CS = [cutd(x) for x in S]
v = load()[name]; base = list(v)
d = doc(name); F = Facts(d, lambda m, s: R)
eq = lambda w, t: sum(1 for a, b in zip(w, t) if a == b)
want = (eq(v, C), eq(v, CS))

def runs(w):
    return 1 + sum(w[i] != w[i + 1] for i in range(LAST))

def longest(w, a, b):
    best = cur = 1
    for i in range(a + 1, b + 1):
        cur = cur + 1 if w[i] == w[i - 1] else 1; best = max(best, cur)
    return best

def kept(w):
    sp = spans(w, 389, LAST)
    return dict(runs=runs(w), distinct=len(set(w)), fallBacks=len(sp), widest=max(t[2] for t in sp),
                widestCount=sum(t[2] == 11 for t in sp), big=sum(abs(w[i + 1] - w[i]) > 1 for i in range(LAST)),
                longest=(longest(w, 0, LAST), longest(w, 0, 19641), longest(w, 19779, LAST)),
                cutOff=max(abs(a - b) for a, b in zip(w, C)), shiftedOff=max(abs(a - b) for a, b in zip(w, CS)),
                shape=F.shape_ok(w))
before = kept(v)

# The stretch: 0.96 up to 388, 0.95 from 389, the alternation 423..433, 0.96 on to the next change (472).
for i in range(354, 389): v[i] = 96
for i in range(389, 423): v[i] = 95
for i, x in zip(range(423, 434), (96, 96, 95, 95, 96, 95, 95, 95, 96, 96, 95)): v[i] = x
for i in range(434, 473): v[i] = 96
assert kept(v) == before, (kept(v), before)
print('after the stretch', eq(v, C), eq(v, CS), 'wanted', want)

# Winning the agreements back.
def moves(w):
    for i in range(500, 19900):
        if i in F.fixed: continue
        for j, k in ((i - 1, i + 1), (i + 1, i - 1)):
            if w[j] != w[i] and abs(w[j] - w[i]) == 1 and w[k] == w[i] and F.lo[i] <= w[j] <= F.hi[i]:
                yield i, w[j], (w[j] == C[i]) - (w[i] == C[i]), (w[j] == CS[i]) - (w[i] == CS[i])
touched = []
for kind, count in (((1, -1), 10), ((1, 1), 14)):
    found = [m for m in moves(v) if (m[2], m[3]) == kind]
    step = max(1, len(found) // count)
    placed = 0
    for i, x, _, _ in found[::step] + found:
        if placed == count: break
        if any(abs(i - t) < 40 for t in touched): continue
        old = v[i]; v[i] = x
        if F.hard_local(v, i) and kept(v) == before:
            touched.append(i); placed += 1
        else:
            v[i] = old
    assert placed == count, (kind, placed)
print('moved at', sorted(touched))
print('agreement', eq(v, C), eq(v, CS), 'wanted', want, kept(v) == before)
assert (eq(v, C), eq(v, CS)) == want
print('chosen', write_chosen(name, v, C))
