"""How the fall from the peak and the bump of VelMorvelRvb_Jensen_C12K.json were placed (run once, after
VelMorvelRvb_Jensen_C12K_6.py, against the generated curves of that time; see ../README.md).

The curve "falls to a flat dip" from the peak at element 56: element 163 (183 Hz), which rose back to 1.17,
takes 1.16, so no element from 56 to 182 lies above the one before it. The bump of 1.23 dB between 270 and
277 Hz (elements 250 to 257) held 1.22 at 253, 254 and 256; they take 1.23, so the bump is one run. The six
runs this removes come back at three level changes of the slow rise that already alternate, each stretch
widened or laid out anew (no wider than 11 elements, so the widest stays 11), with the fall-backs, the
distinct values and both cut-down agreements (18,061 and 18,230, the latter with every other value a
hundredth away) kept, the agreements through run ends moved onto the cut-down response."""
import os, sys, subprocess, itertools
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelMorvelRvb_Jensen_C12K'
R = list(resp(name, 1.0))
S = [float(x) for x in subprocess.run([RESPONSES, name, '1.0', '-', '1.0035', '2,3,4,5'],
                                      capture_output=True, text=True, check=True).stdout.split()]
C = [cutd(x) for x in R]; CS = [cutd(x) for x in S]
v = load()[name]
d = doc(name); F = Facts(d, lambda m, s: R)
eq = lambda w, t: sum(1 for a, b in zip(w, t) if a == b)
runs = lambda w: 1 + sum(w[i] != w[i + 1] for i in range(LAST))

def kept(w):
    sp = spans(w, 389, LAST)
    return dict(runs=runs(w), distinct=len(set(w)), fallBacks=len(sp), widest=max(t[2] for t in sp),
                agree=(eq(w, C), eq(w, CS)), shiftedOff=max(abs(a - b) for a, b in zip(w, CS)),
                cutOff=max(abs(a - b) for a, b in zip(w, C)), shape=F.shape_ok(w))
before = kept(v)

assert v[162:165] == [116, 117, 116]
v[163] = 116
assert v[250:258] == [123, 123, 123, 122, 122, 123, 122, 123]
for i in (253, 254, 256): v[i] = 123
assert all(v[i + 1] <= v[i] for i in range(56, 182))
touched = [163, 253, 254, 256]

# The alternating level changes of the slow rise below 2.5 kHz, each laid out anew over a stretch of
# `width` elements (the new value first, the old one last) between the old level's run before it and the
# new level's run after it; the first layouts that give the runs back with the agreements kept.
lo = [math.ceil((R[i] - 0.016) * 100 - 1e-7) for i in range(LAST + 1)]
hi = [math.floor((R[i] + 0.016) * 100 + 1e-7) for i in range(LAST + 1)]
def layouts(w, width):
    for level in rise_levels(w, 389, LAST):
        p, q = level['first'], level['lastBelow']
        if not level['fb'] or not 1100 <= p <= 2400: continue
        new = w[p]; old = new - 1
        a0 = p
        while w[a0 - 1] == old: a0 -= 1
        b0 = q + 1
        while w[b0 + 1] == new: b0 += 1
        for a in range(a0 + 1, b0 - width):
            for bits in itertools.product((0, 1), repeat=width - 2):
                m = (1,) + bits + (0,)
                u = list(w[a0:b0 + 1])
                for i in range(a0, b0 + 1):
                    u[i - a0] = old if i < a else (new if i >= a + width else (new if m[i - a] else old))
                ch = [i for i in range(a0, b0 + 1) if u[i - a0] != w[i]]
                if not ch or any(i in F.fixed or not lo[i] <= u[i - a0] <= hi[i] or abs(u[i - a0] - CS[i]) > 1 for i in ch):
                    continue
                dC = sum((u[i - a0] == C[i]) - (w[i] == C[i]) for i in ch)
                dS = sum((u[i - a0] == CS[i]) - (w[i] == CS[i]) for i in ch)
                dr = sum(u[k] != u[k + 1] for k in range(len(u) - 1)) - sum(w[i] != w[i + 1] for i in range(a0, b0))
                yield dC, dS, dr, a0, u
need = before['runs'] - runs(v)
sites = []
for dC, dS, dr, a0, u in layouts(v, 7):
    if dC != dS or dr != 2 or any(abs(a0 - s) < 60 for s, _ in sites): continue
    sites.append((a0, u))
    if len(sites) * 2 == need: break
assert len(sites) * 2 == need
for a0, u in sites:
    for k, x in enumerate(u):
        if v[a0 + k] != x: v[a0 + k] = x; touched.append(a0 + k)

# Run ends, where both cut-down responses agree on the level beside them, move onto it.
def moves(w, want):
    for i in range(2500, 19900):
        if i in F.fixed or C[i] != CS[i] or (w[i] == C[i]) == (want > 0): continue
        for j, k in ((i - 1, i + 1), (i + 1, i - 1)):
            if abs(w[j] - w[i]) == 1 and w[k] == w[i] and (w[j] == C[i]) == (want > 0):
                yield i, w[j]
for _ in range(20):
    gap = before['agree'][0] - eq(v, C)
    if gap == 0 and before['agree'][1] == eq(v, CS): break
    for i, x in moves(v, gap):
        if any(abs(i - t) < 40 for t in touched): continue
        old = v[i]; v[i] = x
        k = kept(v)
        if F.hard_local(v, i) and k['runs'] == before['runs'] and k['fallBacks'] == before['fallBacks'] and k['widest'] == 11:
            touched.append(i); break
        v[i] = old
assert kept(v) == before, (kept(v), before)
print('placed at', sorted(touched), 'agreement', eq(v, C), eq(v, CS))
print('chosen', write_chosen(name, v, C))
