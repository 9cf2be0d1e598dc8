// The isotope pattern of a result, for its tool tip and its accessible description: the
// pattern drawn as a stick plot, and its peaks in words.
#pragma once

#include "isotope_pattern/isotope_pattern.h"

#include <QString>
#include <cstddef>

class QWidget;

// The caption and the plot of `pattern` (computed, not failed) as rich text for `field`'s
// tool tip, in the tip's font and colours at the field's screen resolution; with a note when
// a count was read as a mixture.
QString IsotopePatternHtml(const IsotopePatternOutcome& pattern, const QWidget& field);

// The most peaks read out in words; the rest are counted.
inline constexpr std::size_t MaxSpokenPeaks = 16;

// "isotope pattern: " and each peak's m/z and its percent of the tallest, numbers as the
// weight is written with `decimals` decimals and `decimalSymbol`; beyond MaxSpokenPeaks
// peaks, the tallest of them and how many smaller ones there are; with the same note.
QString IsotopePatternWords(const IsotopePatternOutcome& pattern, int decimals, char decimalSymbol);
