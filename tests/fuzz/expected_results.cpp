/*
 * Builds the answers that output is compared with: ExpectedResults cuts the input with InputLines
 * and passes each line to Expect. The evaluation leaves its message in the shared ScanState, so
 * Expect copies it before the next line is evaluated.
 */
#include "tests/fuzz/expected_results.h"

#include "cli/io/text_encoding.h"
#include "formula/error_column.h"
#include "formula/scanner.h"
#include "tests/reference_evaluator.h"

#include <algorithm>

namespace {

using namespace std::string_literals;

// What the evaluator says of a character that cannot start a term, for the NUL.
const std::string NulMessage = "Reason: Atomic number for  \0 not found!"s;

ExpectedFormula Expect(std::string_view line, std::uint64_t lineNumber) {
    ExpectedFormula expected;
    expected.line = std::string(line);
    expected.lineNumber = lineNumber;
    expected.lastColumn = ReferenceColumn(line, line.size());
    std::int32_t errorCode = 0;
    // c_str() makes the evaluation end at the first NUL, so the text after one has no effect here.
    CalculateComposition(expected.line.c_str(), expected.weight, errorCode, expected.composition);
    expected.failed = errorCode != 0;
    if (expected.failed) {
        expected.message = ScanState.ErrorText;
        expected.column = ErrorColumn(line);
    }
    const std::size_t nul = line.find('\0');
    if (nul != line.npos) {
        const std::int64_t nulColumn = ReferenceColumn(line, nul);
        // At equal columns the NUL wins: "(H" before a NUL fails only because the text seems to
        // end there, and that message must give way.
        if (!expected.failed || expected.column >= nulColumn) {
            expected.failed = true;
            expected.message = NulMessage;
            expected.column = nulColumn;
            expected.composition.clear();
        }
    }
    return expected;
}

} // namespace

bool ExpectedInput::AnyFailed() const {
    return std::ranges::any_of(formulas, [](const ExpectedFormula& f) { return f.failed; });
}

std::vector<std::string_view> InputLines(std::string_view input) {
    std::vector<std::string_view> lines;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        std::string_view line = input.substr(0, end);
        // A CR counts as part of the line end only before an LF; a last line "H2O\r" keeps it.
        if (end < input.size() && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // Without an LF, end + 1 would exceed the size, which remove_prefix does not allow. "H\n"
        // leaves nothing, so no empty line follows.
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return lines;
}

ExpectedInput ExpectedResults(std::string_view input) {
    ExpectedInput expected;
    std::vector<std::string_view> lines = InputLines(input);
    if (!lines.empty()) {
        if (WideEncodingOf(lines.front())) {
            expected.wideEncoding = true;
            return expected;
        }
        // An input of the mark alone still yields one formula, with an empty line.
        if (lines.front().starts_with("\xEF\xBB\xBF")) {
            lines.front().remove_prefix(3);
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        expected.formulas.push_back(Expect(lines[i], i + 1));
    }
    return expected;
}
