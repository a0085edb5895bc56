"""Sol_4x12_Slant_G12H: every one of the curve's highs and lows stands one hundredth from the levels
next to it. The second hump (1.05 over elements 625 to 630) fell to 1.03 at 631; 631 now holds 1.04
(0.022 from the unrounded response, 0.02 from the rounded one) and the fall goes on from there in
steps of up to 0.03. That adds one element more than 0.01 off the rounded response, so the last
element held back on the rise from 4,471 to 5,919 (see Sol_4x12_Slant_G12H.py), 5,754, takes the
next hundredth a step early and lies 0.01 off again: the count of those further off stays 155 and
the rise still climbs by single hundredths. Both elements are written as chosen values."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'Sol_4x12_Slant_G12H'
HUMP_END, EARLY = 631, 5754

v = list(ct.load()[NAME])
response = ct.resp(NAME)
rounded = [ct.rnd(x) for x in response]
off = lambda curve: sum(abs(curve[i] - rounded[i]) > 1 for i in range(len(curve)))
before = off(v)
assert v[625:631] == [105] * 6 and v[HUMP_END] == 103
v[HUMP_END] = 104
assert v[EARLY - 1] == v[EARLY] and v[EARLY + 1] == v[EARLY] + 1 and rounded[EARLY] == v[EARLY] + 2
v[EARLY] += 1
assert off(v) == before == 155
assert all(abs(v[i] / 100 - response[i]) <= 0.031 for i in (HUMP_END, EARLY))
print(ct.write_chosen(NAME, v, rounded, within=[(HUMP_END, HUMP_END), (EARLY, EARLY)]))
