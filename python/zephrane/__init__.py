"""Zephrane: the molecular weight of chemical formulas, one or millions.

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

One formula: weight(), weight_text(), composition(). A formula that cannot be
read raises FormulaError, a ValueError with the library's message and the
column of the error:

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
missing row (None, NaN, pandas.NA) gets NaN and no error.

The library works with the GIL released, so that Python threads weigh
batches at the same time, one core each.
"""

import sys
from typing import TYPE_CHECKING, Any, Iterable, Optional, Sequence, Union, overload

import numpy

from zephrane import _zephrane
from zephrane._types import ElementShare, Evaluation, FormulaError
from zephrane._zephrane import (
    MAX_DECIMALS,
    MIN_DECIMALS,
    __version__,
    composition,
    format_weight,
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
    "user_decimal_symbol", "FormulaError", "ElementShare", "Evaluation", "MIN_DECIMALS",
    "MAX_DECIMALS", "__version__",
]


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
def weights(formulas: "pandas.Series") -> "pandas.Series": ...
@overload
def weights(formulas: "Formulas") -> "numpy.typing.NDArray[numpy.float64]": ...


def weights(formulas):
    """The weight of every formula, as weight() gives it, in a float64 array.

    `formulas` is a list, a tuple or another iterable of str or bytes, a
    one-dimensional numpy array of dtype U, S or object, or a pandas Series; a
    Series gives a Series named "weight" on its index. A formula that cannot be
    read gets NaN, as does a missing row (None, NaN, pandas.NA); evaluate()
    tells why. Raises TypeError for a row of another type.

        >>> zephrane.weights(numpy.array(["C6H12O6", "Fe2(SO4)3"]))
        array([180.15588, 399.8808 ])
    """
    rows = _Rows(formulas)
    return rows.like_input(_zephrane.weigh_rows(rows.values), "weight")


def evaluate(formulas: "Formulas | pandas.Series", composition: bool = False) -> Evaluation:
    """Everything about every formula: weights as weights() gives them, and
    for each row that cannot be read the library's message and the column of
    the error; with `composition` also the elements of each, in a pandas
    DataFrame. Takes what weights() takes; see Evaluation.

        >>> result = zephrane.evaluate(["H2O", "H2O x", "(NH4"])
        >>> result.messages
        array([None, 'Reason: Blank is not allowed!', "Reason: ')' Expected!"],
              dtype=object)
        >>> result.columns
        array([0, 4, 5])
    """
    rows = _Rows(formulas)
    weight_column, error_columns, error_rows, error_messages, parts = _zephrane.evaluate_rows(
        rows.values, composition)
    messages = numpy.full(len(weight_column), None, dtype=object)
    messages[error_rows] = error_messages
    table = None if parts is None else _composition_frame(parts, rows)
    return Evaluation(weights=rows.like_input(weight_column, "weight"),
                      messages=rows.like_input(messages, "message"),
                      columns=rows.like_input(error_columns, "column"),
                      composition=table)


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

