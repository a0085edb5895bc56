"""Sol_4x12_Slant_G12H: the values never fall over elements 770 to 1,511, 4,471 to 5,919 and 19,188 to
the end, and they fall just outside each stretch (769 to 770, 1,511 to 1,512, 4,470 to 4,471, 5,919 to
5,920 and 19,187 to 19,188), held as strict falls beside the rises in the file's shape. The generator
places the first four itself, spreading its back-steps anew and keeping 498 falls and 1,002 highs and
lows. The last fall would come back to 5.63 68 elements after the step to 5.64 at 19,121, beyond the
32 that the longest alternation takes, so the step to 5.64 is held back: 5.63 over 19,121 to 19,160
(0.01 below the rounded response, within 0.007 dB of the unrounded one), written as chosen values.
The generator then steps to 5.64 at 19,161 and falls back last at 19,188."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'Sol_4x12_Slant_G12H'
HELD_FROM, HELD_TO = 19121, 19160

v = list(ct.load()[NAME])
response = ct.resp(NAME)
rounded = [ct.rnd(x) for x in response]
for i in range(HELD_FROM, HELD_TO + 1):
    v[i] = 563
assert all(rounded[i] == 564 and abs(v[i] / 100 - response[i]) < 0.007 for i in range(HELD_FROM, HELD_TO + 1))
print(ct.write_chosen(NAME, v, rounded, within=[(HELD_FROM, HELD_TO)]))
