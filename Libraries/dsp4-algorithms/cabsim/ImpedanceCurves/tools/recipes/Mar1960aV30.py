"""How the chosen values of Mar1960aV30.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md)."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [rnd(x) for x in resp('Mar1960aV30',0.99685)]
name='Mar1960aV30'
doc=json.load(open(os.path.join(DATA, name + '.json')))
R1=list(resp('Mar1960aV30',1)); Rs=list(resp('Mar1960aV30',0.99685))
F=Facts(doc,lambda m,s: R1 if s==1 else Rs)
cur=load()[name]
a=[rnd(x) for x in R1]; b=[rnd(x) for x in Rs]
dom={}
for i in range(20000-20):
    if i in F.fixed: dom[i]=[F.fixed[i]]; continue
    D=[x for x in (b[i]-1,b[i],b[i]+1) if F.lo[i]<=x<=F.hi[i]]
    if cur[i] not in D: print('cur outside',i,cur[i],D); D.append(cur[i])
    dom[i]=sorted(set(D))
st,out=solve(F,cur,dom,counts=[(b,18831,18831),(a,3990,4000)])
print(st, 'changed',sum(x!=y for x,y in zip(out,cur)), 'eq a',sum(x==y for x,y in zip(out,a)),'eq b',sum(x==y for x,y in zip(out,b)), 'distinct',len(set(out)),len(set(cur)))
write_chosen(name, out, SOURCE)
