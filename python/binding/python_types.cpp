/*
 * Makes the package's Python-written objects from C++ by calling their classes, which it keeps in
 * four pointers shared by the whole process. LoadPythonTypes has to fill these before anything
 * else here that uses them runs. A Python error met on the way leaves as py::error_already_set.
 */
#include "python/binding/python_types.h"

#include <string>

namespace py = pybind11;

namespace {

// Held for as long as the process runs: a module is never unloaded, and releasing them at exit
// would run after the interpreter has gone.
PyObject* FormulaErrorType = nullptr;
PyObject* ElementShareType = nullptr;
PyObject* IsotopePatternType = nullptr;
PyObject* PatternLimitWarningType = nullptr;

} // namespace

void LoadPythonTypes() {
    const py::module_ types = py::module_::import("zephrane._types");
    // py::object holds a reference of its own, and release() leaves it with the pointer, so the
    // class outlives `types`, which goes at the end of this function.
    FormulaErrorType = py::object(types.attr("FormulaError")).release().ptr();
    ElementShareType = py::object(types.attr("ElementShare")).release().ptr();
    IsotopePatternType = py::object(types.attr("IsotopePattern")).release().ptr();
    PatternLimitWarningType = py::object(types.attr("PatternLimitWarning")).release().ptr();
}

py::str MessageText(std::string_view message) {
    // A byte that is not UTF-8 does not fail here: 0xFF becomes U+DCFF, which WriteUtf8 would turn
    // back into 0xFF.
    PyObject* const text = PyUnicode_DecodeUTF8(
        message.data(), static_cast<Py_ssize_t>(message.size()), "surrogateescape");
    if (text == nullptr) {
        throw py::error_already_set();
    }
    // The decoder returned a new reference; stealing it avoids counting it twice and leaking the
    // str.
    return py::reinterpret_steal<py::str>(text);
}

void RaiseFormulaError(const FormulaOutcome& outcome, py::handle formula) {
    RaiseFormulaError(outcome.message, outcome.column, formula);
}

void RaiseFormulaError(std::string_view message, std::int64_t column, py::handle formula) {
    // The arguments are positional, so their order must stay that of the Python class. If its
    // constructor raises, that error is thrown instead.
    const py::object error = py::handle(FormulaErrorType)(MessageText(message), column, formula);
    PyErr_SetObject(FormulaErrorType, error.ptr());
    throw py::error_already_set();
}

py::object MakeElementShare(const ElementShare& share) {
    // Both arms are made py::object because the conditional operator needs one common type; a
    // share without a fraction gets None.
    const py::object fraction =
        share.Fraction ? py::object(py::float_(*share.Fraction)) : py::object(py::none());
    return py::handle(ElementShareType)(py::str(share.Symbol.data(), share.Symbol.size()),
                                        share.Count, share.Mass, fraction, share.AtomicNumber);
}

py::object MakeIsotopePattern(const py::array_t<double>& massesToCharge,
                              const py::array_t<double>& probabilities, double coveredProbability,
                              std::string_view limitNote, bool mixture) {
    const py::object note =
        limitNote.empty() ? py::object(py::none()) : py::object(MessageText(limitNote));
    if (!limitNote.empty()) {
        // Shown where the user's code asked for the pattern (stack level 1: its caller).
        if (PyErr_WarnEx(PatternLimitWarningType, std::string(limitNote).c_str(), 1) != 0) {
            // The warning becomes an error when the user's filters ask for that, and then no
            // pattern is returned.
            throw py::error_already_set();
        }
    }
    return py::handle(IsotopePatternType)(massesToCharge, probabilities, coveredProbability, note,
                                          mixture);
}
