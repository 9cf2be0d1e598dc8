#include "isotope_pattern/nominal_distribution.h"

#include <algorithm>
#include <utility>

NominalDistribution UnitDistribution() {
    return {0, {1.0}, {0.0}};
}

void Convolve(const NominalDistribution& a, const NominalDistribution& b,
              NominalDistribution& out) {
    // The longer one runs in the inner loop, which the compiler turns into vector operations;
    // the choice depends on the sizes alone, so every build sums in the same order.
    const bool aInner = a.size() >= b.size();
    const NominalDistribution& inner = aInner ? a : b;
    const NominalDistribution& outer = aInner ? b : a;
    const std::size_t innerSize = inner.size();
    out.first = a.first + b.first;
    out.probability.assign(innerSize + outer.size() - 1, 0.0);
    out.massMoment.assign(innerSize + outer.size() - 1, 0.0);
    const double* innerProbability = inner.probability.data();
    const double* innerMoment = inner.massMoment.data();
    // Products below SkippedProduct x both largest probabilities are left out: the largest
    // of the result is at least the product of those, so what they would add to any entry
    // lies far below what trimming drops.
    const double largestProduct =
        *std::max_element(inner.probability.begin(), inner.probability.end()) *
        *std::max_element(outer.probability.begin(), outer.probability.end());
    for (std::size_t j = 0; j < outer.size(); ++j) {
        const double outerProbability = outer.probability[j];
        const double outerMoment = outer.massMoment[j];
        const double cut = SkippedProduct * largestProduct;
        std::size_t begin = 0;
        std::size_t end = innerSize;
        while (begin < end && innerProbability[begin] * outerProbability < cut) {
            ++begin;
        }
        while (end > begin && innerProbability[end - 1] * outerProbability < cut) {
            --end;
        }
        double* probability = out.probability.data() + j;
        double* moment = out.massMoment.data() + j;
        for (std::size_t i = begin; i < end; ++i) {
            probability[i] += innerProbability[i] * outerProbability;
            moment[i] += innerMoment[i] * outerProbability + innerProbability[i] * outerMoment;
        }
    }
}

void ConvolveInto(NominalDistribution& a, const NominalDistribution& b,
                  NominalDistribution& scratch) {
    Convolve(a, b, scratch);
    std::swap(a, scratch);
}

void TrimNegligibleEnds(NominalDistribution& distribution, double ratio) {
    std::vector<double>& probability = distribution.probability;
    const double cut = *std::max_element(probability.begin(), probability.end()) * ratio;
    std::size_t end = probability.size();
    while (probability[end - 1] < cut) {
        --end;
    }
    std::size_t begin = 0;
    while (probability[begin] < cut) {
        ++begin;
    }
    probability.erase(probability.begin() + static_cast<std::ptrdiff_t>(end), probability.end());
    probability.erase(probability.begin(),
                      probability.begin() + static_cast<std::ptrdiff_t>(begin));
    std::vector<double>& moment = distribution.massMoment;
    moment.erase(moment.begin() + static_cast<std::ptrdiff_t>(end), moment.end());
    moment.erase(moment.begin(), moment.begin() + static_cast<std::ptrdiff_t>(begin));
    distribution.first += static_cast<std::int64_t>(begin);
}
