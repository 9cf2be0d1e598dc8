#include "isotope_pattern/factor_distribution.h"

#include "isotope_pattern/joint_power.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

double MassDefect(const Isotope& isotope) {
    return isotope.mass - static_cast<double>(isotope.massNumber);
}

// n atoms of two isotopes: the binomial distribution of the number j of heavier atoms,
// worked out from its mode, its largest term, outwards by the ratio of neighbouring terms,
//     P(j + 1) / P(j) = (n - j) / (j + 1) x heavy / light,
// then divided by their sum. No power of an abundance underflows, no logarithm is taken
// (libraries round those differently), and only the terms above NegligibleRatio of the mode
// are computed, whatever n.
NominalDistribution TwoIsotopes(const Isotope& light, const Isotope& heavy, double n) {
    const double up = heavy.abundance / light.abundance;
    const double down = light.abundance / heavy.abundance;
    const double mode = std::min(std::floor((n + 1.0) * heavy.abundance), n);
    std::vector<double> terms; // from the mode down, then reversed
    double term = 1.0;
    for (double j = mode; term >= NegligibleRatio; j -= 1.0) {
        terms.push_back(term);
        if (j == 0.0) {
            break;
        }
        term = term * j * down / (n - j + 1.0);
    }
    std::reverse(terms.begin(), terms.end());
    const double lowest = mode - static_cast<double>(terms.size() - 1);
    term = 1.0;
    for (double j = mode; j < n; j += 1.0) {
        term = term * (n - j) * up / (j + 1.0);
        if (term < NegligibleRatio) {
            break;
        }
        terms.push_back(term);
    }

    double total = 0.0;
    for (const double value : terms) {
        total += value;
    }
    const auto step = static_cast<std::size_t>(heavy.massNumber - light.massNumber);
    NominalDistribution distribution;
    distribution.first = static_cast<std::int64_t>(lowest) * static_cast<std::int64_t>(step);
    distribution.probability.assign((terms.size() - 1) * step + 1, 0.0);
    distribution.massMoment.assign(distribution.probability.size(), 0.0);
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const double j = lowest + static_cast<double>(t);
        const double probability = terms[t] / total;
        distribution.probability[t * step] = probability;
        distribution.massMoment[t * step] =
            probability * ((n - j) * MassDefect(light) + j * MassDefect(heavy));
    }
    return distribution;
}

// One draw squared and multiplied in by the bits of the count, each result trimmed. What a
// trim drops from a power is lost again, doubled, by each squaring after it: the ratio is
// divided by the count, which keeps the whole loss near NegligibleRatio.
NominalDistribution RepeatedSquaring(const PatternFactor& factor) {
    const double ratio = NegligibleRatio / factor.count;
    NominalDistribution power = DrawDistribution(factor);
    NominalDistribution result = UnitDistribution();
    NominalDistribution scratch;
    for (auto remaining = static_cast<std::uint64_t>(factor.count); remaining != 0;
         remaining >>= 1) {
        if ((remaining & 1) != 0) {
            ConvolveInto(result, power, scratch);
            TrimNegligibleEnds(result, ratio);
        }
        if (remaining > 1) {
            Convolve(power, power, scratch);
            std::swap(power, scratch);
            TrimNegligibleEnds(power, ratio);
        }
    }
    return result;
}

} // namespace

NominalDistribution DrawDistribution(const PatternFactor& factor) {
    NominalDistribution distribution;
    distribution.probability.assign(DrawDegree(factor) + 1, 0.0);
    distribution.massMoment.assign(DrawDegree(factor) + 1, 0.0);
    ForEachDrawTerm(factor, [&](std::size_t offset, double probability, double moment) {
        distribution.probability[offset] += probability;
        distribution.massMoment[offset] += moment;
    });
    return distribution;
}

NominalDistribution FactorDistribution(const PatternFactor& factor) {
    const auto isotopes = factor.Isotopes();
    if (isotopes.size() == 1 && factor.share == 1.0) {
        return {0, {1.0}, {factor.count * (factor.share * MassDefect(isotopes.front()))}};
    }
    if (isotopes.size() == 2 && factor.share == 1.0) {
        NominalDistribution distribution = TwoIsotopes(isotopes[0], isotopes[1], factor.count);
        TrimNegligibleEnds(distribution);
        return distribution;
    }
    const NominalSpread spread = FactorsSpread({&factor, 1});
    if (spread.mean <= RecurrenceMeanLimit(spread)) {
        if (std::optional<NominalDistribution> power = JointPower({&factor, 1})) {
            return std::move(*power);
        }
    }
    return RepeatedSquaring(factor);
}
