// zephrane-cli's --mass and --ion: the mass of the kind asked for and the m/z of each ion, in
// every format, the errors of a formula that has no such mass, and the usage errors.
#include "cli/formula_reporter.h"
#include "cli_runner.h"
#include "formula/adducts.h"
#include "formula/evaluation.h"
#include "numbers/weight_text.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using namespace std::string_literals;

namespace {

// Checks the masses and ion m/z values that --mass and --ion add to the program's output, in plain
// lines, TSV and JSON. The kind of mass chosen changes the printed mass and the composition, while
// the m/z values come from the monoisotopic mass throughout. Fixed texts pin the layouts and
// messages; the JSON numbers are compared bit by bit with those computed in this process by
// EvaluateFormula and AdductMassToCharge. The last test feeds FormulaReporter directly, to choose
// a decimal symbol that JSON must escape.
const std::string NoExactMass = "Reason: Tc has no natural isotopic composition, so no exact mass!";

TEST(CliMassTest, PlainLines) {
    ExpectRuns({
        {"average by default, and by name",
         {"--raw", "H2O", "--mass", "average", "H2O"},
         "",
         "18.01528\n18.01528\n",
         "",
         0},
        {"monoisotopic: water and caffeine",
         {"--mass", "monoisotopic", "--raw", "H2O", "C8H10N4O2"},
         "",
         "18.01056468403\n194.08037557916\n",
         "",
         0},
        {"nominal, at the decimals asked for",
         {"--mass=nominal", "--decimals", "3", "H2O", "C8H10N4O2"},
         "",
         "18.000\n194.000\n",
         "",
         0},
        {"ions after the mass, tab-separated, each once, in the order named",
         {"--mass", "monoisotopic", "--ion", "[M+H]+", "--ion=[M-H]-", "--ion", "[M+H]+",
          "--decimals", "5", "C8H10N4O2"},
         "",
         "194.08038\t195.08765\t193.07310\n",
         "",
         0},
        {"ions from the monoisotopic mass whatever the mass printed; --raw applies to them",
         {"--raw", "--ion", "[M+H]+", "--ion", "[M+2H]2+", "H2O"},
         "",
         "18.01528\t19.017841136350935\t10.012558794335936\n",
         "",
         0},
        {"with the composition: the exact masses of the elements",
         {"--mass", "monoisotopic", "--ion", "[M+Na]+", "--composition", "H2O"},
         "",
         "18.01\t41.00\n"
         "  H  2   2.02  11.19 %\n"
         "  O  1  15.99  88.81 %\n",
         "",
         0},
    });
}

// A mass that cannot be had fails the whole line: H2Tc has an average weight, but with --ion its
// weight becomes ? along with the m/z. The column is where the cause stands: the T of Tc at 3 in
// H2Tc, or the count 1.5 at 11 in CuSO4(H2O)1.5. Errors in the writing of the formula win even
// from further right, so "Tc x" reports the blank at column 3 and not the Tc at column 1.
TEST(CliMassTest, AFormulaWithoutTheMassIsALineError) {
    ExpectRuns({
        {"an element without natural isotopes, at its column",
         {"--mass", "monoisotopic", "H2O", "H2Tc", "(Pm)2"},
         "",
         "18.01\n?\n?\n",
         "zephrane-cli:argument 4:1:3: " + NoExactMass + "\n" +
             "zephrane-cli:argument 5:1:2: Reason: Pm has no natural isotopic composition, so "
             "no exact mass!\n",
         1},
        {"the average weight is there, but not the ion's m/z: ? for each",
         {"--ion", "[M+H]+"},
         "H2O\nH2Tc\n",
         "18.02\t19.02\n?\t?\n",
         "zephrane-cli:standard input:2:3: " + NoExactMass + "\n",
         1},
        {"the same with the composition",
         {"--ion", "[M+H]+", "--composition", "H2Tc"},
         "",
         "?\t?\n",
         "zephrane-cli:argument 4:1:3: " + NoExactMass + "\n",
         1},
        {"a nominal mass of a decimal count, at the count",
         {"--mass", "nominal", "--ion", "[M-H]-"},
         "H2O\nCuSO4(H2O)1.5\n",
         "18.00\t17.00\n?\t?\n",
         "zephrane-cli:standard input:2:11: Reason: A nominal mass needs whole counts!\n",
         1},
        {"an error of the formula first",
         {"--mass", "monoisotopic", "Tc x"},
         "",
         "?\n",
         "zephrane-cli:argument 3:1:3: Reason: Blank is not allowed!\n",
         1},
    });
}

// A wrong option value stops the run before any formula is weighed: the valid H2O prints nothing
// and the status is 2. Ion names must match in full, brackets and charge included, so M+H is
// refused. The list in the message holds every ion the option takes, in a fixed order; a new ion
// has to be added to both expected texts.
TEST(CliMassTest, UsageErrors) {
    const std::string seeHelp = " (see 'zephrane-cli --help')\n";
    ExpectRuns({
        {"an unknown kind of mass",
         {"--mass", "exact", "H2O"},
         "",
         "",
         "zephrane-cli: option '--mass' takes average, monoisotopic or nominal, not 'exact'" +
             seeHelp,
         2},
        {"an unknown ion: the known ones listed",
         {"--ion", "[M+Li]+", "H2O"},
         "",
         "",
         "zephrane-cli: option '--ion' takes [M]+, [M+H]+, [M+NH4]+, [M+Na]+, [M+K]+, "
         "[2M+H]+, [M+2H]2+, [M+3H]3+, [M]-, [M-H]-, [M+Cl]-, [M+HCOO]- or [M+CH3COO]-, "
         "not '[M+Li]+'" +
             seeHelp,
         2},
        {"an ion spelt otherwise",
         {"--ion=M+H"},
         "",
         "",
         "zephrane-cli: option '--ion' takes [M]+, [M+H]+, [M+NH4]+, [M+Na]+, [M+K]+, "
         "[2M+H]+, [M+2H]2+, [M+3H]3+, [M]-, [M-H]-, [M+Cl]-, [M+HCOO]- or [M+CH3COO]-, "
         "not 'M+H'" +
             seeHelp,
         2},
        {"no ion", {"--ion"}, "", "", "zephrane-cli: option '--ion' needs a value" + seeHelp, 2},
    });
}

// The column of the mass is named after its kind, so a reader cannot take a nominal mass for a
// weight. A failed formula has ? in the mass and in each m/z column, and its message in the error
// column. Element rows start with five empty fields when one ion is asked for, four as without
// ions and one for its m/z. The nominal fractions are 2/18 and 16/18.
TEST(CliMassTest, TsvColumnsNamedAfterWhatTheyHold) {
    ExpectRuns({
        {"the mass's column renamed, an m/z column per ion after the error's",
         {"--format", "tsv", "--mass", "monoisotopic", "--ion", "[M+H]+", "--ion", "[M-H]-",
          "--raw", "H2O", "H2Tc"},
         "",
         "formula\tmonoisotopic_mass\terror\tcolumn\tmz [M+H]+\tmz [M-H]-\n"
         "H2O\t18.01056468403\t\t\t19.017841136350935\t17.003288231709067\n"
         "H2Tc\t?\t" +
             NoExactMass + "\t3\t?\t?\n",
         "zephrane-cli:argument 11:1:3: " + NoExactMass + "\n",
         1},
        {"with the composition: element rows leave the m/z columns empty too",
         {"--format", "tsv", "--mass", "nominal", "--ion", "[M+H]+", "--composition", "H2O"},
         "",
         "formula\tnominal_mass\terror\tcolumn\tmz [M+H]+\telement\tcount\tmass\tfraction\n"
         "H2O\t18.00\t\t\t19.02\t\t\t\t\n"
         "\t\t\t\t\tH\t2.0\t2.0\t0.1111111111111111\n"
         "\t\t\t\t\tO\t1.0\t16.0\t0.8888888888888888\n",
         "",
         0},
    });
}

// Computes the expected mass without running the program. A formula that fails marks the test as
// failed, and the mass is returned all the same.
double Monoisotopic(const std::string& formula) {
    const FormulaOutcome outcome = EvaluateFormula(formula, {.mass = MassKind::Monoisotopic});
    EXPECT_FALSE(outcome.failed) << formula;
    return outcome.mass;
}

// The lines of an output, without their line ends.
std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    // The condition both finds the next line end and stops the loop when there is none, so end is
    // set before the body uses it. Text after the last LF is dropped, while an empty line is kept:
    // "a\n\nb" gives "a" and "".
    for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(out.substr(start, end - start));
    }
    return lines;
}

// Comparing bits is stricter than ==: it tells 0.0 from -0.0, and it lets a NaN equal itself.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(CliMassTest, JsonKeysOnlyWhenAsked) {
    // FindAdduct's result is dereferenced for each of these below, so they must be names it knows.
    const std::vector<std::string> ions = {"[M+H]+", "[M+2H]2+", "[M+HCOO]-"};
    const CliRun run = RunCli({"--format", "json", "--mass", "monoisotopic", "--ion", ions[0],
                               "--ion", ions[1], "--ion", ions[2], "--decimals", "4"},
                              "C6H12O6\n(NH4)2SO4\nTc\n");
    // Tc fails by design, so 1 is the status of a run that went as planned.
    ASSERT_EQ(run.exitStatus, 1) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3U) << run.out;
    std::vector<json> records;
    for (const std::string& line : lines) {
        records.push_back(json::parse(line));
    }
    // Only the first two formulas have a mass; the record of the third is compared as text further
    // down.
    for (std::size_t index = 0; index < 2; ++index) {
        const json& record = records[index];
        const std::string formula = record.at("formula");
        SCOPED_TRACE(formula);
        // The key named after the kind of mass takes the place of weight and does not stand beside
        // it.
        EXPECT_FALSE(record.contains("weight"));
        const double mass = Monoisotopic(formula);
        EXPECT_EQ(Bits(record.at("monoisotopic_mass").get<double>()), Bits(mass));
        // The ions are an object keyed by name. With the size checked, finding each name below
        // also proves that there is no other.
        ASSERT_EQ(record.at("ions").size(), ions.size());
        for (const std::string& name : ions) {
            const json& ion = record.at("ions").at(name);
            // Worked out from the full double and not from the printed text, as the program must
            // do for the bits to agree.
            const double massToCharge = AdductMassToCharge(*FindAdduct(name), mass);
            EXPECT_EQ(Bits(ion.at("mz").get<double>()), Bits(massToCharge)) << name;
            // The 4 repeats the --decimals given above, which applies to the m/z texts as well as
            // to the mass.
            EXPECT_EQ(ion.at("text"), FormatWeight(massToCharge, 4, '.')) << name;
        }
    }
    // The key order and the error record, whole.
    EXPECT_EQ(lines[2],
              R"({"formula":"Tc","monoisotopic_mass":null,"text":"?","error":{"message":")" +
                  NoExactMass +
                  R"(","column":1},"ions":{"[M+H]+":{"mz":null,"text":"?"},)"
                  R"("[M+2H]2+":{"mz":null,"text":"?"},"[M+HCOO]-":{"mz":null,"text":"?"}}})");
    EXPECT_EQ(run.err, "zephrane-cli:standard input:3:1: " + NoExactMass + "\n");
}

// The records are written two ways, held back when short and at once otherwise (a long
// formula; another mass printed beside the ions): all must give the same fields.
TEST(CliMassTest, ShortAndLongFormulasGiveTheSameRecords) {
    // The 100 pairs of brackets change nothing in the composition; they only make the formula 203
    // characters long, so that its record must equal that of H2O in all but the formula.
    const std::string longWater = "H2" + std::string(100, '(') + "O" + std::string(100, ')');
    // Cuts a record after its formula, the one field that may differ, so that the rest can be
    // compared as a whole.
    const auto after = [](const std::string& line, const std::string& formula) {
        return line.substr(line.find(formula) + formula.size());
    };
    for (const char* format : {"tsv", "json"}) {
        // The nominal mass is the case of another mass printed beside the ions. The m/z of water
        // with chloride is 52.98 from the monoisotopic 18.0106; taken from the nominal 18 it would
        // show as 52.97.
        for (const char* mass : {"monoisotopic", "nominal"}) {
            SCOPED_TRACE(format + " "s + mass);
            const CliRun run = RunCli({"--format", format, "--mass", mass, "--ion", "[M+Cl]-"},
                                      "H2O\n" + longWater + "\n");
            const std::vector<std::string> lines = Lines(run.out);
            ASSERT_GE(lines.size(), 2U) << run.out;
            // Counted from the end because TSV starts with a header line and JSON does not.
            const std::string shortRecord = after(lines[lines.size() - 2], "H2O");
            EXPECT_EQ(after(lines.back(), longWater), shortRecord);
            // The m/z comes from the monoisotopic mass, whatever mass is printed.
            EXPECT_NE(shortRecord.find("52.98"), std::string::npos) << shortRecord;
        }
    }
}

// An m/z text holds the decimal symbol, which JSON may have to escape, as it does in the
// mass's text.
TEST(CliMassTest, IonTextsWithADecimalSymbolThatJsonEscapes) {
    CommandLine commandLine;
    commandLine.format = OutputFormat::Json;
    commandLine.ions = {*FindAdduct("[M+H]+")};
    // The comma is the plain case, which must come through without any escaping.
    for (const char symbol : {'"', '\\', ','}) {
        SCOPED_TRACE(std::string(1, symbol));
        StandardOutputs outputs(LineOutput::InMemory{}, false);
        FormulaReporter reporter(commandLine, symbol, outputs);
        reporter.Report({"H2O"}, {"standard input", 1});
        // A short record may still be held back at this point, so it is written out before the
        // text is read. With a single report the text is one JSON value and can be parsed whole.
        reporter.WritePending();
        const json record = json::parse(std::string(outputs.Results().Text()));
        EXPECT_EQ(record.at("text"), "18"s + symbol + "02");
        // The m/z of [M+H]+ is 19.0178, so two decimals give 19 and 02 around the symbol. The mass
        // above it is the average weight, since no kind of mass was set.
        EXPECT_EQ(record.at("ions").at("[M+H]+").at("text"), "19"s + symbol + "02");
    }
}

} // namespace
