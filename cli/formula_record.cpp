/*
 * Appends the outcome of one formula to a string, as TSV rows or as one JSON object, without a
 * final line end. In TSV the formula's row comes first and each element follows on a row of its
 * own. Header and rows agree only when given the same `withComposition`: four columns without it,
 * eight with it.
 */
#include "cli/formula_record.h"

#include "cli/escaped_text.h"
#include "cli/json_text.h"
#include "cli/raw_weight_text.h"

#include <charconv>

namespace {

constexpr std::string_view TsvCompositionColumns = "\telement\tcount\tmass\tfraction";
// Fills the composition columns of a formula's row, and skips the formula's own four columns at
// the start of an element's row.
constexpr std::string_view EmptyTsvFields = "\t\t\t\t";

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

std::string TsvHeader(bool withComposition) {
    std::string header = "formula\tweight\terror\tcolumn";
    if (withComposition) {
        header.append(TsvCompositionColumns);
    }
    return header;
}

void AppendTsvRows(std::string& out, const FormulaRecord& record, bool withComposition) {
    const FormulaOutcome& outcome = record.outcome;
    AppendEscaped(out, record.formula);
    out.push_back('\t');
    out.append(record.text);
    out.push_back('\t');
    if (outcome.failed) {
        AppendEscaped(out, outcome.message);
        out.push_back('\t');
        AppendInteger(out, outcome.column);
    } else {
        // Error and column stay empty, but their separator is still due: three tabs on either
        // branch.
        out.push_back('\t');
    }
    if (!withComposition) {
        return;
    }
    // Three tabs so far and these four make seven, for eight fields; an element's row gets there
    // with four and three.
    out.append(EmptyTsvFields);
    for (const ElementShare& share : outcome.composition) {
        out.push_back('\n');
        out.append(EmptyTsvFields);
        out.append(share.Symbol);
        out.push_back('\t');
        AppendRawWeightText(out, share.Count);
        out.push_back('\t');
        AppendRawWeightText(out, share.Mass);
        out.push_back('\t');
        // Without a fraction the last field is empty, its tab already written.
        if (share.Fraction) {
            AppendRawWeightText(out, *share.Fraction);
        }
    }
}

void AppendJsonLine(std::string& out, const FormulaRecord& record, bool withComposition) {
    const FormulaOutcome& outcome = record.outcome;
    out.append("{\"formula\":");
    AppendJsonString(out, record.formula);
    out.append(",\"weight\":");
    // After an error the number passed on is empty, whatever outcome.weight holds.
    AppendJsonNumber(out, outcome.failed ? std::nullopt : std::optional(outcome.weight));
    out.append(",\"text\":");
    AppendJsonString(out, record.text);
    out.append(",\"error\":");
    if (outcome.failed) {
        out.append("{\"message\":");
        AppendJsonString(out, outcome.message);
        out.append(",\"column\":");
        AppendInteger(out, outcome.column);
        out.push_back('}');
    } else {
        out.append("null");
    }
    // An empty composition still gives the key, with [] as its value.
    if (withComposition) {
        out.append(",\"composition\":[");
        for (const ElementShare& share : outcome.composition) {
            // Compares addresses, which works because `share` refers to the element itself and is
            // not a copy; the first one gets no comma.
            if (&share != &outcome.composition.front()) {
                out.push_back(',');
            }
            // A symbol is one or two ASCII letters: nothing to escape.
            out.append("{\"element\":\"");
            out.append(share.Symbol);
            out.append("\",\"count\":");
            AppendJsonNumber(out, share.Count);
            out.append(",\"mass\":");
            AppendJsonNumber(out, share.Mass);
            out.append(",\"fraction\":");
            AppendJsonNumber(out, share.Fraction);
            out.push_back('}');
        }
        out.push_back(']');
    }
    out.push_back('}');
}
