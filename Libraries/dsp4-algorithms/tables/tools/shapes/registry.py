"""The registry of shape families: a family's name, the words that follow it on a 'shape' line, and its
formula at x. A family module registers each of its formulas with @shape; the parser reads a line
through Shape.read and the sampler calls Shape.formula, so a new family touches neither."""


class ShapeError(Exception):
    """Parameters for which a family's formula cannot be."""


class Shape:
    def __init__(self, syntax, formula):
        # The words after the family's name: <number>, a word as written, or '...' for more <x> <y> pairs.
        self.syntax = syntax
        self.formula = formula

    def read(self, words):
        """The numbers of a shape line's words (a family's formula takes them after x), or None when the
        words do not follow the syntax."""
        syntax = self.syntax.split()
        if syntax[-1] == "...":  # more points, in pairs
            syntax = syntax[:-1]
            syntax += ["<x>", "<y>"] * max(0, (len(words) - len(syntax)) // 2)
        if len(words) != len(syntax) or any(w != s for w, s in zip(words, syntax) if s[0] != "<"):
            return None
        return [float(w) for w, s in zip(words, syntax) if s[0] == "<"]


SHAPES = {}


def shape(name, syntax, family=Shape):
    """Registers the decorated formula as the family `name`, read by `syntax`."""
    def register(formula):
        if name in SHAPES:
            raise ValueError(f"shape family {name} is registered twice")
        SHAPES[name] = family(syntax, formula)
        return formula
    return register
