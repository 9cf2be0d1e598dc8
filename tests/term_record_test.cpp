#include "formula/backward_reader.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "formula/term_record.h"
#include "random_formula.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The calls a backward visitor receives, counts by their bits.
struct CallLog {
    std::vector<std::string> calls;
    void Element(int atomicNumber, double count) {
        calls.push_back("E" + std::to_string(atomicNumber) + " " + Bits(count));
    }
    void GroupEnd(double count) { calls.push_back(") " + Bits(count)); }
    void GroupStart() { calls.emplace_back("("); }
    static std::string Bits(double value) {
        return std::to_string(std::bit_cast<std::uint64_t>(value));
    }
};

// What the terms recorded by the forward check replay, and what reading the checked text
// backwards gives; empty replay when the record overflowed.
struct BothWays {
    CallLog recorded;
    CallLog read;
    bool overflowed = false;
};

BothWays ReplayBothWays(const std::string& formula) {
    TScanState& state = CurrentScanState();
    EXPECT_TRUE(StartEvaluation(state, formula));
    TermRecord record;
    const std::string_view level = CheckLevel(state, record);
    EXPECT_EQ(state.Failed, 0) << formula;
    BothWays both;
    both.overflowed = record.Overflowed();
    if (!both.overflowed) {
        record.ReplayBackward(both.recorded);
    }
    ReadBackward(level, both.read);
    return both;
}

// The composition sums the recorded terms of a usual formula where it once read the text
// backwards: the same calls with the same counts, bit for bit, in the same order.
TEST(TermRecord, ReplaysAsTheTextReadsBackwards) {
    const std::vector<std::string> fixed = {"H2O",         "(NH4)2SO4", "CuSO4.5H2O",
                                            "((CH3)3C)2O", "H0.5",      "C12345678901234567890H",
                                            "Fe2.",        "(H)",       "((((He))))3"};
    for (const std::string& formula : fixed) {
        const BothWays both = ReplayBothWays(formula);
        EXPECT_FALSE(both.overflowed) << formula;
        EXPECT_EQ(both.recorded.calls, both.read.calls) << formula;
    }
    for (std::uint32_t seed = 1; seed <= 500; ++seed) {
        RandomFormula generator(seed);
        std::string formula;
        generator.Level(formula, 0);
        if (formula.empty()) {
            continue;
        }
        const BothWays both = ReplayBothWays(formula);
        if (!both.overflowed) {
            EXPECT_EQ(both.recorded.calls, both.read.calls) << formula;
        }
    }
}

// A formula with more terms than the record holds says so, and is read from its text.
TEST(TermRecord, OverflowsBeyondItsCapacity) {
    EXPECT_FALSE(ReplayBothWays(std::string(TermRecord::Capacity, 'H')).overflowed);
    EXPECT_TRUE(ReplayBothWays(std::string(TermRecord::Capacity + 1, 'H')).overflowed);
    EXPECT_TRUE(ReplayBothWays("(" + std::string(TermRecord::Capacity - 1, 'H') + ")").overflowed);
}

} // namespace
