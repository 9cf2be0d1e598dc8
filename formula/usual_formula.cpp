#include "formula/usual_formula.h"

#include "formula/weight_sum.h"

#include <vector>

namespace {

// The groups open while a formula is read, kept between calls as the evaluator's own are;
// one per thread.
thread_local std::vector<OpenGroup> OpenGroups;

} // namespace

bool WeighUsualFormula(const char* text, std::size_t length, const MassTable& masses,
                       double& weight) {
    WeightSum sum(OpenGroups, masses);
    if (!ReadUsualFormulaBackward(text, length, sum)) {
        return false;
    }
    weight = sum.Total();
    return true;
}
