// The working form of the aggregated pattern: the probabilities of a run of consecutive nominal
// masses, each with its mass moment, probability x (mean mass - nominal mass), from which its
// mean mass comes back exactly after any number of convolutions. The moment holds mass
// defects, which stay small where masses do not: a pattern of 10^8 atoms keeps its digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct NominalDistribution {
    // The nominal mass of the first entry, counted from the lightest the atoms can weigh.
    std::int64_t first = 0;
    std::vector<double> probability;
    std::vector<double> massMoment;
    // At most what the entries left off the heavy end hold together (joint_power.h's
    // TailAllowance); 0 when none were.
    double uncomputedTail = 0.0;

    std::size_t size() const { return probability.size(); }
};

// Entries below this fraction of the largest are dropped from the ends of every distribution
// a pattern is built from. What they would add to any peak is some 1e-15 of the tallest, far
// below the 1e-9 that the smallest threshold shows (MinimumRelativeThreshold).
inline constexpr double NegligibleRatio = 1e-15;

// A convolution leaves out the products of two entries below this fraction of the product of
// the two largest: a thousandth of NegligibleRatio.
inline constexpr double SkippedProduct = 1e-18;

// Certain nominal mass 0 with mass moment 0: what convolving with changes nothing.
NominalDistribution UnitDistribution();

// The distribution of the sum of two independent nominal masses drawn from `a` and `b`, into
// `out` (neither of them), less products below SkippedProduct. Each entry adds its terms in
// one fixed order, so the bits are the same on every build.
void Convolve(const NominalDistribution& a, const NominalDistribution& b, NominalDistribution& out);

// `a` convolved with `b`, into `a`; `scratch` is working room.
void ConvolveInto(NominalDistribution& a, const NominalDistribution& b,
                  NominalDistribution& scratch);

// Drops the entries at either end whose probability is below `ratio` of the largest.
void TrimNegligibleEnds(NominalDistribution& distribution, double ratio = NegligibleRatio);
