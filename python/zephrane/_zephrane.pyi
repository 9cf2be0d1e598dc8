"""Types of the compiled part of zephrane (binding/module.cpp)."""

from typing import Any, List, Optional, Sequence, Tuple, Union

import numpy
import numpy.typing

from zephrane._types import ElementShare

__version__: str
MIN_DECIMALS: int
MAX_DECIMALS: int

def weight(formula: Union[str, bytes], /) -> float: ...
def weight_text(formula: Union[str, bytes], decimals: int = 2, decimal_symbol: str = ".") -> str: ...
def composition(formula: Union[str, bytes], /) -> List[ElementShare]: ...
def format_weight(weight: float, decimals: int = 2, decimal_symbol: str = ".") -> str: ...
def user_decimal_symbol() -> str: ...

_Rows = Union[Sequence[Optional[Union[str, bytes]]], numpy.ndarray]

def weigh_rows(formulas: _Rows) -> numpy.typing.NDArray[numpy.float64]: ...
def evaluate_rows(
    formulas: _Rows, composition: bool
) -> Tuple[
    numpy.typing.NDArray[numpy.float64],
    numpy.typing.NDArray[numpy.int64],
    numpy.typing.NDArray[numpy.int64],
    List[str],
    Optional[dict[str, Any]],
]: ...
