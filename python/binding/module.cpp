// zephrane._zephrane: the library bound for Python. The calls for one formula are public as
// they are here; the batch calls get their pandas side in zephrane/__init__.py.
#include "numbers/decimals.h"
#include "python/binding/batch_calls.h"
#include "python/binding/python_types.h"
#include "python/binding/single_formula.h"
#include "version.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace {

// weight() is the call a loop over formulas makes, so it bypasses pybind11's dispatcher, which
// costs several times what the library takes for a formula: a plain function of one argument.
PyObject* WeightCall(PyObject* /*module*/, PyObject* formula) {
    try {
        return PyFloat_FromDouble(Weight(formula));
    } catch (py::error_already_set& error) {
        error.restore();
    } catch (py::builtin_exception& error) {
        error.set_error();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    return nullptr;
}

PyMethodDef WeightMethod = {"weight", WeightCall, METH_O,
                            R"(weight(formula, /)
--

weight(formula: str | bytes) -> float

The molecular weight of `formula` in g/mol, from the standard atomic weights:
weight("H2O") is 18.01528. The same double, bit for bit, as the window and
zephrane-cli --raw give. Raises FormulaError for a formula that cannot be read.
A bytes formula is read as UTF-8 bytes, as zephrane-cli reads a line.)"};

} // namespace

PYBIND11_MODULE(_zephrane, module) {
    // The signatures are written into the docstrings below, in the types a reader knows.
    py::options options;
    options.disable_function_signatures();

    module.doc() = "The formula library of Zephrane; use the package zephrane.";
    module.attr("__version__") = ZephraneVersion;
    module.attr("MIN_DECIMALS") = MinDecimals;
    module.attr("MAX_DECIMALS") = MaxDecimals;
    LoadPythonTypes();

    module.add_object("weight", py::reinterpret_steal<py::object>(PyCFunction_NewEx(
                                    &WeightMethod, nullptr, py::str("zephrane").ptr())));

    module.def(
        "weight_text", &WeightText, py::arg("formula"), py::arg("decimals") = 2,
        py::arg("decimal_symbol") = ".",
        R"(weight_text(formula: str | bytes, decimals: int = 2, decimal_symbol: str = ".") -> str

The weight of `formula` as the window shows it: rounded half up to `decimals`
(2 to 5) decimals, with `decimal_symbol` (one printable ASCII character) as the
decimal point; weight_text("(NH4)2SO4", 5) is "132.14060". For the user's own
symbol pass user_decimal_symbol(). Raises FormulaError as weight() does.)");

    module.def("composition", &Composition, py::arg("formula"),
               R"(composition(formula: str | bytes) -> list[ElementShare]

Each element of `formula` with its count of atoms, their mass and their share
of the weight, in Hill order: C, then H, then the others alphabetically (all
alphabetically when there is no carbon). Elements counted 0 times are left out.
Raises FormulaError as weight() does.)");

    module.def("format_weight", &FormatWeightText, py::arg("weight"), py::arg("decimals") = 2,
               py::arg("decimal_symbol") = ".",
               R"(format_weight(weight: float, decimals: int = 2, decimal_symbol: str = ".") -> str

The text of any weight as weight_text() writes it: format_weight(0.125) is
"0.13", format_weight(55.845) is "55.84" (the double just below 55.845).)");

    module.def("user_decimal_symbol", &UserDecimalSymbol,
               R"(user_decimal_symbol() -> str

The decimal symbol of the user's locale (LC_ALL, LC_NUMERIC or LANG), read
anew at each call, "." when the locale has none or one outside ASCII. Read it
once and pass it to weight_text(), as the window does.)");

    module.def("weigh_rows", &WeighBatch, py::arg("formulas"),
               "weigh_rows(formulas) -> numpy.ndarray\n\nzephrane.weights() without pandas.");
    module.def("evaluate_rows", &EvaluateBatch, py::arg("formulas"), py::arg("composition"),
               "evaluate_rows(formulas, composition) -> tuple\n\n"
               "zephrane.evaluate() without pandas.");
}
