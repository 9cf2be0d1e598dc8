// Runs zephrane-cli's whole pipeline on arbitrary bytes as a file, in every format (plain,
// tsv, json; each as it is, with --composition, with --raw, and with the monoisotopic mass,
// the m/z of [M+H]+ and the composition), and stops the run at the first output that breaks
// a documented promise: a result per line in the plain format (the weight line, the m/z after
// a tab, followed by one line per element with --composition), TSV rows of the right number
// of fields without raw control bytes, JSON lines that parse and agree with
// CalculateComposition on the same bytes (the exact masses with the library's door, which
// has tests of its own), error reports of one line each in the GNU form with a column within
// the line, and compositions whose masses add up to the mass and whose fractions add up to 1.
// With --pattern (each option of it in turn, with and without ions) every format must hold
// the isotope patterns the library gives the same composition, bit for bit, with the notes
// and the errors of the patterns that cannot be worked out.

#include "cli/exit_status.h"
#include "formula/adducts.h"
#include "formula/composition_table.h"
#include "formula/evaluation.h"
#include "isotope_pattern/isotope_pattern.h"
#include "numbers/round_trip_text.h"
#include "numbers/weight_text.h"
#include "tests/fuzz/broken_promise.h"
#include "tests/fuzz/cli_capture.h"
#include "tests/fuzz/expected_results.h"
#include "tests/fuzz/message_forms.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

// The context of every report: the input and the options of the run.
std::string Context;

void Check(bool holds, std::string_view promise, const std::string& seen = {}) {
    if (!holds) {
        BreakPromise(promise, Context + (seen.empty() ? "" : "\n  seen: ") + Printable(seen));
    }
}

// The lines of an output, which must end with a line end when it is not empty.
std::vector<std::string_view> OutputLines(std::string_view output, std::string_view stream) {
    Check(output.empty() || output.ends_with('\n'), std::string(stream) + " ends with a line end",
          std::string(output));
    std::vector<std::string_view> lines;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        lines.push_back(output.substr(0, end));
        output.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = text.find(separator);
        fields.push_back(text.substr(0, end));
        if (end == text.npos) {
            return fields;
        }
        text.remove_prefix(end + 1);
    }
}

// The characters of `text`: a well-formed UTF-8 sequence, or any other byte alone.
template <typename Visit> void ForEachCharacter(std::string_view text, Visit visit) {
    for (std::int64_t at = 1; at <= static_cast<std::int64_t>(text.size());) {
        const std::string_view character = QuotedCharacterAt({text, at});
        visit(character);
        at += static_cast<std::int64_t>(character.size());
    }
}

bool IsIllFormedByte(std::string_view character) {
    return character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80;
}

// Shown on a terminal as it is: printable ASCII and well-formed UTF-8 but the controls of
// C0, DEL and C1 (U+0080 to U+009F, C2 80 to C2 9F).
bool IsShownAsIs(std::string_view text) {
    bool shown = true;
    ForEachCharacter(text, [&](std::string_view c) {
        const auto lead = static_cast<unsigned char>(c[0]);
        const bool c1 = lead == 0xC2 && static_cast<unsigned char>(c[1]) < 0xA0;
        shown = shown && !IsIllFormedByte(c) && lead >= 0x20 && lead != 0x7F && !c1;
    });
    return shown;
}

void CheckNoRawControls(std::string_view output, std::string_view stream, bool tabsAllowed) {
    for (const std::string_view line : OutputLines(output, stream)) {
        std::string_view rest = line;
        for (std::size_t tab; tabsAllowed && (tab = rest.find('\t')) != rest.npos;) {
            Check(IsShownAsIs(rest.substr(0, tab)),
                  std::string(stream) + " holds no raw control byte", std::string(line));
            rest.remove_prefix(tab + 1);
        }
        Check(IsShownAsIs(rest), std::string(stream) + " holds no raw control byte",
              std::string(line));
    }
}

// A text escaped for a terminal or a TSV field: the same text when it needed nothing, and
// then at least no control byte left.
void CheckEscaped(std::string_view shown, std::string_view text, std::string_view what) {
    if (IsShownAsIs(text)) {
        Check(shown == text, std::string(what) + " needing no escape is shown as it is",
              std::string(shown));
    } else {
        Check(IsShownAsIs(shown), std::string(what) + " is escaped", std::string(shown));
    }
}

// A JSON string of a text: the same text where it is UTF-8; otherwise the bytes that are not
// become U+FFFD, so that without its U+FFFD it is the text without those bytes.
void CheckJsonText(const std::string& value, std::string_view text, std::string_view what) {
    std::string kept;
    bool illFormed = false;
    ForEachCharacter(text, [&](std::string_view c) {
        illFormed = illFormed || IsIllFormedByte(c);
        if (!IsIllFormedByte(c) && c != "\uFFFD"sv) {
            kept.append(c);
        }
    });
    if (!illFormed) {
        Check(value == text, std::string(what) + " in JSON is the text", value);
        return;
    }
    std::string withoutReplacements;
    ForEachCharacter(value, [&](std::string_view c) {
        if (c != "\uFFFD"sv) {
            withoutReplacements.append(c);
        }
    });
    Check(value.find("\uFFFD") != value.npos && withoutReplacements == kept,
          std::string(what) + " in JSON has U+FFFD for each byte that is not UTF-8", value);
}

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

bool SameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The shortest round-trip text of a TSV composition field; "inf" and "nan" included.
void CheckRoundTrip(std::string_view field, double value, std::string_view what) {
    const std::string text(field);
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    Check(!text.empty() && end == text.c_str() + text.size() && SameNumber(read, value),
          std::string(what) + " reads back to the same double", text);
}

// The masses add up to the weight within the rounding of the sums and products on both
// ways (about one unit in the last place per term, group and element), and the fractions
// to 1.
void CheckCompositionSums(const ExpectedFormula& formula) {
    const double weight = formula.weight;
    if (formula.failed || formula.composition.empty() || !std::isfinite(weight)) {
        return;
    }
    double masses = 0.0;
    double fractions = 0.0;
    for (const ElementShare& share : formula.composition) {
        masses += share.Mass;
        fractions += share.Fraction.value_or(0.0);
    }
    if (!std::isfinite(masses) || !std::isfinite(fractions)) {
        return;
    }
    const auto roundings = static_cast<double>(
        4 + formula.composition.size() +
        2 * static_cast<std::size_t>(std::ranges::count_if(
                formula.line, [](char c) { return c == '(' || (c >= 'A' && c <= 'Z'); })));
    // Below the normal numbers every rounding may be a whole subnormal unit, times the
    // largest atomic weight.
    const double unit = std::nextafter(weight, INFINITY) - weight;
    const double allowed = roundings * (unit + 300.0 * std::numeric_limits<double>::denorm_min());
    Check(std::fabs(masses - weight) <= allowed, "the masses add up to the weight",
          Number(masses) + " against " + Number(weight));
    if (weight >= 0x1p-900) {
        Check(std::fabs(fractions - 1.0) <= 1e-12, "the fractions add up to 1", Number(fractions));
    }
}

// What a run reports beside the formula: the weight, or the monoisotopic mass followed by
// the m/z of [M+H]+.
struct Reported {
    bool exact = false;
    std::string_view MassName() const { return exact ? "monoisotopic_mass" : "weight"; }
};

constexpr std::string_view Ion = "[M+H]+";

// The text of the m/z of [M+H]+ of `formula`, whose weight is its monoisotopic mass, or "?".
std::string MassToChargeText(const ExpectedFormula& formula, int decimals) {
    return formula.failed
               ? "?"
               : FormatWeight(AdductMassToCharge(*FindAdduct(Ion), formula.weight), decimals, '.');
}

// `expected` with the monoisotopic masses, their errors and their compositions in place of
// the weights.
ExpectedInput WithMonoisotopicMasses(ExpectedInput expected) {
    FormulaOutcome outcome;
    for (ExpectedFormula& formula : expected.formulas) {
        EvaluateFormula(formula.line, {.mass = MassKind::Monoisotopic, .composition = true},
                        outcome);
        formula.weight = outcome.mass;
        formula.failed = outcome.failed;
        formula.message = outcome.message;
        formula.column = outcome.column;
        formula.composition = outcome.composition;
    }
    return expected;
}

std::string TsvHeader(bool composition, const Reported& reported) {
    return "formula\t" + std::string(reported.MassName()) + "\terror\tcolumn" +
           (reported.exact ? "\tmz " + std::string(Ion) : "") +
           (composition ? "\telement\tcount\tmass\tfraction" : "");
}

// The plain format: per formula the weight text or "?", then with --composition one line
// per element (two blanks, then element, count, mass and percent as the window's table
// writes them). Returns each formula's result text.
std::vector<std::string> CheckPlain(const CliCapture& run, const ExpectedInput& expected,
                                    bool composition, bool raw, int decimals,
                                    const Reported& reported) {
    const std::vector<std::string_view> lines = OutputLines(run.output, "standard output");
    std::vector<std::string> texts;
    std::size_t next = 0;
    for (const ExpectedFormula& formula : expected.formulas) {
        Check(next < lines.size(), "plain output has a result for every input line");
        std::string text(lines[next++]);
        if (reported.exact) {
            const std::size_t tab = text.find('\t');
            Check(tab != text.npos && text.substr(tab + 1) == MassToChargeText(formula, decimals),
                  "the m/z follows the mass after a tab, written like it", text);
            text.resize(tab);
        }
        texts.push_back(text);
        if (formula.failed) {
            Check(text == "?", "a formula with an error gives ?", text);
        } else if (!raw) {
            Check(text == FormatWeight(formula.weight, decimals, '.'),
                  "the result is the weight's text", text);
        } else if (!std::isfinite(formula.weight)) {
            Check(text == (std::isnan(formula.weight) ? "nan" : "inf"), "--raw writes inf and nan",
                  text);
        } else {
            Check(text.find_first_of(".e") != text.npos, "--raw has a full stop or an exponent",
                  text);
            CheckRoundTrip(text, formula.weight, "--raw");
        }
        if (!composition) {
            continue;
        }
        for (const CompositionRow& row : CompositionTable(formula.composition, decimals, '.')) {
            Check(next < lines.size(), "plain output has a line for every element");
            const std::string_view line = lines[next++];
            Check(line.starts_with("  ") && line.size() > 2 && line[2] != ' ',
                  "an element's line is indented by two blanks", std::string(line));
            std::vector<std::string_view> cells;
            for (const std::string_view cell : Split(line, ' ')) {
                if (!cell.empty()) {
                    cells.push_back(cell);
                }
            }
            std::vector<std::string_view> expectedCells{row.Element, row.Count, row.Mass};
            if (!row.Percent.empty()) {
                expectedCells.insert(expectedCells.end(), {row.Percent, "%"});
            }
            Check(cells == expectedCells,
                  "an element's line holds its symbol, count, mass and percent", std::string(line));
        }
    }
    Check(next == lines.size(),
          composition ? "plain output has a weight and its elements for every input line, "
                        "nothing more"
                      : "plain output has one line per input line",
          std::string(run.output));
    return texts;
}

// The TSV format: a header, then a row of four fields per formula (eight with
// --composition, the last four empty), and with --composition a row per element whose
// first four fields are empty; no raw control byte anywhere.
void CheckTsv(const CliCapture& run, const ExpectedInput& expected, bool composition,
              const std::vector<std::string>& texts, int decimals, const Reported& reported) {
    CheckNoRawControls(run.output, "TSV output", true);
    const std::vector<std::string_view> lines = OutputLines(run.output, "standard output");
    // The fields before the composition's.
    const std::size_t formulaFields = reported.exact ? 5 : 4;
    const std::size_t fieldCount = formulaFields + (composition ? 4 : 0);
    Check(!lines.empty() && lines[0] == TsvHeader(composition, reported),
          "TSV output starts with its header", std::string(run.output));
    std::size_t next = 1;
    for (std::size_t i = 0; i < expected.formulas.size(); ++i) {
        const ExpectedFormula& formula = expected.formulas[i];
        Check(next < lines.size(), "TSV output has a row for every input line");
        const std::string row(lines[next++]);
        const std::vector<std::string_view> fields = Split(row, '\t');
        Check(fields.size() == fieldCount, "a TSV row has the header's number of fields", row);
        CheckEscaped(fields[0], formula.line, "the formula");
        Check(fields[1] == texts[i], "the TSV weight is plain's text", row);
        if (formula.failed) {
            CheckEscaped(fields[2], formula.message, "the message");
            Check(fields[3] == std::to_string(formula.column), "the TSV column is the error's",
                  row);
        } else {
            Check(fields[2].empty() && fields[3].empty(),
                  "message and column are empty without an error", row);
        }
        if (reported.exact) {
            Check(fields[4] == MassToChargeText(formula, decimals), "the TSV m/z is plain's", row);
        }
        if (!composition) {
            continue;
        }
        const auto empty = [](std::string_view field) { return field.empty(); };
        Check(std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(formulaFields), fields.end(),
                          empty),
              "the formula's row leaves the composition's fields empty", row);
        for (const ElementShare& share : formula.composition) {
            Check(next < lines.size(), "TSV output has a row for every element");
            const std::string elementRow(lines[next++]);
            std::vector<std::string_view> cells = Split(elementRow, '\t');
            Check(cells.size() == fieldCount &&
                      std::all_of(cells.begin(),
                                  cells.begin() + static_cast<std::ptrdiff_t>(formulaFields),
                                  empty) &&
                      cells[formulaFields] == share.Symbol,
                  "an element's row has empty first fields, then the element", elementRow);
            cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(formulaFields));
            CheckRoundTrip(cells[1], share.Count, "the TSV count");
            CheckRoundTrip(cells[2], share.Mass, "the TSV mass");
            if (share.Fraction) {
                CheckRoundTrip(cells[3], *share.Fraction, "the TSV fraction");
            } else {
                Check(cells[3].empty(), "the TSV fraction is empty when the weight is 0",
                      elementRow);
            }
        }
    }
    Check(next == lines.size(), "TSV output has nothing after the last row",
          std::string(run.output));
}

// A JSON number, or null where the double is not finite or there is none.
void CheckJsonNumber(const nlohmann::json& value, std::optional<double> number,
                     std::string_view what) {
    if (!number || !std::isfinite(*number)) {
        Check(value.is_null(), std::string(what) + " is null", value.dump());
        return;
    }
    Check(value.is_number() && SameNumber(value.get<double>(), *number),
          std::string(what) + " is CalculateComposition's double",
          value.dump() + " against " + Number(*number));
}

// JSON Lines: one object per formula that parses, with the keys formula, weight, text,
// error (and composition) agreeing with CalculateComposition.
void CheckJson(const CliCapture& run, const ExpectedInput& expected, bool composition,
               const std::vector<std::string>& texts, int decimals, const Reported& reported) {
    const std::vector<std::string_view> lines = OutputLines(run.output, "standard output");
    Check(lines.size() == expected.formulas.size(), "JSON output has one line per input line",
          std::string(run.output));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ExpectedFormula& formula = expected.formulas[i];
        const std::string line(lines[i]);
        nlohmann::json record;
        try {
            record = nlohmann::json::parse(line);
        } catch (const nlohmann::json::exception& error) {
            Check(false, "a JSON line parses", line + "\n  " + error.what());
        }
        const std::string massName(reported.MassName());
        Check(record.is_object() &&
                  record.size() == 4U + (composition ? 1U : 0U) + (reported.exact ? 1U : 0U) &&
                  record.contains("formula") && record.contains(massName) &&
                  record.contains("text") && record.contains("error") &&
                  (!composition || record.contains("composition")) &&
                  (!reported.exact || record.contains("ions")),
              "a JSON line has its keys and no others", line);
        Check(record["formula"].is_string(), "the formula is a string", line);
        CheckJsonText(record["formula"].get<std::string>(), formula.line, "the formula");
        CheckJsonNumber(record[massName],
                        formula.failed ? std::nullopt : std::optional(formula.weight), "the mass");
        if (reported.exact) {
            const std::string ion(Ion);
            const nlohmann::json& ions = record["ions"];
            Check(ions.is_object() && ions.size() == 1 && ions.contains(ion) &&
                      ions[ion].is_object() && ions[ion].size() == 2 &&
                      ions[ion].value("text", "") == MassToChargeText(formula, decimals),
                  "the ions hold the m/z of [M+H]+ and plain's text of it", line);
            CheckJsonNumber(ions[ion]["mz"],
                            formula.failed ? std::nullopt
                                           : std::optional(AdductMassToCharge(*FindAdduct(Ion),
                                                                              formula.weight)),
                            "the m/z");
        }
        Check(record["text"] == texts[i], "the JSON text is plain's", line);
        const nlohmann::json& error = record["error"];
        if (formula.failed) {
            Check(error.is_object() && error.size() == 2 && error.contains("message") &&
                      error["message"].is_string() && error.contains("column") &&
                      error["column"].is_number_integer() &&
                      error["column"].get<std::int64_t>() == formula.column,
                  "the error holds the message and the error's column", line);
            CheckJsonText(error["message"].get<std::string>(), formula.message, "the message");
        } else {
            Check(error.is_null(), "the error is null without an error", line);
        }
        if (!composition) {
            continue;
        }
        const nlohmann::json& elements = record["composition"];
        Check(elements.is_array() && elements.size() == formula.composition.size(),
              "the composition lists CalculateComposition's elements", line);
        for (std::size_t e = 0; e < formula.composition.size(); ++e) {
            const ElementShare& share = formula.composition[e];
            const nlohmann::json& element = elements[e];
            Check(element.is_object() && element.size() == 4 &&
                      element.value("element", "") == share.Symbol && element.contains("count") &&
                      element.contains("mass") && element.contains("fraction"),
                  "an element has its symbol, count, mass and fraction", line);
            CheckJsonNumber(element["count"], share.Count, "the count");
            CheckJsonNumber(element["mass"], share.Mass, "the mass");
            CheckJsonNumber(element["fraction"], share.Fraction, "the fraction");
        }
    }
}

// One report per formula with an error, in order, each one line:
//   zephrane-cli:FILE:LINE:COLUMN: MESSAGE
// with the column within the line (one past its end at most) and the message escaped.
void CheckDiagnostics(const CliCapture& run, const ExpectedInput& expected,
                      const std::string& fileName) {
    CheckNoRawControls(run.errors, "standard error", false);
    const std::vector<std::string_view> lines = OutputLines(run.errors, "standard error");
    std::size_t next = 0;
    for (const ExpectedFormula& formula : expected.formulas) {
        if (!formula.failed) {
            continue;
        }
        Check(next < lines.size(), "every error has its report");
        const std::string_view report = lines[next++];
        const std::string start = "zephrane-cli:" + fileName + ":" +
                                  std::to_string(formula.lineNumber) + ":" +
                                  std::to_string(formula.column) + ": ";
        Check(report.starts_with(start), "a report names file, line and the error's column",
              std::string(report) + "\n  expected start: " + start);
        Check(formula.column >= 1 && formula.column <= formula.lastColumn,
              "the column lies within the line", std::to_string(formula.column));
        CheckEscaped(report.substr(start.size()), formula.message, "the message");
    }
    Check(next == lines.size(), "standard error holds only the reports", run.errors);
}

void CheckWideEncoding(const CliCapture& run, bool tsv, bool composition, const Reported& reported,
                       const std::string& fileName) {
    Check(run.exitStatus == ExitTrouble, "input in UTF-16 or UTF-32 exits with status 2");
    Check(run.output == (tsv ? TsvHeader(composition, reported) + "\n" : ""),
          "input in UTF-16 or UTF-32 gives no results", run.output);
    const std::vector<std::string_view> lines = OutputLines(run.errors, "standard error");
    Check(lines.size() == 1 &&
              lines[0].starts_with("zephrane-cli: cannot read " + fileName + ": it is in "),
          "input in UTF-16 or UTF-32 is refused in one line", run.errors);
}

enum class Variant { AsItIs, Composition, Raw, ExactMasses };

// --- The isotope pattern ---

// One run's pattern options, chosen by the input so that every one is fuzzed.
struct PatternRun {
    std::vector<std::string> options;
    PatternOptions pattern;
    std::vector<Adduct> ions;
    bool raw = false;
};

PatternRun ChoosePatternRun(std::size_t choice) {
    switch (choice % 4) {
    case 0:
        return {{"--pattern"}, {}, {}, false};
    case 1:
        return {{"--ion", "[M+H]+", "--ion", "[M-H]-", "--coverage", "0.999"},
                {0.001, 0.999, 0.0},
                {*FindAdduct("[M+H]+"), *FindAdduct("[M-H]-")},
                false};
    case 2:
        return {{"--threshold", "0", "--raw"}, {0.0, std::nullopt, 0.0}, {}, true};
    default:
        // A resolving power that splits 34S from 13C2 below m/z 1000 or so, yet keeps the cost
        // of large formulas within the fuzzer's time limit.
        return {{"--resolving-power", "2000", "--threshold", "0.01", "--ion", "[M+Na]+"},
                {0.01, std::nullopt, 2000.0},
                {*FindAdduct("[M+Na]+")},
                false};
    }
}

// What a formula's patterns must be: those the library gives its composition, one per ion
// (or the molecule's), or the first error: the evaluation's, the monoisotopic mass's, or
// the pattern's at column 1.
struct ExpectedPatterns {
    std::vector<IsotopePatternOutcome> patterns;
    std::vector<std::string_view> notes;
};

// `expected` (of average weights) with the errors a pattern run adds, and each formula's
// patterns.
std::vector<ExpectedPatterns> WithPatterns(ExpectedInput& expected, const PatternRun& run) {
    std::vector<ExpectedPatterns> all(expected.formulas.size());
    FormulaOutcome outcome;
    for (std::size_t index = 0; index < expected.formulas.size(); ++index) {
        ExpectedFormula& formula = expected.formulas[index];
        if (formula.failed) {
            continue;
        }
        EvaluateFormula(formula.line, {.mass = MassKind::Monoisotopic}, outcome);
        if (outcome.failed) {
            formula.failed = true;
            formula.message = outcome.message;
            formula.column = outcome.column;
            continue;
        }
        ExpectedPatterns& patterns = all[index];
        const std::size_t count = std::max<std::size_t>(run.ions.size(), 1);
        for (std::size_t ion = 0; ion < count && !formula.failed; ++ion) {
            const IsotopePatternOutcome pattern = ComputeIsotopePattern(
                formula.composition, run.ions.empty() ? nullptr : &run.ions[ion], run.pattern);
            if (pattern.failed) {
                formula.failed = true;
                formula.message = pattern.message;
                formula.column = 1;
            }
            patterns.patterns.push_back(pattern);
        }
        if (formula.failed) {
            patterns = {};
            continue;
        }
        const IsotopePatternOutcome& first = patterns.patterns.front();
        if (first.limit != PatternLimit::None) {
            patterns.notes.push_back(PatternLimitNote(first.limit));
        }
        if (first.mixture) {
            patterns.notes.push_back(PatternMixtureNote);
        }
    }
    return all;
}

double Tallest(const IsotopePatternOutcome& pattern) {
    double tallest = 0.0;
    for (const IsotopePeak& peak : pattern.peaks) {
        tallest = std::max(tallest, peak.probability);
    }
    return tallest;
}

// The library's own promises about a pattern: peaks by m/z, each once, each a probability,
// the tallest kept, none below the threshold, and the coverage reached unless a note says
// why not.
void CheckPatternPromises(const IsotopePatternOutcome& pattern, const PatternOptions& options) {
    const double tallest = Tallest(pattern);
    Check(!pattern.peaks.empty() && tallest > 0.0 && tallest <= 1.0,
          "a pattern has a tallest peak with a probability", Number(tallest));
    double sum = 0.0;
    for (std::size_t index = 0; index < pattern.peaks.size(); ++index) {
        const IsotopePeak& peak = pattern.peaks[index];
        sum += peak.probability;
        Check(std::isfinite(peak.massToCharge) &&
                  (index == 0 || peak.massToCharge > pattern.peaks[index - 1].massToCharge),
              "the peaks are sorted by m/z, each once", Number(peak.massToCharge));
        Check(peak.probability > 0.0, "a peak has a probability", Number(peak.probability));
        if (!options.coverage) {
            Check(peak.probability >=
                      tallest * std::max(options.relativeThreshold, MinimumRelativeThreshold),
                  "no peak lies below the threshold", Number(peak.probability));
        }
    }
    Check(sum <= 1.0 + 1e-9, "the probabilities add up to at most 1", Number(sum));
    if (options.coverage) {
        Check(pattern.coveredProbability >= std::min(*options.coverage, MaximumCoverage) - 1e-12,
              "the peaks reach the coverage asked for", Number(pattern.coveredProbability));
    }
}

// The pattern's lines in the plain format, after the mass's line: per peak the ion, the m/z
// written like the mass and the percent of the tallest, then the notes.
void CheckPlainPattern(const std::vector<std::string_view>& lines, std::size_t& next,
                       const ExpectedPatterns& expected, const PatternRun& run, int decimals) {
    for (std::size_t index = 0; index < expected.patterns.size(); ++index) {
        const IsotopePatternOutcome& pattern = expected.patterns[index];
        const double tallest = Tallest(pattern);
        for (const IsotopePeak& peak : pattern.peaks) {
            Check(next < lines.size(), "plain output has a line for every peak");
            const std::string_view line = lines[next++];
            std::vector<std::string_view> cells;
            for (const std::string_view cell : Split(line, ' ')) {
                if (!cell.empty()) {
                    cells.push_back(cell);
                }
            }
            std::vector<std::string> expectedCells;
            if (!run.ions.empty()) {
                expectedCells.emplace_back(run.ions[index].name);
            }
            char text[MaxRoundTripTextLength];
            expectedCells.push_back(
                run.raw ? std::string(text, WriteRoundTripText(text, peak.massToCharge))
                        : FormatWeight(peak.massToCharge, decimals, '.'));
            expectedCells.push_back(
                FormatWeight(peak.probability / tallest * 100.0, decimals, '.'));
            expectedCells.emplace_back("%");
            Check(line.starts_with("  ") && std::equal(cells.begin(), cells.end(),
                                                       expectedCells.begin(), expectedCells.end()),
                  "a peak's line holds its ion, m/z and percent of the tallest", std::string(line));
        }
    }
    for (const std::string_view note : expected.notes) {
        Check(next < lines.size() && lines[next++] == "  note: " + std::string(note),
              "each note has its line after the peaks");
    }
}

void CheckPatternPlain(const CliCapture& run, const ExpectedInput& expected,
                       const std::vector<ExpectedPatterns>& patterns, const PatternRun& options,
                       int decimals) {
    const std::vector<std::string_view> lines = OutputLines(run.output, "standard output");
    std::size_t next = 0;
    for (std::size_t index = 0; index < expected.formulas.size(); ++index) {
        const ExpectedFormula& formula = expected.formulas[index];
        Check(next < lines.size(), "plain output has a result for every input line");
        const std::vector<std::string_view> fields = Split(lines[next++], '\t');
        Check(fields.size() == 1 + options.ions.size(), "the mass line has the m/z of each ion",
              std::string(lines[next - 1]));
        if (formula.failed) {
            Check(fields[0] == "?", "a formula with an error gives ?", std::string(fields[0]));
            continue;
        }
        if (!options.raw) {
            Check(fields[0] == FormatWeight(formula.weight, decimals, '.'),
                  "the result is the weight's text", std::string(fields[0]));
        }
        CheckPlainPattern(lines, next, patterns[index], options, decimals);
    }
    Check(next == lines.size(), "plain output has nothing after the last pattern",
          std::string(run.output));
}

void CheckPatternTsv(const CliCapture& run, const ExpectedInput& expected,
                     const std::vector<ExpectedPatterns>& patterns, const PatternRun& options) {
    CheckNoRawControls(run.output, "TSV output", true);
    const std::vector<std::string_view> lines = OutputLines(run.output, "standard output");
    std::string header = "formula\tweight\terror\tcolumn";
    for (const Adduct& ion : options.ions) {
        header += "\tmz " + std::string(ion.name);
    }
    header += options.ions.empty() ? "" : "\tion";
    header += "\tpeak_mz\tprobability\trelative_intensity\tpattern_note";
    Check(!lines.empty() && lines[0] == header, "TSV output starts with its header",
          std::string(run.output));
    const std::size_t fieldCount = Split(header, '\t').size();
    // The fields before the pattern's.
    const std::size_t formulaFields = 4 + options.ions.size();
    std::size_t next = 1;
    for (std::size_t index = 0; index < expected.formulas.size(); ++index) {
        const ExpectedFormula& formula = expected.formulas[index];
        const ExpectedPatterns& expectedPatterns = patterns[index];
        Check(next < lines.size(), "TSV output has a row for every input line");
        const std::string row(lines[next++]);
        const std::vector<std::string_view> fields = Split(row, '\t');
        Check(fields.size() == fieldCount, "a TSV row has the header's number of fields", row);
        std::string notes;
        for (const std::string_view note : expectedPatterns.notes) {
            notes += (notes.empty() ? "" : "; ") + std::string(note);
        }
        Check(fields.back() == notes, "the formula's row holds the notes", row);
        Check(formula.failed == (fields[1] == "?"), "a formula with an error gives ?", row);
        for (std::size_t ion = 0; ion < expectedPatterns.patterns.size(); ++ion) {
            const IsotopePatternOutcome& pattern = expectedPatterns.patterns[ion];
            for (const IsotopePeak& peak : pattern.peaks) {
                Check(next < lines.size(), "TSV output has a row for every peak");
                const std::string peakRow(lines[next++]);
                std::vector<std::string_view> cells = Split(peakRow, '\t');
                Check(cells.size() == fieldCount &&
                          std::all_of(cells.begin(),
                                      cells.begin() + static_cast<std::ptrdiff_t>(formulaFields),
                                      [](std::string_view cell) { return cell.empty(); }) &&
                          cells.back().empty(),
                      "a peak's row leaves the formula's fields and the note empty", peakRow);
                cells.erase(cells.begin(),
                            cells.begin() + static_cast<std::ptrdiff_t>(formulaFields));
                if (!options.ions.empty()) {
                    Check(cells[0] == options.ions[ion].name, "a peak's row names its ion",
                          peakRow);
                    cells.erase(cells.begin());
                }
                CheckRoundTrip(cells[0], peak.massToCharge, "the TSV m/z");
                CheckRoundTrip(cells[1], peak.probability, "the TSV probability");
                CheckRoundTrip(cells[2], peak.probability / Tallest(pattern),
                               "the TSV relative intensity");
            }
        }
    }
    Check(next == lines.size(), "TSV output has nothing after the last row",
          std::string(run.output));
}

void CheckJsonPattern(const nlohmann::json& list, const IsotopePatternOutcome* pattern,
                      const std::string& line) {
    Check(list.is_array() && list.size() == (pattern == nullptr ? 0 : pattern->peaks.size()),
          "a pattern lists the library's peaks", line);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const IsotopePeak& peak = pattern->peaks[index];
        const nlohmann::json& entry = list[index];
        Check(entry.is_object() && entry.size() == 3 && entry.contains("mz") &&
                  entry.contains("probability") && entry.contains("relative_intensity"),
              "a peak has its m/z, probability and relative intensity", line);
        CheckJsonNumber(entry["mz"], peak.massToCharge, "the peak's m/z");
        CheckJsonNumber(entry["probability"], peak.probability, "the peak's probability");
        CheckJsonNumber(entry["relative_intensity"], peak.probability / Tallest(*pattern),
                        "the peak's relative intensity");
    }
}

void CheckPatternJson(const CliCapture& run, const ExpectedInput& expected,
                      const std::vector<ExpectedPatterns>& patterns, const PatternRun& options) {
    const std::vector<std::string_view> lines = OutputLines(run.output, "standard output");
    Check(lines.size() == expected.formulas.size(), "JSON output has one line per input line",
          std::string(run.output));
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const ExpectedFormula& formula = expected.formulas[index];
        const ExpectedPatterns& expectedPatterns = patterns[index];
        const std::string line(lines[index]);
        nlohmann::json record;
        try {
            record = nlohmann::json::parse(line);
        } catch (const nlohmann::json::exception& error) {
            Check(false, "a JSON line parses", line + "\n  " + error.what());
        }
        Check(record.is_object() && record.contains("pattern_notes") &&
                  record.contains("pattern") == options.ions.empty() &&
                  record.contains("ions") != options.ions.empty(),
              "a JSON line has the pattern's keys", line);
        Check(formula.failed == !record["error"].is_null(), "the error is there when expected",
              line);
        nlohmann::json notes = nlohmann::json::array();
        for (const std::string_view note : expectedPatterns.notes) {
            notes.push_back(note);
        }
        Check(record["pattern_notes"] == notes, "the notes are listed", line);
        const auto patternAt = [&](std::size_t ion) {
            return formula.failed ? nullptr : &expectedPatterns.patterns[ion];
        };
        if (options.ions.empty()) {
            CheckJsonPattern(record["pattern"], patternAt(0), line);
        }
        for (std::size_t ion = 0; ion < options.ions.size(); ++ion) {
            const nlohmann::json& ions = record["ions"];
            const std::string name(options.ions[ion].name);
            Check(ions.is_object() && ions.contains(name) && ions[name].contains("pattern"),
                  "each ion has its pattern", line);
            CheckJsonPattern(ions[name]["pattern"], patternAt(ion), line);
        }
    }
}

// Runs zephrane-cli with a pattern's options chosen by `choice` in every format.
void CheckPatterns(CliFileRun& cli, std::string_view input, const ExpectedInput& averages,
                   std::size_t choice, int decimals) {
    const PatternRun patternRun = ChoosePatternRun(choice);
    ExpectedInput expected = averages;
    if (expected.wideEncoding) {
        return;
    }
    const std::vector<ExpectedPatterns> patterns = WithPatterns(expected, patternRun);
    for (std::size_t index = 0; index < patterns.size(); ++index) {
        Context = "  line " + std::to_string(expected.formulas[index].lineNumber) + ": \"" +
                  Printable(expected.formulas[index].line) + "\"";
        for (const IsotopePatternOutcome& pattern : patterns[index].patterns) {
            CheckPatternPromises(pattern, patternRun.pattern);
        }
    }
    // A pattern of many peaks takes a good part of a second (HPd200000), and the fine
    // structure of a large formula of many elements seconds: each input runs one format, the
    // next choice the next format, the fine structure in json, whose writing the other runs
    // check, so that an input stays within the fuzzer's time limit.
    constexpr std::array<std::string_view, 3> AllFormats = {"plain", "tsv", "json"};
    const std::string format(patternRun.pattern.resolvingPower > 0.0 ? "json"
                                                                     : AllFormats[choice / 4 % 3]);
    std::vector<std::string> options{"--format", format, "--decimals", std::to_string(decimals)};
    options.insert(options.end(), patternRun.options.begin(), patternRun.options.end());
    Context = "  input: \"" + Printable(input) + "\"\n  options:";
    for (const std::string& option : options) {
        Context += " " + option;
    }
    const CliCapture run = cli.Run(input, options);
    Check(run.exitStatus == (expected.AnyFailed() ? ExitFormulaError : ExitAllRead),
          "the exit status is 1 when a formula had an error, else 0",
          std::to_string(run.exitStatus));
    CheckDiagnostics(run, expected, cli.FileName());
    if (format == "plain") {
        CheckPatternPlain(run, expected, patterns, patternRun, decimals);
    } else if (format == "tsv") {
        CheckPatternTsv(run, expected, patterns, patternRun);
    } else {
        CheckPatternJson(run, expected, patterns, patternRun);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CliFileRun cli;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ExpectedInput averages = ExpectedResults(input);
    const ExpectedInput exactMasses = WithMonoisotopicMasses(averages);
    const int decimals = 2 + static_cast<int>(size % 4);
    for (const ExpectedInput* expected : {&averages, &exactMasses}) {
        for (const ExpectedFormula& formula : expected->formulas) {
            Context = "  line " + std::to_string(formula.lineNumber) + ": \"" +
                      Printable(formula.line) + "\"";
            CheckCompositionSums(formula);
        }
    }

    for (const Variant variant :
         {Variant::AsItIs, Variant::Composition, Variant::Raw, Variant::ExactMasses}) {
        const Reported reported{.exact = variant == Variant::ExactMasses};
        const bool composition = variant == Variant::Composition || reported.exact;
        const bool raw = variant == Variant::Raw;
        const ExpectedInput& expected = reported.exact ? exactMasses : averages;
        std::vector<std::string> texts;
        for (const std::string format : {"plain", "tsv", "json"}) {
            std::vector<std::string> options{"--format", format, "--decimals",
                                             std::to_string(decimals)};
            if (composition) {
                options.push_back("--composition");
            }
            if (raw) {
                options.push_back("--raw");
            }
            if (reported.exact) {
                options.insert(options.end(),
                               {"--mass", "monoisotopic", "--ion", std::string(Ion)});
            }
            Context = "  input: \"" + Printable(input) + "\"\n  options:";
            for (const std::string& option : options) {
                Context += " " + option;
            }
            const CliCapture run = cli.Run(input, options);
            if (expected.wideEncoding) {
                CheckWideEncoding(run, format == "tsv", composition, reported, cli.FileName());
                continue;
            }
            Check(run.exitStatus == (expected.AnyFailed() ? ExitFormulaError : ExitAllRead),
                  "the exit status is 1 when a formula had an error, else 0",
                  std::to_string(run.exitStatus));
            CheckDiagnostics(run, expected, cli.FileName());
            if (format == "plain") {
                texts = CheckPlain(run, expected, composition, raw, decimals, reported);
            } else if (format == "tsv") {
                CheckTsv(run, expected, composition, texts, decimals, reported);
            } else {
                CheckJson(run, expected, composition, texts, decimals, reported);
            }
        }
    }
    CheckPatterns(cli, input, averages, size / 4, decimals);
    return 0;
}
