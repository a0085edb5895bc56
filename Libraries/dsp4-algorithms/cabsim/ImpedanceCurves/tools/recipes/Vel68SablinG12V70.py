"""How the chosen values of Vel68SablinG12V70.json were placed (run once, against the generated curves
of that time, from the build directory's impedance-curve-writer output; see ../README.md).

The generator placed the 261 steps back of the steady rise level by level from its start, so the runs
of equal values got shorter from 1 to 4 kHz where they should lengthen. This takes back every step back
not forced by a row, breaks the runs the longest-run limits need broken, spreads the others evenly
over the octaves from 500 Hz to 17 kHz (one dip into each stretch's longest run), and sets the rise
into the resonance peak so its steps grow to the steepest one and then shrink."""
import os, sys, json
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import curvetools as ct

C=ct.load(); v=list(C['Vel68SablinG12V70'])
d=ct.doc('Vel68SablinG12V70')
fixed=set(p[0] for p in d['pins'])|set(p[0] for p in d['chosen'])
for r in d['runs']: fixed|=set(range(r['from'],r['to']+1))
sb=[i for i in range(323,19980) if v[i]<v[i-1]]
removed=0
for i in sb:
    if i in fixed or i-1 in fixed or i+1 in fixed: continue
    v[i]=v[i-1]; removed+=1
print('removed',removed,'kept',len(sb)-removed)
bands=[(480,979),(980,1979),(1980,3979),(3980,7979),(7980,15979),(15980,16998)]
def nruns(a,b): return 1+sum(1 for i in range(a,b) if v[i+1]!=v[i])
for a,b in bands: print(a,b,nruns(a,b),round((b-a+1)/nruns(a,b),2))
def longest(a,b):
    best=n=1
    for i in range(a,b):
        n=n+1 if v[i+1]==v[i] else 1; best=max(best,n)
    return best
print('longest <=9979', longest(0,9979), 'all', longest(0,19861))
v0=C['Vel68SablinG12V70']
fixed=set(p[0] for p in d['pins'])|set(p[0] for p in d['chosen'])
for r in d['runs']: fixed|=set(range(r['from'],r['to']+1))
noread={1679,9479,10479}
# the rise into the peak: steps grow to the steepest and shrink into the peak
steps={30:[12],31:[14,14,14,14,15,15,15,16],39:[17,18,18,19,19,19,20,20,20,21],49:[21,21],51:[22],52:[21,21,20,19,18,16,15],59:[14],60:[12,9,7,4],64:[2]}
for a,ss in steps.items():
    x=v[a]
    for k,s in enumerate(ss):
        x+=s
        if a+k+1 in fixed: assert v[a+k+1]==x,(a,k,x,v[a+k+1])
        else: v[a+k+1]=x
def runs_list(a,b):
    out=[];s=a
    for i in range(a,b):
        if v[i+1]!=v[i]: out.append((s,i)); s=i+1
    out.append((s,b)); return out
def can_dip(i): return 323<=i<16999 and i not in fixed and i not in noread and v[i-1]==v[i]==v[i+1]
def dip_run(s,e):
    m=(s+e)//2
    for off in range(0,(e-s)//2):
        for i in (m+off,m-off):
            if s<i<e and can_dip(i): v[i]-=1; return True
    return False
placed=0
# runs too long for the stated limits
for lim,a,b in [(32,0,9979),(83,0,19861)]:
    while True:
        long=[(s,e) for s,e in runs_list(a,b) if e-s+1>lim and s>=322 and e<16999]
        if not long: break
        assert dip_run(*long[0]); placed+=1
bands=[(480,979),(980,1979),(1980,3979),(3980,7979),(7980,15979),(15980,16998)]
def mean(a,b): return (b-a+1)/len(runs_list(a,b))
left=removed-placed
tot=sum(b-a+1 for a,b in bands)
alloc=[round(left*(b-a+1)/tot) for a,b in bands]
alloc[-2]+=left-sum(alloc)
for (a,b),n in zip(bands,alloc):
    for k in range(n):
        # one dip per stretch of the band, each in the longest run of its stretch
        sa=a+(b-a+1)*k//n; sb_=a+(b-a+1)*(k+1)//n-1
        rl=sorted([r for r in runs_list(sa,sb_) if r[0]>sa and r[1]<sb_],key=lambda r:-(r[1]-r[0]))
        ok=any(dip_run(s_,e_) for s_,e_ in rl)
        if not ok: print('fail',a,b,k)
        else: placed+=1
while placed<removed:
    a,b=bands[3]
    rl=sorted([r for r in runs_list(a,b) if r[0]>a and r[1]<b],key=lambda r:-(r[1]-r[0]))
    assert any(dip_run(s_,e_) for s_,e_ in rl); placed+=1
print('placed',placed,[round(mean(*b),2) for b in bands])
sb=[i for i in range(323,19980) if v[i]<v[i-1]]
print('stepbacks',len(sb),'runs',len(runs_list(0,19979)),'distinct',len(set(v)),'orig runs',sum(1 for i in range(19979) if v0[i+1]!=v0[i])+1)
def longest(a,b): return max(e-s+1 for s,e in runs_list(a,b))
print(longest(0,9979),longest(0,19861),longest(0,19979))
pinrun=set(p[0] for p in d['pins'])
for r in d['runs']: pinrun|=set(range(r['from'],r['to']+1))
src=[ct.rnd(x) for x in ct.resp('Vel68SablinG12V70')]
ct.write_chosen('Vel68SablinG12V70', v, src)
