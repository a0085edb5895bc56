"""Mbg412HBBSClosed: the sag to 3.03 holds from element 2,588 to 2,897 and nowhere next to it. The
rounded response reaches 3.03 already at element 2,545 on the fall from the broad top and stays
there past 2,897 up to 2,915, so 3.04 holds on the fall (2,366 to 2,587) and again on the rise
from 2,898 until the response itself reaches 3.04; each of these lies within 0.01 of the response.
The elements of both stretches are written as chosen values; the rest of the file's stay."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'Mbg412HBBSClosed'
SAG_FROM, SAG_TO = 2588, 2897

v = list(ct.load()[NAME])
response = ct.resp(NAME)
rounded = [ct.rnd(x) for x in response]
fall = range(2366, SAG_FROM)
rise = range(SAG_TO + 1, next(i for i in range(SAG_TO + 1, ct.LAST) if v[i] >= 304 and all(v[j] >= 304 for j in range(i, i + 200))))
for i in list(fall) + list(rise):
    v[i] = max(v[i], 304)
assert all(v[i] == 303 for i in range(SAG_FROM, SAG_TO + 1))
assert all(abs(v[i] / 100 - response[i]) < 0.01 for i in list(fall) + list(rise))
assert all(abs(v[i + 1] - v[i]) <= 1 for i in range(2300, 3100))
print(ct.write_chosen(NAME, v, rounded, within=[(fall.start, fall.stop - 1), (rise.start, rise.stop - 1)]))
