// zephrane-cli end to end: the built command run as a process, its output, errors and exit
// status compared whole.
#include "cli/formats/escaped_text.h"
#include "cli_runner.h"
#include "formula/error_column.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "numbers/weight_text.h"
#include "version.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// As a count, 400 digits exceed the largest double, about 1.8e308, and become infinity.
const std::string ManyNines(400, '9');

// Formulas on the command line are answered in order, one line each, and options apply to all of
// them wherever they stand.
TEST(CliTest, FormulasAsArgumentsGiveOneLineEach) {
    // The empty group with an endless count is 0 times infinity, hence NaN, while H with that
    // count is infinite. Raw output spells these in lower case, the default format with capitals.
    // Raw HHH is 3 × 1.00794 = 3.02382, with no digits from rounding. A whole weight keeps a '.0',
    // as in 209.0, so that it does not read as an integer. In the last case the 'O' on standard
    // input must leave no trace.
    ExpectRuns({
        {"two decimals by default", {"H2O", "(NH4)2SO4"}, "", "18.02\n132.14\n", "", 0},
        {"--decimals N", {"--decimals", "5", "Fe"}, "", "55.84500\n", "", 0},
        {"--decimals=N", {"--decimals=3", "Fe"}, "", "55.845\n", "", 0},
        {"options after a formula", {"Fe", "--decimals=4"}, "", "55.8450\n", "", 0},
        {"the last --decimals wins", {"--decimals=5", "--decimals=2", "Fe"}, "", "55.84\n", "", 0},
        {"an empty argument weighs 0", {""}, "", "0.00\n", "", 0},
        {"--raw: shortest round trip",
         {"--raw", "H2O", "Fe", "HHH"},
         "",
         "18.01528\n55.845\n3.02382\n",
         "",
         0},
        {"--raw ignores --decimals", {"--decimals=5", "--raw", "Fe"}, "", "55.845\n", "", 0},
        {"absurd counts", {"H" + ManyNines, "()" + ManyNines}, "", "Inf\nNaN\n", "", 0},
        {"absurd counts, raw",
         {"--raw", "H" + ManyNines, "()" + ManyNines},
         "",
         "inf\nnan\n",
         "",
         0},
        {"raw: always a full stop or an exponent, only digits that count",
         {"--raw", "", "Po", "Po1000", "H123456789012345678", "H100000000000000000000Md40",
          "H1" + std::string(40, '0'), "C"},
         "",
         "0.0\n209.0\n209000.0\n1.2443703591710373e+17\n1.0079400000000002e+20\n"
         "1.0079399999999999e+40\n12.0107\n",
         "",
         0},
        {"standard input unread when formulas are given", {"H"}, "O\n", "1.01\n", "", 0},
    });
}

// Without formulas on the command line, each input line is one formula. A final line end closes
// the last line and opens no further one, so 'H2O\n' is one line and 'H2O\n\n' is two.
TEST(CliTest, StandardInputGivesOneLinePerLine) {
    ExpectRuns({
        {"LF line ends", {}, "H2O\nNaCl\n", "18.02\n58.44\n", "", 0},
        {"CR LF line ends", {}, "H2O\r\nNaCl\r\n", "18.02\n58.44\n", "", 0},
        {"last line without LF", {}, "H2O\nFe", "18.02\n55.84\n", "", 0},
        {"empty input, no output", {}, "", "", "", 0},
        {"an empty line is the empty formula", {}, "H2O\n\nFe\n", "18.02\n0.00\n55.84\n", "", 0},
        {"a final empty line counts", {}, "H2O\n\n", "18.02\n0.00\n", "", 0},
        {"a line with only CR LF", {}, "\r\n", "0.00\n", "", 0},
        {"options apply to every line", {"--decimals", "3"}, "Fe\nMg\n", "55.845\n24.305\n", "", 0},
        {"raw", {"--raw"}, "H2O\r\nHHH", "18.01528\n3.02382\n", "", 0},
        {"a UTF-8 byte-order mark at the start is skipped",
         {},
         "\xEF\xBB\xBFH2O\n\xEF\xBB\xBFH2O\n",
         "18.02\n?\n",
         "zephrane-cli:standard input:2:1: Reason: Atomic number for  \xEF\xBB\xBF not found!\n",
         1},
    });
}

// A failed formula puts '?' in its place on standard output, so the output keeps one line per
// formula, and its reason goes to standard error as source, line and column. One failure makes the
// exit status 1, but the formulas after it are still evaluated.
TEST(CliTest, FormulaErrorsGiveQuestionMarkAndReasonWithPlace) {
    ExpectRuns({
        {"arguments",
         {"H2O", "A", "(OH", "OH)", "H2O "},
         "",
         "18.02\n?\n?\n?\n?\n",
         "zephrane-cli:argument 2:1:2: Reason: Atomic number for A not found!\n"
         "zephrane-cli:argument 3:1:4: Reason: ')' Expected!\n"
         "zephrane-cli:argument 4:1:3: Reason: There is an unmatched ) in Formula!\n"
         "zephrane-cli:argument 5:1:4: Reason: Blank is not allowed!\n",
         1},
        {"arguments counted with the options",
         {"--decimals", "3", "H", "--raw", "  H x"},
         "",
         "1.00794\n?\n",
         "zephrane-cli:argument 5:1:4: Reason: Blank is not allowed!\n",
         1},
        {"lines counted from 1, empty ones too",
         {"--raw"},
         "Xx\n\nh2o\r\nQ",
         "?\n0.0\n?\n?\n",
         "zephrane-cli:standard input:1:2: Reason: Atomic number for Xx not found!\n"
         "zephrane-cli:standard input:3:1: Reason: Atomic number for  h not found!\n"
         "zephrane-cli:standard input:4:1: Reason: Atomic number for Q not found!\n",
         1},
        {"columns count characters: a UTF-8 sequence is one, a stray byte one",
         {"\xC3\xA9", "A\xC3\xA9", "\xE2\x82\xACH\xFF", "\xFF\xFE(", "  h"},
         "",
         "?\n?\n?\n?\n?\n",
         "zephrane-cli:argument 1:1:1: Reason: Atomic number for  \xC3\xA9 not found!\n"
         "zephrane-cli:argument 2:1:2: Reason: Atomic number for A\xC3\xA9 not found!\n"
         "zephrane-cli:argument 3:1:1: Reason: Atomic number for  \xE2\x82\xAC not found!\n"
         "zephrane-cli:argument 4:1:1: Reason: Atomic number for  \\xff not found!\n"
         "zephrane-cli:argument 5:1:3: Reason: Atomic number for  h not found!\n",
         1},
        {"after --, an option is a formula",
         {"--", "--raw"},
         "",
         "?\n",
         "zephrane-cli:argument 2:1:1: Reason: Atomic number for  - not found!\n",
         1},
    });
}

// Usage errors are told apart from formula errors by status 2. Nothing is evaluated: in the first
// case H2O stands before the unknown option, and standard output is still empty.
TEST(CliTest, UsageErrorsGiveOneLineAndStatus2) {
    // Follows each message on the same line and closes it.
    const std::string seeHelp = " (see 'zephrane-cli --help')\n";
    // An unknown option is named without its value: '--bogus=1' is reported as '--bogus'. A bad
    // value is repeated, but escaped. In the last case the escape character and the line end come
    // out as the visible text \x1b and \n, so the value can neither control the terminal nor split
    // the message into two lines.
    ExpectRuns({
        {"unknown option",
         {"H2O", "--bogus"},
         "",
         "",
         "zephrane-cli: unknown option '--bogus'" + seeHelp,
         2},
        {"unknown option with value",
         {"--bogus=1"},
         "",
         "",
         "zephrane-cli: unknown option '--bogus'" + seeHelp,
         2},
        {"short option", {"-h"}, "", "", "zephrane-cli: unknown option '-h'" + seeHelp, 2},
        {"decimals missing",
         {"--decimals"},
         "",
         "",
         "zephrane-cli: option '--decimals' needs a value" + seeHelp,
         2},
        {"decimals too many",
         {"--decimals", "6", "H"},
         "",
         "",
         "zephrane-cli: option '--decimals' takes 2, 3, 4 or 5, not '6'" + seeHelp,
         2},
        {"decimals too few",
         {"--decimals=1"},
         "",
         "",
         "zephrane-cli: option '--decimals' takes 2, 3, 4 or 5, not '1'" + seeHelp,
         2},
        {"decimals not a number",
         {"--decimals=2x"},
         "",
         "",
         "zephrane-cli: option '--decimals' takes 2, 3, 4 or 5, not '2x'" + seeHelp,
         2},
        {"decimals empty",
         {"--decimals="},
         "",
         "",
         "zephrane-cli: option '--decimals' takes 2, 3, 4 or 5, not ''" + seeHelp,
         2},
        {"raw with a value",
         {"--raw=yes"},
         "",
         "",
         "zephrane-cli: option '--raw' takes no value" + seeHelp,
         2},
        {"composition with a value",
         {"--composition=1"},
         "",
         "",
         "zephrane-cli: option '--composition' takes no value" + seeHelp,
         2},
        {"unknown format",
         {"--format", "csv"},
         "",
         "",
         "zephrane-cli: option '--format' takes plain, tsv or json, not 'csv'" + seeHelp,
         2},
        {"file name missing",
         {"-f"},
         "",
         "",
         "zephrane-cli: option '-f' needs a value" + seeHelp,
         2},
        {"a bad value shown on one line",
         {"--format=\x1b[2J\n"},
         "",
         "",
         "zephrane-cli: option '--format' takes plain, tsv or json, not '\\x1b[2J\\n'" + seeHelp,
         2},
    });
}

// Failures of the streams themselves also give status 2, so a script can tell them from a formula
// that failed, which gives 1.
TEST(CliTest, ReadAndWriteFailuresGiveStatus2) {
    // The reason after the last colon is the system's own text, which is fixed because RunCli and
    // RunCliOnFiles run the command in the C locale.
    const std::string cannotWrite =
        "zephrane-cli: cannot write standard output: No space left on device\n";
    // CliCase has no place for paths, so these cases carry their own: the files opened as standard
    // input and output.
    struct FileCase {
        const char* name;
        std::vector<std::string> arguments;
        std::string inputPath;
        std::string outputPath;
        std::string err;
    };
    // /dev/full can be opened, but each write to it fails as on a full disk, so the command learns
    // of the failure only when it writes out its results. Help text has to be checked in the same
    // way. A directory can likewise be opened for reading, and the error comes with the first
    // read.
    const std::vector<FileCase> cases = {
        {"results to a full disk", {"H2O"}, "/dev/null", "/dev/full", cannotWrite},
        {"help to a full disk", {"--help"}, "/dev/null", "/dev/full", cannotWrite},
        {"input is a directory",
         {},
         "/",
         "/dev/null",
         "zephrane-cli: cannot read standard input: Is a directory\n"},
    };
    for (const FileCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Only standard error and the status are filled in by this call; what went to the output
        // path is not looked at.
        const CliRun run = RunCliOnFiles(row.arguments, row.inputPath, row.outputPath);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.exitStatus, 2);
    }
}

TEST(CliTest, HelpAndVersion) {
    // Built from the constant in version.h, so a new version needs no change here.
    const std::string version = "zephrane-cli (Zephrane) "s + ZephraneVersion + "\n";
    // The arguments are taken in order, and --version ends the run before '--bogus' is reached.
    ExpectRuns({
        {"version", {"--version"}, "", version, "", 0},
        {"version wins over what follows", {"--version", "--bogus"}, "", version, "", 0},
    });
    // --help wins in the same way: the formula before it is not weighed, and the unknown option
    // after it is not reported.
    for (const auto& arguments :
         {std::vector<std::string>{"--help"}, {"H2O", "--help", "--bogus"}}) {
        const CliRun run = RunCli(arguments);
        EXPECT_TRUE(run.out.starts_with("Usage: zephrane-cli [OPTION]... [FORMULA]...\n"))
            << run.out;
        // Only landmarks of the help text are checked, so its wording may change as long as these
        // options and the form of the error messages are still described.
        for (const char* option :
             {"--decimals N", "--raw", "--format F", "--composition", "--mass M", "--ion NAME",
              "-f, --file FILE", "zephrane-cli:SOURCE:LINE:COLUMN: "}) {
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        }
        EXPECT_NE(run.out.find(ZephraneWebsite), std::string::npos);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exitStatus, 0);
    }
}

// With both streams on one file, the order of writing becomes visible. The '?' has to be written
// out before its reason: if it stayed in a buffer, it would appear after the message. The answer
// for NaCl must likewise come after the reason and not before it.
TEST(CliTest, MergedStreamsKeepEachReasonAfterItsQuestionMark) {
    // The same three formulas, first as arguments and then as input lines.
    for (const auto& [arguments, input] :
         {std::pair<std::vector<std::string>, std::string>{{"H2O", "Xx", "NaCl"}, ""},
          {{}, "H2O\nXx\nNaCl\n"}}) {
        const CliRun run = RunCli(arguments, input, ErrorStream::MergedIntoOutput);
        // The two sources place the error differently: the second argument gives 'argument 2:1:2',
        // the second input line 'standard input:2:2'. The last number is the column, the same for
        // both.
        const std::string source = arguments.empty() ? "standard input:2" : "argument 2:1";
        EXPECT_EQ(run.out, "18.02\n?\nzephrane-cli:" + source +
                               ":2: Reason: Atomic number for Xx not found!\n58.44\n");
        EXPECT_EQ(run.exitStatus, 1);
    }
}

// A program that writes one formula and waits for its weight gets it before it sends the
// next: zephrane-cli writes out every answer it has before it waits for more input, in every
// format, also on one thread, where an answer may be held back until the next formula.
TEST(CliTest, AnswersEachFormulaBeforeWaitingForTheNext) {
    // One job comes up in each format because a single thread could hold an answer back; the empty
    // list runs the defaults.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"--jobs", "1"},
                                                      {"--jobs", "1", "--format", "tsv"},
                                                      {"--jobs", "1", "--format", "json"}}) {
        // The argument lists have no names of their own, so the trace prints the list itself.
        SCOPED_TRACE(testing::PrintToString(arguments));
        CliConversation cli(arguments);
        // The format is the fourth argument. The size is tested first, because the shorter lists
        // have no such element.
        const bool tsv = arguments.size() > 2 && arguments[3] == "tsv";
        const bool plain = arguments.size() < 3;
        for (const auto& [formula, answer] : {std::pair<std::string, std::string>{"H2O", "18.02"},
                                              {"Xx", "?"},
                                              {"NaCl", "58.44"},
                                              {"Ca(OH)2", "74.09"}}) {
            // Only one formula is sent before its answer is read. A command that waited for more
            // input would leave NextLine without a line until its time runs out, and the
            // comparison below would fail.
            cli.Send(formula + "\n");
            if (tsv && formula == "H2O") {
                // The header comes once, ahead of the first answer, and has to be taken off before
                // that answer is read.
                EXPECT_EQ(cli.NextLine(), "formula\tweight\terror\tcolumn");
            }
            const std::string line = cli.NextLine();
            if (plain) {
                EXPECT_EQ(line, answer);
            } else {
                // The rows of the other formats hold more than the weight, so it is enough that
                // this line names the formula just sent and its answer; an answer that came one
                // formula late would fail.
                EXPECT_NE(line.find(formula), std::string::npos) << line;
                EXPECT_NE(line.find(answer), std::string::npos) << line;
            }
        }
        // Xx failed, so the status is 1 even though the three other formulas were answered.
        EXPECT_EQ(cli.Finish(), 1);
    }
}

// The lines and reasons the command must print for `formulas`, worked out in this process.
struct Expected {
    std::string out;
    std::string err;
};

// Builds the text with the library the command is made from, as if the formulas had come on
// standard input: two decimals, a full stop, and line numbers from 1. The evaluator leaves its
// reason in the shared ScanState, so that has to be read before the next formula is evaluated.
Expected EvaluateHere(const std::vector<std::string>& formulas) {
    Expected expected;
    for (std::size_t index = 0; index < formulas.size(); ++index) {
        double weight = 0.0;
        std::int32_t errorCode = 0;
        CalculateWeight(formulas[index].c_str(), weight, errorCode);
        if (errorCode == 0) {
            // Two decimals and a full stop match what the command prints without options in the C
            // locale.
            expected.out += FormatWeight(weight, 2, '.') + "\n";
        } else {
            expected.out += "?\n";
            // The reason is escaped as the command does it, because it may quote bytes of the
            // formula that are not printable.
            expected.err += "zephrane-cli:standard input:" + std::to_string(index + 1) + ":" +
                            std::to_string(ErrorColumn(formulas[index])) + ": " +
                            Escaped(ScanState.ErrorText) + "\n";
        }
    }
    return expected;
}

TEST(CliTest, EveryKindOfFormulaAgreesWithTheEvaluator) {
    // The evaluator's own tests fix these outcomes; the command must show each one the way
    // the evaluator gives it, on its own line, with the reason numbered by line.
    const std::vector<std::string> formulas = {
        "H2O", "",   "   ", " H2O", "H2O ", "H 2", "NaCl", "(NH4)2SO4",     "CuSO4.5H2O", "CO",
        "Co",  "()", "H2.", "(OH",  "OH)",  "h2o", "2H",   "K4[Fe(CN)6]",   "H2.5.3",     "Uu",
        "A",   "Ax", "Rf",  "Q2",   "Xe",   "Fe",  "Mg",   "H\xE2\x82\xAC", "\xE2\x82"};
    std::string input;
    // The empty formula becomes an empty line, which still counts, so the line numbers stay equal
    // to the positions in the list plus one.
    for (const auto& formula : formulas) {
        input += formula + "\n";
    }
    const Expected expected = EvaluateHere(formulas);
    const CliRun run = RunCli({}, input);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
    // A single failing formula is enough for status 1, and the list holds several.
    EXPECT_EQ(run.exitStatus, 1);
}

TEST(CliTest, ManyLinesStreamInOrder) {
    // Enough lines to cross many read blocks and output flushes, with mixed line ends, so
    // that a line cut at a block boundary or a lost or doubled line shows.
    const std::vector<std::string> kinds = {"H2O", "(NH4)2SO4", "CuSO4.5H2O",  "",
                                            "Xx",  "C6H12O6",   "K4[Fe(CN)6]", "Mg3(PO4)2",
                                            "(OH", "Ca(OH)2"};
    // The seed is fixed, and the standard fixes the numbers mt19937 gives for it. Taking the
    // remainder instead of a library distribution keeps the input the same on each platform, so a
    // failure can be repeated.
    std::mt19937 random(20240601);
    std::vector<std::string> formulas;
    std::string input;
    // The formulas average 6.1 characters and the line ends 1.5, so the input is about 2.3 MB.
    for (int line = 0; line < 300000; ++line) {
        formulas.push_back(kinds[random() % kinds.size()]);
        // The second draw picks the line end independently of the formula, so LF and CR LF
        // alternate without a pattern.
        input += formulas.back() + (random() % 2 == 0 ? "\n" : "\r\n");
    }
    const Expected expected = EvaluateHere(formulas);
    const CliRun run = RunCli({}, input);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both texts, which
    // are megabytes long.
    EXPECT_TRUE(run.out == expected.out) << "standard output differs";
    EXPECT_TRUE(run.err == expected.err) << "standard error differs";
    EXPECT_EQ(run.exitStatus, 1);
}

// Reserves the full length first, so millions of appends do not copy the text again and again.
std::string Repeat(std::string_view text, std::size_t times) {
    std::string result;
    result.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Length and nesting must be limited by memory only. An evaluator that called itself for each
// group would need 2 million stack frames: even at 16 bytes each that is 32 MB, more than the
// usual 8 MB stack.
TEST(CliTest, LongAndDeepFormulasGiveTheirWeights) {
    constexpr std::size_t Depth = 2'000'000;
    // One H inside 2 million pairs of parentheses, 4,000,001 characters in all; its weight is that
    // of H alone.
    const std::string deep = std::string(Depth, '(') + "H" + std::string(Depth, ')');
    const std::vector<std::string> formulas = {
        std::string(10'000'000, 'H'),    // 10 million terms
        Repeat("(NH4)2SO4", 2'000'000),  // 10 million terms, with groups and counts
        deep,                            // 2 million groups deep
        deep.substr(0, deep.size() - 1), // the outermost group unclosed
    };
    std::string input;
    for (const auto& formula : formulas) {
        input += formula + "\n";
    }
    // Raw output is needed here, because two decimals would hide small differences in sums of
    // millions of terms.
    const CliRun run = RunCli({"--raw"}, input);

    // The output is cut into lines here, and each line has to end with LF; a cut-off last line
    // stops the test.
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < run.out.size();) {
        const std::size_t end = run.out.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "unterminated output line";
        lines.push_back(run.out.substr(start, end - start));
        start = end + 1;
    }
    // Has to hold before the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), formulas.size());
    // Stops before the last formula, which fails and has no weight to compare; it is checked after
    // the loop.
    for (std::size_t index = 0; index + 1 < formulas.size(); ++index) {
        SCOPED_TRACE(index);
        double weight = 0.0;
        std::int32_t errorCode = 0;
        CalculateWeight(formulas[index].c_str(), weight, errorCode);
        ASSERT_EQ(errorCode, 0);
        // The raw text must read back to exactly the weight worked out in this process.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(lines[index].c_str(), nullptr)),
                  std::bit_cast<std::uint64_t>(weight))
            << lines[index];
    }
    EXPECT_EQ(lines.back(), "?");
    EXPECT_EQ(run.err, "zephrane-cli:standard input:4:4000001: Reason: ')' Expected!\n");
    EXPECT_EQ(run.exitStatus, 1);
}

} // namespace
