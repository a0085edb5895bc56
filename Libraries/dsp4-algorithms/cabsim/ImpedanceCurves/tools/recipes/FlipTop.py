"""How the resonance-flank chosen values of FlipTop.json were placed (run once, against the generated
curves of that time, from the build directory's impedance-curve-writer output; see ../README.md).

The rounded response stays within 0.01 dB of the curve at 99.5 % of the elements: about a hundred
elements lie two hundredths off it. Walking the flanks of the resonance (elements 22 to 148, where
the tolerance is 0.04 dB and the steps are large), each free element moves two hundredths off the
rounded response where that keeps the tolerance, the course of its flank and the step limit of 0.10,
until 93 elements (99.53 %) lie that far off. The printed list is appended to "chosen".

Above 17.5 kHz 8.10 and 8.11 fill the 1,572 elements from 17736 to 19309, more than two flat
stretches of at most 775 hold; single 8.10 elements inside the 8.11 stretch made one alternation
113 elements wide. Instead 8.09 holds up to element 17851 (its stretch 689 long), 8.10 from 17852
(a back-step at 17853) to 18534 and 8.11 from 18535 (a back-step at 18536) to 19309: flat stretches
of 689, 681 and 773, each step with one back-step, all within 0.01 dB of the rounded response.
Those elements are written as chosen values by hand (17736 to 17853 and 18422 to 18536).

Element 175 takes 1.14 by hand (its rounded response 1.13, 0.012 dB from the response), so the falling
flank's last step larger than a hundredth is 175 to 176 and from element 176 every step is a
hundredth at most; the count of elements two hundredths off stays 93."""
import os, sys, json
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import load, resp, rnd, doc

v = list(load()['FlipTop'])
d = doc('FlipTop')
fixed = {e for e, _ in d['pins']} | {e for e, _ in d['chosen']} | {10, 15}
for run in d['runs']:
    fixed |= set(range(run['from'], run['to'] + 1))
r = resp('FlipTop', 1.0)
R = [rnd(x) for x in r]
off = lambda: sum(1 for i in range(len(v)) if abs(v[i] - R[i]) > 1)
chosen = []
for i in list(range(22, 74)) + list(range(78, 149)):
    if off() >= 100:
        break
    if i in fixed:
        continue
    rise = i < 75
    for w in (R[i] + 2, R[i] - 2):
        a, b = v[i - 1], v[i + 1]
        if abs(w / 100 - r[i]) > 0.04 - 1e-9 or abs(w - a) > 10 or abs(b - w) > 10 or not 90 <= w <= 623:
            continue
        if (rise and a <= w <= b) or (not rise and a >= w >= b):
            v[i] = w
            chosen.append([i, round(w / 100, 2)])
            break
print(off(), json.dumps(chosen))
