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

    // A term: count x weight is its product.
    void Add(int /*atomicNumber*/, double count, double weight) { Add(count * weight); }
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
    // Sums the products from the last back to `first` and removes them. Four at a time, after
    // zeros that round the number up (adding +0 to the sum of nothing changes no bit), so
    // that the loop's length varies less and its end is easier to predict.
    double SumFrom(std::size_t first) {
        for (std::size_t index = count_; index < count_ + SumStep - 1; ++index) {
            products_[index] = 0.0;
        }
        std::size_t index = first + (count_ - first + SumStep - 1) / SumStep * SumStep;
        double sum = 0.0;
        while (index > first) {
            sum = sum + products_[index - 1];
            sum = sum + products_[index - 2];
            sum = sum + products_[index - 3];
            sum = sum + products_[index - 4];
            index -= SumStep;
        }
        count_ = first;
        return sum;
    }

    static constexpr std::size_t SumStep = 4;
    double products_[Capacity + SumStep - 1];
    std::uint8_t groupStarts_[Capacity];
    std::size_t count_ = 0;
    std::size_t groups_ = 0;
    bool overflowed_ = false;
};
