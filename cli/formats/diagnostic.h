// Error reports on standard error, in the GNU form for non-interactive programs:
//   zephrane-cli:SOURCE:LINE:COLUMN: MESSAGE
#pragma once

#include "cli/options.h"

#include <cstdint>
#include <string>
#include <string_view>

// Where a formula came from: its source, already escaped, and its line in it (from 1).
struct FormulaPlace {
    std::string_view source;
    std::uint64_t line;
};

// The source of formulas read from `input`, as reports name it: "standard input" for "-",
// "argument N" for a formula argument, otherwise the file name, escaped.
std::string SourceName(const FormulaInput& input);
// The source of formulas read from standard input when no input is named.
inline constexpr std::string_view StandardInputName = "standard input";

// Appends the report of an error at `column` of the formula at `place`, `message` escaped
// (it quotes the character where the evaluation stopped), without a line end.
void AppendDiagnostic(std::string& out, const FormulaPlace& place, std::int64_t column,
                      std::string_view message);
