"""How the chosen values of Fried_BE4x12_Greenback_V30.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md)."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [rnd(x) for x in resp('Fried_BE4x12_Greenback_V30',0.99686)]
name='Fried_BE4x12_Greenback_V30'
doc=json.load(open(os.path.join(DATA, name + '.json')))
Rs=list(resp('Fried_BE4x12_Greenback_V30',0.99686)); R1=list(resp('Fried_BE4x12_Greenback_V30',1))
F=Facts(doc,lambda m,s: R1 if s==1 else Rs)
C=load(); v=list(C[name]); base=list(v); other=C['Vel_Grindel_Celestion_G12V_70']
def runs(v):
    out=[];s=0
    for i in range(1,19981):
        if i==19980 or v[i]!=v[s]: out.append(i-s); s=i
    return out
def extra(v):
    b=0
    r=runs(v); b+=abs(sum(1 for x in r if x==1)-984); b+=abs(sum(1 for x in r if x>=50)-98)
    fb=sum(1 for L in rise_levels(v,882,19979) if L['fb']); b+=abs(fb-325)
    d=dip_runs(v,866,19979); m=max(l for s,l in d); b+=0 if m==6 else 10
    for i in range(1569,19980):
        if abs(v[i]-other[i])>1 or (i>=19409 and v[i]!=other[i]): b+=100; break
    return b
print(badness(F,v,extra))
d=dip_runs(v,866,19979)
cands=[(s,l) for s,l in d if l==3 and s>3000]
done=False
for s,l in cands:
    L=v[s]
    e=s+3
    if all(v[e+k]==L+1 for k in range(0,5)):
        w=list(v)
        for k in range(3): w[e+k]=L
        if all(F.hard_local(w,e+k) for k in range(3)) and F.shape_ok(w) and all(abs(w[i]-other[i])<=1 and (i<19409 or w[i]==other[i]) for i in range(e,e+3)):
            v=w; print('extended',s); done=True; break
print(badness(F,v,extra))
cands=[i for i in range(1000,19400) if i not in F.fixed]
import random
random.seed(3); random.shuffle(cands)
b,c=fix(F,v,lambda w:3*extra(w),cands[:4000],maxit=60)
print(b,c)
write_chosen(name, v, SOURCE)
print('changed',[i for i in range(19980) if v[i]!=base[i]])
r=runs(v); print('single',sum(1 for x in r if x==1),'>=50',sum(1 for x in r if x>=50),'fb',sum(1 for L in rise_levels(v,882,19979) if L['fb']), 'base single', sum(1 for x in runs(base) if x==1))
