/*
 * Builds the one-line report of a formula error and the source name that goes into it; a file name
 * is escaped when the name is made, the message when it is appended.
 */
#include "cli/formats/diagnostic.h"

#include "cli/formats/escaped_text.h"
#include "cli/help_text.h"

std::string SourceName(const FormulaInput& input) {
    if (input.kind == FormulaInput::Kind::Argument) {
        return "argument " + std::to_string(input.argumentNumber);
    }
    // Arguments have returned above, so a formula argument "-" is still named by its number.
    if (std::string_view(input.text) == "-") {
        return std::string(StandardInputName);
    }
    return Escaped(input.text);
}

void AppendDiagnostic(std::string& out, const FormulaPlace& place, std::int64_t column,
                      std::string_view message) {
    out.append(ProgramName);
    out.push_back(':');
    out.append(place.source);
    out.push_back(':');
    out.append(std::to_string(place.line));
    out.push_back(':');
    out.append(std::to_string(column));
    out.append(": ");
    AppendEscaped(out, message);
}
