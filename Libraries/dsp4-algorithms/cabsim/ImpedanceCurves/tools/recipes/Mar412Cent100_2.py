"""How the chosen values of Mar412Cent100.json were changed after Mar412Cent100.py (run once; see
../README.md). Its agreement counts are taken against the eight sections worked in double, slope-form
shelves and one-pole high-pass included. Against those the curve agreed with the response at the
elements' own frequencies (R1) at 16,916 elements and with the response at 0.9969 times them (R9) at
18,822: elements 220, 683 and 3406 lie on the other side of a rounding midpoint from the
single-precision design. Four single moves of a hundredth bring R1 to 16,919 and keep R9: 105 and
155 take R1 and leave R9, 222 takes the value both share, and 6 takes R9 (-2.02, where R1 gives
-2.00). Each keeps the step limits, courses and bounds; the data test checks the rest. Run against
the curve as generated before these four were chosen, it prints the counts before and after and the
four chosen entries."""
import os, sys, subprocess
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import RESPONSES, load, rnd

name = 'Mar412Cent100'


def stated(scale):
    out = subprocess.run([RESPONSES, '--stated', name, repr(float(scale))], capture_output=True, text=True, check=True)
    return [rnd(float(x)) for x in out.stdout.split()]


v = load()[name]
R1, R9 = stated(1.0), stated(0.9969)
moves = {105: R1[105], 155: R1[155], 222: R1[222], 6: R9[6]}
w = list(v)
for e, h in moves.items():
    w[e] = h
eq = lambda a, b: sum(x == y for x, y in zip(a, b))
print('R1', eq(v, R1), '->', eq(w, R1), 'R9', eq(v, R9), '->', eq(w, R9))
lv = lambda h: ('-' if h < 0 else '') + f'{abs(h) // 100}.{abs(h) % 100:02d}'
# The entries added to the file's chosen list, in element order.
print(', '.join(f'[{e}, {lv(h)}]' for e, h in sorted(moves.items())))
