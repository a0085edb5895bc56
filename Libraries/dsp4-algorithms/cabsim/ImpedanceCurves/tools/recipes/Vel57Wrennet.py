"""How the top chosen values of Vel57Wrennet.json were placed (run once, against the generated curves
of that time; see ../README.md). Above 17 kHz the curve only rises, so it is a stair given by the
element at which each level starts: the three top levels keep theirs (7.35 for its 80 elements,
7.36 and 7.37); below them the levels down to 7.22 start every 61 elements (at 19-20 kHz the value
then steps about every 64 elements, and the run of 80 stays the only one that long); 7.03 to 7.21
start where the levels two hundredths higher started before (18-19 kHz keeps its spacing), and the
levels between 6.81 and 7.01 spread evenly over 17-18 kHz to make up the two hundredths."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Vel57Wrennet'
SOURCE = [rnd(x) for x in resp(name)]
v = load()[name]
old = {}
for i in range(16900, LAST + 1):
    if v[i] > v[i - 1]:
        old[v[i]] = i
start = {735: 19809, 736: 19889, 737: 19967}
for k in range(1, 14):
    start[735 - k] = 19809 - 61 * k
for h in range(701, 722):
    start[h] = old[h + 2]
for h in range(681, 701):
    start[h] = round(old[681] + (h - 681) * (old[703] - old[681]) / 20)
new = list(v)
for i in range(old[681], 19967):
    new[i] = max(h for h in start if start[h] <= i)
print(write_chosen(name, new, SOURCE, within=[(16980, 19966)]))
