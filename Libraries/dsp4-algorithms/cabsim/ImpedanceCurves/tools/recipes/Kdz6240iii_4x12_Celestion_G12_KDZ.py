"""How the top chosen values of Kdz6240iii_4x12_Celestion_G12_KDZ.json were placed (run once, against
the generated curves of that time; see ../README.md): below the four 8.22 elements the curve climbs
in runs of at most 34 elements and never turns back, capped by a stair that ends at 8.21."""
import os, sys, json
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Kdz6240iii_4x12_Celestion_G12_KDZ'
SOURCE = [rnd(x) for x in resp(name)]
v = load()[name]
new = list(v)
for i in range(19800, 19976):
    cap = 821 - (19975 - i) // 34
    new[i] = min(max(v[i], new[i - 1]), cap)
# the stair replaces the two single dips to 8.20 that broke the run of 8.21
print(write_chosen(name, new, SOURCE, within=[(19840, 19975)]))
