"""VelDorrick610Neo, the end of the plateau: the running median over 101 values holds 1.39 up to
element 12724 (12,745 Hz) and is 1.38 from 12725 on. The window around 12724 reaches 50 elements into
the top fall, so the 1.39 that ends the plateau holds on to element 12728: five elements at the head of
the fall take 1.39 in place of 1.38, which gives the window its 51 values of 1.39 or more, while the
window around 12725 has 51 of 1.38 or less. The five hundredths that adds to the sum are given back
further down the fall: at five run ends spread evenly over it (a run of three or more before a fall of
one hundredth into a run of two or more), the last element of the higher run takes the lower level.
So every run, every step by size, the distinct values and the fall's course stay. Only the elements
from 12724 on are written as chosen values; the rest of the file's chosen values stay."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'VelDorrick610Neo'
d = ct.doc(NAME)
v = list(ct.load()[NAME])
fixed = {e for e, _ in d['pins']}
for x in d['runs']:
    fixed |= set(range(x['from'], x['to'] + 1))


def median(c):
    return sorted(v[c - 50:c + 51])[50]


k = 0
while median(12724) != 139:
    assert v[12724 + k] == 138 and k < 50
    v[12724 + k] = 139
    k += 1
assert all(median(c) == 139 for c in range(11425, 12725)) and median(12725) == 138
cands = [j for j in range(12800, 19950)
         if j not in fixed and j + 1 not in fixed and v[j - 2] == v[j - 1] == v[j] and v[j + 1] == v[j] - 1 == v[j + 2]]
for j in cands[len(cands) // (2 * k)::len(cands) // k][:k]:
    v[j] -= 1
assert sum(v) == sum(ct.load()[NAME])
print(k, ct.write_chosen(NAME, v, [ct.rnd(x) for x in ct.resp(NAME)], within=[(12724, 19979)]))
