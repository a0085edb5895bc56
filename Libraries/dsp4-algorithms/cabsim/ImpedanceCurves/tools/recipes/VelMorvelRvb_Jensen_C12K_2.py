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
for i,x in F.fixed.items(): v[i]=x
def runs(v):
    out=[];s=0
    for i in range(1,19981):
        if i==19980 or v[i]!=v[s]: out.append((s,i-s)); s=i
    return out
def extra(v):
    sp=spans(v,389,19979); m=max(t[2] for t in sp); b=abs(m-11)*10
    r=runs(v); lr=max(l for s,l in r); b+=0 if lr==137 else 10
    b+=sum(10 for s,l in r if l>136 and s!=19642)
    return b
print(badness(F,v,extra), F.shape_ok(v))
cd=F.cd[0][1]
cands=[i for i in range(1000,19900) if i not in F.fixed]
import random; random.seed(5); random.shuffle(cands)
b,c=fix(F,v,lambda w:3*extra(w),cands[:6000],maxit=100)
print(b,c, extra(v))
write_chosen(name, v, SOURCE)
print('changed',[i for i in range(19980) if v[i]!=base[i]])
