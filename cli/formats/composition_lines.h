// The composition under a result in the plain format.
#pragma once

#include "cli/io/line_output.h"
#include "formula/composition.h"

#include <vector>

// Writes one line per element into `out`, each after a line end: two blanks, then element,
// count, mass and percent in aligned columns, the numbers right-aligned and written like the
// weight ("  C   6  72.06  40.00 %").
void WriteCompositionLines(LineOutput& out, const std::vector<ElementShare>& composition,
                           int decimals, char decimalSymbol);
