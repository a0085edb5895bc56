"""How the chosen values of Msh_Jubilee_Slant_Celestion_G12Vintage.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md)."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [cutd(x) for x in resp('Msh_Jubilee_Slant_Celestion_G12Vintage',0.9979)]
name='Msh_Jubilee_Slant_Celestion_G12Vintage'
doc=json.load(open(os.path.join(DATA, name + '.json')))
R1=list(resp('Msh_Jubilee_Slant_Celestion_G12Vintage',1)); Rs=list(resp('Msh_Jubilee_Slant_Celestion_G12Vintage',0.9979))
F=Facts(doc,lambda m,s: R1 if s==1 else Rs)
v=load()[name]; base=list(v)
for i,x in F.fixed.items(): v[i]=x
def runs_in(v,a,b):
    out=[];s=a
    for i in range(a+1,b+2):
        if i>b or v[i]!=v[s]: out.append([s,i-1]); s=i
    return out
# 2. runs above 11724 of 15 to 32
for it in range(3):
    rs=runs_in(v,11725,19971)
    for k,(s,e) in enumerate(rs):
        n=e-s+1
        if n>=15: continue
        need=15-n
        # borrow from the longer neighbour
        for side in ((k+1,'after'),(k-1,'before')):
            j,where=side
            if not (0<=j<len(rs)): continue
            js,je=rs[j]
            if je-js+1-need<15: continue
            idx=list(range(e+1,e+1+need)) if where=='after' else list(range(s-need,s))
            w=list(v)
            for i in idx: w[i]=v[s]
            if all(F.hard_local(w,i) for i in idx):
                v=w; break
rs=runs_in(v,11725,19971); ls=[e-s+1 for s,e in rs]; print('runs',min(ls[1:-1]),max(ls))
print('shape',F.shape_ok(v), F.counts(v))
allv=set(v); lo,hi=min(v),max(v); print('missing',[h for h in range(lo,hi+1) if h not in allv])
write_chosen(name, v, SOURCE)
cands=[i for i in range(0,400) if i not in F.fixed]
b,c=fix(F,v,lambda w:0,cands,maxit=20)
print('after distinct fix',b,c, F.shape_ok(v))
write_chosen(name, v, SOURCE)
P=Placer(name,DATA,lambda m,s,w: R1 if s==1 else Rs)
def mean(w): return sum(w[i]/100-R1[i] for i in range(19980))/19980
print('mean',mean(v))
# (b) 18 strictly alternating elements on the flank below the hump
L=rise_levels(v,389,2525)
l136=[l for l in L if l['h']==136][0]; print('1.36 first at',l136['first'], 'fb',l136['fb'])
f=l136['first']
best=None
for start in range(2470, 2507):
    w=list(v)
    for k in range(18): w[start+k]=136 if k%2==0 else 135
    for i in range(start+18,2525): w[i]=136
    for i in range(min(f,start),start): w[i]=135
    idx=range(min(f,start),2525)
    if all(F.hard_local(w,i) for i in idx) and F.shape_ok(w):
        best=start; v=w; break
print('strict stretch at',best)
# (a) single back-steps at the second element of many steps
def place(a,b,every):
    global v
    L=rise_levels(v,a,b); n=0
    for k,l in enumerate(L[:-1]):
        if k%every: continue
        f=l['first']; h=l['h']
        if l['fb'] or l['last']-f<3: continue
        if not all(v[f+j]==h for j in range(3)): continue
        w=list(v); w[f+1]=h-1
        if (f+1) in F.fixed or not F.hard_local(w,f+1): continue
        if not (-0.0165<mean(w)<-0.0155): continue
        v=w; n+=1
    return n
n1=place(389,2525,2); n2=place(3275,11724,2)
print('placed',n1,n2,'mean',mean(v), F.shape_ok(v), F.counts(v))
for a,b in ((389,2525),(3275,11724)):
    L=rise_levels(v,a,b); fb=[l for l in L if l['fb']]
    sp=spans(v,a,b)
    print(a,b,'levels',len(L),'fb',len(fb),'maxspan',max(t[2] for t in sp), collections.Counter(l for s,l in dip_runs(v,a,b)))
write_chosen(name, v, SOURCE)
r=[rnd(x) for x in R1]; print('max off rounded', max(abs(x-y) for x,y in zip(v,r)))
w=list(v)
for i in (11737,11738,11739): w[i]=513
w[11754]=514
print('run fix ok', all(F.hard_local(w,i) for i in (11737,11738,11739,11754)), [round(R1[i]*100,2) for i in (11737,11739,11754)], F.lo[11739], F.hi[11739])
if all(F.hard_local(w,i) for i in (11737,11738,11739,11754)): v=w
print('mean',mean(v))
write_chosen(name, v, SOURCE)
