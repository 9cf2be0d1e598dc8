// The calls for one formula: its weight, its weight's text, its composition, its exact masses
// and its ions' m/z; and the number texts on their own. Each raises zephrane.FormulaError for a
// formula that cannot be read, or that lacks the mass asked for.
#pragma once

#include "formula/evaluation.h"

#include <pybind11/pybind11.h>

// `formula` is a str or a bytes object; `decimalSymbol` a str of one printable ASCII
// character, or null for the full stop; `ion` an ion's name, as ReadIon takes it.
double Weight(pybind11::handle formula);
pybind11::str WeightText(pybind11::handle formula, int decimals, pybind11::handle decimalSymbol);
pybind11::list Composition(pybind11::handle formula);
double MonoisotopicMass(pybind11::handle formula);
pybind11::int_ NominalMass(pybind11::handle formula);
double MassToCharge(pybind11::handle formula, pybind11::handle ion);
pybind11::str FormatWeightText(double weight, int decimals, pybind11::handle decimalSymbol);

// The outcome of `formula` with its `kind` of mass and its composition, or FormulaError. The
// outcome is this thread's, until its next call for one formula.
const FormulaOutcome& EvaluateWithComposition(pybind11::handle formula, MassKind kind);

// The decimal symbol of the user's locale, read from the environment now.
pybind11::str UserDecimalSymbol();
