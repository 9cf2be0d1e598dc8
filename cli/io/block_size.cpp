/*
 * Takes the read size from an environment variable, falling back to the default unless the whole
 * value is a positive decimal number.
 */
#include "cli/io/block_size.h"

#include "cli/io/line_reader.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

std::size_t ReadBlockSize() {
    const char* const setting = std::getenv("ZEPHRANE_CLI_BLOCK_SIZE");
    if (setting == nullptr) {
        return LineReader::DefaultBlockSize;
    }
    const std::string_view text = setting;
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // "64k" parses as 64 but leaves end at the k.
    if (error != std::errc() || end != text.data() + text.size() || size == 0) {
        return LineReader::DefaultBlockSize;
    }
    return size;
}
