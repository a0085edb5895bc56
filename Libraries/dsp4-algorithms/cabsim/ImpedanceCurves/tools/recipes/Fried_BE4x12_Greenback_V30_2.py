"""How Fried_BE4x12_Greenback_V30.json was placed against the stated sections worked in double
(impedance-curve-responses --stated), run once against the generated curves of that time from the
build directory's impedance-curve-writer output (see ../README.md). Run with /usr/bin/python3 (pulp).

Against the stated sections the earlier placement agreed with the rounded response (at 0.99686 x f)
at 18,904 elements, not 18,906, and with the cut-down response (at f) at 16,982, not 16,981. Every
element may hold only its rounded level, or the other hundredth where the unrounded level lies within
0.002 dB of a midpoint (the copy's facts), so a move is one element taking the other of its two
hundredths. The recipe lists every such move that keeps, on its own, every other fact of both files
(pins, runs, bounds, steps, shapes, the 0.071 dB from the response at f, the differences to
Vel_Grindel_Celestion_G12V_70, the run, single-run, long-run and fall-back counts, the return lengths
and the number of distinct values), and lets the integer program pick the fewest moves, apart from
each other, that bring both counts to the stated ones.

Above 1 kHz the response rises, and at f it lies at most 0.0065 dB above the one at 0.99686 x f, so its
cut-down level is one of an element's two hundredths, so every move there changes the two counts by an even sum (+1/-1, +1/+1,
-1/-1 ...); the change wanted, +2 and -1, is odd, and needs a move on the steep flanks below 1 kHz,
where the cut-down level lies outside the two hundredths and a move changes only the rounded count."""
import os, sys, json, math, subprocess
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Fried_BE4x12_Greenback_V30'
def stated(model, scale):
    out = subprocess.run([RESPONSES, '--stated', model, repr(float(scale))], capture_output=True, text=True, check=True).stdout
    return [float(x) for x in out.split()]
Rs = stated(name, 0.99686); R1 = stated(name, 1)
SOURCE = [rnd(x) for x in resp(name, 0.99686)]   # the generator's source: the model as built, rounded
rr = [rnd(x) for x in Rs]; cd = [cutd(x) for x in R1]
F = Facts(doc(name), lambda m, s: R1 if s == 1 else Rs)
F2 = Facts(doc('Fried_BE4x12_V30_Greenback'), lambda m, s: R1 if s == 1 else Rs)
C = load(); v = list(C[name]); other = C['Vel_Grindel_Celestion_G12V_70']

def allowed(i):
    sc = Rs[i] * 100
    return {math.floor(sc), math.floor(sc) + 1} if abs(sc - math.floor(sc) - 0.5) <= 0.2 else {rr[i]}
def run_lengths(w):
    out = []; s = 0
    for i in range(1, LAST + 2):
        if i == LAST + 1 or w[i] != w[s]: out.append(i - s); s = i
    return out
def structure(w):
    r = run_lengths(w)
    dips = [l for s, l in dip_runs(w, 866, LAST)] + [l for s, l in dip_runs(w, 882, LAST)]
    return (len(r), r.count(1), sum(1 for x in r if x >= 50), max(r),
            sum(1 for L in rise_levels(w, 882, LAST) if L['fb']), min(dips), max(dips), len(set(w)))
def keeps(w, i):
    return (w[i] in allowed(i) and abs(w[i] - R1[i] * 100) <= 7.1 + 1e-7
            and (i < 1569 or abs(w[i] - other[i]) <= 1) and (i < 19409 or w[i] == other[i])
            and F.hard_local(w, i) and F2.hard_local(w, i) and F.shape_ok(w) and F2.shape_ok(w))

held = structure(v)
moves = []
for i in range(94, 19409):
    if i in F.fixed or i in F2.fixed: continue
    for step in (1, -1):
        w = list(v); w[i] += step
        drr = (w[i] == rr[i]) - (v[i] == rr[i]); dcd = (w[i] == cd[i]) - (v[i] == cd[i])
        if (drr or dcd) and keeps(w, i) and structure(w) == held:
            moves.append((i, step, drr, dcd))
print(len(moves), 'moves')

now_rr = sum(a == b for a, b in zip(v, rr)); now_cd = sum(a == b for a, b in zip(v, cd))
want_rr = doc(name)['roundedResponse'][0]['equal']; want_cd = doc(name)['cutDownResponse'][0]['equal']
prob = pulp.LpProblem('moves', pulp.LpMinimize)
x = [pulp.LpVariable(f'm{k}', cat='Binary') for k in range(len(moves))]
prob += pulp.lpSum(x)
prob += pulp.lpSum(m[2] * xk for m, xk in zip(moves, x)) == want_rr - now_rr
prob += pulp.lpSum(m[3] * xk for m, xk in zip(moves, x)) == want_cd - now_cd
for k, a in enumerate(moves):          # moves apart, so that each keeps what it kept on its own
    for l in range(k + 1, len(moves)):
        if abs(moves[l][0] - a[0]) <= 60: prob += x[k] + x[l] <= 1
        else: break
prob.solve(pulp.COIN_CMD(msg=0, timeLimit=200))
print(pulp.LpStatus[prob.status])
chosen = [m for m, xk in zip(moves, x) if pulp.value(xk) > 0.5]
for i, step, drr, dcd in chosen: v[i] += step
print('moved', chosen)
print('rounded', sum(a == b for a, b in zip(v, rr)), 'cut down', sum(a == b for a, b in zip(v, cd)), structure(v) == held)
# Only the moved elements are rewritten: the file's other chosen values (those equal to the source
# among them, 442 and 443) stay as placed before.
write_chosen(name, v, SOURCE, within=[(i, i) for i, step, drr, dcd in chosen])
