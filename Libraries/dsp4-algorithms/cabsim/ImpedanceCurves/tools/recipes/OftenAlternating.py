"""Vel57Wrennet and Kdz6240iii_4x12_Celestion_G12_KDZ: near a change of level the value often
alternates between the two hundredths before the new one holds, most often between 2 and 4 kHz and
between 8 and 12 kHz. Both curves alternated at fewer than ten of their several hundred steps. In
each of those two bands (Wrennet's from element 2,351, where its steady rise begins), steps to a new
highest value that did not yet fall back take one: the element after the step takes the old level
for one element, until more than half of the band's steps fall back. Evenly spread (every other
step first); never at a pinned element, nor within 12 elements of the band's start, nor where the
moved element equals the nearest curve before or after the move (so the stated counts of differing
elements stay); every value stays within 0.05 dB of the model. Run with the curve's name."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

BANDS = {'Vel57Wrennet': ([(2351, 3979), (7979, 11979)], 'Sol_4x12_Slant_G12H'),
         'Kdz6240iii_4x12_Celestion_G12_KDZ': ([(1979, 3979), (7979, 11979)], 'Kdz6240iii_412st')}


def first_reaches(v, a, b):
    best, out = v[a], []
    for i in range(a + 1, b + 1):
        if v[i] > best:
            best = v[i]
            out.append(i)
    return out


def main(name):
    bands, nearest = BANDS[name]
    curves = ct.load()
    v, other = list(curves[name]), curves[nearest]
    doc = ct.doc(name)
    pinned = {e for e, _ in doc.get('pins', [])}
    pinned |= {e for run in doc.get('runs', []) for e in range(run['from'], run['to'] + 1)}
    response = ct.resp(name)
    for a, b in bands:
        steps = first_reaches(v, a, b)
        ends = steps[1:] + [b + 1]
        back = lambda k: any(v[j] < v[steps[k]] for j in range(steps[k], ends[k]))
        have = sum(1 for k in range(len(steps)) if back(k))
        for k in list(range(0, len(steps), 2)) + list(range(1, len(steps), 2)):
            if have > len(steps) // 2:
                break
            s, j = steps[k], steps[k] + 1
            level = v[s]
            if (back(k) or s - a < 12 or j + 1 >= ends[k] or v[j] != level or v[j + 1] != level or j in pinned
                    or abs((level - 1) / 100 - response[j]) > 0.05 or other[j] in (level, level - 1)):
                continue
            v[j] = level - 1
            have += 1
    print(ct.write_chosen(name, v, [ct.rnd(x) for x in response], within=bands))


if __name__ == '__main__':
    main(sys.argv[1])
