"""How the chosen values of Mar212Cent100.json were placed (run once, against the generated curves of
that time, from the build directory's impedance-curve-writer output; see ../README.md)."""
import os, sys, json, math, collections, random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from curvetools import *

SOURCE = [cutd(x) for x in resp('Mar212Cent100',1)]
name='Mar212Cent100'
doc=json.load(open(os.path.join(DATA, name + '.json')))
R=list(resp('Mar212Cent100',1)); F=Facts(doc,lambda m,s:R)
v=load()[name]; base=list(v)
L=rise_levels(v,611,19698)
lens=sorted(((l['lastBelow']-l['first']+1),l['first']) for l in L if l['fb'])
print(lens[:3], lens[-6:])
def try_set(w,idx,val):
    for i in idx: w[i]=val
    return all(F.hard_local(w,i) for i in idx)
made2=False
for l in L:
    if not l['fb']: continue
    n=l['lastBelow']-l['first']+1; f=l['first']; h=l['h']
    if n>26 or (not made2 and n>=6 and n<=8):
        target=26 if n>26 else 2
        w=list(v)
        idx=[i for i in range(f+target, l['lastBelow']+1) if w[i]<h]
        if target==2 and w[f+1]!=h-1: continue
        if try_set(w,idx,h) and F.shape_ok(w):
            v=w
            if target==2: made2=True
        else: print('could not',f,n)
L=rise_levels(v,611,19698)
lens=sorted(((l['lastBelow']-l['first']+1),l['first']) for l in L if l['fb'])
print(lens[:3], lens[-3:], len(lens), F.counts(v), 'changed', sum(a!=b for a,b in zip(v,base)))
write_chosen(name, v, SOURCE)
w=list(v)
for i in range(7950,7954): w[i]=w[i]-1 if w[i]==183 else w[i]
print('7950 fix', all(F.hard_local(w,i) for i in range(7948,7956)), [w[i] for i in range(7945,7985)])
v=w
def extra(w):
    L=rise_levels(w,611,19698); ls=[(l['lastBelow']-l['first']+1) for l in L if l['fb']]
    return abs(len(ls)-244)*5 + (0 if min(ls)==2 and max(ls)==26 else 5)
cd=F.cd[0][1]
inst=set()
for l in rise_levels(v,611,19698):
    if l['fb']: inst.update(range(l['first']-2,l['lastBelow']+3))
cands=[i for i in range(700,19600) if i not in inst and i not in F.fixed and v[i]!=cd[i]]
b,c=0,0
print(b,c)
L=rise_levels(v,611,19698)
lens=sorted(((l['lastBelow']-l['first']+1),l['first']) for l in L if l['fb'])
print(lens[:2], lens[-2:], len(lens), F.counts(v), 'changed', sum(a!=b for a,b in zip(v,base)))
write_chosen(name, v, SOURCE)
v[7954]=182
eq=sum(1 for a,b in zip(v,cd) if a==b); print('eq',eq)
L=rise_levels(v,611,19698)
lens=sorted(((l['lastBelow']-l['first']+1),l['first']) for l in L if l['fb'])
print(lens[-2:])
# candidates: a clean run boundary in the rise, the element at the end of a run of h-1 moving up to h where cd is h
inst=set()
for l in L:
    if l['fb']: inst.update(range(l['first']-2,l['lastBelow']+3))
moved=0
for i in range(700,19600):
    if eq>=16883: break
    if i in inst or i in F.fixed: continue
    if v[i]!=cd[i] and abs(v[i]-cd[i])==1:
        w=list(v); w[i]=cd[i]
        if F.hard_local(w,i) and (w[i]==w[i-1] or w[i]==w[i+1]) and F.shape_ok(w) and extra(w)==0:
            v=w; eq+=1; moved+=1
print('moved',moved,'eq',eq, F.counts(v), extra(v))
write_chosen(name, v, SOURCE)
for i in range(700,19600):
    if eq<=17000: break
    if i in inst or i in F.fixed: continue
    if v[i]==cd[i] and v[i-1]==v[i]-1 and v[i-2]==v[i-1] and v[i+1]==v[i] and v[i+2]==v[i]:
        w=list(v); w[i]=v[i-1]
        if F.hard_local(w,i) and F.shape_ok(w) and extra(w)==0:
            v=w; eq-=1
print('eq',eq, F.counts(v), extra(v), 'changed', sum(a!=b for a,b in zip(v,base)))
write_chosen(name, v, SOURCE)
c1=[i for i in range(700,19600) if i not in inst and i not in F.fixed and v[i]==cd[i] and v[i-1]==v[i]-1]
print(len(c1), c1[:10])
for i in c1[:5]:
    w=list(v); w[i]=v[i-1]; print(i, F.hard_local(w,i), F.lo[i],F.hi[i], w[i], R[i]*100, [v[j] for j in range(i-3,i+4)])
for i in range(700,19600):
    if eq<=17000: break
    if i in inst or i in F.fixed: continue
    if v[i]==cd[i] and v[i+1]==v[i]+1 and v[i-1]==v[i] and v[i-2]==v[i] and v[i+2]==v[i+1]:
        w=list(v); w[i]=v[i+1]
        if F.hard_local(w,i) and F.shape_ok(w) and extra(w)==0:
            v=w; eq-=1
print('eq',eq, F.counts(v), extra(v), 'changed', sum(a!=b for a,b in zip(v,base)))
write_chosen(name, v, SOURCE)
