#include "formula/usual_formula.h"

namespace {

// A level around the group being read: its sum so far and the group's count.
struct EnclosingLevel {
    double sum;
    double count;
};

// The weight as WeightSum sums it, with the groups in the caller's array: a usual formula has
// few. The array stays outside, so that the sum itself can live in a register.
class UsualWeightSum {
public:
    explicit UsualWeightSum(EnclosingLevel* levels) : levels_(levels) {}

    void Element(int atomicNumber, double count) {
        sum_ = sum_ + count * AtomicWeights[static_cast<std::size_t>(atomicNumber)];
    }
    void GroupEnd(double count) {
        levels_[depth_++] = {sum_, count};
        sum_ = 0.0;
    }
    void GroupStart() {
        const EnclosingLevel& enclosing = levels_[--depth_];
        sum_ = enclosing.sum + enclosing.count * sum_;
    }
    double Total() const { return sum_; }

private:
    EnclosingLevel* levels_;
    std::size_t depth_ = 0;
    double sum_ = 0.0;
};

} // namespace

bool WeighUsualFormula(const char* text, std::size_t length, double& weight) {
    EnclosingLevel levels[UsualFormulaMaxLength];
    UsualWeightSum sum(levels);
    if (!ReadUsualFormulaBackward(text, length, sum)) {
        return false;
    }
    weight = sum.Total();
    return true;
}
