// The terms of a formula of ordinary size as the forward scan meets them, so that the
// composition can go through them from the last back to the first without reading the text
// a second time.
#pragma once

#include <cstddef>

// Holds at most Capacity terms and parentheses; a formula with more is read backwards from its
// text instead (Overflowed()), so memory stays bounded.
class TermRecord {
public:
    static constexpr std::size_t Capacity = 64;

    // A term: an element (its atomic number, above 0) or, for 0, the ")" of a group; its count.
    void Add(int atomicNumber, double count, double /*weight*/) { Append({count, atomicNumber}); }
    void OpenGroup() { Append({0.0, OpeningParenthesis}); }
    // The weight of the group, which the record leaves to the visitor of ReplayBackward.
    double CloseGroup() { return 0.0; }

    bool Overflowed() const { return overflowed_; }

    // Calls the visitor as ReadBackward does on the text of the recorded terms: Element(atomic
    // number, count), GroupEnd(count) at a ")" and GroupStart() at its "(", from the last back.
    template <typename Visitor> void ReplayBackward(Visitor& visitor) const {
        for (std::size_t index = size_; index > 0; --index) {
            const Entry& entry = entries_[index - 1];
            if (entry.atomicNumber > 0) {
                visitor.Element(entry.atomicNumber, entry.count);
            } else if (entry.atomicNumber == 0) {
                visitor.GroupEnd(entry.count);
            } else {
                visitor.GroupStart();
            }
        }
    }

private:
    static constexpr int OpeningParenthesis = -1;
    struct Entry {
        double count;
        int atomicNumber;
    };
    void Append(Entry entry) {
        if (size_ == Capacity) {
            overflowed_ = true;
            return;
        }
        entries_[size_++] = entry;
    }

    Entry entries_[Capacity];
    std::size_t size_ = 0;
    bool overflowed_ = false;
};
