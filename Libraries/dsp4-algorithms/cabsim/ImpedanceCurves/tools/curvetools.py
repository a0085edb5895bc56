"""Offline helpers that place the values of a speaker-impedance curve which the generator's rules
cannot place: the generated curves and model responses, a mirror of the data test's facts that the
placements need, a local search, an integer program (pulp with CBC: Debian's python3-pulp and
coinor-cbc) and the writer of a data file's "chosen" values. See README.md."""
import json, math, os, re, subprocess, random
import functools

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'data')
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..', '..'))
BUILD = os.environ.get('VARNOCK_BUILD_DIR', os.path.join(REPO, 'build', 'default'))
VALUES = os.path.join(BUILD, 'Libraries', 'dsp4-algorithms', 'cabsim', 'generated', 'cabsim', 'ImpedanceCurves', 'generated', 'ImpedanceCurveValues.inc')
RESPONSES = os.path.join(BUILD, 'Libraries', 'dsp4-algorithms', 'cabsim', 'impedance-curve-responses')
LAST = 19979


def load(path=VALUES):
    """Every generated curve in hundredths, by name, from the writer's output."""
    txt = open(path).read()
    parts = re.split(r'\n// (\S+)\n', txt)
    return {parts[i]: [round(float(x) * 100) for x in re.findall(r'(-?\d+\.\d+)f', parts[i + 1])]
            for i in range(1, len(parts), 2)}


@functools.lru_cache(maxsize=None)
def resp(model, scale=1.0, whole=False):
    """The model's response in dB at every element (impedance-curve-responses)."""
    args = [RESPONSES, model, repr(float(scale))] + (['wholeHertz'] if whole else [])
    return tuple(float(x) for x in subprocess.run(args, capture_output=True, text=True, check=True).stdout.split())


def doc(name):
    return json.load(open(os.path.join(DATA, name + '.json')))


# Curve structure, as the data test reads it.
def rise_levels(v,a,b):
    # as curveRiseLevels: the steps to a new highest value after the range's first element
    out=[];best=v[a];below=False
    for i in range(a+1,b+1):
        if v[i]>best:
            if out: out[-1]['last']=i-1
            out.append(dict(first=i,last=b,h=v[i],fb=0,lastBelow=0)); best=v[i]; below=False
        elif v[i]<best:
            if out:
                out[-1]['fb']+=0 if below else 1; out[-1]['lastBelow']=i
            below=True
        else: below=False
    return out
def spans(v,a,b):
    return [(L['first'],L['lastBelow'],L['lastBelow']-L['first']+1,L['h']) for L in rise_levels(v,a,b) if L['fb']]
def rnd(x): return int(math.floor(abs(x)*100+0.5))*(1 if x>=0 else -1)
def cut(x): return math.floor(x*100+1e-9)
def strict_alt(v,a,b):
    # maximal stretches inside a..b where every step is one hundredth and the sign alternates
    out=[];s=a
    i=a
    best=[]
    start=a
    for i in range(a,b):
        d=v[i+1]-v[i]
        ok = abs(d)==1 and (i==start or (v[i]-v[i-1])==-d)
        if not ok:
            if i-start>=1 or True: best.append((start,i,i-start+1))
            start=i if abs(d)==1 else i+1
    best.append((start,b,b-start+1))
    return [t for t in best if t[2]>=3]
def dip_runs(v,a,b,course='rise'):
    # runs of equal values one hundredth below (rise) the equal values on both sides, inside a..b
    runs=[];s=a
    for i in range(a+1,b+2):
        if i>b or v[i]!=v[s]: runs.append((s,i-1,v[s])); s=i
    out=[]
    for k in range(1,len(runs)-1):
        p,q,n=runs[k-1],runs[k],runs[k+1]
        sg=-1 if course=='rise' else 1
        if p[2]==n[2] and q[2]==p[2]+sg: out.append((q[0],q[1]-q[0]+1))
    return out


# The facts the placements keep.
H = lambda x: round(x * 100)

def rnd(x): return int(math.floor(abs(x)*100+0.5))*(1 if x>=0 else -1)
def cutd(x): return math.floor(x*100+1e-9)
class Facts:
    def __init__(self, doc, resp):
        self.d=doc; self.resp=resp  # resp(model, scale) -> list
        d=doc
        self.model=d['source'].get('model'); self.scale=d['source'].get('frequencyScale',1)
        self.fixed={}
        for r in d.get('runs',[]):
            for i in range(r['from'],r['to']+1): self.fixed[i]=H(r['value'])
        for r in d.get('negativeZeros',[]):
            for i in range(r['from'],r['to']+1): self.fixed[i]=0
        for e,v in d.get('pins',[]): self.fixed[e]=H(v)
        for r in d.get('reads',[]):
            if 'element' in r: self.fixed[r['element']]=H(r['value'])
        self.lo=[-10**6]*(LAST+1); self.hi=[10**6]*(LAST+1)
        for b in d.get('bounds',[]):
            for i in range(b['from'],b['to']+1):
                if 'min' in b: self.lo[i]=max(self.lo[i],H(b['min']))
                if 'max' in b: self.hi[i]=min(self.hi[i],H(b['max']))
        for t in d.get('tolerance',[]):
            r=resp(t.get('model',self.model), t.get('frequencyScale', 1 if 'model' in t else self.scale))
            up=t.get('maxAboveDb',t['maxDb'])
            for i in range(t['from'],t['to']+1):
                self.lo[i]=max(self.lo[i],math.ceil((r[i]-t['maxDb'])*100-1e-7))
                self.hi[i]=min(self.hi[i],math.floor((r[i]+up)*100+1e-7))
        self.steplim=[10**6]*LAST; self.riselim=[10**6]*LAST; self.falllim=[10**6]*LAST
        for s in d.get('steps',[]):
            for i in range(s['from'],s['to']):
                m=H(s['max']); dr=s.get('direction','either')
                if dr in('either',): self.steplim[i]=min(self.steplim[i],m)
                elif dr=='rise': self.riselim[i]=min(self.riselim[i],m)
                else: self.falllim[i]=min(self.falllim[i],m)
        self.cd=[]; self.rr=[]
        for key,arr in (('cutDownResponse',self.cd),('roundedResponse',self.rr)):
            for e in d.get(key,[]):
                r=resp(e.get('model',self.model), e.get('frequencyScale',1 if 'model' in e else self.scale))
                f=cutd if key=='cutDownResponse' else rnd
                arr.append((e,[f(x) for x in r]))
    def steps_grow_then_shrink_ok(self,v):
        # the steps of each stepsGrowThenShrink range hold or grow to the first largest one, then
        # hold or shrink, from its first step over its largest to its last (over a fall, the sizes
        # of the falls)
        for e in self.d.get('stepsGrowThenShrink',[]):
            sign=-1 if e.get('direction')=='fall' else 1
            s=[sign*(v[i+1]-v[i]) for i in range(e['from'],e['to'])]
            top=s.index(max(s))
            if any(s[k]<s[k-1] for k in range(1,top+1)) or any(s[k]>s[k-1] for k in range(top+1,len(s))): return False
            if (s[0],s[top],s[-1])!=(H(e['first']),H(e['largest']),H(e['last'])): return False
        return True
    def hard_local(self,v,i):
        # the facts that a change at i can break, checked near i
        if i in self.fixed and v[i]!=self.fixed[i]: return False
        if not (self.lo[i]<=v[i]<=self.hi[i]): return False
        for j in (i-1,i):
            if 0<=j<LAST:
                dd=v[j+1]-v[j]
                if abs(dd)>self.steplim[j] or dd>self.riselim[j] or -dd>self.falllim[j]: return False
        return True
    def shape_ok(self,v):
        for s in self.d.get('shape',[]):
            a,b=s['from'],s['to']; sl=H(s.get('slack',0)); ex=v[a]
            for i in range(a+1,b+1):
                if s['course']=='rise':
                    if v[i]<ex-sl or (s.get('strict') and v[i]<=v[i-1]): return False
                    ex=max(ex,v[i])
                elif s['course']=='fall':
                    if v[i]>ex+sl or (s.get('strict') and v[i]>=v[i-1]): return False
                    ex=min(ex,v[i])
                elif v[i]!=v[a]: return False
        return self.steps_grow_then_shrink_ok(v)
    def counts(self,v):
        out={}
        d=self.d
        for k,(e,t) in enumerate(self.cd):
            eq=sum(1 for a,b in zip(v,t) if a==b); out[f'cd{k}']=0 if e['equal']<=eq<=e.get('equalUpTo',e['equal']) else min(abs(eq-e['equal']),abs(eq-e.get('equalUpTo',e['equal'])))
        for k,(e,t) in enumerate(self.rr):
            eq=sum(1 for a,b in zip(v,t) if a==b); out[f'rr{k}']=0 if e['equal']<=eq<=e.get('equalUpTo',e['equal']) else min(abs(eq-e['equal']),abs(eq-e.get('equalUpTo',e['equal'])))
        if 'runCount' in d:
            rc=1+sum(1 for i in range(LAST) if v[i]!=v[i+1]); out['runCount']=abs(rc-d['runCount'])
        if 'distinctValues' in d: out['distinct']=abs(len(set(v))-d['distinctValues'])
        for k,s in enumerate(d.get('stepCounts',[])):
            a,b=s['from'],s['to']
            if 'largerThan' in s:
                m=H(s['largerThan']); c=sum(1 for i in range(a,b) if abs(v[i+1]-v[i])>m); out[f'sc{k}']=abs(c-s['count'])
            if 'step' in s:
                m=H(s['step']); c=sum(1 for i in range(a,b) if v[i+1]-v[i]==m); out[f'sc{k}']=abs(c-s['count'])
            for key,f in (('up',lambda x:x>0),('down',lambda x:x<0),('equal',lambda x:x==0)):
                if key in s: out[f'sc{k}{key}']=abs(sum(1 for i in range(a,b) if f(v[i+1]-v[i]))-s[key])
        return out


# A greedy local search over single-element moves.
def badness(F,v,extra):
    c=F.counts(v); return sum(c.values())+extra(v), c
def fix(F,v,extra,cands,maxit=400,seed=1):
    # greedy single-element moves (±1) at the candidate elements that lower the total deviation
    random.seed(seed)
    b,c=badness(F,v,extra)
    it=0
    while b>0 and it<maxit:
        it+=1; improved=False
        random.shuffle(cands)
        for i in cands:
            for dlt in (1,-1):
                v[i]+=dlt
                if F.hard_local(v,i) and F.shape_ok(v):
                    nb,nc=badness(F,v,extra)
                    if nb<b: b,c=nb,nc; improved=True; break
                v[i]-=dlt
            if improved: break
        if not improved: break
    return b,c


# The integer program.
import pulp
def grow_then_shrink(prob, val, e, tag):
    """Constrains the steps of a stepsGrowThenShrink entry: a binary a step says whether it still
    grows (no smaller than the step before) or already shrinks (no larger), and once shrinking the
    steps never grow again; the first and last steps are the entry's, and one step takes its largest."""
    a, b = e['from'], e['to']
    step = [val[i + 1] - val[i] for i in range(a, b)]
    top = H(e['largest'])
    growing = [pulp.LpVariable(f'{tag}g{k}', cat='Binary') for k in range(len(step))]
    largest = [pulp.LpVariable(f'{tag}l{k}', cat='Binary') for k in range(len(step))]
    prob += step[0] == H(e['first'])
    prob += step[-1] == H(e['last'])
    big = 2 * (abs(top) + abs(H(e['first'])) + abs(H(e['last']))) + 100
    for k in range(len(step)):
        prob += step[k] <= top
        prob += step[k] >= top - big * (1 - largest[k])
        if k:
            prob += growing[k] <= growing[k - 1]
            prob += step[k] - step[k - 1] >= -big * (1 - growing[k])
            prob += step[k] - step[k - 1] <= big * growing[k]
    prob += pulp.lpSum(largest) >= 1


def solve(F, cur, dom, counts=(), sums=None, forced=None, timeLimit=200, extra=None):
    prob=pulp.LpProblem('c',pulp.LpMinimize)
    z={}; val={}
    for i in range(LAST+1):
        D=dom[i]
        if len(D)==1: val[i]=D[0]; continue
        zs=[pulp.LpVariable(f'z{i}_{k}',cat='Binary') for k in range(len(D))]
        prob+= pulp.lpSum(zs)==1
        z[i]=dict(zip(D,zs)); val[i]=pulp.lpSum(d*zz for d,zz in zip(D,zs))
    def eqind(i,t):
        if i in z: return z[i].get(t,0)
        return 1 if val[i]==t else 0
    for s in F.d.get('shape',[]):
        a,b=s['from'],s['to']; sl=round(s.get('slack',0)*100)
        for i in range(a+1,b+1):
            for j in range(max(a,i-600),i):
                if s['course']=='rise':
                    if max(dom[j])-min(dom[i])>sl: prob+= val[i]>=val[j]-sl
                elif s['course']=='fall':
                    if max(dom[i])-min(dom[j])>sl: prob+= val[i]<=val[j]+sl
            if s.get('strict'):
                prob+= (val[i]>=val[i-1]+1) if s['course']=='rise' else (val[i]<=val[i-1]-1)
    for k,e in enumerate(F.d.get('stepsGrowThenShrink',[])):
        grow_then_shrink(prob,val,e,f'gs{k}')
    for i in range(LAST):
        if i in z or i+1 in z:
            d=val[i+1]-val[i]
            prob+= d<=min(F.steplim[i],F.riselim[i]); prob+= -d<=min(F.steplim[i],F.falllim[i])
    for target,lo,hi in counts:
        e=pulp.lpSum(eqind(i,target[i]) for i in range(LAST+1))
        prob+= e>=lo; prob+= e<=hi
    if sums:
        lo,hi=sums; S=pulp.lpSum(val[i] for i in range(LAST+1)); prob+= S>=lo; prob+= S<=hi
    for e,v in (forced or {}).items(): prob+= val[e]==v
    if extra: extra(prob,val,z)
    prob+= pulp.lpSum(1-eqind(i,cur[i]) for i in z)
    st=prob.solve(pulp.COIN_CMD(msg=0,timeLimit=timeLimit))
    out=[int(round(pulp.value(val[i]))) if i in z else val[i] for i in range(LAST+1)]
    return pulp.LpStatus[st], out


# Element limits from the lines of a file.
def freq(i): return 20 + i * 19980 / 19979

class Placer:
    def __init__(self, name, datadir, responses):
        self.name = name
        self.doc = json.load(open(f'{datadir}/{name}.json'))
        self.responses = responses  # (model, scale) -> list of dB
        self.cur = load()[name]
        self.fixed = {}
        d = self.doc
        for r in d.get('runs', []):
            for i in range(r['from'], r['to'] + 1): self.fixed[i] = round(r['value'] * 100)
        for r in d.get('negativeZeros', []):
            for i in range(r['from'], r['to'] + 1): self.fixed[i] = 0
        for e, v in d.get('pins', []): self.fixed[e] = round(v * 100)
        self.lo = [-10**6] * (LAST + 1); self.hi = [10**6] * (LAST + 1)
        for b in d.get('bounds', []):
            for i in range(b['from'], b['to'] + 1):
                if 'min' in b: self.lo[i] = max(self.lo[i], round(b['min'] * 100))
                if 'max' in b: self.hi[i] = min(self.hi[i], round(b['max'] * 100))

    def resp(self, model, scale, whole=False):
        return self.responses(model, scale, whole)

    def tighten_tolerance(self):
        d = self.doc
        for t in d.get('tolerance', []):
            model = t.get('model', d['source'].get('model'))
            scale = t.get('frequencyScale', d['source'].get('frequencyScale', 1))
            r = self.resp(model, scale, t.get('wholeHertz', False))
            for i in range(t['from'], t['to'] + 1):
                self.lo[i] = max(self.lo[i], math.ceil((r[i] - t['maxDb']) * 100 - 1e-7))
                self.hi[i] = min(self.hi[i], math.floor((r[i] + t['maxDb']) * 100 + 1e-7))

    def tighten_lines(self, values):
        # The lines run between pinned elements, so their course is known before the program runs.
        for l in self.doc.get('lines', []):
            ax = (lambda i: math.log(freq(i))) if l.get('axis') == 'logFrequency' else (lambda i: float(i))
            lo_, hi_ = l.get('from', 0), l.get('to', LAST)
            th = l['through']
            for a, b in zip(th, th[1:]):
                for i in range(max(a + 1, lo_), min(b - 1, hi_) + 1):
                    line = (values[a] + (values[b] - values[a]) * (ax(i) - ax(a)) / (ax(b) - ax(a))) / 100
                    m = l['maxDb']
                    if 'largestAtLeastDb' in l and not (l['largestIn']['from'] <= i <= l['largestIn']['to']):
                        m = l['largestAtLeastDb'] - 1e-6
                    self.lo[i] = max(self.lo[i], math.ceil((line - m) * 100 - 1e-7))
                    self.hi[i] = min(self.hi[i], math.floor((line + m) * 100 + 1e-7))


def write_chosen(name, placed, source, within=None):
    """Writes as the file's "chosen" values every element, not pinned, a run or a negative zero,
    where `placed` differs from the generator's source (its rounded or cut-down response), so that
    the generator starts from the placed curve. With `within` (a list of (from, to) element ranges)
    only the elements of those ranges are written, and the file's chosen values outside them stay."""
    path = os.path.join(DATA, name + '.json')
    d = json.load(open(path))
    fixed = set()
    for run in d.get('runs', []) + d.get('negativeZeros', []):
        fixed.update(range(run['from'], run['to'] + 1))
    fixed.update(e for e, v in d.get('pins', []))
    inside = (lambda i: True) if within is None else (lambda i: any(a <= i <= b for a, b in within))
    ch = {e: round(v * 100) for e, v in d.get('chosen', []) if not inside(e)}
    ch.update((i, placed[i]) for i in range(LAST + 1) if placed[i] != source[i] and i not in fixed and inside(i))
    txt = open(path).read()
    items = sorted(ch.items())
    lv = lambda h: ('-' if h < 0 else '') + f'{abs(h) // 100}.{abs(h) % 100:02d}' if h != 0 else '0'
    rows = ['    ' + ', '.join(f'[{e}, {lv(v)}]' for e, v in items[k:k + 10]) for k in range(0, len(items), 10)]
    block = '"chosen": [\n' + ',\n'.join(rows) + '\n  ]'
    if '"chosen"' in txt:
        txt = re.sub(r'"chosen": \[(?:[^\[\]]|\[[^\[\]]*\])*\]', lambda m: block, txt, count=1)
    else:
        txt = txt.replace('\n  "runs":', '\n  ' + block + ',\n  "runs":', 1)
    open(path, 'w').write(txt)
    return len(items)
