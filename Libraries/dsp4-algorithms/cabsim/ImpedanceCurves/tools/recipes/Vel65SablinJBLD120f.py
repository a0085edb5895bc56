"""How the chosen values of Vel65SablinJBLD120f.json were placed (run once, against the generated
curves of that time, from the build directory's impedance-curve-writer output; see ../README.md).

The generated curve held its 317 fall-backs of the long rise from 1,565 Hz to 12.02 kHz, only one to
three elements long. The stretch of fall-backs runs from 1.54 kHz to 14.96 kHz, each one to four
elements long: this adds one at 1,540 Hz (elements 1520 and 1521) and one at 14,960 Hz (element
14937, where 14936 takes the next hundredth), widens the one at element 1545 to four elements, and takes back the ones at elements 1609
and 12000, so the count of fall-backs, of runs, of single runs and of steps of a hundredth stays,
and the agreement with the rounded response stays within its band. Then every element where the
placed curve differs from the rounded response is written as a chosen value.

Placed by hand afterwards, in the data file: 0.31 ends at element 792 and the bump's 1.01 starts at
element 1188, so the fall-backs at elements 794 and 1187 move to elements 864 (one element) and 919
to 920 (two), each within 0.007 dB of the response; the 15 fall-backs from 237 Hz to 1.5 kHz, the
runs, single runs and equal pairs keep their counts."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Vel65SablinJBLD120f'
SOURCE = [rnd(x) for x in resp(name, 0.99686)]
v = list(load()[name])
v[1520] = v[1521] = v[1519] - 1      # a fall-back at 1,540 Hz, two elements long
v[14936] = v[14938]                  # the last fall-back, at 14,960 Hz (element 14937)
v[1548] = v[1547]                    # the one at element 1545 four elements long
for k in range(1609, 1612):          # take back two others
    v[k] = v[1608]
v[12000] = v[11999]
print(write_chosen(name, v, SOURCE), 'chosen values')
