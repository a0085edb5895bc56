"""How the values of Mbg_RectifierTrad_CelestionV30.json around the bump's rising flank were placed
(run once; see ../README.md). The bump's top, 2.14, is 1 dB higher than 1.14, which the curve read
between neighbouring elements passes at 575.7 Hz: between elements 555 (575.03 Hz) and 556
(576.03 Hz), two thirds of the way, which whole hundredths within the tolerances give only as 1.12
then 1.15. The data file states those two as one-element bounds. That makes the step between them
0.03 and the two beside them 0.01 (they were 0.02, 0.01 and 0.02), one more step above 0.02; the
chosen 0.93 at element 231 on the fall becomes 0.94 (the shifted rounded response), which gives its
step of more than 0.02 back, so 231 remain. The generator then keeps the agreement with the shifted
rounded response at 17,398 itself (element 3326 takes that response's 3.72)."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import DATA

path = os.path.join(DATA, 'Mbg_RectifierTrad_CelestionV30.json')
txt = open(path).read()
txt = txt.replace('{"from": 555, "to": 555, "max": 1.13},', '{"from": 555, "to": 555, "min": 1.12, "max": 1.12},', 1)
txt = txt.replace('{"from": 556, "to": 556, "min": 1.14},', '{"from": 556, "to": 556, "min": 1.15, "max": 1.15},', 1)
txt = txt.replace('[231, 0.93]', '[231, 0.94]', 1)
open(path, 'w').write(txt)
