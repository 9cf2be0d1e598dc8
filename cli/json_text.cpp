#include "cli/json_text.h"

#include "cli/raw_weight_text.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// Printable ASCII but the quote and the backslash: a JSON string as it stands.
bool NeedsNoEscaping(std::string_view text) {
    return std::ranges::all_of(
        text, [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    // Formulas and weight texts mostly need nothing; building a JSON value for each would
    // cost more than the rest of the record.
    if (NeedsNoEscaping(text)) {
        out.push_back('"');
        out.append(text);
        out.push_back('"');
        return;
    }
    out.append(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AppendJsonNumber(std::string& out, std::optional<double> value) {
    // nlohmann writes doubles with Grisu2, which always reads back but is not always the
    // shortest form; std::to_chars is.
    out.append(value && std::isfinite(*value) ? RawWeightText(*value) : "null");
}
