"""How the chosen values of Mar1960aV30.json were changed after Mar1960aV30_2.py (run once; see
../README.md). The second floor of 1.11 spans elements 725 to 770 and the climb starts after it, so
no element from the bump's end (622) up to 724, nor from 771 on, holds 1.11: both data files now
state that as a bound of 1.12. The chosen 1.11 at elements 721, 723 and 772 go (the shifted rounded
response gives 1.12 there), which wins the agreement with that response three elements; elements
3001, 6015 and 11012, in the middle of runs where the climb has not yet passed their level and the
unrounded response lies below it, take one hundredth less (within 0.01 dB of the response) and give
those three back."""
import os, sys, re
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import DATA

name = 'Mar1960aV30'
path = os.path.join(DATA, name + '.json')
txt = open(path).read()
for e in (721, 723, 772):
    txt = re.sub(r', \[%d, [0-9.]+\]' % e, '', txt, count=1)
for after, added in (('[2996, 2.45]', '[3001, 2.45]'), ('[6010, 3.19]', '[6015, 3.19]'),
                     ('[11007, 5.48]', '[11012, 5.48]')):
    txt = txt.replace(after + ',', after + ', ' + added + ',', 1)
open(path, 'w').write(txt)
