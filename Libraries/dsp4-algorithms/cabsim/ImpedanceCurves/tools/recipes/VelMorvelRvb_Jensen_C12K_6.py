"""How the lowest stretch above the peak of VelMorvelRvb_Jensen_C12K.json was made one run (run once, after
VelMorvelRvb_Jensen_C12K_5.py, against the generated curves of that time; see ../README.md).

The curve's facts give 0.95 dB between 409 and 453 Hz (elements 389 to 433). The curve held it there with
the change to 0.96 alternating over 423 to 433, 11 elements, its widest alternation. Now every element from
389 to 433 holds 0.95 (a run in the file) and the change at 434 is a single step. The widest alternation, 11
elements, moves to the change from 1.30 to 1.31, whose alternation (861 to 865) now runs from element 858
(878 Hz) to 868: 1.31, 1.30, 1.31, 1.31, 1.31, 1.30, 1.30, 1.30, 1.30, 1.31, 1.30 before 1.31 holds. The
change to 1.44 at 977, which did not fall back, falls back at 978, so the fall-backs keep their number; the
run count, the distinct values and both cut-down agreements (18,061 and 18,230, the latter with every other
value a hundredth away) stay, the last through one run end moved off the response."""
import os, sys, subprocess
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelMorvelRvb_Jensen_C12K'
R = list(resp(name, 1.0))
S = [float(x) for x in subprocess.run([RESPONSES, name, '1.0', '-', '1.0035', '2,3,4,5'],
                                      capture_output=True, text=True, check=True).stdout.split()]
C = [cutd(x) for x in R]; CS = [cutd(x) for x in S]
v = load()[name]
d = doc(name); F = Facts(d, lambda m, s: R)
eq = lambda w, t: sum(1 for a, b in zip(w, t) if a == b)

def kept(w):
    sp = spans(w, 389, LAST)
    return dict(runs=1 + sum(w[i] != w[i + 1] for i in range(LAST)), distinct=len(set(w)), fallBacks=len(sp),
                widest=max(t[2] for t in sp), widestCount=sum(t[2] == 11 for t in sp),
                agree=(eq(w, C), eq(w, CS)), shiftedOff=max(abs(a - b) for a, b in zip(w, CS)),
                cutOff=max(abs(a - b) for a, b in zip(w, C)), shape=F.shape_ok(w))
before = kept(v)
assert [t[:3] for t in spans(v, 389, LAST) if t[2] == 11] == [(423, 433, 11)]

for i in range(389, 434): v[i] = 95
mask = (1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0)
assert v[857] == 130 and v[869] == 131 and v[861] == 131
for k, m in enumerate(mask): v[858 + k] = 131 if m else 130
v[978] = 143
touched = list(range(389, 434)) + list(range(858, 869)) + [978]
assert all(F.hard_local(v, i) for i in touched)

# One run end, where both cut-down responses agree with the curve, moves a hundredth off them.
def moves(w):
    for i in range(1200, 2400):
        if i in F.fixed or w[i] != C[i] or C[i] != CS[i]: continue
        for j, k in ((i - 1, i + 1), (i + 1, i - 1)):
            if abs(w[j] - w[i]) == 1 and w[k] == w[i]:
                yield i, w[j]
for i, x in moves(v):
    old = v[i]; v[i] = x
    if F.hard_local(v, i) and kept(v) == before: touched.append(i); break
    v[i] = old
assert kept(v) == before, (kept(v), before)
print('moved at', touched[-1], 'agreement', eq(v, C), eq(v, CS))
print('chosen', write_chosen(name, v, C))
