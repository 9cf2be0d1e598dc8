// zephrane._zephrane: the library bound for Python. The calls for one formula are public as
// they are here; the batch calls get their pandas side in zephrane/__init__.py.
//
// The public calls are made the way Python makes its own built-in functions, with a signature
// that help() and inspect read, and at a fraction of the cost of pybind11's dispatcher, several
// times what the library takes for a formula: a loop over formulas calls them once each.
#include "numbers/decimals.h"
#include "python/binding/batch_calls.h"
#include "python/binding/python_types.h"
#include "python/binding/single_formula.h"
#include "version.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace {

// What `call` returns, or nullptr with the Python error its exception stands for.
template <typename Call> PyObject* Guarded(Call call) {
    try {
        return call().release().ptr();
    } catch (py::error_already_set& error) {
        error.restore();
    } catch (py::builtin_exception& error) {
        error.set_error();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    return nullptr;
}

// Reads the arguments of a call with keywords as PyArg_ParseTupleAndKeywords does; raises its
// TypeError.
template <typename... Values>
void ReadArguments(PyObject* arguments, PyObject* keywords, const char* format,
                   const char* const* names, Values*... values) {
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, format, const_cast<char**>(names),
                                     values...)) {
        throw py::error_already_set();
    }
}

PyObject* WeightCall(PyObject* /*module*/, PyObject* formula) {
    return Guarded([&] { return py::float_(Weight(formula)); });
}

PyObject* WeightTextCall(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return Guarded([&] {
        static const char* const names[] = {"formula", "decimals", "decimal_symbol", nullptr};
        PyObject* formula = nullptr;
        int decimals = 2;
        PyObject* decimalSymbol = nullptr;
        ReadArguments(arguments, keywords, "O|iO:weight_text", names, &formula, &decimals,
                      &decimalSymbol);
        return WeightText(formula, decimals, decimalSymbol);
    });
}

PyObject* CompositionCall(PyObject* /*module*/, PyObject* formula) {
    return Guarded([&] { return Composition(formula); });
}

PyObject* FormatWeightCall(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return Guarded([&] {
        static const char* const names[] = {"weight", "decimals", "decimal_symbol", nullptr};
        double weight = 0.0;
        int decimals = 2;
        PyObject* decimalSymbol = nullptr;
        ReadArguments(arguments, keywords, "d|iO:format_weight", names, &weight, &decimals,
                      &decimalSymbol);
        return FormatWeightText(weight, decimals, decimalSymbol);
    });
}

PyObject* UserDecimalSymbolCall(PyObject* /*module*/, PyObject* /*unused*/) {
    return Guarded([] { return UserDecimalSymbol(); });
}

// Each docstring starts with the signature Python shows, then "--".
PyMethodDef PublicCalls[] = {
    {"weight", WeightCall, METH_O, R"(weight($module, formula, /)
--

The molecular weight of `formula` (str or bytes) in g/mol, from the standard
atomic weights: weight("H2O") is 18.01528. The same double, bit for bit, as
the window and zephrane-cli --raw give. Raises FormulaError for a formula that
cannot be read. A bytes formula is read as UTF-8, as zephrane-cli reads a
line.)"},
    {"weight_text", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(WeightTextCall)),
     METH_VARARGS | METH_KEYWORDS,
     R"(weight_text($module, /, formula, decimals=2, decimal_symbol='.')
--

The weight of `formula` as the window shows it: rounded half up to `decimals`
(2 to 5) decimals, with `decimal_symbol` (one printable ASCII character) as the
decimal point; weight_text("(NH4)2SO4", 5) is "132.14060". For the user's own
symbol pass user_decimal_symbol(). Raises FormulaError as weight() does.)"},
    {"composition", CompositionCall, METH_O, R"(composition($module, formula, /)
--

A list of ElementShare, one for each element of `formula` with its count of
atoms, their mass and their share of the weight, in Hill order: C, then H,
then the others alphabetically (all alphabetically when there is no carbon).
Elements counted 0 times are left out. Raises FormulaError as weight() does.)"},
    {"format_weight", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(FormatWeightCall)),
     METH_VARARGS | METH_KEYWORDS,
     R"(format_weight($module, /, weight, decimals=2, decimal_symbol='.')
--

The text of any weight as weight_text() writes it: format_weight(0.125) is
"0.13", format_weight(55.845) is "55.84" (the double just below 55.845).)"},
    {"user_decimal_symbol", UserDecimalSymbolCall, METH_NOARGS, R"(user_decimal_symbol($module, /)
--

The decimal symbol of the user's locale (LC_ALL, LC_NUMERIC or LANG), read
anew at each call; "." when the locale has none or one outside ASCII. Read it
once and pass it to weight_text(), as the window does.)"},
    {nullptr, nullptr, 0, nullptr}};

} // namespace

PYBIND11_MODULE(_zephrane, module) {
    module.doc() = "The formula library of Zephrane; use the package zephrane.";
    module.attr("__version__") = ZephraneVersion;
    module.attr("MIN_DECIMALS") = MinDecimals;
    module.attr("MAX_DECIMALS") = MaxDecimals;
    LoadPythonTypes();
    if (PyModule_AddFunctions(module.ptr(), PublicCalls) != 0) {
        throw py::error_already_set();
    }

    module.def("weigh_rows", &WeighBatch, py::arg("formulas"),
               "zephrane.weights() without pandas: a float64 array, one weight a row.");
    module.def("evaluate_rows", &EvaluateBatch, py::arg("formulas"), py::arg("composition"),
               "zephrane.evaluate() without pandas: (weights, columns, error_rows, "
               "error_messages, composition).");
}
