#include "isotope_pattern/nominal_pattern.h"

#include "isotope_pattern/factor_distribution.h"
#include "isotope_pattern/joint_power.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

// How far the factor alone keeps the recurrence's coefficients positive: (count + 1) x the
// smallest step above its draw's lowest nominal mass.
double Reach(const PatternFactor& factor) {
    const auto isotopes = factor.Isotopes();
    const int lowest = factor.share == 1.0 ? isotopes.front().massNumber : 0;
    const int next = factor.share == 1.0 ? isotopes[1].massNumber : isotopes.front().massNumber;
    return (factor.count + 1.0) * (next - lowest);
}

bool HasOneNominalMass(const PatternFactor& factor) {
    return factor.share == 1.0 && factor.Isotopes().size() == 1;
}

bool Spreads(const PatternFactor& factor) {
    return !HasOneNominalMass(factor);
}

// Whether the recurrence walks to the factor's mean: a bound on it, count x its draw's
// highest offset, settles most without the mean itself.
bool WithinReach(const PatternFactor& factor, double farthestMean) {
    return factor.count * static_cast<double>(DrawDegree(factor)) <= farthestMean ||
           FactorsSpread({&factor, 1}).mean <= farthestMean;
}

} // namespace

NominalDistribution NominalPattern(std::span<const PatternFactor> factors, NominalSpread spread,
                                   TailAllowance tail) {
    const double farthestMean = RecurrenceMeanLimit(spread);
    // Most often one recurrence takes every factor, those of one nominal mass too (their
    // draws are constants, whose moments it carries); a factor that spreads alone has a
    // quicker way of its own.
    const bool allWithinReach =
        std::count_if(factors.begin(), factors.end(), Spreads) > 1 &&
        std::all_of(factors.begin(), factors.end(),
                    [&](const PatternFactor& f) { return WithinReach(f, farthestMean); });
    if (allWithinReach) {
        if (std::optional<NominalDistribution> together = JointPower(factors, tail)) {
            return std::move(*together);
        }
    }
    std::vector<PatternFactor> joint;
    std::vector<PatternFactor> apart;
    joint.reserve(factors.size());
    apart.reserve(factors.size());
    for (const PatternFactor& factor : factors) {
        (Spreads(factor) && WithinReach(factor, farthestMean) ? joint : apart).push_back(factor);
    }

    NominalDistribution pattern = UnitDistribution();
    // The recurrence over every factor gave up above: the same without the constants would too.
    bool triedAll = allWithinReach;
    while (joint.size() > 1) {
        const bool takesAll = std::none_of(apart.begin(), apart.end(), Spreads);
        std::optional<NominalDistribution> together;
        if (!(triedAll && takesAll)) {
            together = JointPower(joint, takesAll ? tail : TailAllowance{});
        }
        triedAll = false;
        if (together) {
            pattern = std::move(*together);
            joint.clear();
            break;
        }
        std::size_t weakest = 0;
        for (std::size_t j = 1; j < joint.size(); ++j) {
            if (Reach(joint[j]) <= Reach(joint[weakest])) {
                weakest = j;
            }
        }
        apart.insert(apart.begin(), joint[weakest]);
        joint.erase(joint.begin() + static_cast<std::ptrdiff_t>(weakest));
    }
    apart.insert(apart.begin(), joint.begin(), joint.end());

    NominalDistribution scratch;
    double constantMoment = 0.0;
    for (const PatternFactor& factor : apart) {
        if (HasOneNominalMass(factor)) {
            constantMoment += FactorDistribution(factor).massMoment[0];
            continue;
        }
        ConvolveInto(pattern, FactorDistribution(factor), scratch);
        TrimNegligibleEnds(pattern);
    }
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        pattern.massMoment[k] += constantMoment * pattern.probability[k];
    }
    return pattern;
}
