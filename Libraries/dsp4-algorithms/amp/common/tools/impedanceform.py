"""The transfer function of a passive circuit in impedance form, for the tools that derive a tone network.

A circuit is a list of two-terminal parts (node, node, admittance): a resistor 1/R, a pot leg
1/(position x R), a capacitor s C. The ideal source drives node "in"; "gnd" is the reference. transfer()
returns the numerator and denominator of V(out) / V(in) by ascending power of s, each a sum over the
circuit's spanning trees of the products of the resistances those trees leave out (the nodal
determinants times the product of every resistance): polynomials in the pot positions and the free
components, with no common factor to find by a polynomial gcd.

Needs sympy; run under Debian's /usr/bin/python3.
"""

import itertools
from fractions import Fraction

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


def _exact_det(rows):
    """Determinant of a square matrix of Fractions by Gaussian elimination."""
    m = [list(r) for r in rows]
    size = len(m)
    det = Fraction(1)
    for c in range(size):
        pivot = next((r for r in range(c, size) if m[r][c] != 0), None)
        if pivot is None:
            return Fraction(0)
        if pivot != c:
            m[c], m[pivot] = m[pivot], m[c]
            det = -det
        det *= m[c][c]
        inv = 1 / m[c][c]
        for r in range(c + 1, size):
            factor = m[r][c] * inv
            if factor:
                m[r] = [x - factor * y for x, y in zip(m[r], m[c])]
    return det


def _vandermonde_solve(points, values):
    """Coefficients (lowest power first) of the polynomial through (points, values), exactly."""
    n = len(points)
    rows = [[Fraction(p) ** k for k in range(n)] + [v] for p, v in zip(points, values)]
    for c in range(n):
        inv = 1 / rows[c][c]
        rows[c] = [x * inv for x in rows[c]]
        for r in range(n):
            if r != c and rows[r][c]:
                f = rows[r][c]
                rows[r] = [x - f * y for x, y in zip(rows[r], rows[c])]
    return [rows[r][n] for r in range(n)]


def _exact_function(expr, symbols):
    """expr as a function of Fractions, exactly (a ratio of two polynomials' terms)."""
    top, bottom = sp.fraction(sp.together(expr))
    terms = [[(Fraction(int(sp.numer(c)), int(sp.denom(c))), e) for e, c in sp.Poly(p, *symbols).terms()]
             for p in (top, bottom)]

    def value(*point):
        def evaluate(ts):
            total = Fraction(0)
            for c, exps in ts:
                for x, k in zip(point, exps):
                    if k:
                        c = c * x**k
                total += c
            return total

        return evaluate(terms[0]) / evaluate(terms[1])

    return value


def transfer_by_interpolation(parts, out, inputs, degrees, order):
    """transfer() for larger circuits: the two tree sums evaluated exactly (Fractions) on a grid of points
    and interpolated, given the degree bound of each input and the circuit's order in s. A further point
    off the grid checks the bounds."""
    symbols = (S,) + tuple(inputs)
    bounds = (order,) + tuple(degrees)
    nodes = sorted({n for a, z, _ in parts for n in (a, z)} - {"in", "gnd"})
    index = {n: i for i, n in enumerate(nodes)}
    admittances = [_exact_function(y, symbols) for _, _, y in parts]
    resistive = [not y.has(S) for _, _, y in parts]

    def sums(point):
        Y = [[Fraction(0)] * len(nodes) for _ in nodes]
        rhs = [Fraction(0)] * len(nodes)
        product = Fraction(1)
        for (a, z, _), f, r in zip(parts, admittances, resistive):
            y = f(*point)
            if r:
                product /= y
            for p, o in ((a, z), (z, a)):
                if p not in index:
                    continue
                Y[index[p]][index[p]] += y
                if o in index:
                    Y[index[p]][index[o]] -= y
                elif o == "in":
                    rhs[index[p]] += y
        den = _exact_det(Y) * product
        for row, value in zip(Y, rhs):
            row[index[out]] = value
        return _exact_det(Y) * product, den

    grids = [[Fraction(k + 1, bound + 2) for k in range(bound + 1)] for bound in bounds]
    shape = [len(g) for g in grids]
    values = {}
    for idx in itertools.product(*[range(n) for n in shape]):
        values[idx] = sums([grids[i][j] for i, j in enumerate(idx)])
    results = []
    for which in (0, 1):
        coeffs = {idx: v[which] for idx, v in values.items()}
        for axis in range(len(shape)):
            updated = {}
            others = [range(n) for i, n in enumerate(shape) if i != axis]
            for rest in itertools.product(*others):
                line = []
                for j in range(shape[axis]):
                    key = rest[:axis] + (j,) + rest[axis:]
                    line.append(coeffs[key])
                solved = _vandermonde_solve(grids[axis], line)
                for j, c in enumerate(solved):
                    updated[rest[:axis] + (j,) + rest[axis:]] = c
            coeffs = updated
        poly = sp.Integer(0)
        for idx, c in coeffs.items():
            if c:
                poly += sp.Rational(c.numerator, c.denominator) * sp.Mul(*[x**e for x, e in zip(symbols, idx)])
        results.append(sp.expand(poly))
    probe = [Fraction(7 + 3 * k, 13 + 5 * k) for k in range(len(symbols))]
    direct = sums(probe)
    for poly, value in zip(results, direct):
        got = poly.subs(dict(zip(symbols, [sp.Rational(p.numerator, p.denominator) for p in probe])))
        assert got == sp.Rational(value.numerator, value.denominator), "a degree bound is too low"
    n = sp.Poly(results[0], S).all_coeffs()[::-1]
    d = sp.Poly(results[1], S).all_coeffs()[::-1]
    return [sp.expand(e) for e in n], [sp.expand(e) for e in d]
