/*
 * Turns Python arguments into a mass request and rows, has the rows evaluated, and hands the
 * results back as Python objects. Both entry points do their reading with the GIL held and
 * allocate the output arrays beforehand, because the evaluation writes straight into that memory
 * without the GIL. Errors and composition gather in C++ vectors meanwhile and become Python
 * objects only once the GIL is back.
 */
#include "python/binding/batch_calls.h"

#include "python/binding/batch_evaluation.h"
#include "python/binding/python_types.h"

#include <vector>

namespace py = pybind11;

namespace {

// Given no base object, pybind11 copies the values into memory the array owns, so the vector may
// be destroyed afterwards.
template <typename Value> py::array_t<Value> NumpyArray(const std::vector<Value>& values) {
    return py::array_t<Value>(static_cast<py::ssize_t>(values.size()), values.data());
}

// The symbols of the elements met, a list by atomic number (None for those not met), from
// which the Python side makes the column of symbols.
py::list SymbolsByAtomicNumber(const BatchComposition& composition) {
    py::list symbols;
    for (const std::string_view symbol : composition.symbols) {
        symbols.append(symbol.empty() ? py::object(py::none())
                                      : py::object(py::str(symbol.data(), symbol.size())));
    }
    return symbols;
}

py::dict CompositionColumns(const BatchComposition& composition) {
    py::dict columns;
    columns["row"] = NumpyArray(composition.rows);
    columns["count"] = NumpyArray(composition.counts);
    columns["mass"] = NumpyArray(composition.masses);
    columns["fraction"] = NumpyArray(composition.fractions);
    columns["atomic_number"] = NumpyArray(composition.atomicNumbers);
    columns["symbols"] = SymbolsByAtomicNumber(composition);
    return columns;
}

} // namespace

py::array_t<double> WeighBatch(py::handle formulas, py::handle mass, py::handle ion) {
    const MassRequest request = ReadMassRequest(mass, ion);
    const auto rows = ReadFormulaRows(formulas);
    py::array_t<double> numbers(static_cast<py::ssize_t>(rows->Count()));
    WeighRows(*rows, request, numbers.mutable_data());
    return numbers;
}

py::tuple EvaluateBatch(py::handle formulas, bool composition, py::handle mass, py::handle ion) {
    // The request is read first, so whatever it raises comes before the rows are walked.
    const MassRequest request = ReadMassRequest(mass, ion);
    const auto rows = ReadFormulaRows(formulas);
    const auto count = static_cast<py::ssize_t>(rows->Count());
    py::array_t<double> numbers(count);
    py::array_t<std::int64_t> columns(count);
    BatchOutcomes outcomes(request, numbers.mutable_data(), columns.mutable_data(), composition);
    EvaluateRows(*rows, outcomes);

    // The failed rows were kept as size_t; the copy gives their array the same int64 type as the
    // composition's rows.
    std::vector<std::int64_t> errorRows(outcomes.errorRows.begin(), outcomes.errorRows.end());
    py::list messages;
    for (const std::string& message : outcomes.errorMessages) {
        messages.append(MessageText(message));
    }
    const py::object compositionColumns =
        composition ? py::object(CompositionColumns(outcomes.composition)) : py::none();
    return py::make_tuple(numbers, columns, NumpyArray(errorRows), messages, compositionColumns);
}
