"""How the chosen values of MarG12H30BB.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md).

The curve has no stated filter: its rows, joined by straight lines over the logarithm of frequency,
come within 0.05 of every element. The model's rounded response, which the generator starts from,
bows up to 0.068 away from those lines (on the steep flank near 105 Hz, the falls to 230 Hz and
430 Hz, the second bump and the slow rise near 2.7 kHz and 17 kHz). Each free element is clamped
into the band of whole hundredths within 0.05 of its line: the band's edges follow the lines, so
every rise and fall, every step limit and every run keeps its course."""
import math, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'MarG12H30BB'
v = load()[name]
d = doc(name)
rows = d['lines'][0]['through']
x = lambda i: math.log(freq(i))
placed = list(v)
for a, b in zip(rows, rows[1:]):
    for i in range(a + 1, b):
        y = v[a] + (v[b] - v[a]) * (x(i) - x(a)) / (x(b) - x(a))
        lo, hi = math.ceil(y - 5 + 1e-6), math.floor(y + 5 - 1e-6)
        placed[i] = min(max(v[i], lo), hi)
source = [rnd(r) for r in resp(name, 1.0)]
print(sum(p != q for p, q in zip(placed, v)), 'elements moved;',
      write_chosen(name, placed, source), 'chosen values written')
