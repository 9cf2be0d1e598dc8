// zephrane-cli's formats for programs (TSV, JSON Lines), the composition in each format, and
// formulas from files: every record read back by a parser and compared with the evaluator
// run in this process.
#include "cli/formula_reporter.h"
#include "cli_output_text.h"
#include "cli_runner.h"
#include "formula/composition.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using namespace std::string_literals;

namespace {

// Checks what the program prints for other programs, in TSV and JSON Lines, and the plain tables
// beside them. The tests run zephrane-cli, split its output into lines and parse them, then
// compare the numbers with those EvaluateHere computes in this process for the same formula.
// Doubles are mostly compared by their bits, so a printed number must read back to exactly the
// value computed. Layout, key order and messages are compared as whole texts instead. The last
// test drives FormulaReporter directly, with its output held in memory.
struct Evaluated {
    double weight = 0.0;
    std::vector<ElementShare> composition;
};

// Meant for valid formulas: an error code marks the test as failed, yet the result is still
// returned and the caller goes on with it. The formula is passed without its length, so one that
// holds a NUL cannot be given whole.
Evaluated EvaluateHere(const std::string& formula) {
    Evaluated result;
    std::int32_t errorCode = 0;
    CalculateComposition(formula.c_str(), result.weight, errorCode, result.composition);
    EXPECT_EQ(errorCode, 0) << formula;
    return result;
}

// Formulas with groups, decimal counts, Hill order with and without carbon, and none at all.
const std::vector<std::string> ValidFormulas = {
    "C6H12O6", "CuSO4.5H2O", "(NH4)2SO4", "Ca(OH)2", "K4(Fe(CN)6)1.5", "", "()"};

// The last line gets its line end too, so that an empty formula becomes an empty line of its own
// and still yields a record.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The first record is read field by field. The second is compared as text, because nlohmann::json
// sorts the keys of an object and a parsed record could not show the order they were written in.
TEST(CliFormatTest, JsonLinesReadBackByAParser) {
    const CliRun run = RunCli({"--format", "json", "--composition"}, "C6H12O6\nH2O x\n");
    const std::vector<std::string> lines = Lines(run.out);
    // An assertion that ends the test, since both lines are indexed below.
    ASSERT_EQ(lines.size(), 2u) << run.out;

    const json glucose = json::parse(lines[0]);
    const Evaluated expected = EvaluateHere("C6H12O6");
    EXPECT_EQ(glucose.at("formula"), "C6H12O6");
    // Equal bits mean the number was written with enough digits to read back as the same double;
    // the rounded form is the separate text field.
    EXPECT_EQ(Bits(glucose.at("weight").get<double>()), Bits(expected.weight));
    EXPECT_EQ(glucose.at("text"), "180.16");
    EXPECT_TRUE(glucose.at("error").is_null());
    const json& composition = glucose.at("composition");
    ASSERT_EQ(composition.size(), 3u);
    double fractionSum = 0.0;
    for (std::size_t i = 0; i < composition.size(); ++i) {
        const ElementShare& share = expected.composition[i];
        EXPECT_EQ(composition[i].at("element"), std::string(share.Symbol));
        EXPECT_EQ(composition[i].at("count").get<double>(), share.Count);
        EXPECT_EQ(Bits(composition[i].at("mass").get<double>()), Bits(share.Mass));
        EXPECT_EQ(Bits(composition[i].at("fraction").get<double>()), Bits(*share.Fraction));
        fractionSum += composition[i].at("fraction").get<double>();
    }
    EXPECT_EQ(composition[0].at("element"), "C");
    EXPECT_EQ(composition[1].at("element"), "H");
    EXPECT_EQ(composition[2].at("element"), "O");
    // Each fraction is rounded to a double, so their sum may miss 1 by a few last digits.
    EXPECT_NEAR(fractionSum, 1.0, 1e-12);

    // The key order and the error record, whole.
    EXPECT_EQ(lines[1], R"({"formula":"H2O x","weight":null,"text":"?",)"
                        R"("error":{"message":"Reason: Blank is not allowed!","column":4},)"
                        R"("composition":[]})");
    // The error goes to standard error as well as into the record; column 4 is the blank in "H2O
    // x".
    EXPECT_EQ(run.err, "zephrane-cli:standard input:2:4: Reason: Blank is not allowed!\n");
    EXPECT_EQ(run.exitStatus, 1);
}

// The decimals asked for shape only the text: the weight must keep all its digits, whatever
// --decimals says.
TEST(CliFormatTest, JsonWeightsAreTheEvaluatorsDoubles) {
    const CliRun run =
        RunCli({"--format=json", "--decimals=3", "--composition"}, JoinedLines(ValidFormulas));
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), ValidFormulas.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(ValidFormulas[i]);
        const json record = json::parse(lines[i]);
        const Evaluated expected = EvaluateHere(ValidFormulas[i]);
        EXPECT_EQ(record.at("formula"), ValidFormulas[i]);
        // The empty formula and "()" weigh 0, which must be written with a fraction or an
        // exponent: the parser would read a bare 0 as an integer.
        EXPECT_TRUE(record.at("weight").is_number_float()) << lines[i];
        EXPECT_EQ(Bits(record.at("weight").get<double>()), Bits(expected.weight));
        EXPECT_EQ(record.at("composition").size(), expected.composition.size());
        for (std::size_t k = 0; k < expected.composition.size(); ++k) {
            EXPECT_EQ(record.at("composition")[k].at("element"),
                      std::string(expected.composition[k].Symbol));
            EXPECT_EQ(Bits(record.at("composition")[k].at("mass").get<double>()),
                      Bits(expected.composition[k].Mass));
        }
    }
    // The first formula is C6H12O6, which shows 180.156 at three decimals and 180.16 at the
    // default two.
    EXPECT_EQ(json::parse(lines[0]).at("text"), "180.156");
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(CliFormatTest, JsonStringsHoldAnyBytes) {
    // Quotes, backslashes, control characters, NUL and bytes that are not UTF-8 (which
    // become U+FFFD) all come out as valid JSON.
    const std::string formula = "\"\\\x01\xFF\x1b[31m\0x"s;
    const CliRun run = RunCli({"--format", "json"}, formula + "\n");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    const json record = json::parse(lines[0]);
    // Only the byte FF changes, into the three bytes of U+FFFD. The NUL and the x after it must
    // survive, hence the s suffix on the expected text.
    EXPECT_EQ(record.at("formula"), "\"\\\x01\xEF\xBF\xBD\x1b[31m\0x"s);
    EXPECT_EQ(record.at("error").at("message"), "Reason: Atomic number for  \" not found!");
    // The error is at the opening quote, so the bytes after it matter only to the formula field.
    EXPECT_EQ(record.at("error").at("column"), 1);
}

// A count of 400 nines is beyond the largest double, about 1.8e308, and becomes infinite. JSON has
// no number for that, so weight and count are null while the text says Inf. The error is null as
// well: a null weight alone does not mean that the formula failed.
TEST(CliFormatTest, JsonWeightIsNullWhenNotFinite) {
    const CliRun run = RunCli({"--format", "json", "--composition"}, "H" + std::string(400, '9'));
    const json record = json::parse(Lines(run.out).at(0));
    EXPECT_TRUE(record.at("weight").is_null());
    EXPECT_EQ(record.at("text"), "Inf");
    EXPECT_TRUE(record.at("error").is_null());
    EXPECT_TRUE(record.at("composition").at(0).at("count").is_null());
}

// Three formulas give six lines: the header, H2O with a row for each of its two elements, the
// failed h2o, and the empty formula of the last line.
TEST(CliFormatTest, TsvRowsReadBackFieldByField) {
    const CliRun run = RunCli({"--format", "tsv", "--composition"}, "H2O\nh2o\n\n");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0], "formula\tweight\terror\tcolumn\telement\tcount\tmass\tfraction");
    // A formula's own row leaves the four element fields empty, and an element's row leaves the
    // first four, so each row has eight fields.
    EXPECT_EQ(lines[1], "H2O\t18.02\t\t\t\t\t\t");
    const Evaluated water = EvaluateHere("H2O");
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<std::string> fields = Split(lines[2 + k], '\t');
        ASSERT_EQ(fields.size(), 8u);
        // The joined text is empty only if each of the four fields is.
        EXPECT_EQ(fields[0] + fields[1] + fields[2] + fields[3], "");
        EXPECT_EQ(fields[4], std::string(water.composition[k].Symbol));
        EXPECT_EQ(ReadBack(fields[5]), water.composition[k].Count);
        EXPECT_EQ(Bits(ReadBack(fields[6])), Bits(water.composition[k].Mass));
        EXPECT_EQ(Bits(ReadBack(fields[7])), Bits(*water.composition[k].Fraction));
    }
    EXPECT_EQ(lines[4], "h2o\t?\tReason: Atomic number for  h not found!\t1\t\t\t\t");
    EXPECT_EQ(lines[5], "\t0.00\t\t\t\t\t\t"); // the empty formula: no elements, weight 0
    EXPECT_EQ(run.exitStatus, 1);
}

// The argument numbers in reports count options too: after --format, tsv, --raw and Fe, the
// formula with the tab is argument 5. A missing ')' is reported one past the end, at column 4 of
// "(OH". In CuSO4.5H2O the point belongs to the count, not to a hydrate: O4.5 and the last O make
// 5.5. Elements come in Hill order: C and H first where there is carbon, else by the alphabet.
TEST(CliFormatTest, TsvAndPlainLayouts) {
    ExpectRuns({
        {"tsv without composition: four fields, escaped",
         {"--format", "tsv", "--raw", "Fe", "H\tO", "(OH"},
         "",
         "formula\tweight\terror\tcolumn\nFe\t55.845\t\t\n"
         "H\\tO\t?\tReason: Atomic number for  \\t not found!\t2\n"
         "(OH\t?\tReason: ')' Expected!\t4\n",
         "zephrane-cli:argument 5:1:2: Reason: Atomic number for  \\t not found!\n"
         "zephrane-cli:argument 6:1:4: Reason: ')' Expected!\n",
         1},
        {"tsv of no input: the header alone",
         {"--format", "tsv"},
         "",
         "formula\tweight\terror\tcolumn\n",
         "",
         0},
        {"plain composition: an aligned table under the weight",
         {"--composition", "H2O", "h", "C6H12O6"},
         "",
         "18.02\n"
         "  H  2   2.02  11.19 %\n"
         "  O  1  16.00  88.81 %\n"
         "?\n"
         "180.16\n"
         "  C   6  72.06  40.00 %\n"
         "  H  12  12.10   6.71 %\n"
         "  O   6  96.00  53.29 %\n",
         "zephrane-cli:argument 3:1:1: Reason: Atomic number for  h not found!\n",
         1},
        {"plain composition: decimal counts, the decimals chosen",
         {"--composition", "--decimals=3", "CuSO4.5H2O", "()"},
         "",
         "185.625\n"
         "  Cu      1  63.546  34.234 %\n"
         "  H       2   2.016   1.086 %\n"
         "  O   5.500  87.997  47.406 %\n"
         "  S       1  32.066  17.275 %\n"
         "0.000\n",
         "",
         0},
    });
}

// The second file starts with a byte order mark, ends one line in CR LF and the last in nothing;
// none of this may reach a formula or join it to the next input. For the unknown symbol Xx the
// column is that of its second letter, hence 2:2.
TEST(CliFormatTest, FilesAndArgumentsInTheOrderGiven) {
    const TemporaryDirectory directory;
    const std::string first = directory.File("first.txt");
    const std::string second = directory.File("second\x1b.txt");
    WriteFile(first, "H2O\nXx\n");
    // The literal is split because the F and e of Fe are hexadecimal digits and would be read as
    // part of \xBF.
    WriteFile(second, "\xEF\xBB\xBF"
                      "Fe\r\nH x");
    // In the first row "-" puts standard input between the file and the last argument, so Na and
    // Cl come before O. In the last row a file is named and "-" is not, so the Fe on standard
    // input gives no line.
    ExpectRuns({
        {"arguments, files and standard input interleaved",
         {"C", "-f", first, "--file=" + second, "--file", "-", "O"},
         "Na\nCl\n",
         "12.01\n18.02\n?\n55.84\n?\n22.99\n35.45\n16.00\n",
         "zephrane-cli:" + first + ":2:2: Reason: Atomic number for Xx not found!\n" +
             "zephrane-cli:" + directory.File("second\\x1b.txt") +
             ":2:2: Reason: Blank is not allowed!\n",
         1},
        {"a missing file is reported, the rest still read",
         {"-f", directory.File("missing"), "H"},
         "",
         "1.01\n",
         "zephrane-cli: cannot open " + directory.File("missing") + ": No such file or directory\n",
         2},
        {"standard input only when nothing is named",
         {"-f", first},
         "Fe\n",
         "18.02\n?\n",
         "zephrane-cli:" + first + ":2:2: Reason: Atomic number for Xx not found!\n",
         1},
    });
}

// A result text holds no quote or backslash unless the decimal symbol is one, and only then
// is it escaped in a JSON record; every record must read back with the text as the plain
// format shows it.
TEST(JsonRecords, DecimalSymbolsThatJsonEscapes) {
    // The reporter is built here rather than run as a program, so that the test can choose the
    // decimal symbol itself.
    CommandLine commandLine;
    commandLine.format = OutputFormat::Json;
    // The quote and the backslash need escaping in JSON; the comma does not, and checks that
    // nothing is added to it.
    for (const char symbol : {'"', '\\', ','}) {
        SCOPED_TRACE(std::string(1, symbol));
        StandardOutputs outputs(LineOutput::InMemory{}, false);
        FormulaReporter reporter(commandLine, symbol, outputs);
        reporter.Report({"H2O"}, {"standard input", 1});
        reporter.Report({"Xx"}, {"standard input", 2});
        const std::vector<std::string> lines = Lines(std::string(outputs.Results().Text()));
        ASSERT_EQ(lines.size(), 2u);
        // The parser has undone the escaping, so the text must hold the bare symbol again.
        EXPECT_EQ(json::parse(lines[0])["text"], "18"s + symbol + "02");
        EXPECT_EQ(json::parse(lines[1])["formula"], "Xx");
        EXPECT_EQ(json::parse(lines[1])["text"], "?");
    }
}

} // namespace
