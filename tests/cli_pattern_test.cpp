// zephrane-cli's --pattern: the isotope pattern in every format, read back and compared with
// the library run in this process, its options and their usage errors, its notes, and the
// formulas whose pattern fails.
#include "cli_output_text.h"
#include "cli_runner.h"
#include "formula/adducts.h"
#include "formula/evaluation.h"
#include "isotope_pattern/isotope_pattern.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;
using namespace std::string_literals;

namespace {

// Ends each usage error expected here. The line end is part of it, because ExpectRuns compares
// standard error whole.
const std::string SeeHelp = " (see 'zephrane-cli --help')\n";
// The notes come from the library's own constants, so the tests check which note appears and
// where, and a change of its wording needs no change here.
const std::string LimitNote = std::string(PatternLimitNote(PatternLimit::ThresholdBelowMinimum));
const std::string CoverageNote = std::string(PatternLimitNote(PatternLimit::CoverageAboveMaximum));
const std::string MixtureNote = std::string(PatternMixtureNote);

// The pattern the library gives `formula` (of the ion `ionName` unless empty).
IsotopePatternOutcome LibraryPattern(const std::string& formula, const PatternOptions& options,
                                     const std::string& ionName = {}) {
    // The composition has to be asked for: it is what ComputeIsotopePattern works from below.
    const FormulaOutcome outcome = EvaluateFormula(formula, {.composition = true});
    // EXPECT rather than ASSERT, since ASSERT macros return without a value and so compile only in
    // functions returning void.
    EXPECT_FALSE(outcome.failed) << formula;
    // The optional keeps the adduct in this frame, so the pointer passed on below stays valid
    // during the call. An empty name leaves it empty and passes a null pointer.
    const std::optional<Adduct> ion =
        ionName.empty() ? std::nullopt : std::optional<Adduct>(FindAdduct(ionName));
    return ComputeIsotopePattern(outcome.composition, ion ? &*ion : nullptr, options);
}

// A JSON pattern list against the library's peaks: the same doubles, and each intensity
// relative to the tallest.
void ExpectSamePeaks(const json& pattern, const IsotopePatternOutcome& expected) {
    // A failed ASSERT returns from this helper alone; the calling test goes on with its next
    // statement. The size check has to come before the loop, which uses one index for both lists.
    ASSERT_FALSE(expected.failed) << expected.message;
    ASSERT_EQ(pattern.size(), expected.peaks.size()) << pattern.dump();
    // The library gives probabilities only, so the scale for the relative intensities is worked
    // out here. With no peaks the loop below does not run and nothing is divided by 0.
    double tallest = 0.0;
    for (const IsotopePeak& peak : expected.peaks) {
        tallest = std::max(tallest, peak.probability);
    }
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const IsotopePeak& peak = expected.peaks[index];
        const json& entry = pattern[index];
        // Exactly the three members read below: an added member fails here until the test covers
        // it.
        ASSERT_EQ(entry.size(), 3U) << entry.dump();
        // Comparing bits allows no rounding on the way through the text: the printed digits must
        // parse back to the same double, and even 0.0 and -0.0 would differ.
        EXPECT_EQ(Bits(entry.at("mz").get<double>()), Bits(peak.massToCharge)) << index;
        EXPECT_EQ(Bits(entry.at("probability").get<double>()), Bits(peak.probability)) << index;
        // This holds only if the command also divides once by the tallest. Multiplying by a
        // rounded 1 / tallest could differ in the last bit.
        EXPECT_EQ(Bits(entry.at("relative_intensity").get<double>()),
                  Bits(peak.probability / tallest))
            << index;
    }
}

// Runs the command for one formula and parses its whole standard output as one JSON document.
// json::parse throws on text after the first document, so pass a single formula; the exception
// then fails the test.
json JsonRecord(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"--format", "json"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const CliRun run = RunCli(all);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return json::parse(run.out);
}

// Chlorine's two isotopes, 35Cl and 37Cl about 3:1, give chlorobenzene its M+2 peak at a
// third of M's, which every format must show.
TEST(CliPatternTest, ChlorobenzeneInEveryFormat) {
    // Options left at their defaults must mean the same to the command and to the library, so the
    // plain --pattern runs below are compared with this outcome.
    const PatternOptions defaults;
    const IsotopePatternOutcome expected = LibraryPattern("C6H5Cl", defaults);

    // The layout as people read it: m/z like the mass, intensities in % of the tallest.
    ExpectRuns({{"plain: a line per peak under the weight",
                 {"--pattern", "C6H5Cl", "H2"},
                 "",
                 "112.56\n"
                 "  112.01  100.00 %\n"
                 "  113.01    6.55 %\n"
                 "  114.01   32.17 %\n"
                 "  115.01    2.10 %\n"
                 "2.02\n"
                 "  2.02  100.00 %\n",
                 "",
                 0}});

    // The command runs once more for each format, and each result is held against the same library
    // outcome.
    const json record = JsonRecord({"--pattern", "C6H5Cl"});
    ExpectSamePeaks(record.at("pattern"), expected);
    EXPECT_EQ(record.at("pattern_notes"), json::array());
    // The peaks ascend in m/z, one nominal mass apart, so index 2 is M+2: 112, 113, 114.
    const json& mPlus2 = record.at("pattern").at(2);
    EXPECT_NEAR(mPlus2.at("mz").get<double>(), 114.005, 0.001);
    // The plain output's 32.17 % is 0.3217 here, within 0.005 of 0.32. This bound stands apart
    // from the library, so an error shared by the command and the library would still show.
    EXPECT_NEAR(mPlus2.at("relative_intensity").get<double>(), 0.32, 0.005);

    const CliRun tsv = RunCli({"--format", "tsv", "--pattern", "C6H5Cl"});
    ASSERT_EQ(tsv.exitStatus, 0) << tsv.err;
    const std::vector<std::string> rows = Lines(tsv.out);
    // The header and the formula's row come before the peaks: four peaks make six rows.
    ASSERT_EQ(rows.size(), 2 + expected.peaks.size()) << tsv.out;
    EXPECT_EQ(rows[0], "formula\tweight\terror\tcolumn\tpeak_mz\tprobability\trelative_intensity"
                       "\tpattern_note");
    // Seven tabs make the eight fields of the header. The formula's row leaves the peak fields
    // empty, and the peak rows leave the formula's fields empty.
    EXPECT_EQ(rows[1], "C6H5Cl\t112.56\t\t\t\t\t\t");
    for (std::size_t index = 0; index < expected.peaks.size(); ++index) {
        const std::vector<std::string> fields = Split(rows[2 + index], '\t');
        // Split keeps empty fields, also the last one, so a row with a tab too few or too many
        // fails here before the fields are indexed.
        ASSERT_EQ(fields.size(), 8U) << rows[2 + index];
        // The joined text is empty only if each of the five fields is: formula, weight, error,
        // column and note.
        EXPECT_EQ(fields[0] + fields[1] + fields[2] + fields[3] + fields[7], "");
        // ReadBack also demands a full stop or an exponent, so a value printed like an integer
        // fails even when it is equal.
        EXPECT_EQ(Bits(ReadBack(fields[4])), Bits(expected.peaks[index].massToCharge));
        EXPECT_EQ(Bits(ReadBack(fields[5])), Bits(expected.peaks[index].probability));
    }
    // Row 4 is the third peak, after the header and the formula's row, which is M+2 again; field 6
    // is its relative intensity.
    EXPECT_NEAR(ReadBack(Split(rows[4], '\t')[6]), 0.32, 0.005);
}

// With ions, each ion's pattern: what the spectrum shows, at the ion's m/z.
TEST(CliPatternTest, EachIonHasItsPattern) {
    // One ion adds a proton, one adds two and so halves m/z, and one is negative.
    const std::vector<std::string> ions = {"[M+H]+", "[M+2H]2+", "[M-H]-"};
    const json record = JsonRecord(
        {"--pattern", "--ion", ions[0], "--ion", ions[1], "--ion", ions[2], "C8H10N4O2"});
    // With ions given, the patterns stand under the ions alone; a reader of the record finds no
    // pattern at its top level.
    EXPECT_FALSE(record.contains("pattern")) << "the molecule's pattern beside the ions'";
    for (const std::string& ion : ions) {
        SCOPED_TRACE(ion);
        // The ion's name as written on the command line is the key of its entry. The library gets
        // the same name, so both sides work on the same adduct.
        ExpectSamePeaks(record.at("ions").at(ion).at("pattern"),
                        LibraryPattern("C8H10N4O2", {}, ion));
        // The first peak is the ion's monoisotopic m/z, near the m/z the record gives.
        EXPECT_NEAR(record.at("ions").at(ion).at("pattern").at(0).at("mz").get<double>(),
                    record.at("ions").at(ion).at("mz").get<double>(), 1e-9);
    }

    // The plain case needs all four peaks: the three tallest of [M+H]+ hold at most 138.74 /
    // 140.84 = 98.5 %, short of 0.99. Its names are padded to the longest, so the m/z columns line
    // up. In the TSV case the second H2 peak, at 0.000345 of the tallest, shows only because the
    // threshold is 0.0001 and not the default 0.001. Neither --threshold nor --coverage needs
    // --pattern beside it, as the TSV case shows for the threshold. Each TSV row has 13 tabs, for
    // 14 fields.
    ExpectRuns({
        {"plain: each line names its ion",
         {"--ion", "[M+H]+", "--ion", "[M+Na]+", "--pattern", "--coverage", "0.99", "C6H5Cl"},
         "",
         "112.56\t113.02\t135.00\n"
         "  [M+H]+   113.02  100.00 %\n"
         "  [M+H]+   114.02    6.56 %\n"
         "  [M+H]+   115.01   32.18 %\n"
         "  [M+H]+   116.02    2.10 %\n"
         "  [M+Na]+  135.00  100.00 %\n"
         "  [M+Na]+  136.00    6.55 %\n"
         "  [M+Na]+  136.99   32.17 %\n"
         "  [M+Na]+  138.00    2.10 %\n",
         "",
         0},
        {"tsv with ions and the composition: every row has the header's fields",
         {"--format", "tsv", "--ion", "[M+H]+", "--composition", "--threshold", "0.0001", "--raw",
          "H2"},
         "",
         "formula\tweight\terror\tcolumn\tmz [M+H]+\telement\tcount\tmass\tfraction\tion\t"
         "peak_mz\tprobability\trelative_intensity\tpattern_note\n"
         "H2\t2.01588\t\t\t3.022926516780935\t\t\t\t\t\t\t\t\t\n"
         "\t\t\t\t\tH\t2.0\t2.01588\t1.0\t\t\t\t\t\n"
         "\t\t\t\t\t\t\t\t\t[M+H]+\t3.022926516780935\t0.9996550396734789\t1.0\t\n"
         "\t\t\t\t\t\t\t\t\t[M+H]+\t4.029203262670935\t0.0003449206545626249\t"
         "0.00034503967956314973\t\n",
         "",
         0},
    });
}

// The options reach the library: the threshold keeps what lies at or above it, the coverage
// the fewest peaks that reach it, the resolving power splits the nominal peaks.
TEST(CliPatternTest, ThresholdCoverageAndResolvingPower) {
    // A formula this large has many peaks of comparable height, so a threshold or coverage that
    // went astray would change the list.
    const std::string insulin = "C254H377N65O75S6";
    // Pairs a command line with the library options it must amount to. The options are filled by
    // position: threshold, coverage, resolving power.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        PatternOptions options;
    };
    // Options not named on the command line keep their defaults here: threshold 0.001, no
    // coverage, resolving power 0. Both spellings, '--option value' and '--option=value', occur.
    // Threshold 1 leaves one peak because a relative intensity of 1 belongs to the tallest.
    const std::vector<Case> cases = {
        {"default threshold", {"--pattern"}, {0.001, std::nullopt, 0.0}},
        {"threshold of 1 %", {"--threshold", "0.01"}, {0.01, std::nullopt, 0.0}},
        {"threshold 1 keeps the tallest alone", {"--threshold=1"}, {1.0, std::nullopt, 0.0}},
        {"coverage", {"--coverage", "0.9999"}, {0.001, 0.9999, 0.0}},
        {"fine structure", {"--resolving-power", "1e6"}, {0.001, std::nullopt, 1e6}},
        {"fine structure to a coverage",
         {"--resolving-power=50000", "--coverage=0.999"},
         {0.001, 0.999, 50000.0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> arguments = test.arguments;
        // The formula goes last, after the value of any option before it.
        arguments.push_back(insulin);
        const json pattern = JsonRecord(arguments).at("pattern");
        ExpectSamePeaks(pattern, LibraryPattern(insulin, test.options));
    }

    // The same molecule without a resolving power, with a high one and with a low one. Separating
    // the two M+2 peaks takes about 114 / 0.0095 = 12000, which lies between the 1000 and the
    // 100000 used here.
    const json coarse = JsonRecord({"--pattern", "C6H5Cl"}).at("pattern");
    const json fine = JsonRecord({"--resolving-power", "1e5", "C6H5Cl"}).at("pattern");
    const json merged = JsonRecord({"--resolving-power", "1000", "C6H5Cl"}).at("pattern");
    // At M+2, 37Cl and 13C2 lie 0.0095 u apart: split at R = 10^5, one peak at R = 1000.
    const auto near114 = [](const json& pattern) {
        // The window from 113.99 to 114.03 holds both M+2 peaks and leaves out the neighbours near
        // 113.01 and 115.01.
        return std::count_if(pattern.begin(), pattern.end(), [](const json& peak) {
            return std::abs(peak.at("mz").get<double>() - 114.01) < 0.02;
        });
    };
    EXPECT_EQ(near114(coarse), 1);
    // The small 13C2 peak survives the default threshold of 0.001: 15 carbon pairs times (0.0107 /
    // 0.9893)² is about 0.0018 of the tallest.
    EXPECT_EQ(near114(fine), 2) << fine.dump();
    EXPECT_EQ(near114(merged), 1) << merged.dump();

    // The fewest peaks: all of them reach the coverage, all but the smallest do not.
    const json covering = JsonRecord({"--coverage", "0.9999", insulin}).at("pattern");
    std::vector<double> probabilities;
    for (const json& peak : covering) {
        probabilities.push_back(peak.at("probability").get<double>());
    }
    // Coverage counts absolute probabilities, not intensities relative to the tallest, so these
    // are what is summed.
    const double sum = std::accumulate(probabilities.begin(), probabilities.end(), 0.0);
    EXPECT_GE(sum, 0.9999);
    // Taking away the smallest peak lowers the sum least. If even that falls below the coverage,
    // no peak in the list can be spared.
    EXPECT_LT(sum - *std::min_element(probabilities.begin(), probabilities.end()), 0.9999);
}

// Nothing asked for is cut without a word: a limit of the computation, and decimal counts
// read as a mixture, are said in every format.
TEST(CliPatternTest, NotesSayWhatDiffersFromTheRequest) {
    // The peak at 4.03 is listed although it rounds to 0.00 %: a threshold of 0 drops no peak for
    // being small on paper. The note follows the peaks, indented like them, and the exit status
    // stays 0, since a note is not an error.
    ExpectRuns({
        {"a threshold below the smallest computed",
         {"--threshold", "0", "H2"},
         "",
         "2.02\n"
         "  2.02  100.00 %\n"
         "  3.02    0.02 %\n"
         "  4.03    0.00 %\n"
         "  note: " +
             LimitNote + "\n",
         "",
         0},
    });
    // In TSV the notes share the formula's row; the peak rows leave the note empty.
    const CliRun tsv = RunCli({"--coverage", "1", "--format", "tsv", "CH2.5"});
    const std::vector<std::string> rows = Lines(tsv.out);
    // Header, formula row and at least two peaks, so that the loop below has peak rows to check.
    ASSERT_GE(rows.size(), 4U) << tsv.out;
    // Both notes apply to this run and share the last field, the limit first, joined by '; '.
    EXPECT_EQ(rows[1], "CH2.5\t14.53\t\t\t\t\t\t" + CoverageNote + "; " + MixtureNote);
    for (std::size_t row = 2; row < rows.size(); ++row) {
        const std::vector<std::string> fields = Split(rows[row], '\t');
        ASSERT_EQ(fields.size(), 8U) << rows[row];
        EXPECT_EQ(fields[7], "") << rows[row];
    }

    // The notes stand at the top of the record even when the patterns stand under the ions.
    const json mixture = JsonRecord({"--pattern", "--ion", "[M+H]+", "C2.5H6"});
    EXPECT_EQ(mixture.at("pattern_notes"), json::array({MixtureNote}));
    // The counterpart with whole counts: the member is still there, as an empty list, so a reader
    // need not test for it.
    const json whole = JsonRecord({"--pattern", "C2H6"});
    EXPECT_EQ(whole.at("pattern_notes"), json::array());
}

// A formula that can be weighed but has no pattern fails as a whole: its line shows '?' in each
// column, its reason goes to standard error, the other formulas are still answered and the exit
// status is 1.
TEST(CliPatternTest, AFormulaWithoutPatternIsALineError) {
    // The width comes from 13C: the square root of 10^12 × 0.0107 × 0.9893 is 102886. The two
    // hydrogens in the first case add too little to show, so both cases share this text.
    const std::string tooWide =
        "Reason: Isotope pattern too wide (standard deviation 102886 u, at most 1500 u)!";
    // Argument numbers count the options too: '--pattern', '--ion' and '[M-H]-' are 1 to 3, so
    // H2Tc is 5, and its column 3 is where Tc starts. The other two reasons concern the formula as
    // a whole and point at column 1. The last formula, C, has a weight but no H to give away, so
    // it shows '?' as well. In JSON the pattern members remain, as empty lists.
    ExpectRuns({
        {"no exact mass, too wide, and an ion taking away what is not there",
         {"--pattern", "--ion", "[M-H]-", "H2O", "H2Tc", "C1000000000000H2", "C"},
         "",
         "18.02\t17.00\n"
         "  [M-H]-  17.00  100.00 %\n"
         "  [M-H]-  19.01    0.21 %\n"
         "?\t?\n?\t?\n?\t?\n",
         "zephrane-cli:argument 5:1:3: Reason: Tc has no natural isotopic composition, so no "
         "exact mass!\n"
         "zephrane-cli:argument 6:1:1: " +
             tooWide + "\n" +
             "zephrane-cli:argument 7:1:1: Reason: [M-H]- takes away H that not every "
             "molecule has!\n",
         1},
        {"json: the error, and empty patterns",
         {"--format", "json", "--pattern", "C1000000000000"},
         "",
         R"({"formula":"C1000000000000","weight":null,"text":"?","error":{"message":")" + tooWide +
             R"(","column":1},"pattern":[],"pattern_notes":[]})" + "\n",
         "zephrane-cli:argument 4:1:1: " + tooWide + "\n",
         1},
    });
}

// A bad option ends the run with status 2 and nothing on standard output, even when a good formula
// such as H2O stands beside it.
TEST(CliPatternTest, UsageErrors) {
    // These texts stop at the opening quote; each case adds the value as it was typed, the closing
    // quote and SeeHelp.
    const std::string threshold = "zephrane-cli: option '--threshold' takes a fraction of the "
                                  "tallest peak from 0 to 1, not '";
    const std::string coverage =
        "zephrane-cli: option '--coverage' takes a probability above 0 and at most 1, not '";
    const std::string resolvingPower =
        "zephrane-cli: option '--resolving-power' takes 0 or a positive number, not '";
    // The values sit at the edges of what is accepted. NaN compares false with both bounds, so a
    // check for 'below 0 or above 1' alone would let it pass. 1e400 overflows a double to
    // infinity. '0,01' and '0.1%' start with a valid number, so the whole text has to be consumed.
    // Coverage refuses 0, while the other two options accept it. Options that exclude each other
    // are named in the order they were given.
    ExpectRuns({
        {"threshold above 1",
         {"--threshold", "1.5", "H2O"},
         "",
         "",
         threshold + "1.5'" + SeeHelp,
         2},
        {"negative threshold", {"--threshold=-0.1"}, "", "", threshold + "-0.1'" + SeeHelp, 2},
        {"threshold not a number", {"--threshold", "nan"}, "", "", threshold + "nan'" + SeeHelp, 2},
        {"a decimal comma", {"--threshold", "0,01"}, "", "", threshold + "0,01'" + SeeHelp, 2},
        {"threshold with trailing text",
         {"--threshold", "0.1%"},
         "",
         "",
         threshold + "0.1%'" + SeeHelp,
         2},
        {"coverage 0 covers nothing", {"--coverage", "0"}, "", "", coverage + "0'" + SeeHelp, 2},
        {"coverage above 1", {"--coverage", "1.0001"}, "", "", coverage + "1.0001'" + SeeHelp, 2},
        {"coverage empty", {"--coverage="}, "", "", coverage + "'" + SeeHelp, 2},
        {"negative resolving power",
         {"--resolving-power", "-1"},
         "",
         "",
         resolvingPower + "-1'" + SeeHelp,
         2},
        {"infinite resolving power",
         {"--resolving-power", "inf"},
         "",
         "",
         resolvingPower + "inf'" + SeeHelp,
         2},
        {"resolving power beyond a double",
         {"--resolving-power", "1e400"},
         "",
         "",
         resolvingPower + "1e400'" + SeeHelp,
         2},
        {"threshold and coverage together",
         {"--threshold", "0.01", "--pattern", "--coverage", "0.9"},
         "",
         "",
         "zephrane-cli: options '--threshold' and '--coverage' exclude each other: give one" +
             SeeHelp,
         2},
        {"coverage, then threshold",
         {"--coverage=0.9", "--threshold=0.01"},
         "",
         "",
         "zephrane-cli: options '--coverage' and '--threshold' exclude each other: give one" +
             SeeHelp,
         2},
        {"--pattern takes no value",
         {"--pattern=yes"},
         "",
         "",
         "zephrane-cli: option '--pattern' takes no value" + SeeHelp,
         2},
        {"a value missing",
         {"H2O", "--resolving-power"},
         "",
         "",
         "zephrane-cli: option '--resolving-power' needs a value" + SeeHelp,
         2},
    });
}

} // namespace
