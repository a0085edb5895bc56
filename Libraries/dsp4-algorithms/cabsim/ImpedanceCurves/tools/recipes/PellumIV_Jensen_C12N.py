"""How the chosen values of PellumIV_Jensen_C12N.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md).

The rise from element 534 keeps 35 of its 259 changes of level without an alternation: the curve
shared with VelPellumZUV_JensenSpecial alternates at 224 of them, a count that this curve's own
fact "at each step the old and the new value alternate" does not leave room for; the
count holds (the file's fallBacks entry)."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [rnd(x) for x in resp('PellumIV_Jensen_C12N',0.9969)]
name='PellumIV_Jensen_C12N'
doc=json.load(open(os.path.join(DATA, name + '.json')))
R1=list(resp('PellumIV_Jensen_C12N',1)); Rs=list(resp('PellumIV_Jensen_C12N',0.9969))
F=Facts(doc,lambda m,s: R1 if s==1 else Rs)
v=load()[name]; base=list(v)
P=Placer(name,DATA,lambda m,s,w: R1 if s==1 else Rs)
P.tighten_lines(v)
for i in range(19980): F.lo[i]=max(F.lo[i],P.lo[i]); F.hi[i]=min(F.hi[i],P.hi[i])
a1=[rnd(x) for x in R1]; a2=[rnd(x) for x in Rs]
eq1=sum(x==y for x,y in zip(v,a1)); eq2=sum(x==y for x,y in zip(v,a2)); print(eq1,eq2)
L=rise_levels(v,534,18400)
opts=[]
for n,l in enumerate(L[1:-1],1):
    start=l['first']; end=l['lastBelow'] if l['fb'] else l['first']
    prev_end=L[n-1]['lastBelow'] if L[n-1]['fb'] else L[n-1]['first']
    nxt=L[n+1]['first']
    best=None
    for k in range(-40,41):
        if k==0: continue
        lo_=min(start+k,start); hi_=max(end,end+k)
        if lo_<=prev_end+2 or hi_>=nxt-2: continue
        w={}
        for i in range(lo_,hi_+1):
            src=i-k
            w[i]=v[src] if lo_<=src<=hi_ or True else v[i]
        ok=True; d1=d2=0
        for i,x in w.items():
            if i in F.fixed and x!=F.fixed[i]: ok=False; break
            if not (F.lo[i]<=x<=F.hi[i]): ok=False; break
            d1+=(x==a1[i])-(v[i]==a1[i]); d2+=(x==a2[i])-(v[i]==a2[i])
        if ok and d1>0: opts.append((d1,d2,n,k,w))
print(len(opts))
# greedy: best gain in eq1 per loss of eq2, one option per transition
opts.sort(key=lambda o: (-(o[0]-3*max(0,-o[1])), ))
used=set()
need1=14510
for d1,d2,n,k,w in opts:
    if eq1>=need1: break
    if n in used: continue
    if eq2+d2<18891 or eq2+d2>18911: continue
    ww=list(v)
    for i,x in w.items(): ww[i]=x
    v=ww; used.add(n); eq1+=d1; eq2+=d2
print('eq1',eq1,'eq2',eq2, 'shape',F.shape_ok(v), F.counts(v))
print('check', sum(x==y for x,y in zip(v,a1)), sum(x==y for x,y in zip(v,a2)))
write_chosen(name, v, SOURCE)

# Later, by hand: element 231 takes 0.45 (the second peak holds 0.46 over 225 to 230 only, and the
# fall after it starts at 231), which agrees with both rounded responses; element 662 takes 0.10
# (the level before it, one element more of the 0.10/0.11 alternation there, 0.0066 dB from the
# 0.9969 response), which agrees with neither, so both agreement counts stay where they were and
# no step count changes. Both are in the data file's chosen values.
