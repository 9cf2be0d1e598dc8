// JSON values in the text of a JSON Lines record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What goes between the quotes of `text` as a JSON string: `text` itself when nothing needs
// escaping, as nearly always, else its escaped form, bytes that are not UTF-8 replaced by
// U+FFFD, kept in `scratch`.
std::string_view JsonStringContent(std::string_view text, std::string& scratch);

// Writes the shortest number that reads back to the same double, with a full stop or an
// exponent ("18.01528", "6.0"); null for infinity, not-a-number and an empty value. Needs room
// for MaxRawWeightTextLength characters; returns the end.
char* WriteJsonNumber(char* out, std::optional<double> value);
