"""The calls on one formula: weight, weight text, composition, and the number texts."""

import os
import subprocess
import sys

import pytest

import zephrane


@pytest.mark.parametrize("formula, weight", [
    ("H2O", 18.01528),
    (b"H2O", 18.01528),
    ("(NH4)2SO4", 132.1406),
    ("CuSO4.5H2O", 185.62458),  # the count 4.5 belongs to O
    ("", 0.0),  # an empty formula weighs nothing, as an empty line does
])
def test_weight(formula, weight):
    assert zephrane.weight(formula) == pytest.approx(weight, rel=1e-12)


def test_weight_text_rounds_and_writes_the_decimal_symbol():
    assert zephrane.weight_text("(NH4)2SO4") == "132.14"
    assert [zephrane.weight_text("H2O", decimals) for decimals in (2, 3, 4, 5)] == [
        "18.02", "18.015", "18.0153", "18.01528"]
    assert zephrane.weight_text("H2O", 5, decimal_symbol=",") == "18,01528"
    assert zephrane.format_weight(18.01528, 3, "'") == "18'015"


@pytest.mark.parametrize("weight, decimals, text", [
    (0.125, 2, "0.13"),  # exactly halfway in binary: up
    (55.845, 2, "55.84"),  # the double just below 55.845
    (1e36, 2, "1.00000000000000E+36"),
    (float("inf"), 5, "Inf"),
])
def test_format_weight(weight, decimals, text):
    assert zephrane.format_weight(weight, decimals) == text


@pytest.mark.parametrize("decimals", [1, 6, -2])
def test_decimals_are_2_to_5(decimals):
    with pytest.raises(ValueError, match="decimals must be 2 to 5"):
        zephrane.weight_text("H2O", decimals)
    with pytest.raises(ValueError, match="decimals must be 2 to 5"):
        zephrane.format_weight(1.0, decimals)


@pytest.mark.parametrize("symbol", ["", ",,", " ", "\x7f", "·", 44])
def test_decimal_symbol_is_one_printable_ascii_character(symbol):
    with pytest.raises(ValueError, match="decimal_symbol"):
        zephrane.weight_text("H2O", 2, symbol)


@pytest.mark.parametrize("environment, symbol", [
    ({"LC_ALL": "C"}, "."),
    ({"LC_ALL": "xx_NOWHERE.UTF-8"}, "."),  # a locale the system lacks
])
def test_user_decimal_symbol_comes_from_the_environment(environment, symbol):
    completed = subprocess.run(
        [sys.executable, "-c", "import zephrane; print(zephrane.user_decimal_symbol())"],
        env=dict(os.environ, **environment), capture_output=True, text=True, check=True)
    assert completed.stdout == symbol + "\n"


def elements(formula):
    return [(share.element, share.count) for share in zephrane.composition(formula)]


def test_composition_in_hill_order():
    assert elements("C6H12O6") == [("C", 6), ("H", 12), ("O", 6)]
    # Without carbon all alphabetically, H included.
    assert elements("H2SO4") == [("H", 2), ("O", 4), ("S", 1)]
    assert elements("NaCl") == [("Cl", 1), ("Na", 1)]
    # Counts multiply through groups; an element counted 0 times is left out.
    assert elements("K4(Fe(CN)6)") == [("C", 6), ("Fe", 1), ("K", 4), ("N", 6)]
    assert elements("H2O0") == [("H", 2)]
    assert elements("") == []


def test_composition_shares_add_up_to_the_weight():
    weight = zephrane.weight("Ca3(PO4)2")
    shares = zephrane.composition("Ca3(PO4)2")
    assert [(s.element, s.atomic_number) for s in shares] == [("Ca", 20), ("O", 8), ("P", 15)]
    assert sum(share.mass for share in shares) == pytest.approx(weight, rel=1e-15)
    assert sum(share.fraction for share in shares) == pytest.approx(1.0, rel=1e-15)
    for share in shares:
        assert share.fraction == share.mass / weight
        assert share == zephrane.ElementShare(*share)
