// Where the formulas of a batch come from: a numpy array of fixed-width strings (U, read as
// UCS4, or S, bytes), or Python objects (a list, a tuple or an object array of str and bytes,
// with None, NaN and pandas.NA as missing rows). Each is read straight from the memory that
// holds it, without the GIL, and copied once, into the pack the library reads.
#pragma once

#include "python/binding/formula_pack.h"

#include <cstddef>
#include <memory>
#include <pybind11/pybind11.h>

class FormulaRows {
public:
    virtual ~FormulaRows() = default;

    virtual std::size_t Count() const = 0;
    // Adds the rows `first` to `first + count - 1` to `pack`; called without the GIL.
    virtual void Pack(std::size_t first, std::size_t count, FormulaPack& pack) const = 0;
};

// The rows of `formulas`, a one-dimensional numpy array of kind U, S or O, a list or a tuple,
// which must outlive them. Raises TypeError for anything else, and for a row that is neither
// a formula nor missing. Called with the GIL, as is the rows' destructor.
std::unique_ptr<FormulaRows> ReadFormulaRows(pybind11::handle formulas);

// Adds one formula, a str or a bytes object, to `pack`; false, adding nothing, for any
// other object. Needs the GIL for a str that is not ready, as a str made by C code may be.
bool PackFormula(PyObject* formula, FormulaPack& pack);
