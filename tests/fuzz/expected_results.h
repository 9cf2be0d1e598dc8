// What zephrane-cli must report for each line of an input, worked out line by line with
// CalculateComposition and the documented rules of its input: lines end at LF or CR LF, a
// last line without LF counts, a UTF-8 byte-order mark is skipped, a NUL inside a line is an
// error at its column unless the text before it has an error further left, and input in
// UTF-16 or UTF-32 is not read at all.
#pragma once

#include "formula/composition.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ExpectedFormula {
    std::string line; // as the formula's record shows it: without line end and mark
    std::uint64_t lineNumber = 0;
    bool failed = false;
    double weight = 0.0;
    std::string message; // "Reason: ...!"
    std::int64_t column = 0;
    std::int64_t lastColumn = 0;           // the column one past the line's last character
    std::vector<ElementShare> composition; // empty after an error
};

struct ExpectedInput {
    bool wideEncoding = false;
    std::vector<ExpectedFormula> formulas;
    bool AnyFailed() const;
};

ExpectedInput ExpectedResults(std::string_view input);

// The lines of `input` without their line ends.
std::vector<std::string_view> InputLines(std::string_view input);
