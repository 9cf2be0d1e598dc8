"""The package's own types, written in Python so that they pickle and print as Python's do;
the compiled module makes them."""


import dataclasses
from typing import Any, NamedTuple, Optional, Union


class FormulaError(ValueError):
    """A formula that cannot be read.

    `message` is the library's reason, as the window shows it ("Reason: Blank
    is not allowed!"); `column` counts characters from 1, leading blanks
    included, and is one past the end when the formula stops short; `formula`
    is the formula as given.
    """

    def __init__(self, message: str, column: int, formula: Union[str, bytes]):
        super().__init__(message, column, formula)
        self.message = message
        self.column = column
        self.formula = formula

    def __str__(self) -> str:
        return f"{self.message} (column {self.column} of {self.formula!r})"


class ElementShare(NamedTuple):
    """One element of a formula's composition.

    element        the symbol: "C", "Fe"
    count          atoms: each count times the counts of the groups around it
    mass           count times the element's atomic weight, in g/mol
    fraction       mass divided by the formula's weight; None when it is 0
    atomic_number  1 for H to 103 for Lr
    """

    element: str
    count: float
    mass: float
    fraction: Optional[float]
    atomic_number: int


@dataclasses.dataclass(frozen=True)
class Evaluation:
    """What evaluate() gives for a batch: one entry per row, as numpy arrays,
    or for a pandas Series as Series on its index.

    weights      float64: the weight, NaN for a formula that cannot be read
                 and for a missing row (None, NaN, pandas.NA)
    messages     object: the library's reason for an error, None elsewhere
    columns      int64: the column of the error, 0 elsewhere
    composition  with composition=True a pandas DataFrame, one row per element
                 of each formula that reads: "row" (the row's position, or its
                 index label for a Series), "element", "count", "mass",
                 "fraction" (NaN for a weight of 0), "atomic_number"; else None.
                 A table of counts: composition.pivot(index="row",
                 columns="element", values="count").fillna(0)
    """

    weights: Any
    messages: Any
    columns: Any
    composition: Any = None

    @property
    def failed(self) -> Any:
        """True for each row whose formula cannot be read."""
        return self.columns != 0

    def to_frame(self) -> Any:
        """The weights, messages and columns as a pandas DataFrame with the
        columns "weight", "message" and "column" (on the Series' index)."""
        import pandas

        return pandas.DataFrame(
            {"weight": self.weights, "message": self.messages, "column": self.columns})


# Shown and pickled as the package's own.
for _type in (FormulaError, ElementShare, Evaluation):
    _type.__module__ = "zephrane"
del _type
