#include "cli/io/text_encoding.h"

#include <algorithm>

std::optional<std::string_view> WideEncodingOf(std::string_view firstLine) {
    using namespace std::string_view_literals;
    // The 32-bit marks first: FF FE 00 00 also starts like the 16-bit one.
    if (firstLine.starts_with("\xFF\xFE\0\0"sv)) {
        return "UTF-32LE";
    }
    if (firstLine.starts_with("\0\0\xFE\xFF"sv)) {
        return "UTF-32BE";
    }
    if (firstLine.starts_with("\xFF\xFE"sv)) {
        return "UTF-16LE";
    }
    if (firstLine.starts_with("\xFE\xFF"sv)) {
        return "UTF-16BE";
    }
    // Without a mark: an ASCII formula in UTF-16 has a NUL in every other byte, in UTF-32 in
    // three of every four. A line of UTF-8 with a stray NUL or two does not come close.
    const auto nuls = static_cast<std::size_t>(std::ranges::count(firstLine, '\0'));
    if (firstLine.size() < 2 || 2 * nuls < firstLine.size()) {
        return std::nullopt;
    }
    const bool bigEndian = firstLine.front() == '\0';
    if (firstLine.size() >= 3 && firstLine[1] == '\0' && firstLine[2] == '\0') {
        return bigEndian ? "UTF-32BE" : "UTF-32LE";
    }
    return bigEndian ? "UTF-16BE" : "UTF-16LE";
}

std::string_view WithoutUtf8ByteOrderMark(std::string_view firstLine) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (firstLine.starts_with(Mark)) {
        firstLine.remove_prefix(Mark.size());
    }
    return firstLine;
}
