"""How the chosen values of Vel57SablinBlue.json were placed (run once, against the generated curves
of that time; see ../README.md). Over 14-15 kHz and over the top 1,000 elements the curve is the
model's response plus a correction that runs linearly in the element index between anchors, rounded:
11.97 at 14.5 kHz (a fall of 5.3 dB per octave to the 11.71 at 15 kHz) and 1.90 at 19.5 kHz (84 dB
per octave to the -1.17 at 20 kHz), between the values the file pins; the fall then grows faster
octave by octave up to the top. The 2.87 at element 1479 (1,500 Hz) is placed by hand, one element
early on the step from 2.86: the rise from there to the 7.33 at 5 kHz (element 4979) is 1.274 dB per
kHz, where the model's rounded 2.86 gave 1.277, more than about 1.27."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Vel57SablinBlue'
r = [x * 100 for x in resp(name)]
SOURCE = [rnd(x / 100) for x in r]
v = load()[name]
new = list(v)


def place(anchors):
    for (a, va), (b, vb) in zip(anchors, anchors[1:]):
        ca, cb = va - r[a], vb - r[b]
        for i in range(a, b + 1):
            new[i] = math.floor(r[i] + ca + (cb - ca) * (i - a) / (b - a) + 0.5)
        new[a], new[b] = va, vb


place([(13979, v[13979]), (14479, 1197), (14979, 1171)])
place([(18979, 425), (19479, 190), (19805, 0), (19806, 0), (19979, -117)])
print(write_chosen(name, new, SOURCE, within=[(13980, 14978), (18980, 19978)]))
