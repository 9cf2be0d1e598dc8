// Text written into a buffer that has room for it, through a cursor.
#pragma once

#include <cstring>
#include <string_view>

// Writes `text` from `out`; returns the end.
inline char* WriteText(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Writes an element's symbol, one or two letters, with two single-byte stores: a copy of a
// length known only at run time is a library call, whose choice by length the processor
// mispredicts about once an element. A one-letter symbol stores its letter twice; what is
// written next overwrites the second. Needs room for two bytes; returns the end.
inline char* WriteElementSymbol(char* out, std::string_view symbol) {
    out[0] = symbol.front();
    out[1] = symbol.back();
    return out + symbol.size();
}
