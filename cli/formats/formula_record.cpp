#include "cli/formats/formula_record.h"

#include "cli/formats/escaped_text.h"
#include "cli/formats/json_text.h"
#include "numbers/round_trip_text.h"
#include "numbers/text_cursor.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view TsvCompositionColumns = "\telement\tcount\tmass\tfraction";
constexpr std::string_view TsvPatternColumns = "\tpeak_mz\tprobability\trelative_intensity";
constexpr std::string_view EmptyTsvFields = "\t\t\t\t";

// The texts of a record as its format shows them, but the result text, which is mostly
// written in place (ResultText::Write).
struct RecordTexts {
    std::string_view formula;
    std::string_view message;
    // The result text escaped, where it needs escaping.
    std::string_view escapedText;
};

// Every record is written in place, into room reserved for its longest form: the texts, and
// for the rest at most this many bytes (names, punctuation, a weight and a column) ...
constexpr std::size_t MaxRecordFrame = 160 + MaxRoundTripTextLength;
// ... and this many for each element (three numbers and the punctuation around them) ...
constexpr std::size_t MaxElementLength = 3 * MaxRoundTripTextLength + 64;
// ... and for each ion (its name, its m/z as a number and as a text, perhaps escaped, and the
// punctuation around them).
constexpr std::size_t MaxIonLength = 64 + MaxRoundTripTextLength + 2 * ResultText::MaxLength;
// ... and for each peak of a pattern (three numbers and the punctuation around them, in TSV
// also the empty fields before them and the ion's name) ...
constexpr std::size_t MaxPeakLength = 3 * MaxRoundTripTextLength + 64 + 2 * MaxIonLength;
// ... and for each pattern and note (a key or a column, punctuation, and a note's sentence).
constexpr std::size_t MaxPatternFrame = 64;

std::size_t MaxIonsLength(const ReportedMasses& masses) {
    return masses.Ions().size() * MaxIonLength;
}

std::size_t MaxPatternsLength(const FormulaRecord& record) {
    if (record.patterns == nullptr || record.outcome.failed) {
        return MaxPatternFrame;
    }
    std::size_t length = MaxPatternFrame;
    for (const IsotopePatternOutcome& pattern : record.patterns->Patterns()) {
        length += MaxPatternFrame + pattern.peaks.size() * MaxPeakLength;
    }
    for (const std::string_view note : record.patterns->Notes()) {
        length += MaxPatternFrame + note.size();
    }
    return length;
}

std::size_t MaxRecordLength(const RecordTexts& texts, const FormulaRecord& record) {
    return MaxRecordFrame + texts.formula.size() + ResultText::MaxLength +
           texts.escapedText.size() + texts.message.size() +
           record.outcome.composition.size() * MaxElementLength + MaxIonsLength(record.masses) +
           MaxPatternsLength(record);
}

// Writes the record into room reserved for it in `out`.
template <class WriteRecord>
void WriteInPlace(LineOutput& out, const RecordTexts& texts, const FormulaRecord& record,
                  WriteRecord write) {
    out.Commit(write(out.Reserve(MaxRecordLength(texts, record))));
}

char* WriteInteger(char* out, std::int64_t value) {
    return std::to_chars(out, out + 24, value).ptr;
}

// A formula the evaluator accepted is made of letters, digits, full stops, parentheses and
// leading blanks, and holds no NUL: it needs no escaping in either format, and the check for
// it, the costliest part of a record, is left to the formulas that failed.
bool FormulaIsPlain(const FormulaOutcome& outcome) {
    return !outcome.failed;
}

// The formula of a WeightRecord, copied in one piece.
[[gnu::always_inline]] inline char* WriteWholeFormula(char* out, const WeightRecord& record) {
    std::memcpy(out, record.formula.data(), WeightRecord::CopiedLength);
    return out + record.formula.size();
}

// A WeightRecord is written in place, into room reserved for its longest form.
template <class WriteRecord>
void WriteInPlace(LineOutput& out, const WeightRecord& record, WriteRecord write) {
    out.Commit(write(out.Reserve(MaxRecordFrame + WeightRecord::CopiedLength +
                                 ResultText::MaxLength + MaxIonsLength(record.masses))));
}

// The TSV fields after the formula of a formula without error: its mass's text, the empty
// error and column, and the text of each ion's m/z.
[[gnu::always_inline]] inline char* WriteTsvMassFields(char* cursor, double mass,
                                                       std::span<const double> massesToCharge,
                                                       const ResultText& resultText) {
    *cursor++ = '\t';
    cursor = resultText.Write(cursor, mass);
    *cursor++ = '\t';
    *cursor++ = '\t';
    return WriteTabSeparated(cursor, massesToCharge, resultText, false);
}

// The JSON members after the formula of a formula without error, up to its ions: the
// formula's closing quote, the mass, the text (`escapedText` where it needs escaping, else
// written in place) and a null error.
[[gnu::always_inline]] inline char* WriteJsonMassMembers(char* cursor, double mass,
                                                         const ReportedMasses& masses,
                                                         const ResultText& resultText,
                                                         std::string_view escapedText) {
    cursor = masses.WriteJsonMassKey(cursor);
    cursor = WriteJsonNumber(cursor, mass);
    cursor = WriteText(cursor, ",\"text\":\"");
    cursor = escapedText.empty() ? resultText.Write(cursor, mass) : WriteText(cursor, escapedText);
    return WriteText(cursor, "\",\"error\":null");
}

// The JSON member of a pattern: ,"pattern":[{"mz":...,"probability":...,
// "relative_intensity":...},...]; an empty list when `pattern` is null.
char* WriteJsonPattern(char* cursor, const IsotopePatternOutcome* pattern) {
    cursor = WriteText(cursor, ",\"pattern\":[");
    if (pattern != nullptr) {
        const double tallest = TallestPeakProbability(pattern->peaks);
        for (const IsotopePeak& peak : pattern->peaks) {
            if (&peak != &pattern->peaks.front()) {
                *cursor++ = ',';
            }
            cursor = WriteText(cursor, "{\"mz\":");
            cursor = WriteJsonNumber(cursor, peak.massToCharge);
            cursor = WriteText(cursor, ",\"probability\":");
            cursor = WriteJsonNumber(cursor, peak.probability);
            cursor = WriteText(cursor, ",\"relative_intensity\":");
            cursor = WriteJsonNumber(cursor, peak.probability / tallest);
            *cursor++ = '}';
        }
    }
    *cursor++ = ']';
    return cursor;
}

// The pattern of the ion `index` (or of the molecule) for WriteJsonPattern: null when no
// pattern was computed, after an error.
const IsotopePatternOutcome* PatternAt(const ReportedPatterns& patterns, std::size_t index,
                                       bool failed) {
    return failed ? nullptr : &patterns.Patterns()[index];
}

// The JSON member of the ions, when there are any: ,"ions":{"[M+H]+":{"mz":...,"text":"..."}}
// with each m/z null and its text "?" when `failed`, and each ion's pattern when `patterns`
// is not null. `writeText(cursor, value)` writes the text of an m/z as a JSON string's
// content.
template <class WriteResultText>
char* WriteJsonIons(char* cursor, const ReportedMasses& masses,
                    std::span<const double> massesToCharge, bool failed, WriteResultText writeText,
                    const ReportedPatterns* patterns = nullptr) {
    const std::span<const Adduct> ions = masses.Ions();
    if (ions.empty()) {
        return cursor;
    }
    cursor = WriteText(cursor, ",\"ions\":{");
    for (std::size_t index = 0; index < ions.size(); ++index) {
        if (index > 0) {
            *cursor++ = ',';
        }
        // An ion's name is ASCII without quotes or backslashes: nothing to escape.
        *cursor++ = '"';
        cursor = WriteText(cursor, ions[index].name);
        cursor = WriteText(cursor, "\":{\"mz\":");
        if (failed) {
            cursor = WriteText(cursor, "null,\"text\":\"?");
        } else {
            cursor = WriteJsonNumber(cursor, massesToCharge[index]);
            cursor = WriteText(cursor, ",\"text\":\"");
            cursor = writeText(cursor, massesToCharge[index]);
        }
        *cursor++ = '"';
        if (patterns != nullptr) {
            cursor = WriteJsonPattern(cursor, PatternAt(*patterns, index, failed));
        }
        *cursor++ = '}';
    }
    *cursor++ = '}';
    return cursor;
}

// The result text of `value` escaped for a JSON string, written aside in `aside` (of
// ResultText::MaxLength bytes) first; it views `aside` or `scratch`.
std::string_view EscapedResultText(char* aside, double value, const ResultText& resultText,
                                   std::string& scratch) {
    const char* const end = resultText.Write(aside, value);
    return JsonStringContent(std::string_view(aside, static_cast<std::size_t>(end - aside)),
                             scratch);
}

// Writes the result text of `value` as a JSON string's content: in place where it needs no
// escaping, else escaped (through `scratch`), at most 5 bytes longer than ResultText::MaxLength
// as only its decimal symbol may need it.
char* WriteJsonResultText(char* out, double value, const ResultText& resultText,
                          std::string& scratch) {
    if (resultText.JsonPlain()) {
        return resultText.Write(out, value);
    }
    char aside[ResultText::MaxLength];
    return WriteText(out, EscapedResultText(aside, value, resultText, scratch));
}

char* WriteJsonString(char* out, std::string_view content) {
    *out++ = '"';
    out = WriteText(out, content);
    *out++ = '"';
    return out;
}

// The notes of a pattern in a TSV field, joined by "; ". A note is ASCII without tabs or line
// ends: nothing to escape.
char* WriteTsvNotes(char* cursor, std::span<const std::string_view> notes) {
    for (std::size_t index = 0; index < notes.size(); ++index) {
        if (index > 0) {
            cursor = WriteText(cursor, "; ");
        }
        cursor = WriteText(cursor, notes[index]);
    }
    return cursor;
}

// The JSON member of the notes of a pattern: ,"pattern_notes":["...",...]; a note is ASCII
// without quotes or backslashes: nothing to escape.
char* WriteJsonPatternNotes(char* cursor, std::span<const std::string_view> notes) {
    cursor = WriteText(cursor, ",\"pattern_notes\":[");
    for (std::size_t index = 0; index < notes.size(); ++index) {
        if (index > 0) {
            *cursor++ = ',';
        }
        cursor = WriteJsonString(cursor, notes[index]);
    }
    *cursor++ = ']';
    return cursor;
}

} // namespace

std::string TsvHeader(const ReportedMasses& masses, bool withComposition, bool withPattern) {
    std::string header = "formula\t" + std::string(masses.MassName()) + "\terror\tcolumn";
    for (const Adduct& ion : masses.Ions()) {
        header += "\tmz ";
        header += ion.name;
    }
    if (withComposition) {
        header.append(TsvCompositionColumns);
    }
    if (withPattern) {
        header.append(masses.Ions().empty() ? "" : "\tion");
        header.append(TsvPatternColumns);
        header.append("\tpattern_note");
    }
    return header;
}

void WriteTsvRows(LineOutput& out, const FormulaRecord& record, bool withComposition,
                  RecordScratch& scratch) {
    const FormulaOutcome& outcome = record.outcome;
    const RecordTexts texts{
        FormulaIsPlain(outcome) ? record.formula : EscapedView(record.formula, scratch.formula),
        outcome.failed ? EscapedView(outcome.message, scratch.message) : std::string_view(),
        {}};
    WriteInPlace(out, texts, record, [&](char* cursor) {
        cursor = WriteText(cursor, texts.formula);
        if (outcome.failed) {
            cursor = WriteText(cursor, "\t?\t");
            cursor = WriteText(cursor, texts.message);
            *cursor++ = '\t';
            cursor = WriteInteger(cursor, outcome.column);
            cursor = WriteTabSeparated(cursor, record.massesToCharge, record.resultText, true);
        } else {
            cursor =
                WriteTsvMassFields(cursor, outcome.mass, record.massesToCharge, record.resultText);
        }
        const ReportedPatterns* const patterns = record.patterns;
        const std::size_t ionCount = record.masses.Ions().size();
        // The pattern's fields but the note: the ion's, when ions are asked for, and the peak's.
        const std::size_t peakFields = patterns == nullptr ? 0 : (ionCount > 0 ? 1 : 0) + 3;
        if (withComposition) {
            cursor = WriteText(cursor, EmptyTsvFields);
        }
        if (patterns != nullptr) {
            cursor = std::fill_n(cursor, peakFields + 1, '\t');
            if (!outcome.failed) {
                cursor = WriteTsvNotes(cursor, patterns->Notes());
            }
        }
        for (const ElementShare& share : outcome.composition) {
            *cursor++ = '\n';
            cursor = WriteText(cursor, EmptyTsvFields);
            // The m/z columns too.
            cursor = std::fill_n(cursor, record.masses.Ions().size(), '\t');
            cursor = WriteElementSymbol(cursor, share.Symbol);
            *cursor++ = '\t';
            cursor = WriteRoundTripText(cursor, share.Count);
            *cursor++ = '\t';
            cursor = WriteRoundTripText(cursor, share.Mass);
            *cursor++ = '\t';
            if (share.Fraction) {
                cursor = WriteRoundTripText(cursor, *share.Fraction);
            }
            cursor = std::fill_n(cursor, patterns == nullptr ? 0 : peakFields + 1, '\t');
        }
        if (patterns == nullptr || outcome.failed) {
            return cursor;
        }
        const std::size_t emptyFields = 4 + ionCount + (withComposition ? 4 : 0);
        for (std::size_t index = 0; index < patterns->Patterns().size(); ++index) {
            const std::vector<IsotopePeak>& peaks = patterns->Patterns()[index].peaks;
            const double tallest = TallestPeakProbability(peaks);
            for (const IsotopePeak& peak : peaks) {
                *cursor++ = '\n';
                cursor = std::fill_n(cursor, emptyFields, '\t');
                if (ionCount > 0) {
                    cursor = WriteText(cursor, record.masses.Ions()[index].name);
                    *cursor++ = '\t';
                }
                cursor = WriteRoundTripText(cursor, peak.massToCharge);
                *cursor++ = '\t';
                cursor = WriteRoundTripText(cursor, peak.probability);
                *cursor++ = '\t';
                cursor = WriteRoundTripText(cursor, peak.probability / tallest);
                // The empty note.
                *cursor++ = '\t';
            }
        }
        return cursor;
    });
}

void WriteJsonLine(LineOutput& out, const FormulaRecord& record, bool withComposition,
                   RecordScratch& scratch) {
    const FormulaOutcome& outcome = record.outcome;
    // A result text with a decimal symbol that needs escaping is written aside first.
    char resultText[ResultText::MaxLength];
    const bool textIsPlain = outcome.failed || record.resultText.JsonPlain();
    const RecordTexts texts{
        FormulaIsPlain(outcome) ? record.formula
                                : JsonStringContent(record.formula, scratch.formula),
        outcome.failed ? JsonStringContent(outcome.message, scratch.message) : std::string_view(),
        textIsPlain ? std::string_view()
                    : EscapedResultText(resultText, outcome.mass, record.resultText, scratch.text)};
    WriteInPlace(out, texts, record, [&](char* cursor) {
        // The quotes go with the names around them: fewer pieces to write.
        cursor = WriteText(cursor, "{\"formula\":\"");
        cursor = WriteText(cursor, texts.formula);
        if (outcome.failed) {
            cursor = record.masses.WriteJsonMassKey(cursor);
            cursor = WriteText(cursor, "null,\"text\":\"?\",\"error\":{\"message\":");
            cursor = WriteJsonString(cursor, texts.message);
            cursor = WriteText(cursor, ",\"column\":");
            cursor = WriteInteger(cursor, outcome.column);
            *cursor++ = '}';
        } else {
            cursor = WriteJsonMassMembers(cursor, outcome.mass, record.masses, record.resultText,
                                          texts.escapedText);
        }
        const ReportedPatterns* const patterns = record.patterns;
        const bool ionsHavePatterns = patterns != nullptr && !record.masses.Ions().empty();
        cursor = WriteJsonIons(
            cursor, record.masses, record.massesToCharge, outcome.failed,
            [&](char* at, double massToCharge) {
                return WriteJsonResultText(at, massToCharge, record.resultText, scratch.text);
            },
            ionsHavePatterns ? patterns : nullptr);
        if (withComposition) {
            cursor = WriteText(cursor, ",\"composition\":[");
            for (const ElementShare& share : outcome.composition) {
                if (&share != &outcome.composition.front()) {
                    *cursor++ = ',';
                }
                // A symbol is one or two ASCII letters: nothing to escape.
                cursor = WriteText(cursor, "{\"element\":\"");
                cursor = WriteElementSymbol(cursor, share.Symbol);
                cursor = WriteText(cursor, "\",\"count\":");
                cursor = WriteJsonNumber(cursor, share.Count);
                cursor = WriteText(cursor, ",\"mass\":");
                cursor = WriteJsonNumber(cursor, share.Mass);
                cursor = WriteText(cursor, ",\"fraction\":");
                cursor = WriteJsonNumber(cursor, share.Fraction);
                *cursor++ = '}';
            }
            *cursor++ = ']';
        }
        if (patterns != nullptr) {
            if (!ionsHavePatterns) {
                cursor = WriteJsonPattern(cursor, PatternAt(*patterns, 0, outcome.failed));
            }
            cursor = WriteJsonPatternNotes(
                cursor, outcome.failed ? std::span<const std::string_view>() : patterns->Notes());
        }
        *cursor++ = '}';
        return cursor;
    });
}

void WriteTsvRow(LineOutput& out, const WeightRecord& record) {
    WriteInPlace(out, record, [&](char* cursor) {
        return WriteTsvMassFields(WriteWholeFormula(cursor, record), record.mass,
                                  record.massesToCharge, record.resultText);
    });
}

void WriteJsonLine(LineOutput& out, const WeightRecord& record) {
    WriteInPlace(out, record, [&](char* cursor) {
        cursor = WriteText(cursor, "{\"formula\":\"");
        cursor = WriteJsonMassMembers(WriteWholeFormula(cursor, record), record.mass, record.masses,
                                      record.resultText, {});
        // The texts of a WeightRecord need no escaping.
        cursor = WriteJsonIons(cursor, record.masses, record.massesToCharge, false,
                               [&](char* at, double massToCharge) {
                                   return record.resultText.Write(at, massToCharge);
                               });
        *cursor++ = '}';
        return cursor;
    });
}
