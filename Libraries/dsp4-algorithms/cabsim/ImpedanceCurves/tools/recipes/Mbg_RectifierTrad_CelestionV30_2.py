"""How the values of Mbg_RectifierTrad_CelestionV30.json on the rise to the resonance were placed
(run once; see ../README.md). The curve rises ever more steeply from 20 Hz to its largest step,
+0.24 from element 81 to 82, so no step there may be smaller than the one before it; rounding the
shifted response alone made ten of them 0.01 smaller than their left neighbour. An integer program
over elements 0 to 101 keeps each value within 0.015 dB of the shifted response (and so within a
hundredth of it rounded) and within 0.08 dB of the response at the element's own frequency, keeps
the pins and the values that place the 3 dB and 6 dB crossings, the two steps of +0.24 (81 and 84)
with every other step at most +0.23, the slopes from 20 to 30.5 Hz and from 80.5 to 100.5 Hz, the
signs either side of 45 Hz and the four steps of 0.02 (so 231 steps stay larger than 0.02), and
moves as few values as it can: thirteen. The data file states them as chosen values and the
growth as a stepsGrowThenShrink entry over elements 0 to 82. The agreement with the shifted
rounded response drops by thirteen there; the generator gives it back further up (around
3248 to 3320, where the flicker of two levels swaps places), so it stays 17,398."""
import json, math, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import pulp
from curvetools import DATA, load, resp

NAME = 'Mbg_RectifierTrad_CelestionV30'
axis = [x * 100 for x in resp(NAME, 1.0)]
shifted = [x * 100 for x in resp(NAME, 0.99685)]
current = load()[NAME]


def rnd(x):
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


N = 102
fixed = {0: -102, 11: -72, 24: -6, 25: 1, 42: 159, 79: 808, 101: 1186, 68: 568, 69: 589, 82: 878, 83: 901}
prob = pulp.LpProblem('rise', pulp.LpMinimize)
pick = {}
for i in range(N):
    cands = [fixed[i]] if i in fixed else [c for c in range(rnd(shifted[i]) - 1, rnd(shifted[i]) + 2)
                                          if abs(c - shifted[i]) <= 1.5 and abs(c - axis[i]) <= 8.0]
    pick[i] = {c: pulp.LpVariable('x%d_%d' % (i, c + 500), cat='Binary') for c in cands}
    prob += pulp.lpSum(pick[i].values()) == 1
val = {i: pulp.lpSum(c * b for c, b in pick[i].items()) for i in range(N)}
step = {i: val[i + 1] - val[i] for i in range(N - 1)}
for i in range(1, 82):
    prob += step[i] >= step[i - 1]
for i in range(N - 1):
    prob += step[i] >= 0
    if i not in (81, 84):
        prob += step[i] <= 23
prob += step[81] == 24
prob += step[84] == 24
for i in range(101):
    prob += val[i] <= 1185
for i in range(25):
    prob += val[i] <= -1
for i in range(25, N):
    prob += val[i] >= 1
prob += val[10] - val[0] >= 25
prob += val[10] - val[0] <= 30
prob += val[80] - val[60] >= 409
prob += val[80] - val[60] <= 411
small = {i: pulp.LpVariable('z%d' % i, cat='Binary') for i in range(N - 1)}
for i in range(N - 1):
    prob += step[i] <= 2 + 30 * (1 - small[i])
    prob += step[i] >= 3 - 30 * small[i]
prob += pulp.lpSum(small.values()) == sum(1 for i in range(N - 1) if current[i + 1] - current[i] <= 2)
prob += pulp.lpSum(b for i in range(N) for c, b in pick[i].items() if c != current[i])
prob.solve(pulp.COIN_CMD(msg=0, timeLimit=60))
placed = [int(round(pulp.value(val[i]))) for i in range(N)]
moved = [i for i in range(N) if placed[i] != current[i]]

path = os.path.join(DATA, NAME + '.json')
txt = open(path).read()
txt = txt.replace('  "chosen": [\n', '  "chosen": [\n    ' + ', '.join('[%d, %.2f]' % (i, placed[i] / 100) for i in moved)
                  + ',\n', 1)
txt = txt.replace('  "largestStep": [', '  "stepsGrowThenShrink": [{"from": 0, "to": 82, "first": 0.02, "largest": 0.24, '
                  '"last": 0.24}],\n  "largestStep": [', 1)
open(path, 'w').write(txt)
