// The weight of a formula, summed as ReadBackward hands out its terms, from a table of masses:
// the atomic weights, or the isotopes' masses of an exact mass.
#pragma once

#include "formula/elements.h"

#include <cstddef>
#include <vector>

// A group being read backwards: the sum of its level to its right, and its count.
struct OpenGroup {
    double sumToTheRight;
    double count;
};

// Each level is summed from its last term back to its first: every term adds count x weight
// to the sum of everything to its right in its level, in double precision. A group, met at
// its ")", sets the sum of its level aside until its "(" is reached.
class WeightSum {
public:
    // The group stack is the caller's, so that its memory can serve many evaluations.
    WeightSum(std::vector<OpenGroup>& groups, const MassTable& masses)
        : groups_(groups), masses_(masses) {
        groups_.clear();
    }

    void Element(int atomicNumber, double count) {
        sum_ = sum_ + count * masses_[static_cast<std::size_t>(atomicNumber)];
    }
    void GroupEnd(double count) {
        groups_.push_back({sum_, count});
        sum_ = 0.0;
    }
    void GroupStart() {
        const OpenGroup group = groups_.back();
        groups_.pop_back();
        sum_ = group.sumToTheRight + group.count * sum_;
    }

    double Total() const { return sum_; }

private:
    std::vector<OpenGroup>& groups_;
    const MassTable& masses_;
    double sum_ = 0.0;
};
