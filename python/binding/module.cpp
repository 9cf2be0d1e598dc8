// zephrane._zephrane: the library bound for Python. The calls for one formula are public as
// they are here; the batch calls get their pandas side in zephrane/__init__.py.
//
// The public calls are made the way Python makes its own built-in functions, with a signature
// that help() and inspect read, and at a fraction of the cost of pybind11's dispatcher, several
// times what the library takes for a formula: a loop over formulas calls them once each.
#include "isotope_pattern/isotope_pattern.h"
#include "numbers/decimals.h"
#include "python/binding/batch_calls.h"
#include "python/binding/isotope_pattern_call.h"
#include "python/binding/mass_request.h"
#include "python/binding/python_types.h"
#include "python/binding/single_formula.h"
#include "version.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace {

// What `call` returns, or nullptr with the Python error its exception stands for.
template <typename Call> PyObject* Guarded(Call call) {
    // These functions are called straight from the interpreter's C code, without pybind11's own
    // translation of exceptions, so what the body throws has to become a Python error here. Each
    // call below puts its whole body, the reading of its arguments included, inside the lambda for
    // that reason.
    try {
        // release() gives up the object without dropping its reference, so the reference passes to
        // Python, which expects to own what a call returns. With ptr() alone the temporary would
        // drop it at the end of the statement.
        return call().release().ptr();
    } catch (py::error_already_set& error) {
        // Puts the error that was fetched when the exception was made back as the interpreter's
        // current one, type and value unchanged: a FormulaError from RaiseFormulaError comes out
        // this way.
        error.restore();
    } catch (py::builtin_exception& error) {
        // py::value_error and py::type_error, which the argument checks throw, are of this kind;
        // each sets its matching Python type with its message.
        error.set_error();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    // Reached only after one of the handlers, so a Python error is set by now. A null result
    // without one would itself be an error to the interpreter.
    return nullptr;
}

// Reads the arguments of a call with keywords as PyArg_ParseTupleAndKeywords does; raises its
// TypeError.
template <typename... Values>
void ReadArguments(PyObject* arguments, PyObject* keywords, const char* format,
                   const char* const* names, Values*... values) {
    // `values` must be pointers of the types that `format` names, in its order, since the variadic
    // C call cannot check them. An optional argument that is not passed leaves its variable
    // untouched, which is how the callers' initial values serve as defaults. Objects read with "O"
    // are borrowed: the caller's arguments keep them alive for the call, and nothing here may
    // release them.
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, format, const_cast<char**>(names),
                                     values...)) {
        // The constructor takes over the error that the parser has set; Guarded puts it back.
        throw py::error_already_set();
    }
}

// METH_O passes the one argument itself, borrowed and not in a tuple, so there is nothing to
// parse; Python has already refused any other number of arguments.
PyObject* WeightCall(PyObject* /*module*/, PyObject* formula) {
    return Guarded([&] { return py::float_(Weight(formula)); });
}

// In "O|iO" only the formula is required. With the formula alone, decimals stays 2 and
// decimalSymbol stays null, which DecimalSymbol reads as '.'. The names stand in the format's
// order and end with nullptr, and the text after the colon is the function name in the parser's
// error messages.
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

// The list is built in full before it is released to Python, so a FormulaError never leaves a
// partial one behind.
PyObject* CompositionCall(PyObject* /*module*/, PyObject* formula) {
    return Guarded([&] { return Composition(formula); });
}

// Here the first argument is a number, not a formula: "d" takes a float or whatever Python can
// convert to one, such as an int, and raises TypeError for a str.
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

PyObject* MonoisotopicMassCall(PyObject* /*module*/, PyObject* formula) {
    return Guarded([&] { return py::float_(MonoisotopicMass(formula)); });
}

// NominalMass already returns a Python int, so unlike its neighbours it is not wrapped in
// py::float_, which would make the result a float.
PyObject* NominalMassCall(PyObject* /*module*/, PyObject* formula) {
    return Guarded([&] { return NominalMass(formula); });
}

// Both arguments are required, by position or by name. An explicit None for the ion still gets
// past the parser, and MassToCharge turns it down.
PyObject* MassToChargeCall(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return Guarded([&] {
        static const char* const names[] = {"formula", "ion", nullptr};
        PyObject* formula = nullptr;
        PyObject* ion = nullptr;
        ReadArguments(arguments, keywords, "OO:mz", names, &formula, &ion);
        return py::float_(MassToCharge(formula, ion));
    });
}

PyObject* IsotopePatternCall(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return Guarded([&] {
        static const char* const names[] = {"formula",         "ion",  "threshold", "coverage",
                                            "resolving_power", nullptr};
        PyObject* formula = nullptr;
        PyObject* ion = Py_None;
        // Taken from the library's own options, so that leaving the argument out asks for the
        // library's default threshold.
        double threshold = PatternOptions{}.relativeThreshold;
        PyObject* coverage = Py_None;
        double resolvingPower = 0.0;
        // What follows "$" can be given by keyword only, so isotope_pattern(f, "[M+H]+", 0.01) is
        // a TypeError while threshold=0.01 is read. The numbers are read with "d", but coverage
        // with "O", because its None has to stay distinct from a number. The five pointers follow
        // the order of the names; a new option needs its place in the names, the format and this
        // list alike.
        ReadArguments(arguments, keywords, "O|O$dOd:isotope_pattern", names, &formula, &ion,
                      &threshold, &coverage, &resolvingPower);
        return IsotopePatternOf(formula, ion, threshold, coverage, resolvingPower);
    });
}

// METH_NOARGS passes null as the second parameter, so it must not be used.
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
    {"monoisotopic_mass", MonoisotopicMassCall, METH_O, R"(monoisotopic_mass($module, formula, /)
--

The monoisotopic mass of `formula` in u (Da): each element counted as its most
abundant isotope, the mass a mass spectrum shows for the molecule;
monoisotopic_mass("H2O") is 18.010564684. The same double, bit for bit, as
zephrane-cli --mass monoisotopic --raw. Raises FormulaError for a formula that
cannot be read, or that holds an element without a natural isotopic
composition (Tc, Pm, Po, At, Rn, Fr, Ra, Ac, Np to Lr), at its column.)"},
    {"nominal_mass", NominalMassCall, METH_O, R"(nominal_mass($module, formula, /)
--

The nominal mass of `formula`, an int: the sum of the mass numbers of the
isotopes monoisotopic_mass() counts; nominal_mass("H2O") is 18. Not a rounded
monoisotopic mass: bovine insulin's is 5727, its monoisotopic mass 5729.60.
Raises FormulaError as monoisotopic_mass() does, and for a count that is not a
whole number (C2.5), at that count.)"},
    {"mz", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(MassToChargeCall)),
     METH_VARARGS | METH_KEYWORDS, R"(mz($module, /, formula, ion)
--

The m/z of the ion `ion` of `formula`, from the monoisotopic mass, the
electron's mass included: mz("C8H10N4O2", "[M+H]+") is 195.087652031. `ion`
is one of IONS, spelt as there ("[M+H]+", "[M-H]-", "[2M+H]+",
"[M+2H]2+", ...); another name raises ValueError. Raises FormulaError as
monoisotopic_mass() does.)"},
    {"isotope_pattern",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(IsotopePatternCall)),
     METH_VARARGS | METH_KEYWORDS,
     R"(isotope_pattern($module, /, formula, ion=None, *, threshold=0.001, coverage=None, resolving_power=0.0)
--

The isotope pattern of `formula`, or of its ion `ion` (a name of IONS): the
peaks a mass spectrum shows, each a Peak(mz, probability), by m/z, in an
IsotopePattern. For chlorobenzene the M+2 peak is a third of M's:

    >>> pattern = zephrane.isotope_pattern("C6H5Cl")
    >>> [(round(mz, 4), round(p, 4)) for mz, p in pattern][:3]
    [(112.008, 0.7098), (113.0114, 0.0465), (114.0051, 0.2284)]

With resolving_power 0, one peak per nominal mass, at the mean m/z of the
isotopologues it gathers; with a resolving power R, the fine structure, where
isotopologues closer than m/R are merged. The peaks are those down to
`threshold` (0 to 1) of the tallest, or with `coverage` (above 0, at most 1)
the fewest whose probabilities add up to at least that much.

Nothing asked for is cut silently: where the library stops short of it (a
threshold below 1e-10 or a coverage above 1 - 1e-10), the pattern's
limit_note says how, and a PatternLimitWarning says it at once. A count that
is not whole (C2.5) is read as a mixture of whole molecules, which
IsotopePattern.mixture tells.

Raises FormulaError for a formula that cannot be read, that holds an element
without a natural isotopic composition, whose ion takes away atoms it lacks
([M-H]- of C), or whose pattern is too wide or too fine to compute (column 0 for these
last); ValueError for an option out of range or an unknown ion.)"},
    {"user_decimal_symbol", UserDecimalSymbolCall, METH_NOARGS, R"(user_decimal_symbol($module, /)
--

The decimal symbol of the user's locale (LC_ALL, LC_NUMERIC or LANG), read
anew at each call; "." when the locale has none or one outside ASCII. Read it
once and pass it to weight_text(), as the window does.)"},
    {nullptr, nullptr, 0, nullptr}};

} // namespace

// Runs when the module is first imported. An exception thrown in here makes the import fail with
// that error, so a module that imports has its types loaded and its functions in place.
PYBIND11_MODULE(_zephrane, module) {
    module.doc() = "The formula library of Zephrane; use the package zephrane.";
    module.attr("__version__") = ZephraneVersion;
    // The same two constants that ShownDecimals checks against, so Python code can test a number
    // of decimals before it calls.
    module.attr("MIN_DECIMALS") = MinDecimals;
    module.attr("MAX_DECIMALS") = MaxDecimals;
    // Built once, at import, from the table of known adducts; the tuple is immutable, so Python
    // code cannot change the list that others read.
    module.attr("IONS") = IonNames();
    // Comes before the functions are added: they raise and build objects through the types loaded
    // here, which are null pointers until then.
    LoadPythonTypes();
    // Python keeps pointers into PublicCalls rather than copying its entries, so the table must
    // live as long as the functions do, which its static storage gives. The entry of nulls at its
    // end is what stops the loop over it. A result other than 0 means that a Python error is set.
    if (PyModule_AddFunctions(module.ptr(), PublicCalls) != 0) {
        throw py::error_already_set();
    }

    // The batch calls go through pybind11's dispatcher, which converts the arguments and
    // translates exceptions itself, so they need no Guarded. Its cost falls once on a whole batch,
    // not on each formula.
    module.def("weigh_rows", &WeighBatch, py::arg("formulas"), py::arg("mass") = py::none(),
               py::arg("ion") = py::none(),
               "zephrane.weights() without pandas: a float64 array, one number a row.");
    // `composition` has no default and must be passed; `mass` and `ion` may be left out, and are
    // then None.
    module.def("evaluate_rows", &EvaluateBatch, py::arg("formulas"), py::arg("composition"),
               py::arg("mass") = py::none(), py::arg("ion") = py::none(),
               "zephrane.evaluate() without pandas: (numbers, columns, error_rows, "
               "error_messages, composition).");
}
