// Python's text as the library reads it, UTF-8. numpy keeps a string array as UCS4 and a str
// holds 1, 2 or 4 bytes a character, so each is encoded here, straight from its own memory,
// without a Python object on the way.
#pragma once

#include <cstddef>
#include <cstdint>

// The most bytes WriteUtf8 writes for one code point.
inline constexpr std::size_t MaxUtf8BytesPerCodePoint = 4;

// Writes the UTF-8 form of `count` code points to `out`, which has room for
// MaxUtf8BytesPerCodePoint bytes each, and returns the end.
//
// A code point that UTF-8 cannot carry becomes bytes that are not UTF-8, so that the formula
// fails at its own column, a bad character, as the same bytes would in a file: U+DC80 to
// U+DCFF, which Python's "surrogateescape" makes of an undecodable byte, become that byte
// again; the other surrogates their three-byte form; anything above U+10FFFF (numpy does not
// check) the byte 0xFF.
template <typename CodeUnit>
char* WriteUtf8(const CodeUnit* codePoints, std::size_t count, char* out) {
    const CodeUnit* const end = codePoints + count;
    for (const CodeUnit* at = codePoints; at != end; ++at) {
        const auto code = static_cast<std::uint32_t>(*at);
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code >= 0xDC80 && code <= 0xDCFF) {
            *out++ = static_cast<char>(code - 0xDC00);
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code <= 0x10FFFF) {
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xFF);
        }
    }
    return out;
}
