// JSON values in the text of a JSON Lines record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// `text` as a JSON string: quoted and escaped, bytes that are not UTF-8 replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// The shortest number that reads back to the same double, with a full stop or an exponent
// ("18.01528", "6.0"); null for infinity, not-a-number and an empty value.
void AppendJsonNumber(std::string& out, std::optional<double> value);
