"""Where a curve's description places the start or the end of a stretch at an element, the curve
changes there and not a few elements away: the last step larger than a limit falls on the named
pair, an alternation ends at the named element, a run longer than a length begins there. These
values were placed by hand, once, against the generated curves of their time (see ../README.md),
each keeping every fact of its file, and the files state the places as checked facts (a stepCounts
pair, a bound after the end, a longestRun that begins there). Run once; on other generated curves
it may place other values.

- British212Greenback: from element 96 neighbours differ by at most 0.01, and the step from 95 to 96
  is the last one of 0.02 (element 95 takes 0.40; element 468 takes its rounded level, -0.07, so
  the count of elements equal to the rounded response stays 17,477).
- Vel68KelderanG10R30: the steps of 0.02 or more on the resonance's flanks end with the one from
  135 to 136 (elements 134 and 135 take -0.72 and -0.73). No run before element 18,214 is longer
  than 50 elements and a run of 51 begins there: the runs of the levels 12.54 to 12.60 lengthen by
  one element each (to 47 to 50 elements), so that 12.61 ends and 12.62 begins at 18,214, and from
  there the runs are 51 elements long until they meet the old boundaries again at element 18,574.
- VelDorrick610Neo: the flank steps larger than 0.01 end with the one from 109 to 110 (element 109
  takes 0.83); element 16,157, the last of a run of 1.31 before a fall, takes 1.30, so the sum
  of the curve and every step count stay.
- VelKelderanRvb_jensen: the steps larger than 0.01 end with the one from 124 to 125 (element 124
  takes 0.55); the alternation of 0.06 and 0.07 ends at element 505, which takes 0.06 (element 495
  takes 0.06 as well, joining the run before it, so the number of runs stays 1,531).
- VelGrindel412V30 and its copy VelQuenby100_412SLST_v30: from element 643 (663 Hz) neighbours
  differ by at most 0.01, and the step from 642 to 643 is a fall of 0.02 (element 643 takes 0.65).
- Kasino_CTS_137_7014: the floor of 0.16 ends at element 747 (elements 749 and 751 take 0.17);
  elements 4,016 and 4,034, whose response lies within 0.001 dB of a rounding boundary, take the
  hundredth above it, so 19,035 elements still equal the rounded response.
- User: the broad maximum alternates between 5.36 and 5.37 up to its end at element 3,660 (stretches
  of 5.37 among the 5.36 up to element 3,659), and the fall begins at element 3,661 with 5.35.
- VoxAC30_Celestion_G12_Alinco_Blue: the last step over 0.02 is the one from 277 to 278 (element 277
  takes 2.29), the last over 0.01 the one from 803 to 804 (element 804 takes 2.95), and the last
  rise the one from 16,143 to 16,144 (element 16,143 takes 13.56; element 16,141 takes 13.57, so the
  counts of single entries off their neighbours stay 572, 336 above and 336 below).
- Kdz6240iii_4x12_Celestion_G12_KDZ: no two neighbours are equal up to element 221 and the pair
  221, 222 is (element 222 takes -0.63); the step from 577 to 578 is the last one over 0.01
  (element 577 takes 0.28); the alternation of 0.30 and 0.31 ends at element 789, which takes 0.30.
- Vel57CustomSablin_eminence: the step from 268 to 269 is its last one over 0.01 (elements 268 to
  270 take -0.10, -0.12 and -0.12).
- VelDorrick_Jensen_Special: the step from 82 to 83 is the last one over 0.01 (element 82 takes
  0.34); the alternation of 0.07 and 0.08 ends at element 569, which takes 0.07, beside the 0.08
  held at 570. Elements 1,088 and 1,195, whose steps were held one element late, take their
  rounded levels (0.18, 0.21), so 13,139 elements still equal the rounded response.
- Marshall_JCM800_1960A: the step from 217 to 218 is the last one over 0.01 (element 217 takes
  0.15); the climb from the shallow dip begins at element 812 (elements 809 to 811 take 0.28, the
  level of Mar412G1265 there).
- Sol_4x12_Slant_G12H: the stretch of steepest rises, +0.07 at 14 pairs, ends with the pair 92, 93
  and the stretch of steepest falls, -0.05 at 14 pairs, with the pair 147, 148 (elements 76 to 78
  take 1.96, 2.02 and 2.08, 91 and 92 take 2.97 and 3.03, and 147 takes 2.40; 155 elements still
  lie more than 0.01 off the rounded response).

The generator's rules then place the free values around these again; the data test checks the
result."""
import json, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct


def place(v, changes):
    for i, x in changes.items():
        v[i] = x


def vel68_runs(v):
    """Levels 12.54 to 12.60 lengthen so that 12.62 begins at element 18,214; the runs after it are
    51 elements long until they meet the old boundaries."""
    runs = {}
    start = 0
    for i in range(1, len(v) + 1):
        if i == len(v) or v[i] != v[start]:
            runs[v[start]] = (start, i - 1)
            start = i
    lengths = {1254: 47, 1255: 47, 1256: 48, 1257: 48, 1258: 49, 1259: 49, 1260: 50, 1261: 50}
    at = runs[1254][0]
    for level in range(1254, 1262):
        for i in range(at, at + lengths[level]):
            v[i] = level
        at += lengths[level]
    level, previous = 1262, 51
    while True:
        first, last = runs[level]
        ahead = at - first
        length = max(previous, last - first + 1 - ahead) if ahead > 0 else last - first + 1
        for i in range(at, at + length):
            v[i] = level
        at += length
        previous = length
        if at == last + 1:
            return
        level += 1


def main():
    curves = ct.load()
    placed = {}
    for name, changes in (
        ('British212Greenback', {95: 40, 468: -7}),
        ('VelDorrick610Neo', {109: 83, 16157: 130}),
        ('VelKelderanRvb_jensen', {124: 55, 495: 6, 505: 6}),
        ('VelGrindel412V30', {643: 65}),
        ('Kasino_CTS_137_7014', {749: 17, 751: 17, 4016: 187, 4034: 188}),
        ('VoxAC30_Celestion_G12_Alinco_Blue', {277: 229, 804: 295, 16141: 1357, 16143: 1356}),
        ('Kdz6240iii_4x12_Celestion_G12_KDZ', {222: -63, 577: 28, 789: 30}),
        ('Vel57CustomSablin_eminence', {268: -10, 269: -12, 270: -12}),
        ('VelDorrick_Jensen_Special', {82: 34, 569: 7, 1088: 18, 1195: 21}),
        ('Marshall_JCM800_1960A', {217: 15, 809: 28, 810: 28, 811: 28}),
        ('Sol_4x12_Slant_G12H', {76: 196, 77: 202, 78: 208, 91: 297, 92: 303, 147: 240}),
    ):
        v = list(curves[name])
        place(v, changes)
        placed[name] = v
    v = list(curves['Vel68KelderanG10R30'])
    place(v, {134: -72, 135: -73})
    vel68_runs(v)
    placed['Vel68KelderanG10R30'] = v
    v = list(curves['User'])
    for first, last in ((3440, 3458), (3490, 3506), (3541, 3555), (3590, 3602), (3630, 3640), (3652, 3659)):
        for i in range(first, last + 1):
            v[i] = 537
    v[3660] = 536
    for i in range(3661, 3790):
        v[i] = 535
    placed['User'] = v
    for name, v in placed.items():
        old = curves[name]
        moved = [i for i in range(len(v)) if v[i] != old[i]]
        print(name, len(moved), 'elements placed:', moved[:12], '...' if len(moved) > 12 else '')
        path = os.path.join(ct.DATA, name + '.json')
        doc = json.load(open(path))
        chosen = {e: round(x * 100) for e, x in doc.get('chosen', [])}
        chosen.update((i, v[i]) for i in moved)
        print('  chosen values to hold:', len(chosen))


if __name__ == '__main__':
    main()
