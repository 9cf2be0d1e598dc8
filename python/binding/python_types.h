// The types of the package that are written in Python (zephrane/_types.py) and made here: the
// error of a formula, an element's share of one, an isotope pattern and its warning.
#pragma once

#include "formula/evaluation.h"

#include <cstdint>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <string_view>

// Looks the types up; once, when the module is imported.
void LoadPythonTypes();

// The library's message as a str. Its bytes are those of the formula's text, which need not
// be UTF-8: a byte that is not becomes U+DC80 to U+DCFF, as Python's "surrogateescape" reads it
// (and the formula would have held it).
pybind11::str MessageText(std::string_view message);

// Raises zephrane.FormulaError with the message and column of `outcome`, an error of
// `formula`.
[[noreturn]] void RaiseFormulaError(const FormulaOutcome& outcome, pybind11::handle formula);
// The same with `message` and `column`, 0 for an error at no one place of the formula.
[[noreturn]] void RaiseFormulaError(std::string_view message, std::int64_t column,
                                    pybind11::handle formula);

// A zephrane.ElementShare.
pybind11::object MakeElementShare(const ElementShare& share);

// A zephrane.IsotopePattern of the peaks `massesToCharge` and `probabilities`; `limitNote`
// empty when every peak asked for is there, and otherwise also given to the user at once as a
// zephrane.PatternLimitWarning.
pybind11::object MakeIsotopePattern(const pybind11::array_t<double>& massesToCharge,
                                    const pybind11::array_t<double>& probabilities,
                                    double coveredProbability, std::string_view limitNote,
                                    bool mixture);
