"""How the chosen values of Mar1960aV30.json were changed after Mar1960aV30_3.py (run once; see
../README.md). Its copy Mar1960aV30Alt climbs 0.48 to 0.51 dB per kHz over each kilohertz from 7.6
to 17 kHz, read at the elements those frequencies take; from 14.6 to 15.6 kHz (elements 14579 to
15579) the shifted rounded response reads 0.52, from 7.28 to 7.80. Element 14579 cannot take 7.29
without 13579 taking 6.78, 0.015 dB above the shifted response, so the climb takes its hundredths
later at the top instead: 7.80 from element 15580 (not 15571), 8.31 from 16580 (not 16572) and 8.51
from 16980 (not 16977), each element within 0.01 dB of the shifted response. The rates then read
0.51, 0.51 and 0.50 from 14.6 to 17 kHz. Those 20 elements leave the shifted rounded response; 20
single fall-backs of the climb between elements 12090 and 15398, spread evenly and away from every
element a rate is read at, take that response again, so the 18,831 agreements hold (the
agreements with the unshifted response stay 3,987)."""
import os, sys, re
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import DATA

name = 'Mar1960aV30'
path = os.path.join(DATA, name + '.json')
txt = open(path).read()
lv = lambda h: f'{h // 100}.{h % 100:02d}'
for e in (12090, 12272, 12453, 12613, 12792, 12971, 13148, 13325, 13502, 13697, 13853, 14028, 14202,
          14376, 14549, 14723, 14896, 15050, 15224, 15398):
    txt, n = re.subn(r'\[%d, [0-9.]+\], ' % e, '', txt, count=1)
    if not n:
        txt, n = re.subn(r', \[%d, [0-9.]+\]' % e, '', txt, count=1)
    assert n == 1, e
later = [(e, 779) for e in range(15571, 15580)] + [(e, 830) for e in range(16572, 16580)] + \
        [(e, 850) for e in range(16977, 16980)]
rows = [', '.join(f'[{e}, {lv(h)}]' for e, h in later[k:k + 10]) for k in range(0, len(later), 10)]
txt = txt.replace('[15510, 7.77]', '[15510, 7.77],\n    ' + ',\n    '.join(rows), 1)
open(path, 'w').write(txt)
