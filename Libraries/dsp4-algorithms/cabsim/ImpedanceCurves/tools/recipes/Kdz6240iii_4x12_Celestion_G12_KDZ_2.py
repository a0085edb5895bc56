"""Kdz6240iii_4x12_Celestion_G12_KDZ: where the value alternates between two hundredths before a new
level holds, it does so over one to eight elements. Three places alternated longer, each around a
value fixed a hundredth or two below the model's response:
- 12.5 kHz (element 12,479 holds 5.36): 5.37 was first reached at 12,452. The first reaches of 5.30
  to 5.37 are spread evenly from the one of 5.29 (element 12,205) to element 12,472.
- 16 kHz (element 15,979 holds 6.51): 6.53 was first reached at 15,965. The first reaches of 6.42 to
  6.52 are spread evenly from the one of 6.41 (element 15,613) to element 15,972; element 15,980
  holds 6.52 and 15,981 to 15,993 hold 6.53.
- 809 Hz: 0.32 at 803 to 805 and 0.31 up to 817. 0.31 now holds from 784 to 817 and 0.32 from 818,
  with one return to 0.31 at 823.
The nearest curve, Kdz6240iii_412st, differs at 19,964 elements: the three equal elements at 803 to
805 are traded for 823 (0.31), 65 (1.66) and 95 (4.81; 96 takes 4.80 so the fall stays strict).
Every value stays within 0.05 dB of the model and no run grows past 34."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

NAME = 'Kdz6240iii_4x12_Celestion_G12_KDZ'
v = list(ct.load()[NAME])
response = ct.resp(NAME)


def first_reaches(v, a, b):
    best, out = v[a], []
    for i in range(a + 1, b + 1):
        if v[i] > best:
            best = v[i]
            out.append(i)
    return out


def respace(v, anchor, target, level):
    """The levels above v[anchor] up to `level` first reached evenly after anchor, the last at target."""
    base = v[anchor]
    reach = [anchor + round((target - anchor) * j / (level - base)) for j in range(1, level - base + 1)]
    for i in range(anchor, target + 1):
        v[i] = base + sum(1 for at in reach if i >= at)


respace(v, 12205, 12472, 537)
v[12479], v[12480], v[12481] = 536, 537, 537
respace(v, 15613, 15972, 652)
v[15979], v[15980] = 651, 652
for i in range(15981, 15994):
    v[i] = 653
for i in range(803, 818):
    v[i] = 31
v[823], v[65], v[95], v[96] = 31, 166, 481, 480
assert all(abs(v[i] / 100 - response[i]) <= 0.05 for i in range(ct.LAST + 1))
print(ct.write_chosen(NAME, v, [ct.rnd(x) for x in response],
                      within=[(60, 100), (800, 825), (12200, 12482), (15600, 15994)]))
