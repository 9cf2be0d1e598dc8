// A batch of formulas evaluated a chunk at a time: the rows of a chunk copied into a pack, then
// read by the library, all with the GIL released, so that other Python threads, another batch
// among them, run meanwhile.
#pragma once

#include "python/binding/formula_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Sets `weights[row]` for every row: the formula's weight, or NaN for a formula that cannot be
// read and for a missing row.
void WeighRows(const FormulaRows& rows, double* weights);

// The compositions of a batch, one entry per element of each row that reads, in the rows'
// order and each row's in Hill order.
struct BatchComposition {
    std::vector<std::int64_t> rows;
    std::vector<std::int32_t> atomicNumbers;
    std::vector<double> counts;
    std::vector<double> masses;
    // NaN when the row's weight is 0.
    std::vector<double> fractions;
    // The symbols met, by atomic number.
    std::array<std::string_view, 256> symbols{};
};

// Everything WeighRows gives and why a row failed; the composition on request.
struct BatchOutcomes {
    explicit BatchOutcomes(double* weightsOut, std::int64_t* columnsOut, bool withElements)
        : weights(weightsOut), columns(columnsOut), withComposition(withElements) {}

    // One per row, the caller's: the weight or NaN; the error's column or 0.
    double* weights;
    std::int64_t* columns;
    // The rows that failed, with the library's messages.
    std::vector<std::size_t> errorRows;
    std::vector<std::string> errorMessages;
    bool withComposition;
    BatchComposition composition;
};

void EvaluateRows(const FormulaRows& rows, BatchOutcomes& outcomes);
