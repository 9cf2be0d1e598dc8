#include "python/binding/formula_pack.h"

#include <algorithm>
#include <cstring>

void FormulaPack::Clear() {
    used_ = 0;
    rows_.clear();
}

char* FormulaPack::Room(std::size_t maxBytes) {
    // The NUL after the formula, and the look-ahead after the last one, fit as well.
    const std::size_t needed = used_ + maxBytes + 1 + QuickReadingSlack;
    if (bytes_.size() < needed) {
        bytes_.resize(std::max(needed, 2 * bytes_.size()));
    }
    return bytes_.data() + used_;
}

void FormulaPack::Add(const char* end) {
    const char* const start = bytes_.data() + used_;
    Add(end, std::memchr(start, '\0', static_cast<std::size_t>(end - start)) != nullptr);
}

void FormulaPack::Add(const char* end, bool mayHoldNul) {
    char* const start = bytes_.data() + used_;
    const auto length = static_cast<std::size_t>(end - start);
    start[length] = '\0';
    rows_.push_back({used_, length, mayHoldNul, false});
    used_ += length + 1;
}

void FormulaPack::AddBytes(const char* bytes, std::size_t size) {
    char* const room = Room(size);
    std::memcpy(room, bytes, size);
    Add(room + size);
}

void FormulaPack::AddMissing() {
    rows_.push_back({used_, 0, false, true});
}

void FormulaPack::Close() {
    // Room made sure of the space; what the look-ahead finds there does not count, but the
    // last chunk's formulas are cleared away from it all the same.
    Room(0);
    std::memset(bytes_.data() + used_, 0, QuickReadingSlack);
}

FormulaText FormulaPack::Text(std::size_t row) const {
    const Row& text = rows_[row];
    const std::size_t readableAfter = used_ + QuickReadingSlack - (text.start + text.length + 1);
    return {std::string_view(bytes_.data() + text.start, text.length), text.mayHoldNul,
            readableAfter};
}
