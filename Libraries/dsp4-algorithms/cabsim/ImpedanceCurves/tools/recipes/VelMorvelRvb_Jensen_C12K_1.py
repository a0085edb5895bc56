"""How the chosen values of VelMorvelRvb_Jensen_C12K.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md)."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [cutd(x) for x in resp('VelMorvelRvb_Jensen_C12K',1)]
name='VelMorvelRvb_Jensen_C12K'
doc=json.load(open(os.path.join(DATA, name + '.json')))
R=list(resp('VelMorvelRvb_Jensen_C12K',1)); F=Facts(doc,lambda m,s:R)
v=load()[name]; base=list(v)
v[455]=95; v[126]=143
for i in (455,126): print(i, F.hard_local(v,i))
def extra(v):
    sp=spans(v,389,19979); m=max(t[2] for t in sp); return abs(m-11)*10
print(badness(F,v,extra), F.shape_ok(v))
cd=F.cd[0][1]
cands=[i for i in range(1000,19900) if v[i]!=cd[i] and i not in F.fixed]
print(len(cands))
b,c=fix(F,v,extra,cands)
print(b,c)
write_chosen(name, v, SOURCE)
print('changed',[i for i in range(19980) if v[i]!=base[i]])
