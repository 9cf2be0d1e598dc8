// Evaluates formulas one by one and reports each on the standard streams, in the format the
// command line asks for.
#pragma once

#include "cli/command_line.h"
#include "cli/diagnostic.h"
#include "cli/formula_record.h"
#include "cli/result_text.h"
#include "cli/standard_outputs.h"
#include "formula/formula_outcome.h"
#include "formula/usual_formula.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A formula to report, where it lies in memory.
struct FormulaLine {
    // A NUL follows it in memory.
    std::string_view text;
    // False promises that the text holds no NUL.
    bool mayHoldNul = false;
    // The bytes after the NUL that may be read (not written) while the line is reported:
    // with enough of them, a usual formula is read in whole words.
    std::size_t readableAfter = 0;
};

class FormulaReporter {
public:
    FormulaReporter(const CommandLine& commandLine, char decimalSymbol, StandardOutputs& outputs);

    // Writes what comes before the first result: the header of the TSV format.
    void Start();

    // Evaluates the formula of `line` and writes its result: one line in the plain format
    // (the weight or "?", then the composition when asked for), a TSV row or a JSON line. For
    // an error it also writes one report to standard error, naming `place` and the column.
    // Without composition the line of a weight is held back until the next formula has been
    // evaluated, or until WritePending: in the plain format always, in the records when the
    // formula was read the quick way (usual_formula.h), short enough to be kept in a copy
    // (WeightRecord).
    void Report(const FormulaLine& line, const FormulaPlace& place);

    // Writes the line Report holds back, if any: call it before waiting for more input and
    // when the formulas of a source run out.
    void WritePending();

    bool AnyFormulaFailed() const { return anyFormulaFailed_; }

private:
    // Holds back the line of `formula`, which weighs `weight` and was read the quick way
    // unless the format is plain.
    void Hold(std::string_view formula, double weight);
    // Writes the line of `formula` in the format asked for.
    void WriteResult(std::string_view formula, const FormulaOutcome& outcome);
    void ReportError(const FormulaPlace& place, std::int64_t column, std::string_view message);

    int decimals_;
    OutputFormat format_;
    bool composition_;
    // The plain format without composition: only the weight is needed, the common case.
    bool weightOnly_;
    char decimalSymbol_;
    StandardOutputs& outputs_;
    bool anyFormulaFailed_ = false;
    FormulaOutcome outcome_;
    RecordScratch recordScratch_;
    // The line held back: its formula (for the records) and its weight.
    bool held_ = false;
    std::array<char, UsualFormulaReadAhead> heldFormula_{};
    std::size_t heldLength_ = 0;
    double heldWeight_ = 0.0;
    ResultText resultText_;
    // Whether the records of formulas read the quick way are held back: in TSV, and in JSON
    // unless the result texts need escaping.
    bool recordsHeld_;
};
