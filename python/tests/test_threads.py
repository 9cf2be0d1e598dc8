"""Threads weighing at once, each with the GIL released while the library works, give what one
call gives."""

from concurrent.futures import ThreadPoolExecutor

import numpy

import zephrane

THREADS = 4


def corpus(rows):
    elements = ["C", "H", "O", "N", "S", "Fe", "Cl", "Na", "(OH)", "(SO4)"]
    formulas = [f"{elements[row % 10]}{row % 13 + 1}{elements[row % 7]}{row % 5}"
                for row in range(rows)]
    formulas[::97] = ["H2O x"] * len(formulas[::97])
    return formulas


def in_parts(call, batch):
    """`call` on THREADS parts of `batch` at once, the results joined in order."""
    bounds = numpy.linspace(0, len(batch), THREADS + 1).astype(int)
    with ThreadPoolExecutor(THREADS) as pool:
        return list(pool.map(lambda part: call(batch[bounds[part]:bounds[part + 1]]),
                             range(THREADS)))


def test_threads_weigh_as_one_call():
    formulas = corpus(100_000)
    for batch in (formulas, numpy.array(formulas), numpy.array(formulas, dtype=object)):
        numpy.testing.assert_array_equal(
            numpy.concatenate(in_parts(zephrane.weights, batch)), zephrane.weights(batch))


def test_threads_evaluate_as_one_call():
    formulas = corpus(30_000)
    whole = zephrane.evaluate(formulas, composition=True)
    parts = in_parts(lambda part: zephrane.evaluate(part, composition=True), formulas)
    numpy.testing.assert_array_equal(numpy.concatenate([p.weights for p in parts]), whole.weights)
    numpy.testing.assert_array_equal(numpy.concatenate([p.columns for p in parts]), whole.columns)
    assert list(numpy.concatenate([p.messages for p in parts])) == list(whole.messages)
    assert sum(len(p.composition) for p in parts) == len(whole.composition)
    counts = numpy.concatenate([p.composition["count"].to_numpy() for p in parts])
    numpy.testing.assert_array_equal(counts, whole.composition["count"].to_numpy())


def test_threads_call_on_one_formula_at_once():
    formulas = corpus(20_000)
    expected = zephrane.weights(formulas)

    def weigh(part):
        return [zephrane.weight(f) if not f.endswith("x") else numpy.nan for f in part]

    numpy.testing.assert_array_equal(numpy.concatenate(in_parts(weigh, formulas)), expected)
