"""How the chosen values of VelSeprenKelderanCS12.json were placed (run once, against the generated
curves of that time; see ../README.md). One integer program over the whole curve:

- elements 0 to 44 take levels within 0.04 dB of the model and 0.10 dB of the log-frequency lines
  through the telling rows, rising at every step by steps that grow from 0.17 to 0.23 and then
  shrink to 0.01 (the `stepsGrowThenShrink` entry). No such course agrees with the rounded response
  at more than 23 of those 45 elements (these constraints alone, maximising that agreement, reach
  23), where the earlier placement, whose steps went 0.17, 0.20, 0.18, ..., agreed at 32;
- everywhere else from the peak to the flat end, the boundary between two neighbouring runs may move
  by up to half of either run, which keeps every run, the course, every step size, the reversals
  and the steps down, and so wins the lost agreement back where the moved elements then equal the
  rounded response.

The agreement with the rounded response stays at 11,485 elements, the mean distance to the lines
within 0.0328..0.0332 dB, every element within 0.04 dB of the model and 0.10 dB of its line; the
program moves as few elements as it can (18: nine in 0 to 44 and nine at run ends) and, among such
placements, keeps elements 0 to 44 nearest the model."""
import os, sys, math
from collections import defaultdict
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelSeprenKelderanCS12'
r = resp(name)
SOURCE = [rnd(x) for x in r]
d = doc(name)
v = load()[name]
F = Facts(d, resp)
th = d['lines'][0]['through']
L = [0.0] * (LAST + 1)
for a, b in zip(th, th[1:]):
    for i in range(a, b + 1):
        L[i] = v[a] + (v[b] - v[a]) * (math.log(freq(i)) - math.log(freq(a))) / (math.log(freq(b)) - math.log(freq(a)))
fixed = set(F.fixed)
LINE = 9.99  # hundredths: a margin under the stated 0.10 dB
allowed = lambda i, x: i not in fixed and F.lo[i] <= x <= F.hi[i] and abs(x - L[i]) <= LINE

prob = pulp.LpProblem('steps', pulp.LpMinimize)

# Elements 0 to 44: one binary a level.
PEAK = 44
course = d['stepsGrowThenShrink'][0]
assert (course['from'], course['to']) == (0, PEAK)
z, val = {}, {}
for i in range(PEAK + 1):
    if i in fixed:
        val[i] = v[i]
        continue
    z[i] = {x: pulp.LpVariable(f'z{i}_{x}', cat='Binary') for x in range(F.lo[i], F.hi[i] + 1) if allowed(i, x)}
    prob += pulp.lpSum(z[i].values()) == 1
    val[i] = pulp.lpSum(x * y for x, y in z[i].items())
for i in range(PEAK):
    prob += val[i + 1] - val[i] >= 1
grow_then_shrink(prob, val, course, 'head')
head_agree = pulp.lpSum(z[i].get(SOURCE[i], 0) for i in z) + sum(v[i] == SOURCE[i] for i in range(PEAK + 1) if i in fixed)
head_dist = pulp.lpSum(abs(x - L[i]) * y for i in z for x, y in z[i].items()) + sum(abs(v[i] - L[i]) for i in range(PEAK + 1) if i in fixed)
head_moved = pulp.lpSum(1 - z[i].get(v[i], 0) for i in z)

# From the peak on: moves of the boundaries between neighbouring runs.
runs = []
s = PEAK
for i in range(PEAK + 1, 19634):
    if v[i] != v[s]:
        runs.append((s, i - 1, v[s]))
        s = i
runs.append((s, 19633, v[s]))
opts = []
for k in range(1, len(runs)):
    (a0, a1, va), (c0, c1, vc) = runs[k - 1], runs[k]
    for sh in range(-((a1 - a0) // 2), (c1 - c0) // 2 + 1):
        els = range(c0, c0 + sh) if sh > 0 else range(c0 + sh, c0)
        nv = va if sh > 0 else vc
        if sh == 0 or not all(allowed(i, nv) for i in els):
            continue
        opts.append((k, sum(abs(nv - L[i]) - abs(v[i] - L[i]) for i in els),
                     sum((nv == SOURCE[i]) - (v[i] == SOURCE[i]) for i in els), list(els), nv))
x = [pulp.LpVariable(f'x{j}', cat='Binary') for j in range(len(opts))]
byk = defaultdict(list)
for j, o in enumerate(opts):
    byk[o[0]].append(j)
for js in byk.values():
    prob += pulp.lpSum(x[j] for j in js) <= 1

agree = head_agree + sum(v[i] == SOURCE[i] for i in range(PEAK + 1, LAST + 1)) + pulp.lpSum(o[2] * x[j] for j, o in enumerate(opts))
prob += agree == d['roundedResponse'][0]['equal']
total = head_dist + sum(abs(v[i] - L[i]) for i in range(PEAK + 1, LAST + 1)) + pulp.lpSum(o[1] * x[j] for j, o in enumerate(opts))
prob += total <= 0.0332 * 19980 * 100
prob += total >= 0.0328 * 19980 * 100
# Fewest moved elements first; among those, the levels of 0 to 44 nearest the model.
head_off = pulp.lpSum(abs(x - 100 * r[i]) * y for i in z for x, y in z[i].items())
prob += 1000 * (head_moved + pulp.lpSum(len(o[3]) * x[j] for j, o in enumerate(opts))) + head_off
print(pulp.LpStatus[prob.solve(pulp.COIN_CMD(msg=0, timeLimit=300))])

new = list(v)
for i in z:
    new[i] = int(round(pulp.value(val[i])))
for j, o in enumerate(opts):
    if pulp.value(x[j]) > 0.5:
        for i in o[3]:
            new[i] = o[4]
print('0..44:', new[:PEAK + 1])
print('moved elements:', sum(a != b for a, b in zip(v, new)))
print('agreement:', sum(a == b for a, b in zip(new, SOURCE)), 'mean line distance:', sum(abs(new[i] - L[i]) for i in range(LAST + 1)) / 19980 / 100)
print(write_chosen(name, new, SOURCE))
