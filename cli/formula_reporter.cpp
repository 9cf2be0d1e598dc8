#include "cli/formula_reporter.h"

#include "cli/formats/composition_lines.h"
#include "cli/formats/formula_record.h"
#include "cli/formats/pattern_lines.h"
#include "numbers/text_cursor.h"

#include <cstring>
#include <span>

namespace {

// The first line of a result in the plain format, without its line end: the mass's text and
// a tab and the text of each ion's m/z; "?" for each after an error. Written in place in the
// output: no string per formula.
[[gnu::always_inline]] inline void WritePlainMasses(LineOutput& out, double mass,
                                                    std::span<const double> massesToCharge,
                                                    const ResultText& resultText, bool failed) {
    char* cursor = out.Reserve(ResultText::MaxLength + TabSeparatedLength(massesToCharge.size()));
    cursor = failed ? WriteText(cursor, "?") : resultText.Write(cursor, mass);
    if (!massesToCharge.empty()) [[unlikely]] {
        cursor = WriteTabSeparated(cursor, massesToCharge, resultText, failed);
    }
    out.Commit(cursor);
}

} // namespace

FormulaReporter::FormulaReporter(const CommandLine& commandLine, char decimalSymbol,
                                 StandardOutputs& outputs)
    : decimals_(commandLine.decimals), format_(commandLine.format),
      composition_(commandLine.composition), massKind_(commandLine.mass),
      masses_(commandLine.mass, commandLine.ions), ionsAsked_(!commandLine.ions.empty()),
      patternAsked_(commandLine.pattern), patterns_(commandLine.patternOptions, masses_.Ions()),
      weighedAlone_(!composition_ && !patternAsked_ &&
                    (!ionsAsked_ || massKind_ == MassKind::Monoisotopic)),
      weightOnly_(format_ == OutputFormat::Plain && !composition_), decimalSymbol_(decimalSymbol),
      outputs_(outputs), resultText_(commandLine.raw, decimals_, decimalSymbol_),
      recordsHeld_(format_ == OutputFormat::Tsv ||
                   (format_ == OutputFormat::Json && resultText_.JsonPlain())) {}

void FormulaReporter::Start() {
    if (format_ == OutputFormat::Tsv) {
        outputs_.Results().Append(TsvHeader(masses_, composition_, patternAsked_));
        outputs_.Results().EndLine();
    }
}

void FormulaReporter::Report(const FormulaText& formula, const FormulaPlace& place) {
    const std::string_view line = formula.text;
    if (weighedAlone_) [[likely]] {
        // The usual line, weighed alone; the details of an error come from the evaluation
        // below, which runs it again: errors are rare, and the usual line is spared them.
        double mass = 0.0;
        if (WeighFormula(formula, massKind_, mass)) {
            const bool copiable =
                line.size() <= QuickReadingMaxLength && formula.readableAfter >= QuickReadingSlack;
            if (weightOnly_ || (recordsHeld_ && copiable)) {
                // The line of the formula before is written only now: its text starts from a
                // mass known for long instead of waiting for the sum that ends an
                // evaluation, and the processor gets on with the next formula sooner (5 % of
                // the time a line and more).
                WritePending();
                Hold(line, mass);
                return;
            }
            WritePending();
            outcome_.mass = mass;
            outcome_.failed = false;
            // With ions, the mass weighed alone is the monoisotopic one.
            WriteResult(line, outcome_, mass);
            return;
        }
    }
    WritePending();
    const double monoisotopicMass = Evaluate(formula);
    WriteResult(line, outcome_, monoisotopicMass);
    if (outcome_.failed) {
        ReportError(place, outcome_.column, outcome_.message);
    }
}

double FormulaReporter::Evaluate(const FormulaText& formula) {
    // The pattern is worked out from the composition's counts, whatever mass they come with.
    EvaluateFormula(formula, {.mass = massKind_, .composition = composition_ || patternAsked_},
                    outcome_);
    double monoisotopicMass = outcome_.mass;
    if ((ionsAsked_ || patternAsked_) && massKind_ != MassKind::Monoisotopic && !outcome_.failed) {
        EvaluateFormula(formula, {.mass = MassKind::Monoisotopic}, ionOutcome_);
        monoisotopicMass = ionOutcome_.mass;
        if (ionOutcome_.failed) {
            // The mass asked for is there, but not the m/z: the line cannot be reported whole.
            TurnIntoError(ionOutcome_.message, ionOutcome_.column);
        }
    }
    if (patternAsked_ && !outcome_.failed) {
        if (!patterns_.Compute(outcome_.composition)) {
            // Too wide, say: the formula as a whole is at fault.
            TurnIntoError(patterns_.Message(), 1);
        } else if (!composition_) {
            outcome_.composition.clear();
        }
    }
    return monoisotopicMass;
}

void FormulaReporter::TurnIntoError(const std::string& message, std::int64_t column) {
    outcome_.failed = true;
    outcome_.message = message;
    outcome_.column = column;
    outcome_.composition.clear();
}

void FormulaReporter::WritePending() {
    if (!held_) {
        return;
    }
    held_ = false;
    LineOutput& results = outputs_.Results();
    // With ions, the mass held is the monoisotopic one (weighedAlone_).
    const std::span<const double> massesToCharge =
        ionsAsked_ ? masses_.MassesToCharge(heldMass_) : std::span<const double>();
    const WeightRecord record{std::string_view(heldFormula_.data(), heldLength_), heldMass_,
                              massesToCharge, resultText_, masses_};
    switch (format_) {
        [[likely]] case OutputFormat::Plain
            : WritePlainMasses(results, heldMass_, massesToCharge, resultText_, false);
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

void FormulaReporter::Hold(std::string_view formula, double mass) {
    held_ = true;
    heldMass_ = mass;
    if (format_ != OutputFormat::Plain) {
        // Copied whole (WeightRecord).
        std::memcpy(heldFormula_.data(), formula.data(), heldFormula_.size());
        heldLength_ = formula.size();
    }
}

void FormulaReporter::WriteResult(std::string_view formula, const FormulaOutcome& outcome,
                                  double monoisotopicMass) {
    LineOutput& results = outputs_.Results();
    const std::span<const double> massesToCharge =
        ionsAsked_ ? masses_.MassesToCharge(monoisotopicMass) : std::span<const double>();
    const FormulaRecord record{formula,     outcome, massesToCharge,
                               resultText_, masses_, patternAsked_ ? &patterns_ : nullptr};
    switch (format_) {
    case OutputFormat::Plain:
        WritePlainMasses(results, outcome.mass, massesToCharge, resultText_, outcome.failed);
        WriteCompositionLines(results, outcome.composition, decimals_, decimalSymbol_);
        if (patternAsked_ && !outcome.failed) {
            WritePatternLines(results, patterns_, masses_.Ions(), resultText_, decimals_,
                              decimalSymbol_);
        }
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
