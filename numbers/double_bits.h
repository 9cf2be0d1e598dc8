// The bits of a double as an unsigned integer.
#pragma once

#include <cstdint>
#include <cstring>

// What std::bit_cast<std::uint64_t> gives, also with standard libraries that lack it (the
// WebAssembly build's); compilers turn the copy into a plain move.
inline std::uint64_t DoubleBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
