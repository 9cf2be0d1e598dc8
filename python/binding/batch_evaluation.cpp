/*
 * Runs a batch through one reused pack: each chunk of rows is copied in, closed and then read
 * formula by formula. ForEachChunk owns that loop and the release of the GIL, while WeighRows and
 * EvaluateRows supply what happens to a chunk, so their lambdas must not touch Python objects. A
 * result's row is the chunk's first row plus the index in the pack, which relies on Pack adding
 * one entry per row, missing ones included.
 */
#include "python/binding/batch_evaluation.h"

#include "python/binding/formula_weighing.h"

#include <algorithm>
#include <limits>

namespace py = pybind11;

namespace {

// Rows copied and then read together: a chunk's pack (about 50 kB of usual formulas) stays in
// the cache in between.
constexpr std::size_t ChunkRows = 4096;

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Calls `evaluate(first, pack)` for each chunk of `rows` in turn, the chunk's rows starting at
// row `first` of the batch. The GIL is released throughout, once: taking it back between
// chunks could wait for another thread's turn each time.
template <typename EvaluatePack> void ForEachChunk(const FormulaRows& rows, EvaluatePack evaluate) {
    const py::gil_scoped_release released;
    FormulaPack pack;
    const std::size_t count = rows.Count();
    for (std::size_t first = 0; first < count; first += ChunkRows) {
        pack.Clear();
        // The last chunk may be shorter: 10000 rows go as 4096, 4096 and 1808.
        rows.Pack(first, std::min(ChunkRows, count - first), pack);
        pack.Close();
        evaluate(first, static_cast<const FormulaPack&>(pack));
    }
}

// One push to each vector per element keeps them equally long, so one index reads across them. The
// symbols are a table instead: an element met again overwrites its own entry.
void AddComposition(std::size_t row, const std::vector<ElementShare>& composition,
                    BatchComposition& batch) {
    for (const ElementShare& share : composition) {
        batch.rows.push_back(static_cast<std::int64_t>(row));
        batch.atomicNumbers.push_back(share.AtomicNumber);
        batch.counts.push_back(share.Count);
        batch.masses.push_back(share.Mass);
        batch.fractions.push_back(share.Fraction.value_or(NotANumber));
        batch.symbols[static_cast<std::size_t>(share.AtomicNumber)] = share.Symbol;
    }
}

} // namespace

void WeighRows(const FormulaRows& rows, const MassRequest& request, double* numbers) {
    FormulaOutcome outcome;
    ForEachChunk(rows, [&](std::size_t first, const FormulaPack& pack) {
        for (std::size_t index = 0; index < pack.Size(); ++index) {
            double number = NotANumber;
            if (!pack.IsMissing(index) &&
                !WeighOrExplain(pack.Text(index), request, number, outcome)) {
                number = NotANumber;
            }
            numbers[first + index] = number;
        }
    });
}

void EvaluateRows(const FormulaRows& rows, BatchOutcomes& outcomes) {
    FormulaOutcome outcome;
    ForEachChunk(rows, [&](std::size_t first, const FormulaPack& pack) {
        for (std::size_t index = 0; index < pack.Size(); ++index) {
            const std::size_t row = first + index;
            outcomes.numbers[row] = NotANumber;
            outcomes.columns[row] = 0;
            // A missing row keeps NaN and column 0 and joins no error list, which tells it apart
            // from a failed one.
            if (pack.IsMissing(index)) {
                continue;
            }
            double number = 0.0;
            bool read = false;
            if (outcomes.withComposition) {
                // WeighOrExplain leaves no composition behind when the quick weighing succeeds, so
                // the full evaluation runs here.
                EvaluateFormula(pack.Text(index), {outcomes.request.kind, true}, outcome);
                read = !outcome.failed;
                // Worked out even after a failure; the check of read below then drops it.
                number = RequestedNumber(outcomes.request, outcome.mass);
            } else {
                read = WeighOrExplain(pack.Text(index), outcomes.request, number, outcome);
            }
            if (!read) {
                outcomes.columns[row] = outcome.column;
                outcomes.errorRows.push_back(row);
                outcomes.errorMessages.push_back(outcome.message);
                continue;
            }
            outcomes.numbers[row] = number;
            if (outcomes.withComposition) {
                AddComposition(row, outcome.composition, outcomes.composition);
            }
        }
    });
}
