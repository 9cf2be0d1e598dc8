// The search for the printable ASCII start of a text, eight bytes at a time, against a look
// at every byte.
#include "cli/formats/printable_ascii.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

// Byte by byte, the way the short cut must agree with.
std::size_t SlowPrefix(std::string_view text, bool json) {
    std::size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || (json && (c == '"' || c == '\\'))) {
            break;
        }
        ++length;
    }
    return length;
}

// Every byte that matters, at every place of texts from 0 to 19 bytes long.
TEST(PlainAscii, FindsTheFirstOtherByteWherever) {
    const std::string bytes{'\0', '\t', '\x1F', ' ',    '!',    '"',
                            '\\', '~',  '\x7F', '\x80', '\xC3', '\xFF'};
    for (std::size_t size = 0; size < 20; ++size) {
        for (std::size_t place = 0; place < size; ++place) {
            for (const char byte : bytes) {
                std::string text(size, 'H');
                text[place] = byte;
                EXPECT_EQ(PrintableAsciiPrefix(text), SlowPrefix(text, false))
                    << size << " " << place << " " << int(byte);
                EXPECT_EQ(JsonPlainPrefix(text), SlowPrefix(text, true))
                    << size << " " << place << " " << int(byte);
            }
        }
        const std::string plain(size, '(');
        EXPECT_EQ(PrintableAsciiPrefix(plain), size);
        EXPECT_EQ(JsonPlainPrefix(plain), size);
    }
}

} // namespace
