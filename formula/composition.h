// The composition of a formula: how many atoms of each element it holds, their mass and
// their share of the weight.
#pragma once

#include "formula/elements.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct ElementShare {
    int AtomicNumber;
    std::string_view Symbol; // "C", "Fe" (static storage)
    // Atoms: each term's count times the counts of every enclosing group, in double.
    double Count;
    // Count x the element's atomic weight.
    double Mass;
    // Mass / weight; empty when the weight is 0.
    std::optional<double> Fraction;
};

// Evaluates `formula` (ends at its first NUL) exactly as CalculateWeight does: same weight
// bits, same error code, same ScanState.ErrorText and Position. For a valid formula fills
// `composition` (cleared first) with every element whose count is not 0, in Hill order: C,
// then H, then the rest alphabetically by symbol; when the composition holds no C (none in
// the formula, or only with a count of 0), all alphabetically, H included. Empty after an
// error.
void CalculateComposition(const char* formula, double& weight, std::int32_t& errorCode,
                          std::vector<ElementShare>& composition);
// The same for a formula whose length is known, which spares the search for its end:
// `formula` holds no NUL, and a NUL follows it in memory.
void CalculateComposition(std::string_view formula, double& weight, std::int32_t& errorCode,
                          std::vector<ElementShare>& composition);
// The same with the masses of `masses` in place of the atomic weights (an exact mass), as
// CalculateMass sums them; each element's Mass is its count times its entry there.
void CalculateComposition(std::string_view formula, const MassTable& masses, double& weight,
                          std::int32_t& errorCode, std::vector<ElementShare>& composition);

// The same for a usual formula (usual_formula.h), read the quick way, with the same bits:
// false, `composition` empty, for any other text, which CalculateComposition then evaluates.
// A NUL must follow the text, and UsualFormulaReadAhead bytes from its end on must be readable.
bool CalculateUsualComposition(const char* text, std::size_t length, const MassTable& masses,
                               double& weight, std::vector<ElementShare>& composition);
