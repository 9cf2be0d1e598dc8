/*
 * Computes the numbers and texts for one formula at a time. Each formula is packed into scratch
 * space that belongs to the thread, weighed or evaluated there, and either yields its result or
 * has its reason raised as FormulaError. Since the next call on the same thread overwrites that
 * space, a result that refers to it must be used before then. The number texts share one path,
 * WeightTextOf, whether the weight comes from a formula or from the caller.
 */
#include "python/binding/single_formula.h"

#include "numbers/decimal_symbol.h"
#include "numbers/decimals.h"
#include "numbers/weight_text.h"
#include "python/binding/formula_rows.h"
#include "python/binding/formula_weighing.h"
#include "python/binding/python_types.h"

#include <string>

namespace py = pybind11;

namespace {

// What a call keeps from one formula to the next, so that a formula costs no allocation. Calls
// hold the GIL, but a thread of its own keeps them apart all the same.
struct Scratch {
    FormulaPack pack;
    FormulaOutcome outcome;
};
thread_local Scratch ThreadScratch;

// `formula` copied where the library reads it the quick way.
FormulaText PackedFormula(py::handle formula, FormulaPack& pack) {
    // Clearing first drops the last call's formula, so the new one is entry 0, the one returned
    // below.
    pack.Clear();
    if (!PackFormula(formula.ptr(), pack)) {
        throw py::type_error(std::string("a formula is a str or bytes, not ") +
                             Py_TYPE(formula.ptr())->tp_name);
    }
    pack.Close();
    return pack.Text(0);
}

int ShownDecimals(int decimals) {
    // Both bounds are allowed: with 2 to 5, 5 passes and 6 raises.
    if (decimals < MinDecimals || decimals > MaxDecimals) {
        throw py::value_error("decimals must be " + std::to_string(MinDecimals) + " to " +
                              std::to_string(MaxDecimals) + ", not " + std::to_string(decimals));
    }
    return decimals;
}

char DecimalSymbol(py::handle symbol) {
    // Null means that the argument was left out. None is an object, so it goes on to the
    // ValueError.
    if (!symbol) {
        return '.';
    }
    if (py::isinstance<py::str>(symbol)) {
        const auto text = symbol.cast<std::string>();
        // The size counts UTF-8 bytes, so one character outside ASCII has at least two and fails.
        // The bounds shut out the space, the control characters and DEL.
        if (text.size() == 1 && text[0] > ' ' && text[0] < '\x7f') {
            return text[0];
        }
    }
    throw py::value_error("decimal_symbol must be one printable ASCII character, such as '.' "
                          "or ','");
}

py::str WeightTextOf(double weight, int decimals, char decimalSymbol) {
    char text[MaxWeightTextLength];
    const char* const end = FormatWeightTo(text, weight, decimals, decimalSymbol);
    // The length comes from the end pointer, so no terminator is needed, and the str copies the
    // text out of the local buffer.
    return {text, static_cast<std::size_t>(end - text)};
}

// What `request` asks of `formula`; raises FormulaError where the formula has none.
double RequestedMass(py::handle formula, const MassRequest& request) {
    Scratch& scratch = ThreadScratch;
    double number = 0.0;
    // On false, the reason is in scratch.outcome, which becomes the FormulaError; `number` is
    // returned only on success.
    if (!WeighOrExplain(PackedFormula(formula, scratch.pack), request, number, scratch.outcome)) {
        RaiseFormulaError(scratch.outcome, formula);
    }
    return number;
}

} // namespace

double Weight(py::handle formula) {
    // The empty braces are a default MassRequest: the average mass, no ion.
    return RequestedMass(formula, {});
}

double MonoisotopicMass(py::handle formula) {
    return RequestedMass(formula, {MassKind::Monoisotopic, std::nullopt});
}

py::int_ NominalMass(py::handle formula) {
    // A sum of whole mass numbers: exact as a double up to 2^53, a whole number beyond.
    PyObject* const mass =
        PyLong_FromDouble(RequestedMass(formula, {MassKind::Nominal, std::nullopt}));
    // A double that is infinite or not a number has no int; Python has then set the error that is
    // thrown here.
    if (mass == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::int_>(mass);
}

double MassToCharge(py::handle formula, py::handle ion) {
    // ReadMassRequest takes None for "no ion" and would answer with the average weight, so None
    // has to be stopped first.
    if (ion.is_none()) {
        throw py::type_error("mz() needs an ion, such as '[M+H]+', not None");
    }
    return RequestedMass(formula, ReadMassRequest(py::none(), ion));
}

const FormulaOutcome& EvaluateWithComposition(py::handle formula, MassKind kind) {
    Scratch& scratch = ThreadScratch;
    EvaluateFormula(PackedFormula(formula, scratch.pack), {kind, true}, scratch.outcome);
    if (scratch.outcome.failed) {
        RaiseFormulaError(scratch.outcome, formula);
    }
    return scratch.outcome;
}

py::str WeightText(py::handle formula, int decimals, py::handle decimalSymbol) {
    // The options are checked before the formula is read: a call with 9 decimals and a bad formula
    // raises ValueError, not FormulaError.
    const int shown = ShownDecimals(decimals);
    const char symbol = DecimalSymbol(decimalSymbol);
    return WeightTextOf(Weight(formula), shown, symbol);
}

py::list Composition(py::handle formula) {
    py::list shares;
    for (const ElementShare& share :
         EvaluateWithComposition(formula, MassKind::Average).composition) {
        // The loop reads the thread's outcome in place, so nothing in its body may evaluate
        // another formula on this thread.
        shares.append(MakeElementShare(share));
    }
    return shares;
}

py::str FormatWeightText(double weight, int decimals, py::handle decimalSymbol) {
    return WeightTextOf(weight, ShownDecimals(decimals), DecimalSymbol(decimalSymbol));
}

py::str UserDecimalSymbol() {
    const char symbol = ReadUserDecimalSymbol();
    // A single char has no terminator, so the length is given.
    return {&symbol, 1};
}
