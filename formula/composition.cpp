#include "formula/composition.h"

#include "formula/backward_reader.h"
#include "formula/elements.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "formula/weight_sum.h"

#include <algorithm>
#include <array>

namespace {

constexpr int Carbon = 6;
constexpr int Hydrogen = 1;
constexpr std::size_t ElementCount = 103;

// The weight as CalculateWeight sums it, and beside it the atoms of each element: a term's
// count times the product of the counts of the groups around it, outermost first.
class CompositionSum {
public:
    CompositionSum(std::vector<OpenGroup>& groups, std::vector<double>& multipliers)
        : weight_(groups), multipliers_(multipliers) {
        multipliers_.clear();
    }

    void Element(int atomicNumber, double count) {
        weight_.Element(atomicNumber, count);
        double& atoms = atoms_[static_cast<std::size_t>(atomicNumber)];
        atoms = atoms + count * multiplier_;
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
    double Atoms(int atomicNumber) const { return atoms_[static_cast<std::size_t>(atomicNumber)]; }

private:
    WeightSum weight_;
    std::vector<double>& multipliers_;
    double multiplier_ = 1.0;
    std::array<double, ElementCount + 1> atoms_{};
};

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

// Kept between calls, like the evaluator's own group stack; one per thread.
thread_local std::vector<OpenGroup> OpenGroups;
thread_local std::vector<double> GroupMultipliers;

} // namespace

void CalculateComposition(const char* formula, double& weight, std::int32_t& errorCode,
                          std::vector<ElementShare>& composition) {
    composition.clear();
    weight = 0.0;
    errorCode = 0;
    if (!StartEvaluation(std::string_view(formula))) {
        return;
    }
    // The composition needs the counts of the groups around each term, which follow the
    // terms: it is always read backwards.
    const std::string_view level = CheckLevel();
    CompositionSum sum(OpenGroups, GroupMultipliers);
    if (ScanState.Failed == 0) {
        ReadBackward(level, sum);
        weight = sum.Weight();
    }
    errorCode = FinishEvaluation();
    if (errorCode != 0) {
        return;
    }

    const auto add = [&](int atomicNumber) {
        const double atoms = sum.Atoms(atomicNumber);
        if (atoms == 0.0) {
            return;
        }
        const double mass = atoms * AtomicWeights[static_cast<std::size_t>(atomicNumber)];
        std::optional<double> fraction;
        if (weight != 0.0) {
            fraction = mass / weight;
        }
        composition.push_back({atomicNumber, ElementSymbol(atomicNumber), atoms, mass, fraction});
    };
    static const std::array<int, ElementCount> alphabetical = AlphabeticalOrder();
    const bool hill = sum.Atoms(Carbon) != 0.0;
    if (hill) {
        add(Carbon);
        add(Hydrogen);
    }
    for (const int atomicNumber : alphabetical) {
        if (!hill || (atomicNumber != Carbon && atomicNumber != Hydrogen)) {
            add(atomicNumber);
        }
    }
}
