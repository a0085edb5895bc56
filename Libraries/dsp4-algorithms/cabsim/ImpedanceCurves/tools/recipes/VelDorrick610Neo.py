"""How the chosen values of VelDorrick610Neo.json were placed (run once, against the generated curves
of that time; see ../README.md). The plateau (4718-12724) keeps its sequence of runs; a greedy search
moves single run ends one element (an end element takes its neighbour's level, so every run, every
step by size and the distinct values stay) until the running median over 101 values is 1.38 up to
element 5010, 1.39 up to 5946, 1.40 up to 11440 with 1.41 at 8560-8680, and 1.39 to the end of the
plateau (windows within 15 elements of those changes are free). The sum it moves is given back
on the top fall: the first element of a run of three or more after a fall of one hundredth takes the
level before it, spread over the fall's run ends, round by round."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelDorrick610Neo'
SOURCE = [rnd(x) for x in resp(name)]
d = doc(name)
v0 = load()[name]
v = list(v0)
fixed = {e for e, _ in d['pins']} | {e for e, _ in d['chosen']}
for x in d['runs']:
    fixed |= set(range(x['from'], x['to'] + 1))
A, B = 4718, 12724
CHANGES = [5010, 5946, 8560, 8680, 11440]


def target(i):
    if i < 5010:
        return 138
    if i < 5946:
        return 139
    if i < 11440:
        return 141 if 8560 <= i < 8680 else 140
    return 139


windows = {i for i in range(A, B + 1) if all(abs(i - t) > 15 for t in CHANGES)}
LO = 130
cnt = {i: [0] * 20 for i in windows}
for i in windows:
    for j in range(i - 50, i + 51):
        cnt[i][v[j] - LO] += 1


def median(c):
    s = 0
    for k, x in enumerate(c):
        s += x
        if s >= 51:
            return k + LO


def lack(c, t):
    # how many elements the window lacks to have the median t
    return max(0, 51 - sum(c[t - LO:])) + max(0, 51 - sum(c[:t - LO + 1]))


def gain(j, new):
    g = 0
    for i in range(j - 50, j + 51):
        if i not in windows:
            continue
        c, t = cnt[i], target(i)
        m0, l0 = median(c), lack(c, t)
        c[v[j] - LO] -= 1; c[new - LO] += 1
        m1, l1 = median(c), lack(c, t)
        c[v[j] - LO] += 1; c[new - LO] -= 1
        g += 1000 * ((m0 != t) - (m1 != t)) + l0 - l1
    return g


bad = {i for i in windows if median(cnt[i]) != target(i)}
while bad:
    near = {j for i in bad for j in range(max(A + 1, i - 50), min(B - 1, i + 50) + 1)} - fixed
    best = (0, None)
    for j in sorted(near):
        for nb, other in ((j - 1, j + 1), (j + 1, j - 1)):
            new = v[nb]
            if new == v[j] or v[other] != v[j] or not 138 <= new <= 141 or (j <= 5173 and new > 139):
                continue
            g = gain(j, new)
            if g > best[0]:
                best = (g, (j, new))
    if not best[1]:
        break
    j, new = best[1]
    for i in range(j - 50, j + 51):
        if i in windows:
            cnt[i][v[j] - LO] -= 1; cnt[i][new - LO] += 1
    v[j] = new
    bad = {i for i in windows if median(cnt[i]) != target(i)}
need = sum(v0) - sum(v)
while need > 0:
    cands = [j for j in range(12800, 19950)
             if j not in fixed and v[j - 1] == v[j] + 1 and v[j + 1] == v[j] == v[j + 2]]
    for j in cands[::max(1, len(cands) // need)]:
        if need > 0 and v[j - 1] == v[j] + 1 and v[j + 1] == v[j] == v[j + 2] and v[j] + 1 <= min(v[12725:j]) + 1:
            v[j] += 1
            need -= 1
print(write_chosen(name, v, SOURCE))
