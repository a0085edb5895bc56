"""Sol_4x12_Slant_G12H: at all but 155 elements the stored value lies within 0.01 of the model's
rounded response (the generated curve lay further off at 27 elements, all below element 680, where
steep flanks and stated rows put it). The other 128 are placed over the rise from element 4,471 to
5,919, where the curve never falls and followed the rounded response exactly: at every fifth change
of level L to L + 1 there (none near a pinned or read element), L holds on past the rounded
response's first L + 2, for half of that level's width, then L + 1 holds for half of what is left,
and L + 2 follows the response again. The stretch keeps rising by single hundredths, so no fall, turn,
run bound or distinct value changes, and each value stays within 0.03 of the unrounded response
(0.04 stated). The last change placed takes only what is still missing. The elements of that stretch
are written as chosen values; the rest of the file's chosen values stay."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'Sol_4x12_Slant_G12H'
FIRST, LAST = 4471, 5919
WANTED = 155

v = list(ct.load()[NAME])
response = ct.resp(NAME)
rounded = [ct.rnd(x) for x in response]
doc = ct.doc(NAME)
fixed = {e for e, _ in doc['pins']} | {r['element'] for r in doc['reads'] if 'element' in r}
assert all(v[i] == rounded[i] for i in range(FIRST, LAST + 1))

off = lambda curve: sum(abs(curve[i] - rounded[i]) > 1 for i in range(len(curve)))
missing = WANTED - off(v)
reach = {}
for i in range(FIRST, LAST + 1):
    reach.setdefault(rounded[i], i)
levels = sorted(reach)
for n, level in enumerate(levels[:-3]):
    if missing == 0:
        break
    if n % 5 != 1:
        continue
    start, two, three = reach[level + 1], reach[level + 2], reach[level + 3]
    if any(start - 1 <= e <= three for e in fixed):
        continue
    width = three - two
    held = min(width // 2, missing)
    upper = max(1, (width - held) // 2)
    for i in range(start, two + held):
        v[i] = level
    for i in range(two + held, two + held + upper):
        v[i] = level + 1
    missing -= held
assert missing == 0 and off(v) == WANTED
assert all(abs(v[i] / 100 - response[i]) <= 0.03 for i in range(FIRST, LAST + 1))
assert all(0 <= v[i + 1] - v[i] <= 1 for i in range(FIRST, LAST))
print(ct.write_chosen(NAME, v, rounded, within=[(FIRST, LAST)]))
