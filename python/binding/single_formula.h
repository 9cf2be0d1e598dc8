// The calls for one formula: its weight, its weight's text, its composition; and the number
// texts on their own. Each raises zephrane.FormulaError for a formula that cannot be read.
#pragma once

#include <pybind11/pybind11.h>

// `formula` is a str or a bytes object; `decimalSymbol` a str of one printable ASCII
// character, or null for the full stop.
double Weight(pybind11::handle formula);
pybind11::str WeightText(pybind11::handle formula, int decimals, pybind11::handle decimalSymbol);
pybind11::list Composition(pybind11::handle formula);
pybind11::str FormatWeightText(double weight, int decimals, pybind11::handle decimalSymbol);

// The decimal symbol of the user's locale, read from the environment now.
pybind11::str UserDecimalSymbol();
