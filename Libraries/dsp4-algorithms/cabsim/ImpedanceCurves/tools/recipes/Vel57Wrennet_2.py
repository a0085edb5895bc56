"""Vel57Wrennet, 19 to 20 kHz: the level steps up by 0.01 about every 64 elements there, as the
least-squares rise per kHz of the span reads it (the stair placed before rose 62 elements per step).
The first reaches of 7.22 to 7.34 are spread evenly from element 18,992 to element 19,760, ahead of
the pinned run of 7.35 from 19,809; every value stays within 0.05 dB of the model. The elements from
18,980 to 19,808 are written as chosen values; the rest of the file's chosen values stay."""
import math, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'Vel57Wrennet'
v = list(ct.load()[NAME])
response = ct.resp(NAME)
first, last = 18992, 19760
levels = list(range(722, 735))
reach = [round(first + (last - first) * k / (len(levels) - 1)) for k in range(len(levels))]
for i in range(18980, 19809):
    v[i] = max([721] + [level for level, at in zip(levels, reach) if i >= at])
assert all(abs(v[i] / 100 - response[i]) <= 0.05 for i in range(18980, 19809))
print(ct.write_chosen(NAME, v, [ct.rnd(x) for x in response], within=[(18980, 19808)]))
