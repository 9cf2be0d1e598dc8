#include "cli/formula_reporter.h"

#include "cli/formats/composition_lines.h"
#include "cli/formats/formula_record.h"
#include "numbers/text_cursor.h"

#include <cstring>

FormulaReporter::FormulaReporter(const CommandLine& commandLine, char decimalSymbol,
                                 StandardOutputs& outputs)
    : decimals_(commandLine.decimals), format_(commandLine.format),
      composition_(commandLine.composition),
      weightOnly_(format_ == OutputFormat::Plain && !composition_), decimalSymbol_(decimalSymbol),
      outputs_(outputs), resultText_(commandLine.raw, decimals_, decimalSymbol_),
      recordsHeld_(format_ == OutputFormat::Tsv ||
                   (format_ == OutputFormat::Json && resultText_.JsonPlain())) {}

void FormulaReporter::Start() {
    if (format_ == OutputFormat::Tsv) {
        outputs_.Results().Append(TsvHeader(composition_));
        outputs_.Results().EndLine();
    }
}

void FormulaReporter::Report(const FormulaText& formula, const FormulaPlace& place) {
    const std::string_view line = formula.text;
    if (!composition_) [[likely]] {
        // The usual line, weighed alone; the details of an error come from the evaluation
        // below, which runs it again: errors are rare, and the usual line is spared them.
        double weight = 0.0;
        if (WeighFormula(formula, weight)) {
            const bool copiable =
                line.size() <= QuickReadingMaxLength && formula.readableAfter >= QuickReadingSlack;
            if (weightOnly_ || (recordsHeld_ && copiable)) {
                // The line of the formula before is written only now: its text starts from a
                // weight known for long instead of waiting for the sum that ends an
                // evaluation, and the processor gets on with the next formula sooner (5 % of
                // the time a line and more).
                WritePending();
                Hold(line, weight);
                return;
            }
            WritePending();
            outcome_.mass = weight;
            outcome_.failed = false;
            WriteResult(line, outcome_);
            return;
        }
    }
    WritePending();
    EvaluateFormula(formula, {.composition = composition_}, outcome_);
    WriteResult(line, outcome_);
    if (outcome_.failed) {
        ReportError(place, outcome_.column, outcome_.message);
    }
}

void FormulaReporter::WritePending() {
    if (!held_) {
        return;
    }
    held_ = false;
    LineOutput& results = outputs_.Results();
    const WeightRecord record{std::string_view(heldFormula_.data(), heldLength_), heldWeight_,
                              resultText_};
    switch (format_) {
    case OutputFormat::Plain:
        // Written in place in the output: no string per formula.
        results.Commit(resultText_.Write(results.Reserve(ResultText::MaxLength), heldWeight_));
        break;
    case OutputFormat::Tsv:
        WriteTsvRow(results, record);
        break;
    case OutputFormat::Json:
        WriteJsonLine(results, record);
        break;
    }
    results.EndLine();
}

void FormulaReporter::Hold(std::string_view formula, double weight) {
    held_ = true;
    heldWeight_ = weight;
    if (format_ != OutputFormat::Plain) {
        // Copied whole (WeightRecord).
        std::memcpy(heldFormula_.data(), formula.data(), heldFormula_.size());
        heldLength_ = formula.size();
    }
}

void FormulaReporter::WriteResult(std::string_view formula, const FormulaOutcome& outcome) {
    LineOutput& results = outputs_.Results();
    const FormulaRecord record{formula, outcome, resultText_};
    switch (format_) {
    case OutputFormat::Plain:
        results.Commit(outcome.failed ? WriteText(results.Reserve(1), "?")
                                      : resultText_.Write(results.Reserve(ResultText::MaxLength),
                                                          outcome.mass));
        WriteCompositionLines(results, outcome.composition, decimals_, decimalSymbol_);
        break;
    case OutputFormat::Tsv:
        WriteTsvRows(results, record, composition_, recordScratch_);
        break;
    case OutputFormat::Json:
        WriteJsonLine(results, record, composition_, recordScratch_);
        break;
    }
    results.EndLine();
}

void FormulaReporter::ReportError(const FormulaPlace& place, std::int64_t column,
                                  std::string_view message) {
    anyFormulaFailed_ = true;
    std::string report;
    AppendDiagnostic(report, place, column, message);
    outputs_.Errors().Append(report);
    outputs_.Errors().EndLine();
}
