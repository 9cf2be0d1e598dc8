// zephrane-cli's own short cuts for texts against the general ways they stand in for: the
// shortest text of whole numbers, and the search for the printable ASCII start of a text.
#include "cli/plain_ascii.h"
#include "cli/raw_weight_text.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

// The shortest round-trip text with ".0" after a whole number's digits, as RawWeightText
// promises for every whole number below 2^53.
std::string ExpectedWholeText(double value) {
    char text[64];
    std::string expected(text, std::to_chars(text, text + sizeof text, value).ptr);
    if (expected.find_first_of(".e") == expected.npos) {
        expected += ".0";
    }
    return expected;
}

TEST(RawWeightText, WholeNumbersAroundTheShortCut) {
    int failures = 0;
    for (int whole = 0; whole <= 300000; ++whole) {
        const auto value = static_cast<double>(whole);
        const std::string expected = ExpectedWholeText(value);
        const std::string actual = RawWeightText(value);
        if (actual != expected && ++failures <= 5) {
            ADD_FAILURE() << actual << " instead of " << expected;
        }
    }
    EXPECT_EQ(failures, 0);
    // Where exponent forms take over: "1e+05", "1.2e+05", but "10000.0" and "120000.0".
    EXPECT_EQ(RawWeightText(1e5), "1e+05");
    EXPECT_EQ(RawWeightText(10000.0), "10000.0");
    EXPECT_EQ(RawWeightText(120000.0), "120000.0");
}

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
