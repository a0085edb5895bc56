"""The transfer function of a passive circuit in impedance form, for the tools that derive a tone network.

A circuit is a list of two-terminal parts (node, node, admittance): a resistor 1/R, a pot leg
1/(position x R), a capacitor s C. The ideal source drives node "in"; "gnd" is the reference. transfer()
returns the numerator and denominator of V(out) / V(in) by ascending power of s, each a sum over the
circuit's spanning trees of the products of the resistances those trees leave out (the nodal
determinants times the product of every resistance): polynomials in the pot positions and the free
components, with no common factor to find by a polynomial gcd.

Needs sympy; run under Debian's /usr/bin/python3.
"""

import sympy as sp
from sympy.polys.domains import QQ
from sympy.polys.matrices import DomainMatrix

S = sp.Symbol("s")


def resistor(a, z, ohms):
    return (a, z, 1 / sp.sympify(ohms))


def capacitor(a, z, farads):
    return (a, z, S * sp.sympify(farads))


def _determinant(matrix, ring):
    m = DomainMatrix([[ring.from_sympy(e) for e in row] for row in matrix.tolist()], matrix.shape, ring)
    return m.det()


def transfer(parts, out, inputs):
    ring = QQ[(S,) + tuple(inputs)]
    nodes = sorted({n for a, z, _ in parts for n in (a, z)} - {"in", "gnd"})
    index = {n: i for i, n in enumerate(nodes)}
    Y = sp.zeros(len(nodes), len(nodes))
    rhs = sp.zeros(len(nodes), 1)
    resistances = sp.Integer(1)
    for a, z, y in parts:
        if not y.has(S):
            resistances *= 1 / y
        for p, o in ((a, z), (z, a)):
            if p not in index:
                continue
            Y[index[p], index[p]] += y
            if o in index:
                Y[index[p], index[o]] -= y
            elif o == "in":
                rhs[index[p]] += y
    cleared = sp.Integer(1)
    for r in range(len(nodes)):  # clear each row's denominators so the determinants are polynomials
        row = [sp.together(e) for e in list(Y.row(r)) + [rhs[r]]]
        den = sp.lcm([sp.fraction(e)[1] for e in row])
        cleared *= den
        Y[r, :] = sp.Matrix([[sp.expand(sp.cancel(e * den)) for e in row[:-1]]])
        rhs[r] = sp.expand(sp.cancel(row[-1] * den))
    den = _determinant(Y, ring)
    Y[:, index[out]] = rhs
    num = _determinant(Y, ring)
    # det(cleared) = det(Y) x the row factors, and det(Y) x the resistances is the tree sum.
    resistances = sp.together(resistances)
    top = ring.from_sympy(sp.expand(sp.numer(resistances)))
    bottom = ring.from_sympy(sp.expand(cleared * sp.denom(resistances)))
    num = ring.to_sympy((num * top).exquo(bottom))
    den = ring.to_sympy((den * top).exquo(bottom))
    n = sp.Poly(sp.expand(num), S).all_coeffs()[::-1]
    d = sp.Poly(sp.expand(den), S).all_coeffs()[::-1]
    return [sp.expand(e) for e in n], [sp.expand(e) for e in d]
