// The types of the package that are written in Python (zephrane/_types.py) and made here: the
// error of a formula and an element's share of one.
#pragma once

#include "formula/evaluation.h"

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

// A zephrane.ElementShare.
pybind11::object MakeElementShare(const ElementShare& share);
