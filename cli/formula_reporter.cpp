#include "cli/formula_reporter.h"

#include "cli/help_text.h"
#include "cli/raw_weight_text.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "formula/weight_text.h"

#include <charconv>

FormulaReporter::FormulaReporter(const CommandLine& commandLine, char decimalSymbol,
                                 StandardOutputs& outputs)
    : decimals_(commandLine.decimals), raw_(commandLine.raw), decimalSymbol_(decimalSymbol),
      outputs_(outputs) {}

void FormulaReporter::Report(const char* formula) {
    ++formulaNumber_;
    double weight = 0.0;
    std::int32_t errorCode = 0;
    CalculateWeight(formula, weight, errorCode);

    LineOutput& results = outputs_.Results();
    if (errorCode == 0) {
        if (raw_) {
            results.Append(RawWeightText(weight));
        } else {
            // Written in place in the output: no string per formula.
            char* const text = results.Reserve(MaxWeightTextLength);
            results.Commit(FormatWeightTo(text, weight, decimals_, decimalSymbol_));
        }
        results.EndLine();
        return;
    }
    anyFormulaFailed_ = true;
    results.Append("?");
    results.EndLine();

    char number[24];
    const auto numberEnd = std::to_chars(number, number + sizeof number, formulaNumber_).ptr;
    LineOutput& errors = outputs_.Errors();
    errors.Append(ProgramName);
    errors.Append(": formula ");
    errors.Append(std::string_view(number, static_cast<std::size_t>(numberEnd - number)));
    errors.Append(": ");
    errors.Append(ScanState.ErrorText);
    errors.EndLine();
}
