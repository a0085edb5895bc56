"""How the chosen values of VelDorrick_Jensen_Special.json were placed (run once, against the
generated curves of that time; see ../README.md). From element 570 to 19805 the curve is cut at the
middles of its runs of six or more; each piece between two middles (one change of level with its
alternation, if any) moves by a whole number of elements, within the runs on both sides, so every run,
step, fall-back and alternation span stays. An integer program picks the moves, the smallest in
all, that keep the pins, the 0.04 dB tolerance and the 0.05 distance to the row lines and bring the
agreement with the rounded response to 13,139 elements."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelDorrick_Jensen_Special'
r = resp(name)
SOURCE = [rnd(x) for x in r]
d = doc(name)
v = load()[name]
fixed = {e for e, _ in d['pins']} | {e for e, _ in d['chosen']}
for x in d['runs']:
    fixed |= set(range(x['from'], x['to'] + 1))
th = d['lines'][0]['through']
L = [0.0] * (LAST + 1)
for a, b in zip(th, th[1:]):
    for i in range(a, b + 1):
        L[i] = v[a] + (v[b] - v[a]) * (i - a) / (b - a)
runs_ = []
s = 570
for i in range(571, 19807):
    if i == 19806 or v[i] != v[s]:
        runs_.append((s, i - 1)); s = i
settled = [x for x in runs_ if x[1] - x[0] + 1 >= 6]
mids = [(a + b) // 2 for a, b in settled]


def moved(k, dk):
    a, b = mids[k], mids[k + 1]
    return {i: v[min(max(i - dk, a), b - 1)] for i in range(a, b)}


opts = []
for k in range(len(mids) - 1):
    ra, rb = settled[k], settled[k + 1]
    ch = []
    for dk in range(-40, 41):
        if (dk > 0 and rb[0] + dk > mids[k + 1] - 1) or (dk < 0 and ra[1] + dk < mids[k] + 1):
            continue
        w = moved(k, dk)
        if any((i in fixed and w[i] != v[i]) or abs(w[i] - L[i]) > 5 + 1e-9 or abs(w[i] / 100 - r[i]) > 0.04 + 1e-9
               for i in w):
            continue
        ch.append((dk, sum((w[i] == SOURCE[i]) - (v[i] == SOURCE[i]) for i in w)))
    opts.append(ch)
prob = pulp.LpProblem('agreement', pulp.LpMinimize)
X = {(k, dk): pulp.LpVariable(f'x{k}_{dk + 50}', cat='Binary') for k, ch in enumerate(opts) for dk, _ in ch}
for k, ch in enumerate(opts):
    prob += pulp.lpSum(X[k, dk] for dk, _ in ch) == 1
agree = sum(a == b for a, b in zip(v, SOURCE))
prob += agree + pulp.lpSum(da * X[k, dk] for k, ch in enumerate(opts) for dk, da in ch) == 13139
prob += pulp.lpSum(abs(dk) * X[k, dk] for k, ch in enumerate(opts) for dk, _ in ch)
print(pulp.LpStatus[prob.solve(pulp.COIN_CMD(msg=0, timeLimit=120))])
new = list(v)
for k, ch in enumerate(opts):
    for dk, _ in ch:
        if pulp.value(X[k, dk]) > 0.5:
            for i, x in moved(k, dk).items():
                new[i] = x
print(write_chosen(name, new, SOURCE))
