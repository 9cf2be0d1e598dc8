#include "cli/formats/json_text.h"

#include "cli/formats/printable_ascii.h"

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
