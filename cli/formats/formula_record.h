// One formula's result as a record for programs: a TSV row or a JSON Lines object.
#pragma once

#include "cli/formats/reported_masses.h"
#include "cli/formats/reported_patterns.h"
#include "cli/formats/result_text.h"
#include "cli/io/line_output.h"
#include "formula/evaluation.h"

#include <span>
#include <string>
#include <string_view>

struct FormulaRecord {
    // The formula as read, NULs and all.
    std::string_view formula;
    // Its mass (of the kind `masses` names), or its error.
    const FormulaOutcome& outcome;
    // The m/z of each ion of `masses`; not read after an error.
    std::span<const double> massesToCharge;
    // How the texts of the mass and the m/z are written, as the plain format prints them; "?"
    // after an error.
    const ResultText& resultText;
    const ReportedMasses& masses;
    // The isotope patterns when asked for, else null; not read after an error.
    const ReportedPatterns* patterns = nullptr;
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
    double mass = 0.0;
    std::span<const double> massesToCharge;
    const ResultText& resultText;
    const ReportedMasses& masses;
};

// Room for the escaped texts of the records that need escaping, kept from one record to the
// next.
struct RecordScratch {
    std::string formula;
    std::string text;
    std::string message;
};

// The header line of the TSV format, without a line end:
//   formula  weight  error  column  [mz ION]...  [element  count  mass  fraction]
//   [[ion]  peak_mz  probability  relative_intensity  pattern_note]
// with monoisotopic_mass or nominal_mass in place of weight when that is the mass reported,
// a column "mz [M+H]+" (say) for each ion, and the isotope pattern's columns with
// `withPattern`, the column ion among them when ions are asked for.
std::string TsvHeader(const ReportedMasses& masses, bool withComposition, bool withPattern);

// Writes the TSV row of `record` into `out`, then with `withComposition` one row per element,
// then with a pattern one row per peak, without a final line end. Formula and message are
// escaped as in error reports, so that no tab or line end can split a row; an empty field is
// an empty value; after an error the mass and each m/z are "?". Element and peak rows leave
// the fields before their own empty; their numbers are the shortest that read back to the
// same double, the fraction empty when the mass is 0. A peak row names its ion when ions are
// asked for; the formula's row holds the pattern's notes, joined by "; ".
void WriteTsvRows(LineOutput& out, const FormulaRecord& record, bool withComposition,
                  RecordScratch& scratch);
void WriteTsvRow(LineOutput& out, const WeightRecord& record);

// Writes the JSON object of `record` into `out` on one line, without a line end:
//   {"formula":...,"weight":...,"text":...,"error":null or {"message":...,"column":...}}
// with "monoisotopic_mass" or "nominal_mass" in place of "weight" when that is the mass
// reported; with ions one more key, "ions": {"[M+H]+": {"mz":...,"text":...}, ...}, each
// m/z null and its text "?" after an error; with `withComposition` one more key,
// "composition": [{"element","count","mass","fraction"}, ...], empty after an error; with a
// pattern the key "pattern": [{"mz","probability","relative_intensity"}, ...], in each ion's
// object when ions are asked for and at the top otherwise, empty after an error, and the key
// "pattern_notes", a list of sentences.
void WriteJsonLine(LineOutput& out, const FormulaRecord& record, bool withComposition,
                   RecordScratch& scratch);
// Only for a ResultText that is JsonPlain.
void WriteJsonLine(LineOutput& out, const WeightRecord& record);
