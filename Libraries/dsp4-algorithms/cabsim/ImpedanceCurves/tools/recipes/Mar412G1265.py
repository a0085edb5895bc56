"""How the chosen values of Mar412G1265.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md).

Elements 198 and 199 take 0.10 and 0.08 by hand (their cut-down response 0.09 and 0.08, the response
0.097 and 0.086 dB), so the last step larger than a hundredth is 198 to 199 and from element 199 every
step is a hundredth at most; the mean difference and the agreement counts keep their values."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [cutd(x) for x in resp('Mar412G1265',1)]
name='Mar412G1265'
doc=json.load(open(os.path.join(DATA, name + '.json')))
R=list(resp('Mar412G1265',1)); F=Facts(doc,lambda m,s:R)
C=load(); v=list(C[name]); base=list(v); M=C['Marshall_JCM800_1960A']
P=Placer(name,DATA,lambda m,s,w:R)
P.tighten_lines(v)
for i in range(19980):
    F.lo[i]=max(F.lo[i],P.lo[i]); F.hi[i]=min(F.hi[i],P.hi[i])
def mean(v): return sum(v[i]/100-R[i] for i in range(19980))/19980
print('mean',mean(v))
L=rise_levels(v,3041,19979)
fb0=sum(1 for l in L if l['fb']); want=200
placed=0; two=any(l==2 for s,l in dip_runs(v,3041,19979))
sumv=sum(v)
for l in L[1:-1]:
    if placed+fb0>=want: break
    f=l['first']; h=l['h']
    if l['fb'] or l['last']-f<8: continue
    k=1 if (two or placed%2==0) else 2
    if not all(v[f+j]==h for j in range(0,k+2)): continue
    w=list(v)
    for j in range(1,k+1): w[f+j]=h-1
    ok=all(F.hard_local(w,f+j) for j in range(1,k+1)) and all(M[f+j]-w[f+j] in (0,1) for j in range(1,k+1))
    # the mean must stay in its band
    if ok and F.shape_ok(w):
        m=(sum(w[i] for i in range(19980))/100-sum(R))/19980
        if -0.0105<=m<=-0.0095:
            v=w; placed+=1; two=two or k==2
print('placed',placed,'mean',mean(v))
L=rise_levels(v,3041,19979); print('fb',sum(1 for l in L if l['fb']), collections.Counter(l for s,l in dip_runs(v,3041,19979)))
write_chosen(name, v, SOURCE)
