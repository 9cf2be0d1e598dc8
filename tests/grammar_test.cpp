/*
 * Feeds formulas to the weight and composition calculations and checks the results exactly:
 * weights to the last bit, errors by message, code and place. Evaluate hands back only the weight
 * and the error code. The error text, position and scanned text stay in the global ScanState, so a
 * test must read them before the next formula is evaluated. Two tables drive the parameterised
 * suites, and each row goes through both the weight and the composition calculation. The single
 * tests after them cover what a table cannot hold: views into the caller's text, state left by an
 * earlier call, and formulas of millions of characters.
 */
#include "case_name.h"
#include "composition_outcome.h"
#include "element_list.h"
#include "formula/composition.h"
#include "formula/error_column.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "random_formula.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// These must be the same doubles the library uses for its elements, since the sums built from them
// are compared without a tolerance.
constexpr double H = 1.00794, C = 12.0107, N = 14.00674, O = 15.9994, Na = 22.98977;
constexpr double S = 32.066, Cl = 35.4527, Co = 58.9332, Cu = 63.546;

// The code starts at -1, neither the 0 of success nor the 1 of failure, so a call that did not set
// it would fail either check.
struct Outcome {
    double weight = 0.0;
    std::int32_t errorCode = -1;
};

// ScanState.Source views the caller's characters, so after a call with a temporary string only the
// other fields may be read. A test that looks at Source must keep its string in a variable.
Outcome Evaluate(const std::string& formula) {
    Outcome outcome;
    CalculateWeight(formula.c_str(), outcome.weight, outcome.errorCode);
    return outcome;
}

struct WeightCase {
    const char* name;
    const char* formula;
    // Written in the order the grammar adds, because another order can round differently in the
    // last bit.
    double weight;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. The quotes make blanks in a formula visible in a failure message.
void PrintTo(const WeightCase& c, std::ostream* out) {
    *out << '"' << c.formula << '"';
}

// Each level is summed from its last term back to its first: O + 2 x H, never 2 x H + O.
const WeightCase Weights[] = {
    {"Water", "H2O", O + 2 * H},
    {"Empty", "", 0.0},
    {"BlanksOnly", "   ", 0.0},
    {"LeadingBlankIgnored", " H2O", O + 2 * H},
    {"TwoLetterSymbols", "NaCl", Cl + Na},
    {"Group", "(NH4)2SO4", 4 * O + S + 2 * (4 * H + N)},
    {"DecimalCount", "CuSO4.5H2O", O + 2 * H + 4.5 * O + S + Cu},
    {"CapitalSecondLetterIsAnotherElement", "CO", O + C},
    {"SmallSecondLetter", "Co", Co},
    {"EmptyGroup", "()", 0.0},
    {"FullStopWithoutDigits", "H2.", 2 * H},
    {"NestedGroups", "((H)2O)3", 3 * (O + 2 * H)},
    {"CountOnEmptyGroup", "()5H", H + 5 * 0.0},
};

class GrammarWeightTest : public testing::TestWithParam<WeightCase> {};

// CuSO4.5H2O shows how a full stop is read: 4.5 is the count of the first O, then come H2 and one
// more O, in all 185.62458 and not a hydrate with five waters.
TEST_P(GrammarWeightTest, GivesTheWeightWithoutError) {
    const Outcome outcome = Evaluate(GetParam().formula);
    EXPECT_EQ(outcome.errorCode, 0);
    EXPECT_EQ(outcome.weight, GetParam().weight);
    EXPECT_EQ(ScanState.ErrorText, "");
}

// Comparing bits is stricter than ==, which takes -0.0 and 0.0 as equal. That matters for the rows
// that weigh nothing, such as "" and "()".
TEST_P(GrammarWeightTest, CompositionGivesTheSameWeight) {
    const CompositionOutcome outcome = Compose(GetParam().formula);
    EXPECT_EQ(outcome.errorCode, 0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(outcome.weight),
              std::bit_cast<std::uint64_t>(GetParam().weight));
}

// GoogleTest needs the names CaseName gives to be unique within the suite and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formulas, GrammarWeightTest, testing::ValuesIn(Weights), CaseName());

// Columns count from 1 and include leading blanks: in "   (H))" the second closing bracket is
// character 7. A formula that ends too early stops one past its end, so "(OH" gives 4.
struct ErrorCase {
    const char* name;
    std::string formula;
    const char* errorText;
    // Where the evaluation stopped, in characters of the formula as given.
    std::int64_t column;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << '"' << c.formula << '"';
}

// The messages have two blanks before a character that cannot start a symbol, as in "for  h", and
// one after a capital letter was read, as in "for Q". Bytes that form no valid UTF-8 character are
// quoted by their first byte alone.
const ErrorCase Errors[] = {
    {"TrailingBlank", "H2O ", "Reason: Blank is not allowed!", 4},
    {"BlankBetweenTerms", "H 2", "Reason: Blank is not allowed!", 2},
    {"UnclosedGroup", "(OH", "Reason: ')' Expected!", 4},
    {"UnclosedAfterLeadingBlanks", "  (O(H)2", "Reason: ')' Expected!", 9},
    {"UnmatchedClose", "OH)", "Reason: There is an unmatched ) in Formula!", 3},
    {"UnmatchedAfterLeadingBlanks", "   (H))", "Reason: There is an unmatched ) in Formula!", 7},
    {"LowerCaseStart", "h2o", "Reason: Atomic number for  h not found!", 1},
    {"LeadingNumber", "2H", "Reason: Atomic number for  2 not found!", 1},
    {"CountInsideGroupStart", "(2H)", "Reason: Atomic number for  2 not found!", 2},
    {"SquareBracket", "K4[Fe(CN)6]", "Reason: Atomic number for  [ not found!", 3},
    {"SecondFullStop", "H2.5.3", "Reason: Atomic number for  . not found!", 5},
    {"AfterNeverLookingU", "Uu", "Reason: Atomic number for  u not found!", 2},
    {"TwoLetterOnlyAtEnd", "A", "Reason: Atomic number for A not found!", 2},
    {"TwoLetterOnlyUnlisted", " Rf", "Reason: Atomic number for Rf not found!", 3},
    {"NoElementLetter", "  HQ2", "Reason: Atomic number for Q not found!", 4},
    {"Tab", "\tH", "Reason: Atomic number for  \t not found!", 1},
    {"FirstErrorWins", "(h)]", "Reason: Atomic number for  h not found!", 2},
    // Characters are quoted whole where the bytes form one UTF-8 character.
    {"TwoByteCharacter", "H\xC3\xA9", "Reason: Atomic number for  \xC3\xA9 not found!", 2},
    {"ThreeByteCharacter", "\xE2\x82\xAC", "Reason: Atomic number for  \xE2\x82\xAC not found!", 1},
    {"FourByteCharacter", "\xF0\x9F\x98\x80H",
     "Reason: Atomic number for  \xF0\x9F\x98\x80 not found!", 1},
    {"TwoLetterOnlyBeforeCharacter", " M\xC3\xA9", "Reason: Atomic number for M\xC3\xA9 not found!",
     3},
    {"TruncatedSequence", "\xE2\x82", "Reason: Atomic number for  \xE2 not found!", 1},
    {"StrayContinuation", "\x80\x80", "Reason: Atomic number for  \x80 not found!", 1},
    {"OverlongForm", "\xC0\xAF", "Reason: Atomic number for  \xC0 not found!", 1},
    {"Surrogate", "\xED\xA0\x80", "Reason: Atomic number for  \xED not found!", 1},
    {"BeyondUnicode", "\xF4\x90\x80\x80", "Reason: Atomic number for  \xF4 not found!", 1},
    {"Latin1Byte", "\xE9t", "Reason: Atomic number for  \xE9 not found!", 1},
};

class GrammarErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(GrammarErrorTest, GivesTheFirstErrorsMessageAndColumn) {
    const Outcome outcome = Evaluate(GetParam().formula);
    EXPECT_EQ(outcome.errorCode, 1);
    EXPECT_EQ(ScanState.ErrorText, GetParam().errorText);
    EXPECT_EQ(ErrorColumn(GetParam().formula), GetParam().column);
}

TEST_P(GrammarErrorTest, CompositionStopsAtTheSameErrorAndIsEmpty) {
    Evaluate(GetParam().formula);
    // Copied now, because the composition call below writes to the same ScanState.
    const std::int64_t position = ScanState.Position;
    double weight = -1.0;
    std::int32_t errorCode = -1;
    // Starts with one made-up share, so that finding the list empty proves the failed call cleared
    // it.
    std::vector<ElementShare> composition(1, ElementShare{1, "H", 1.0, 1.0, 1.0});
    CalculateComposition(GetParam().formula.c_str(), weight, errorCode, composition);
    EXPECT_EQ(errorCode, 1);
    EXPECT_EQ(ScanState.ErrorText, GetParam().errorText);
    EXPECT_EQ(ScanState.Position, position);
    EXPECT_EQ(ErrorColumn(GetParam().formula), GetParam().column);
    EXPECT_TRUE(composition.empty());
}

INSTANTIATE_TEST_SUITE_P(Formulas, GrammarErrorTest, testing::ValuesIn(Errors), CaseName());

TEST(Grammar, ErrorFreezesTheScannerWhereItWas) {
    // Position counts within Source, after the leading blanks: H, 2, O and the blank make 4,
    // although the blank is the sixth character of the whole string.
    const std::string formula = "  H2O ";
    Evaluate(formula);
    // Source views the caller's text from its first character after the blanks.
    EXPECT_EQ(ScanState.Source.data(), formula.data() + 2);
    EXPECT_EQ(ScanState.Source, "H2O ");
    EXPECT_EQ(ScanState.Position, 4);
    EXPECT_EQ(ScanState.Lookahead, ' ');
}

TEST(Grammar, FormulaEndsAtItsFirstNul) {
    // Passed straight to CalculateWeight, since Evaluate would first make a std::string that
    // already ends at the NUL.
    const char formula[] = "H2O\0Cl";
    double weight = 0.0;
    std::int32_t errorCode = -1;
    CalculateWeight(formula, weight, errorCode);
    EXPECT_EQ(errorCode, 0);
    EXPECT_EQ(weight, O + 2 * H);
    EXPECT_EQ(ScanState.Source, "H2O");
}

// The failed first call leaves a message and a failure flag in ScanState, and the second must
// clear both.
TEST(Grammar, EachCallStartsAfresh) {
    Evaluate("h2o");
    const Outcome outcome = Evaluate("H2O");
    EXPECT_EQ(outcome.errorCode, 0);
    EXPECT_EQ(ScanState.ErrorText, "");
    EXPECT_EQ(ScanState.Failed, 0);
}

TEST(Grammar, AbsurdCountsGiveInfinityOrNotANumber) {
    // 400 nines exceed the largest double, about 1.8e308, so the count becomes infinity. This is
    // not an error of the grammar, and the code stays 0.
    const Outcome infinite = Evaluate("H" + std::string(400, '9'));
    EXPECT_EQ(infinite.errorCode, 0);
    EXPECT_TRUE(std::isinf(infinite.weight));
    // An empty group weighs 0, and 0 times infinity is not a number.
    const Outcome notANumber = Evaluate("()" + std::string(400, '9'));
    EXPECT_EQ(notANumber.errorCode, 0);
    EXPECT_TRUE(std::isnan(notANumber.weight));
}

TEST(Grammar, RandomFormulasSumLastTermFirst) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RandomFormula generator(seed);
        std::string text;
        // Level fills the text and returns the weight it should have, summed in the grammar's
        // order so that exact equality can be asked.
        const double expected = generator.Level(text, 0);
        const Outcome outcome = Evaluate(text);
        ASSERT_EQ(outcome.errorCode, 0) << text << ": " << ScanState.ErrorText;
        ASSERT_EQ(outcome.weight, expected) << text;
    }
}

TEST(Grammar, TenMillionTermsInLinearTime) {
    constexpr std::size_t terms = 10'000'000;
    // Added up term by term, since 10,000,000 x H rounds once while the evaluation rounds at each
    // addition.
    double expected = 0.0;
    for (std::size_t i = 0; i < terms; ++i) {
        expected = expected + H;
    }
    const Outcome outcome = Evaluate(std::string(terms, 'H'));
    EXPECT_EQ(outcome.errorCode, 0);
    EXPECT_EQ(outcome.weight, expected);
}

// A parser that called itself for each open bracket would need two million nested calls here.
TEST(Grammar, TwoMillionNestedGroups) {
    constexpr std::size_t depth = 2'000'000;
    std::string formula;
    for (std::size_t i = 0; i < depth; ++i) {
        formula += "(H";
    }
    // Innermost "(H)" weighs H; each level around it adds its own H after the group.
    double expected = H;
    for (std::size_t i = 1; i < depth; ++i) {
        expected = expected + H;
    }
    // The 2 applies to the outermost group alone. With a depth of 3 the text would be
    // "(H(H(H)))2", which weighs 2 x 3H.
    const Outcome closed = Evaluate(formula + std::string(depth, ')') + "2");
    EXPECT_EQ(closed.errorCode, 0);
    EXPECT_EQ(closed.weight, 2 * expected);

    // One bracket too few, then below one too many: both errors show only after the whole depth
    // has been read.
    const Outcome unclosed = Evaluate(formula + std::string(depth - 1, ')'));
    EXPECT_EQ(unclosed.errorCode, 1);
    EXPECT_EQ(ScanState.ErrorText, "Reason: ')' Expected!");

    const Outcome unmatched = Evaluate(formula + std::string(depth + 1, ')'));
    EXPECT_EQ(unmatched.errorCode, 1);
    EXPECT_EQ(ScanState.ErrorText, "Reason: There is an unmatched ) in Formula!");
}

} // namespace
