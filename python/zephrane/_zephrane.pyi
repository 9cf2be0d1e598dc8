"""Types of the compiled part of zephrane (binding/module.cpp)."""

from typing import Any, List, Literal, Optional, Sequence, Tuple, Union

import numpy
import numpy.typing

from zephrane._types import ElementShare, IsotopePattern

__version__: str
MIN_DECIMALS: int
MAX_DECIMALS: int
IONS: Tuple[str, ...]

_Formula = Union[str, bytes]
_Mass = Literal["average", "monoisotopic", "nominal"]

def weight(formula: _Formula, /) -> float: ...
def weight_text(formula: _Formula, decimals: int = 2, decimal_symbol: str = ".") -> str: ...
def composition(formula: _Formula, /) -> List[ElementShare]: ...
def monoisotopic_mass(formula: _Formula, /) -> float: ...
def nominal_mass(formula: _Formula, /) -> int: ...
def mz(formula: _Formula, ion: str) -> float: ...
def isotope_pattern(
    formula: _Formula,
    ion: Optional[str] = None,
    *,
    threshold: float = 0.001,
    coverage: Optional[float] = None,
    resolving_power: float = 0.0,
) -> IsotopePattern: ...
def format_weight(weight: float, decimals: int = 2, decimal_symbol: str = ".") -> str: ...
def user_decimal_symbol() -> str: ...

_Rows = Union[Sequence[Optional[_Formula]], numpy.ndarray]

def weigh_rows(
    formulas: _Rows, mass: Optional[_Mass] = None, ion: Optional[str] = None
) -> numpy.typing.NDArray[numpy.float64]: ...
def evaluate_rows(
    formulas: _Rows, composition: bool, mass: Optional[_Mass] = None, ion: Optional[str] = None
) -> Tuple[
    numpy.typing.NDArray[numpy.float64],
    numpy.typing.NDArray[numpy.int64],
    numpy.typing.NDArray[numpy.int64],
    List[str],
    Optional[dict[str, Any]],
]: ...
