#include "cli/formats/formula_record.h"

#include "cli/formats/escaped_text.h"
#include "cli/formats/json_text.h"
#include "numbers/round_trip_text.h"
#include "numbers/text_cursor.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view TsvCompositionColumns = "\telement\tcount\tmass\tfraction";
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
// ... and this many for each element (three numbers and the punctuation around them).
constexpr std::size_t MaxElementLength = 3 * MaxRoundTripTextLength + 64;

std::size_t MaxRecordLength(const RecordTexts& texts, const FormulaOutcome& outcome) {
    return MaxRecordFrame + texts.formula.size() + ResultText::MaxLength +
           texts.escapedText.size() + texts.message.size() +
           outcome.composition.size() * MaxElementLength;
}

// Writes the record into room reserved for it in `out`.
template <class WriteRecord>
void WriteInPlace(LineOutput& out, const RecordTexts& texts, const FormulaOutcome& outcome,
                  WriteRecord write) {
    out.Commit(write(out.Reserve(MaxRecordLength(texts, outcome))));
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
template <class WriteRecord> void WriteInPlace(LineOutput& out, WriteRecord write) {
    out.Commit(
        write(out.Reserve(MaxRecordFrame + WeightRecord::CopiedLength + ResultText::MaxLength)));
}

// The TSV fields after the formula of a formula without error: its weight text and the
// empty error and column.
[[gnu::always_inline]] inline char* WriteTsvWeightFields(char* cursor, double weight,
                                                         const ResultText& resultText) {
    *cursor++ = '\t';
    cursor = resultText.Write(cursor, weight);
    *cursor++ = '\t';
    *cursor++ = '\t';
    return cursor;
}

// The JSON members after the formula of a formula without error, up to its composition: the
// formula's closing quote, the weight, the text (`escapedText` where it needs escaping, else
// written in place) and a null error.
[[gnu::always_inline]] inline char* WriteJsonWeightMembers(char* cursor, double weight,
                                                           const ResultText& resultText,
                                                           std::string_view escapedText) {
    cursor = WriteText(cursor, "\",\"weight\":");
    cursor = WriteJsonNumber(cursor, weight);
    cursor = WriteText(cursor, ",\"text\":\"");
    cursor =
        escapedText.empty() ? resultText.Write(cursor, weight) : WriteText(cursor, escapedText);
    return WriteText(cursor, "\",\"error\":null");
}

char* WriteJsonString(char* out, std::string_view content) {
    *out++ = '"';
    out = WriteText(out, content);
    *out++ = '"';
    return out;
}

} // namespace

std::string TsvHeader(bool withComposition) {
    std::string header = "formula\tweight\terror\tcolumn";
    if (withComposition) {
        header.append(TsvCompositionColumns);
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
    WriteInPlace(out, texts, outcome, [&](char* cursor) {
        cursor = WriteText(cursor, texts.formula);
        if (outcome.failed) {
            cursor = WriteText(cursor, "\t?\t");
            cursor = WriteText(cursor, texts.message);
            *cursor++ = '\t';
            cursor = WriteInteger(cursor, outcome.column);
        } else {
            cursor = WriteTsvWeightFields(cursor, outcome.mass, record.resultText);
        }
        if (!withComposition) {
            return cursor;
        }
        cursor = WriteText(cursor, EmptyTsvFields);
        for (const ElementShare& share : outcome.composition) {
            *cursor++ = '\n';
            cursor = WriteText(cursor, EmptyTsvFields);
            cursor = WriteElementSymbol(cursor, share.Symbol);
            *cursor++ = '\t';
            cursor = WriteRoundTripText(cursor, share.Count);
            *cursor++ = '\t';
            cursor = WriteRoundTripText(cursor, share.Mass);
            *cursor++ = '\t';
            if (share.Fraction) {
                cursor = WriteRoundTripText(cursor, *share.Fraction);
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
    const auto writtenAside = [&] {
        return std::string_view(
            resultText, static_cast<std::size_t>(record.resultText.Write(resultText, outcome.mass) -
                                                 resultText));
    };
    const RecordTexts texts{
        FormulaIsPlain(outcome) ? record.formula
                                : JsonStringContent(record.formula, scratch.formula),
        outcome.failed ? JsonStringContent(outcome.message, scratch.message) : std::string_view(),
        textIsPlain ? std::string_view() : JsonStringContent(writtenAside(), scratch.text)};
    WriteInPlace(out, texts, outcome, [&](char* cursor) {
        // The quotes go with the names around them: fewer pieces to write.
        cursor = WriteText(cursor, "{\"formula\":\"");
        cursor = WriteText(cursor, texts.formula);
        if (outcome.failed) {
            cursor = WriteText(cursor, "\",\"weight\":null,\"text\":\"?\",\"error\":{\"message\":");
            cursor = WriteJsonString(cursor, texts.message);
            cursor = WriteText(cursor, ",\"column\":");
            cursor = WriteInteger(cursor, outcome.column);
            *cursor++ = '}';
        } else {
            cursor =
                WriteJsonWeightMembers(cursor, outcome.mass, record.resultText, texts.escapedText);
        }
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
        *cursor++ = '}';
        return cursor;
    });
}

void WriteTsvRow(LineOutput& out, const WeightRecord& record) {
    WriteInPlace(out, [&](char* cursor) {
        return WriteTsvWeightFields(WriteWholeFormula(cursor, record), record.weight,
                                    record.resultText);
    });
}

void WriteJsonLine(LineOutput& out, const WeightRecord& record) {
    WriteInPlace(out, [&](char* cursor) {
        cursor = WriteText(cursor, "{\"formula\":\"");
        cursor = WriteJsonWeightMembers(WriteWholeFormula(cursor, record), record.weight,
                                        record.resultText, {});
        *cursor++ = '}';
        return cursor;
    });
}
