// The composition of the last result, shown on the result field without changing the
// layout: as its tool tip and as its accessible description for screen readers.
#pragma once

#include "formula/composition.h"

#include <vector>

class QWidget;

// Sets `field`'s tool tip to a small table of `composition` (element, count, mass, percent)
// and its accessible description to the same in words; numbers as the weight is written,
// with `decimals` decimals and `decimalSymbol`. An empty composition clears both.
void ShowCompositionTip(QWidget* field, const std::vector<ElementShare>& composition, int decimals,
                        char decimalSymbol);

// Removes the tool tip and the description, as after an error.
void ClearCompositionTip(QWidget* field);
