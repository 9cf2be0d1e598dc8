// zephrane.isotope_pattern(): the isotope pattern of one formula or of one of its ions, from
// the library's isotope_pattern/, as a zephrane.IsotopePattern.
#pragma once

#include <pybind11/pybind11.h>

// `formula` is a str or a bytes object, `ion` None or an ion's name, `coverage` None or a
// number. Raises FormulaError for a formula that cannot be read or has no pattern (the
// library's reason), ValueError for options out of range, and warns with PatternLimitWarning
// where the peaks are not all those asked for.
pybind11::object IsotopePatternOf(pybind11::handle formula, pybind11::handle ion, double threshold,
                                  pybind11::handle coverage, double resolvingPower);
