"""How the chosen values of VelSeprenKelderanCS12.json were placed (run once, against the generated
curves of that time; see ../README.md): the boundaries between neighbouring runs one hundredth apart
move by up to half of either run, which keeps every run, step and reversal, so that the mean
distance to the log-frequency lines through the telling rows comes to 0.0332 dB while the
agreement with the rounded response stays at 11,485 elements and every element stays within 0.04 dB
of the model."""
import os, sys, math
from collections import defaultdict
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelSeprenKelderanCS12'
r = resp(name)
SOURCE = [rnd(x) for x in r]
d = doc(name)
v = load()[name]
th = d['lines'][0]['through']
L = [0.0] * (LAST + 1)
for a, b in zip(th, th[1:]):
    for i in range(a, b + 1):
        L[i] = v[a] + (v[b] - v[a]) * (math.log(freq(i)) - math.log(freq(a))) / (math.log(freq(b)) - math.log(freq(a)))
fixed = {e for e, _ in d['pins']}
for x in d['runs']:
    fixed |= set(range(x['from'], x['to'] + 1))
lo = [math.ceil(x * 100 - 4 - 1e-7) for x in r]
hi = [math.floor(x * 100 + 4 + 1e-7) for x in r]

R = []
s = 301
for i in range(302, 19633):
    if v[i] != v[s]:
        R.append((s, i - 1, v[s])); s = i
R.append((s, 19631, v[s]))
opts = []
for k in range(1, len(R)):
    (a0, a1, va), (c0, c1, vc) = R[k - 1], R[k]
    if abs(va - vc) != 1:
        continue
    smin = 0 if k == 1 else -((a1 - a0) // 2)
    smax = 0 if k == len(R) - 1 else (c1 - c0) // 2
    for sh in range(smin, smax + 1):
        els = range(c0, c0 + sh) if sh > 0 else range(c0 + sh, c0)
        nv = va if sh > 0 else vc
        if sh == 0 or any(i in fixed or not lo[i] <= nv <= hi[i] for i in els):
            continue
        opts.append((k, sum(abs(nv - L[i]) - abs(v[i] - L[i]) for i in els),
                     sum((nv == SOURCE[i]) - (v[i] == SOURCE[i]) for i in els), list(els), nv))
prob = pulp.LpProblem('mean', pulp.LpMinimize)
x = [pulp.LpVariable(f'x{j}', cat='Binary') for j in range(len(opts))]
byk = defaultdict(list)
for j, o in enumerate(opts):
    byk[o[0]].append(j)
for js in byk.values():
    prob += pulp.lpSum(x[j] for j in js) <= 1
prob += pulp.lpSum(o[2] * x[j] for j, o in enumerate(opts)) == 0
total = sum(abs(v[i] - L[i]) for i in range(LAST + 1)) + pulp.lpSum(o[1] * x[j] for j, o in enumerate(opts))
prob += total <= 0.0332 * 19980 * 100
prob += total >= 0.0328 * 19980 * 100
prob += pulp.lpSum(len(o[3]) * x[j] for j, o in enumerate(opts))
print(pulp.LpStatus[prob.solve(pulp.COIN_CMD(msg=0, timeLimit=120))])
new = list(v)
for j, o in enumerate(opts):
    if pulp.value(x[j]) > 0.5:
        for i in o[3]:
            new[i] = o[4]
print(write_chosen(name, new, SOURCE))
