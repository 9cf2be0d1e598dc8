#include "isotope_pattern/fine_structure.h"

#include "isotope_pattern/factor_distribution.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Where each nominal mass's groups start, from the first nominal mass to one past the last,
// which ends the last one's.
std::vector<std::size_t> NominalStarts(const FineDistribution& distribution) {
    const std::int64_t first = distribution.front().nominal;
    std::vector<std::size_t> starts(
        static_cast<std::size_t>(distribution.back().nominal - first) + 2, 0);
    for (const FinePeak& peak : distribution) {
        ++starts[static_cast<std::size_t>(peak.nominal - first) + 1];
    }
    for (std::size_t k = 1; k < starts.size(); ++k) {
        starts[k] += starts[k - 1];
    }
    return starts;
}

// A distribution whose nominal masses each hold one isotopologue.
FineDistribution FromNominal(const NominalDistribution& distribution) {
    FineDistribution fine;
    for (std::size_t k = 0; k < distribution.size(); ++k) {
        const double probability = distribution.probability[k];
        if (probability != 0.0) {
            fine.push_back({distribution.first + static_cast<std::int64_t>(k),
                            distribution.massMoment[k] / probability, probability});
        }
    }
    return fine;
}

// A product of two groups, and the bin of the merging width it falls in.
struct Product {
    std::int64_t bin;
    double defect;
    double probability;
};

// The bin of `defect` among bins of `width` from `lowest` (which is not above it).
std::int64_t Bin(double defect, double lowest, double width) {
    return static_cast<std::int64_t>((defect - lowest) / width);
}

// Appends `products` (of one nominal mass, in the order formed) merged by bins to `out`, each
// bin adding its products in that order.
void AppendBinned(std::vector<Product>& products, std::int64_t nominal, FineDistribution& out) {
    std::stable_sort(products.begin(), products.end(),
                     [](const Product& a, const Product& b) { return a.bin < b.bin; });
    std::size_t first = 0;
    while (first < products.size()) {
        double probability = 0.0;
        double moment = 0.0;
        std::size_t next = first;
        for (; next < products.size() && products[next].bin == products[first].bin; ++next) {
            probability += products[next].probability;
            moment += products[next].probability * products[next].defect;
        }
        out.push_back({nominal, moment / probability, probability});
        first = next;
    }
}

// Drops the least probable groups while together they hold at most `negligible`: only groups
// of at most that much are candidates.
void DropNegligible(FineDistribution& distribution, double negligible) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < distribution.size(); ++i) {
        if (distribution[i].probability <= negligible) {
            candidates.push_back(i);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
        return distribution[a].probability < distribution[b].probability ||
               (distribution[a].probability == distribution[b].probability && a > b);
    });
    double dropped = 0.0;
    for (const std::size_t i : candidates) {
        if (dropped + distribution[i].probability > negligible) {
            break;
        }
        dropped += distribution[i].probability;
        distribution[i].probability = 0.0;
    }
    std::erase_if(distribution, [](const FinePeak& peak) { return peak.probability == 0.0; });
}

} // namespace

std::optional<FineDistribution> FactorFineDistribution(const PatternFactor& factor,
                                                       double mergingWidth, double negligible) {
    if (factor.share == 1.0 && factor.Isotopes().size() <= 2) {
        return FromNominal(FactorDistribution(factor));
    }
    const auto count = static_cast<std::uint64_t>(factor.count);
    const double stepNegligible =
        negligible / std::ldexp(2.0, static_cast<int>(std::bit_width(count)));
    FineDistribution power = FromNominal(DrawDistribution(factor));
    FineDistribution result{{0, 0.0, 1.0}};
    FineDistribution scratch;
    for (std::uint64_t remaining = count; remaining != 0; remaining >>= 1) {
        if ((remaining & 1) != 0) {
            if (!ConvolveFine(result, power, mergingWidth, stepNegligible, scratch)) {
                return std::nullopt;
            }
            std::swap(result, scratch);
        }
        if (remaining > 1) {
            if (!ConvolveFine(power, power, mergingWidth, stepNegligible, scratch)) {
                return std::nullopt;
            }
            std::swap(power, scratch);
        }
    }
    return result;
}

bool ConvolveFine(const FineDistribution& a, const FineDistribution& b, double mergingWidth,
                  double negligible, FineDistribution& out) {
    if (a.size() * b.size() > MaximumFineProducts) {
        return false;
    }
    const std::vector<std::size_t> aStarts = NominalStarts(a);
    const std::vector<std::size_t> bStarts = NominalStarts(b);
    const std::int64_t aFirst = a.front().nominal;
    const std::int64_t bFirst = b.front().nominal;
    const auto aLast = aFirst + static_cast<std::int64_t>(aStarts.size()) - 2;
    const auto bLast = bFirst + static_cast<std::int64_t>(bStarts.size()) - 2;
    const double width = a.size() * b.size() <= ExactStepProducts
                             ? ExactMergingWidth
                             : std::max(mergingWidth, ExactMergingWidth);
    out.clear();
    std::vector<Product> products;
    std::vector<double> binProbability;
    std::vector<double> binMoment;
    for (std::int64_t nominal = aFirst + bFirst; nominal <= aLast + bLast; ++nominal) {
        const std::int64_t aFrom = std::max(aFirst, nominal - bLast);
        const std::int64_t aTo = std::min(aLast, nominal - bFirst);
        // Groups are by defect within a nominal mass, and rounding keeps sums in order: the
        // lowest product is the sum of two firsts, the highest of two lasts.
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        double pairs = 0.0;
        for (std::int64_t aNominal = aFrom; aNominal <= aTo; ++aNominal) {
            const auto aBucket = static_cast<std::size_t>(aNominal - aFirst);
            const auto bBucket = static_cast<std::size_t>(nominal - aNominal - bFirst);
            const std::size_t aBegin = aStarts[aBucket];
            const std::size_t aEnd = aStarts[aBucket + 1];
            const std::size_t bBegin = bStarts[bBucket];
            const std::size_t bEnd = bStarts[bBucket + 1];
            if (aBegin != aEnd && bBegin != bEnd) {
                lowest = std::min(lowest, a[aBegin].defect + b[bBegin].defect);
                highest = std::max(highest, a[aEnd - 1].defect + b[bEnd - 1].defect);
                pairs += static_cast<double>((aEnd - aBegin) * (bEnd - bBegin));
            }
        }
        if (pairs == 0.0) {
            continue;
        }
        // Few bins are added up in place, many are sorted.
        const bool dense = (highest - lowest) / width < 4.0 * pairs;
        if (dense) {
            const auto bins = static_cast<std::size_t>(Bin(highest, lowest, width)) + 1;
            binProbability.assign(bins, 0.0);
            binMoment.assign(bins, 0.0);
        }
        products.clear();
        for (std::int64_t aNominal = aFrom; aNominal <= aTo; ++aNominal) {
            const auto aBucket = static_cast<std::size_t>(aNominal - aFirst);
            const auto bBucket = static_cast<std::size_t>(nominal - aNominal - bFirst);
            for (std::size_t i = aStarts[aBucket]; i < aStarts[aBucket + 1]; ++i) {
                for (std::size_t j = bStarts[bBucket]; j < bStarts[bBucket + 1]; ++j) {
                    const double defect = a[i].defect + b[j].defect;
                    const double probability = a[i].probability * b[j].probability;
                    const std::int64_t bin = Bin(defect, lowest, width);
                    if (dense) {
                        binProbability[static_cast<std::size_t>(bin)] += probability;
                        binMoment[static_cast<std::size_t>(bin)] += probability * defect;
                    } else {
                        products.push_back({bin, defect, probability});
                    }
                }
            }
        }
        if (!dense) {
            AppendBinned(products, nominal, out);
            continue;
        }
        for (std::size_t bin = 0; bin < binProbability.size(); ++bin) {
            if (binProbability[bin] != 0.0) {
                out.push_back({nominal, binMoment[bin] / binProbability[bin], binProbability[bin]});
            }
        }
    }
    DropNegligible(out, negligible);
    return true;
}
