#include "python/binding/isotope_pattern_call.h"

#include "isotope_pattern/isotope_pattern.h"
#include "python/binding/mass_request.h"
#include "python/binding/python_types.h"
#include "python/binding/single_formula.h"

#include <pybind11/numpy.h>

namespace py = pybind11;

namespace {

PatternOptions ReadPatternOptions(double threshold, py::handle coverage, double resolvingPower) {
    PatternOptions options;
    options.relativeThreshold = threshold;
    options.resolvingPower = resolvingPower;
    if (!coverage.is_none()) {
        const double share = PyFloat_AsDouble(coverage.ptr());
        if (share == -1.0 && PyErr_Occurred() != nullptr) {
            throw py::error_already_set();
        }
        options.coverage = share;
    }
    return options;
}

// Raises what a failed pattern stands for: ValueError when the options are at fault, which
// the pattern of the empty formula fails for as well (the library checks them first);
// FormulaError otherwise, the formula or its ion having no pattern, at no one column.
[[noreturn]] void RaisePatternFailure(const IsotopePatternOutcome& pattern,
                                      const PatternOptions& options, py::handle formula) {
    if (ComputeIsotopePattern({}, nullptr, options).failed) {
        throw py::value_error(pattern.message);
    }
    RaiseFormulaError(pattern.message, 0, formula);
}

} // namespace

py::object IsotopePatternOf(py::handle formula, py::handle ion, double threshold,
                            py::handle coverage, double resolvingPower) {
    const PatternOptions options = ReadPatternOptions(threshold, coverage, resolvingPower);
    const std::optional<Adduct> adduct = ReadIon(ion);
    // The monoisotopic mass fails, at its column, for an element without a natural isotopic
    // composition, which has no pattern either.
    const FormulaOutcome& molecule = EvaluateWithComposition(formula, MassKind::Monoisotopic);
    IsotopePatternOutcome pattern;
    {
        const py::gil_scoped_release released;
        pattern = ComputeIsotopePattern(molecule.composition, adduct ? &*adduct : nullptr, options);
    }
    if (pattern.failed) {
        RaisePatternFailure(pattern, options, formula);
    }

    const auto count = static_cast<py::ssize_t>(pattern.peaks.size());
    py::array_t<double> massesToCharge(count);
    py::array_t<double> probabilities(count);
    double* const mz = massesToCharge.mutable_data();
    double* const probability = probabilities.mutable_data();
    for (py::ssize_t peak = 0; peak < count; ++peak) {
        mz[peak] = pattern.peaks[static_cast<std::size_t>(peak)].massToCharge;
        probability[peak] = pattern.peaks[static_cast<std::size_t>(peak)].probability;
    }
    return MakeIsotopePattern(massesToCharge, probabilities, pattern.coveredProbability,
                              PatternLimitNote(pattern.limit), pattern.mixture);
}
