// The calls for a batch of formulas, as the package's Python side makes them (zephrane.weights
// and zephrane.evaluate wrap them for pandas): one row each, numpy arrays out, and a formula
// that cannot be read is a row's error, never an exception.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

// What `mass` and `ion` ask of `formulas` (see ReadFormulaRows and ReadMassRequest): weights by
// default, NaN where a formula cannot be read or lacks that mass, or a row is missing.
pybind11::array_t<double> WeighBatch(pybind11::handle formulas, pybind11::handle mass,
                                     pybind11::handle ion);

// (numbers, columns, error_rows, error_messages, composition): the numbers as WeighBatch gives
// them; each row's error column, 0 without an error; the rows that failed and their messages;
// with `composition` a dict of columns, "row", "count", "mass", "fraction" and
// "atomic_number", one entry per element of a row, and "symbols", each symbol met at its atomic
// number in a list; otherwise None.
pybind11::tuple EvaluateBatch(pybind11::handle formulas, bool composition, pybind11::handle mass,
                              pybind11::handle ion);
