// How much of a text is printable ASCII, found eight bytes at a time: formulas nearly always
// are, and a look at every byte on its own would cost more than copying them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace printable_ascii_detail {

constexpr std::uint64_t Bytes(unsigned char byte) {
    return 0x0101010101010101u * byte;
}

// The high bit of every byte that is zero, and perhaps of bytes above one that is; none when
// no byte is zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - Bytes(1)) & ~word & Bytes(0x80);
}

// Whether any byte of `word` is not printable ASCII (below 0x20, 0x7F or above), or with
// `quoteOrBackslash` one of '"' and '\\'.
constexpr bool AnyOther(std::uint64_t word, bool quoteOrBackslash) {
    std::uint64_t other = (word & Bytes(0x80)) | ((word - Bytes(0x20)) & ~word & Bytes(0x80)) |
                          ZeroBytes(word ^ Bytes(0x7F));
    if (quoteOrBackslash) {
        other |= ZeroBytes(word ^ Bytes('"')) | ZeroBytes(word ^ Bytes('\\'));
    }
    return other != 0;
}

constexpr bool IsOther(unsigned char byte, bool quoteOrBackslash) {
    return byte < 0x20 || byte >= 0x7F || (quoteOrBackslash && (byte == '"' || byte == '\\'));
}

// Every byte of `text`, shorter than 8 bytes, in one word, some perhaps twice, padded with a
// letter, which is neither: read as two 4-byte words that may overlap, or as its first,
// middle and last byte, since a copy of a length not known in advance would be a library
// call costing more than the look.
inline std::uint64_t ShortTextWord(std::string_view text) {
    const std::size_t size = text.size();
    const auto byte = [&](std::size_t index) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(text[index]));
    };
    if (size >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, text.data(), sizeof head);
        std::memcpy(&tail, text.data() + size - 4, sizeof tail);
        return head | std::uint64_t{tail} << 32;
    }
    if (size == 0) {
        return Bytes('a');
    }
    return (Bytes('a') << 24) | byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
}

inline std::size_t Prefix(std::string_view text, bool quoteOrBackslash) {
    std::uint64_t word;
    if (text.size() < 8) {
        if (!AnyOther(ShortTextWord(text), quoteOrBackslash)) {
            return text.size();
        }
    }
    std::size_t length = 0;
    for (; length + 8 <= text.size(); length += 8) {
        std::memcpy(&word, text.data() + length, sizeof word);
        if (AnyOther(word, quoteOrBackslash)) {
            break;
        }
    }
    if (length + 8 > text.size() && text.size() >= 8) {
        // The last bytes, as the last eight, which overlap those already looked at.
        std::memcpy(&word, text.data() + text.size() - 8, sizeof word);
        if (!AnyOther(word, quoteOrBackslash)) {
            return text.size();
        }
    }
    while (length < text.size() &&
           !IsOther(static_cast<unsigned char>(text[length]), quoteOrBackslash)) {
        ++length;
    }
    return length;
}

} // namespace printable_ascii_detail

// The length of the longest start of `text` that is printable ASCII (0x20 to 0x7E).
inline std::size_t PrintableAsciiPrefix(std::string_view text) {
    return printable_ascii_detail::Prefix(text, false);
}

// The same without '"' and '\\': the longest start that a JSON string holds as it stands.
inline std::size_t JsonPlainPrefix(std::string_view text) {
    return printable_ascii_detail::Prefix(text, true);
}
