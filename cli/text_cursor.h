// Text written into a buffer that has room for it, through a cursor.
#pragma once

#include <cstring>
#include <string_view>

// Writes `text` from `out`; returns the end.
inline char* WriteText(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}
