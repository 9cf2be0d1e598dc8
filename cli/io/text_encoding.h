// Recognises input that is not in an encoding zephrane-cli reads.
#pragma once

#include <optional>
#include <string_view>

// The name of the UTF-16 or UTF-32 encoding (as iconv spells it: "UTF-16LE", ...) that
// `firstLine`, the first line of an input, is written in, or nothing for text that may be
// UTF-8. Such text starts with a byte-order mark, or has NUL bytes in every line: written
// in 16 or 32 bits, each ASCII character carries one or three NUL bytes.
std::optional<std::string_view> WideEncodingOf(std::string_view firstLine);

// `firstLine` without the UTF-8 byte-order mark that some editors put at the start.
std::string_view WithoutUtf8ByteOrderMark(std::string_view firstLine);
