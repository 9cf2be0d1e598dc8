#include "numbers/decimal_digits.h"

#include <algorithm>
#include <cstring>

namespace {

// Where the bytes of words are not stored lowest first: one digit at a time. (Each of these
// two helpers serves one byte order only.)
[[maybe_unused]] char* WriteFixedPointByDigit(char* out, std::uint64_t value, int integerDigits,
                                              int decimals, char decimalSymbol) {
    char* const end = out + integerDigits + (decimals > 0 ? 1 + decimals : 0);
    char* cursor = end;
    for (int place = 0; place < decimals; ++place) {
        *--cursor = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    if (decimals > 0) {
        *--cursor = decimalSymbol;
    }
    while (cursor != out) {
        *--cursor = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return end;
}

} // namespace

char* WriteFixedPoint(char* out, std::uint64_t value, int decimals, char decimalSymbol) {
    const int integerDigits = std::max(CountDigits(value) - decimals, 1);
    if constexpr (std::endian::native != std::endian::little) {
        return WriteFixedPointByDigit(out, value, integerDigits, decimals, decimalSymbol);
    }
    // All sixteen digits, leading zeros too, in two words; the ones that count are shifted
    // to the front in registers and stored with fixed lengths. No branch depends on how
    // many digits there are (the processor could not predict it), and no load reads back
    // what smaller stores have just written (which would stall it).
    const std::uint64_t first = EightDigitsWord(static_cast<std::uint32_t>(value / 100000000));
    const std::uint64_t second = EightDigitsWord(static_cast<std::uint32_t>(value % 100000000));
    const auto start = static_cast<unsigned>(16 - decimals - integerDigits); // 0 to 15
    const unsigned shift = 8 * (start % 8);
    // second << (64 - shift), written so that no shift is by 64.
    const std::uint64_t carried = (second << 1) << (63 - shift);
    const std::uint64_t head = start < 8 ? (first >> shift) | carried : second >> shift;
    const std::uint64_t tail = start < 8 ? second >> shift : 0;
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + 8, &tail, sizeof tail);
    out += integerDigits;
    if (decimals == 0) {
        return out;
    }
    *out = decimalSymbol;
    const std::uint64_t fraction = second >> (8 * (8 - decimals));
    std::memcpy(out + 1, &fraction, sizeof fraction);
    return out + 1 + decimals;
}
