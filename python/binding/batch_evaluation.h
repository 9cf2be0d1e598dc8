// A batch of formulas evaluated a chunk at a time: the rows of a chunk copied into a pack, then
// read by the library, all with the GIL released, so that other Python threads, another batch
// among them, run meanwhile.
#pragma once

#include "python/binding/formula_rows.h"
#include "python/binding/mass_request.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Sets `numbers[row]` for every row: what `request` asks of the formula (its weight, an exact
// mass or an ion's m/z), or NaN for a formula that cannot be read or lacks that mass, and for
// a missing row.
void WeighRows(const FormulaRows& rows, const MassRequest& request, double* numbers);

// The compositions of a batch, one entry per element of each row that reads, in the rows'
// order and each row's in Hill order.
struct BatchComposition {
    std::vector<std::int64_t> rows;
    std::vector<std::int32_t> atomicNumbers;
    std::vector<double> counts;
    // Of the kind of mass asked for.
    std::vector<double> masses;
    // NaN when the row's mass is 0.
    std::vector<double> fractions;
    // The symbols met, by atomic number.
    std::array<std::string_view, 256> symbols{};
};

// Everything WeighRows gives and why a row failed; the composition on request.
struct BatchOutcomes {
    BatchOutcomes(const MassRequest& asked, double* numbersOut, std::int64_t* columnsOut,
                  bool withElements)
        : request(asked), numbers(numbersOut), columns(columnsOut), withComposition(withElements) {}

    MassRequest request;
    // One per row, the caller's: what WeighRows gives; the error's column or 0.
    double* numbers;
    std::int64_t* columns;
    // The rows that failed, with the library's messages.
    std::vector<std::size_t> errorRows;
    std::vector<std::string> errorMessages;
    bool withComposition;
    BatchComposition composition;
};

void EvaluateRows(const FormulaRows& rows, BatchOutcomes& outcomes);
