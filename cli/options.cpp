/*
 * Turns the argument list into a CommandLine in one pass from left to right. Each argument is an
 * operand, a switch or an option with a value; the value is parsed strictly and stored at once, so
 * a repeated option overwrites its earlier value, while ions and inputs accumulate. The first
 * error abandons the pass and returns a fresh result holding only the message. Names are
 * recognised in two places, the predicates and the branches of ParseCommandLine, which must be
 * kept in step.
 */
#include "cli/options.h"

#include "numbers/decimals.h"

#include <charconv>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Starts from an empty CommandLine, so nothing parsed before the error reaches the caller. Quoted
// arguments go in byte for byte; main escapes them when it prints the message.
CommandLine UsageError(std::initializer_list<std::string_view> messageParts) {
    CommandLine result;
    result.action = CommandAction::UsageError;
    for (const std::string_view part : messageParts) {
        result.usageError.append(part);
    }
    return result;
}

// The whole of `text` as a number from `low` to `high`.
std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading must stop exactly at the end, so "3x" is refused; an empty text and a number too
    // large for int fail in std::from_chars itself.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The whole of `text` as a finite number with a full stop for decimal point ("0.001",
// "1e-3"), whatever the locale, from `low` to `high`; `low` itself only when `lowIncluded`.
std::optional<double> ParseDecimal(std::string_view text, double low, bool lowIncluded,
                                   double high) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Also refuses "inf" and "nan", which std::from_chars reads.
    if (error != std::errc() || end != text.data() + text.size() || !(value <= high) ||
        !(lowIncluded ? value >= low : value > low)) {
        return std::nullopt;
    }
    // -0 as 0.
    return value + 0.0;
}

// The value that `text` names among `names`, or nothing.
template <class Value>
std::optional<Value> ParseName(std::string_view text,
                               std::initializer_list<std::pair<std::string_view, Value>> names) {
    for (const auto& [name, value] : names) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<OutputFormat> ParseFormat(std::string_view text) {
    return ParseName<OutputFormat>(
        text,
        {{"plain", OutputFormat::Plain}, {"tsv", OutputFormat::Tsv}, {"json", OutputFormat::Json}});
}

std::optional<MassKind> ParseMassKind(std::string_view text) {
    return ParseName<MassKind>(text, {{"average", MassKind::Average},
                                      {"monoisotopic", MassKind::Monoisotopic},
                                      {"nominal", MassKind::Nominal}});
}

// The names of the known ions, as a usage error lists them: "[M]+, [M+H]+, ... or [M+Cl]-".
std::string KnownAdductNames() {
    std::string names;
    const std::span<const Adduct> adducts = KnownAdducts();
    for (std::size_t index = 0; index < adducts.size(); ++index) {
        if (index > 0) {
            // The last name is joined by "or": three names A, B and C give "A, B or C".
            names += index + 1 == adducts.size() ? " or " : ", ";
        }
        names += adducts[index].name;
    }
    return names;
}

// Adds `adduct` to `ions` unless it is there already: a record names each ion once.
void AddIon(std::vector<Adduct>& ions, const Adduct& adduct) {
    for (const Adduct& ion : ions) {
        // Compared by name, so asking for [M+H]+, [M+Na]+ and [M+H]+ again leaves two ions, in the
        // order first given.
        if (ion.name == adduct.name) {
            return;
        }
    }
    ions.push_back(adduct);
}

bool IsSwitch(std::string_view name) {
    return name == "--help" || name == "--version" || name == "--raw" || name == "--composition" ||
           name == "--pattern";
}

// A name listed here also needs its own branch in ParseCommandLine, since the last branch there
// takes whatever is left as a file.
bool TakesValue(std::string_view name) {
    return name == "--decimals" || name == "--format" || name == "--jobs" || name == "-j" ||
           name == "--file" || name == "-f" || name == "--mass" || name == "--ion" ||
           name == "--threshold" || name == "--coverage" || name == "--resolving-power";
}

// Whether `name` chooses the peaks of the isotope pattern; a single choice, as a threshold
// and a coverage would each leave out peaks the other keeps.
bool ChoosesPeaks(std::string_view name) {
    return name == "--threshold" || name == "--coverage";
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    bool optionsEnded = false;
    // The first of --threshold and --coverage given, if any.
    std::string_view peakChoice;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // A lone "-" is an operand by convention; here it is a (bad) formula.
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            // The input keeps a pointer into argv, not a copy, so the argument strings must
            // outlive the result.
            result.inputs.push_back({FormulaInput::Kind::Argument, argv[index], index});
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options are split at "=", and at the first one, so a value may itself contain
        // "=". "--decimals=3" has it at offset 10: the name is the first 10 characters and the
        // value starts at 11. "-j=4" stays whole and is an unknown option.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        // Without "=", `equals` is npos and the name is the whole argument.
        const std::string_view name = argument.substr(0, equals);
        const bool hasInlineValue = equals != argument.npos;

        if (IsSwitch(name)) {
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
            if (name == "--raw") {
                result.raw = true;
            } else if (name == "--pattern") {
                result.pattern = true;
            } else {
                // What remains of the IsSwitch names is --composition; a new switch needs a branch
                // before this one.
                result.composition = true;
            }
            continue;
        }
        if (!TakesValue(name)) {
            return UsageError({"unknown option '", name, "'"});
        }
        // Must come before the value is fetched, which would otherwise step past the last
        // argument.
        if (!hasInlineValue && index + 1 == argc) {
            return UsageError({"option '", name, "' needs a value"});
        }
        // The following argument is taken whatever it looks like: "--jobs --raw" tries "--raw" as
        // the number of threads and fails. An inline value may be empty, as in "--jobs=".
        const char* const value = hasInlineValue ? argv[index] + equals + 1 : argv[++index];
        if (ChoosesPeaks(name)) {
            // Giving the same option twice is allowed and the later value counts; only a mix of
            // the two is refused.
            if (!peakChoice.empty() && peakChoice != name) {
                return UsageError(
                    {"options '", peakChoice, "' and '", name, "' exclude each other: give one"});
            }
            peakChoice = name;
        }
        if (name == "--decimals") {
            const std::optional<int> decimals = ParseNumber(value, MinDecimals, MaxDecimals);
            if (!decimals) {
                // The message spells out the range, so it must change along with MinDecimals and
                // MaxDecimals.
                return UsageError({"option '", name, "' takes 2, 3, 4 or 5, not '", value, "'"});
            }
            result.decimals = *decimals;
        } else if (name == "--format") {
            const std::optional<OutputFormat> format = ParseFormat(value);
            if (!format) {
                return UsageError(
                    {"option '", name, "' takes plain, tsv or json, not '", value, "'"});
            }
            result.format = *format;
        } else if (name == "--jobs" || name == "-j") {
            const std::optional<int> jobs = ParseNumber(value, 1, MaxJobs);
            if (!jobs) {
                return UsageError({"option '", name, "' takes a number of threads from 1 to ",
                                   std::to_string(MaxJobs), ", not '", value, "'"});
            }
            result.jobs = *jobs;
        } else if (name == "--mass") {
            const std::optional<MassKind> mass = ParseMassKind(value);
            if (!mass) {
                return UsageError({"option '", name,
                                   "' takes average, monoisotopic or nominal, not '", value, "'"});
            }
            result.mass = *mass;
        } else if (name == "--ion") {
            const std::optional<Adduct> adduct = FindAdduct(value);
            if (!adduct) {
                return UsageError(
                    {"option '", name, "' takes ", KnownAdductNames(), ", not '", value, "'"});
            }
            AddIon(result.ions, *adduct);
        } else if (name == "--threshold") {
            // Here 0 is a valid limit, while --coverage refuses it: a pattern covering no
            // probability would have no peaks to show.
            const std::optional<double> threshold = ParseDecimal(value, 0.0, true, 1.0);
            if (!threshold) {
                return UsageError({"option '", name,
                                   "' takes a fraction of the tallest peak from 0 to 1, not '",
                                   value, "'"});
            }
            result.pattern = true;
            result.patternOptions.relativeThreshold = *threshold;
        } else if (name == "--coverage") {
            const std::optional<double> coverage = ParseDecimal(value, 0.0, false, 1.0);
            if (!coverage) {
                return UsageError({"option '", name,
                                   "' takes a probability above 0 and at most 1, not '", value,
                                   "'"});
            }
            result.pattern = true;
            result.patternOptions.coverage = *coverage;
        } else if (name == "--resolving-power") {
            const std::optional<double> resolvingPower =
                ParseDecimal(value, 0.0, true, std::numeric_limits<double>::max());
            // The largest double as upper bound leaves every finite value allowed and still
            // refuses "inf".
            if (!resolvingPower) {
                return UsageError(
                    {"option '", name, "' takes 0 or a positive number, not '", value, "'"});
            }
            result.pattern = true;
            result.patternOptions.resolvingPower = *resolvingPower;
        } else {
            // Only --file and -f get this far. `index` already stands on the value when that was a
            // separate argument: in "-f a.txt" at the start of the line the number kept is 2, but
            // for "--file=a.txt" it is 1.
            result.inputs.push_back({FormulaInput::Kind::File, value, index});
        }
    }
    return result;
}
