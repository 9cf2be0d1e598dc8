"""Exact masses and ions: the monoisotopic and nominal mass and an ion's m/z, for one formula
and for a batch, against published values, with the errors of formulas that lack them."""

import numpy
import pandas
import pytest

import zephrane

TC = "Reason: Tc has no natural isotopic composition, so no exact mass!"
WHOLE = "Reason: A nominal mass needs whole counts!"


@pytest.mark.parametrize("formula, monoisotopic, nominal", [
    # Published monoisotopic masses (PubChem; bovine insulin from its sequence), to within
    # the last digit given.
    ("H2O", "18.010564684", 18),
    ("C8H10N4O2", "194.08037557", 194),  # caffeine
    ("C6H12O6", "180.06338810", 180),  # glucose
    ("C254H377N65O75S6", "5729.6008710", 5727),  # not a rounded monoisotopic mass
    ("", "0.0", 0),
])
def test_published_exact_masses(formula, monoisotopic, nominal):
    last_digit = 10.0 ** -len(monoisotopic.split(".")[1])
    assert zephrane.monoisotopic_mass(formula) == pytest.approx(float(monoisotopic),
                                                                abs=last_digit)
    assert zephrane.nominal_mass(formula) == nominal
    assert type(zephrane.nominal_mass(formula)) is int


def test_an_ions_mz_counts_the_electron():
    # Caffeine's [M+H]+ as published: the proton's mass, not a hydrogen atom's.
    assert zephrane.mz("C8H10N4O2", "[M+H]+") == pytest.approx(195.087652031, abs=1e-8)
    # A hydrogen atom (AME2016) less an electron (CODATA 2018), as the published value counts.
    proton = 1.00782503223 - 0.000548579909065
    assert zephrane.mz(formula="C8H10N4O2", ion="[M+2H]2+") == pytest.approx(
        (zephrane.monoisotopic_mass("C8H10N4O2") + 2 * proton) / 2, abs=1e-9)
    assert zephrane.IONS[:2] == ("[M]+", "[M+H]+") and "[M+CH3COO]-" in zephrane.IONS
    assert len(set(zephrane.IONS)) == 13


@pytest.mark.parametrize("formula, mass, message, column", [
    ("TcO4", "monoisotopic", TC, 1),
    ("H2O(TcO4)2", "nominal", TC, 5),
    ("C2.5H6", "nominal", WHOLE, 2),
    ("H2O x", "monoisotopic", "Reason: Blank is not allowed!", 4),
])
def test_a_formula_without_the_mass_is_an_error_at_its_column(formula, mass, message, column):
    calls = {"monoisotopic": [zephrane.monoisotopic_mass, lambda f: zephrane.mz(f, "[M-H]-")],
             "nominal": [zephrane.nominal_mass]}[mass]
    for call in calls:
        with pytest.raises(zephrane.FormulaError) as raised:
            call(formula)
        assert (raised.value.message, raised.value.column) == (message, column)
    result = zephrane.evaluate(["H2O", formula], mass=mass)
    assert list(result.failed) == [False, True]
    assert (result.messages[1], result.columns[1]) == (message, column)
    assert numpy.isnan(zephrane.weights([formula], mass=mass)[0])


def test_a_batch_gives_what_the_calls_on_one_formula_give():
    formulas = ["H2O", "C8H10N4O2", "TcO4", "C2.5", "(NH4)2SO4", None, "h2o", "C6H5Cl"]

    def one(call, formula):
        try:
            return call(formula)
        except (zephrane.FormulaError, TypeError):
            return numpy.nan

    for kwargs, call in [
        ({}, zephrane.weight),
        ({"mass": "average"}, zephrane.weight),
        ({"mass": "monoisotopic"}, zephrane.monoisotopic_mass),
        ({"mass": "nominal"}, zephrane.nominal_mass),
        ({"ion": "[M+Na]+"}, lambda f: zephrane.mz(f, "[M+Na]+")),
        ({"ion": "[2M+H]+", "mass": "monoisotopic"}, lambda f: zephrane.mz(f, "[2M+H]+")),
    ]:
        expected = [one(call, f) for f in formulas]
        for batch in (formulas, numpy.array(formulas, dtype=object)):
            numpy.testing.assert_array_equal(zephrane.weights(batch, **kwargs), expected,
                                             err_msg=str(kwargs))
        numpy.testing.assert_array_equal(
            zephrane.evaluate(formulas, composition=True, **kwargs).weights, expected)


def test_a_series_is_named_after_what_it_holds():
    series = pandas.Series(["H2O", "TcO4"], index=["water", "pertechnetate"])
    for kwargs, name in [({}, "weight"), ({"mass": "monoisotopic"}, "monoisotopic_mass"),
                         ({"mass": "nominal"}, "nominal_mass"), ({"ion": "[M-H]-"}, "mz [M-H]-")]:
        assert zephrane.weights(series, **kwargs).name == name
        frame = zephrane.evaluate(series, **kwargs).to_frame()
        assert list(frame.columns) == [name, "message", "column"]
        assert frame.loc["pertechnetate", "column"] == (0 if name == "weight" else 1)


def test_the_composition_holds_the_exact_masses_asked_for():
    table = zephrane.evaluate(["C6H5Cl"], composition=True, mass="monoisotopic").composition
    assert table["mass"].sum() == pytest.approx(zephrane.monoisotopic_mass("C6H5Cl"), rel=1e-15)
    assert table.loc[table["element"] == "Cl", "mass"].item() == pytest.approx(34.968852682,
                                                                                abs=1e-8)


@pytest.mark.parametrize("kwargs, error, match", [
    ({"mass": "mono"}, ValueError, "mass must be 'average', 'monoisotopic' or 'nominal'"),
    ({"mass": 1}, ValueError, "not 1"),
    ({"ion": "[M+H]"}, ValueError, r"unknown ion '\[M\+H\]': the ions known are \[M\]\+, "),
    ({"ion": "[M+H]+\ud800"}, ValueError, "unknown ion"),
    ({"ion": "[M+H]+", "mass": "average"}, ValueError, "from the monoisotopic mass"),
])
def test_what_is_not_a_mass_or_an_ion(kwargs, error, match):
    for call in (zephrane.weights, zephrane.evaluate):
        with pytest.raises(error, match=match):
            call(["H2O"], **kwargs)
    if "ion" in kwargs and "mass" not in kwargs:
        with pytest.raises(error, match=match):
            zephrane.mz("H2O", kwargs["ion"])


def test_mz_needs_an_ion():
    with pytest.raises(TypeError, match="needs an ion"):
        zephrane.mz("H2O", None)
    with pytest.raises(TypeError):
        zephrane.mz("H2O")
