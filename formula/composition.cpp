#include "formula/composition.h"

#include "formula/backward_reader.h"
#include "formula/elements.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "formula/term_record.h"
#include "formula/usual_formula.h"
#include "formula/weight_sum.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

constexpr int Carbon = 6;
constexpr int Hydrogen = 1;
constexpr std::size_t ElementCount = 103;

// Atomic numbers in alphabetical order of their symbols.
std::array<int, ElementCount> AlphabeticalOrder() {
    std::array<int, ElementCount> order{};
    for (std::size_t index = 0; index < ElementCount; ++index) {
        order[index] = static_cast<int>(index) + 1;
    }
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return ElementSymbol(a) < ElementSymbol(b); });
    return order;
}

const std::array<int, ElementCount> Alphabetical = AlphabeticalOrder();

// Each atomic number's place in the alphabetical order.
const std::array<std::uint8_t, ElementCount + 1> AlphabeticalPlace = [] {
    std::array<std::uint8_t, ElementCount + 1> place{};
    for (std::size_t index = 0; index < ElementCount; ++index) {
        place[static_cast<std::size_t>(Alphabetical[index])] = static_cast<std::uint8_t>(index);
    }
    return place;
}();

// A set of elements as bits at their alphabetical places: walking its bits from the lowest
// visits the few elements of a formula in alphabetical order, where looking at all 103
// would cost more than the rest of the evaluation.
class AlphabeticalSet {
public:
    void Insert(int atomicNumber) {
        const unsigned place = AlphabeticalPlace[static_cast<std::size_t>(atomicNumber)];
        words_[place / 64] |= std::uint64_t{1} << (place % 64);
    }
    bool Contains(int atomicNumber) const {
        const unsigned place = AlphabeticalPlace[static_cast<std::size_t>(atomicNumber)];
        return (words_[place / 64] >> (place % 64) & 1) != 0;
    }
    void Erase(int atomicNumber) {
        const unsigned place = AlphabeticalPlace[static_cast<std::size_t>(atomicNumber)];
        words_[place / 64] &= ~(std::uint64_t{1} << (place % 64));
    }
    template <class Visit> void ForEach(Visit visit) const {
        for (std::size_t word = 0; word < words_.size(); ++word) {
            for (std::uint64_t bits = words_[word]; bits != 0; bits &= bits - 1) {
                visit(Alphabetical[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
            }
        }
    }

private:
    std::array<std::uint64_t, (ElementCount + 63) / 64> words_{};
};

// The weight as CalculateWeight sums it, and beside it the atoms of each element: a term's
// count times the product of the counts of the groups around it, outermost first.
class CompositionSum {
public:
    CompositionSum(std::vector<OpenGroup>& groups, std::vector<double>& multipliers,
                   const MassTable& masses)
        : weight_(groups, masses), masses_(masses), multipliers_(multipliers) {
        multipliers_.clear();
    }

    void Element(int atomicNumber, double count) {
        weight_.Element(atomicNumber, count);
        // An element's first term starts its sum from 0: the entries are not cleared
        // beforehand, since clearing all 103 for each formula would cost more than the few
        // elements it names.
        double& atoms = atoms_[static_cast<std::size_t>(atomicNumber)];
        atoms = (present_.Contains(atomicNumber) ? atoms : 0.0) + count * multiplier_;
        present_.Insert(atomicNumber);
    }
    void GroupEnd(double count) {
        weight_.GroupEnd(count);
        multipliers_.push_back(multiplier_);
        multiplier_ = multiplier_ * count;
    }
    void GroupStart() {
        weight_.GroupStart();
        multiplier_ = multipliers_.back();
        multipliers_.pop_back();
    }

    double Weight() const { return weight_.Total(); }
    double Mass(int atomicNumber) const { return masses_[static_cast<std::size_t>(atomicNumber)]; }
    double Atoms(int atomicNumber) const {
        return present_.Contains(atomicNumber) ? atoms_[static_cast<std::size_t>(atomicNumber)]
                                               : 0.0;
    }
    // Every element the formula names, some perhaps with no atoms (a count of 0).
    AlphabeticalSet& Present() { return present_; }

private:
    WeightSum weight_;
    const MassTable& masses_;
    std::vector<double>& multipliers_;
    double multiplier_ = 1.0;
    // Valid for the elements in present_ only.
    std::array<double, ElementCount + 1> atoms_;
    AlphabeticalSet present_;
};

// Kept between calls, like the evaluator's own group stack; one per thread.
thread_local std::vector<OpenGroup> OpenGroups;
thread_local std::vector<double> GroupMultipliers;

// Appends every element of `sum` whose count is not 0, in Hill order, with its mass and its
// share of `weight`.
void AppendShares(CompositionSum& sum, double weight, std::vector<ElementShare>& composition) {
    const auto add = [&](int atomicNumber) {
        const double atoms = sum.Atoms(atomicNumber);
        if (atoms == 0.0) {
            return;
        }
        // Filled in place, field by field: a whole record built aside and copied in is
        // stored in parts and read back at once, which the processor cannot forward and
        // waits for, several times an element.
        ElementShare& share = composition.emplace_back();
        share.AtomicNumber = atomicNumber;
        share.Symbol = ElementSymbol(atomicNumber);
        share.Count = atoms;
        share.Mass = atoms * sum.Mass(atomicNumber);
        if (weight != 0.0) {
            share.Fraction = share.Mass / weight;
        }
    };
    const bool hill = sum.Atoms(Carbon) != 0.0;
    if (hill) {
        add(Carbon);
        add(Hydrogen);
        sum.Present().Erase(Carbon);
        sum.Present().Erase(Hydrogen);
    }
    sum.Present().ForEach(add);
}

} // namespace

void CalculateComposition(const char* formula, double& weight, std::int32_t& errorCode,
                          std::vector<ElementShare>& composition) {
    CalculateComposition(std::string_view(formula), weight, errorCode, composition);
}

void CalculateComposition(std::string_view formula, double& weight, std::int32_t& errorCode,
                          std::vector<ElementShare>& composition) {
    CalculateComposition(formula, AtomicWeights, weight, errorCode, composition);
}

void CalculateComposition(std::string_view formula, const MassTable& masses, double& weight,
                          std::int32_t& errorCode, std::vector<ElementShare>& composition) {
    composition.clear();
    weight = 0.0;
    errorCode = 0;
    TScanState& state = CurrentScanState();
    if (!StartEvaluation(state, formula)) {
        return;
    }
    // The composition needs the counts of the groups around each term, which follow the
    // terms: it is always summed backwards, from the terms the check recorded or, for a
    // formula too long for the record, from the text.
    TermRecord terms;
    const std::string_view level = CheckLevel(state, terms);
    CompositionSum sum(OpenGroups, GroupMultipliers, masses);
    if (state.Failed == 0) {
        if (!terms.Overflowed()) {
            terms.ReplayBackward(sum);
        } else {
            ReadBackward(level, sum);
        }
        weight = sum.Weight();
    }
    errorCode = FinishEvaluation(state);
    if (errorCode != 0) {
        return;
    }

    AppendShares(sum, weight, composition);
}

bool CalculateUsualComposition(const char* text, std::size_t length, const MassTable& masses,
                               double& weight, std::vector<ElementShare>& composition) {
    composition.clear();
    CompositionSum sum(OpenGroups, GroupMultipliers, masses);
    if (!ReadUsualFormulaBackward(text, length, sum)) {
        return false;
    }
    weight = sum.Weight();
    AppendShares(sum, weight, composition);
    return true;
}
