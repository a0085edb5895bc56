"""How the chosen values of VelDorrick810Neo.json were changed after VelDorrick810Neo_2.py (run once;
see ../README.md). The curve's agreement counts are taken against its filter's cascade with the
coefficients to sixteen digits (statedModelCurveResponseDb): 19,056 elements equal to the rounded
response at 20 + i Hz (652 one hundredth below it, 272 above) and all but 925 equal to it at the
element frequencies. Against those sixteen digits the values before this change agreed at 19,054
elements at 20 + i Hz (653 below, 273 above) and at all but 923 at the element frequencies. The
two roundings differ at 7 elements, each of which may hold either level; at two of them, 3417 and
6464, the value takes the level at 20 + i Hz in place of the one at the element frequency (0.09,
0.14; the alternation that follows keeps its first element, its length and its reversals).
Element 29 takes -0.15, the rounding of both responses (it lay one hundredth below), and element
369, where the climb from the minimum steps cleanly from -0.70 to -0.69, takes -0.69 one element
early (one hundredth above both). Every value stays within 0.0113 dB of both responses."""
import os, sys, re
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import DATA

name = 'VelDorrick810Neo'
path = os.path.join(DATA, name + '.json')
txt = open(path).read()
txt = txt.replace('[9392, 0.15], [9394, 0.15]\n',
                  '[9392, 0.15], [9394, 0.15],\n    [29, -0.15], [369, -0.69], [3417, 0.09], [6464, 0.14]\n', 1)
txt = txt.replace('"roundedResponse": [{"equal": 19056, "frequencyScale": 1, "wholeHertz": true, "below": 652, "above": 272}]',
                  '"roundedResponse": [{"equal": 19056, "frequencyScale": 1, "wholeHertz": true, "below": 652, "above": 272},\n'
                  '    {"equal": 19055, "frequencyScale": 1}]', 1)
open(path, 'w').write(txt)
