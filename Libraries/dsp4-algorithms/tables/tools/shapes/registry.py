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
        if syntax[-1:] == ["..."]:  # more points, in pairs
            syntax = syntax[:-1]
            syntax += ["<x>", "<y>"] * max(0, (len(words) - len(syntax)) // 2)
        if len(words) != len(syntax) or any(w != s for w, s in zip(words, syntax) if s[0] != "<"):
            return None
        return [float(w) for w, s in zip(words, syntax) if s[0] == "<"]


class TwoSided(Shape):
    """A family that draws each side with a piece of its own, named on the line: its own numbers, then
    'below <piece> <its numbers> above <piece> <its numbers>'. Its formula takes its own numbers, then
    each side's piece formula and that piece's numbers."""

    def __init__(self, syntax, formula, pieces):
        super().__init__(syntax, formula)
        self.own = syntax.split().index("below")
        self.pieces = pieces

    def read(self, words):
        if words[self.own:self.own + 1] != ["below"] or "above" not in words:
            return None
        numbers = Shape(" ".join(self.syntax.split()[:self.own]), None).read(words[:self.own])
        split = words.index("above")
        for piece in (words[self.own + 1:split], words[split + 1:]):
            if numbers is None or not piece or piece[0] not in self.pieces:
                return None
            own = self.pieces[piece[0]].read(piece[1:])
            numbers = None if own is None else numbers + [self.pieces[piece[0]].formula, own]
        return numbers


SHAPES = {}


def shape(name, syntax, pieces=None):
    """Registers the decorated formula as the family `name`, read by `syntax` (with `pieces`, a piece
    name -> Shape, a TwoSided family)."""
    def register(formula):
        if name in SHAPES:
            raise ValueError(f"shape family {name} is registered twice")
        SHAPES[name] = Shape(syntax, formula) if pieces is None else TwoSided(syntax, formula, pieces)
        return formula
    return register
