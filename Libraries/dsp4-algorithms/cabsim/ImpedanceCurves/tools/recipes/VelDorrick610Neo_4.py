"""VelDorrick610Neo, the plateau of 1.38 to 1.42 from element 4718 to element 12724 (4,738 to 12,745 Hz)
as the whole stretch within that band: elements 4717 and 12725 lie below it. Run once against the
generated curves of that time from the build directory's impedance-curve-writer output (see
../README.md), with /usr/bin/python3 (pulp).

The generator alone kept the band from element 4580 to 12744. Element 4717 takes 1.37 between the
1.38 on both sides of it. Element 12725 starts the top fall, so from it no element lies more than 0.01
above the lowest before it: it takes 1.37 and the 1.39 at 12726 to 12728 take 1.38. The running median
over 101 values is 1.39 up to element 12724 and no further, and the window of 12725 shares all but its
two ends with that of 12724, which holds 1.39 or more at element 12674 and 1.38 or less at 12775; so
exactly 50 elements of 12675 to 12774 hold 1.39 or more, which with 12725 to 12728 lowered is every one
of 12675 to 12724 (the 1.38 at 12675, 12677, 12679 and 12681 take 1.39). Every element of the two
stretches 4650 to 4790 and 12600 to 12800 may then move by a hundredth (within the file's bounds, the
plateau's band and no new 1.42 or 1.47), and the integer program keeps the file's exact counts of every
step size (and so the rises, falls, equal pairs and runs), its sum and the running medians of every
window over a moved element, and picks the fewest moves. The run that placed the values moved 13
elements: besides those above, 12623, 12634 and 12674 take 1.40 and 12659 1.39 (one 1.38-1.40 flip
fewer), so a step of -0.02 moves to the fall's start and the sum stays. The data test checks every
other fact (the fitted slopes beside both ends, the longest run, the distinct values)."""
import os, sys, json
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

NAME = 'VelDorrick610Neo'
WINDOWS = ((4650, 4790), (12600, 12800))
d = doc(NAME)
v = list(load()[NAME])
F = Facts(d, lambda m, s: None)

dom = {}
for a, b in WINDOWS:
    for i in range(a, b + 1):
        if i in F.fixed: continue
        D = [x for x in (v[i] - 1, v[i], v[i] + 1) if F.lo[i] <= x <= F.hi[i] and x not in (142, 147)]
        dom[i] = [x for x in D if 138 <= x <= 142] if 4718 <= i <= 12724 else D
dom[4717] = [x for x in (v[4717] - 2, v[4717] - 1, v[4717]) if x <= 137]
dom[12725] = [137]
for i in range(12726, 12801):
    if i in dom: dom[i] = [x for x in dom[i] if 137 <= x <= 138]

prob = pulp.LpProblem('plateau', pulp.LpMinimize)
sel = {}; val = {}
for i in range(LAST + 1):
    if i in dom and (len(dom[i]) > 1 or dom[i][0] != v[i]):
        sel[i] = {x: pulp.LpVariable(f'y{i}_{x}', cat='Binary') for x in dom[i]}
        prob += pulp.lpSum(sel[i].values()) == 1
        val[i] = pulp.lpSum(x * y for x, y in sel[i].items())
    else:
        val[i] = v[i]
def at_most(i, level):
    if i in sel: return pulp.lpSum(y for x, y in sel[i].items() if x <= level)
    return int(v[i] <= level)
change = {k: [] for k in range(-3, 4)}
for i in range(LAST):
    if i in sel or i + 1 in sel:
        step = {k: pulp.LpVariable(f's{i}_{k + 3}', cat='Binary') for k in range(-3, 4)}
        prob += pulp.lpSum(step.values()) == 1
        prob += val[i + 1] - val[i] == pulp.lpSum(k * y for k, y in step.items())
        for k in range(-3, 4): change[k].append(step[k] - int(v[i + 1] - v[i] == k))
for k in range(-3, 4): prob += pulp.lpSum(change[k]) == 0
prob += pulp.lpSum(val[i] - v[i] for i in sel) == 0
for m in d['runningMedians']:
    level = H(m['value'])
    for c in range(m['from'], m['to'] + 1):
        if not any(c - 50 <= i <= c + 50 for i in sel): continue
        prob += pulp.lpSum(at_most(i, level) for i in range(c - 50, c + 51)) >= 51
        prob += pulp.lpSum(at_most(i, level - 1) for i in range(c - 50, c + 51)) <= 50
    if m.get('exact') == 'end':
        c = m['to'] + 1
        prob += pulp.lpSum(at_most(i, level - 1) for i in range(c - 50, c + 51)) >= 51
prob += pulp.lpSum(1 - sel[i].get(v[i], 0) for i in sel)
prob.solve(pulp.COIN_CMD(msg=0, timeLimit=300))
print(pulp.LpStatus[prob.status])
w = list(v)
for i in sel: w[i] = max(sel[i], key=lambda x: pulp.value(sel[i][x]))
moved = [i for i in range(LAST + 1) if w[i] != v[i]]
print('moved', [(i, v[i], w[i]) for i in moved])

# The moved elements become chosen values, written into the file's list where they stand.
lv = lambda h: ('-' if h < 0 else '') + f'{abs(h) // 100}.{abs(h) % 100:02d}' if h != 0 else '0'
path = os.path.join(DATA, NAME + '.json')
txt = open(path).read()
m = re.search(r'"chosen": \[(?:[^\[\]]|\[[^\[\]]*\])*\]', txt)
block = m.group(0)
for e in moved:
    entry = re.compile(r'\[%d, (-?\d+\.\d+|0)\]' % e)
    if entry.search(block):
        block = entry.sub('[%d, %s]' % (e, lv(w[e])), block, count=1)
    else:
        p = next(x.start() for x in re.finditer(r'\[(\d+), ', block) if int(x.group(1)) > e)
        block = block[:p] + '[%d, %s], ' % (e, lv(w[e])) + block[p:]
open(path, 'w').write(txt[:m.start()] + block + txt[m.end():])
