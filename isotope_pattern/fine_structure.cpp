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

// Appends `products` (of one nominal mass) merged by bins to `out`, each bin adding its
// products by defect.
void AppendBinned(std::vector<Product>& products, std::int64_t nominal, FineDistribution& out) {
    // A total order, so that any sort gives the same sequence, without the working memory of
    // a stable one.
    std::sort(products.begin(), products.end(), [](const Product& a, const Product& b) {
        return a.bin < b.bin ||
               (a.bin == b.bin &&
                (a.defect < b.defect || (a.defect == b.defect && a.probability < b.probability)));
    });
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

// A group, with the probability of the less probable groups of its nominal mass after it.
struct ProbableFirst {
    double defect;
    double probability;
    double after;
};

// `distribution`'s groups of each nominal mass (where `starts` says), from the most probable
// down (of two alike, the lower defect first).
std::vector<ProbableFirst> ProbableFirstByNominal(const FineDistribution& distribution,
                                                  const std::vector<std::size_t>& starts) {
    std::vector<ProbableFirst> groups;
    groups.reserve(distribution.size());
    for (const FinePeak& peak : distribution) {
        groups.push_back({peak.defect, peak.probability, 0.0});
    }
    for (std::size_t bucket = 0; bucket + 1 < starts.size(); ++bucket) {
        const auto begin = groups.begin() + static_cast<std::ptrdiff_t>(starts[bucket]);
        const auto end = groups.begin() + static_cast<std::ptrdiff_t>(starts[bucket + 1]);
        std::sort(begin, end, [](const ProbableFirst& x, const ProbableFirst& y) {
            return x.probability > y.probability ||
                   (x.probability == y.probability && x.defect < y.defect);
        });
        double after = 0.0;
        for (auto group = end; group != begin;) {
            --group;
            group->after = after;
            after += group->probability;
        }
    }
    return groups;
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
                                                       double mergingWidth, double negligible,
                                                       bool& merging) {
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
            if (!ConvolveFine(result, power, mergingWidth, stepNegligible, merging, scratch)) {
                return std::nullopt;
            }
            std::swap(result, scratch);
        }
        if (remaining > 1) {
            if (!ConvolveFine(power, power, mergingWidth, stepNegligible, merging, scratch)) {
                return std::nullopt;
            }
            std::swap(power, scratch);
        }
    }
    return result;
}

bool ConvolveFine(const FineDistribution& a, const FineDistribution& b, double mergingWidth,
                  double negligible, bool& merging, FineDistribution& out) {
    if (a.size() * b.size() > MaximumFineProducts) {
        return false;
    }
    const std::vector<std::size_t> aStarts = NominalStarts(a);
    const std::vector<std::size_t> bStarts = NominalStarts(b);
    const std::int64_t aFirst = a.front().nominal;
    const std::int64_t bFirst = b.front().nominal;
    const auto aLast = aFirst + static_cast<std::int64_t>(aStarts.size()) - 2;
    const auto bLast = bFirst + static_cast<std::int64_t>(bStarts.size()) - 2;
    merging = merging || a.size() * b.size() > ExactStepProducts;
    const bool exact = !merging;
    const double width = exact ? ExactMergingWidth : std::max(mergingWidth, ExactMergingWidth);
    const std::vector<ProbableFirst> bProbable = ProbableFirstByNominal(b, bStarts);
    // Where each product is a line of its own, half the probability that may go is spent on
    // products never formed: each group of `a` skips, in each nominal mass of `b`, the least
    // probable groups that hold at most `skipped` / its probability together; the rest goes
    // after merging. (Where lines merge, small products mostly join others: skipping them
    // would save no group.)
    const double skippedShare = exact ? 0.5 : 0.0;
    const double skipped = negligible * skippedShare /
                           (static_cast<double>(a.size()) * static_cast<double>(bStarts.size()));
    out.clear();
    std::vector<Product> products;
    std::vector<double> binProbability;
    std::vector<double> binMoment;
    for (std::int64_t nominal = aFirst + bFirst; nominal <= aLast + bLast; ++nominal) {
        const std::int64_t aFrom = std::max(aFirst, nominal - bLast);
        const std::int64_t aTo = std::min(aLast, nominal - bFirst);
        // Groups of `a` are by defect within a nominal mass, and rounding keeps sums in order:
        // the lowest product has the first of `a`.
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
                    const ProbableFirst& other = bProbable[j];
                    if (a[i].probability * (other.probability + other.after) <= skipped) {
                        break;
                    }
                    const double defect = a[i].defect + other.defect;
                    const double probability = a[i].probability * other.probability;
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
            if (!products.empty()) {
                AppendBinned(products, nominal, out);
            }
            continue;
        }
        for (std::size_t bin = 0; bin < binProbability.size(); ++bin) {
            if (binProbability[bin] != 0.0) {
                out.push_back({nominal, binMoment[bin] / binProbability[bin], binProbability[bin]});
            }
        }
    }
    DropNegligible(out, negligible * (1.0 - skippedShare));
    return true;
}
