"""The golden file through the module: the weights bit for bit those of zephrane-cli --raw, the
texts those it prints with 2 to 5 decimals, the errors its messages and columns, and the
monoisotopic masses and every ion's m/z those of --mass monoisotopic --raw, for the calls on
one formula and on a batch of each kind."""

import json
import math
import struct

import numpy
import pandas
import pytest

import zephrane


def same_double(actual, raw):
    """True when `actual` is the double that zephrane-cli --raw wrote as `raw` ("?": none)."""
    if raw in ("?", "nan"):
        return math.isnan(actual)
    return struct.pack("<d", actual) == struct.pack("<d", float(raw))


def test_one_formula_gives_the_weight_and_texts_of_zephrane_cli(golden):
    for formula, (raw, two, five) in zip(golden.formulas, golden.outputs):
        if raw == "?":
            with pytest.raises(zephrane.FormulaError):
                zephrane.weight(formula)
            continue
        assert same_double(zephrane.weight(formula), raw), formula
        assert zephrane.weight_text(formula, 2) == two, formula
        assert zephrane.weight_text(formula, decimals=5) == five, formula


def test_three_and_four_decimals_are_those_of_zephrane_cli(golden, run_cli):
    for decimals in (3, 4):
        printed = run_cli(golden.lines, "--decimals", str(decimals))
        for formula, expected in zip(golden.formulas, printed):
            if expected == "?":
                continue
            assert zephrane.weight_text(formula, decimals) == expected, formula


def as_text(formula):
    # Bytes that are not UTF-8 come back as the same bytes: the module reads U+DC80 to U+DCFF
    # as Python's "surrogateescape" made them.
    return formula.decode("utf-8", "surrogateescape")


def batches(formulas):
    """The formulas as each kind of batch. numpy's fixed-width strings drop trailing NULs, so a
    formula that ends in one is left out of those."""
    without_trailing_nul = [f for f in formulas if not f.endswith(b"\0")]
    texts = [as_text(f) for f in formulas]
    return {
        "list of bytes": (formulas, formulas),
        "list of str": (texts, formulas),
        "object array": (numpy.array(formulas, dtype=object), formulas),
        "Series": (pandas.Series(texts), formulas),
        "S array": (numpy.array(without_trailing_nul, dtype=bytes), without_trailing_nul),
        "U array": (numpy.array([as_text(f) for f in without_trailing_nul]), without_trailing_nul),
    }


def test_every_kind_of_batch_gives_the_weights_of_zephrane_cli(golden):
    raw_of = dict(zip(golden.formulas, (outputs[0] for outputs in golden.outputs)))
    for kind, (batch, formulas) in batches(golden.formulas).items():
        weights = numpy.asarray(zephrane.weights(batch))
        assert weights.dtype == numpy.float64 and len(weights) == len(formulas)
        for formula, weight in zip(formulas, weights):
            assert same_double(weight, raw_of[formula]), (kind, formula)


def test_errors_are_those_of_zephrane_cli(golden, run_cli):
    records = [json.loads(line) for line in run_cli(golden.lines, "--format", "json")]
    record_of = dict(zip(golden.formulas, records))
    for kind, (batch, formulas) in batches(golden.formulas).items():
        result = zephrane.evaluate(batch)
        messages = numpy.asarray(result.messages)
        columns = numpy.asarray(result.columns)
        for row, formula in enumerate(formulas):
            error = record_of[formula]["error"]
            if error is None:
                assert messages[row] is None and columns[row] == 0, (kind, formula)
                continue
            assert columns[row] == error["column"], (kind, formula)
            # JSON writes bytes that are not UTF-8 as U+FFFD; the module keeps them.
            if "\ufffd" not in error["message"]:
                assert messages[row] == error["message"], (kind, formula)


def test_monoisotopic_masses_are_those_of_zephrane_cli(golden):
    for formula, raw in zip(golden.formulas, golden.monoisotopic):
        if raw == "?":
            with pytest.raises(zephrane.FormulaError):
                zephrane.monoisotopic_mass(formula)
        else:
            assert same_double(zephrane.monoisotopic_mass(formula), raw), formula
    raw_of = dict(zip(golden.formulas, golden.monoisotopic))
    for kind, (batch, formulas) in batches(golden.formulas).items():
        masses = zephrane.weights(batch, mass="monoisotopic")
        for formula, mass in zip(formulas, numpy.asarray(masses)):
            assert same_double(mass, raw_of[formula]), (kind, formula)


def test_every_ions_mz_is_that_of_zephrane_cli(golden, run_cli):
    options = [option for ion in zephrane.IONS for option in ("--ion", ion)]
    printed = run_cli(golden.lines, "--mass", "monoisotopic", "--raw", *options)
    formulas = numpy.array(golden.formulas, dtype=object)
    for column, ion in enumerate(zephrane.IONS, start=1):
        expected = [line.split("\t")[column] if "\t" in line else "?" for line in printed]
        for formula, mz, raw in zip(golden.formulas, zephrane.weights(formulas, ion=ion),
                                    expected):
            assert same_double(mz, raw), (ion, formula)
            if raw != "?":
                assert same_double(zephrane.mz(formula, ion), raw), (ion, formula)
