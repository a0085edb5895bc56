"""How Fried_BE4x12_Greenback_V30.json (and so its copy Fried_BE4x12_V30_Greenback) was placed so that
above 727 Hz every step is 0 or +-0.01 from element 707 on and not sooner: the last step larger than a
hundredth is the one into element 707. Run once against the generated curves of that time from the
build directory's impedance-curve-writer output (see ../README.md), with /usr/bin/python3 (pulp).

The generator alone left the last larger step at 694 to 695. Every element holds only its rounded level
(the stated sections worked in double at 0.99686 x f) or, within 0.002 dB of a midpoint, the other
hundredth; element 707 (73.52 hundredths) may hold 0.73 and element 706 (74.43) 0.75, and no other pair
of levels makes a step of 0.02 into 707. With 0.75 at 706 the eight steps from 698 (0.83, its only
level) to 706 are all -0.01, and 0.73 at 707 leaves one equal pair between 707 and 709 (0.72, its only
level): one run and two single elements fewer, and one element fewer on the rounded response. Over the
fall from the third maximum no monotone course gets the run back (from 707 the falls are single
hundredths between fixed ends), so the program lets elements 446 to 865 take either of their two
levels and keeps, over that stretch: the courses of both files (rises and falls with their slack), the
step limits, the bounds and pins of both files, the distance to the response at f below the largest one
at element 603, the number of runs, of single elements and of elements on the rounded and on the
cut-down response; it picks the fewest moves. The run that placed the values moved six elements: 704
(0.76, beside 0.76 at 705, so the step of 0.02 into it is the last before 707), 707 (0.73), 729 (0.58),
757 (0.49, a return for one element to the hundredth the fall has just left, as at 790, 801 and 813),
799 and 801 (the return of 0.42 two elements earlier). The data test checks every other fact (the
root-mean-square distance, distinct values, long runs, fall-backs)."""
import os, sys, math, subprocess
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Fried_BE4x12_Greenback_V30'
A, B = 446, 865
def stated(model, scale):
    out = subprocess.run([RESPONSES, '--stated', model, repr(float(scale))], capture_output=True, text=True, check=True).stdout
    return [float(x) for x in out.split()]
Rs = stated(name, 0.99686); R1 = stated(name, 1)
rr = [rnd(x) for x in Rs]; cd = [cutd(x) for x in R1]
F = Facts(doc(name), lambda m, s: R1 if s == 1 else Rs)
F2 = Facts(doc('Fried_BE4x12_V30_Greenback'), lambda m, s: R1 if s == 1 else Rs)
v = list(load()[name])

def allowed(i):
    sc = Rs[i] * 100
    return sorted({math.floor(sc), math.floor(sc) + 1}) if abs(sc - math.floor(sc) - 0.5) <= 0.2 else [rr[i]]
largest = abs(v[603] - R1[603] * 100)
dom = {}
for i in range(A, B + 1):
    if i in F.fixed or i in F2.fixed:
        dom[i] = [v[i]]
        continue
    dom[i] = [x for x in allowed(i) if F.lo[i] <= x <= F.hi[i] and F2.lo[i] <= x <= F2.hi[i]
              and (i == 603 or abs(x - R1[i] * 100) < largest)] or [v[i]]

prob = pulp.LpProblem('fried', pulp.LpMinimize)
val = {}; b = {}
for i in range(A - 1, B + 2):
    if A <= i <= B and len(dom[i]) == 2:
        b[i] = pulp.LpVariable(f'b{i}', cat='Binary'); val[i] = dom[i][0] + b[i]
    else:
        val[i] = dom[i][0] if A <= i <= B else v[i]
def on(i, t):
    if i in b: return b[i] if dom[i][1] == t else (1 - b[i]) if dom[i][0] == t else 0
    return int(val[i] == t)
equal = {}
for i in range(A - 1, B + 1):
    d = val[i + 1] - val[i]
    if i in b or i + 1 in b:
        lim = min(F.steplim[i], F2.steplim[i]); M = lim + 1
        prob += d <= lim; prob += -d <= lim
        e = equal[i] = pulp.LpVariable(f'e{i}', cat='Binary')
        up = pulp.LpVariable(f'u{i}', cat='Binary')
        prob += d <= M * (1 - e); prob += -d <= M * (1 - e)
        prob += d >= (1 - e) - 2 * M * (1 - up); prob += d <= -(1 - e) + 2 * M * up
    else:
        equal[i] = int(d == 0)
prob += val[706] - val[707] >= 2
for tag, Fx in (('a', F), ('b', F2)):
    for k, s in enumerate(Fx.d.get('shape', [])):
        a, z = max(s['from'], A), min(s['to'], B + 1)
        if a > z: continue
        slack = H(s.get('slack', 0)); rise = s['course'] == 'rise'
        before = v[s['from']:a]
        ext = (max(before) if rise else min(before)) if before else None
        M = None   # bounds the running extreme from its side, so the course holds whatever it is
        for i in range(a, z + 1):
            if M is not None:
                prob += (val[i] >= M - slack) if rise else (val[i] <= M + slack)
                if s.get('strict'): prob += (val[i] >= val[i - 1] + 1) if rise else (val[i] <= val[i - 1] - 1)
            Mi = pulp.LpVariable(f'M{tag}{k}_{i}')
            prob += (Mi >= val[i]) if rise else (Mi <= val[i])
            if M is not None or ext is not None:
                prob += (Mi >= (M if M is not None else ext)) if rise else (Mi <= (M if M is not None else ext))
            M = Mi
prob += pulp.lpSum(1 - equal[i] for i in range(A - 1, B + 1)) == sum(v[i + 1] != v[i] for i in range(A - 1, B + 1))
singles = []
for i in range(A, B + 1):
    s = pulp.LpVariable(f's{i}', cat='Binary'); singles.append(s)
    prob += s >= 1 - equal[i - 1] - equal[i]; prob += s <= 1 - equal[i - 1]; prob += s <= 1 - equal[i]
prob += pulp.lpSum(singles) == sum(v[i] != v[i - 1] and v[i] != v[i + 1] for i in range(A, B + 1))
prob += pulp.lpSum(on(i, rr[i]) for i in range(A, B + 1)) == sum(v[i] == rr[i] for i in range(A, B + 1))
prob += pulp.lpSum(on(i, cd[i]) for i in range(A, B + 1)) == sum(v[i] == cd[i] for i in range(A, B + 1))
prob += pulp.lpSum(1 - on(i, v[i]) for i in b)
prob.solve(pulp.COIN_CMD(msg=0, timeLimit=200))
print(pulp.LpStatus[prob.status])
w = list(v)
for i in b: w[i] = int(round(pulp.value(val[i])))
moved = [i for i in range(LAST + 1) if w[i] != v[i]]
print('moved', [(i, v[i], w[i]) for i in moved])
# The moved elements become chosen values, each fixed where the placement put it (an element equal to
# the generator's source included, so the generator's rules do not move it again).
path = os.path.join(DATA, name + '.json')
d = json.load(open(path))
ch = {e: round(x * 100) for e, x in d.get('chosen', [])}
ch.update((i, w[i]) for i in moved)
txt = open(path).read()
items = sorted(ch.items())
lv = lambda h: ('-' if h < 0 else '') + f'{abs(h) // 100}.{abs(h) % 100:02d}' if h != 0 else '0'
rows = ['    ' + ', '.join(f'[{e}, {lv(x)}]' for e, x in items[k:k + 10]) for k in range(0, len(items), 10)]
block = '"chosen": [\n' + ',\n'.join(rows) + '\n  ]'
open(path, 'w').write(re.sub(r'"chosen": \[(?:[^\[\]]|\[[^\[\]]*\])*\]', lambda m: block, txt, count=1))
