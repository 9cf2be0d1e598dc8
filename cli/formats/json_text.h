// JSON values in the text of a JSON Lines record.
#pragma once

#include "numbers/round_trip_text.h"
#include "numbers/text_cursor.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// What goes between the quotes of `text` as a JSON string: `text` itself when nothing needs
// escaping, as nearly always, else its escaped form, bytes that are not UTF-8 replaced by
// U+FFFD, kept in `scratch`.
std::string_view JsonStringContent(std::string_view text, std::string& scratch);

// Writes the shortest number that reads back to the same double, with a full stop or an
// exponent ("18.01528", "6.0"); null for infinity, not-a-number and an empty value. Needs room
// for MaxRoundTripTextLength characters; returns the end. Inline: a record has three for
// each element.
inline char* WriteJsonNumber(char* out, std::optional<double> value) {
    // nlohmann writes doubles with Grisu2, which always reads back but is not always the
    // shortest form; std::to_chars is.
    if (!value || !std::isfinite(*value)) {
        return WriteText(out, "null");
    }
    return WriteRoundTripText(out, *value);
}
