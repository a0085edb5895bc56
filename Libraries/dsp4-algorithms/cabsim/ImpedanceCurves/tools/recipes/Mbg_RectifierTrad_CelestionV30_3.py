"""How the values of Mbg_RectifierTrad_CelestionV30.json where its steps larger than a hundredth end
were placed (run once; see ../README.md). Every step larger than 0.02 lies below 679 Hz and every
step of 0.02 below 2,517 Hz, and those are where the stretches end: the last step larger than 0.02
is the one into 679 Hz, elements 658 to 659, and the last of 0.02 the one into 2,517 Hz, elements
2496 to 2497. Before, the last larger than 0.02 was 590 to 591 (611 Hz, on the bump's rising flank)
and the last of 0.02 683 to 684 (704 Hz).

- 658 to 659, on the bump's falling flank (about -0.017 dB an element): 1.54 at 658 (its shifted
  response, worked in double, 1.535000 rounds to it) and 1.51 at 659 (0.0078 dB below it), a fall
  of 0.03, written as a lower bound at 658 and an upper one at 659. To keep 231 steps larger than
  0.02, element 591 gives up its chosen 1.92 for its rounded 1.91: 590 to 591 and 591 to 592 become
  0.02 each instead of 0.03 and 0.01.
- 2496 to 2497, on the rise (about 0.0013 dB an element): 2.71 at 2496 and 2.73 at 2497, each a
  hundredth off their rounded 2.72 (within 0.0123 dB of the shifted response), a rise of 0.02,
  written as an upper bound at 2496 and a lower one at 2497. The level 2.72 then falls back at 2496
  as it did at 2492; 2493 takes its rounded 2.72 and 2.73 holds from 2497 on, so the level counts
  of steps to a new highest value (1,409) and of those that fall back (725) stay, and the elements
  around it are chosen values (2492 to 2495 and 2498) so the generator keeps them.

Agreement with the shifted rounded response: 591, 658 and 2493 come onto it, 659, 2496 and 2497
leave it, so it stays 17,398. The generator then re-spreads some of its own alternations further up
(pairs of elements from 2618 to 6877 that swap which of two neighbouring levels they hold, each pair
keeping the agreement); every fact of the file holds on the result."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import DATA

path = os.path.join(DATA, 'Mbg_RectifierTrad_CelestionV30.json')
txt = open(path).read()
txt = txt.replace(', [591, 1.92]', '', 1)
txt = txt.replace('    [19041, 14.72]\n  ],',
                  '    [19041, 14.72],\n    [2492, 2.71], [2493, 2.72], [2494, 2.72], [2495, 2.72], [2498, 2.73]\n  ],', 1)
txt = txt.replace('    {"from": 686, "to": 686, "min": 1.13, "max": 1.13}\n',
                  '    {"from": 686, "to": 686, "min": 1.13, "max": 1.13},\n'
                  '    {"from": 658, "to": 658, "min": 1.54}, {"from": 659, "to": 659, "max": 1.51},\n'
                  '    {"from": 2496, "to": 2496, "max": 2.71}, {"from": 2497, "to": 2497, "min": 2.73}\n', 1)
open(path, 'w').write(txt)
