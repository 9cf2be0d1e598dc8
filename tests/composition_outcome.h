// CalculateComposition's outputs in one value, for tests.
#pragma once

#include "formula/composition.h"

#include <cstdint>
#include <string>
#include <vector>

// Compose fills these fields through one call, and tests unpack them by position, so their order
// matters.
struct CompositionOutcome {
    double weight = -1.0;
    // Starts nonzero because tests read 0 as success.
    std::int32_t errorCode = -1;
    std::vector<ElementShare> composition;
};

inline CompositionOutcome Compose(const std::string& formula) {
    CompositionOutcome outcome;
    CalculateComposition(formula.c_str(), outcome.weight, outcome.errorCode, outcome.composition);
    return outcome;
}
