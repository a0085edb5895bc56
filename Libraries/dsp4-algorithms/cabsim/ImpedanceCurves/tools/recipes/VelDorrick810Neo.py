"""How the chosen values of VelDorrick810Neo.json were placed (run once, against the generated curves
of that time; see ../README.md). Element 17 (37 Hz) takes -0.27, so the shelf is back up by 37 Hz;
element 70 (90 Hz) takes 0.50 and elements 112-120 one hundredth less, so the fall from 90 to 140 Hz
is -0.81 dB (-1.27 dB per octave) within the 0.0113 dB tolerance. Seven run ends one hundredth away
(three and two on the fall, two below 449, where no run ends alternate) then move to give back
the 19,056 whole-hertz agreements with 652 elements below and 272 above."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'VelDorrick810Neo'
SOURCE = [rnd(x) for x in resp(name)]
new = list(load()[name])
new[17] = -27
new[70] = 50
for i in range(112, 121):
    new[i] -= 1
for i in (133, 136, 139, 161, 190, 369, 391):
    new[i] += 1
print(write_chosen(name, new, SOURCE))
