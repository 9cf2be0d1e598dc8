#include "cli/json_text.h"

#include "cli/plain_ascii.h"
#include "cli/raw_weight_text.h"
#include "cli/text_cursor.h"

#include <cmath>
#include <nlohmann/json.hpp>

std::string_view JsonStringContent(std::string_view text, std::string& scratch) {
    // Formulas and weight texts mostly need nothing; building a JSON value for each would
    // cost more than the rest of the record.
    if (JsonPlainPrefix(text) == text.size()) {
        return text;
    }
    scratch = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Without the quotes around it.
    return std::string_view(scratch).substr(1, scratch.size() - 2);
}

char* WriteJsonNumber(char* out, std::optional<double> value) {
    // nlohmann writes doubles with Grisu2, which always reads back but is not always the
    // shortest form; std::to_chars is.
    if (!value || !std::isfinite(*value)) {
        return WriteText(out, "null");
    }
    return WriteRawWeightText(out, *value);
}
