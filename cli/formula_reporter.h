// Evaluates formulas one by one and reports each on the standard streams, in the format the
// command line asks for.
#pragma once

#include "cli/formats/diagnostic.h"
#include "cli/formats/formula_record.h"
#include "cli/formats/reported_masses.h"
#include "cli/formats/reported_patterns.h"
#include "cli/formats/result_text.h"
#include "cli/io/standard_outputs.h"
#include "cli/options.h"
#include "formula/evaluation.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class FormulaReporter {
public:
    FormulaReporter(const CommandLine& commandLine, char decimalSymbol, StandardOutputs& outputs);

    // Writes what comes before the first result: the header of the TSV format.
    void Start();

    // Evaluates `formula` and writes its result: one line in the plain format (the mass and
    // the m/z of the ions, or "?" for each, then the composition and the isotope pattern when
    // asked for), a TSV row or a JSON line. For an error it also writes one report to standard
    // error, naming `place` and the column; a formula whose ions or pattern have no m/z (no
    // monoisotopic mass) has the error of that mass, and one whose pattern cannot be worked
    // out has the pattern's error at column 1. Without composition or pattern the line of a mass is
    // held back until the next formula has been evaluated, or until WritePending: in the plain
    // format always, in the records when the formula is short enough to be kept in a copy
    // (WeightRecord).
    void Report(const FormulaText& formula, const FormulaPlace& place);

    // Writes the line Report holds back, if any: call it before waiting for more input and
    // when the formulas of a source run out.
    void WritePending();

    bool AnyFormulaFailed() const { return anyFormulaFailed_; }

private:
    // Evaluates `formula` into outcome_, and its monoisotopic mass for the ions and the
    // pattern, which may turn the outcome into that mass's error, then the pattern, which may
    // turn it into the pattern's error; returns that mass.
    double Evaluate(const FormulaText& formula);
    // Holds back the line of `formula`, whose mass is `mass` and, unless the format is plain,
    // which can be copied whole (WeightRecord).
    void Hold(std::string_view formula, double mass);
    // Writes the line of `formula` in the format asked for.
    void WriteResult(std::string_view formula, const FormulaOutcome& outcome,
                     double monoisotopicMass);
    // Makes outcome_ the error `message` at `column`.
    void TurnIntoError(const std::string& message, std::int64_t column);
    void ReportError(const FormulaPlace& place, std::int64_t column, std::string_view message);

    int decimals_;
    OutputFormat format_;
    bool composition_;
    MassKind massKind_;
    ReportedMasses masses_;
    // Whether any ion is asked for: they need the monoisotopic mass.
    bool ionsAsked_;
    // Whether the isotope pattern is asked for; it needs the monoisotopic mass too, and the
    // composition.
    bool patternAsked_;
    ReportedPatterns patterns_;
    // Whether a line is weighed alone first (WeighFormula), the quick way: without
    // composition or pattern, and with ions only when the mass printed is the monoisotopic one, so
    // that one mass is all a line needs and one call site of WeighFormula is all the program has
    // (which lets the compiler fit the quick reading into the loop of lines).
    bool weighedAlone_;
    // The plain format without composition: only the masses are needed, the common case.
    bool weightOnly_;
    char decimalSymbol_;
    StandardOutputs& outputs_;
    bool anyFormulaFailed_ = false;
    FormulaOutcome outcome_;
    // The monoisotopic mass, when the ions need it and another mass is reported.
    FormulaOutcome ionOutcome_;
    RecordScratch recordScratch_;
    // The line held back: its formula (for the records) and its mass.
    bool held_ = false;
    std::array<char, WeightRecord::CopiedLength> heldFormula_{};
    std::size_t heldLength_ = 0;
    double heldMass_ = 0.0;
    ResultText resultText_;
    // Whether the records of short formulas are held back: in TSV, and in JSON unless the
    // result texts need escaping.
    bool recordsHeld_;
};
