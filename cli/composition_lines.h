// The composition under a result in the plain format.
#pragma once

#include "formula/composition.h"

#include <string>
#include <vector>

// Appends one line per element, each after a line end: two blanks, then element, count,
// mass and percent in aligned columns, the numbers right-aligned and written like the
// weight ("  C   6  72.06  40.00 %").
void AppendCompositionLines(std::string& out, const std::vector<ElementShare>& composition,
                            int decimals, char decimalSymbol);
