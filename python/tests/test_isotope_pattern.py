"""The isotope pattern of one formula or ion: the peaks against the published isotopes, the
options as asked (threshold, coverage, resolving power), the limits and mixtures said, the
errors."""

import pickle
import warnings
from concurrent.futures import ThreadPoolExecutor

import numpy
import pytest

import zephrane

# NIST's isotopic compositions (AME2016 masses).
H1, H2 = 1.00782503223, 2.01410177812
H1_SHARE, H2_SHARE = 0.999885, 0.000115


@pytest.fixture(autouse=True)
def warnings_are_errors():
    """No PatternLimitWarning, nor any other, unless a test expects it."""
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        yield


def test_every_peak_of_h2_down_to_the_smallest_threshold():
    pattern = zephrane.isotope_pattern("H2", threshold=1e-10)
    expected = [(2 * H1, H1_SHARE ** 2), (H1 + H2, 2 * H1_SHARE * H2_SHARE),
                (2 * H2, H2_SHARE ** 2)]
    assert len(pattern) == 3
    for peak, (mass, probability) in zip(pattern, expected):
        assert peak.mz == pytest.approx(mass, abs=1e-9)
        assert peak.probability == pytest.approx(probability, rel=1e-9)
    assert pattern.covered_probability == pytest.approx(1.0, abs=1e-15)
    # The default threshold, 0.1 % of the tallest, leaves out the last two.
    assert len(zephrane.isotope_pattern("H2")) == 1


def test_chlorobenzene_shows_chlorines_three_to_one():
    pattern = zephrane.isotope_pattern("C6H5Cl")
    nominal = numpy.round(pattern.mz).astype(int).tolist()
    assert nominal[:4] == [112, 113, 114, 115]
    m, m2 = pattern.probability[0], pattern.probability[2]
    # 37Cl/35Cl is 24.24/75.76; 13C2 and the like add a little to M+2.
    assert m2 / m == pytest.approx(0.2424 / 0.7576, rel=0.02)
    assert pattern[0].mz == pytest.approx(zephrane.monoisotopic_mass("C6H5Cl"), abs=1e-9)
    assert pattern.mixture is False and pattern.limit_note is None
    # The probability-weighted mean mass is the average mass from the isotopes.
    mean = numpy.dot(pattern.mz, pattern.probability) / pattern.covered_probability
    assert mean == pytest.approx(zephrane.weight("C6H5Cl"), abs=0.01)


def test_threshold_and_coverage_choose_the_peaks():
    insulin = "C254H377N65O75S6"
    full = zephrane.isotope_pattern(insulin, threshold=1e-9)
    tallest = full.probability.max()
    for threshold in (0.001, 0.05, 0.5):
        pattern = zephrane.isotope_pattern(insulin, threshold=threshold)
        expected = full.probability >= threshold * tallest
        numpy.testing.assert_array_equal(pattern.mz, full.mz[expected])
    for coverage in (0.5, 0.99, 0.9999):
        pattern = zephrane.isotope_pattern(insulin, coverage=coverage)
        assert pattern.covered_probability >= coverage
        # The fewest peaks: without the smallest of them, short of the coverage.
        assert pattern.covered_probability - pattern.probability.min() < coverage
        assert set(pattern.mz) <= set(full.mz)


def test_resolving_power_splits_a_nominal_peak_into_its_fine_structure():
    # M+2 of methanethiol: 34S against 13C2, 18O and the like, 0.01 u apart.
    nominal = zephrane.isotope_pattern("CH4S", threshold=1e-6)
    fine = zephrane.isotope_pattern("CH4S", threshold=1e-6, resolving_power=100_000)
    near_m2 = fine.mz[numpy.abs(fine.mz - nominal.mz[2]) < 0.5]
    assert len(near_m2) >= 2 and len(fine) > len(nominal)
    sulfur34 = zephrane.monoisotopic_mass("CH4S") + 1.995796
    assert numpy.abs(near_m2 - sulfur34).min() < 1e-5
    # The same molecules, grouped otherwise.
    assert fine.covered_probability == pytest.approx(nominal.covered_probability, abs=1e-6)


def test_an_ions_pattern_is_at_its_mz():
    caffeine = "C8H10N4O2"
    pattern = zephrane.isotope_pattern(caffeine, "[M+H]+")
    assert pattern[0].mz == pytest.approx(zephrane.mz(caffeine, "[M+H]+"), abs=1e-9)
    doubly = zephrane.isotope_pattern(caffeine, ion="[M+2H]2+")
    assert doubly[0].mz == pytest.approx(zephrane.mz(caffeine, "[M+2H]2+"), abs=1e-9)
    assert doubly[1].mz - doubly[0].mz == pytest.approx(0.5, abs=0.01)


@pytest.mark.parametrize("options, note", [
    ({"threshold": 0}, "Peaks below 1e-10 of the tallest are not computed"),
    ({"coverage": 1.0}, "Coverage computed to 1 - 1e-10 at most"),
])
def test_a_limit_is_said_never_silent(options, note):
    with pytest.warns(zephrane.PatternLimitWarning, match=note) as warned:
        pattern = zephrane.isotope_pattern("C6H5Cl", **options)
    assert pattern.limit_note == note and note in repr(pattern)
    assert warned[0].filename == __file__  # where the pattern was asked for


def test_a_decimal_count_is_a_mixture():
    pattern = zephrane.isotope_pattern("C2.5H6")
    assert pattern.mixture is True and "mixture=True" in repr(pattern)
    assert zephrane.isotope_pattern("C2H6").mixture is False
    # Half the molecules carry a third carbon: 12 u further, as likely as the first peak.
    assert numpy.round(pattern.mz).astype(int).tolist()[:1] == [30]
    assert 42 in numpy.round(pattern.mz).astype(int)


@pytest.mark.parametrize("formula, ion, message, column", [
    ("H2O x", None, "Reason: Blank is not allowed!", 4),
    ("H2TcO4", None, "Reason: Tc has no natural isotopic composition, so no exact mass!", 3),
    ("C", "[M-H]-", None, 0),  # no hydrogen to take away
    ("C1000000000", None, "Reason: Isotope pattern too wide", 0),
])
def test_a_formula_without_a_pattern(formula, ion, message, column):
    with pytest.raises(zephrane.FormulaError) as raised:
        zephrane.isotope_pattern(formula, ion)
    assert raised.value.message.startswith(message or "Reason: ")
    assert raised.value.message.endswith("!") and raised.value.column == column
    where = f"column {column} of {formula!r}" if column else repr(formula)
    assert str(raised.value) == f"{raised.value.message} ({where})"


@pytest.mark.parametrize("options, match", [
    ({"threshold": 1.5}, "The threshold must be from 0 to 1"),
    ({"threshold": float("nan")}, "The threshold must be from 0 to 1"),
    ({"coverage": 0}, "The coverage must be above 0 and at most 1"),
    ({"resolving_power": -1}, "The resolving power must be 0 or a positive number"),
    ({"ion": "[M+H]"}, "unknown ion"),
])
def test_options_out_of_range(options, match):
    with pytest.raises(ValueError, match=match) as raised:
        zephrane.isotope_pattern("H2O", **options)
    assert not isinstance(raised.value, zephrane.FormulaError)


def test_options_are_keywords_of_the_right_types():
    with pytest.raises(TypeError):
        zephrane.isotope_pattern("H2O", None, 0.01)  # the threshold by position
    with pytest.raises(TypeError):
        zephrane.isotope_pattern("H2O", coverage="most")


def test_the_pattern_is_a_sequence_of_peaks_and_arrays():
    pattern = zephrane.isotope_pattern("C6H5Cl")
    assert isinstance(pattern[0], zephrane.Peak) and pattern[-1] == list(pattern)[-1]
    assert pattern[:2] == list(pattern)[:2]
    assert pattern.mz.dtype == pattern.probability.dtype == numpy.float64
    with pytest.raises(ValueError):
        pattern.mz[0] = 0.0
    with pytest.raises(AttributeError):
        pattern.mixture = True
    assert pickle.loads(pickle.dumps(pattern)) == pattern
    assert pattern != zephrane.isotope_pattern("C6H5Br")


def test_threads_compute_patterns_at_once():
    formulas = ["C254H377N65O75S6", "C6H5Cl", "C8H10N4O2", "C2934H4615N781O897S39"] * 4
    alone = [zephrane.isotope_pattern(f, resolving_power=20_000) for f in formulas]
    with ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda f: zephrane.isotope_pattern(f, resolving_power=20_000),
                                 formulas))
    assert together == alone
