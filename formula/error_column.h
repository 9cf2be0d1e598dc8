// Where in the user's line an evaluation stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The 1-based column of the byte at `byteIndex` in `text`, counted in characters: a
// well-formed UTF-8 sequence is one character, any other byte is one. An index inside a
// sequence or past the end counts as the next character after it.
std::int64_t CharacterColumn(std::string_view text, std::size_t byteIndex);

// After CalculateWeight or CalculateComposition returned error code 1 for `line` (the same
// text, up to its first NUL): the 1-based column at which the evaluation stopped (the scan
// position when the error was recorded), counted in characters of `line` as the user gave
// it, leading blanks included: a well-formed UTF-8 sequence is one character, any other
// byte is one; one past the last character when the error is at the end.
std::int64_t ErrorColumn(std::string_view line);
