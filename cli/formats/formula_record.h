// One formula's result as a record for programs: a TSV row or a JSON Lines object.
#pragma once

#include "cli/formats/result_text.h"
#include "cli/io/line_output.h"
#include "formula/evaluation.h"

#include <string>
#include <string_view>

struct FormulaRecord {
    // The formula as read, NULs and all.
    std::string_view formula;
    const FormulaOutcome& outcome;
    // How the weight's text is written, as the plain format prints it; "?" after an error.
    const ResultText& resultText;
};

// A formula without error short enough to be copied whole, reported without composition: the
// record a run writes millions of times, written by the WriteTsvRow and WriteJsonLine below
// without the checks the others need, into the same text.
struct WeightRecord {
    // Copied in one piece of this size, as a copy of a length known only at run time is a
    // library call whose choice by length the processor guesses wrong often.
    static constexpr std::size_t CopiedLength = QuickReadingMaxLength + 1;

    // At most QuickReadingMaxLength bytes, nothing to escape (as in every formula without
    // error), and CopiedLength bytes from its start may be read.
    std::string_view formula;
    double weight = 0.0;
    const ResultText& resultText;
};

// Room for the escaped texts of the records that need escaping, kept from one record to the
// next.
struct RecordScratch {
    std::string formula;
    std::string text;
    std::string message;
};

// The header line of the TSV format, without a line end:
//   formula  weight  error  column  [element  count  mass  fraction]
std::string TsvHeader(bool withComposition);

// Writes the TSV row of `record` into `out`, then with `withComposition` one row per element,
// without a final line end. Formula and message are escaped as in error reports, so that no
// tab or line end can split a row; an empty field is an empty value. Element rows leave the
// first four fields empty; their numbers are the shortest that read back to the same double,
// the fraction empty when the weight is 0.
void WriteTsvRows(LineOutput& out, const FormulaRecord& record, bool withComposition,
                  RecordScratch& scratch);
void WriteTsvRow(LineOutput& out, const WeightRecord& record);

// Writes the JSON object of `record` into `out` on one line, without a line end:
//   {"formula":...,"weight":...,"text":...,"error":null or {"message":...,"column":...}}
// with `withComposition` one more key, "composition": [{"element","count","mass",
// "fraction"}, ...], empty after an error.
void WriteJsonLine(LineOutput& out, const FormulaRecord& record, bool withComposition,
                   RecordScratch& scratch);
// Only for a ResultText that is JsonPlain.
void WriteJsonLine(LineOutput& out, const WeightRecord& record);
