"""How the values of VelKelderanRvb_jensen.json on the rise to the bell's peak were placed (run
once; see ../README.md). From 20 Hz the step between neighbours shrinks from 0.59 to 0.06 around
elements 24 to 31, grows again to 0.25 around element 55 and shrinks to the 0.01 into the peak,
as the bell's own response does; the rounded values stepped back and forth by a hundredth on the
way (10, 10, 8, 9; 6, 7, 6; and 25, 25, 20, 24 before the peak). An integer program over elements
0 to 65 keeps the rise strict, the pins, the chosen value at element 57 (the largest difference
below the peak) and every other value there within 0.0415 dB of the response, the five steps of
0.06 inside 24 to 31, a 0.25 step inside 52 to 58 and none larger, no step below 0.06 up to
element 51, the bounds of the file and the number of values that occur nowhere else in the curve
(so the distinct count stays), and makes the steps shrink up to the step from 27 to 28, grow up
to the one from 55 to 56 and shrink after it, moving as few values as it can: fifteen. The data
file states them as chosen values and the course as two stepsGrowThenShrink entries."""
import json, math, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import pulp
from curvetools import DATA, load, resp

NAME = 'VelKelderanRvb_jensen'
response = [x * 100 for x in resp(NAME, 1.0)]
current = load()[NAME]
N, SHRINK_TO, GROW_TO = 66, 27, 55
pins = {0: -536, 1: -477, 25: -1, 26: 5, 48: 213, 49: 231, 64: 526, 65: 527, 57: current[57]}
elsewhere = set(current[N:])

prob = pulp.LpProblem('rise', pulp.LpMinimize)
pick = {}
for i in range(N):
    cands = [pins[i]] if i in pins else list(range(math.ceil(response[i] - 4.15), math.floor(response[i] + 4.15) + 1))
    pick[i] = {c: pulp.LpVariable('x%d_%d' % (i, c + 600), cat='Binary') for c in cands}
    prob += pulp.lpSum(pick[i].values()) == 1
val = {i: pulp.lpSum(c * b for c, b in pick[i].items()) for i in range(N)}
step = {i: val[i + 1] - val[i] for i in range(N - 1)}
for i in range(N - 1):
    prob += step[i] >= 1
for i in range(1, SHRINK_TO + 1):
    prob += step[i] <= step[i - 1]
for i in range(SHRINK_TO + 1, GROW_TO + 1):
    prob += step[i] >= step[i - 1]
for i in range(GROW_TO + 1, N - 1):
    prob += step[i] <= step[i - 1]
for i in range(51):
    prob += step[i] >= 6
for i in range(24, 65):
    prob += step[i] <= 25
top = {i: pulp.LpVariable('y%d' % i, cat='Binary') for i in range(52, 58)}
for i in top:
    prob += step[i] >= 25 - 30 * (1 - top[i])
prob += pulp.lpSum(top.values()) >= 1
six = {i: pulp.LpVariable('w%d' % i, cat='Binary') for i in range(24, 31)}
for i in six:
    prob += step[i] <= 6 + 30 * (1 - six[i])
    prob += step[i] >= 6 - 30 * (1 - six[i])
    prob += step[i] >= 7 - 30 * six[i]
prob += pulp.lpSum(six.values()) == 5
for i in range(49):
    prob += val[i] <= 230
for i in range(26):
    prob += val[i] <= -1
for i in range(27, N):
    prob += val[i] >= 6
for i in range(65):
    prob += val[i] <= 526
prob += pulp.lpSum(b for i in range(N) for c, b in pick[i].items() if c not in elsewhere) == \
    sum(1 for i in range(N) if current[i] not in elsewhere)
prob += pulp.lpSum(b for i in range(N) for c, b in pick[i].items() if c != current[i])
prob.solve(pulp.COIN_CMD(msg=0, timeLimit=60))
placed = [int(round(pulp.value(val[i]))) for i in range(N)]
moved = [i for i in range(N) if placed[i] != current[i]]

path = os.path.join(DATA, NAME + '.json')
txt = open(path).read()
txt = txt.replace('[57, 4.14], [58, 4.38], [59, 4.60]]', '[57, 4.14], [58, 4.38], [59, 4.60],\n    '
                  + ', '.join('[%d, %.2f]' % (i, placed[i] / 100) for i in moved) + ']', 1)
txt = txt.replace('  "largestStep": [', '  "stepsGrowThenShrink": [\n'
                  '    {"from": 0, "to": 28, "first": 0.59, "largest": 0.59, "last": 0.06},\n'
                  '    {"from": 27, "to": 65, "first": 0.06, "largest": 0.25, "last": 0.01}\n  ],\n  "largestStep": [', 1)
open(path, 'w').write(txt)
