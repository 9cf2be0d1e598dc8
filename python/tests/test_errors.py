"""A formula that cannot be read: FormulaError from the calls on one formula, an error of its
own row in a batch, with the library's message and column either way."""

import pickle

import numpy
import pytest

import zephrane

BLANK = "Reason: Blank is not allowed!"
NUL = "Reason: Atomic number for  \0 not found!"

BAD_FORMULAS = [
    # formula, message, column
    ("h2o", "Reason: Atomic number for  h not found!", 1),
    ("H2O x", BLANK, 4),
    ("  H x", BLANK, 4),  # leading blanks count
    ("(NH4", "Reason: ')' Expected!", 5),  # at the end: one past the last character
    ("(H2O)2)", "Reason: There is an unmatched ) in Formula!", 7),
    ("2H", "Reason: Atomic number for  2 not found!", 1),
    ("H2.5.3", "Reason: Atomic number for  . not found!", 5),
    ("A", "Reason: Atomic number for A not found!", 2),
    ("Q", "Reason: Atomic number for Q not found!", 1),
    ("H2éO", "Reason: Atomic number for  é not found!", 3),
    ("H2O\0", NUL, 4),  # a NUL is a character of the formula, not its end
    ("H\0O", NUL, 2),
    (b"H2\xffO", "Reason: Atomic number for  \udcff not found!", 3),  # not UTF-8
    ("H2\udcffO", "Reason: Atomic number for  \udcff not found!", 3),  # the same, escaped
    ("H\ud800", "Reason: Atomic number for  \udced not found!", 2),  # a lone surrogate
]


@pytest.mark.parametrize("formula, message, column", BAD_FORMULAS)
def test_one_formula_raises_the_message_and_column(formula, message, column):
    for call in (zephrane.weight, zephrane.weight_text, zephrane.composition):
        with pytest.raises(zephrane.FormulaError) as raised:
            call(formula)
        error = raised.value
        assert isinstance(error, ValueError)
        assert (error.message, error.column, error.formula) == (message, column, formula)
        assert str(error) == f"{message} (column {column} of {formula!r})"


def test_the_error_survives_pickling_as_between_processes():
    with pytest.raises(zephrane.FormulaError) as raised:
        zephrane.weight("H2O x")
    copy = pickle.loads(pickle.dumps(raised.value))
    assert type(copy) is zephrane.FormulaError
    assert (copy.message, copy.column, copy.formula) == (BLANK, 4, "H2O x")


def test_a_batch_gives_each_row_its_error_and_goes_on():
    formulas = ["H2O"] + [formula for formula, _, _ in BAD_FORMULAS] + ["NaCl"]
    # A U array drops a trailing NUL, which would change the formula.
    in_u_array = [f for f in formulas if isinstance(f, str) and not f.endswith("\0")]
    for batch, expected in ((formulas, formulas), (numpy.array(in_u_array), in_u_array)):
        result = zephrane.evaluate(batch)
        for row, formula in enumerate(expected):
            try:
                zephrane.weight(formula)
            except zephrane.FormulaError as error:
                assert numpy.isnan(result.weights[row])
                assert result.messages[row] == error.message
                assert result.columns[row] == error.column
                assert result.failed[row]
            else:
                assert result.weights[row] == zephrane.weight(formula)
                assert result.messages[row] is None and result.columns[row] == 0
                assert not result.failed[row]
    assert zephrane.weights(formulas)[-1] == zephrane.weight("NaCl")


@pytest.mark.parametrize("not_a_formula", [None, 18, ["H2O"], bytearray(b"H2O")])
def test_one_formula_is_a_str_or_bytes(not_a_formula):
    for call in (zephrane.weight, zephrane.weight_text, zephrane.composition):
        with pytest.raises(TypeError):
            call(not_a_formula)
