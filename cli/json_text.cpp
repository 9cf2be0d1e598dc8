#include "cli/json_text.h"

#include "cli/raw_weight_text.h"

#include <cmath>
#include <nlohmann/json.hpp>

void AppendJsonString(std::string& out, std::string_view text) {
    out.append(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AppendJsonNumber(std::string& out, std::optional<double> value) {
    // nlohmann writes doubles with Grisu2, which always reads back but is not always the
    // shortest form; std::to_chars is.
    out.append(value && std::isfinite(*value) ? RawWeightText(*value) : "null");
}
