"""How the chosen values of VoxAC30_Celestion_G12_Alinco_Blue.json from element 19195 up were placed
(run once, against the generated curves of that time; see ../README.md).

The model falls about 2.27 dB per kHz near 19.7 kHz, but the curve ends on 9.67, 0.18 above it, and
falls 2.25 over its last 200 Hz, so following the rounded response up to the end leaves five
elements per hundredth near 19.7 kHz. The tail is laid on two straight lines in frequency instead:
from 11.20 at element 19195 down to 19,500 Hz, then 2.25 dB per kHz to 9.67 from element 19977 on.
That keeps a step every four to five elements (about four) from 19.5 kHz up, every fact of the file
(the 0.18 dB tolerance included), and each level's first and last element is written as chosen."""
import os, sys, json, math
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

NAME = 'VoxAC30_Celestion_G12_Alinco_Blue'
START, KNEE, TOP = 19195, 19500.0, 2.25
cur = load()[NAME]
atKnee = 9.6737 + (19998 - KNEE) / 1000 * TOP


def target(f):
    if f <= KNEE:
        return 1120 + (f - freq(START)) / (KNEE - freq(START)) * (atKnee * 100 - 1120)
    return atKnee * 100 - (f - KNEE) / 1000 * TOP * 100


placed = cur[:START] + [max(967, min(1120, math.floor(target(freq(i)) + 0.5))) for i in range(START, LAST + 1)]
ends = set()
i = START
while i <= LAST:
    j = i
    while j < LAST and placed[j + 1] == placed[i]:
        j += 1
    ends.update((i, j))
    i = j + 1
path = os.path.join(DATA, NAME + '.json')
d = json.load(open(path))
d['chosen'] = [c for c in d['chosen'] if c[0] < START] + [[e, placed[e] / 100] for e in sorted(ends)]
print(len(d['chosen']), 'chosen values; write them into the file\'s "chosen" block')
