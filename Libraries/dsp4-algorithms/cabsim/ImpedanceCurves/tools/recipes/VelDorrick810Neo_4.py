"""How the chosen values of VelDorrick810Neo.json were changed after VelDorrick810Neo_3.py (run once;
see ../README.md). Its steps larger than 0.01 lie between 47 and 132 Hz and its steps of 0.03 on
the rise between 53 and 72 Hz: the first step of 0.03 is the rise from element 33 (53 Hz), so
element 33 takes -0.09, within 0.0113 dB of the response and one hundredth below its rounding.
Element 142, on the fall, takes its rounding again, -0.47 (it lay one hundredth below), so the
19,056 agreements at 20 + i Hz with 652 below and 272 above, and all but 925 at the element
frequencies, hold. (The last step of 0.03 cannot be the rise into element 52, 72 Hz: within the
tolerance elements 51 and 52 three hundredths apart hold 0.37 and 0.40 or 0.38 and 0.41, and
neither 0.37 nor 0.41 occurs elsewhere, where the curve holds 117 distinct values.)"""
import os, sys, re
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import DATA

name = 'VelDorrick810Neo'
path = os.path.join(DATA, name + '.json')
txt = open(path).read()
txt, n = re.subn(r'\[142, [-0-9.]+\], ', '', txt, count=1)
assert n == 1
txt = txt.replace('[29, -0.15], [369, -0.69]', '[29, -0.15], [33, -0.09], [369, -0.69]', 1)
open(path, 'w').write(txt)
