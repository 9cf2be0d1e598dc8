"""Zephrane: the molecular weight of chemical formulas, one or millions, and
their exact masses, ions and isotope patterns for mass spectrometry.

    >>> import zephrane
    >>> zephrane.weight("H2O")
    18.01528
    >>> zephrane.weight_text("(NH4)2SO4", decimals=5)
    '132.14060'
    >>> zephrane.weights(["H2O", "h2o", "NaCl"])
    array([18.01528,      nan, 58.44247])

A formula is made of element symbols (H to Lr), groups in parentheses and
counts, whole or with decimals: H2O, Ca(OH)2, CuSO4(H2O)5, C6H12O6. Weights
come from the standard atomic weights, in g/mol, and are the same doubles, bit
for bit, as those of the Zephrane window and zephrane-cli on every platform.

One formula: weight(), weight_text(), composition(); for mass spectrometry
monoisotopic_mass(), nominal_mass(), mz() of an ion (IONS names them) and
isotope_pattern():

    >>> zephrane.monoisotopic_mass("C8H10N4O2")
    194.08037557...
    >>> zephrane.mz("C8H10N4O2", "[M+H]+")
    195.087652031...

A formula that cannot be read raises FormulaError, a ValueError with the
library's message and the column of the error:

    >>> zephrane.weight("H2O x")
    Traceback (most recent call last):
    ...
    zephrane.FormulaError: Reason: Blank is not allowed! (column 4 of 'H2O x')

Many formulas: weights() and evaluate() take a list, a tuple, a numpy array of
strings (dtype U, S or object) or a pandas Series, and give one entry per row,
numpy arrays, or Series on the index of a Series:

    df["weight"] = zephrane.weights(df["formula"])

A formula that cannot be read gets NaN and an error of its own row
(evaluate() gives the messages and columns); it never stops the batch. A
missing row (None, NaN, pandas.NA) gets NaN and no error. Both take
mass="monoisotopic" or "nominal" for an exact mass, or ion="[M+H]+" for m/z.

The library works with the GIL released, so that Python threads weigh
batches at the same time, one core each.
"""

import sys
from typing import TYPE_CHECKING, Any, Iterable, Literal, Optional, Sequence, Union, overload

import numpy

from zephrane import _zephrane
from zephrane._types import (
    ElementShare,
    Evaluation,
    FormulaError,
    IsotopePattern,
    PatternLimitWarning,
    Peak,
)
from zephrane._zephrane import (
    IONS,
    MAX_DECIMALS,
    MIN_DECIMALS,
    __version__,
    composition,
    format_weight,
    isotope_pattern,
    monoisotopic_mass,
    mz,
    nominal_mass,
    user_decimal_symbol,
    weight,
    weight_text,
)

if TYPE_CHECKING:
    import numpy.typing
    import pandas

    Formula = Union[str, bytes]
    Formulas = Union[Sequence[Optional[Formula]], numpy.ndarray, Iterable[Optional[Formula]]]

__all__ = [
    "weight", "weight_text", "composition", "weights", "evaluate", "format_weight",
    "user_decimal_symbol", "monoisotopic_mass", "nominal_mass", "mz", "isotope_pattern",
    "FormulaError", "ElementShare", "Evaluation", "IsotopePattern", "Peak",
    "PatternLimitWarning", "IONS", "MIN_DECIMALS", "MAX_DECIMALS", "__version__",
]

_Mass = Literal["average", "monoisotopic", "nominal"]


def _quantity(mass: Optional[str], ion: Optional[str]) -> str:
    """The name of what weights() gives for `mass` and `ion`, as zephrane-cli's TSV heads it."""
    if ion is not None:
        return f"mz {ion}"
    if mass in ("monoisotopic", "nominal"):
        return f"{mass}_mass"
    return "weight"


class _Rows:
    """The rows of a batch as the compiled module reads them (a list, a tuple or
    a one-dimensional array), and the pandas index to give the results back on."""

    def __init__(self, formulas: Any):
        self.index = None
        if isinstance(formulas, (str, bytes)):
            raise TypeError("weights() and evaluate() take many formulas; "
                            "for one, call weight() or composition()")
        pandas = sys.modules.get("pandas")
        if pandas is not None and isinstance(formulas, pandas.Series):
            # An object column gives its own array, not a copy.
            self.index = formulas.index
            formulas = formulas.to_numpy()
        elif not isinstance(formulas, (list, tuple, numpy.ndarray)):
            formulas = list(formulas)
        if isinstance(formulas, numpy.ndarray) and formulas.dtype.kind == "U":
            # The module reads UCS4 as whole code points of the machine's order.
            formulas = numpy.require(formulas, formulas.dtype.newbyteorder("="), ["ALIGNED"])
        self.values = formulas

    def like_input(self, values: numpy.ndarray, name: str) -> Any:
        """`values`, one per row, as a Series on the input's index for a Series."""
        if self.index is None:
            return values
        import pandas

        return pandas.Series(values, index=self.index, name=name)

    def labels(self, positions: numpy.ndarray) -> Any:
        """The index labels of the rows at `positions` for a Series, else the positions."""
        return positions if self.index is None else self.index.take(positions)


@overload
def weights(formulas: "pandas.Series", mass: Optional[_Mass] = None,
            ion: Optional[str] = None) -> "pandas.Series": ...
@overload
def weights(formulas: "Formulas", mass: Optional[_Mass] = None,
            ion: Optional[str] = None) -> "numpy.typing.NDArray[numpy.float64]": ...


def weights(formulas, mass=None, ion=None):
    """The weight of every formula, as weight() gives it, in a float64 array;
    or its exact mass, or an ion's m/z.

    `formulas` is a list, a tuple or another iterable of str or bytes, a
    one-dimensional numpy array of dtype U, S or object, or a pandas Series; a
    Series gives a Series named "weight" on its index. A formula that cannot be
    read gets NaN, as does a missing row (None, NaN, pandas.NA); evaluate()
    tells why. Raises TypeError for a row of another type.

        >>> zephrane.weights(numpy.array(["C6H12O6", "Fe2(SO4)3"]))
        array([180.15588, 399.8808 ])

    `mass` is "average" (the weight, by default), "monoisotopic" or "nominal",
    as monoisotopic_mass() and nominal_mass() give them (the nominal mass as a
    float); `ion`, a name of IONS, gives that ion's m/z as mz() does, from the
    monoisotopic mass. A formula without that mass (an element with no natural
    isotopic composition, a count that is not whole for the nominal mass) gets
    NaN and an error of its row. The Series is named "monoisotopic_mass",
    "nominal_mass" or "mz [M+H]+" for them. Raises ValueError for another
    mass, an unknown ion, or an ion with a mass other than the monoisotopic.

        >>> zephrane.weights(["H2O", "TcO4"], mass="monoisotopic")
        array([18.01056468,         nan])
        >>> zephrane.weights(["C8H10N4O2"], ion="[M+H]+")
        array([195.08765203])
    """
    rows = _Rows(formulas)
    return rows.like_input(_zephrane.weigh_rows(rows.values, mass, ion), _quantity(mass, ion))


def evaluate(formulas: "Formulas | pandas.Series", composition: bool = False,
             mass: Optional[_Mass] = None, ion: Optional[str] = None) -> Evaluation:
    """Everything about every formula: weights as weights() gives them, and
    for each row that cannot be read the library's message and the column of
    the error; with `composition` also the elements of each, in a pandas
    DataFrame. Takes what weights() takes, `mass` and `ion` too (the
    composition's masses are then the exact ones); see Evaluation.

        >>> result = zephrane.evaluate(["H2O", "H2O x", "(NH4"])
        >>> result.messages
        array([None, 'Reason: Blank is not allowed!', "Reason: ')' Expected!"],
              dtype=object)
        >>> result.columns
        array([0, 4, 5])
    """
    rows = _Rows(formulas)
    numbers, error_columns, error_rows, error_messages, parts = _zephrane.evaluate_rows(
        rows.values, composition, mass, ion)
    messages = numpy.full(len(numbers), None, dtype=object)
    messages[error_rows] = error_messages
    table = None if parts is None else _composition_frame(parts, rows)
    quantity = _quantity(mass, ion)
    return Evaluation(weights=rows.like_input(numbers, quantity),
                      messages=rows.like_input(messages, "message"),
                      columns=rows.like_input(error_columns, "column"),
                      composition=table, quantity=quantity)


def _composition_frame(parts: dict, rows: _Rows) -> "pandas.DataFrame":
    try:
        import pandas
    except ImportError as missing:
        raise ImportError("evaluate(..., composition=True) makes a pandas DataFrame: "
                          "pandas is needed (Debian: python3-pandas)") from missing
    symbols = numpy.array(parts["symbols"], dtype=object)
    return pandas.DataFrame({
        "row": rows.labels(parts["row"]),
        "element": symbols[parts["atomic_number"]],
        "count": parts["count"],
        "mass": parts["mass"],
        "fraction": parts["fraction"],
        "atomic_number": parts["atomic_number"],
    })

