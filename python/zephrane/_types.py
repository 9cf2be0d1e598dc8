"""The package's own types, written in Python so that they pickle and print as Python's do;
the compiled module makes them."""


import dataclasses
from collections.abc import Sequence
from typing import Any, Iterator, NamedTuple, Optional, Union, overload

import numpy


class FormulaError(ValueError):
    """A formula that cannot be read.

    `message` is the library's reason, as the window shows it ("Reason: Blank
    is not allowed!"); `column` counts characters from 1, leading blanks
    included, and is one past the end when the formula stops short, or 0 when
    the fault lies at no one place (a formula with no isotope pattern); `formula`
    is the formula as given.
    """

    def __init__(self, message: str, column: int, formula: Union[str, bytes]):
        super().__init__(message, column, formula)
        self.message = message
        self.column = column
        self.formula = formula

    def __str__(self) -> str:
        if self.column == 0:
            return f"{self.message} ({self.formula!r})"
        return f"{self.message} (column {self.column} of {self.formula!r})"


class ElementShare(NamedTuple):
    """One element of a formula's composition.

    element        the symbol: "C", "Fe"
    count          atoms: each count times the counts of the groups around it
    mass           count times the element's atomic weight, in g/mol (its
                   exact mass in evaluate()'s table for mass="monoisotopic"
                   or "nominal")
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
                 and for a missing row (None, NaN, pandas.NA); or what
                 evaluate()'s mass= or ion= asked for instead
    messages     object: the library's reason for an error, None elsewhere
    columns      int64: the column of the error, 0 elsewhere
    composition  with composition=True a pandas DataFrame, one row per element
                 of each formula that reads: "row" (the row's position, or its
                 index label for a Series), "element", "count", "mass",
                 "fraction" (NaN for a weight of 0), "atomic_number"; else None.
                 A table of counts: composition.pivot(index="row",
                 columns="element", values="count").fillna(0)
    quantity     what `weights` holds, as its Series and to_frame() name it:
                 "weight", "monoisotopic_mass", "nominal_mass" or "mz [M+H]+"
    """

    weights: Any
    messages: Any
    columns: Any
    composition: Any = None
    quantity: str = "weight"

    @property
    def failed(self) -> Any:
        """True for each row whose formula cannot be read."""
        return self.columns != 0

    def to_frame(self) -> Any:
        """The weights, messages and columns as a pandas DataFrame with the
        columns "weight" (or the quantity asked for), "message" and "column"
        (on the Series' index)."""
        import pandas

        return pandas.DataFrame(
            {self.quantity: self.weights, "message": self.messages, "column": self.columns})


class PatternLimitWarning(UserWarning):
    """An isotope pattern holds fewer peaks than asked for: the library stops
    at a threshold of 1e-10 of the tallest peak and at a coverage of 1 - 1e-10.
    The pattern's limit_note says the same."""


class Peak(NamedTuple):
    """One peak of an isotope pattern.

    mz           its m/z: the isotopologues' mean mass for a molecule, and
                 (mass - z x electron mass) / |z| for an ion
    probability  the share of the molecules (or ions) it gathers, 0 to 1
    """

    mz: float
    probability: float


class IsotopePattern(Sequence[Peak]):
    """The peaks of an isotope pattern, as isotope_pattern() gives them: a
    sequence of Peak by m/z, and the same as numpy arrays for plotting.

    mz                   float64 array: each peak's m/z
    probability          float64 array: each peak's probability
    covered_probability  the peaks' probabilities added up
    limit_note           None, or why the peaks are fewer than asked for
                         (PatternLimitWarning said it when it was made)
    mixture              True when a count that is not whole (C2.5) was read
                         as a mixture: each molecule has 2 atoms of C and a
                         third with probability 0.5, the average kept

    For a plot of relative intensities:
    pyplot.stem(pattern.mz, 100 * pattern.probability / pattern.probability.max())
    """

    __slots__ = ("mz", "probability", "covered_probability", "limit_note", "mixture")

    def __init__(self, mz: Any, probability: Any, covered_probability: float,
                 limit_note: Optional[str], mixture: bool):
        mz = numpy.array(mz, dtype=numpy.float64)
        probability = numpy.array(probability, dtype=numpy.float64)
        if mz.shape != probability.shape or mz.ndim != 1:
            raise ValueError("mz and probability are two arrays of one length")
        mz.flags.writeable = probability.flags.writeable = False
        for name, value in (("mz", mz), ("probability", probability),
                            ("covered_probability", float(covered_probability)),
                            ("limit_note", limit_note), ("mixture", bool(mixture))):
            object.__setattr__(self, name, value)

    def __setattr__(self, name: str, value: Any) -> None:
        raise AttributeError("an IsotopePattern does not change")

    def __len__(self) -> int:
        return len(self.mz)

    @overload
    def __getitem__(self, index: int) -> Peak: ...
    @overload
    def __getitem__(self, index: slice) -> "list[Peak]": ...

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [self[i] for i in range(*index.indices(len(self)))]
        return Peak(float(self.mz[index]), float(self.probability[index]))

    def __iter__(self) -> Iterator[Peak]:
        return map(Peak, self.mz.tolist(), self.probability.tolist())

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, IsotopePattern):
            return NotImplemented
        return (numpy.array_equal(self.mz, other.mz)
                and numpy.array_equal(self.probability, other.probability)
                and (self.covered_probability, self.limit_note, self.mixture)
                == (other.covered_probability, other.limit_note, other.mixture))

    __hash__ = None  # type: ignore[assignment]

    def __reduce__(self):
        return (IsotopePattern, (self.mz, self.probability, self.covered_probability,
                                 self.limit_note, self.mixture))

    def __repr__(self) -> str:
        extra = f", limit_note={self.limit_note!r}" if self.limit_note else ""
        return (f"IsotopePattern({list(self)!r}, covered_probability="
                f"{self.covered_probability!r}, mixture={self.mixture!r}{extra})")


# Shown and pickled as the package's own.
for _type in (FormulaError, ElementShare, Evaluation, PatternLimitWarning, Peak, IsotopePattern):
    _type.__module__ = "zephrane"
del _type
