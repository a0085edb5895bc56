"""How the chosen values of VelDorrickGB.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md)."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [rnd(x) for x in resp('VelDorrickGB',0.99687)]
name='VelDorrickGB'
R={('VelDorrickGB',0.99687):list(resp('VelDorrickGB',0.99687)),('VelDorrickGB',1):list(resp('VelDorrickGB',1))}
P=Placer(name,DATA,lambda m,s,w:R[(m,s)])
r=R[('VelDorrickGB',0.99687)]; r1=R[('VelDorrickGB',1)]
rr=[rnd(x) for x in r]
cur=P.cur
P.tighten_tolerance()
vals=list(cur)
for i,v in P.fixed.items(): vals[i]=v
P.tighten_lines(vals)
def near(i): 
    y=abs(r[i])*100; return abs(y-math.floor(y)-0.5)<=0.25+1e-9
def other(i):
    y=r[i]*100; k=math.floor(y); return k+1 if rr[i]==k else k
# crossings of the rounded response in the climb
cross=[i for i in range(230,LAST+1) if rr[i]>rr[i-1]]
W=25
def nearcross(i):
    # distance to the nearest crossing
    import bisect
    k=bisect.bisect_left(cross,i)
    d=min([(i-cross[j]) if cross[j]<=i else (cross[j]-i) for j in (k-1,k) if 0<=j<len(cross)] or [10**9])
    return d
dom={}
for i in range(LAST+1):
    if i in P.fixed: dom[i]=[P.fixed[i]]; continue
    opts=[rr[i]]
    if near(i) and (i<229 or nearcross(i)<=W): opts.append(other(i))
    opts=[v for v in opts if P.lo[i]<=v<=P.hi[i]]
    if not opts: print('no option at',i,rr[i],P.lo[i],P.hi[i],cur[i]); opts=[cur[i]]
    dom[i]=opts
# the widest stretch, forced: a crossing high up where the response is slow
forced={}
if len(sys.argv)>1:
    c=int(sys.argv[1]); h=rr[c]
    forced[c-W]=h; forced[c+W]=h-1
    for e,v in forced.items(): assert v in dom[e], (e,v,dom[e])
prob=pulp.LpProblem('c',pulp.LpMinimize)
x={}
val={}
for i in range(LAST+1):
    if len(dom[i])==1: val[i]=dom[i][0]; continue
    x[i]=pulp.LpVariable(f'x{i}',cat='Binary')  # 1: the other value
    val[i]=dom[i][0]+(dom[i][1]-dom[i][0])*x[i]
for e,v in forced.items():
    prob+= val[e]==v
def mx(i): return max(dom[i])
def mn(i): return min(dom[i])
# shapes
for s in P.doc['shape']:
    a,b=s['from'],s['to']; sl=round(s.get('slack',0)*100)
    for i in range(a+1,b+1):
        js=[j for j in range(max(a,i-400),i) if (mx(j)-mn(i)>sl if s['course']=='rise' else mx(i)-mn(j)>sl)]
        for j in js:
            if s['course']=='rise': prob+= val[i]>=val[j]-sl
            else: prob+= val[i]<=val[j]+sl
# steps
lim=[10**6]*LAST; rl=[10**6]*LAST; fl=[10**6]*LAST
for s in P.doc.get('steps',[]):
    for i in range(s['from'],s['to']): lim[i]=min(lim[i],round(s['max']*100))
for s in P.doc.get('largestStep',[]):
    for i in range(s['from'],s['to']):
        if s.get('direction')=='rise': rl[i]=min(rl[i],round(s['value']*100))
        elif s.get('direction')=='fall': fl[i]=min(fl[i],round(s['value']*100))
for i in range(LAST):
    if i in x or i+1 in x:
        d=val[i+1]-val[i]
        if isinstance(d,int): continue
        prob+= d<=min(lim[i],rl[i]); prob+= -d<=min(lim[i],fl[i])
# agreement count and mean
diff=pulp.lpSum((1-x[i]) if dom[i][0]!=rr[i] else x[i] for i in x)+sum(1 for i in range(LAST+1) if i not in x and val[i]!=rr[i])
prob+= diff==1131
S=pulp.lpSum(val[i] for i in x)+sum(val[i] for i in range(LAST+1) if i not in x)
R1=sum(r1)*100
prob+= S-R1 >= -0.00341*19980*100
prob+= S-R1 <= -0.00339*19980*100
prob+= pulp.lpSum((x[i] if cur[i]!=dom[i][1] else 1-x[i]) for i in x)
st=prob.solve(pulp.COIN_CMD(msg=0,timeLimit=120))
print(pulp.LpStatus[st])
out=[int(round(pulp.value(val[i]))) if i in x else val[i] for i in range(LAST+1)]
write_chosen(name, out, SOURCE)
print('changed',sum(a!=b for a,b in zip(out,cur)))
