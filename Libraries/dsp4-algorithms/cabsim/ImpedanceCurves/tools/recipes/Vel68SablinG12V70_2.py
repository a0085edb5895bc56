"""How the chosen values of Vel68SablinG12V70.json between elements 480 and 979 were changed after
Vel68SablinG12V70.py (run once, against the generated curves of that time; see ../README.md).

The largest rise over 100 elements, 0.36 dB from element 497 to element 597, was also taken from 16
other elements between 501 and 577. An integer program moves the fewest elements of 480 to 979 by a
hundredth so that every other stretch of 100 elements rises 0.35 dB at most, keeping the rows, the
first 1.00 dB at element 517, steps of at most 0.01, no value more than 0.01 below the highest
before it, and the number of rises and of falls between 480 and 979 (so the runs, their mean
length over 480 to 979 and the 261 steps back stay). 16 elements move: each change of level
between 504 and 577 one element earlier, between 601 and 650 one element later. The chosen values
of 480 to 979 are edited in place (the edited row then wrapped at eight entries), with the
largest rise stated as taken from element 497 alone."""
import os, re, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import pulp
from curvetools import DATA, load, doc, resp, rnd

name = 'Vel68SablinG12V70'
v = list(load()[name])
d = doc(name)
pins = {e: round(x * 100) for e, x in d['pins']}
A, B = 480, 979
val, z = {}, {}
prob = pulp.LpProblem('rise', pulp.LpMinimize)
for i in range(A, B + 1):
    if i in pins or i in (A, B):
        val[i] = v[i]
        continue
    dom = [x for x in (v[i] - 1, v[i], v[i] + 1) if i > 516 or x <= 99]
    z[i] = {x: pulp.LpVariable(f'z{i}_{x + 10}', cat='Binary') for x in dom}
    prob += pulp.lpSum(z[i].values()) == 1
    val[i] = pulp.lpSum(x * b for x, b in z[i].items())
V = lambda i: val[i] if A <= i <= B else v[i]
ups, downs = [], []
for i in range(A, B):
    if i in z or i + 1 in z:
        u, dn = pulp.LpVariable(f'u{i}', cat='Binary'), pulp.LpVariable(f'd{i}', cat='Binary')
        prob += V(i + 1) - V(i) == u - dn
        prob += u + dn <= 1
    else:
        u, dn = int(v[i + 1] > v[i]), int(v[i + 1] < v[i])
    ups.append(u)
    downs.append(dn)
prob += pulp.lpSum(ups) == sum(v[i + 1] > v[i] for i in range(A, B))
prob += pulp.lpSum(downs) == sum(v[i + 1] < v[i] for i in range(A, B))
before = max(v[322:A])
for i in range(A, B + 81):
    for j in range(max(A, i - 80), min(i, B + 1)):
        if i in z or j in z:
            prob += V(i) >= V(j) - 1
    if i in z:
        prob += V(i) >= before - 1
for i in range(A - 100, B + 1):
    if i in z or i + 100 in z or i == 497:
        prob += (V(i + 100) - V(i) == 36) if i == 497 else (V(i + 100) - V(i) <= 35)
prob += pulp.lpSum(1 - b[v[i]] for i, b in z.items())
prob.solve(pulp.COIN_CMD(msg=0, timeLimit=120))
placed = list(v)
for i in z:
    placed[i] = int(round(pulp.value(val[i])))
print('moved', [(i, v[i], placed[i]) for i in range(len(v)) if placed[i] != v[i]])
# The chosen values of 480 to 979 are edited in place, the rest of the list as it stands.
source = [rnd(x) for x in resp(name)]
path = os.path.join(DATA, name + '.json')
txt = open(path).read()
lv = lambda h: f'{h // 100}.{h % 100:02d}'
chosen = {e: round(x * 100) for e, x in d['chosen']}
for i in range(A, B + 1):
    if i in pins:
        continue
    if i in chosen and placed[i] == source[i]:
        txt, n = re.subn(r'\[%d, [0-9.]+\], ' % i, '', txt, count=1)
        if not n:
            txt = re.sub(r', \[%d, [0-9.]+\]' % i, '', txt, count=1)
    elif i in chosen:
        txt = re.sub(r'\[%d, [0-9.]+\]' % i, f'[{i}, {lv(placed[i])}]', txt, count=1)
    elif placed[i] != source[i]:
        after = max(e for e in chosen if e < i)
        txt = re.sub(r'(\[%d, [0-9.]+\])' % after, r'\1, ' + f'[{i}, {lv(placed[i])}]', txt, count=1)
        chosen[i] = placed[i]
open(path, 'w').write(txt)
