"""A second placement for Msh_Jubilee_Slant_Celestion_G12Vintage.json, run once after the first
(against the generated curves of that time; see ../README.md).

Above 19.6 kHz the curve eases to 0.35 dB per kHz: the reads at 19,600 Hz (element 19,579) and
20,000 Hz must differ by 0.14. The placed curve rose 0.13 there (9.54 to 9.67), as the response does.
Three run ends below 19,580 move down one hundredth so that element 19,579 holds 9.53: the 9.54
run starts at 19,580 (20 elements), the 9.53 run covers 19,548 to 19,579 and the 9.52 run 19,516 to
19,547 (32 each, the longest stated), and the 9.51 run takes element 19,515. Every run above
11,744.6 Hz keeps 15 to 32 elements; the 14 moved elements stay within 0.045 dB of the response and
move the mean difference by less than 0.00001 dB."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

name = 'Msh_Jubilee_Slant_Celestion_G12Vintage'
v = load()[name]
assert v[19515] == 952 and v[19543] == 953 and v[19572] == 954 and v[19600] == 955
moved = [19515] + list(range(19543, 19548)) + list(range(19572, 19580))
# appended to the file's chosen values, which stay as the first placement wrote them
print(', '.join(f'[{i}, {(v[i] - 1) / 100:.2f}]' for i in moved))
