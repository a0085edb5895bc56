"""VelHalvard_p10rf: the alternation between 0.10 and 0.11 dB spans elements 634 to 648, its ends
placed there: element 634 is the first to hold 0.11 (element 633 and every element before it from
560 on hold 0.10) and element 648 the last to hold 0.10 (every element from 649 on holds 0.11 or
more). The earlier placement (VelHalvard_p10rf.py) alternated only at 641 to 643 and kept 634 to 648
as a bound. Element 634 (scaled response 0.10389 dB) takes 0.11 and element 648 (0.10595 dB) takes
0.10, each within 0.0017 dB of the midpoint; elements 641 and 642 go back to their rounded levels
(0.10 and 0.11), so the 18,999 elements equal to the rounded response and the split of the others
(441 below, 540 above) stay. The file states the two ends as pins with a bound on each side, so
634 and 648 are facts there, not chosen values; 641 and 642 leave the chosen list."""
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'VelHalvard_p10rf.json')
text = open(PATH).read()
text = text.replace('[641, 0.11], [642, 0.10], ', '', 1)
text = text.replace('[559, 0.09], [560, 0.10], ', '[559, 0.09], [560, 0.10], [634, 0.11], [648, 0.10], ', 1)
text = text.replace('    {"from": 634, "to": 648, "min": 0.10, "max": 0.11},\n',
                    '    {"from": 634, "to": 648, "min": 0.10, "max": 0.11},\n'
                    '    {"from": 560, "to": 633, "max": 0.10},\n'
                    '    {"from": 649, "to": 19979, "min": 0.11},\n', 1)
open(PATH, 'w').write(text)
