// The products (count x weight) of the terms of a formula of ordinary size, collected while
// the forward scan checks it, so that such a formula is evaluated in one pass.
#pragma once

#include <cstddef>
#include <cstdint>

// Holds at most Capacity products and open groups; a formula that needs more is summed by
// reading it backwards instead (Overflowed()), so memory stays bounded. Each level is summed
// from its last term back to its first, as the backward reading does.
class TermProducts {
public:
    static constexpr std::size_t Capacity = 64;

    void Add(double product) {
        if (count_ == Capacity) {
            overflowed_ = true;
            return;
        }
        products_[count_++] = product;
    }
    void OpenGroup() {
        if (groups_ == Capacity) {
            overflowed_ = true;
            return;
        }
        groupStarts_[groups_++] = static_cast<std::uint8_t>(count_);
    }
    // The sum of the innermost open group's terms, which it removes with the group.
    double CloseGroup() {
        if (overflowed_) {
            return 0.0;
        }
        const std::size_t first = groupStarts_[--groups_];
        return SumFrom(first);
    }
    // The sum of the top level, once every group is closed.
    double Total() { return SumFrom(0); }

    bool Overflowed() const { return overflowed_; }

private:
    double SumFrom(std::size_t first) {
        double sum = 0.0;
        for (std::size_t index = count_; index > first; --index) {
            sum = sum + products_[index - 1];
        }
        count_ = first;
        return sum;
    }

    double products_[Capacity];
    std::uint8_t groupStarts_[Capacity];
    std::size_t count_ = 0;
    std::size_t groups_ = 0;
    bool overflowed_ = false;
};
