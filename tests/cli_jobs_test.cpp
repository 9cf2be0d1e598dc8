// zephrane-cli --jobs N against --jobs 1: the same standard output and standard error, apart
// and together, and the same exit status, with reads and chunks ending everywhere.
#include "cli_runner.h"
#include "random_formula.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Sets ZEPHRANE_CLI_BLOCK_SIZE, the size of zephrane-cli's reads and of its chunks, for the
// commands the test starts; empty leaves the default.
class BlockSize {
public:
    explicit BlockSize(const std::string& size) {
        if (!size.empty()) {
            setenv("ZEPHRANE_CLI_BLOCK_SIZE", size.c_str(), 1);
        }
    }
    ~BlockSize() { unsetenv("ZEPHRANE_CLI_BLOCK_SIZE"); }
    BlockSize(const BlockSize&) = delete;
    BlockSize& operator=(const BlockSize&) = delete;
};

// Random formulas with every kind of trouble a line can hold: errors, NUL bytes, CR LF, bytes
// that are not UTF-8, a line longer than a chunk, and a last line without LF.
std::string GeneratedFormulas(std::uint32_t seed) {
    RandomFormula random(seed);
    std::mt19937 pick(seed);
    const std::vector<std::string> troubles = {"Xx",  "(OH", "OH)", "H2O x",  "H\0O"s,   "\xFF\xFE",
                                               "C\r", "",    "   ", "H2.5.3", "\xE2\x82"};
    std::string text = "\xEF\xBB\xBFH2O\r\n";
    for (int line = 0; line < 3000; ++line) {
        if (pick() % 4 == 0) {
            text += troubles[pick() % troubles.size()];
        } else {
            random.Level(text, 0);
        }
        text += pick() % 7 == 0 ? "\r\n" : "\n";
    }
    text += std::string(70000, 'H') + "\n";
    text += "(Ca(OH)2";
    return text;
}

struct Output {
    CliRun separate;
    CliRun merged;
    CliRun full;
};

Output RunAll(const std::vector<std::string>& arguments) {
    return {RunCli(arguments), RunCli(arguments, {}, ErrorStream::MergedIntoOutput),
            RunCliOnFiles(arguments, "/dev/null", "/dev/full")};
}

void ExpectSameOutput(const std::vector<std::string>& arguments, const std::string& what) {
    std::vector<std::string> single = {"--jobs", "1"};
    single.insert(single.end(), arguments.begin(), arguments.end());
    const Output expected = RunAll(single);
    for (const char* jobs : {"2", "3"}) {
        std::vector<std::string> parallel = {"-j", jobs};
        parallel.insert(parallel.end(), arguments.begin(), arguments.end());
        const Output actual = RunAll(parallel);
        const std::string where = what + ", --jobs " + jobs;
        EXPECT_EQ(actual.separate.out, expected.separate.out) << where;
        EXPECT_EQ(actual.separate.err, expected.separate.err) << where;
        EXPECT_EQ(actual.separate.exitStatus, expected.separate.exitStatus) << where;
        EXPECT_EQ(actual.merged.out, expected.merged.out) << where << ", 2>&1";
        EXPECT_EQ(actual.merged.exitStatus, expected.merged.exitStatus) << where << ", 2>&1";
        EXPECT_EQ(actual.full.err, expected.full.err) << where << ", to a full disk";
        EXPECT_EQ(actual.full.exitStatus, expected.full.exitStatus) << where << ", to a full disk";
    }
}

TEST(CliJobsTest, SeveralThreadsPrintWhatOnePrints) {
    const TemporaryDirectory directory;
    // The golden file's formulas, one a line, as the build writes them (tools/make-golden).
    const std::string golden = ZEPHRANE_GOLDEN_FORMULAS;
    ASSERT_GT(std::filesystem::file_size(golden), 0U) << golden;
    const std::string generated = directory.File("generated");
    const std::string wide = directory.File("wide");
    WriteFile(generated, GeneratedFormulas(17));
    WriteFile(wide, "\xFF\xFEH\0"s + "2\0O\0\n\0"s);
    std::vector<std::string> corpus;
    for (const auto& entry :
         std::filesystem::directory_iterator(ZEPHRANE_SOURCE_DIR "/tests/fuzz/corpus/formula")) {
        corpus.insert(corpus.end(), {"-f", entry.path().string()});
    }
    // Files and arguments in order, a file that cannot be opened, one that cannot be read (a
    // directory) and one in UTF-16, each in the middle.
    std::vector<std::string> files = {"-f",
                                      generated,
                                      "NaCl",
                                      "-f",
                                      directory.File("missing"),
                                      "-f",
                                      golden,
                                      "-f",
                                      std::filesystem::temp_directory_path().string(),
                                      "-f",
                                      wide,
                                      "Xx",
                                      "-f",
                                      generated};
    files.insert(files.end(), corpus.begin(), corpus.end());

    // From one line a read to the default, so that chunk borders fall everywhere.
    for (const std::string size : {"1", "7", "4096", ""}) {
        const BlockSize blockSize(size);
        for (const std::vector<std::string>& mode :
             {std::vector<std::string>{},
              {"--raw", "--decimals", "5"},
              {"--composition"},
              {"--format", "json", "--composition"},
              {"--format", "tsv"},
              {"--mass", "monoisotopic", "--ion", "[M+H]+", "--format", "json"},
              {"--mass", "nominal", "--ion", "[M-H]-", "--composition"}}) {
            std::vector<std::string> arguments = mode;
            arguments.insert(arguments.end(), files.begin(), files.end());
            std::string what = "block size " + (size.empty() ? "default"s : size) + ",";
            for (const std::string& option : mode) {
                what += " " + option;
            }
            ExpectSameOutput(arguments, what);
        }
    }
}

// Isotope patterns cost far more than weights: a file of formulas chosen for them (mixtures,
// ions that fail, a pattern too wide, the fine structure of a protein) rather than the
// thousands above.
TEST(CliJobsTest, SeveralThreadsPrintThePatternsOnePrints) {
    const TemporaryDirectory directory;
    const std::string formulas = directory.File("formulas");
    const std::vector<std::string> lines = {
        "C8H10N4O2", "C6H5Cl", "C254H377N65O75S6", "C2.5H6", "H2Tc",  "C1000000000000H2",
        "C",         "",       "(NH4)2SO4",        "Br2",    "H2O x", "CuSO4(H2O)5.5"};
    std::string text;
    for (int copy = 0; copy < 20; ++copy) {
        for (const std::string& line : lines) {
            text += line + "\n";
        }
    }
    WriteFile(formulas, text);
    for (const std::string size : {"7", "300", ""}) {
        const BlockSize blockSize(size);
        for (const std::vector<std::string>& mode :
             {std::vector<std::string>{"--pattern", "--composition"},
              {"--ion", "[M+H]+", "--ion", "[M-H]-", "--coverage", "0.999", "--format", "tsv"},
              {"--resolving-power", "1e5", "--threshold", "0", "--format", "json", "--raw"}}) {
            std::vector<std::string> arguments = mode;
            arguments.insert(arguments.end(), {"-f", formulas, "C6H5Cl", "-f", formulas});
            std::string what = "block size " + (size.empty() ? "default"s : size) + ",";
            for (const std::string& option : mode) {
                what += " " + option;
            }
            ExpectSameOutput(arguments, what);
        }
    }
}

TEST(CliJobsTest, StandardInputWithSeveralThreads) {
    // No input named: standard input, through a pipe.
    const std::string input = GeneratedFormulas(29);
    const CliRun single = RunCli({"--jobs", "1"}, input);
    const CliRun parallel = RunCli({"--jobs", "2"}, input);
    EXPECT_EQ(parallel.out, single.out);
    EXPECT_EQ(parallel.err, single.err);
    EXPECT_EQ(parallel.exitStatus, single.exitStatus);
}

TEST(CliJobsTest, AnswersEachFormulaBeforeWaitingForTheNext) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--jobs", "2"}, {"-j", "4", "--format", "json"}}) {
        CliConversation cli(arguments);
        for (const auto& [formula, answer] : {std::pair<const char*, const char*>{"H2O\n", "18.02"},
                                              {"Xx\n", "?"},
                                              {"NaCl\n", "58.44"}}) {
            cli.Send(formula);
            const std::string line = cli.NextLine();
            EXPECT_TRUE(line.starts_with(answer) || line.find(answer) != std::string::npos)
                << formula << " gave " << line;
        }
        EXPECT_EQ(cli.Finish(), 1);
    }
}

TEST(CliJobsTest, JobsTakesANumberOfThreads) {
    ExpectRuns({
        {"--jobs=N", {"--jobs=3", "H2O"}, "", "18.02\n", "", 0},
        {"not a number",
         {"-j", "x", "H2O"},
         "",
         "",
         "zephrane-cli: option '-j' takes a number of threads from 1 to 1024, not 'x' (see "
         "'zephrane-cli --help')\n",
         2},
        {"zero",
         {"--jobs", "0"},
         "",
         "",
         "zephrane-cli: option '--jobs' takes a number of threads from 1 to 1024, not '0' (see "
         "'zephrane-cli --help')\n",
         2},
    });
}

} // namespace
