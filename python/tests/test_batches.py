"""The calls on a batch: every kind of input, missing rows, pandas's index, the composition
table, and rows that span the chunks the module reads a batch in."""

import numpy
import pandas
import pytest

import zephrane

FORMULAS = ["H2O", "(NH4)2SO4", "h2o", "C6H12O6", "Ca(OH", "NaCl"]


def expected_weight(formula):
    try:
        return zephrane.weight(formula)
    except zephrane.FormulaError:
        return numpy.nan


EXPECTED = numpy.array([expected_weight(f) for f in FORMULAS])


@pytest.mark.parametrize("kind, make", [
    ("list", list),
    ("tuple", tuple),
    ("generator", lambda formulas: (f for f in formulas)),
    ("U array", numpy.array),
    ("object array", lambda formulas: numpy.array(formulas, dtype=object)),
    ("S array", lambda formulas: numpy.array([f.encode() for f in formulas])),
    ("list of bytes", lambda formulas: [f.encode() for f in formulas]),
    ("U array, every other row", lambda formulas: numpy.repeat(numpy.array(formulas), 2)[::2]),
    ("U array, big-endian", lambda formulas: numpy.array(formulas, dtype=">U12")),
])
def test_every_kind_of_input_gives_a_float64_array(kind, make):
    weights = zephrane.weights(make(FORMULAS))
    assert type(weights) is numpy.ndarray and weights.dtype == numpy.float64
    numpy.testing.assert_array_equal(weights, EXPECTED, err_msg=kind)


@pytest.mark.parametrize("dtype", [object, "string"])
def test_a_series_gives_series_on_its_index_and_missing_rows_stay_missing(dtype):
    missing = pandas.NA if dtype == "string" else None
    series = pandas.Series(FORMULAS + [missing], index=list("abcdefg"), dtype=dtype, name="f")
    if dtype is object:
        series["g"] = numpy.nan
    weights = zephrane.weights(series)
    assert isinstance(weights, pandas.Series) and weights.name == "weight"
    assert list(weights.index) == list("abcdefg") and weights.dtype == numpy.float64
    numpy.testing.assert_array_equal(weights.to_numpy(), numpy.append(EXPECTED, numpy.nan))

    result = zephrane.evaluate(series)
    assert list(result.failed) == [False, False, True, False, True, False, False]
    assert result.messages["g"] is None and result.columns["g"] == 0
    frame = result.to_frame()
    assert list(frame.columns) == ["weight", "message", "column"]
    assert list(frame.index) == list("abcdefg")
    assert frame.loc["e", "message"] == "Reason: ')' Expected!" and frame.loc["e", "column"] == 6


@pytest.mark.parametrize("empty", [
    [], numpy.array([], dtype="U1"), numpy.array([], dtype=object), pandas.Series([], dtype=object)])
def test_an_empty_batch_gives_empty_results(empty):
    assert len(zephrane.weights(empty)) == 0
    result = zephrane.evaluate(empty, composition=True)
    assert len(result.weights) == len(result.messages) == len(result.columns) == 0
    assert len(result.composition) == 0


def test_the_composition_table_holds_each_rows_elements():
    series = pandas.Series(FORMULAS, index=[10, 20, 30, 40, 50, 60])
    table = zephrane.evaluate(series, composition=True).composition
    assert list(table.columns) == ["row", "element", "count", "mass", "fraction", "atomic_number"]
    for label, formula in series.items():
        rows = table[table["row"] == label]
        try:
            shares = zephrane.composition(formula)
        except zephrane.FormulaError:
            shares = []
        assert list(rows.itertuples(index=False, name=None)) == [
            (label, *share) for share in shares]
    counts = table.pivot(index="row", columns="element", values="count").fillna(0)
    assert counts.loc[40, ["C", "H", "O"]].tolist() == [6, 12, 6]


def test_rows_stay_in_place_across_chunks():
    # Far more rows than a chunk holds, with an error every seventh row.
    formulas = [f"C{row % 50 + 1}H{row % 9}" if row % 7 else f"C{row}x" for row in range(20_000)]
    for batch in (formulas, numpy.array(formulas)):
        result = zephrane.evaluate(batch)
        failed = numpy.flatnonzero(result.failed)
        numpy.testing.assert_array_equal(failed, numpy.arange(0, 20_000, 7))
        numpy.testing.assert_array_equal(
            result.columns[failed], [len(f"C{row}") + 1 for row in failed])
        numpy.testing.assert_array_equal(
            zephrane.weights(batch), [expected_weight(f) for f in formulas])


@pytest.mark.parametrize("batch, error", [
    ("H2O", TypeError),  # one formula: weight() is the call
    (["H2O", 18], TypeError),
    (numpy.array([1.5, 2.5]), TypeError),
    (numpy.array([["H2O"]]), ValueError),  # two dimensions
])
def test_what_is_not_a_batch_of_formulas(batch, error):
    with pytest.raises(error):
        zephrane.weights(batch)
