"""The shape families of fitcurves.py: the formulas that a 'shape' line of a .curves file samples into
sketch points. Each module holds the families of one kind of curve and registers each formula by name
(registry.shape); SHAPES maps a family's name to its syntax and formula. A family is a small function
of x and its numbers, documented where it is registered, and raises ShapeError for numbers with which
it cannot be."""

from . import bends, knees, levels, sides, tanhs, through  # noqa: F401 (each registers its families)
from .algebra import solve  # noqa: F401
from .registry import SHAPES, ShapeError  # noqa: F401
