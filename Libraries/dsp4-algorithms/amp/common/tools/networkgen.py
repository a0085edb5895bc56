"""Shared steps of the tools that derive a tone network from its circuit and write it as C++.

- transfer(): the transfer function of one node of a linear circuit given by its nodal equations,
  as numerator and denominator coefficients by ascending power of s (Cramer's rule on the
  denominator-cleared nodal matrix, which is much faster than a general solve).
- cpp_function(): a C++ function body that evaluates a list of expressions with their common
  subexpressions shared.
- write_or_check(): writes the generated source, or with --check compares it with the committed one
  and exits non-zero, naming the file and the first line that differs.

Needs sympy; run under Debian's /usr/bin/python3.
"""

import difflib
import sys

import sympy as sp


def transfer(nodes, equations, output, s):
    matrix, rhs = sp.linear_eq_to_matrix([sp.together(e) for e in equations], nodes)
    for i in range(matrix.rows):
        entries = list(matrix.row(i)) + [rhs[i]]
        common = sp.lcm([sp.fraction(sp.together(x))[1] for x in entries])
        matrix[i, :] = (matrix.row(i) * common).applyfunc(sp.expand)
        rhs[i] = sp.expand(rhs[i] * common)
    den = sp.expand(matrix.det(method="berkowitz"))
    solved = matrix.copy()
    solved[:, nodes.index(output)] = rhs
    num = sp.expand(solved.det(method="berkowitz"))
    # The common factor of numerator and denominator is left to rescale(), which divides it out.
    return sp.Poly(num, s).all_coeffs()[::-1], sp.Poly(den, s).all_coeffs()[::-1]


def rescale(num, den, coefficient, wanted):
    """Divides every coefficient by the factor that turns coefficient into wanted (both polynomials),
    asserting that each stays a polynomial: exact division, no general cancellation."""
    gens = sorted(set().union(*[sp.expand(e).free_symbols for e in list(num) + list(den) + [wanted]]), key=str)
    a, b = sp.Poly(sp.expand(coefficient), *gens), sp.Poly(sp.expand(wanted), *gens)
    g = sp.gcd(a, b)
    top, bottom = a.exquo(g), b.exquo(g)  # factor = top / bottom
    out = []
    for e in list(num) + list(den):
        q, r = sp.div(sp.Poly(sp.expand(e), *gens) * bottom, top)
        assert r.is_zero, "not a polynomial after rescaling"
        out.append(sp.expand(q.as_expr()))
    return out[: len(num)], out[len(num) :]


def cpp_statements(exprs, targets, names):
    """C++ statements assigning each expression to its target, sharing common subexpressions.
    names maps sympy symbols to the C++ expressions that stand for them."""
    shared, reduced = sp.cse([e.subs(names) for e in exprs], symbols=sp.numbered_symbols("t"))
    lines = [f"    const double {sym} = {sp.ccode(val)};" for sym, val in shared]
    lines += [f"    {target} = {sp.ccode(val)};" for target, val in zip(targets, reduced)]
    return lines


def write_or_check(path, text, argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if "--check" in argv:
        try:
            with open(path, encoding="utf-8") as f:
                committed = f.read()
        except OSError as error:
            print(f"{path}: cannot read the committed source ({error})")
            sys.exit(1)
        if committed != text:
            diff = list(difflib.unified_diff(committed.splitlines(), text.splitlines(), "committed", "derived",
                                             lineterm="", n=0))
            print(f"{path} differs from what the tool derives:")
            print("\n".join(diff[:12]))
            sys.exit(1)
        print(f"{path} matches what the tool derives")
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"written {path}")
