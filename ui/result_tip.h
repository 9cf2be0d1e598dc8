// What the last result is made of, shown on the result field without changing the layout: as
// its tool tip and as its accessible description for screen readers. The composition, then
// the monoisotopic mass and the m/z of a few ions, or why the formula has no such mass; beside
// them the isotope pattern, drawn in the tip and as a list of peaks in words.
#pragma once

#include "formula/composition.h"
#include "formula/exact_mass_table.h"
#include "isotope_pattern/isotope_pattern.h"

#include <vector>

class QWidget;

// Sets `field`'s tool tip to a small table of `composition` (element, count, mass, percent)
// followed by `exactMasses` (the monoisotopic mass and each ion's m/z, or the reason there
// is none), with `pattern` beside them as a stick plot (or the reason there is none), and its
// accessible description to the same in words; numbers as the weight is written, with
// `decimals` decimals and `decimalSymbol`. An empty composition (no element to speak of)
// clears both.
void ShowResultTip(QWidget* field, const std::vector<ElementShare>& composition,
                   const ExactMassTable& exactMasses, const IsotopePatternOutcome& pattern,
                   int decimals, char decimalSymbol);

// Removes the tool tip and the description, as after an error.
void ClearResultTip(QWidget* field);
