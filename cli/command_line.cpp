/*
 * Goes through the arguments once from left to right, sorting them into formulas and options, and
 * returns at the first --help, --version or error. An error result is built afresh, so options and
 * formulas read before it are dropped. The formulas are kept as pointers taken from argv, so their
 * texts must outlive the result.
 */
#include "cli/command_line.h"

#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace {

// The error text for --decimals spells out this range and must change with it.
constexpr int MinDecimals = 2;
constexpr int MaxDecimals = 5;

CommandLine UsageError(std::initializer_list<std::string_view> messageParts) {
    CommandLine result;
    result.action = CommandAction::UsageError;
    for (const std::string_view part : messageParts) {
        result.usageError.append(part);
    }
    return result;
}

// from_chars skips no blanks, takes no plus sign and stops at the first character that does not
// fit: "3x" leaves `end` short of the text's end and is refused, as are an empty text and an
// overflowing number.
std::optional<int> ParseDecimals(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < MinDecimals ||
        value > MaxDecimals) {
        return std::nullopt;
    }
    return value;
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // A lone "-" is an operand by convention; here it is a (bad) formula.
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            result.formulas.push_back(argv[index]);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--decimals=3" splits at 10 into the name "--decimals" and the value "3". Without a "="
        // `equals` is npos, and substr takes the whole argument as the name.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        const std::string_view name = argument.substr(0, equals);
        const bool hasInlineValue = equals != argument.npos;

        if (name == "--help" || name == "--version" || name == "--raw") {
            if (hasInlineValue) {
                return UsageError({"option '", name, "' takes no value"});
            }
            if (name == "--help") {
                result.action = CommandAction::ShowHelp;
                return result;
            }
            if (name == "--version") {
                result.action = CommandAction::ShowVersion;
                return result;
            }
            result.raw = true;
        } else if (name == "--decimals") {
            if (!hasInlineValue && index + 1 == argc) {
                return UsageError({"option '", name, "' needs a value"});
            }
            // The next argument is the value whatever it looks like: "--decimals --raw" is an
            // error about '--raw'.
            const std::string_view value =
                hasInlineValue ? argument.substr(equals + 1) : std::string_view(argv[++index]);
            const std::optional<int> decimals = ParseDecimals(value);
            if (!decimals) {
                return UsageError({"option '", name, "' takes 2, 3, 4 or 5, not '", value, "'"});
            }
            result.decimals = *decimals;
        } else {
            return UsageError({"unknown option '", name, "'"});
        }
    }
    return result;
}
