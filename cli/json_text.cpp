#include "cli/json_text.h"

#include "cli/plain_ascii.h"
#include "cli/raw_weight_text.h"

#include <cmath>
#include <nlohmann/json.hpp>

void AppendJsonString(std::string& out, std::string_view text) {
    // Formulas and weight texts mostly need nothing; building a JSON value for each would
    // cost more than the rest of the record.
    if (JsonPlainPrefix(text) == text.size()) {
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
    if (!value || !std::isfinite(*value)) {
        out.append("null");
        return;
    }
    AppendRawWeightText(out, *value);
}
