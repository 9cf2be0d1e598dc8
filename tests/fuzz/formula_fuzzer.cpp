// Feeds arbitrary bytes to the evaluator and the weight text and stops the run at the
// first broken promise, printing which one and what was seen. libFuzzer then saves the
// input that broke it.

#include "formula/grammar.h"
#include "formula/scanner.h"
#include "numbers/weight_text.h"
#include "tests/fuzz/broken_promise.h"
#include "tests/fuzz/message_forms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Outcome {
    double weight = 0.0;
    std::int32_t errorCode = 0;
    std::string errorText;
    std::int64_t position = 0;
};

Outcome Evaluate(const std::string& formula) {
    Outcome outcome;
    CalculateWeight(formula.c_str(), outcome.weight, outcome.errorCode);
    outcome.errorText = ScanState.ErrorText;
    outcome.position = ScanState.Position;
    return outcome;
}

// Stops the run with a report when the promise does not hold.
void Require(bool holds, const char* promise, const Outcome& outcome, std::string_view text = {}) {
    if (holds) {
        return;
    }
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "  error code: %d\n  weight: %.17g (%a)\n",
                  static_cast<int>(outcome.errorCode), outcome.weight, outcome.weight);
    BreakPromise(promise, numbers + ("  ErrorText: \"" + Printable(outcome.errorText) +
                                     "\"\n  position: " + std::to_string(outcome.position) +
                                     "\n  weight text: \"" + Printable(text) + "\""));
}

// The formula as the evaluator reads it: up to its first NUL, without its leading blanks.
std::string_view EvaluatedText(const std::string& formula) {
    std::string_view text(formula.c_str());
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

void CheckEvaluation(const std::string& formula, const Outcome& outcome) {
    Require(outcome.errorCode == 0 || outcome.errorCode == 1, "error code is 0 or 1", outcome);
    Require(outcome.errorText.empty() == (outcome.errorCode == 0),
            "ErrorText is empty exactly when the error code is 0", outcome);
    Require(outcome.errorText.find('\0') == std::string::npos, "message holds no NUL", outcome);
    if (outcome.errorCode == 0) {
        // Not a number is allowed: a group of weight 0 times an infinite count.
        Require(std::isnan(outcome.weight) || !std::signbit(outcome.weight),
                "weight without error is not negative", outcome);
    } else {
        const ErrorSite site{EvaluatedText(formula), outcome.position};
        Require(IsKnownErrorText(outcome.errorText, site),
                "message has a known form and quotes the character where evaluation stopped",
                outcome);
    }
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Optional minus, integer digits, the full stop, exactly `decimals` digits.
bool HasExactlyDecimals(std::string_view text, int decimals) {
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const std::size_t stop = text.find('.');
    return stop != std::string_view::npos && IsDigits(text.substr(0, stop)) &&
           IsDigits(text.substr(stop + 1)) &&
           text.size() - stop - 1 == static_cast<std::size_t>(decimals);
}

// The text's value is within half a unit of the last place worked out: 10^-decimals, or
// coarser where the 15 significant digits end before the last decimal.
bool IsRoundedWeight(const std::string& text, double weight, int decimals) {
    const std::size_t integerEnd = text.find('.');
    const bool belowOne = text.starts_with("0.") || text.starts_with("-0.");
    const auto integerDigits = static_cast<int>(belowOne ? 0 : integerEnd - text.starts_with('-'));
    const int placesWorkedOut = std::min(decimals, 15 - integerDigits);
    const double halfUnit = 0.5 * std::pow(10.0, -placesWorkedOut);
    const double value = std::strtod(text.c_str(), nullptr);
    return std::fabs(value - weight) <= halfUnit * (1.0 + 1e-9) + std::fabs(weight) * 0x1p-50;
}

void CheckWeightText(const Outcome& outcome, int decimals) {
    const double weight = outcome.weight;
    const std::string text = FormatWeight(weight, decimals, '.');
    if (std::isnan(weight)) {
        Require(text == "NaN", "not a number gives NaN", outcome, text);
    } else if (std::isinf(weight)) {
        Require(text == (weight > 0 ? "Inf" : "-Inf"), "infinity gives Inf", outcome, text);
    } else if (std::fabs(weight) < 1e15) {
        Require(HasExactlyDecimals(text, decimals),
                "text of a finite weight below 10^15 has exactly the chosen decimals", outcome,
                text);
        Require(IsRoundedWeight(text, weight, decimals),
                "text is the weight rounded at its last place", outcome, text);
    }
    std::string withComma = text;
    std::replace(withComma.begin(), withComma.end(), '.', ',');
    Require(FormatWeight(weight, decimals, ',') == withComma,
            "the decimal symbol only replaces the full stop", outcome, text);
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
    return std::bit_cast<std::uint64_t>(a.weight) == std::bit_cast<std::uint64_t>(b.weight) &&
           a.errorCode == b.errorCode && a.errorText == b.errorText && a.position == b.position;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The evaluator reads up to the first NUL; the bytes after it must not matter.
    const std::string formula(reinterpret_cast<const char*>(data), size);
    const Outcome first = Evaluate(formula);
    CheckEvaluation(formula, first);
    for (int decimals = 2; decimals <= 5; ++decimals) {
        CheckWeightText(first, decimals);
    }
    const Outcome second = Evaluate(formula);
    Require(SameOutcome(first, second), "a second evaluation gives the same bits", second);
    return 0;
}
