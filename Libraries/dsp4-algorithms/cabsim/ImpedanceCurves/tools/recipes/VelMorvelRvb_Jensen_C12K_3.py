"""How the low band of VelMorvelRvb_Jensen_C12K.json was placed on the response whose high-pass and
three peaking sections sit 0.35 % higher in frequency (run once, against the generated curves of that
time; see ../README.md).

In the low band the curve followed the unshifted response cut down; 75 elements lay two to six hundredths
off the shifted one. An integer program places elements 0 to 388 within one hundredth of the
shifted response cut down (and within the file's tolerances of the unshifted one, the largest
distance staying at element 47), so that the shifted agreement reaches 18,230 and the unshifted
agreement stays at 18,061, with the run count (1,783), the 122 steps larger than 0.01, the largest
rise (0 to 1), the largest fall of 0.17 (from 65 to 66) and the pins kept; the rest of the curve does
not move. The fall of 0.17 cannot stay alone: within those limits 66 is at least 5.33 and 69 at most
4.83, a fall of 0.50 over three steps, so two of them fall 0.17 as well (the program, which keeps
such falls as few as it can, takes them from 66 to 68)."""
import os, sys, subprocess
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *
import pulp

name = 'VelMorvelRvb_Jensen_C12K'
W = 388  # the last element placed; the rise from 389 on keeps its values


def shifted(scale, stages):
    out = subprocess.run([RESPONSES, name, '1.0', '-', repr(scale), stages],
                         capture_output=True, text=True, check=True).stdout.split()
    return [float(x) for x in out]


R = list(resp(name, 1.0)); S = shifted(1.0035, '2,3,4,5')
C = [cutd(x) for x in R]; CS = [cutd(x) for x in S]; Rr = [rnd(x) for x in R]
v = load()[name]; base = list(v)
d = doc(name); F = Facts(d, lambda m, s: list(resp(m, s)))
far = abs(v[47] / 100 - R[47])

dom = {}
for i in range(W + 1):
    D = [x for x in range(CS[i] - 1, CS[i] + 2) if F.lo[i] <= x <= F.hi[i]
         and (i == 47 or abs(x / 100 - R[i]) < far - 1e-9) and (i < 126 or abs(x - C[i]) <= 1)]
    if i in F.fixed: D = [x for x in D if x == F.fixed[i]]
    assert D, i
    dom[i] = D
dom[W + 1] = [v[W + 1]]

p = pulp.LpProblem('low', pulp.LpMinimize)
z = {i: {x: pulp.LpVariable(f'z{i}_{x + 1000}', cat='Binary') for x in dom[i]} for i in range(W + 1)}
z[W + 1] = {v[W + 1]: 1}
for i in range(W + 1): p += pulp.lpSum(z[i].values()) == 1
pr = {}
for i in range(W + 1):
    for x in dom[i]:
        for y in dom[i + 1]:
            q = pulp.LpVariable(f'p{i}_{x + 1000}_{y + 1000}', cat='Binary'); pr[i, x, y] = q
    for x in dom[i]: p += pulp.lpSum(pr[i, x, y] for y in dom[i + 1]) == z[i][x]
    for y in dom[i + 1]: p += pulp.lpSum(pr[i, x, y] for x in dom[i]) == z[i + 1][y]
out = range(W + 1, LAST + 1)
def total(target, want):
    fixedpart = sum(1 for i in out if v[i] == target[i])
    p.__iadd__(pulp.lpSum(z[i].get(target[i], 0) for i in range(W + 1)) == want - fixedpart)
total(CS, 18230); total(C, 18061)
pairs_out = range(W + 1, LAST)
runs_fixed = sum(1 for i in pairs_out if v[i] != v[i + 1])
big_fixed = sum(1 for i in pairs_out if abs(v[i + 1] - v[i]) > 1)
p += 1 + runs_fixed + pulp.lpSum(q for (i, x, y), q in pr.items() if x != y) == d['runCount']
p += big_fixed + pulp.lpSum(q for (i, x, y), q in pr.items() if abs(y - x) > 1) == 122
for (i, x, y), q in pr.items():
    if (i >= 128 and abs(y - x) > 1) or (i > 0 and y - x >= 35) or x - y >= 18:
        p += q == 0
p += pulp.lpSum(q for (i, x, y), q in pr.items() if i == 65 and x - y == 17) == 1
ties = pulp.lpSum(q for (i, x, y), q in pr.items() if i != 65 and x - y == 17)
p += 1000 * ties + pulp.lpSum(1 - z[i].get(v[i], 0) for i in range(W + 1))
st = p.solve(pulp.COIN_CMD(msg=0, timeLimit=300))
print(pulp.LpStatus[st])
for i in range(W + 1): v[i] = next(x for x, q in z[i].items() if pulp.value(q) > 0.5)

eq = lambda t: sum(1 for a, b in zip(v, t) if a == b)
print('shifted', eq(CS), 'off', max(abs(a - b) for a, b in zip(v, CS)), 'cut', eq(C), 'rounded', eq(Rr),
      'runs', 1 + sum(v[i] != v[i + 1] for i in range(LAST)), 'big', sum(abs(v[i + 1] - v[i]) > 1 for i in range(LAST)),
      'distinct', len(set(v)), 'max off cut below 126', max(abs(v[i] - C[i]) for i in range(126)),
      'moved', sum(a != b for a, b in zip(v, base)))
print('falls of 0.17 at', [i for i in range(LAST) if v[i] - v[i + 1] == 17])
print('chosen', write_chosen(name, v, C))
