"""How the chosen values of Mar1960aV30.json were changed after Mar1960aV30.py (run once; see
../README.md). Its copy Mar1960aV30Alt holds 0.82 last at element 440 and 1.11 over elements 725 to
770 (the data file now states both as a bound and a run), and its climb falls last just before
element 15512. So the chosen 0.82 at elements 442 and 444 and 1.12 at element 764 go, element 15494
takes 7.76 (no fall there) and element 15510 takes 7.77 (the last fall, to 15511). The run over 725
to 770 and the two elements at 442 and 444 cost the agreement with the shifted rounded response
four elements, which elements 7050, 7081, 7096 and 7104 win back by taking that response."""
import os, sys, json, re
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import DATA, rnd, resp

name = 'Mar1960aV30'
path = os.path.join(DATA, name + '.json')
source = [rnd(x) for x in resp(name, 0.99685)]
txt = open(path).read()
lv = lambda h: f'{h // 100}.{h % 100:02d}'
for e in (442, 444, 764):
    txt = re.sub(r'\[%d, [0-9.]+\], ' % e, '', txt, count=1)
for e, h in ((15494, 776), (7050, source[7050]), (7081, source[7081]), (7096, source[7096]), (7104, source[7104])):
    txt = re.sub(r'\[%d, [0-9.]+\]' % e, f'[{e}, {lv(h)}]', txt, count=1)
txt = txt.replace('[15494, 7.76]', '[15494, 7.76], [15510, 7.77]', 1)
open(path, 'w').write(txt)
