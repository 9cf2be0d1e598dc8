// Formulas side by side in one buffer, as the library's quick reading wants them: each
// followed by a NUL, and after the last one the bytes the reading may look ahead at. A batch
// fills it a chunk at a time and reuses it, so that a million formulas cost a handful of
// allocations and stay in the cache between being copied and being read.
#pragma once

#include "formula/evaluation.h"

#include <cstddef>
#include <vector>

class FormulaPack {
public:
    // Empties the pack, keeping its memory.
    void Clear();

    // Room for the next formula, `maxBytes` long at the most: write it there, then call Add
    // with its end, and whether it may hold a NUL when the writer knows.
    char* Room(std::size_t maxBytes);
    void Add(const char* end);
    void Add(const char* end, bool mayHoldNul);
    // Room, copy and Add at once.
    void AddBytes(const char* bytes, std::size_t size);
    // A row without a formula (None, NaN, pandas.NA): it gets no weight and no error.
    void AddMissing();
    // Makes the texts readable: call once after the last Add, before Text.
    void Close();

    std::size_t Size() const { return rows_.size(); }
    bool IsMissing(std::size_t row) const { return rows_[row].missing; }
    // The formula of `row` as the library takes it, with what may be read after it.
    FormulaText Text(std::size_t row) const;

private:
    struct Row {
        std::size_t start;
        std::size_t length;
        bool mayHoldNul;
        bool missing;
    };

    std::vector<char> bytes_;
    std::size_t used_ = 0;
    std::vector<Row> rows_;
};
