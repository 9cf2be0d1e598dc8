/*
 * Copies runs of printable ASCII whole and decides on the character after each run: kept as it
 * stands, or replaced by a short or hexadecimal escape. EscapedView skips the copy when one such
 * run covers the entire text.
 */
#include "cli/formats/escaped_text.h"

#include "cli/formats/printable_ascii.h"
#include "formula/scanner.h"

namespace {

// The high four bits give the first digit: 0x1B splits into 1 and 11, written \x1b.
void AppendHexEscape(std::string& out, unsigned char byte) {
    constexpr std::string_view HexDigits = "0123456789abcdef";
    out.append("\\x");
    out.push_back(HexDigits[byte >> 4]);
    out.push_back(HexDigits[byte & 0x0F]);
}

// C1 controls, U+0080 to U+009F, are encoded as C2 80 to C2 9F.
bool IsC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t plain = PrintableAsciiPrefix(text);
        out.append(text.substr(0, plain));
        text.remove_prefix(plain);
        if (text.empty()) {
            return;
        }
        const auto byte = static_cast<unsigned char>(text.front());
        const std::string_view sequence = text.substr(0, CharacterLength(text));
        if (sequence.size() >= 2 && !IsC1Control(sequence)) {
            out.append(sequence);
        } else if (byte == '\t') {
            out.append("\\t");
        } else if (byte == '\n') {
            out.append("\\n");
        } else if (byte == '\r') {
            out.append("\\r");
        } else {
            // A C1 control comes here with both its bytes: U+0085, encoded C2 85, becomes
            // \xc2\x85.
            for (const char escaped : sequence) {
                AppendHexEscape(out, static_cast<unsigned char>(escaped));
            }
        }
        text.remove_prefix(sequence.size());
    }
}

std::string_view EscapedView(std::string_view text, std::string& scratch) {
    if (PrintableAsciiPrefix(text) == text.size()) {
        return text;
    }
    // Clearing comes before `text` is read, so `text` must not view `scratch`; the result holds
    // only until `scratch` changes.
    scratch.clear();
    AppendEscaped(scratch, text);
    return scratch;
}
